#include "fatdetay.h"

#include "widgets/pendingnote.h"

using namespace Qt::StringLiterals;

namespace Account {

TFatDetay::TFatDetay(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"Fatura Detayları"_s);
    Widgets::addPendingNote(this);
    resize(420, 240);
}

} // namespace Account
