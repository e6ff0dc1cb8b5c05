#include "sifredegistir.h"

#include "loginform.h"
#include "passwordchange.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace App {

namespace {

constexpr int EditWidth = 200;

QLineEdit *passwordBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    TLoginForm::maskPassword(box);
    box->setFixedWidth(EditWidth);
    return box;
}

} // namespace

TSifreDegistir::TSifreDegistir(PasswordChange &passwordChange, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_passwordChange(passwordChange)
{
    setObjectName(u"SifreDegistir"_s);
    setWindowTitle(u"Şifre Değiştir"_s);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 12);
    outer->setSpacing(12);
    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight);
    m_current = passwordBox(this);
    m_new = passwordBox(this);
    m_repetition = passwordBox(this);
    fields->addRow(u"Mevcut Şifreniz :"_s, m_current);
    fields->addRow(u"Yeni Şifre :"_s, m_new);
    fields->addRow(u"Yeni Şifre (Tekrar) :"_s, m_repetition);
    outer->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_confirm = new QPushButton(u"Onayla"_s, this);
    m_cancel = new QPushButton(u"İptal"_s, this);
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);

    // Enter moves through the boxes; only a focused button answers it.
    for (QLineEdit *box : {m_current, m_new, m_repetition})
        box->installEventFilter(this);

    connect(m_confirm, &QPushButton::clicked, this, &TSifreDegistir::confirmClicked);
    connect(m_cancel, &QPushButton::clicked, this, &TSifreDegistir::cancelClicked);

    setFixedSize(sizeHint());
}

bool TSifreDegistir::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_current)
                m_new->setFocus();
            else if (watched == m_new)
                m_repetition->setFocus();
            else if (watched == m_repetition)
                m_confirm->setFocus();
            else
                return QDialog::eventFilter(watched, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSifreDegistir::confirmClicked()
{
    const auto outcome =
        m_passwordChange.change(m_current->text(), m_new->text(), m_repetition->text());
    clearBoxes();
    if (outcome == PasswordChange::Outcome::Changed)
        accept();
}

void TSifreDegistir::cancelClicked()
{
    reject();
}

void TSifreDegistir::reject()
{
    clearBoxes();
    QDialog::reject();
}

void TSifreDegistir::clearBoxes()
{
    m_current->clear();
    m_new->clear();
    m_repetition->clear();
}

} // namespace App
