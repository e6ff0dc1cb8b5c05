#include "onerisikayet.h"

#include "widgets/pendingnote.h"

using namespace Qt::StringLiterals;

namespace Messages {

TOneriSikayet::TOneriSikayet(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"Öneri ve Şikayet"_s);
    Widgets::addPendingNote(this);
    resize(420, 240);
}

} // namespace Messages
