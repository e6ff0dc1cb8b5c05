#include "myordersform.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Orders {

TMyOrdersForm::TMyOrdersForm(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(u"MyOrdersForm"_s);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(u"Siparişlerim\n\nBu pencere hazırlanıyor."_s, this);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
}

} // namespace Orders
