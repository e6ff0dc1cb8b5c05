#include "basketform.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Orders {

TBasketForm::TBasketForm(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(u"BasketForm"_s);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(u"Sepetim\n\nBu pencere hazırlanıyor."_s, this);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
}

} // namespace Orders
