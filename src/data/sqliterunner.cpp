#include "sqliterunner.h"

#include <QDateTime>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace Data {

namespace {

enum class ColumnType { Unknown, Integer, Real, Text, DateTime, Blob };

ColumnType declaredType(const char *decl)
{
    if (!decl)
        return ColumnType::Unknown;
    const QByteArray t = QByteArray(decl).toUpper();
    if (t.contains("DATE") || t.contains("TIME"))
        return ColumnType::DateTime;
    if (t.contains("INT") || t == "BIT")
        return ColumnType::Integer;
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB") || t.contains("MONEY")
        || t.contains("DEC") || t.contains("NUMERIC"))
        return ColumnType::Real;
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB"))
        return ColumnType::Text;
    if (t.contains("BLOB") || t.contains("IMAGE") || t.contains("BINARY"))
        return ColumnType::Blob;
    return ColumnType::Unknown;
}

QMetaType nullType(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer: return QMetaType(QMetaType::Int);
    case ColumnType::Real: return QMetaType(QMetaType::Double);
    case ColumnType::Text: return QMetaType(QMetaType::QString);
    case ColumnType::DateTime: return QMetaType(QMetaType::QDateTime);
    case ColumnType::Blob: return QMetaType(QMetaType::QByteArray);
    case ColumnType::Unknown: break;
    }
    return QMetaType();
}

QVariant integerValue(sqlite3_int64 v)
{
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return QVariant(int(v));
    return QVariant(qlonglong(v));
}

QDateTime parseDateTime(const QString &text)
{
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_s);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss.zzz"_s);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

QVariant columnValue(sqlite3_stmt *stmt, int column, ColumnType type)
{
    const int storage = sqlite3_column_type(stmt, column);
    if (storage == SQLITE_NULL)
        return QVariant(nullType(type));
    switch (type) {
    case ColumnType::Integer:
        if (storage == SQLITE_FLOAT)
            return QVariant(sqlite3_column_double(stmt, column));
        return integerValue(sqlite3_column_int64(stmt, column));
    case ColumnType::Real:
        return QVariant(sqlite3_column_double(stmt, column));
    case ColumnType::DateTime: {
        if (storage == SQLITE_TEXT) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
            return QVariant(parseDateTime(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column))));
        }
        break;
    }
    case ColumnType::Blob:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    case ColumnType::Text:
    case ColumnType::Unknown:
        break;
    }
    switch (storage) {
    case SQLITE_INTEGER:
        return integerValue(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    }
}

int bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QDateTime: {
        const QByteArray text = value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s).toUtf8();
        return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDate: {
        const QByteArray text = value.toDate().toString(u"yyyy-MM-dd 00:00:00"_s).toUtf8();
        return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

void fail(sqlite3 *db, const QString &sql, DbError *error)
{
    if (!error)
        return;
    error->text = QString::fromUtf8(sqlite3_errmsg(db));
    error->details = sql;
}

} // namespace

bool SqliteRunner::run(sqlite3 *db, const QString &sql, const QVariantList &binds, ResultSet &result,
                       DbError *error)
{
    result = ResultSet();
    if (!db) {
        if (error)
            *error = DbError{u"Veritabanı bağlantısı açık değil."_s, sql};
        return false;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        fail(db, sql, error);
        return false;
    }
    if (!stmt) {   // blank statement
        result.rowsAffected = 0;
        return true;
    }
    const int parameterCount = sqlite3_bind_parameter_count(stmt);
    for (int i = 0; i < parameterCount && i < binds.size(); ++i) {
        if (bindValue(stmt, i + 1, binds.at(i)) != SQLITE_OK) {
            fail(db, sql, error);
            sqlite3_finalize(stmt);
            return false;
        }
    }
    const int columns = sqlite3_column_count(stmt);
    QVector<ColumnType> types(columns);
    result.fields.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        result.fields << QString::fromUtf8(sqlite3_column_name(stmt, c));
        types[c] = declaredType(sqlite3_column_decltype(stmt, c));
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            result.values.append(columnValue(stmt, c, types.at(c)));
    }
    if (rc != SQLITE_DONE) {
        fail(db, sql, error);
        sqlite3_finalize(stmt);
        result.values.clear();
        return false;
    }
    result.rowsAffected = sqlite3_stmt_readonly(stmt) ? result.rowCount() : sqlite3_changes(db);
    sqlite3_finalize(stmt);
    return true;
}

ResultSet SqliteRunner::query(sqlite3 *db, const QString &sql, const QVariantList &binds, DbError *error)
{
    ResultSet result;
    run(db, sql, binds, result, error);
    return result;
}

int SqliteRunner::exec(sqlite3 *db, const QString &sql, const QVariantList &binds, DbError *error)
{
    ResultSet result;
    if (!run(db, sql, binds, result, error))
        return -1;
    return result.rowsAffected;
}

} // namespace Data
