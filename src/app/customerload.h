#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
class TDM;
} // namespace Data

namespace Shell {
class IMainShell;
}

namespace App {

// The customer load: the current customer's CARI row, the basket query, the running balance
// and the three status bar texts of the main window. The dealer login runs it from the basket
// on (the CARI row is open already); the representative's customer choice runs all of it.
class CustomerLoad
{
public:
    CustomerLoad(Data::TDM &dm, Common::Dialogs &dialogs, Shell::IMainShell &shell);

    // All steps for a customer code, all or nothing: the new customer's row, basket and balance
    // are read first; only when every one of them was read do they replace the current ones.
    // A failure is shown and leaves the previous customer whole, status bar included (false).
    bool LoadCustomer(const QString &code);
    // Basket, balance and status bar for the customer open in Cari.
    bool loadOpenCustomer();
    // "Cari Seçimi": the load, then the toolbar's button row usable ("Öneri-Şikayet" stays
    // disabled for a representative) and one refresh of the basket counter.
    bool selectCustomer(const QString &code);

    // "Güncel Borcunuz : " + the total rounded to 2 digits in the general number format
    // + " TL", then " BORÇ" when the unrounded total is above 0, " ALACAK" when below.
    static QString balanceText(double total, const QLocale &locale = QLocale());

private:
    // The customer's basket and balance read into the given datasets; false at the first
    // statement that failed, with its error in `failed`.
    bool readBasketAndBalance(Data::Dataset &basket,
                              Data::Dataset &balance,
                              int customerId,
                              const QVariant &customerGroup,
                              Data::Dataset *&failed);
    // The data module's Cari, BasketGet and CariAylik reopened for a code (all three, or false
    // at the first failure with its dataset in `failed`).
    bool reopenContext(const QString &code, Data::Dataset *&failed);
    void writeStatusBar();

    Data::TDM &m_dm;
    Common::Dialogs &m_dialogs;
    Shell::IMainShell &m_shell;
};

} // namespace App
