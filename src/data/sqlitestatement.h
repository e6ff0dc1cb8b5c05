#pragma once

#include "resultset.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Data {

// The form in which SQLite files of the program store a date-time, and GETDATE() gives one.
inline constexpr QStringView DateTimeFormat = u"yyyy-MM-dd HH:mm:ss";

// How a result column is handed to the client: the types the data module gives a field.
// Any reads a value by what SQLite stored (a computed column has no declared type).
enum class FieldType { Int, Double, Text, DateTime, Bytes, Any };

// The field type a column's declared SQL type stands for (INT, FLOAT, MONEY, DATETIME,
// VARCHAR, BLOB …); Any when the column has none.
FieldType fieldTypeOf(const char *declaredType);

// One SQLite statement on the raw handle, and the one conversion between SQLite values and Qt
// values of the program. '?' placeholders are bound from 1; every one of them must get a value
// (an explicit NULL included) before the statement runs, and a value beyond the last one is an
// error. The text must hold one statement: more after it is refused rather than ignored.
// Reusable after reset(), which keeps the values bound: that makes bulk inserts fast. On a
// connection with a statement cache, the prepared statement goes back to it at the end.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    // The first failure since preparing (prepare, bind or step), empty when none.
    const QString &errorText() const { return m_error; }
    int parameterCount() const;

    void bindNull(int index);
    void bindInt(int index, qint64 value);
    void bindDouble(int index, double value);
    void bindText(int index, const QString &value); // a null QString binds NULL
    void bindBlob(int index, const QByteArray &value);
    void bindDateTime(int index, const QDateTime &value);
    // By the value's type: numbers, texts, date-times (QDate and QTime too), bytes; invalid or
    // null as NULL.
    void bindValue(int index, const QVariant &value);
    // Binds the values from the first placeholder on; their number must be the statement's.
    void bindValues(const QVariantList &values);

    // Steps once: true with a row to read, false at the end or after an error.
    bool next();
    // Runs a statement without rows to its end and resets it; false on an error.
    bool execute();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // The column's type as declared in the table it comes from; Any for a computed column.
    FieldType declaredType(int column) const;
    bool isNull(int column) const;
    qint64 intValue(int column) const;
    double doubleValue(int column) const;
    QString textValue(int column) const;
    // NULL gives a null QVariant of the type's Qt type (an invalid one for Any).
    QVariant value(int column, FieldType type) const;

    // Reads the remaining rows into `result`, one field per column named as the statement
    // names it, typed by `types` (missing entries read as text). False on an error.
    // `expectedRows` only sizes the first allocation.
    bool fetchAll(const QList<FieldType> &types, ResultSet &result, int expectedRows = 0);
    // The same, each column typed by its declaration.
    bool fetchAll(ResultSet &result);

    // The stored form of date-times, the one the data module binds and reads back.
    static QString dateTimeText(const QDateTime &value);
    static QDateTime parseDateTime(const QString &text);

    // One-shot helpers; the error text is set on failure.
    static bool exec(sqlite3 *db,
                     const QString &sql,
                     const QVariantList &binds = {},
                     QString *error = nullptr);
    static QVariant scalar(sqlite3 *db,
                           const QString &sql,
                           const QVariantList &binds,
                           FieldType type,
                           QString *error = nullptr);

private:
    void fail();
    void failWith(const QString &text);
    void bound(int index, int rc);
    bool readyToStep();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QByteArray m_sql; // the prepared text, the statement cache's key
    QString m_error;
    std::vector<bool> m_bound; // per placeholder, from index 1 at [0]
    bool m_checked = false;    // every placeholder was seen bound since preparing
};

} // namespace Data
