/*
 * Prepares one SQLite statement, binds Qt values to it, steps it and converts its columns back.
 * The first failure is kept in m_error, and from then on next() and execute() refuse to step, so a
 * caller can bind a whole row and check once at the end. Dates travel as text in one fixed form,
 * written by dateTimeText() and read back by parseDateTime(). exec() and scalar() run the whole
 * course for a single statement.
 */
#include "sqlstatement.h"

#include <QTime>

#include <limits>
#include <string>
#include <vector>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace DevDb {

namespace {

// A time of day alone is stored on the first day SQL Server gives such values.
QDate timeOnlyDate()
{
    return QDate(1900, 1, 1);
}

} // namespace

SqlStatement::SqlStatement(sqlite3 *db, const QString &sql)
    : m_db(db)
{
    if (!db) {
        m_error = u"Veritabanı bağlantısı açık değil."_s;
        return;
    }
    // Only the first statement of the text is compiled. The tail pointer is not asked for, so
    // whatever follows the first semicolon is ignored without an error.
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
        // The message must be fetched before another call on the connection replaces it.
        fail();
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqlStatement::~SqlStatement()
{
    // Finalizing a null statement does nothing, so a failed prepare needs no special case. The
    // connection itself is not closed here.
    sqlite3_finalize(m_stmt);
}

void SqlStatement::fail()
{
    // sqlite3_errmsg() describes the latest call on the connection, so fail() belongs directly
    // after the call that failed. An earlier message is kept, since later errors often just follow
    // from it.
    if (m_error.isEmpty())
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
}

void SqlStatement::bindNull(int index)
{
    // Parameters count from 1. Binding a statement that was stepped and not reset makes SQLite
    // return an error, which is recorded like any other.
    if (m_stmt && sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        fail();
}

void SqlStatement::bindInt(int index, qint64 value)
{
    if (m_stmt && sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        fail();
}

void SqlStatement::bindDouble(int index, double value)
{
    if (m_stmt && sqlite3_bind_double(m_stmt, index, value) != SQLITE_OK)
        fail();
}

void SqlStatement::bindText(int index, const QString &value)
{
    // A null string becomes NULL while an empty one is stored as '', so the two stay apart in the
    // database.
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    // These bytes are gone when the method returns; SQLITE_TRANSIENT makes SQLite take its own
    // copy.
    const QByteArray text = value.toUtf8();
    if (m_stmt
        && sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT)
               != SQLITE_OK)
        fail();
}

void SqlStatement::bindBlob(int index, const QByteArray &value)
{
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    if (m_stmt
        && sqlite3_bind_blob(m_stmt, index, value.constData(), int(value.size()), SQLITE_TRANSIENT)
               != SQLITE_OK)
        fail();
}

void SqlStatement::bindDateTime(int index, const QDateTime &value)
{
    if (!value.isValid())
        bindNull(index);
    else
        bindText(index, dateTimeText(value));
}

void SqlStatement::bindValue(int index, const QVariant &value)
{
    // In Qt 6 a variant holding a null QString or QByteArray gets past this test; bindText() and
    // bindBlob() then turn it into NULL.
    if (!value.isValid() || value.isNull()) {
        bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        bindInt(index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        bindDouble(index, value.toDouble());
        return;
    case QMetaType::QDateTime:
        bindDateTime(index, value.toDateTime());
        return;
    case QMetaType::QDate:
        bindDateTime(index, value.toDate().startOfDay());
        return;
    case QMetaType::QTime:
        // 14:30:05 is stored as "1900-01-01 14:30:05".
        bindDateTime(index, QDateTime(timeOnlyDate(), value.toTime()));
        return;
    case QMetaType::QByteArray:
        bindBlob(index, value.toByteArray());
        return;
    default:
        bindText(index, value.toString());
        return;
    }
}

void SqlStatement::bindValues(const QVariantList &values)
{
    // The list counts from 0 and SQLite from 1, so the first value goes to parameter 1.
    for (int i = 0; i < values.size(); ++i)
        bindValue(i + 1, values.at(i));
}

bool SqlStatement::next()
{
    // False means either the end of the rows or an error; errorText() tells them apart.
    if (!m_stmt || !m_error.isEmpty())
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

bool SqlStatement::execute()
{
    if (!m_stmt || !m_error.isEmpty())
        return false;
    int rc;
    // Rows are stepped over and dropped, so a statement that returns some still runs to its end.
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail();
    // Makes the statement ready for new values and another run. Its result is ignored because a
    // failed step has already been recorded.
    sqlite3_reset(m_stmt);
    return m_error.isEmpty();
}

void SqlStatement::reset()
{
    // Bound values stay in place, and so does a recorded error: a statement that failed does not
    // run again after a reset.
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

int SqlStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString SqlStatement::columnName(int column) const
{
    // Needs a prepared statement; unlike columnCount(), this and the column readers below do not
    // test m_stmt.
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 SqlStatement::intValue(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double SqlStatement::doubleValue(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString SqlStatement::textValue(int column) const
{
    // The text is asked for before its length, because this call may convert the value and the
    // length must be that of the converted form.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!text)
        return {};
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
}

QVariant SqlStatement::value(int column, FieldType type) const
{
    // NULL becomes a null variant that still carries the requested type, so the reader can tell an
    // empty number from an empty date.
    const bool null = isNull(column);
    switch (type) {
    case FieldType::Int: {
        if (null)
            return QVariant(QMetaType(QMetaType::Int));
        const qint64 v = intValue(column);
        // SQLite integers have 64 bits: 42 comes back as int, 3000000000 as qlonglong.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return QVariant(int(v));
        return QVariant(qlonglong(v));
    }
    case FieldType::Double:
        return null ? QVariant(QMetaType(QMetaType::Double)) : QVariant(doubleValue(column));
    case FieldType::DateTime:
        return null ? QVariant(QMetaType(QMetaType::QDateTime))
                    : QVariant(parseDateTime(textValue(column)));
    case FieldType::Bytes: {
        if (null)
            return QVariant(QMetaType(QMetaType::QByteArray));
        const void *blob = sqlite3_column_blob(m_stmt, column);
        return QVariant(QByteArray(static_cast<const char *>(blob), sqlite3_column_bytes(m_stmt, column)));
    }
    case FieldType::Text:
        break;
    }
    return null ? QVariant(QMetaType(QMetaType::QString)) : QVariant(textValue(column));
}

bool SqlStatement::fetchAll(const QList<FieldType> &types, Data::ResultSet &result, int expectedRows)
{
    // Cleared first, so a failing query never leaves the rows of an earlier one behind.
    result = Data::ResultSet();
    if (!m_stmt)
        return false;
    const int columns = columnCount();
    QList<FieldType> columnTypes = types;
    // Columns without a stated type are read as text.
    while (columnTypes.size() < columns)
        columnTypes.append(FieldType::Text);
    result.fields.reserve(columns);
    for (int c = 0; c < columns; ++c)
        result.fields << columnName(c);
    // The cells form one flat list, row after row: with 5 columns, row 2, column 3 (from 0) is at
    // 2 * 5 + 3 = 13. expectedRows only sizes the reservation.
    result.values.reserve(qsizetype(expectedRows) * columns);
    // A text equal to the one above it in its column shares that one's string: states, units,
    // brands and currencies repeat from row to row, and sharing spares decoding and memory.
    struct Previous
    {
        // The raw UTF-8 bytes, so that a repeat is recognised without decoding it.
        std::string bytes;
        QVariant value;
        // Tells "no text seen yet" from a remembered empty text.
        bool valid = false;
    };
    const auto columnSlots = static_cast<std::size_t>(columns);
    std::vector<Previous> previous(columnSlots);
    while (next()) {
        for (int c = 0; c < columns; ++c) {
            // A NULL leaves the remembered text alone, so "AD", NULL, "AD" decodes "AD" once.
            if (columnTypes.at(c) != FieldType::Text || isNull(c)) {
                result.values.append(value(c, columnTypes.at(c)));
                continue;
            }
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c));
            const std::size_t size = std::size_t(sqlite3_column_bytes(m_stmt, c));
            Previous &last = previous[std::size_t(c)];
            if (!last.valid || last.bytes.size() != size || last.bytes.compare(0, size, text, size) != 0) {
                last.bytes.assign(text, size);
                last.value = QVariant(QString::fromUtf8(text, qsizetype(size)));
                last.valid = true;
            }
            result.values.append(last.value);
        }
    }
    // An error halfway drops the rows read so far, so a partial result cannot pass for a whole
    // one. The field names remain.
    if (!m_error.isEmpty()) {
        result.values.clear();
        return false;
    }
    result.rowsAffected = result.rowCount();
    return true;
}

QString SqlStatement::dateTimeText(const QDateTime &value)
{
    // Milliseconds and time zone are not written. With the largest unit first and fixed widths,
    // sorting these texts also sorts the times.
    return value.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QDateTime SqlStatement::parseDateTime(const QString &text)
{
    // The stored form first; what other writers may have left after it.
    if (text.size() == 19 && text.at(10) == u' ') {
        // Cuts at fixed positions: "2024-03-05 14:07:09" gives 2024, 03, 05 and 14, 07, 09.
        const QDate date(text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
        const QTime time(text.mid(11, 2).toInt(), text.mid(14, 2).toInt(), text.mid(17, 2).toInt());
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    // Tries the form with "T", then a blank with milliseconds, then the date in the first ten
    // characters alone. If none fits, the result is an invalid QDateTime.
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss.zzz"_s);
    if (!dt.isValid()) {
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        if (date.isValid())
            dt = date.startOfDay();
    }
    return dt;
}

bool SqlStatement::exec(sqlite3 *db, const QString &sql, const QVariantList &binds, QString *error)
{
    SqlStatement statement(db, sql);
    // If preparing failed, the binds do nothing and execute() returns false with the message of
    // the prepare.
    statement.bindValues(binds);
    const bool ok = statement.execute();
    if (!ok && error)
        *error = statement.errorText();
    return ok;
}

QVariant SqlStatement::scalar(sqlite3 *db, const QString &sql, const QVariantList &binds,
                              FieldType type, QString *error)
{
    SqlStatement statement(db, sql);
    statement.bindValues(binds);
    QVariant result;
    // Reads the first column of the first row. No row gives an invalid variant, a NULL gives a
    // null one of the requested type, and error is written only on failure.
    if (statement.next())
        result = statement.value(0, type);
    if (!statement.errorText().isEmpty() && error)
        *error = statement.errorText();
    return result;
}

} // namespace DevDb
