#include "bankahesap.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Account {

TBankaHesap::TBankaHesap(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"Banka Hesap"_s);
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(u"Bu pencere hazırlanıyor."_s, this);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
    resize(420, 240);
}

} // namespace Account
