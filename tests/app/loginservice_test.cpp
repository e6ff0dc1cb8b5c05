/*
 * Runs App::LoginService against the development ERP and checks what a login leaves behind: the
 * outcome, the dialogs, the calls to the main window, the open datasets, the user row and
 * Login.ini. The fixture builds the service on first use from parts that a test may change
 * beforehand, such as the computer's identity or the echo site. A table of cases covers logins
 * that end before the login window is hidden. The tests after it follow successful logins step by
 * step, then failures that come after hiding and must bring the window back.
 */
#include "app/ipecho.h"
#include "app/loginini.h"
#include "app/loginservice.h"
#include "app/passwordchange.h"
#include "app/registration.h"
#include "common/credentialcodec.h"
#include "common/inifile.h"
#include "data/signincontext.h"
#include "devdb/democredentials.h"
#include "support/deadport.h"
#include "support/devdbfixture.h"
#include "support/recordingshell.h"
#include "support/scripteddialogs.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;
using App::LoginEntries;
using App::LoginOutcome;
namespace Demo = DevDb::DemoCredentials;

namespace {

// Lies in a block reserved for documentation and is not the loopback address the test connects
// from. Finding it in the database therefore shows that it came from the echo site's answer.
const auto EchoedAddress = u"203.0.113.7"_s;

// The development ERP with the login window's parts around it: scripted dialogs, a recording
// main window, Login.ini in the test's folder and an IP-echo site on loopback.
class LoginAgainstDemoErp : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the tests work on the database and data module it
        // provides.
        SmallErp::SetUp();
        // The answer ends in a line break, but the tests expect the bare address in LOGIN_NET_IP,
        // so the login has to strip it.
        m_echoServer.route(u"/ip"_s, [] {
            return QHttpServerResponse("text/plain", EchoedAddress.toUtf8() + "\n");
        });
        // Port 0 lets the system pick a free one, so tests running side by side do not collide. A
        // result of 0 means that listening failed.
        const quint16 port = m_echoServer.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port, 0);
        m_echoSite = u"http://127.0.0.1:%1"_s.arg(port);
    }

    // Built on the first call, from m_machine and m_echoSite as they stand at that moment. A test
    // that changes either must do so before anything calls service(), and that includes creating a
    // QSignalSpy on it. After m_service.reset() the next call makes a new IpEcho and a new
    // service.
    App::LoginService &service()
    {
        if (!m_service) {
            m_echo = std::make_unique<App::IpEcho>(m_echoSite);
            m_service = std::make_unique<App::LoginService>(m_dm,
                                                            m_dialogs,
                                                            *m_machine,
                                                            m_shell,
                                                            m_signIn,
                                                            m_ini,
                                                            *m_echo);
        }
        return *m_service;
    }

    // Entries that log the demo's dealer in. A test passes its own password or user number where
    // it needs another row. The remember box is not set here.
    static LoginEntries dealer(const QString &password = QString::fromUtf16(Demo::Password),
                               int userNumber = Demo::UserNumber)
    {
        LoginEntries entries;
        entries.code = QString::fromUtf16(Demo::CustomerCode);
        entries.password = password;
        entries.userNumber = userNumber;
        return entries;
    }
    static LoginEntries representative(
        const QString &code = QString::fromUtf16(Demo::SalesRepCode),
        const QString &password = QString::fromUtf16(Demo::SalesRepPassword))
    {
        LoginEntries entries;
        entries.code = code;
        entries.password = password;
        // Selects no user row for a representative, but still reaches Login.ini, where it is
        // stored as index 2.
        entries.userNumber = 3;
        entries.representative = true;
        return entries;
    }

    // A user row of the demo customer, written as the distributor's ERP would hold it
    // (replacing the demo's row of that number).
    void putUser(int number,
                 int state,
                 const Platform::IMachineIdentity &machine,
                 const QString &password)
    {
        // Deleting first leaves one row for this customer and number, whether or not the demo data
        // already had one.
        run(u"DELETE FROM TVK_B2BUSERS WHERE CARIID=:C AND SIRANO=:S"_s,
            {{u"C"_s, demoCustomerId()}, {u"S"_s, number}});
        // The password is encoded as the login expects to find it, and the processor id and volume
        // serial tie the row to the given machine. A login from a machine with other values does
        // not find this user.
        run(u"INSERT INTO TVK_B2BUSERS (CARIID, SIRANO, MAC, HDDSERIAL, PASSWORD, DURUM, "
            u"ADISOYADI) "
            "VALUES (:C, :S, :M, :H, :P, :D, :A)"_s,
            {{u"C"_s, demoCustomerId()},
             {u"S"_s, number},
             {u"M"_s, machine.processorId()},
             {u"H"_s, machine.volumeSerial()},
             {u"P"_s, Common::CredentialCodec::encode(password)},
             {u"D"_s, state},
             {u"A"_s, u"AYŞE KAYA"_s}});
    }
    // Unlike a dealer's, this password goes into the table as it is, without the codec. It is a
    // QVariant so that a case can store NULL as well as a text.
    void addRepresentative(const QString &code, const QVariant &password)
    {
        run(u"INSERT INTO PLASIYER (KOD, ADISOYADI, OZELALAN5) VALUES (:K, :A, :P)"_s,
            {{u"K"_s, code}, {u"A"_s, u"MEHMET YILMAZ"_s}, {u"P"_s, password}});
    }
    QString iniValue(const QString &section, const QString &key) const
    {
        // The fallback text tells a missing key from an empty one: an empty result means that the
        // key is there without a value. Reading through IniFile also checks the file independently
        // of LoginIni.
        return Common::IniFile(m_ini.path()).readString(section, key, u"<yok>"_s);
    }

    // Not owned. A test may point it at another identity, which then has to live as long as the
    // service uses it.
    const Platform::IMachineIdentity *m_machine = &DevDbTest::testMachine();
    ScriptedDialogs m_dialogs;
    RecordingShell m_shell;
    // No user until a login succeeds: a refused one leaves it so.
    Data::SignInContext m_signIn{0, false};
    // Both paths lie in the base fixture's folder, so no test touches a real Login.ini or a real
    // key. The file does not exist until a login writes it, which the tests of failed logins rely
    // on.
    App::LoginIni m_ini{m_dir.filePath(u"Login.ini"_s),
                        Platform::SecretProtector(m_dir.filePath(u"key"_s))};
    QHttpServer m_echoServer;
    QString m_echoSite;
    std::unique_ptr<App::IpEcho> m_echo;
    // Declared last and so destroyed first, while the echo client, the shell, the dialogs and the
    // ini object it was built with still exist.
    std::unique_ptr<App::LoginService> m_service;
};

// --- outcomes ------------------------------------------------------------------------------

enum class Setup {
    None,
    InactiveUserTwo,
    OtherComputer,
    SilentRepresentatives,
    BlankInsideRepresentative
};

// One login attempt that must not get in, with everything needed to prepare and judge it.
struct OutcomeCase
{
    const char *name;
    // Only a tag, because the table of cases is built before any fixture or database exists. The
    // test body turns it into rows or another identity.
    Setup setup;
    LoginEntries entries;
    LoginOutcome outcome;
    const char16_t *message; // nullptr: no message at all
};

// Keeps a failure message readable: gtest would otherwise dump the struct's bytes.
void PrintTo(const OutcomeCase &c, std::ostream *os)
{
    *os << c.name;
}

// Turns a description into a legal gtest name, for example "other computer" into "other_computer".
// Descriptions must still differ after that, as gtest refuses duplicate names.
std::string caseName(const char *name)
{
    std::string out;
    for (const char *p = name; *p; ++p)
        out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

// Builds the entries from plain literals, so that it can be used in the table of cases, outside
// any fixture. The user number defaults to 1.
LoginEntries entries(const char16_t *code,
                     const char16_t *password,
                     int userNumber = 1,
                     bool representative = false)
{
    LoginEntries e;
    e.code = QString::fromUtf16(code);
    e.password = QString::fromUtf16(password);
    e.userNumber = userNumber;
    e.representative = representative;
    return e;
}

class LoginOutcomes : public LoginAgainstDemoErp, public ::testing::WithParamInterface<OutcomeCase>
{};

// Prepares the case, logs in once and then checks that nothing outside the dialogs has changed.
// The order matters: the setup has to be finished before the first service() call.
TEST_P(LoginOutcomes, GiveTheirMessageAndLeaveTheLoginWindowUp)
{
    const OutcomeCase &c = GetParam();
    // Declared outside the switch so that it outlives the login, since m_machine only points to
    // it.
    const Platform::FixedMachineIdentity otherComputer(u"BFEBFBFF000806EC"_s, u"99887766"_s);
    switch (c.setup) {
    case Setup::None:
        break;
    case Setup::InactiveUserTwo:
        // Machine and password both match what the case uses, so the state 0 is the one thing left
        // that can refuse this user.
        putUser(2, 0, DevDbTest::testMachine(), u"bekleyen"_s);
        break;
    case Setup::OtherComputer:
        m_machine = &otherComputer;
        break;
    case Setup::SilentRepresentatives:
        // A null QVariant of string type, so that the column receives NULL and not an empty text.
        addRepresentative(u"P20"_s, QVariant(QMetaType(QMetaType::QString)));
        addRepresentative(u"P21"_s, u"   "_s);
        addRepresentative(u"P23"_s, u"\t"_s);
        break;
    case Setup::BlankInsideRepresentative:
        addRepresentative(u"P22"_s, u"gizli şifre"_s);
        break;
    }
    // Creates the service through service(), so the identity chosen above is the one it gets.
    QSignalSpy hidden(&service(), &App::LoginService::hideRequested);

    EXPECT_EQ(service().login(c.entries), c.outcome);

    // The whole list is compared, so a second message fails the test as much as a wrong one. A
    // case without a message demands silence.
    if (c.message)
        EXPECT_EQ(m_dialogs.texts(), QStringList{QString::fromUtf16(c.message)});
    else
        EXPECT_TRUE(m_dialogs.texts().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
    // These logins end before the window is hidden, so there is nothing to restore. The main
    // window must not have been called and Login.ini must not have been written either.
    EXPECT_EQ(hidden.count(), 0);
    EXPECT_TRUE(m_shell.calls.isEmpty()) << qPrintable(m_shell.calls.join(u'|'));
    EXPECT_FALSE(m_ini.exists());
    // The context starts at 0 and must still be there, as a number would mean that somebody is
    // logged in.
    EXPECT_EQ(m_signIn.userNumber, 0);
}

constexpr char16_t NoCustomer[] = u"Böyle Bir Cari Kodu Sistemimize Kayıtlı Değildir";
// Answers three different cases with the same words: a user still waiting for approval, a number
// without a row, and a correct password typed on another computer.
constexpr char16_t NoUser[] = u"Kullanıcı Bulunamadı. Lütfen Merkezimize Ulaşın.";
constexpr char16_t WrongPassword[] = u"Şifrenizi yanlış girdiniz. Lütfen Tekrar Deneyiniz.";

// Neighbouring cases mark the borders. An empty code with an empty password is still looked up and
// refused, while the same code with a typed password is ignored. A representative whose stored
// password is NULL or three blanks is ignored silently, even when the same three blanks are typed,
// but a stored tab counts as a password and refuses an empty entry. A wrong password has its own
// outcome for dealers only; representatives get Refused. Blanks inside a password count:
// "gizlişifre" does not match "gizli şifre".
INSTANTIATE_TEST_SUITE_P(
    Login,
    LoginOutcomes,
    ::testing::Values(OutcomeCase{"code not found",
                                  Setup::None,
                                  entries(u"999.99.999", u"1234"),
                                  LoginOutcome::Refused,
                                  NoCustomer},
                      OutcomeCase{"empty code and empty password look the code up",
                                  Setup::None,
                                  entries(u"", u""),
                                  LoginOutcome::Refused,
                                  NoCustomer},
                      OutcomeCase{"empty code with a typed password does nothing",
                                  Setup::None,
                                  entries(u"", u"1234"),
                                  LoginOutcome::Ignored,
                                  nullptr},
                      OutcomeCase{"user waiting for approval",
                                  Setup::InactiveUserTwo,
                                  entries(Demo::CustomerCode, u"bekleyen", 2),
                                  LoginOutcome::Refused,
                                  NoUser},
                      OutcomeCase{"user number without a row",
                                  Setup::None,
                                  entries(Demo::CustomerCode, Demo::Password, 5),
                                  LoginOutcome::Refused,
                                  NoUser},
                      OutcomeCase{"other computer",
                                  Setup::OtherComputer,
                                  entries(Demo::CustomerCode, Demo::Password),
                                  LoginOutcome::Refused,
                                  NoUser},
                      OutcomeCase{"wrong password",
                                  Setup::None,
                                  entries(Demo::CustomerCode, u"12345"),
                                  LoginOutcome::WrongPassword,
                                  WrongPassword},
                      OutcomeCase{"password of another case",
                                  Setup::None,
                                  entries(Demo::CustomerCode, u"1234 "),
                                  LoginOutcome::WrongPassword,
                                  WrongPassword},
                      OutcomeCase{"password the stored form cannot hold",
                                  Setup::None,
                                  entries(Demo::CustomerCode, u"密码"),
                                  LoginOutcome::WrongPassword,
                                  WrongPassword},
                      OutcomeCase{"representative not found",
                                  Setup::None,
                                  entries(u"P99", u"5678", 1, true),
                                  LoginOutcome::Refused,
                                  u"Plasiyer bulunamadı!!!"},
                      OutcomeCase{"dealer code is no representative",
                                  Setup::None,
                                  entries(Demo::CustomerCode, Demo::Password, 1, true),
                                  LoginOutcome::Refused,
                                  u"Plasiyer bulunamadı!!!"},
                      OutcomeCase{"representative without password",
                                  Setup::SilentRepresentatives,
                                  entries(u"P20", u"", 1, true),
                                  LoginOutcome::Ignored,
                                  nullptr},
                      OutcomeCase{"representative whose password is blanks",
                                  Setup::SilentRepresentatives,
                                  entries(u"P21", u"   ", 1, true),
                                  LoginOutcome::Ignored,
                                  nullptr},
                      OutcomeCase{"representative whose password is a tab has one",
                                  Setup::SilentRepresentatives,
                                  entries(u"P23", u"", 1, true),
                                  LoginOutcome::Refused,
                                  u"Şifre yanlış"},
                      OutcomeCase{"wrong representative password",
                                  Setup::None,
                                  entries(Demo::SalesRepCode, u"5679", 1, true),
                                  LoginOutcome::Refused,
                                  u"Şifre yanlış"},
                      OutcomeCase{"representative password compared with its blanks",
                                  Setup::BlankInsideRepresentative,
                                  entries(u"P22", u"gizlişifre", 1, true),
                                  LoginOutcome::Refused,
                                  u"Şifre yanlış"}),
    [](const auto &info) { return caseName(info.param.name); });

// --- success -------------------------------------------------------------------------------

TEST_F(LoginAgainstDemoErp, DealerLoginLeavesTheLoginContext)
{
    // The banner step depends on the demo data, so the expected list of calls further down is
    // built from what the table holds.
    const bool hasBanner = scalar(u"SELECT COUNT(*) FROM IHC_BANNER"_s).toInt() > 0;
    QSignalSpy hidden(&service(), &App::LoginService::hideRequested);
    QSignalSpy restored(&service(), &App::LoginService::restoreRequested);
    LoginEntries entries = dealer();
    // With the box ticked, the password must be readable from Login.ini at the end of this test.
    entries.remember = true;
    // One second of slack, so that a LASTLOGIN stored without its fraction does not seem to lie
    // before the start.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    ASSERT_EQ(service().login(entries), LoginOutcome::LoggedIn)
        << qPrintable(m_dialogs.texts().join(u'|'));
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
    // One request to hide and none to restore: after a successful login the window stays away.
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(m_signIn.userNumber, Demo::UserNumber);
    EXPECT_FALSE(m_signIn.representative);
    EXPECT_EQ(restored.count(), 0);

    // Customer and user rows of the context.
    ASSERT_TRUE(m_dm.Cari->isOpen());
    EXPECT_EQ(m_dm.Cari->fieldByName(u"KOD"_s).toString(), QString::fromUtf16(Demo::CustomerCode));
    EXPECT_EQ(m_dm.Cari->fieldByName(u"ID"_s).toInt(), demoCustomerId());
    ASSERT_TRUE(m_dm.UserLogin->isOpen());
    EXPECT_EQ(m_dm.UserLogin->fieldByName(u"ADISOYADI"_s).toString(),
              QString::fromUtf16(Demo::UserFullName));
    // The open dataset must show the new address as well, not just the table, which is queried
    // separately below.
    EXPECT_EQ(m_dm.UserLogin->fieldByName(u"LOGIN_NET_IP"_s).toString(), EchoedAddress);
    EXPECT_TRUE(m_dm.BasketGet->isOpen());
    ASSERT_TRUE(m_dm.CariAylik->isOpen());

    // The user row in the database.
    const Data::ResultSet row
        = run(u"SELECT LASTLOGIN, LOGIN_NET_IP FROM TVK_B2BUSERS WHERE CARIID=:C AND SIRANO=:S"_s,
              {{u"C"_s, demoCustomerId()}, {u"S"_s, Demo::UserNumber}});
    ASSERT_EQ(row.rowCount(), 1);
    EXPECT_EQ(row.at(0, 1).toString(), EchoedAddress);
    const QDateTime lastLogin = row.at(0, 0).toDateTime();
    EXPECT_TRUE(lastLogin >= before && lastLogin <= QDateTime::currentDateTime())
        << qPrintable(row.at(0, 0).toString());

    // The main window, in the order of the steps.
    QStringList expected;
    if (hasBanner)
        expected << u"showBanner"_s;
    expected << u"setCustomerSelectionVisible(false)"_s << u"showShell"_s << u"openProductSearch"_s
             << u"setStatusTexts"_s << u"startBasketCounter"_s;
    // Compares the complete list, so an additional, missing or swapped call fails. The shell is
    // shown before the product search opens and before the status texts are set.
    EXPECT_EQ(m_shell.calls, expected);
    EXPECT_EQ(m_shell.statusCode, u"CARİ KODU : "_s + QString::fromUtf16(Demo::CustomerCode));
    EXPECT_EQ(m_shell.statusName,
              u"MÜŞTERİ ÜNVANI : "_s + m_dm.Cari->fieldByName(u"ADI"_s).toString());
    // The expected balance is BORC_TUTAR minus ALACAK_TUTAR from the customer's row with month and
    // year 0. It is formatted by the same balanceText() that the login's code offers, so the test
    // checks the amount and not a format of its own.
    const double total = scalar(u"SELECT BORC_TUTAR - ALACAK_TUTAR FROM CARI_AYLIK "
                                "WHERE AY=0 AND YIL=0 AND KARTID=:C"_s,
                                {{u"C"_s, demoCustomerId()}})
                             .toDouble();
    EXPECT_EQ(m_shell.statusBalance, App::CustomerLoad::balanceText(total));

    // Login.ini.
    EXPECT_EQ(iniValue(u"CariKod"_s, u"Kod"_s), QString::fromUtf16(Demo::CustomerCode));
    // User numbers start at 1 and the stored index at 0, so user 1 is kept as 0.
    EXPECT_EQ(iniValue(u"Sırano"_s, u"Sıra"_s), u"0"_s);
    EXPECT_EQ(iniValue(u"UserInfo"_s, u"RememberPass"_s), u"1"_s);
    EXPECT_EQ(iniValue(u"UserInfo"_s, u"Plasiyer"_s), u"0"_s);
    EXPECT_EQ(m_ini.rememberedPassword(), QString::fromUtf16(Demo::Password));
}

TEST_F(LoginAgainstDemoErp, DealerPasswordIsNotRememberedUnlessAsked)
{
    ASSERT_EQ(service().login(dealer()), LoginOutcome::LoggedIn);
    EXPECT_EQ(iniValue(u"UserInfo"_s, u"RememberPass"_s), u"0"_s);
    // An empty text and not "<yok>": the key is written, but without the password.
    EXPECT_EQ(iniValue(u"UserInfo"_s, u"MyPass"_s), QString());
}

TEST_F(LoginAgainstDemoErp, RepresentativeLoginWaitsForTheCustomerChoice)
{
    QSignalSpy hidden(&service(), &App::LoginService::hideRequested);
    ASSERT_EQ(service().login(representative()), LoginOutcome::LoggedIn)
        << qPrintable(m_dialogs.texts().join(u'|'));
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_TRUE(m_signIn.representative);

    ASSERT_TRUE(m_dm.Plasiyer->isOpen());
    EXPECT_EQ(m_dm.Plasiyer->fieldByName(u"KOD"_s).toString(),
              QString::fromUtf16(Demo::SalesRepCode));
    // No customer has been chosen yet, so neither a user row nor a customer row may be open.
    EXPECT_FALSE(m_dm.UserLogin->isOpen());
    EXPECT_FALSE(m_dm.Cari->isOpen());

    QStringList calls = m_shell.calls;
    // The banner depends on the demo data and is taken out. The remaining calls are compared in
    // order: the button row and the suggestions are switched off before the shell appears, and the
    // customer selection comes last.
    calls.removeAll(u"showBanner"_s);
    EXPECT_EQ(calls,
              (QStringList{u"setButtonRowEnabled(false)"_s,
                           u"setSuggestionsEnabled(false)"_s,
                           u"showShell"_s,
                           u"setCustomerSelectionVisible(true)"_s}));
    EXPECT_TRUE(m_shell.customerSelectionVisible);
    // The dealer login starts the counter, but here there is no customer whose basket could be
    // counted.
    EXPECT_EQ(m_shell.basketCounterStarts, 0);

    // Stored although not remembered; read back only once "Şifremi Hatırla" is ticked.
    EXPECT_EQ(iniValue(u"CariKod"_s, u"Kod"_s), QString::fromUtf16(Demo::SalesRepCode));
    // The entries carry user number 3, which is stored one lower.
    EXPECT_EQ(iniValue(u"Sırano"_s, u"Sıra"_s), u"2"_s);
    EXPECT_EQ(iniValue(u"UserInfo"_s, u"RememberPass"_s), u"0"_s);
    EXPECT_EQ(iniValue(u"UserInfo"_s, u"Plasiyer"_s), u"1"_s);
    EXPECT_EQ(m_ini.remembered()->password, QString());
    // rememberedPassword() returns what is stored whatever the check box says, while remembered()
    // above holds it back until the box is ticked.
    EXPECT_EQ(m_ini.rememberedPassword(), QString::fromUtf16(Demo::SalesRepPassword));
}

TEST_F(LoginAgainstDemoErp, RepresentativeCannotChangeTheRowARegistrationAttemptLeftOpen)
{
    // A terminal change with a wrong name reads the dealer's user row into UserLogin.
    App::Registration registration(m_dm, m_dialogs, *m_machine);
    // Code, user number and password are the demo's own, so the name is what gets this attempt
    // refused, after the row has been read.
    ASSERT_EQ(registration.registerTerminal(App::Registration::Choice::TerminalChange,
                                            QString::fromUtf16(Demo::CustomerCode),
                                            Demo::UserNumber,
                                            u"BAŞKA BİRİ"_s,
                                            QString::fromUtf16(Demo::Password)),
              App::Registration::Outcome::Refused);
    // Guards the test itself: without an open, filled row there would be nothing for the next
    // login to close.
    ASSERT_TRUE(m_dm.UserLogin->isOpen());
    ASSERT_FALSE(m_dm.UserLogin->isEmpty());

    ASSERT_EQ(service().login(representative()), LoginOutcome::LoggedIn);
    // The representative's login has to close what it did not open. Otherwise the password change
    // below would find the dealer's row and work on it.
    EXPECT_FALSE(m_dm.UserLogin->isOpen());

    // "Şifre Değiştir" of the theme window: the error box, and the dealer's row keeps its password.
    m_dialogs.clear();
    // Starts from empty lists, so that the counts below belong to the password change alone, and
    // has a confirmation ready in case one is asked for.
    m_dialogs.answerYes();
    App::PasswordChange change(m_dm, m_dialogs);
    // The old password is the dealer's real one and both new entries agree, so neither can be the
    // reason for the failure.
    EXPECT_EQ(change.change(QString::fromUtf16(Demo::Password), u"abcd"_s, u"abcd"_s),
              App::PasswordChange::Outcome::Failed);
    EXPECT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.messages().isEmpty()) << qPrintable(m_dialogs.messages().join(u'|'));
    // Decoded before comparing, since the table holds the codec's form and not the clear text.
    EXPECT_EQ(Common::CredentialCodec::decode(
                  scalar(u"SELECT PASSWORD FROM TVK_B2BUSERS WHERE CARIID=:C AND SIRANO=:S"_s,
                         {{u"C"_s, demoCustomerId()}, {u"S"_s, Demo::UserNumber}})
                      .toString()),
              QString::fromUtf16(Demo::Password));
}

TEST_F(LoginAgainstDemoErp, RepresentativePasswordWithInnerBlanksLogsInWhenTypedWithThem)
{
    // Counterpart of the refused "gizlişifre" in the table of cases: the same stored password,
    // this time typed with its blank.
    addRepresentative(u"P22"_s, u"gizli şifre"_s);
    EXPECT_EQ(service().login(representative(u"P22"_s, u"gizli şifre"_s)), LoginOutcome::LoggedIn);
}

TEST_F(LoginAgainstDemoErp, TurkishPasswordOfARegisteredUserLogsIn)
{
    // The letters have to survive encoding into the row and the comparison at login. State 1 makes
    // the user active, unlike the waiting user with state 0.
    putUser(3, 1, DevDbTest::testMachine(), u"Işık-ğüşöç"_s);
    EXPECT_EQ(service().login(dealer(u"Işık-ğüşöç"_s, 3)), LoginOutcome::LoggedIn)
        << qPrintable(m_dialogs.texts().join(u'|'));
    // The name comes from the row written above, which shows that user 3 was opened and not the
    // demo's own user.
    EXPECT_EQ(m_dm.UserLogin->fieldByName(u"ADISOYADI"_s).toString(), u"AYŞE KAYA"_s);
}

// --- failures after the login window was hidden ----------------------------------------------

TEST_F(LoginAgainstDemoErp, EchoSiteDownBringsTheLoginWindowBack)
{
    const DeadPort down;
    ASSERT_TRUE(down.isListening());
    // Set before the first service() call, so that the echo client is made with this address.
    m_echoSite = down.url();
    QSignalSpy hidden(&service(), &App::LoginService::hideRequested);
    QSignalSpy restored(&service(), &App::LoginService::restoreRequested);

    // Failed, not Refused: the entries were right, but a step after hiding went wrong. One hide
    // request is therefore matched by one restore request.
    EXPECT_EQ(service().login(dealer()), LoginOutcome::Failed);
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(restored.count(), 1);
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    // Only the opening words are compared; the rest of the text is left free.
    EXPECT_TRUE(m_dialogs.errors().first().startsWith(u"IP adresi alınamadı"_s));
    EXPECT_FALSE(m_shell.shown);
    EXPECT_FALSE(m_ini.exists());
    // The address is needed before the login is recorded, so without it the user row must stay
    // untouched, login time included.
    EXPECT_TRUE(scalar(u"SELECT LASTLOGIN FROM TVK_B2BUSERS WHERE CARIID=:C AND SIRANO=1"_s,
                       {{u"C"_s, demoCustomerId()}})
                    .isNull());

    // The user tries again once the site is back.
    m_echoSite = u"http://127.0.0.1:%1"_s.arg(m_echoServer.serverPorts().value(0));
    // The existing service was built with the dead address, so it has to go before the new one can
    // take effect.
    m_service.reset();
    EXPECT_EQ(service().login(dealer()), LoginOutcome::LoggedIn);
}

TEST_F(LoginAgainstDemoErp, DatabaseErrorAfterHidingBringsTheLoginWindowBack)
{
    // The banner is the first main window step of a successful dealer login. Without its table the
    // query fails after the login window is hidden but before the shell is shown.
    run(u"DROP TABLE IHC_BANNER"_s);
    QSignalSpy restored(&service(), &App::LoginService::restoreRequested);

    EXPECT_EQ(service().login(representative()), LoginOutcome::Failed);
    EXPECT_EQ(restored.count(), 1);
    EXPECT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_FALSE(m_shell.shown);
    // Login.ini belongs to completed logins, so a failed one must not leave a code or a password
    // in it.
    EXPECT_FALSE(m_ini.exists());
}

TEST_F(LoginAgainstDemoErp, NoEchoSiteConfiguredStoresAnEmptyAddress)
{
    // An empty site is a valid setting: the login goes through without an address, whereas a
    // configured site that does not answer makes it fail.
    m_echoSite.clear();
    ASSERT_EQ(service().login(dealer()), LoginOutcome::LoggedIn);
    // toString() gives an empty text for NULL too, so this accepts either form in the column.
    EXPECT_EQ(scalar(u"SELECT LOGIN_NET_IP FROM TVK_B2BUSERS WHERE CARIID=:C AND SIRANO=1"_s,
                     {{u"C"_s, demoCustomerId()}})
                  .toString(),
              QString());
}

} // namespace
