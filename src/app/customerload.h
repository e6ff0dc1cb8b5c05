#pragma once

#include <QLocale>
#include <QString>

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}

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

    // All steps for a customer code. A database error is shown in the error box and ends the
    // load where it occurred (false).
    bool LoadCustomer(const QString &code);
    // Basket, balance and status bar for the customer open in Cari.
    bool loadOpenCustomer();

    // "Güncel Borcunuz : " + the total rounded to 2 digits in the general number format
    // + " TL", then " BORÇ" when the unrounded total is above 0, " ALACAK" when below.
    static QString balanceText(double total, const QLocale &locale = QLocale());

private:
    Data::TDM &m_dm;
    Common::Dialogs &m_dialogs;
    Shell::IMainShell &m_shell;
};

} // namespace App
