#include "gorsel.h"

#include "widgets/pendingnote.h"

using namespace Qt::StringLiterals;

namespace Catalogue {

TGorsel::TGorsel(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"Ürüne Ait Görsel"_s);
    Widgets::addPendingNote(this);
    resize(420, 240);
}

} // namespace Catalogue
