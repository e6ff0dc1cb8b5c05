#include "basketform.h"

#include "widgets/pendingnote.h"

using namespace Qt::StringLiterals;

namespace Orders {

TBasketForm::TBasketForm(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(u"BasketForm"_s);
    setAutoFillBackground(true);
    Widgets::addPendingNote(this, u"Sepetim"_s);
}

} // namespace Orders
