#include "customerload.h"

#include "shell/mainshell.h"

#include "common/dialogs.h"
#include "common/formats.h"
#include "data/errorreport.h"
#include "data/sharedstatements.h"
#include "data/tdm.h"
#include "orders/basket.h"

using namespace Qt::StringLiterals;

namespace App {

CustomerLoad::CustomerLoad(Data::TDM &dm, Common::Dialogs &dialogs, Shell::IMainShell &shell)
    : m_dm(dm)
    , m_dialogs(dialogs)
    , m_shell(shell)
{
}

bool CustomerLoad::LoadCustomer(const QString &code)
{
    Data::Dataset &cari = *m_dm.Cari;
    cari.close();
    cari.setSql(Data::Statements::CustomerByCode);
    cari.setParam(u"CODE"_s, code);
    if (!Data::openOrReport(cari, m_dialogs))
        return false;
    return loadOpenCustomer();
}

bool CustomerLoad::loadOpenCustomer()
{
    const Data::Dataset &cari = *m_dm.Cari;
    const int customerId = cari.fieldByName(u"ID"_s).toInt();

    if (!Orders::Basket(m_dialogs, m_dm).reopen())
        return false;

    Data::Dataset &balance = *m_dm.CariAylik;
    balance.close();
    balance.setSql(Data::Statements::RunningBalance);
    balance.setParam(u"CARIID"_s, customerId);
    if (!Data::openOrReport(balance, m_dialogs))
        return false;

    m_shell.setStatusTexts(u"CARİ KODU : "_s + cari.fieldByName(u"KOD"_s).toString(),
                           u"MÜŞTERİ ÜNVANI : "_s + cari.fieldByName(u"ADI"_s).toString(),
                           balanceText(balance.fieldByName(u"TOTAL"_s).toDouble()));
    return true;
}

QString CustomerLoad::balanceText(double total, const QLocale &locale)
{
    const double rounded = Common::RoundAmount(total, 2);
    QString text = u"Güncel Borcunuz : "_s + Common::formatGeneral(rounded, locale) + u" TL"_s;
    if (total > 0)
        text += u" BORÇ"_s;
    else if (total < 0)
        text += u" ALACAK"_s;
    return text;
}

} // namespace App
