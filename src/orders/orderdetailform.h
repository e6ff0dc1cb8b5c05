#pragma once

#include <QDialog>

namespace Orders {

// The note window of an order line.
class TOrderDetailForm : public QDialog
{
    Q_OBJECT
public:
    explicit TOrderDetailForm(QWidget *parent = nullptr);
};

} // namespace Orders
