#pragma once

#include <data/resultset.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace DevDb {

// How a result column is handed to the client: the types the data module gives a field.
enum class FieldType { Int, Double, Text, DateTime, Bytes };

// A prepared statement on the raw SQLite handle: '?' placeholders bound from 1, rows read with
// the type the caller names (a computed column has no declared type to go by), and reusable
// after reset(), which is what makes the bulk inserts of the demo generator fast.
class SqlStatement
{
public:
    SqlStatement(sqlite3 *db, const QString &sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    // The first failure since preparing (prepare, bind or step), empty when none.
    const QString &errorText() const { return m_error; }

    void bindNull(int index);
    void bindInt(int index, qint64 value);
    void bindDouble(int index, double value);
    void bindText(int index, const QString &value);   // a null QString binds NULL
    void bindBlob(int index, const QByteArray &value);
    void bindDateTime(int index, const QDateTime &value);
    // By the value's type: numbers, texts, date-times (QDate and QTime too), bytes; invalid or
    // null as NULL.
    void bindValue(int index, const QVariant &value);
    void bindValues(const QVariantList &values);

    // Steps once: true with a row to read, false at the end or after an error.
    bool next();
    // Runs a statement without rows to its end and resets it; false on an error.
    bool execute();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    qint64 intValue(int column) const;
    double doubleValue(int column) const;
    QString textValue(int column) const;
    QVariant value(int column, FieldType type) const;

    // Reads the remaining rows into `result`, one field per column named as the statement
    // names it, typed by `types` (missing entries read as text). False on an error.
    // `expectedRows` only sizes the first allocation.
    bool fetchAll(const QList<FieldType> &types, Data::ResultSet &result, int expectedRows = 0);

    // The stored form of date-times, the one the data module binds and reads back.
    static QString dateTimeText(const QDateTime &value);
    static QDateTime parseDateTime(const QString &text);

    // One-shot helpers; the error text is set on failure.
    static bool exec(sqlite3 *db, const QString &sql, const QVariantList &binds = {},
                     QString *error = nullptr);
    static QVariant scalar(sqlite3 *db, const QString &sql, const QVariantList &binds,
                           FieldType type, QString *error = nullptr);

private:
    void fail();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
};

} // namespace DevDb
