#include "onerisikayet.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Messages {

TOneriSikayet::TOneriSikayet(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"Öneri ve Şikayet"_s);
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(u"Bu pencere hazırlanıyor."_s, this);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
    resize(420, 240);
}

} // namespace Messages
