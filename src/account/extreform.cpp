#include "extreform.h"

#include "widgets/pendingnote.h"

using namespace Qt::StringLiterals;

namespace Account {

TExtreForm::TExtreForm(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(u"ExtreForm"_s);
    setAutoFillBackground(true);
    Widgets::addPendingNote(this, u"Cari Hesap Ekstresi"_s);
}

} // namespace Account
