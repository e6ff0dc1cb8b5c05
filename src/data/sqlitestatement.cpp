/*
 * Carries SQL text and Qt values into SQLite and rows back out. A statement is prepared or taken
 * idle from the cache, gets a value for each placeholder, is stepped, and on destruction goes back
 * to the cache or is finalized. m_error ties these stages together: the first failure stays in it
 * and readyToStep() then refuses to step, so a caller may prepare and bind unchecked and look at
 * the error once at the end. Reading goes by a FieldType, which decides how value() turns what
 * SQLite stored into a QVariant; fetchAll() does so for whole results and reuses repeated texts.
 */
#include "sqlitestatement.h"

#include "sqlitestatementcache.h"

#include <QTime>

#include <limits>
#include <sqlite3.h>
#include <string>

using namespace Qt::StringLiterals;

namespace Data {

namespace {

// A time of day alone is stored on the first day SQL Server gives such values.
QDate timeOnlyDate()
{
    return QDate(1900, 1, 1);
}

// Narrows to int where the value fits: 2147483647 comes back as int, 2147483648 as qlonglong.
QVariant integerValue(qint64 v)
{
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return QVariant(int(v));
    return QVariant(qlonglong(v));
}

QMetaType nullType(FieldType type)
{
    switch (type) {
    case FieldType::Int:
        return QMetaType(QMetaType::Int);
    case FieldType::Double:
        return QMetaType(QMetaType::Double);
    case FieldType::Text:
        return QMetaType(QMetaType::QString);
    case FieldType::DateTime:
        return QMetaType(QMetaType::QDateTime);
    case FieldType::Bytes:
        return QMetaType(QMetaType::QByteArray);
    case FieldType::Any:
        break;
    }
    // A default QMetaType makes the QVariant invalid, not just null: Any has no Qt type to give a
    // NULL.
    return QMetaType();
}

// Whether the text from `tail` on holds another statement (blanks, comments and lone ';' do not).
bool holdsAnotherStatement(sqlite3 *db, const char *tail, const char *end)
{
    // Lets SQLite itself judge the remaining text, piece by piece. In "SELECT 1; -- done" the rest
    // prepares without an error to a null statement, so it counts as nothing.
    while (tail && tail < end) {
        sqlite3_stmt *extra = nullptr;
        const char *rest = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, int(end - tail), &extra, &rest);
        sqlite3_finalize(extra);
        // Text that does not even prepare counts as another statement too, so stray words after
        // the first one are refused.
        if (rc != SQLITE_OK || extra)
            return true;
        // Without progress the loop would never end.
        if (!rest || rest <= tail)
            return false;
        tail = rest;
    }
    return false;
}

} // namespace

// Matches by parts of the name, in any letter case, so lengths and prefixes do not matter:
// NVARCHAR(50) holds CHAR and becomes Text, DECIMAL(18,2) holds DEC and becomes Double. BIT alone
// must match as a whole.
FieldType fieldTypeOf(const char *declaredType)
{
    if (!declaredType)
        return FieldType::Any;
    const QByteArray t = QByteArray(declaredType).toUpper();
    if (t.contains("DATE") || t.contains("TIME"))
        return FieldType::DateTime;
    if (t.contains("INT") || t == "BIT")
        return FieldType::Int;
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB") || t.contains("MONEY")
        || t.contains("DEC") || t.contains("NUMERIC"))
        return FieldType::Double;
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB"))
        return FieldType::Text;
    if (t.contains("BLOB") || t.contains("IMAGE") || t.contains("BINARY"))
        return FieldType::Bytes;
    return FieldType::Any;
}

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql)
    : m_db(db)
{
    if (!db) {
        m_error = u"Veritabanı bağlantısı açık değil."_s;
        return;
    }
    m_sql = sql.toUtf8();
    // A statement from the cache skips the check for further text below: the destructor hands back
    // only statements whose text passed it.
    m_stmt = SqliteStatementCache::take(db, m_sql);
    if (!m_stmt) {
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db, m_sql.constData(), int(m_sql.size()), &m_stmt, &tail)
            != SQLITE_OK) {
            // The message is read before any other call on the handle can replace it.
            fail();
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            return;
        }
        // SQLite would run the first statement and drop the rest without a word.
        if (holdsAnotherStatement(db, tail, m_sql.constData() + m_sql.size())) {
            failWith(u"Sorguda ilk deyimden sonra fazladan metin var: %1"_s.arg(
                QString::fromUtf8(tail).trimmed()));
            // The first statement is sound by itself, but m_stmt must be null here: that makes
            // isValid() false and keeps the refused text out of the cache.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            return;
        }
    }
    // Starts with no placeholder bound, which holds for a cached statement as well, since keep()
    // clears its bindings.
    m_bound.assign(std::size_t(parameterCount()), false);
}

SqliteStatement::~SqliteStatement()
{
    // A blank text prepares to no statement: nothing to keep.
    if (m_stmt && !SqliteStatementCache::keep(m_db, m_sql, m_stmt))
        sqlite3_finalize(m_stmt);
}

// Takes SQLite's own message for the handle, so it must run right after the failing call. An
// earlier error stays, because later ones are often only its consequence.
void SqliteStatement::fail()
{
    if (m_error.isEmpty())
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
}

void SqliteStatement::failWith(const QString &text)
{
    if (m_error.isEmpty())
        m_error = text;
}

int SqliteStatement::parameterCount() const
{
    return m_stmt ? sqlite3_bind_parameter_count(m_stmt) : 0;
}

// Every bind call ends here with its result code. Only a success marks the placeholder, and
// readyToStep() relies on these marks. SQLite counts from 1 and m_bound from 0, so index 3 sets
// m_bound[2].
void SqliteStatement::bound(int index, int rc)
{
    if (rc == SQLITE_RANGE) {
        failWith(
            u"Sorgunun %1 parametresi var; %2. değer fazla."_s.arg(parameterCount()).arg(index));
        return;
    }
    if (rc != SQLITE_OK) {
        fail();
        return;
    }
    m_bound[std::size_t(index - 1)] = true;
}

void SqliteStatement::bindNull(int index)
{
    if (m_stmt)
        bound(index, sqlite3_bind_null(m_stmt, index));
}

void SqliteStatement::bindInt(int index, qint64 value)
{
    if (m_stmt)
        bound(index, sqlite3_bind_int64(m_stmt, index, value));
}

void SqliteStatement::bindDouble(int index, double value)
{
    if (m_stmt)
        bound(index, sqlite3_bind_double(m_stmt, index, value));
}

void SqliteStatement::bindText(int index, const QString &value)
{
    // Only a null string becomes NULL; an empty one that is not null is bound as a text of length
    // 0.
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    const QByteArray text = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy: `text` is gone when this method returns,
    // long before the statement is stepped.
    if (m_stmt)
        bound(index,
              sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::bindBlob(int index, const QByteArray &value)
{
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    if (m_stmt)
        bound(index,
              sqlite3_bind_blob(m_stmt,
                                index,
                                value.constData(),
                                int(value.size()),
                                SQLITE_TRANSIENT));
}

// Date-times travel as text in the stored form, so they are compared and sorted in SQL as texts;
// an invalid one becomes NULL.
void SqliteStatement::bindDateTime(int index, const QDateTime &value)
{
    if (!value.isValid())
        bindNull(index);
    else
        bindText(index, dateTimeText(value));
}

void SqliteStatement::bindValue(int index, const QVariant &value)
{
    // Comes before the type switch: a null QVariant still has a type, and a null int would
    // otherwise be bound as 0.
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
        // A day without a time becomes the start of that day, so that it has the same text form as
        // a full date-time.
        bindDateTime(index, value.toDate().startOfDay());
        return;
    case QMetaType::QTime:
        bindDateTime(index, QDateTime(timeOnlyDate(), value.toTime()));
        return;
    case QMetaType::QByteArray:
        bindBlob(index, value.toByteArray());
        return;
    // Types without a case of their own go in as their text, whatever QVariant makes of them.
    default:
        bindText(index, value.toString());
        return;
    }
}

void SqliteStatement::bindValues(const QVariantList &values)
{
    // The count is checked before the first bind, so a wrong number of values binds none of them.
    // Without a statement the check is skipped and the binds below do nothing, which keeps the
    // prepare error as the one reported.
    if (m_stmt && values.size() != parameterCount()) {
        failWith(u"Sorgunun %1 parametresi var, %2 değer verildi."_s.arg(parameterCount())
                     .arg(values.size()));
        return;
    }
    for (int i = 0; i < values.size(); ++i)
        bindValue(i + 1, values.at(i));
}

// A placeholder left without a value would run as NULL: refused before the first step.
bool SqliteStatement::readyToStep()
{
    // An earlier error blocks every further step, even after reset(), since nothing clears
    // m_error.
    if (!m_stmt || !m_error.isEmpty())
        return false;
    // Bindings outlast a reset, so one full check is enough for all later runs of a bulk insert.
    if (m_checked)
        return true;
    for (std::size_t i = 0; i < m_bound.size(); ++i) {
        if (!m_bound[i]) {
            // A plain '?' has no name, so its position is reported instead.
            const char *name = sqlite3_bind_parameter_name(m_stmt, int(i + 1));
            failWith(
                name ? u"Sorgudaki %1 parametresine değer verilmedi."_s.arg(QString::fromUtf8(name))
                     : u"Sorgunun %1. parametresine değer verilmedi."_s.arg(i + 1));
            return false;
        }
    }
    m_checked = true;
    return true;
}

// False means either the end or a failure; only errorText() tells them apart.
bool SqliteStatement::next()
{
    if (!readyToStep())
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

bool SqliteStatement::execute()
{
    if (!readyToStep())
        return false;
    int rc;
    // Rows the statement may give are stepped over, since its work is complete only at
    // SQLITE_DONE.
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail();
    // SQLite refuses new bindings on a statement that was stepped and not reset; this lets the
    // caller bind the next row at once. The error text was already taken above.
    sqlite3_reset(m_stmt);
    return m_error.isEmpty();
}

void SqliteStatement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

int SqliteStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

FieldType SqliteStatement::declaredType(int column) const
{
    return fieldTypeOf(sqlite3_column_decltype(m_stmt, column));
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 SqliteStatement::intValue(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double SqliteStatement::doubleValue(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString SqliteStatement::textValue(int column) const
{
    // The text is fetched before its size, since fetching may convert the value and so change the
    // number of bytes. Passing the size also keeps a text with a zero byte in it whole.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!text)
        return {};
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
}

// The requested type leads, but the stored form can overrule it, as SQLite lets a column hold
// values of other kinds than it declares. An INT column holding 2.5 gives a double, and a DATETIME
// column holding a number gives that number by the storage switch at the end.
QVariant SqliteStatement::value(int column, FieldType type) const
{
    // Asked first, because SQLite no longer defines the storage type once a value has been
    // converted.
    const int storage = sqlite3_column_type(m_stmt, column);
    if (storage == SQLITE_NULL)
        return QVariant(nullType(type));
    switch (type) {
    case FieldType::Int:
        // A fraction in an integer column is kept, not cut off.
        if (storage == SQLITE_FLOAT)
            return QVariant(doubleValue(column));
        return integerValue(intValue(column));
    case FieldType::Double:
        return QVariant(doubleValue(column));
    case FieldType::DateTime:
        if (storage == SQLITE_TEXT)
            return QVariant(parseDateTime(textValue(column)));
        break;
    case FieldType::Bytes: {
        const void *blob = sqlite3_column_blob(m_stmt, column);
        return QVariant(
            QByteArray(static_cast<const char *>(blob), sqlite3_column_bytes(m_stmt, column)));
    }
    case FieldType::Text:
        return QVariant(textValue(column));
    case FieldType::Any:
        break;
    }
    switch (storage) {
    case SQLITE_INTEGER:
        return integerValue(intValue(column));
    case SQLITE_FLOAT:
        return QVariant(doubleValue(column));
    case SQLITE_BLOB:
        // Comes back with Bytes, which returns in the first switch, so this goes one level deep
        // only.
        return value(column, FieldType::Bytes);
    default:
        return QVariant(textValue(column));
    }
}

bool SqliteStatement::fetchAll(const QList<FieldType> &types, ResultSet &result, int expectedRows)
{
    result = ResultSet();
    // Also the case for a blank text, which leaves no error; a caller that accepts blank texts
    // must tell it apart itself.
    if (!m_stmt)
        return false;
    const int columns = columnCount();
    QList<FieldType> columnTypes = types;
    while (columnTypes.size() < columns)
        columnTypes.append(FieldType::Text);
    result.fields.reserve(columns);
    for (int c = 0; c < columns; ++c)
        result.fields << columnName(c);
    result.values.reserve(qsizetype(expectedRows) * columns);
    // A text equal to the one above it in its column shares that one's value: states, units,
    // brands and currencies repeat from row to row, and sharing spares decoding and memory. So
    // do moments written together (a basket's rows), each of which would cost a local-time
    // conversion.
    struct Previous
    {
        // A copy of the raw bytes, since SQLite's pointer holds only until the next step.
        std::string bytes;
        QVariant value;
        // Tells "nothing seen yet" from an empty text: without it an empty first value would match
        // the empty `bytes` and get the unset QVariant.
        bool valid = false;
    };
    const auto columnSlots = static_cast<std::size_t>(columns);
    std::vector<Previous> previous(columnSlots);
    while (next()) {
        for (int c = 0; c < columns; ++c) {
            const FieldType type = columnTypes.at(c);
            // Numbers and blobs gain nothing here, and a date-time column holding a number must go
            // through value(). The storage type is asked before the text is fetched.
            const bool shared = type == FieldType::Text
                                || (type == FieldType::DateTime
                                    && sqlite3_column_type(m_stmt, c) == SQLITE_TEXT);
            // A NULL leaves the remembered text alone: for "KG", NULL, "KG" the third row still
            // shares the first one's value.
            if (!shared || isNull(c)) {
                result.values.append(value(c, type));
                continue;
            }
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c));
            const std::size_t size = std::size_t(sqlite3_column_bytes(m_stmt, c));
            Previous &last = previous[std::size_t(c)];
            // Compares undecoded bytes, so a repeat costs no UTF-8 decoding. Only the last text is
            // remembered: "KG", "KG", "ADET", "KG" is decoded three times for four rows.
            if (!last.valid || last.bytes.size() != size
                || last.bytes.compare(0, size, text, size) != 0) {
                last.bytes.assign(text, size);
                const QString decoded = QString::fromUtf8(text, qsizetype(size));
                last.value = type == FieldType::Text ? QVariant(decoded)
                                                     : QVariant(parseDateTime(decoded));
                last.valid = true;
            }
            result.values.append(last.value);
        }
    }
    // next() also ends the loop on an error, and rows read up to then must not pass for the whole
    // result. The field names stay.
    if (!m_error.isEmpty()) {
        result.values.clear();
        return false;
    }
    // sqlite3_changes() still holds the count of an earlier write after a SELECT, so a reading
    // statement reports its own number of rows.
    result.rowsAffected = sqlite3_stmt_readonly(m_stmt) ? result.rowCount() : sqlite3_changes(m_db);
    return true;
}

bool SqliteStatement::fetchAll(ResultSet &result)
{
    QList<FieldType> types;
    for (int c = 0; c < columnCount(); ++c)
        types << declaredType(c);
    return fetchAll(types, result);
}

// Writes the clock reading in the value's own time spec, without conversion. The format ends at
// seconds: 10:15:30.250 is stored as 10:15:30.
QString SqliteStatement::dateTimeText(const QDateTime &value)
{
    // The rows of one order or basket write carry the same moment, each a few times.
    thread_local QDateTime lastValue;
    // Kept per thread, so no lock is needed. The null text marks the first call, when there is
    // nothing to reuse.
    thread_local QString lastText;
    if (value.timeSpec() != lastValue.timeSpec() || value.date() != lastValue.date()
        || value.time() != lastValue.time() || lastText.isNull()) {
        lastText = value.toString(DateTimeFormat);
        lastValue = value;
    }
    return lastText;
}

QDateTime SqliteStatement::parseDateTime(const QString &text)
{
    // The stored form first; what other writers may have left after it.
    if (text.size() == 19 && text.at(10) == u' ') {
        // Cuts by position, which is cheaper than a format parser: "2024-03-05 14:07:09" has the
        // month at 5, the day at 8 and the hour at 11. An impossible date such as month 13 falls
        // through to the parsers below.
        const QDate date(text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
        const QTime time(text.mid(11, 2).toInt(), text.mid(14, 2).toInt(), text.mid(17, 2).toInt());
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss.zzz"_s);
    if (!dt.isValid()) {
        // Saves at least the day when the time part cannot be read; if this fails as well, the
        // caller gets an invalid QDateTime.
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        if (date.isValid())
            dt = date.startOfDay();
    }
    return dt;
}

bool SqliteStatement::exec(sqlite3 *db,
                           const QString &sql,
                           const QVariantList &binds,
                           QString *error)
{
    // Needs no check between the steps: a prepare or bind error makes execute() return false and
    // is still in errorText().
    SqliteStatement statement(db, sql);
    statement.bindValues(binds);
    const bool ok = statement.execute();
    if (!ok && error)
        *error = statement.errorText();
    return ok;
}

QVariant SqliteStatement::scalar(
    sqlite3 *db, const QString &sql, const QVariantList &binds, FieldType type, QString *error)
{
    SqliteStatement statement(db, sql);
    statement.bindValues(binds);
    QVariant result;
    // Reads the first column of the first row only. No row gives an invalid QVariant, while a NULL
    // gives a null one of the type's Qt type.
    if (statement.next())
        result = statement.value(0, type);
    if (!statement.errorText().isEmpty() && error)
        *error = statement.errorText();
    return result;
}

} // namespace Data
