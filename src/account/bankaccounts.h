#pragma once

#include <QString>

#include <memory>

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
class TDM;
} // namespace Data

namespace Account {

// The distributor's bank accounts shown to dealers: the rows of VW_BANKA_KART marked "EVET"
// (ADODataSet1), read again at each showing, and the two copies to the clipboard.
class BankAccounts
{
public:
    BankAccounts(Common::Dialogs &dialogs, Data::TDM &dm);
    ~BankAccounts();

    Data::Dataset &accounts() const;
    // Reads the list again; a database error is shown (false).
    bool reopen();

    // "Hesap No / Iban Kopyala" and "Şube Kodu Kopyala" for a row: the value as plain text on
    // the clipboard in place of what was there; an empty value copies an empty text.
    void copyAccountNumber(int row) const;
    void copyBranchCode(int row) const;

private:
    void copy(int row, const QString &field) const;

    Common::Dialogs &m_dialogs;
    const std::unique_ptr<Data::Dataset> m_accounts;
};

} // namespace Account
