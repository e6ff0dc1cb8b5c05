#include "soyaz.h"

#include "widgets/pendingnote.h"

using namespace Qt::StringLiterals;

namespace Messages {

TSO_Yaz::TSO_Yaz(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"Şikayet - Öneri"_s);
    Widgets::addPendingNote(this);
    resize(420, 240);
}

} // namespace Messages
