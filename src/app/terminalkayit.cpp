/*
 * Runs the registration dialog for one code and user number at a time. openFor() lets Registration
 * decide whether and how the window may open, keeps the code and number, sets up the radio buttons
 * and blocks in exec(). Showing the window triggers showEvent(), which empties the boxes and
 * passes the kept code on to Registration. okClicked() then sends the choice, the kept values and
 * the typed text to Registration and closes the window only when the outcome is Done.
 */
#include "terminalkayit.h"

#include "loginform.h"
#include "registration.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace App {

namespace {

constexpr int EditWidth = 240;
constexpr int NoticeWidth = 430;

// Word wrap alone leaves the width to the layout; fixing it lets the label's height follow from
// its text.
QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFixedWidth(NoticeWidth);
    return label;
}

} // namespace

TTerminalKayit::TTerminalKayit(Registration &registration, QWidget *parent)
    : Widgets::FormDialog(u"TerminalKayit"_s, u"Kullanıcı Kaydı"_s, parent)
    , m_registration(registration)
{
    m_name = new QLineEdit(this);
    m_name->setFixedWidth(EditWidth);
    m_password = new QLineEdit(this);
    TLoginForm::maskPassword(m_password);
    m_password->setFixedWidth(EditWidth);
    fields()->addRow(u"Adınız Soyadınız :"_s, m_name);
    fields()->addRow(u"Şifre Belirleyin :"_s, m_password);

    auto *group = new QGroupBox(u"Kullanıcının Dikkatine"_s, this);
    auto *choices = new QVBoxLayout(group);
    choices->setSpacing(6);
    choices->addWidget(wrappedLabel(
        u"Eğer daha önce sistemi kullanan bir kullanıcıysanız ve bilgisayar değişikliği veya  sistem bakımı yaptıysanız ;"_s,
        group));
    m_terminalChange = new QRadioButton(u"Terminal Değişikliği"_s, group);
    choices->addWidget(m_terminalChange);
    choices->addSpacing(6);
    choices->addWidget(
        wrappedLabel(u"Eğer daha önce bu bilgisayardan sisteme kayıt yaptırmadıysanız ;"_s, group));
    m_newUser = new QRadioButton(u"Yeni Kullanıcı Kaydı"_s, group);
    // Both radio buttons have the group box as parent, so Qt makes them exclusive: checking one
    // unchecks the other.
    m_newUser->setChecked(true);
    choices->addWidget(m_newUser);
    choices->addSpacing(6);
    choices->addWidget(
        wrappedLabel(u"Seçeneklerden durumunuza uygun olanı işaretleyiniz."_s, group));
    addPart(group);

    m_ok = new QPushButton(u"Tamam"_s, this);
    m_cancel = new QPushButton(u"İptal"_s, this);
    placeButtons(m_ok, m_cancel);

    connect(m_ok, &QPushButton::clicked, this, &TTerminalKayit::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The result says whether the window was shown, not whether a registration took place: the result
// of exec() is dropped, so a cancelled window also gives true.
bool TTerminalKayit::openFor(const QString &code, int userNumber)
{
    const Registration::Opening opening = m_registration.checkOpening(code, userNumber);
    if (opening == Registration::Opening::Refused)
        return false;
    // Must be set before exec(), because showEvent() already reads m_code while the window opens.
    m_code = code;
    m_userNumber = userNumber;
    if (opening == Registration::Opening::TerminalChangeOnly) {
        // Disabling a radio button does not uncheck it; checking the other one does, through their
        // exclusivity.
        m_newUser->setEnabled(false);
        m_terminalChange->setChecked(true);
    } else {
        m_newUser->setEnabled(true);
    }
    exec();
    return true;
}

bool TTerminalKayit::isTerminalChangeSelected() const
{
    return m_terminalChange->isChecked();
}

bool TTerminalKayit::isNewUserEnabled() const
{
    return m_newUser->isEnabled();
}

void TTerminalKayit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. Going on then would wipe what the user has already typed.
    if (event->spontaneous())
        return;
    m_name->clear();
    m_password->clear();
    m_registration.loadFreeNumbers(m_code);
    m_name->setFocus();
}

void TTerminalKayit::keyPressEvent(QKeyEvent *event)
{
    // Enter in a box registers nothing; a focused button answers it before it gets here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // QDialog's own handler would click the default button on Enter, so the key must not reach
        // it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTerminalKayit::okClicked()
{
    const auto choice = m_terminalChange->isChecked() ? Registration::Choice::TerminalChange
                                                      : Registration::Choice::NewUser;
    // Any other outcome leaves the window open with the typed text in place for another try.
    if (m_registration
            .registerTerminal(choice, m_code, m_userNumber, m_name->text(), m_password->text())
        == Registration::Outcome::Done)
        accept();
}

} // namespace App
