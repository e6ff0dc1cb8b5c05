/*
 * Reads and edits an INI file as a list of text lines rather than a parsed tree, which is how an
 * edit can leave the text of the other lines alone. Every lookup or edit starts with load(), which
 * builds a fresh Lines from disk, then searches it by index: the section header first, then the
 * key within that header's range. The first matching section and the first matching key win. The
 * two writers change the Lines and hand it to save(), which rewrites the whole file. Between calls
 * the object keeps nothing but the path.
 */
#include "inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

using namespace Qt::StringLiterals;

namespace Common {

namespace {

// load() strips exactly these three bytes and save() puts them back.
constexpr char Bom[] = "\xEF\xBB\xBF";

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section name of a "[name]" line.
std::optional<QStringView> sectionOf(QStringView line)
{
    // Text after the closing bracket is ignored: "[A] ; note" gives "A". The result is a view into
    // the line, so it is valid only as long as the line's text.
    line = line.trimmed();
    if (!line.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = line.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return line.mid(1, close - 1).trimmed();
}

// The key and value of a "key=value" line; comments (';') and other lines have none.
bool entryOf(QStringView line, QStringView &key, QStringView &value)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.startsWith(u';'))
        return false;
    // Only the first '=' splits the line, so "u=x?a=1" has the value "x?a=1". A line that starts
    // with '=' has no key.
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq <= 0)
        return false;
    key = trimmed.left(eq).trimmed();
    value = trimmed.mid(eq + 1).trimmed();
    // Two characters at least, or a lone quote would count as both ends. Trimming came first, so
    // blanks inside the quotes survive.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return !key.isEmpty();
}

} // namespace

// The file between load() and save(): line texts without their endings, plus what is needed to
// write them back. Indexes from the find methods go stale once a line is inserted or removed.
struct IniFile::Lines
{
    QStringList lines;
    bool bom = false;
    QString eol = u"\n"_s;

    // Line index of the section header, or -1.
    qsizetype findSection(QStringView section) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto name = sectionOf(lines[i]);
            if (name && sameName(*name, section))
                return i;
        }
        return -1;
    }

    // One past the section's last line (the next header or the end of the file).
    qsizetype sectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        while (i < lines.size() && !sectionOf(lines[i]))
            ++i;
        return i;
    }

    qsizetype findKey(qsizetype header, QStringView key) const
    {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            QStringView k;
            QStringView v;
            if (entryOf(lines[i], k, v) && sameName(k, key))
                return i;
        }
        return -1;
    }
};

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{}

bool IniFile::exists() const
{
    return QFileInfo::exists(m_path);
}

IniFile::Lines IniFile::load() const
{
    Lines result;
#ifdef Q_OS_WIN
    // Applies to a file that is missing or has no line break yet; the first break found below
    // replaces it.
    result.eol = u"\r\n"_s;
#endif
    QFile file(m_path);
    // A missing file gives no lines, which lets writeString() start a new one.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith(Bom)) {
        result.bom = true;
        bytes.remove(0, 3);
    }
    const QString text = QString::fromUtf8(bytes);
    if (text.isEmpty())
        return result;
    const qsizetype firstBreak = text.indexOf(u'\n');
    // The first break decides the ending that save() gives every line: in "a\r\nb" the break is at
    // 2 with '\r' before it, so CRLF.
    if (firstBreak >= 0)
        result.eol = firstBreak > 0 && text.at(firstBreak - 1) == u'\r' ? u"\r\n"_s : u"\n"_s;
    result.lines = text.split(u'\n');
    // The split was on '\n' alone; a '\r' left here would be doubled when save() adds a CRLF
    // ending.
    for (QString &line : result.lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // A final line break leaves an empty last piece that is not a line of its own.
    if (result.lines.last().isEmpty())
        result.lines.removeLast();
    return result;
}

bool IniFile::save(const Lines &lines) const
{
    QByteArray bytes;
    if (lines.bom)
        bytes += Bom;
    for (const QString &line : lines.lines)
        bytes += (line + lines.eol).toUtf8();
    // Written to a temporary file and renamed, so a failed write leaves the old file whole.
    QSaveFile file(m_path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QString IniFile::readString(const QString &section,
                            const QString &key,
                            const QString &defaultValue) const
{
    const Lines lines = load();
    const qsizetype header = lines.findSection(section);
    if (header < 0)
        return defaultValue;
    const qsizetype at = lines.findKey(header, key);
    if (at < 0)
        return defaultValue;
    QStringView k;
    QStringView v;
    // k and v point into lines, so the value is copied out before lines is destroyed.
    entryOf(lines.lines[at], k, v);
    return v.toString();
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const Lines lines = load();
    const qsizetype header = lines.findSection(section);
    return header >= 0 && lines.findKey(header, key) >= 0;
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    // The reference to a member keeps the whole temporary Lines alive until the loop ends.
    for (const QString &line : load().lines) {
        const auto name = sectionOf(line);
        // A repeated section is listed once, in its first spelling.
        if (name && !names.contains(*name, Qt::CaseInsensitive))
            names.append(name->toString());
    }
    return names;
}

QStringList IniFile::keyNames(const QString &section) const
{
    const Lines lines = load();
    const qsizetype header = lines.findSection(section);
    if (header < 0)
        return {};
    QStringList names;
    const qsizetype end = lines.sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        QStringView k;
        QStringView v;
        if (entryOf(lines.lines[i], k, v) && !names.contains(k, Qt::CaseInsensitive))
            names.append(k.toString());
    }
    return names;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Lines lines = load();
    const QString entry = key + u'=' + value;
    qsizetype header = lines.findSection(section);
    if (header < 0) {
        // A blank line sets the new section off, unless the file is empty or already ends in one.
        if (!lines.lines.isEmpty() && !lines.lines.last().trimmed().isEmpty())
            lines.lines.append(QString());
        lines.lines.append(u'[' + section + u']');
        lines.lines.append(entry);
        return save(lines);
    }
    const qsizetype at = lines.findKey(header, key);
    if (at >= 0) {
        // The whole line is replaced, so the caller's key spelling wins: "name = x" becomes
        // "Name=y".
        lines.lines[at] = entry;
    } else {
        // After the section's last non-blank line, so the blank line before the next
        // section stays where it is.
        qsizetype pos = lines.sectionEnd(header);
        // With the header at 0, a key at 1, a blank at 2 and the next header at 3, pos goes from 3
        // to 2. The lower bound keeps the entry below its header when the section holds only
        // blanks.
        while (pos > header + 1 && lines.lines[pos - 1].trimmed().isEmpty())
            --pos;
        lines.lines.insert(pos, entry);
    }
    return save(lines);
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    Lines lines = load();
    const qsizetype header = lines.findSection(section);
    const qsizetype at = header < 0 ? -1 : lines.findKey(header, key);
    // A key that is already absent counts as success, and the file is not rewritten.
    if (at < 0)
        return true;
    lines.lines.removeAt(at);
    return save(lines);
}

} // namespace Common
