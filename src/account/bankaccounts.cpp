/*
 * Keeps one dataset over the bank account query and puts single fields of its rows on the
 * clipboard as text. The constructor reads nothing: the rows come with reopen(). The copy methods
 * take a row number of the dataset's present contents, so a number kept from before a reopen() may
 * point at another account.
 */
#include "bankaccounts.h"

#include "accountconstants.h"

#include "data/dataset.h"
#include "data/errorreport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace Account {

BankAccounts::BankAccounts(Common::Dialogs &dialogs, Data::TDM &dm)
    : m_dialogs(dialogs)
    , m_accounts(std::make_unique<Data::Dataset>(dm,
                                                 u"ADODataSet1"_s,
                                                 Data::Dataset::Kind::Dataset,
                                                 BankAccountsQuery))
{}

BankAccounts::~BankAccounts() = default;

Data::Dataset &BankAccounts::accounts() const
{
    return *m_accounts;
}

bool BankAccounts::reopen()
{
    Data::Dataset &accounts = *m_accounts;
    // The dataset may still be open from the previous showing, so it is closed before the query is
    // set and opened anew.
    accounts.close();
    accounts.setSql(BankAccountsQuery);
    return Data::openOrReport(accounts, m_dialogs);
}

void BankAccounts::copyAccountNumber(int row) const
{
    copy(row, u"HESAP_NO"_s);
}

void BankAccounts::copyBranchCode(int row) const
{
    copy(row, u"SUBE_KODU"_s);
}

void BankAccounts::copy(int row, const QString &field) const
{
    // With 3 records only rows 0 to 2 pass; otherwise, as with an empty list, the clipboard keeps
    // its contents.
    if (row < 0 || row >= m_accounts->recordCount())
        return;
    const QVariant value = m_accounts->value(row, field);
    // Plain text only, so that nothing of an earlier copy (another format) stays behind.
    auto *data = new QMimeData;
    data->setText(value.isNull() ? QString() : value.toString());
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace Account
