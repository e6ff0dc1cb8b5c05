/*
 * Checks the login window in two settings. LoginWindow works without a database connection, so a
 * lookup shows up as an error box; LoginWindowOnDemoErp runs real lookups on a small demo ERP. In
 * both, dialogs, shell and echo site are replaced or pointed at nothing useful, and the tests read
 * the effects from the recorders. Showing the window copies the last entries from Login.ini into
 * its boxes, so a test that wants them restored writes the file before show(). Each fixture keeps
 * its Login.ini in a temporary folder.
 */
#include "app/ipecho.h"
#include "app/loginform.h"
#include "app/loginini.h"
#include "app/loginservice.h"
#include "app/registration.h"
#include "app/terminalkayit.h"
#include "common/inifile.h"
#include "data/signincontext.h"
#include "data/tdm.h"
#include "devdb/democredentials.h"
#include "support/deadport.h"
#include "support/devdbfixture.h"
#include "support/fixedmachineidentity.h"
#include "support/recordingshell.h"
#include "support/screenshot.h"
#include "support/scripteddialogs.h"
#include "support/standincapslock.h"
#include "widgets/themes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using App::TLoginForm;

namespace {

// The login window of a program that has not connected yet, with its own Login.ini,
// shown under a Turkish locale.
class LoginWindow : public ::testing::Test
{
protected:
    // The default locale belongs to the whole process, so the old one is kept for TearDown(). It
    // is set before the window exists, because window() builds it on first use.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }
    void TearDown() override { QLocale::setDefault(m_previousLocale); }

    // Replaces the whole file with raw text, for contents that LoginIni's own methods would not
    // write. The text is stored as UTF-8 because section and key names hold Turkish letters.
    void writeIni(const QString &text)
    {
        QFile file(m_ini.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    // Reads the file itself, not the window. The default "yok" tells a missing key from a stored
    // "0".
    QString rememberPassText() const
    {
        return Common::IniFile(m_ini.path()).readString(u"UserInfo"_s, u"RememberPass"_s, u"yok"_s);
    }

    // Builds the window on the first call and returns the same one afterwards. A test can
    // therefore prepare the file or the theme first, but any helper that looks up a child also
    // counts as first use.
    TLoginForm &window()
    {
        if (!m_window)
            m_window = std::make_unique<TLoginForm>(m_service, m_dialogs);
        return *m_window;
    }
    // Returns null when the window has no such child.
    template<typename T>
    T *child(const QString &name = {})
    {
        return window().findChild<T *>(name);
    }
    QLineEdit *codeBox() { return child<QLineEdit>(u"CariKod"_s); }
    QLineEdit *passwordBox() { return child<QLineEdit>(u"Sifre"_s); }
    // Finds the box by its exact caption and returns null when there is none, so a changed caption
    // shows up in the tests that use it.
    QCheckBox *checkBox(const QString &text)
    {
        for (QCheckBox *box : window().findChildren<QCheckBox *>())
            if (box->text() == text)
                return box;
        return nullptr;
    }
    QPushButton *button(const QString &text)
    {
        for (QPushButton *b : window().findChildren<QPushButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

    // Declared first, because the paths of m_ini are built from it while the members are being
    // initialised.
    QTemporaryDir m_root;
    QLocale m_previousLocale;
    // Never connected in this fixture; a login that gets as far as the lookup ends in an error
    // box.
    Data::TDM m_dm;
    ScriptedDialogs m_dialogs;
    RecordingShell m_shell;
    Platform::FixedMachineIdentity m_identity{u"BFEBFBFF000906EA"_s, u"1A2B3C4D"_s};
    App::LoginIni m_ini{m_root.filePath(u"Login.ini"_s),
                        Platform::SecretProtector(m_root.filePath(u"key"_s))};
    App::IpEcho m_echo{QString()};
    Data::SignInContext m_signIn;
    // Built from the members above it, so it has to stay below them.
    App::LoginService m_service{m_dm, m_dialogs, m_identity, m_shell, m_signIn, m_ini, m_echo};
    // Last, so that the window is destroyed before the service and dialogs it was given.
    std::unique_ptr<TLoginForm> m_window;
};

TEST_F(LoginWindow, CapsLockOnIsToldBesideThePasswordBox)
{
    // Stands in for the keyboard state, so the test neither depends on nor changes the real Caps
    // Lock.
    StandInCapsLock keys;
    window().setCapsLock(&keys);
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    QLabel *warning = window().capsLockWarning();
    EXPECT_EQ(warning->text(), u"Caps Lock açık"_s);
    // The label has its text from the start; only its visibility follows the key.
    EXPECT_FALSE(warning->isVisible());

    passwordBox()->setFocus();
    keys.lockState = Platform::CapsLock::On;
    QTest::keyClick(passwordBox(), Qt::Key_CapsLock);
    // Waits up to two seconds, since the label need not change within the key press itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return warning->isVisible(); }, 2000));
    keys.lockState = 0;
    QTest::keyClick(passwordBox(), Qt::Key_CapsLock);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !warning->isVisible(); }, 2000));
    EXPECT_EQ(keys.switchedOn, 0) << "the login window never switches it";
}

TEST_F(LoginWindow, CaptionsCarryTheVersionWithTheUsersDecimalSeparator)
{
    // The comma comes from the Turkish default locale set in SetUp(); a locale with a decimal
    // point would give "2.71".
    EXPECT_EQ(TLoginForm::caption(), u"Avrel Otomotiv B2B v2,71"_s);
    window().show();
    EXPECT_EQ(window().windowTitle(), u"Avrel Otomotiv B2B v2,71"_s);
    // The shell's caption has a further ".0", whose point does not follow the locale.
    EXPECT_EQ(m_shell.caption, u"Avrel Otomotiv B2B v2,71.0"_s);
}

TEST_F(LoginWindow, ControlsCarryTheirCaptions)
{
    QStringList labels;
    for (QLabel *label : window().findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(u"Cari Kodunuz :"_s));
    EXPECT_TRUE(labels.contains(u"Kullanıcı Şifreniz :"_s));
    for (const QString &text : {u"Giriş"_s, u"İptal"_s, u"Yeni Kullanıcı / Bilgi Değişikliği"_s})
        EXPECT_NE(button(text), nullptr) << qPrintable(text);
    EXPECT_NE(checkBox(u"Şifremi Hatırla"_s), nullptr);
    EXPECT_NE(checkBox(u"Plasiyer mi?"_s), nullptr);
    QStringList radios;
    for (QRadioButton *radio : window().findChildren<QRadioButton *>())
        radios << radio->text();
    // Comparing the whole list fixes the number of buttons and their order as well as their
    // captions.
    EXPECT_EQ(radios,
              (QStringList{u"1. Kullanıcı"_s,
                           u"2. Kullanıcı"_s,
                           u"3. Kullanıcı"_s,
                           u"4. Kullanıcı"_s,
                           u"5. Kullanıcı"_s}));
    EXPECT_EQ(window().userNumber(), 1);
    EXPECT_EQ(passwordBox()->echoMode(), QLineEdit::Password);
}

TEST_F(LoginWindow, WithoutLoginIniNothingIsFilledAndTheCodeBoxHasTheFocus)
{
    window().show();
    EXPECT_EQ(codeBox()->text(), QString());
    EXPECT_EQ(window().focusWidget(), codeBox());
    // Showing the window only reads; it must not leave a new file behind.
    EXPECT_FALSE(m_ini.exists());
}

TEST_F(LoginWindow, ShownStepsRestoreTheLastEntriesAndTheTheme)
{
    // The user number is stored counting from 0, so the 3 written here comes back as user number
    // 4.
    ASSERT_TRUE(m_ini.writeLogin(u"120.01.005"_s, 3, true, u"şifre1"_s, true));
    ASSERT_TRUE(m_ini.setTheme(u"Black"_s));
    window().show();
    EXPECT_EQ(codeBox()->text(), u"120.01.005"_s);
    EXPECT_EQ(window().userNumber(), 4);
    EXPECT_TRUE(checkBox(u"Plasiyer mi?"_s)->isChecked());
    EXPECT_TRUE(checkBox(u"Şifremi Hatırla"_s)->isChecked());
    EXPECT_EQ(passwordBox()->text(), u"şifre1"_s);
    // With a code restored the focus goes to the password box, even though that is filled too.
    EXPECT_EQ(window().focusWidget(), passwordBox());
    EXPECT_EQ(Widgets::Themes::current(), u"Black"_s);
    // The theme applies to the whole program, so the default is put back for the tests that
    // follow.
    Widgets::Themes::apply(Widgets::Themes::defaultName());
}

TEST_F(LoginWindow, SiraThatIsNoUserNumberSelectsTheFirstAndTheOtherStepsStillRun)
{
    // Written as raw text because writeLogin() takes a number and could not store "yedi". The keys
    // after the bad one must still be read, hence Plasiyer=1. RememberPass=0 leaves the password
    // box empty.
    writeIni(u"[CariKod]\nKod=120.01.005\n[Sırano]\nSıra=yedi\n"
             "[UserInfo]\nRememberPass=0\nPlasiyer=1\n"_s);
    window().show();
    EXPECT_EQ(window().userNumber(), 1);
    EXPECT_EQ(codeBox()->text(), u"120.01.005"_s);
    EXPECT_TRUE(checkBox(u"Plasiyer mi?"_s)->isChecked());
    EXPECT_FALSE(checkBox(u"Şifremi Hatırla"_s)->isChecked());
    EXPECT_EQ(passwordBox()->text(), QString());
    EXPECT_EQ(window().focusWidget(), passwordBox());
}

TEST_F(LoginWindow, EnterInTheCodeBoxMovesToThePassword)
{
    window().show();
    // Puts the focus in the code box explicitly, so that the move is due to the Enter key.
    codeBox()->setFocus();
    QTest::keyClick(codeBox(), Qt::Key_Return);
    EXPECT_EQ(window().focusWidget(), passwordBox());
}

TEST_F(LoginWindow, EnterInThePasswordBoxWithEmptyCodeDoesNothing)
{
    // Not connected: any lookup would end in an error box.
    window().show();
    passwordBox()->setText(u"şifre1"_s);
    QTest::keyClick(passwordBox(), Qt::Key_Return);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    // The recorder keeps its calls as text; no entry containing "show" means that the main window
    // was not opened.
    EXPECT_TRUE(m_shell.calls.filter(u"show"_s).isEmpty());
    EXPECT_TRUE(window().isVisible());
}

TEST_F(LoginWindow, EnterInThePasswordBoxClicksLogin)
{
    window().show();
    codeBox()->setText(u"120.01.005"_s);
    passwordBox()->setText(u"şifre1"_s);
    QTest::keyClick(passwordBox(), Qt::Key_Return);
    // The lookup ran: the unconnected database answers with the error box.
    EXPECT_EQ(m_dialogs.errors().size(), 1);
}

// Both boxes write the key, but its value follows "Şifremi Hatırla" alone. Ticking that gives 1,
// ticking "Plasiyer mi?" leaves it at 1, and unticking the first gives 0.
TEST_F(LoginWindow, EitherCheckBoxWritesRememberPass)
{
    window().show();
    checkBox(u"Şifremi Hatırla"_s)->click();
    EXPECT_EQ(rememberPassText(), u"1"_s);
    checkBox(u"Plasiyer mi?"_s)->click();
    EXPECT_EQ(rememberPassText(), u"1"_s);
    checkBox(u"Şifremi Hatırla"_s)->click();
    EXPECT_EQ(rememberPassText(), u"0"_s);
}

TEST_F(LoginWindow, CancelEndsTheProgramOnlyAfterYes)
{
    // The window asks for the end of the program through this signal, so the test can count the
    // requests without ending anything.
    QSignalSpy terminate(&window(), &TLoginForm::terminateRequested);
    // Each answer is set before its click, because the question is asked while the click is being
    // handled.
    m_dialogs.answerNo();
    button(u"İptal"_s)->click();
    EXPECT_EQ(terminate.count(), 0);
    m_dialogs.answerYes();
    button(u"İptal"_s)->click();
    EXPECT_EQ(terminate.count(), 1);
    const auto questions = m_dialogs.questions();
    // Both clicks ask, whatever the answer was. The ASSERT also protects the index access below.
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0].text, u"Çıkmak İstediğinizden Emin misiniz?"_s);
    EXPECT_EQ(questions[0].caption, u"Çıkış"_s);
    EXPECT_EQ(questions[0].icon, Common::Dialogs::Icon::Question);
    EXPECT_EQ(questions[0].buttons, Common::Dialogs::Buttons::YesNo);
}

TEST_F(LoginWindow, BecomingTheActiveWindowRunsTheStartUpSequenceEachTime)
{
    QSignalSpy activated(&window(), &TLoginForm::activated);
    window().show();
    QApplication::setActiveWindow(&window());
    // Activation arrives as an event, so the test waits for it instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activated.count() >= 1; }, 1000));
    // Focus goes to another window of the program and comes back.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    // The window system may activate the window more than once, so the test looks for an increase
    // over this count, not for a fixed number. The second window is needed because activating a
    // window that is already active would bring no new event.
    const int before = int(activated.count());
    QApplication::setActiveWindow(&window());
    ASSERT_TRUE(QTest::qWaitFor([&] { return activated.count() > before; }, 1000));
}

// Closing the window sends the same signal as "İptal" does after a yes.
TEST_F(LoginWindow, ClosingTheWindowEndsTheProgram)
{
    QSignalSpy terminate(&window(), &TLoginForm::terminateRequested);
    window().show();
    window().close();
    EXPECT_EQ(terminate.count(), 1);
}

TEST_F(LoginWindow, ScreenshotShowsEveryTextUnclipped)
{
    // As in the program: a theme is in force before the window is built.
    Widgets::Themes::apply(Widgets::Themes::defaultName());
    window().show();
    codeBox()->setText(u"120.01.005"_s);
    passwordBox()->setText(u"şifre1"_s);
    // One asterisk for each of the six characters of "şifre1", so the password cannot be read in
    // the picture.
    EXPECT_EQ(passwordBox()->displayText(), u"******"_s);
    EXPECT_FALSE(window().headerPicture().isNull());
    ASSERT_FALSE(saveScreenshot(window(), m_root.path(), u"b2b-loginform.png"_s).isEmpty());
    // Every label and button is at least as wide as its text needs.
    for (QPushButton *b : window().findChildren<QPushButton *>())
        EXPECT_GE(b->width(), b->sizeHint().width()) << qPrintable(b->text());
    for (QCheckBox *box : window().findChildren<QCheckBox *>())
        EXPECT_GE(box->width(), box->sizeHint().width()) << qPrintable(box->text());
    for (QRadioButton *radio : window().findChildren<QRadioButton *>())
        EXPECT_GE(radio->width(), radio->sizeHint().width()) << qPrintable(radio->text());
    for (QLabel *label : window().findChildren<QLabel *>())
        EXPECT_GE(label->width(), label->sizeHint().width()) << qPrintable(label->text());
}

// The code box is empty here, so the checks stop at their message and the registration window
// stays closed.
TEST_F(LoginWindow, NewUserButtonOpensTheRegistrationChecksWithTheCodeAndNumber)
{
    App::Registration registration(m_dm, m_dialogs, m_identity);
    App::TTerminalKayit registrationWindow(registration);
    window().setRegistrationWindow(&registrationWindow);
    window().show();
    button(u"Yeni Kullanıcı / Bilgi Değişikliği"_s)->click();
    EXPECT_EQ(
        m_dialogs.messages(),
        QStringList{
            u"Lütfen cari kodunuzu giriniz ve kayıt yapmak istediğiniz kullanıcı numarasını seçiniz."_s});
    EXPECT_FALSE(registrationWindow.isVisible());
}

// The login window over the demo ERP, as the user meets it.
class LoginWindowOnDemoErp : public DevDbTest::SmallErp
{
protected:
    // The base class prepares the ERP first. The boxes are filled after show(), because the steps
    // that run on showing may set them from Login.ini.
    void SetUp() override
    {
        SmallErp::SetUp();
        m_window.show();
        m_window.findChild<QLineEdit *>(u"CariKod"_s)
            ->setText(QString::fromUtf16(DevDb::DemoCredentials::CustomerCode));
        m_window.findChild<QLineEdit *>(u"Sifre"_s)
            ->setText(QString::fromUtf16(DevDb::DemoCredentials::Password));
    }

    ScriptedDialogs m_dialogs;
    RecordingShell m_shell;
    // m_dir belongs to the base class, so it already exists when this member is initialised.
    App::LoginIni m_ini{m_dir.filePath(u"Login.ini"_s),
                        Platform::SecretProtector(m_dir.filePath(u"key"_s))};
    // Must stand before m_echo, which takes its address from it.
    DeadPort m_deadEchoSite;
    App::IpEcho m_echo{m_deadEchoSite.url(), std::chrono::seconds{5}};
    Data::SignInContext m_signIn;
    App::LoginService
        m_service{m_dm, m_dialogs, DevDbTest::testMachine(), m_shell, m_signIn, m_ini, m_echo};
    // A plain member, so it is built before SetUp() runs and, being declared last, destroyed
    // before the service it refers to.
    TLoginForm m_window{m_service, m_dialogs};
};

// Code and password are right, yet the login ends in one error and the window is visible again.
// The boxes must then hold what was typed, not what the file says.
TEST_F(LoginWindowOnDemoErp, FailureAfterHidingBringsTheWindowBackWithWhatWasTyped)
{
    // An older Login.ini that the shown steps would restore.
    ASSERT_TRUE(m_ini.writeLogin(u"120.01.999"_s, 4, false, QString(), false));
    m_window.loginClicked();
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_EQ(m_window.customerCode(), QString::fromUtf16(DevDb::DemoCredentials::CustomerCode));
    EXPECT_EQ(m_window.findChild<QLineEdit *>(u"Sifre"_s)->text(),
              QString::fromUtf16(DevDb::DemoCredentials::Password));
    // The file's 4 counts from 0, so restoring it would have given user number 5 here.
    EXPECT_EQ(m_window.userNumber(), 1);
}

TEST_F(LoginWindowOnDemoErp, WrongPasswordKeepsTheWindowAndFocusesThePassword)
{
    m_window.findChild<QLineEdit *>(u"Sifre"_s)->setText(u"yanlış"_s);
    // The focus starts in the other box, so finding it in the password box afterwards shows that
    // the failed login moved it.
    m_window.findChild<QLineEdit *>(u"CariKod"_s)->setFocus();
    m_window.loginClicked();
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_EQ(m_window.focusWidget(), m_window.findChild<QLineEdit *>(u"Sifre"_s));
    EXPECT_EQ(m_dialogs.messages(),
              QStringList{u"Şifrenizi yanlış girdiniz. Lütfen Tekrar Deneyiniz."_s});
}

TEST_F(LoginWindowOnDemoErp, RepresentativeLoginHidesTheWindowAndKeepsItsEntries)
{
    m_window.findChild<QLineEdit *>(u"CariKod"_s)
        ->setText(QString::fromUtf16(DevDb::DemoCredentials::SalesRepCode));
    m_window.findChild<QLineEdit *>(u"Sifre"_s)
        ->setText(QString::fromUtf16(DevDb::DemoCredentials::SalesRepPassword));
    // The box has no object name to go by here, so it is found by its caption. Ticking it makes
    // this a representative's login instead of a customer's.
    for (QCheckBox *box : m_window.findChildren<QCheckBox *>())
        if (box->text() == u"Plasiyer mi?"_s)
            box->setChecked(true);
    m_window.loginClicked();
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_TRUE(m_shell.shown);
    // The window is hidden, not emptied: the tick and the code can still be read after the login.
    EXPECT_TRUE(m_window.isRepresentativeTicked());
    EXPECT_EQ(m_window.customerCode(), QString::fromUtf16(DevDb::DemoCredentials::SalesRepCode));
}

} // namespace
