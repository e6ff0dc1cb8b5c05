#include "orderdetailform.h"

#include "widgets/pendingnote.h"

using namespace Qt::StringLiterals;

namespace Orders {

TOrderDetailForm::TOrderDetailForm(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"Açıklama-Not Ekle"_s);
    Widgets::addPendingNote(this);
    resize(420, 240);
}

} // namespace Orders
