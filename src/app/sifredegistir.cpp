/*
 * Collects the current password and the new one twice, and hands the three texts to
 * PasswordChange, which decides the outcome. The window closes on success or cancel and stays
 * open, with empty boxes, after any other outcome.
 */
#include "sifredegistir.h"

#include "loginform.h"
#include "passwordchange.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace App {

namespace {

constexpr int EditWidth = 200;

// Gives the three boxes the masking of the login window and one common width.
QLineEdit *passwordBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    TLoginForm::maskPassword(box);
    box->setFixedWidth(EditWidth);
    return box;
}

} // namespace

TSifreDegistir::TSifreDegistir(PasswordChange &passwordChange, QWidget *parent)
    : Widgets::FormDialog(u"SifreDegistir"_s, u"Şifre Değiştir"_s, parent)
    , m_passwordChange(passwordChange)
{
    m_current = passwordBox(this);
    m_new = passwordBox(this);
    m_repetition = passwordBox(this);
    fields()->addRow(u"Mevcut Şifreniz :"_s, m_current);
    fields()->addRow(u"Yeni Şifre :"_s, m_new);
    fields()->addRow(u"Yeni Şifre (Tekrar) :"_s, m_repetition);
    m_confirm = new QPushButton(u"Onayla"_s, this);
    m_cancel = new QPushButton(u"İptal"_s, this);
    placeButtons(m_confirm, m_cancel);

    // Enter moves through the boxes; only a focused button answers it.
    for (QLineEdit *box : {m_current, m_new, m_repetition})
        box->installEventFilter(this);

    connect(m_confirm, &QPushButton::clicked, this, &TSifreDegistir::confirmClicked);
    connect(m_cancel, &QPushButton::clicked, this, &TSifreDegistir::cancelClicked);
}

// From the last box Enter only focuses the confirm button, so a further key press is needed to
// submit.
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
            // Swallows the key; passed on, Enter would reach QDialog, which may click a default
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSifreDegistir::confirmClicked()
{
    // The texts must be read before clearBoxes empties them. Clearing comes before accept because
    // accept does not pass through reject, the other place that clears.
    const auto outcome = m_passwordChange.change(m_current->text(),
                                                 m_new->text(),
                                                 m_repetition->text());
    clearBoxes();
    if (outcome == PasswordChange::Outcome::Changed)
        accept();
}

void TSifreDegistir::cancelClicked()
{
    reject();
}

// Cancel, Esc and the title bar's close button all arrive here, since QDialog routes the last two
// to this virtual method; clearing in cancelClicked alone would miss them.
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
