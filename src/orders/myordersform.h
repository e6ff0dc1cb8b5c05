#pragma once

#include <QWidget>

namespace Orders {

// Siparişlerim: a page of the main window's work area.
class TMyOrdersForm : public QWidget
{
    Q_OBJECT
public:
    explicit TMyOrdersForm(QWidget *parent = nullptr);
};

} // namespace Orders
