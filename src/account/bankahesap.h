#pragma once

#include "bankaccounts.h"

#include <QDialog>

class QAction;

namespace Widgets {
class DataGrid;
}

namespace Account {

// "Banka Hesap": the distributor's bank accounts, made once and shown modally from the main
// window; the list is read again at each showing.
class TBankaHesap : public QDialog
{
    Q_OBJECT
public:
    TBankaHesap(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent = nullptr);

    BankAccounts &accounts() { return m_accounts; }
    Widgets::DataGrid *grid() const { return m_grid; }
    QAction *copyAccountNumberAction() const { return m_copyAccountNumber; }
    QAction *copyBranchCodeAction() const { return m_copyBranchCode; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    BankAccounts m_accounts;
    Widgets::DataGrid *m_grid = nullptr;
    QAction *m_copyAccountNumber = nullptr;
    QAction *m_copyBranchCode = nullptr;
};

} // namespace Account
