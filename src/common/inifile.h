#pragma once

#include <QString>
#include <QStringList>

namespace Common {

// An INI file read and written the way the Windows profile functions do it: every call reads
// the file afresh and every write goes to disk at once, so two windows sharing Login.ini
// always see each other's entries. Section and key names match case-insensitively; values are
// trimmed and lose one pair of enclosing quotes. The file is UTF-8 (a BOM is tolerated and
// kept), names stay readable as written ("[Sırano]" / "Sıra=0"), and a write keeps every other
// line, comment, order and line ending as it was.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    bool exists() const;

    // The value of the key, or defaultValue when the file, section or key is missing.
    // A key that is present with an empty value reads as the empty string.
    QString readString(const QString &section,
                       const QString &key,
                       const QString &defaultValue = QString()) const;
    bool hasKey(const QString &section, const QString &key) const;
    QStringList sectionNames() const;
    QStringList keyNames(const QString &section) const;

    // Writes key=value into the section, adding the key at the end of its section or the
    // section at the end of the file, and creates the file when it is missing.
    // False when the file cannot be written; nothing on disk is changed then.
    bool writeString(const QString &section, const QString &key, const QString &value);
    // Removes the key's line; true when the file is as wanted afterwards.
    bool removeKey(const QString &section, const QString &key);

private:
    struct Lines;
    Lines load() const;
    bool save(const Lines &lines) const;

    QString m_path;
};

} // namespace Common
