#include "stokincele.h"

#include "widgets/pendingnote.h"

using namespace Qt::StringLiterals;

namespace Catalogue {

TStokIncele::TStokIncele(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"Ürün İncele"_s);
    Widgets::addPendingNote(this);
    resize(420, 240);
}

} // namespace Catalogue
