/*
 * Makes a customer the current one by filling the data module's Cari, BasketGet and CariAylik and
 * then the status bar. LoadCustomer goes through the statements twice: first into local datasets
 * as a trial, then through reopenContext into the shared ones, with a way back to the previous
 * customer. selectCustomer adds the toolbar changes after a successful load, while
 * loadOpenCustomer is the shorter path for a Cari that is already open. writeStatusBar reads the
 * shared datasets, so it has to come after they have been filled.
 */
#include "customerload.h"

#include "shell/imainshell.h"

#include "account/accountconstants.h"
#include "common/dialogs.h"
#include "common/formats.h"
#include "data/errorreport.h"
#include "data/logincontext.h"
#include "data/sharedstatements.h"
#include "data/tdm.h"
#include "orders/basket.h"

using namespace Qt::StringLiterals;

namespace App {

CustomerLoad::CustomerLoad(Data::TDM &dm, Common::Dialogs &dialogs, Shell::IMainShell &shell)
    : m_dm(dm)
    , m_dialogs(dialogs)
    , m_shell(shell)
{}

bool CustomerLoad::LoadCustomer(const QString &code)
{
    // The new customer is read apart from the login context first, so a statement that fails
    // here leaves the current customer, his basket, balance and status bar as they are.
    Data::Dataset customer(m_dm, u"CariYeni"_s, Data::Dataset::Kind::Query);
    Data::selectCustomerByCode(customer, code);
    if (!Data::openOrReport(customer, m_dialogs))
        return false;
    // An unknown code is no database error: the query opens with no rows. It has to be caught
    // before ID and OZELGRUP5 are read below.
    if (customer.isEmpty()) {
        m_dialogs.error(Account::CustomerNotFound.arg(code));
        return false;
    }
    Data::Dataset basket(m_dm, u"BasketGetYeni"_s, Data::Dataset::Kind::Query);
    Data::Dataset balance(m_dm, u"CariAylikYeni"_s, Data::Dataset::Kind::Dataset);
    // Set only when a read returns false; it then points to the local or shared dataset whose
    // lastError is to be shown.
    Data::Dataset *failed = nullptr;
    if (!readBasketAndBalance(basket,
                              balance,
                              customer.fieldByName(u"ID"_s).toInt(),
                              customer.fieldByName(u"OZELGRUP5"_s),
                              failed)) {
        Data::report(failed->lastError(), m_dialogs);
        return false;
    }

    // All of it could be read: the login context takes it. Should the database fail between the
    // two, the previous customer is read back, or none is left; never a mixture of two.
    const QString previous = m_dm.Cari->isOpen() && !m_dm.Cari->isEmpty()
                                 ? m_dm.Cari->fieldByName(u"KOD"_s).toString()
                                 : QString();
    // The rows are queried again, not moved over from the trial datasets, so this can still fail
    // after the trial succeeded.
    if (reopenContext(code, failed)) {
        writeStatusBar();
        return true;
    }
    // Reported before the way back is tried, because the second reopenContext may point failed to
    // another dataset and reopens the ones it refers to. An error of that second attempt is not
    // shown.
    Data::report(failed->lastError(), m_dialogs);
    // With no previous customer the || skips the reopening and goes straight to closing all three
    // datasets.
    if (previous.isEmpty() || !reopenContext(previous, failed)) {
        for (Data::Dataset *context : {m_dm.Cari, m_dm.BasketGet, m_dm.CariAylik})
            context->close();
        // The texts are blanked to match the closed datasets; writeStatusBar would have no row to
        // read.
        m_shell.setStatusTexts({}, {}, {});
        return false;
    }
    // The previous customer is back with freshly read figures, so the bar is written again; the
    // result is still false because the requested code was not loaded.
    writeStatusBar();
    return false;
}

bool CustomerLoad::readBasketAndBalance(Data::Dataset &basket,
                                        Data::Dataset &balance,
                                        int customerId,
                                        const QVariant &customerGroup,
                                        Data::Dataset *&failed)
{
    // As the basket module opens it for the login context's customer.
    basket.close();
    // LoadCustomer's trial and reopenContext share these statements and parameters, so what the
    // trial proves readable is what the shared datasets are then asked for.
    basket.setSql(Data::Statements::BasketQuery);
    basket.setParam(u"CID"_s, customerId);
    basket.setParam(u"CGI"_s, customerGroup);
    if (!basket.open()) {
        failed = &basket;
        return false;
    }
    // Reached only once the basket is open; if the basket fails, balance is left as it was.
    balance.close();
    balance.setSql(Data::Statements::RunningBalance);
    balance.setParam(u"CARIID"_s, customerId);
    if (!balance.open()) {
        failed = &balance;
        return false;
    }
    return true;
}

bool CustomerLoad::reopenContext(const QString &code, Data::Dataset *&failed)
{
    Data::Dataset &cari = *m_dm.Cari;
    Data::selectCustomerByCode(cari, code);
    if (!cari.open()) {
        failed = &cari;
        return false;
    }
    // ID and OZELGRUP5 come from the row just opened, so Cari has to be opened before the other
    // two.
    return readBasketAndBalance(*m_dm.BasketGet,
                                *m_dm.CariAylik,
                                cari.fieldByName(u"ID"_s).toInt(),
                                cari.fieldByName(u"OZELGRUP5"_s),
                                failed);
}

bool CustomerLoad::loadOpenCustomer()
{
    // Cari must already be open on the customer's row; it is only read here.
    const Data::Dataset &cari = *m_dm.Cari;
    const int customerId = cari.fieldByName(u"ID"_s).toInt();

    // There is no way back on this path: a failure here or at the balance returns with Cari still
    // open and the status bar unwritten.
    if (!Orders::Basket(m_dialogs, m_dm).reopen())
        return false;

    Data::Dataset &balance = *m_dm.CariAylik;
    balance.close();
    balance.setSql(Data::Statements::RunningBalance);
    balance.setParam(u"CARIID"_s, customerId);
    if (!Data::openOrReport(balance, m_dialogs))
        return false;

    writeStatusBar();
    return true;
}

bool CustomerLoad::selectCustomer(const QString &code)
{
    // The toolbar is touched only after a successful load; a failed one leaves the buttons as they
    // were.
    if (!LoadCustomer(code))
        return false;
    m_shell.setButtonRowEnabled(true);
    m_shell.setSuggestionsEnabled(false);
    m_shell.startBasketCounter();
    return true;
}

void CustomerLoad::writeStatusBar()
{
    const Data::Dataset &cari = *m_dm.Cari;
    m_shell.setStatusTexts(u"CARİ KODU : "_s + cari.fieldByName(u"KOD"_s).toString(),
                           u"MÜŞTERİ ÜNVANI : "_s + cari.fieldByName(u"ADI"_s).toString(),
                           balanceText(m_dm.CariAylik->fieldByName(u"TOTAL"_s).toDouble()));
}

QString CustomerLoad::balanceText(double total, const QLocale &locale)
{
    // The number shown is rounded but the word after it follows the exact total: 0.004 shows as 0
    // and still gets BORÇ, while a total of exactly 0 gets no word.
    const double rounded = Common::RoundAmount(total, 2);
    QString text = u"Güncel Borcunuz : "_s + Common::formatGeneral(rounded, locale) + u" TL"_s;
    if (total > 0)
        text += u" BORÇ"_s;
    else if (total < 0)
        text += u" ALACAK"_s;
    return text;
}

} // namespace App
