/*
 * Reads and writes Login.ini, turning its texts into checked values and back. Readers treat
 * missing or unusable entries as absent or off, so a damaged file leads to defaults rather than
 * errors. writeLogin stores one login as a whole, and remembered() gathers it again for the login
 * window. The column choices are filed under the code and user index found in the file, so they
 * follow the last login written.
 */
#include "loginini.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace App {

namespace {

const auto CodeSection = u"CariKod"_s;
const auto CodeKey = u"Kod"_s;
const auto IndexSection = u"Sırano"_s;
const auto IndexKey = u"Sıra"_s;
const auto UserSection = u"UserInfo"_s;
const auto RememberKey = u"RememberPass"_s;
const auto PasswordKey = u"MyPass"_s;
const auto RepresentativeKey = u"Plasiyer"_s;
const auto StyleSection = u"Style"_s;
const auto ThemeKey = u"Theme"_s;
const auto ColumnsSection = u"Sütunlar"_s;

const auto Yes = u"1"_s;
const auto No = u"0"_s;

// Readers compare with exactly "1", so a missing key or a text such as "true" counts as off.
QString flag(bool on)
{
    return on ? Yes : No;
}

} // namespace

LoginIni::LoginIni()
    : LoginIni(defaultPath(), Platform::SecretProtector())
{}

LoginIni::LoginIni(const QString &path, const Platform::SecretProtector &protector)
    : m_ini(path)
    , m_protector(protector)
{}

QString LoginIni::defaultPath()
{
    // applicationDirPath() needs the application object, so the default constructor can be used
    // only once that exists.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(FileName));
}

QString LoginIni::code() const
{
    return m_ini.readString(CodeSection, CodeKey);
}

std::optional<int> LoginIni::userIndex() const
{
    bool ok = false;
    const int index = m_ini.readString(IndexSection, IndexKey).toInt(&ok);
    // "3" gives 3, while "5", "-1", "abc" and an empty text all give no value.
    if (!ok || index < 0 || index >= UserIndexCount)
        return std::nullopt;
    return index;
}

bool LoginIni::rememberPass() const
{
    return m_ini.readString(UserSection, RememberKey) == Yes;
}

std::optional<QString> LoginIni::rememberedPassword() const
{
    const QString stored = m_ini.readString(UserSection, PasswordKey);
    if (stored.isEmpty())
        return std::nullopt;
    // The protected form is kept as Latin-1 text, the same conversion writeLogin uses, so the
    // bytes come back unchanged.
    return m_protector.unprotect(stored.toLatin1());
}

bool LoginIni::isRepresentative() const
{
    return m_ini.readString(UserSection, RepresentativeKey) == Yes;
}

QString LoginIni::theme() const
{
    return m_ini.readString(StyleSection, ThemeKey);
}

std::optional<LoginIni::Remembered> LoginIni::remembered() const
{
    if (!exists())
        return std::nullopt;
    Remembered entries;
    entries.code = code();
    entries.userIndex = userIndex().value_or(0);
    entries.theme = theme();
    entries.representative = isRepresentative();
    entries.remember = rememberPass();
    // The stored password is not even unprotected while the flag is off, although a
    // representative's may be there. One that cannot be read back becomes an empty text.
    if (entries.remember)
        entries.password = rememberedPassword().value_or(QString());
    return entries;
}

bool LoginIni::setRememberPass(bool remember)
{
    return m_ini.writeString(UserSection, RememberKey, flag(remember));
}

bool LoginIni::setTheme(const QString &theme)
{
    return m_ini.writeString(StyleSection, ThemeKey, theme);
}

bool LoginIni::writeLogin(
    const QString &code, int userIndex, bool remember, const QString &password, bool representative)
{
    // The representative's password is stored even when not remembered; it is read back only
    // while RememberPass is "1".
    const bool storePassword = remember || representative;
    // When nothing is to be kept, an empty text replaces the password of an earlier login, and
    // rememberedPassword reads that as none.
    const QString stored = storePassword ? QString::fromLatin1(m_protector.protect(password))
                                         : QString();
    bool ok = m_ini.writeString(CodeSection, CodeKey, code);
    // The write stands before "&& ok" so that it runs even after an earlier one failed; the result
    // is true only if all five succeeded.
    ok = m_ini.writeString(IndexSection, IndexKey, QString::number(userIndex)) && ok;
    ok = m_ini.writeString(UserSection, RememberKey, flag(remember)) && ok;
    ok = m_ini.writeString(UserSection, PasswordKey, stored) && ok;
    ok = m_ini.writeString(UserSection, RepresentativeKey, flag(representative)) && ok;
    return ok;
}

QHash<QString, bool> LoginIni::columnChoices(const QString &grid) const
{
    const QString key = u"%1.%2.%3"_s.arg(grid, code()).arg(userIndex().value_or(0));
    QHash<QString, bool> choices;
    // "+KOD,-OZELALAN6" gives KOD true and OZELALAN6 false. Skipping empty parts ensures that each
    // entry has a first character to look at. If a name occurs twice, the later entry wins.
    for (const QString &entry :
         m_ini.readString(ColumnsSection, key).split(u',', Qt::SkipEmptyParts)) {
        const QString name = entry.mid(1).trimmed();
        if (name.isEmpty() || (entry.front() != u'+' && entry.front() != u'-'))
            continue; // written by hand and mistyped: that column keeps its default
        choices.insert(name, entry.front() == u'+');
    }
    return choices;
}

bool LoginIni::setColumnChoices(const QString &grid, const QHash<QString, bool> &choices)
{
    QStringList entries;
    for (auto it = choices.cbegin(); it != choices.cend(); ++it)
        entries << QChar(it.value() ? u'+' : u'-') + it.key();
    // A hash has no fixed order; sorting gives the same text for the same choices. "+" sorts
    // before "-", so the shown columns come first.
    entries.sort();
    const QString key = u"%1.%2.%3"_s.arg(grid, code()).arg(userIndex().value_or(0));
    return m_ini.writeString(ColumnsSection, key, entries.join(u','));
}

} // namespace App
