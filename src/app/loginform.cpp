/*
 * Shows the login window and turns what the user does in it into calls on the login service. The
 * controls are made and wired once; each showing then either fills the boxes from Login.ini or,
 * after a failed login, leaves them as typed. A login runs to its end inside loginClicked, while
 * the service's signals hide the window and bring it back on failure. After a success the window
 * stays hidden and its entries can still be read. The window never ends the program itself: it
 * only asks, through terminateRequested.
 */
#include "loginform.h"

#include "loginini.h"
#include "loginservice.h"
#include "shell/imainshell.h"
#include "startupsequence.h"
#include "terminalkayit.h"

#include "common/dialogs.h"
#include "common/formats.h"
#include "platform/capslock.h"
#include "platform/shellopen.h"
#include "widgets/pictures.h"
#include "widgets/themes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace App {

namespace {

// The header picture is scaled into this area with its proportions kept, so one of another shape
// leaves part of it bare: 1120 x 140 becomes 560 x 70. The width is also the least width of the
// window.
constexpr QSize HeaderSize{560, 140};
constexpr QSize LogoSize{96, 32};
constexpr int EditWidth = 260;

// The software maker's logo: a small badge leading to its web page.
QPixmap makeLogo()
{
    QPixmap pixmap(LogoSize);
    // A new pixmap has undefined content. Clearing it first leaves the corners outside the rounded
    // badge transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath badge;
    badge.addRoundedRect(QRectF(0.5, 0.5, LogoSize.width() - 1, LogoSize.height() - 1), 6, 6);
    p.fillPath(badge, QColor(0x33, 0x33, 0x33));
    p.setPen(QPen(QColor(0x7f, 0xc1, 0xff), 2));
    const QRectF globe(6, 6, 20, 20);
    p.drawEllipse(globe);
    // The inner ellipse spans x 12 to 20 within the globe's 6 to 26, which makes a meridian; the
    // line below is the equator.
    p.drawEllipse(globe.adjusted(6, 0, -6, 0));
    p.drawLine(QPointF(globe.left(), globe.center().y()),
               QPointF(globe.right(), globe.center().y()));
    p.setPen(Qt::white);
    p.setFont(QFont(u"DejaVu Sans"_s, 10, QFont::Bold));
    // The text area runs from x 30 to 92, clear of the globe, which ends at 26.
    p.drawText(QRectF(30, 0, LogoSize.width() - 34, LogoSize.height()), Qt::AlignCenter, u"web"_s);
    return pixmap;
}

} // namespace

TLoginForm::TLoginForm(LoginService &service, Common::Dialogs &dialogs, QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::MSWindowsFixedSizeDialogHint)
    , m_service(service)
    , m_dialogs(dialogs)
    , m_header(Widgets::Pictures::header().scaled(HeaderSize,
                                                  Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation))
    , m_keys(&Platform::ICapsLock::system())
{
    setObjectName(u"LoginForm"_s);
    // Modality has to be set before the window is shown; a change on a visible window has no
    // effect until it is hidden and shown again.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(caption());
    buildControls();

    // Both signals come in the middle of LoginService::login, so the window goes and returns while
    // loginClicked is still waiting for the outcome.
    connect(&m_service, &LoginService::hideRequested, this, &TLoginForm::hideForLogin);
    connect(&m_service, &LoginService::restoreRequested, this, &TLoginForm::restoreAfterFailure);
}

TLoginForm::~TLoginForm() = default;

void TLoginForm::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 10);
    outer->setSpacing(10);

    m_headerLabel = new QLabel(this);
    m_headerLabel->setPixmap(m_header);
    m_headerLabel->setFixedSize(HeaderSize);
    outer->addWidget(m_headerLabel);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 0, 20, 0);
    body->setSpacing(10);
    outer->addLayout(body);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    m_code = new QLineEdit(this);
    m_code->setObjectName(u"CariKod"_s);
    m_code->setFixedWidth(EditWidth);
    m_password = new QLineEdit(this);
    m_password->setObjectName(u"Sifre"_s);
    maskPassword(m_password);
    m_password->setFixedWidth(EditWidth);
    auto *codeLabel = new QLabel(u"Cari Kodunuz :"_s, this);
    codeLabel->setBuddy(m_code);
    auto *passwordLabel = new QLabel(u"Kullanıcı Şifreniz :"_s, this);
    passwordLabel->setBuddy(m_password);
    fields->addWidget(codeLabel, 0, 0, Qt::AlignRight);
    fields->addWidget(m_code, 0, 1, Qt::AlignLeft);
    fields->addWidget(passwordLabel, 1, 0, Qt::AlignRight);
    fields->addWidget(m_password, 1, 1, Qt::AlignLeft);
    // A password typed with caps lock on is refused without saying why: the box says it first.
    m_capsWarning = new QLabel(u"Caps Lock açık"_s, this);
    m_capsWarning->setObjectName(u"CapsLockUyarisi"_s);
    m_capsWarning->setStyleSheet(u"color: #b00000; font-weight: bold;"_s);
    // The hidden warning keeps its place in the layout. The window has a fixed size, so the room
    // must be counted from the start, and the boxes do not shift when the warning comes and goes.
    QSizePolicy keepRoom = m_capsWarning->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_capsWarning->setSizePolicy(keepRoom);
    m_capsWarning->hide();
    fields->addWidget(m_capsWarning, 1, 2, Qt::AlignLeft);
    m_password->installEventFilter(this);
    fields->setColumnStretch(1, 1);
    body->addLayout(fields);

    auto *users = new QHBoxLayout;
    m_users = new QButtonGroup(this);
    // The button ids are the user numbers 1 to 5, so checkedId() gives the number directly, while
    // Login.ini holds the index 0 to 4. Both conversions, here and in the service, depend on this.
    for (int number = 1; number <= UserCount; ++number) {
        auto *radio = new QRadioButton(u"%1. Kullanıcı"_s.arg(number), this);
        m_users->addButton(radio, number);
        users->addWidget(radio);
    }
    m_users->button(1)->setChecked(true);
    body->addLayout(users);

    auto *checks = new QHBoxLayout;
    m_remember = new QCheckBox(u"Şifremi Hatırla"_s, this);
    m_representative = new QCheckBox(u"Plasiyer mi?"_s, this);
    checks->addWidget(m_remember);
    checks->addSpacing(20);
    checks->addWidget(m_representative);
    checks->addStretch();
    body->addLayout(checks);

    auto *buttons = new QHBoxLayout;
    m_login = new QPushButton(u"Giriş"_s, this);
    m_cancel = new QPushButton(u"İptal"_s, this);
    m_newUser = new QPushButton(u"Yeni Kullanıcı / Bilgi Değişikliği"_s, this);
    for (QPushButton *button : {m_login, m_cancel, m_newUser})
        button->setAutoDefault(true); // a focused button answers Enter
    buttons->addWidget(m_login);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_newUser);
    buttons->addStretch();
    m_logo = new QLabel(this);
    m_logo->setPixmap(makeLogo());
    m_logo->setFixedSize(LogoSize);
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setAccessibleName(u"web"_s); // what the badge says
    m_logo->installEventFilter(this);
    buttons->addWidget(m_logo);
    body->addLayout(buttons);

    setTabOrder(m_code, m_password);

    connect(m_code, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, m_login, &QPushButton::click);
    connect(m_login, &QPushButton::clicked, this, &TLoginForm::loginClicked);
    connect(m_cancel, &QPushButton::clicked, this, &TLoginForm::cancelClicked);
    connect(m_newUser, &QPushButton::clicked, this, &TLoginForm::registrationClicked);
    // clicked, unlike toggled, is not emitted by setChecked, so filling the boxes in formShow does
    // not write to Login.ini. Both boxes share one handler, which saves only the remember flag.
    connect(m_remember, &QCheckBox::clicked, this, &TLoginForm::rememberClicked);
    connect(m_representative, &QCheckBox::clicked, this, &TLoginForm::rememberClicked);

    // This comes last because the size hint is complete only when all controls are in the layout.
    // The window is at least as wide as the header and grows if the controls need more.
    setFixedSize(sizeHint().expandedTo(QSize(HeaderSize.width(), 0)));
}

// Null is accepted and keeps the warning hidden. Any other object must live as long as it is set
// here, since it is asked again on later key and focus events.
void TLoginForm::setCapsLock(Platform::ICapsLock *keys)
{
    m_keys = keys;
    updateCapsLockWarning();
}

void TLoginForm::updateCapsLockWarning()
{
    m_capsWarning->setVisible(m_keys && m_keys->isOn());
}

void TLoginForm::maskPassword(QLineEdit *box)
{
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(u"lineedit-password-character: 42;"_s); // '*'
    // The box takes its character from the style only when the style changes, and a widget's
    // own style sheet counts only once it is polished.
    box->ensurePolished();
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(box, &styleChange);
}

QString TLoginForm::caption()
{
    return QString::fromUtf8(ApplicationName) + u" v"_s + Common::formatGeneral(ProgramVersion);
}

QString TLoginForm::customerCode() const
{
    return m_code->text();
}

int TLoginForm::userNumber() const
{
    return m_users->checkedId();
}

bool TLoginForm::isRepresentativeTicked() const
{
    return m_representative->isChecked();
}

bool TLoginForm::event(QEvent *event)
{
    // Emitted at every activation, before the base class handles the event, so whatever is
    // connected must bear being run more than once.
    if (event->type() == QEvent::WindowActivate)
        Q_EMIT activated();
    return QWidget::event(event);
}

void TLoginForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateCapsLockWarning();
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Filling the boxes again then would overwrite what the user has typed.
    if (event->spontaneous())
        return;
    // The flag serves for one showing only: the next ordinary one fills the boxes from the file
    // again.
    if (m_returning) {
        m_returning = false;
        return;
    }
    formShow();
}

void TLoginForm::formShow()
{
    // Centres on the area left free by task bars. With 1920 x 1040 free at the origin and a window
    // of 560 x 400, the centres are (959, 519) and (279, 199), so the corner goes to (680, 320).
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowTitle(caption());
    m_service.shell().setShellCaption(caption() + u".0"_s);

    // No value means there is no Login.ini yet: the boxes stay as they are and typing starts at
    // the code. Otherwise the code is filled in and the focus goes to the password.
    const auto remembered = m_service.ini().remembered();
    if (!remembered) {
        m_code->setFocus();
        return;
    }
    m_code->setText(remembered->code);
    // An index that is missing, not a number or out of range selects the first user.
    m_users->button(remembered->userIndex + 1)->setChecked(true);
    if (!remembered->theme.isEmpty())
        Widgets::Themes::apply(remembered->theme);
    // The box is only ever ticked here; a stored "0" leaves it as it stands.
    if (remembered->representative)
        m_representative->setChecked(true);
    // Without the remember flag the password box is emptied, even if an earlier showing had filled
    // it.
    m_password->setText(remembered->remember ? remembered->password : QString());
    m_remember->setChecked(remembered->remember);
    m_password->setFocus();
}

void TLoginForm::rememberClicked()
{
    m_service.rememberChoiceChanged(m_remember->isChecked());
}

void TLoginForm::loginClicked()
{
    LoginEntries entries;
    entries.code = m_code->text();
    entries.password = m_password->text();
    entries.userNumber = userNumber();
    entries.remember = m_remember->isChecked();
    entries.representative = m_representative->isChecked();
    // This outcome comes only from the dealer login and before the window is hidden, so the box
    // can take the focus at once. The other outcomes leave the focus where it is.
    if (m_service.login(entries) == LoginOutcome::WrongPassword)
        m_password->setFocus();
}

void TLoginForm::cancelClicked()
{
    if (m_dialogs.confirm(u"Çıkmak İstediğinizden Emin misiniz?"_s, u"Çıkış"_s))
        Q_EMIT terminateRequested();
}

void TLoginForm::registrationClicked()
{
    // The pointer turns null by itself when the registration window is destroyed or was never set;
    // the button then does nothing.
    if (m_registration)
        m_registration->openFor(m_code->text(), userNumber());
}

void TLoginForm::logoClicked()
{
    Platform::ShellOpen::open(m_makerPage);
}

void TLoginForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    Q_EMIT terminateRequested();
}

bool TLoginForm::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, since only a mouse event may be read as one. Returning
    // true ends the handling of the click here.
    if (watched == m_logo && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        logoClicked();
        return true;
    }
    if (watched == m_password) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // The keyboard's lock state follows the key only once the key has been handled.
            QTimer::singleShot(0, this, &TLoginForm::updateCapsLockWarning);
            break;
        default:
            break;
        }
    }
    // The password box is only observed: the base class returns false, so its keys and focus
    // changes still reach it.
    return QWidget::eventFilter(watched, event);
}

void TLoginForm::hideForLogin()
{
    hide();
}

void TLoginForm::restoreAfterFailure()
{
    // Set before show(), which delivers the show event at once; set later, the boxes would already
    // have been refilled from Login.ini.
    m_returning = true;
    show();
    raise();
    activateWindow();
}

} // namespace App
