#pragma once

#include <QWidget>

namespace Orders {

// Sepetim: a page of the main window's work area.
class TBasketForm : public QWidget
{
    Q_OBJECT
public:
    explicit TBasketForm(QWidget *parent = nullptr);
};

} // namespace Orders
