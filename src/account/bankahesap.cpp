#include "bankahesap.h"

#include "widgets/pendingnote.h"

using namespace Qt::StringLiterals;

namespace Account {

TBankaHesap::TBankaHesap(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"Banka Hesap"_s);
    Widgets::addPendingNote(this);
    resize(420, 240);
}

} // namespace Account
