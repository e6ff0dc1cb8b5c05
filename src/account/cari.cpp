#include "cari.h"

#include "widgets/pendingnote.h"

using namespace Qt::StringLiterals;

namespace Account {

TCari::TCari(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"Cari"_s);
    Widgets::addPendingNote(this);
    resize(420, 240);
}

} // namespace Account
