/*
 * Carries out a login from the typed entries to the opened main window, by one path for dealers
 * and another for representatives. Each path first checks the entries against the database with
 * the login window still visible, so a refusal simply returns. Once hideRequested is emitted, a
 * failure has to go through failAfterHide, which brings the window back. Login.ini is written
 * last, when the other steps have succeeded, and the sign-in context is replaced only after a path
 * reports LoggedIn.
 */
#include "loginservice.h"

#include "ipecho.h"
#include "loginini.h"
#include "shell/imainshell.h"
#include "signinstatements.h"

#include "common/credentialcodec.h"
#include "common/dialogs.h"
#include "data/errorreport.h"
#include "data/logincontext.h"
#include "data/signincontext.h"
#include "data/tdm.h"
#include "platform/imachineidentity.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace App {

namespace {

constexpr int FirstUserNumber = 1;
constexpr int LastUserNumber = 5;

// Blanks only: a tab or another white-space character is part of the password.
bool onlyBlanks(const QString &text)
{
    // True for an empty text as well, since all_of holds for an empty range.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' '; });
}

} // namespace

LoginService::LoginService(Data::TDM &dm,
                           Common::Dialogs &dialogs,
                           const Platform::IMachineIdentity &identity,
                           Shell::IMainShell &shell,
                           Data::SignInContext &signIn,
                           LoginIni &ini,
                           IpEcho &ipEcho,
                           QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_dialogs(dialogs)
    , m_identity(identity)
    , m_shell(shell)
    , m_signIn(signIn)
    , m_ini(ini)
    , m_ipEcho(ipEcho)
    , m_customerLoad(dm, dialogs, shell)
{}

LoginOutcome LoginService::login(const LoginEntries &entries)
{
    const LoginOutcome outcome = entries.representative ? representativeLogin(entries)
                                                        : dealerLogin(entries);
    // A refused or failed attempt leaves the previous sign-in context untouched.
    if (outcome == LoginOutcome::LoggedIn)
        m_signIn = Data::SignInContext{entries.userNumber, entries.representative};
    return outcome;
}

LoginOutcome LoginService::dealerLogin(const LoginEntries &entries)
{
    // A typed password without a code is a slip of the user, not a lookup.
    if (entries.code.isEmpty() && !entries.password.isEmpty())
        return LoginOutcome::Ignored;
    // Also catches -1, which a button group gives when no user is selected.
    if (entries.userNumber < FirstUserNumber || entries.userNumber > LastUserNumber)
        return LoginOutcome::Ignored;

    // Read once and used for both statements, so the last login is saved with the same computer
    // values that found the user row.
    const QString processorId = m_identity.processorId();
    const QString volumeSerial = m_identity.volumeSerial();

    Data::Dataset &cari = *m_dm.Cari;
    Data::selectCustomerByCode(cari, entries.code);
    if (!Data::openOrReport(cari, m_dialogs))
        return LoginOutcome::Failed;
    if (cari.isEmpty()) {
        m_dialogs.message(u"Böyle Bir Cari Kodu Sistemimize Kayıtlı Değildir"_s);
        return LoginOutcome::Refused;
    }
    // The customer's ID, not the typed code, identifies the customer in the user lookup and in the
    // last-login update.
    const int customerId = cari.fieldByName(u"ID"_s).toInt();

    Data::Dataset &user = *m_dm.UserLogin;
    user.close();
    user.setSql(Statements::UserOfComputer);
    user.setParam(u"CAR"_s, customerId);
    user.setParam(u"SR"_s, entries.userNumber);
    // The computer is part of the search, so a correct code and user number can still find no row
    // on another machine.
    user.setParam(u"MAC"_s, processorId);
    user.setParam(u"HDD"_s, volumeSerial);
    if (!Data::openOrReport(user, m_dialogs))
        return LoginOutcome::Failed;
    if (user.isEmpty()) {
        m_dialogs.message(u"Kullanıcı Bulunamadı. Lütfen Merkezimize Ulaşın."_s);
        return LoginOutcome::Refused;
    }

    // A password the stored form cannot hold can never have been stored: it does not match.
    const bool matches = Common::CredentialCodec::canEncode(entries.password)
                         && Common::CredentialCodec::encode(entries.password)
                                == user.fieldByName(u"PASSWORD"_s).toString();
    if (!matches) {
        m_dialogs.message(u"Şifrenizi yanlış girdiniz. Lütfen Tekrar Deneyiniz."_s);
        return LoginOutcome::WrongPassword;
    }

    // The window is hidden from here on. Any new step below that can fail must return through
    // failAfterHide, or the user is left without a login window.
    Q_EMIT hideRequested();

    QString address;
    // Without a configured site the address stays empty and the login goes on. With one, a failed
    // answer ends the login, and fetch may keep the caller waiting until its time-out.
    if (m_ipEcho.isConfigured()) {
        QString error;
        if (!m_ipEcho.fetch(address, error))
            return failAfterHide(error);
    }
    // Taken once, so the database and the open user row get the same time.
    const QDateTime now = QDateTime::currentDateTime();
    Data::ResultSet none;
    if (!Data::runOrReport(m_dm,
                           Statements::LastLogin,
                           {{u"LASTLOGIN"_s, now},
                            {u"IP"_s, address},
                            {u"CAR"_s, customerId},
                            {u"SR"_s, entries.userNumber},
                            {u"MAC"_s, processorId},
                            {u"HDD"_s, volumeSerial}},
                           none,
                           m_dialogs))
        return failAfterHide({});
    // The context row shows what was saved, as an edited and posted row would.
    user.setValue(user.currentRow(), u"LASTLOGIN"_s, now);
    user.setValue(user.currentRow(), u"LOGIN_NET_IP"_s, address);

    // False means that the count could not be read, not that there is no banner.
    if (!showBannerIfAny())
        return failAfterHide({});

    m_shell.setCustomerSelectionVisible(false);
    m_shell.showShell();
    m_shell.openProductSearch();
    if (!m_customerLoad.loadOpenCustomer())
        return failAfterHide({});

    // A failed write is reported but does not undo the login.
    writeIni(entries);
    m_shell.startBasketCounter();
    Q_EMIT loggedIn();
    return LoginOutcome::LoggedIn;
}

LoginOutcome LoginService::representativeLogin(const LoginEntries &entries)
{
    Data::Dataset &representative = *m_dm.Plasiyer;
    representative.close();
    representative.setSql(Statements::Representative);
    // Only the code is searched for; the user number and the computer play no part in this path.
    representative.setParam(u"KOD"_s, entries.code);
    if (!Data::openOrReport(representative, m_dialogs))
        return LoginOutcome::Failed;
    if (representative.isEmpty()) {
        m_dialogs.message(u"Plasiyer bulunamadı!!!"_s);
        return LoginOutcome::Refused;
    }
    // The representative's password is a free ERP field, kept in plain text.
    const QVariant stored = representative.fieldByName(u"OZELALAN5"_s);
    // A representative without a password cannot log in, and no message says so. Without this test
    // an empty password box would match an empty stored field.
    if (stored.isNull() || onlyBlanks(stored.toString()))
        return LoginOutcome::Ignored;
    // The comparison is exact: upper and lower case and trailing blanks count.
    if (entries.password != stored.toString()) {
        m_dialogs.message(u"Şifre yanlış"_s);
        return LoginOutcome::Refused;
    }

    // A representative has no user row: whatever a registration attempt or an earlier dealer
    // attempt left open there must not be taken for his (the password change works on it).
    m_dm.UserLogin->close();

    Q_EMIT hideRequested();
    if (!showBannerIfAny())
        return failAfterHide({});

    // Nothing but the customer choice works until a customer is chosen.
    m_shell.setButtonRowEnabled(false);
    m_shell.setSuggestionsEnabled(false);
    m_shell.showShell();
    m_shell.setCustomerSelectionVisible(true);

    // The path ends with no customer loaded and no basket counter started, unlike the dealer's.
    writeIni(entries);
    return LoginOutcome::LoggedIn;
}

// Saved as soon as a box is clicked, without waiting for a login.
void LoginService::rememberChoiceChanged(bool remember)
{
    if (!m_ini.setRememberPass(remember))
        m_dialogs.error(u"Login.ini dosyasına yazılamadı: %1"_s.arg(m_ini.path()));
}

bool LoginService::showBannerIfAny()
{
    Data::Dataset &count = *m_dm.bkontrol;
    count.close();
    count.setSql(Statements::BannerCount);
    if (!Data::openOrReport(count, m_dialogs))
        return false;
    if (count.field(0).toInt() > 0)
        m_shell.showBanner();
    return true;
}

LoginOutcome LoginService::failAfterHide(const QString &text)
{
    // The message comes before the window returns. Failed is handed back so that callers can
    // report, restore and leave in one statement.
    if (!text.isEmpty())
        m_dialogs.error(text);
    Q_EMIT restoreRequested();
    return LoginOutcome::Failed;
}

void LoginService::writeIni(const LoginEntries &entries)
{
    if (!m_ini.writeLogin(entries.code,
                          entries.userNumber - FirstUserNumber,
                          entries.remember,
                          entries.password,
                          entries.representative))
        m_dialogs.error(u"Login.ini dosyasına yazılamadı: %1"_s.arg(m_ini.path()));
}

} // namespace App
