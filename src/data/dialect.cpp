#include "dialect.h"

#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace Data {

namespace {

// Follows a left-to-right scan and tells which characters belong to quoted text or a
// bracketed name, where ';', ':', '(' and SELECT mean nothing.
class QuoteState
{
public:
    bool quoted(QChar c)
    {
        if (!m_close.isNull()) {
            if (c == m_close)
                m_close = QChar();
            return true;
        }
        if (c == u'\'' || c == u'"')
            m_close = c;
        else if (c == u'[')
            m_close = u']';
        return !m_close.isNull();
    }
    bool inside() const { return !m_close.isNull(); }

private:
    QChar m_close;
};

// Splits at ';' outside quoted text and brackets.
QStringList splitBatch(const QString &batch)
{
    QStringList parts;
    QString current;
    QuoteState quotes;
    for (const QChar c : batch) {
        if (!quotes.quoted(c) && c == u';') {
            if (!current.trimmed().isEmpty())
                parts << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

void getDate(sqlite3_context *context, int, sqlite3_value **)
{
    const QByteArray now = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s).toUtf8();
    sqlite3_result_text(context, now.constData(), int(now.size()), SQLITE_TRANSIENT);
}

void scopeIdentity(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3_result_int64(context, sqlite3_last_insert_rowid(sqlite3_context_db_handle(context)));
}

// Whether position pos lies inside quoted text.
bool insideQuotes(const QString &sql, qsizetype pos)
{
    QuoteState quotes;
    for (qsizetype i = 0; i < pos; ++i)
        quotes.quoted(sql.at(i));
    return quotes.inside();
}

// Where the SELECT starting at pos ends: the ')' closing the parenthesis it stands in, or the
// end of the statement.
qsizetype selectEnd(const QString &sql, qsizetype pos)
{
    int depth = 0;
    QuoteState quotes;
    for (qsizetype i = pos; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (quotes.quoted(c))
            continue;
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth-- == 0)
            return i;
    }
    return sql.size();
}

} // namespace

QString Dialect::toSqlite(const QString &statement)
{
    QString sql = statement;
    // SELECT [DISTINCT] TOP n ...  ->  SELECT [DISTINCT] ... LIMIT n, at the end of the statement
    // or of the parenthesised subquery the SELECT opens. The last one first, so inner selects
    // are rewritten before the ones around them.
    static const QRegularExpression top(
        u"\\bSELECT\\s+(?:DISTINCT\\s+)?(TOP\\s*\\(?\\s*(\\d+)\\s*\\)?\\s+)"_s,
        QRegularExpression::CaseInsensitiveOption);
    for (;;) {
        QRegularExpressionMatch last;
        for (auto it = top.globalMatch(sql); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!insideQuotes(sql, m.capturedStart(0)))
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
    static const QRegularExpression nolock(u"\\s+WITH\\s*\\(\\s*NOLOCK\\s*\\)"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    sql.replace(nolock, QString());
    // ISNULL is an operator keyword in SQLite; its two-argument function is IFNULL.
    static const QRegularExpression isNull(u"\\bISNULL\\s*\\("_s,
                                           QRegularExpression::CaseInsensitiveOption);
    sql.replace(isNull, u"IFNULL("_s);
    return sql;
}

QStringList Dialect::statements(const QString &batch, Backend backend)
{
    if (backend == Backend::SqlServer)
        return {batch};
    QStringList result;
    for (const QString &statement : splitBatch(batch))
        result << toSqlite(statement);
    return result;
}

void Dialect::registerSqliteFunctions(sqlite3 *db)
{
    if (!db)
        return;
    sqlite3_create_function(db, "GETDATE", 0, SQLITE_UTF8, nullptr, getDate, nullptr, nullptr);
    sqlite3_create_function(db, "SCOPE_IDENTITY", 0, SQLITE_UTF8, nullptr, scopeIdentity, nullptr,
                            nullptr);
}

QString Dialect::positionalPlaceholders(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    QuoteState quotes;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        const bool placeholder = !quotes.quoted(c) && c == u':' && i + 1 < sql.size()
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

} // namespace Data
