#pragma once

#include <QList>
#include <QString>

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}
namespace Platform {
class IMachineIdentity;
}

namespace App {

// User registration: this computer as a new user of the customer, or as the new computer of
// an existing user (terminal change). Either way the row waits inactive (DURUM = 0) for the
// distributor's approval. Customer code and user number come from the login window.
class Registration
{
public:
    static constexpr int MaxUsers = 5;

    enum class Opening {
        Refused,            // a message said why; the window does not open
        BothChoices,        // new user or terminal change
        TerminalChangeOnly, // the customer has all five users
    };
    enum class Choice { NewUser, TerminalChange };
    enum class Outcome {
        Refused,   // a message said why; the window stays open
        Cancelled, // No at the confirmation
        Failed,    // an error box; the window stays open
        Done,      // registered; the window closes
    };

    Registration(Data::TDM &dm,
                 Common::Dialogs &dialogs,
                 const Platform::IMachineIdentity &identity);

    // The checks of the login window's "Yeni Kullanıcı / Bilgi Değişikliği".
    // userNumber: 1 to 5, 0 when none is selected.
    Opening checkOpening(const QString &code, int userNumber);

    // Window shown: the user numbers 1 to 5 the customer does not use yet, ascending
    // (rows of any state count as used).
    bool loadFreeNumbers(const QString &code);
    const QList<int> &freeNumbers() const { return m_freeNumbers; }

    // "Tamam".
    Outcome registerTerminal(Choice choice,
                             const QString &code,
                             int userNumber,
                             const QString &name,
                             const QString &password);

private:
    Outcome changeTerminal(int customerId,
                           int userNumber,
                           const QString &name,
                           const QString &password);
    Outcome addUser(int customerId, const QString &name, const QString &password);
    Outcome failed(const QString &text);

    Data::TDM &m_dm;
    Common::Dialogs &m_dialogs;
    const Platform::IMachineIdentity &m_identity;
    QList<int> m_freeNumbers;
};

} // namespace App
