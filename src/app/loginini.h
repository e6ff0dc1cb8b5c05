#pragma once

#include "common/inifile.h"
#include "platform/secretprotector.h"
#include "shell/ithemestore.h"

#include <QHash>
#include <QString>

#include <optional>

namespace App {

// Login.ini beside the executable: the last login's entries and the chosen skin. Sections and
// keys are the ones the program has always written ("CariKod"/"Kod", "Sırano"/"Sıra",
// "UserInfo", "Style"/"Theme"). The remembered password is kept protected for this user only.
class LoginIni : public Shell::IThemeStore
{
public:
    static constexpr char FileName[] = "Login.ini";
    static constexpr int UserIndexCount = 5; // "Sıra" holds 0 to 4

    // Login.ini in the program folder, the secret key in the user's configuration folder.
    LoginIni();
    LoginIni(const QString &path, const Platform::SecretProtector &protector);

    // What the login window restores when it is shown.
    struct Remembered
    {
        QString code;
        int userIndex = 0; // 0 when "Sıra" is missing, not an integer or out of range
        QString theme;
        bool representative = false;
        bool remember = false;
        QString password; // empty unless remembered and readable here
    };

    static QString defaultPath();
    const QString &path() const { return m_ini.path(); }
    bool exists() const override { return m_ini.exists(); }

    QString code() const;
    // The selected user's index 0..4; no value when "Sıra" is missing, not an integer or out
    // of range.
    std::optional<int> userIndex() const;
    bool rememberPass() const;
    // The remembered password; no value when none is stored or it cannot be read back here
    // (another user, another computer, a lost key).
    std::optional<QString> rememberedPassword() const;
    bool isRepresentative() const;
    QString theme() const override;
    // No value when the file does not exist.
    std::optional<Remembered> remembered() const;

    // "RememberPass" alone, as the two check boxes write it.
    bool setRememberPass(bool remember);
    bool setTheme(const QString &theme) override;

    // The columns a user showed or hid in a grid, by field name, kept per customer code and user
    // of the last login ("Sütunlar", "Arama.120.01.001.0" = "+KOD,-OZELALAN6").
    QHash<QString, bool> columnChoices(const QString &grid) const;
    bool setColumnChoices(const QString &grid, const QHash<QString, bool> &choices);

    // What a successful login leaves: the code, the user index, the remember flag, the
    // password (protected; a dealer's only when remembered, a representative's always) and
    // the kind of login. False when the file cannot be written.
    bool writeLogin(const QString &code,
                    int userIndex,
                    bool remember,
                    const QString &password,
                    bool representative);

private:
    Common::IniFile m_ini;
    Platform::SecretProtector m_protector;
};

} // namespace App
