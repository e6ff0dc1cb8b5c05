#include "firsatform.h"

#include "widgets/pendingnote.h"

using namespace Qt::StringLiterals;

namespace Catalogue {

TFirsatForm::TFirsatForm(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(u"FirsatForm"_s);
    setAutoFillBackground(true);
    Widgets::addPendingNote(this, u"Fırsat Ürünleri"_s);
}

} // namespace Catalogue
