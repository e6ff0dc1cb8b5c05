#pragma once

#include <QString>

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}

namespace App {

// The logged-in dealer user's password change on the user row of the login context
// (the data module's UserLogin). Passwords are compared and stored in the credential encoding.
class PasswordChange
{
public:
    static constexpr int MinimumLength = 4;

    enum class Outcome {
        Refused,   // a message said why
        Cancelled, // No at the confirmation
        Failed,    // an error box
        Changed,   // the window closes
    };

    PasswordChange(Data::TDM &dm, Common::Dialogs &dialogs);

    // "Onayla". The window empties its three boxes whatever the outcome.
    Outcome change(const QString &current, const QString &newPassword, const QString &repetition);

private:
    Data::TDM &m_dm;
    Common::Dialogs &m_dialogs;
};

} // namespace App
