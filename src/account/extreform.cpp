#include "extreform.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Account {

TExtreForm::TExtreForm(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(u"ExtreForm"_s);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(u"Cari Hesap Ekstresi\n\nBu pencere hazırlanıyor."_s, this);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
}

} // namespace Account
