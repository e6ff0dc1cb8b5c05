#include "firsatform.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Catalogue {

TFirsatForm::TFirsatForm(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(u"FirsatForm"_s);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(u"Fırsat Ürünleri\n\nBu pencere hazırlanıyor."_s, this);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
}

} // namespace Catalogue
