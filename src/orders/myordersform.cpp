#include "myordersform.h"

#include "widgets/pendingnote.h"

using namespace Qt::StringLiterals;

namespace Orders {

TMyOrdersForm::TMyOrdersForm(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(u"MyOrdersForm"_s);
    setAutoFillBackground(true);
    Widgets::addPendingNote(this, u"Siparişlerim"_s);
}

} // namespace Orders
