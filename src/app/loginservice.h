#pragma once

#include "customerload.h"

#include <QObject>
#include <QString>

namespace Common {
class Dialogs;
}
namespace Data {
struct SignInContext;
class TDM;
} // namespace Data
namespace Platform {
class IMachineIdentity;
}

namespace Shell {
class IMainShell;
}

namespace App {

class IpEcho;
class LoginIni;

// What the login window holds when "Giriş" is clicked.
struct LoginEntries
{
    QString code; // customer code, or the representative's code
    QString password;
    int userNumber = 1;          // 1 to 5
    bool remember = false;       // "Şifremi Hatırla"
    bool representative = false; // "Plasiyer mi?"
};

enum class LoginOutcome {
    Ignored,       // nothing happened (no message)
    Refused,       // a message said why
    WrongPassword, // the dealer's password did not match: the password box takes the focus
    Failed,        // an error box was shown; the login window is up again
    LoggedIn,
};

// The two logins of the login window: the dealer bound to this computer and the sales
// representative. A successful login leaves the login context in the data module (Cari,
// UserLogin or Plasiyer) and who signed in in the sign-in context, shows the main window and
// remembers the entries in Login.ini.
class LoginService : public QObject
{
    Q_OBJECT
public:
    LoginService(Data::TDM &dm,
                 Common::Dialogs &dialogs,
                 const Platform::IMachineIdentity &identity,
                 Shell::IMainShell &shell,
                 Data::SignInContext &signIn,
                 LoginIni &ini,
                 IpEcho &ipEcho,
                 QObject *parent = nullptr);

    LoginOutcome login(const LoginEntries &entries);
    LoginOutcome dealerLogin(const LoginEntries &entries);
    LoginOutcome representativeLogin(const LoginEntries &entries);

    // A click on either check box.
    void rememberChoiceChanged(bool remember);

    CustomerLoad &customerLoad() { return m_customerLoad; }
    LoginIni &ini() { return m_ini; }
    Shell::IMainShell &shell() { return m_shell; }

Q_SIGNALS:
    // The login window leaves the screen once the entries are accepted ...
    void hideRequested();
    // ... and comes back when a later step fails, so the user always has a window.
    void restoreRequested();
    // The main window is shown with the user's customer (none yet for a representative).
    void loggedIn();

private:
    bool showBannerIfAny();
    LoginOutcome failAfterHide(const QString &text);
    void writeIni(const LoginEntries &entries);

    Data::TDM &m_dm;
    Common::Dialogs &m_dialogs;
    const Platform::IMachineIdentity &m_identity;
    Shell::IMainShell &m_shell;
    Data::SignInContext &m_signIn;
    LoginIni &m_ini;
    IpEcho &m_ipEcho;
    CustomerLoad m_customerLoad;
};

} // namespace App
