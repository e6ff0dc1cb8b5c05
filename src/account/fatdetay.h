#pragma once

#include <QDialog>

namespace Account {

// The lines of an invoice.
class TFatDetay : public QDialog
{
    Q_OBJECT
public:
    explicit TFatDetay(QWidget *parent = nullptr);
};

} // namespace Account
