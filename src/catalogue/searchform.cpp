#include "searchform.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Catalogue {

TSearchForm::TSearchForm(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(u"SearchForm"_s);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    m_basketButton = new QPushButton(u"Sepetim"_s, this);
    m_basketButton->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_basketButton, 0, Qt::AlignRight);
    auto *note = new QLabel(u"Ürün Arama\n\nBu pencere hazırlanıyor."_s, this);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note, 1);
}

void TSearchForm::setBasketCaption(const QString &caption)
{
    m_basketButton->setText(caption);
}

QString TSearchForm::basketCaption() const
{
    return m_basketButton->text();
}

void TSearchForm::startAdvertisementWorker()
{
}

} // namespace Catalogue
