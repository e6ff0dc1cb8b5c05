#pragma once

#include <QDialog>

namespace Account {

// The "Banka Hesap" window, shown modally from the main window.
class TBankaHesap : public QDialog
{
    Q_OBJECT
public:
    explicit TBankaHesap(QWidget *parent = nullptr);
};

} // namespace Account
