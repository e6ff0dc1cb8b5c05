#include "stokanaliz.h"

#include "widgets/pendingnote.h"

using namespace Qt::StringLiterals;

namespace Catalogue {

TStokAnaliz::TStokAnaliz(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"Ürünle İlgili Geçmiş Hareketlerim"_s);
    Widgets::addPendingNote(this);
    resize(420, 240);
}

} // namespace Catalogue
