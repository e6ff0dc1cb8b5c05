#include "dialect.h"

#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace Data {

namespace {

// Splits at ';' outside quoted text and brackets.
QStringList splitBatch(const QString &batch)
{
    QStringList parts;
    QString current;
    QChar quote;
    for (const QChar c : batch) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u';') {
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

// Whether position pos lies inside a quoted text.
bool insideQuotes(const QString &sql, qsizetype pos)
{
    QChar quote;
    for (qsizetype i = 0; i < pos; ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        }
    }
    return !quote.isNull();
}

// Where the SELECT starting at pos ends: the ')' closing the parenthesis it stands in, or the
// end of the statement.
qsizetype selectEnd(const QString &sql, qsizetype pos)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = pos; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'(')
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
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u':' && i + 1 < sql.size()
                   && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_')
                   && (i == 0 || sql.at(i - 1) != u':')) {
            qsizetype end = i + 1;
            while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_'))
                ++end;
            if (names)
                *names << sql.mid(i + 1, end - i - 1);
            out += u'?';
            i = end - 1;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace Data
