#include "dialect.h"

#include "sqlitestatement.h"

#include "common/turkishcase.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cstring>
#include <sqlite3.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Data {

namespace {

// Which characters of a T-SQL text are code, and which belong to quoted text, a [bracketed]
// name or a comment, where ';', ':', '?', '(' and SELECT mean nothing. Doubled closing quotes
// and brackets stay inside; block comments nest, as they do in T-SQL.
class CodeMask
{
public:
    explicit CodeMask(const QString &sql)
        : m_code(sql.size(), true)
    {
        const qsizetype n = sql.size();
        for (qsizetype i = 0; i < n;) {
            const QChar c = sql.at(i);
            const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
            qsizetype end = i;
            if (c == u'\'' || c == u'"' || c == u'[') {
                const QChar close = c == u'[' ? QChar(u']') : c;
                end = i + 1;
                while (end < n) {
                    if (sql.at(end) == close) {
                        if (end + 1 < n && sql.at(end + 1) == close) {
                            end += 2;
                            continue;
                        }
                        ++end;
                        break;
                    }
                    ++end;
                }
            } else if (c == u'-' && next == u'-') {
                end = sql.indexOf(u'\n', i);
                if (end < 0)
                    end = n;
                m_comments.append({i, end});
            } else if (c == u'/' && next == u'*') {
                int depth = 0;
                end = i;
                while (end < n) {
                    if (QStringView(sql).mid(end, 2) == u"/*") {
                        ++depth;
                        end += 2;
                    } else if (QStringView(sql).mid(end, 2) == u"*/") {
                        end += 2;
                        if (--depth == 0)
                            break;
                    } else {
                        ++end;
                    }
                }
                m_comments.append({i, end});
            } else {
                ++i;
                continue;
            }
            for (qsizetype k = i; k < end; ++k)
                m_code[k] = false;
            i = end;
        }
    }

    bool isCode(qsizetype pos) const { return pos < m_code.size() && m_code.at(pos); }
    // Where the comments are: [start, end) of each, in text order.
    const QList<QPair<qsizetype, qsizetype>> &comments() const { return m_comments; }

private:
    QList<bool> m_code;
    QList<QPair<qsizetype, qsizetype>> m_comments;
};

// The text with each comment replaced by a blank (SQLite knows no nested comments).
QString withoutComments(const QString &sql)
{
    const CodeMask mask(sql);
    if (mask.comments().isEmpty())
        return sql;
    QString out;
    qsizetype from = 0;
    for (const auto &[start, end] : mask.comments()) {
        out += QStringView(sql).mid(from, start - from);
        out += u' ';
        from = end;
    }
    out += QStringView(sql).mid(from);
    return out;
}

// Splits at ';' in code.
QStringList splitBatch(const QString &batch)
{
    QStringList parts;
    const CodeMask mask(batch);
    qsizetype from = 0;
    for (qsizetype i = 0; i <= batch.size(); ++i) {
        if (i < batch.size() && !(batch.at(i) == u';' && mask.isCode(i)))
            continue;
        const QString part = batch.mid(from, i - from).trimmed();
        if (!part.isEmpty())
            parts << part;
        from = i + 1;
    }
    return parts;
}

// Replaces the matches that start in code.
void replaceInCode(QString &sql, const QRegularExpression &pattern, const QString &replacement)
{
    const CodeMask mask(sql);
    QString out;
    qsizetype from = 0;
    for (auto it = pattern.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!mask.isCode(m.capturedStart(0)))
            continue;
        out += QStringView(sql).mid(from, m.capturedStart(0) - from);
        out += replacement;
        from = m.capturedEnd(0);
    }
    if (from == 0)
        return;
    out += QStringView(sql).mid(from);
    sql = out;
}

void getDate(sqlite3_context *context, int, sqlite3_value **)
{
    const QByteArray now = SqliteStatement::dateTimeText(QDateTime::currentDateTime()).toUtf8();
    sqlite3_result_text(context, now.constData(), int(now.size()), SQLITE_TRANSIENT);
}

void scopeIdentity(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3_result_int64(context, sqlite3_last_insert_rowid(sqlite3_context_db_handle(context)));
}

// Where the SELECT starting at pos ends: the ')' closing the parenthesis it stands in, or the
// end of the statement.
qsizetype selectEnd(const QString &sql, qsizetype pos)
{
    int depth = 0;
    const CodeMask mask(sql);
    for (qsizetype i = pos; i < sql.size(); ++i) {
        if (!mask.isCode(i))
            continue;
        const QChar c = sql.at(i);
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth-- == 0)
            return i;
    }
    return sql.size();
}

// The '(' that opens the parenthesis `pos` stands in, or -1.
qsizetype enclosingOpen(const QString &sql, const CodeMask &mask, qsizetype pos)
{
    int depth = 0;
    for (qsizetype i = pos - 1; i >= 0; --i) {
        if (!mask.isCode(i))
            continue;
        const QChar c = sql.at(i);
        if (c == u')')
            ++depth;
        else if (c == u'(' && depth-- == 0)
            return i;
    }
    return -1;
}

// A piece of a statement replaced by another text.
struct TextEdit
{
    qsizetype at;
    qsizetype length;
    QString text;
};

// From the last to the first, so each edit leaves the places of the ones before it alone.
void applyEdits(QString &sql, QList<TextEdit> edits)
{
    std::sort(edits.begin(), edits.end(), [](const TextEdit &a, const TextEdit &b) {
        return a.at > b.at;
    });
    for (const TextEdit &edit : std::as_const(edits))
        sql.replace(edit.at, edit.length, edit.text);
}

// UPPER(x COLLATE Turkish_CI_AS) -> TURKISH_UPPER(x): SQLite's UPPER changes only a-z and
// knows no collation. Only a COLLATE that ends UPPER's argument is taken; any other stays, and
// SQLite refuses the unknown collation rather than compare by another rule.
void rewriteTurkishUpper(QString &sql)
{
    static const QRegularExpression collation(u"\\s*\\b(COLLATE\\s+Turkish_CI_AS)\\b\\s*"_s,
                                              QRegularExpression::CaseInsensitiveOption);
    static const QString upper = u"UPPER"_s;
    const CodeMask mask(sql);
    QList<TextEdit> edits;
    for (auto it = collation.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!mask.isCode(m.capturedStart(1)) || m.capturedEnd(0) >= sql.size()
            || sql.at(m.capturedEnd(0)) != u')')
            continue;
        const qsizetype open = enclosingOpen(sql, mask, m.capturedStart(0));
        qsizetype name = open;
        while (name > 0 && sql.at(name - 1).isSpace())
            --name;
        name -= upper.size();
        if (open < 0 || name < 0 || !mask.isCode(name)
            || QStringView(sql).mid(name, upper.size()).compare(upper, Qt::CaseInsensitive) != 0
            || (name > 0 && (sql.at(name - 1).isLetterOrNumber() || sql.at(name - 1) == u'_')))
            continue;
        edits.append({m.capturedStart(0), m.capturedLength(0), QString()});
        edits.append({name, upper.size(), u"TURKISH_UPPER"_s});
    }
    applyEdits(sql, edits);
}

// REPLACE(REPLACE(x,'a',''),'b','') -> REMOVE_CHARS(x,'ab'): SQLite copies the text once for
// every REPLACE, and a catalogue scan runs such a chain on every row. Only a whole chain of
// single characters removed from a column is taken; anything else stays as it is.
void collapseCharacterRemovals(QString &sql)
{
    static const QRegularExpression chain(u"\\bREPLACE\\s*\\(((?:\\s*REPLACE\\s*\\()*)\\s*([A-Za-z_"
                                          u"][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)?)"
                                          "((?:\\s*,\\s*'[^']'\\s*,\\s*''\\s*\\))+)"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression opening(u"REPLACE\\s*\\("_s,
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression removal(u"'([^'])'"_s);
    const CodeMask mask(sql);
    QList<TextEdit> edits;
    for (auto it = chain.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!mask.isCode(m.capturedStart(0)))
            continue;
        const qsizetype replaces = 1 + m.captured(1).count(opening);
        QString removed;
        for (auto r = removal.globalMatch(m.captured(3)); r.hasNext();)
            removed += r.next().captured(1);
        if (replaces < 2 || removed.size() != replaces)
            continue; // one REPLACE gains nothing; a chain inside a larger one is left alone
        edits.append({m.capturedStart(0),
                      m.capturedLength(0),
                      u"REMOVE_CHARS(%1,'%2')"_s.arg(m.captured(2), removed)});
    }
    applyEdits(sql, edits);
}

// The text without any of the characters of the second argument.
void removeChars(sqlite3_context *context, int, sqlite3_value **values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
    const int bytes = sqlite3_value_bytes(values[0]);
    const auto *set = reinterpret_cast<const char *>(sqlite3_value_text(values[1]));
    const int setBytes = sqlite3_value_bytes(values[1]);
    bool asciiSet = true;
    for (int i = 0; i < setBytes; ++i)
        asciiSet = asciiSet && !(set[i] & 0x80);
    if (!asciiSet) {
        const QString chars = QString::fromUtf8(set, setBytes);
        QString result = QString::fromUtf8(text, bytes);
        result.removeIf([&chars](QChar c) { return chars.contains(c); });
        const QByteArray utf8 = result.toUtf8();
        sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    // An ASCII byte is never part of a longer UTF-8 sequence: bytes can be dropped one by one.
    QByteArray result;
    result.reserve(bytes);
    for (int i = 0; i < bytes; ++i) {
        if (!std::memchr(set, text[i], size_t(setBytes)))
            result += text[i];
    }
    sqlite3_result_text(context, result.constData(), int(result.size()), SQLITE_TRANSIENT);
}

// Upper case as the Turkish collation has it: "i" is "İ", "ı" is "I"; other letters by Unicode.
// It runs on every code of a catalogue scan, so plain ASCII (most codes) is upper-cased in place
// of one buffer, without decoding.
void turkishUpper(sqlite3_context *context, int, sqlite3_value **values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = sqlite3_value_text(values[0]);
    const int bytes = sqlite3_value_bytes(values[0]);
    int dottedIs = 0;
    for (int i = 0; i < bytes; ++i) {
        if (text[i] & 0x80) {
            const QByteArray utf8 = Common::turkishUpper(
                                        QString::fromUtf8(reinterpret_cast<const char *>(text),
                                                          bytes))
                                        .toUtf8();
            sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            return;
        }
        dottedIs += text[i] == 'i';
    }
    // "İ" takes two bytes in UTF-8.
    const int size = bytes + dottedIs;
    // One byte more: SQLite gives no buffer for none, and '' is a code too.
    auto *upper = static_cast<char *>(sqlite3_malloc(size + 1));
    if (!upper) {
        sqlite3_result_error_nomem(context);
        return;
    }
    char *out = upper;
    for (int i = 0; i < bytes; ++i) {
        const char c = char(text[i]);
        if (c == 'i') {
            *out++ = char(0xC4);
            *out++ = char(0xB0);
        } else {
            *out++ = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        }
    }
    sqlite3_result_text(context, upper, size, sqlite3_free);
}

} // namespace

QString Dialect::toSqlite(const QString &statement)
{
    QString sql = withoutComments(statement);
    // SELECT [DISTINCT] TOP n ...  ->  SELECT [DISTINCT] ... LIMIT n, at the end of the statement
    // or of the parenthesised subquery the SELECT opens. The last one first, so inner selects
    // are rewritten before the ones around them.
    static const QRegularExpression
        top(u"\\bSELECT\\s+(?:DISTINCT\\s+)?(TOP\\s*\\(?\\s*(\\d+)\\s*\\)?\\s+)"_s,
            QRegularExpression::CaseInsensitiveOption);
    for (;;) {
        QRegularExpressionMatch last;
        const CodeMask mask(sql);
        for (auto it = top.globalMatch(sql); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (mask.isCode(m.capturedStart(0)))
                last = m;
        }
        if (!last.hasMatch())
            break;
        const qsizetype end = selectEnd(sql, last.capturedStart(0));
        const QString limit = last.captured(2);
        QString body = sql.mid(last.capturedEnd(1), end - last.capturedEnd(1));
        body = body.trimmed();
        sql = sql.left(last.capturedStart(1)) + body + u" LIMIT "_s + limit + sql.mid(end);
    }
    // Table hints have no meaning in SQLite.
    // (SQLite locks the whole file; a write transaction already holds it.)
    static const QRegularExpression hints(
        u"\\s+WITH\\s*\\(\\s*(?:NOLOCK|UPDLOCK|HOLDLOCK|ROWLOCK)(?:\\s*,\\s*(?:NOLOCK|UPDLOCK|HOLDLOCK|ROWLOCK))*\\s*\\)"_s,
        QRegularExpression::CaseInsensitiveOption);
    replaceInCode(sql, hints, QString());
    // ISNULL is an operator keyword in SQLite; its two-argument function is IFNULL.
    static const QRegularExpression isNull(u"\\bISNULL\\s*\\("_s,
                                           QRegularExpression::CaseInsensitiveOption);
    replaceInCode(sql, isNull, u"IFNULL("_s);
    // N'text' is Unicode text on SQL Server; SQLite's text is Unicode already and knows no prefix.
    static const QRegularExpression unicodeText(u"\\bN(?=')"_s,
                                                QRegularExpression::CaseInsensitiveOption);
    replaceInCode(sql, unicodeText, QString());
    rewriteTurkishUpper(sql);
    collapseCharacterRemovals(sql);
    return sql;
}

QStringList Dialect::statements(const QString &batch, Backend backend)
{
    if (backend == Backend::SqlServer)
        return {batch};
    QStringList result;
    for (const QString &statement : splitBatch(withoutComments(batch)))
        result << toSqlite(statement);
    return result;
}

void Dialect::registerSqliteFunctions(sqlite3 *db)
{
    if (!db)
        return;
    sqlite3_create_function(db, "GETDATE", 0, SQLITE_UTF8, nullptr, getDate, nullptr, nullptr);
    sqlite3_create_function(db,
                            "SCOPE_IDENTITY",
                            0,
                            SQLITE_UTF8,
                            nullptr,
                            scopeIdentity,
                            nullptr,
                            nullptr);
    sqlite3_create_function(db,
                            "TURKISH_UPPER",
                            1,
                            SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                            nullptr,
                            turkishUpper,
                            nullptr,
                            nullptr);
    sqlite3_create_function(db,
                            "REMOVE_CHARS",
                            2,
                            SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                            nullptr,
                            removeChars,
                            nullptr,
                            nullptr);
}

QString Dialect::positionalPlaceholders(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    const CodeMask mask(sql);
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!mask.isCode(i)) {
            out += c;
            continue;
        }
        if (c == u'?') { // a value nobody can name
            if (names)
                *names << QString();
            out += c;
            continue;
        }
        const bool placeholder = c == u':' && i + 1 < sql.size()
                                 && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_')
                                 && (i == 0 || sql.at(i - 1) != u':');
        if (!placeholder) {
            out += c;
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_'))
            ++end;
        if (names)
            *names << sql.mid(i + 1, end - i - 1);
        out += u'?';
        i = end - 1;
    }
    return out;
}

QString Dialect::replacePlaceholders(const QString &sql, const QStringList &replacements)
{
    QString out;
    out.reserve(sql.size());
    const CodeMask mask(sql);
    qsizetype next = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql.at(i) == u'?' && mask.isCode(i) && next < replacements.size())
            out += replacements.at(next++);
        else
            out += sql.at(i);
    }
    return out;
}

} // namespace Data
