/*
 * Reaches through Qt's query and driver objects to the raw ODBC handles, to set a statement
 * time-out and read SQLSTATEs, and asks the driver manager for its drivers. Handles are borrowed
 * from Qt and not freed here; only the environment that installedDrivers() allocates is released.
 * Failures come back as false or an empty result.
 */
#include "odbc.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#ifdef Q_OS_WIN
#  include <qt_windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <iterator>
#include <limits>

namespace Data {

bool isConnectionFailure(const QString &sqlState)
{
    return sqlState.size() == 5 && sqlState.startsWith(QLatin1String("08"));
}

namespace Odbc {

namespace {

// The ODBC driver hands its handles out as void* variants (other drivers give typed ones).
SQLHANDLE handleOf(const QVariant &handle)
{
    // The exact type test keeps another driver's typed handle from being read as an ODBC one; the
    // query then counts as having no handle.
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return nullptr;
    return *static_cast<const SQLHANDLE *>(handle.constData());
}

QString firstState(SQLSMALLINT type, SQLHANDLE handle)
{
    if (!handle)
        return {};
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Reads record 1 only and asks for no message text. The missing message buffer can make the
    // call answer SQL_SUCCESS_WITH_INFO, which therefore counts as success.
    const SQLRETURN rc = SQLGetDiagRecA(type, handle, 1, state, &native, nullptr, 0, &length);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        return {};
    return QString::fromLatin1(reinterpret_cast<const char *>(state));
}

} // namespace

bool setQueryTimeout(const QSqlQuery &query, std::chrono::seconds timeout)
{
    if (!query.result())
        return false;
    SQLHANDLE statement = handleOf(query.result()->handle());
    if (!statement)
        return false;
    // Capped at the largest 32-bit unsigned value, so that a huge duration cannot wrap round to a
    // short one.
    const auto seconds = SQLULEN(
        std::min<std::chrono::seconds::rep>(timeout.count(),
                                            std::numeric_limits<SQLUINTEGER>::max()));
    // The attribute takes the number itself in the pointer argument, not the address of a
    // variable.
    const SQLRETURN rc = SQLSetStmtAttr(statement,
                                        SQL_ATTR_QUERY_TIMEOUT,
                                        reinterpret_cast<SQLPOINTER>(seconds),
                                        SQL_IS_UINTEGER);
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

QString sqlState(const QSqlQuery &query)
{
    QString state;
    if (query.result())
        state = firstState(SQL_HANDLE_STMT, handleOf(query.result()->handle()));
    // The statement is asked first because its record belongs to this very query; the connection
    // is the fallback when the statement has none.
    if (state.isEmpty() && query.driver())
        state = firstState(SQL_HANDLE_DBC, handleOf(query.driver()->handle()));
    return state;
}

QStringList installedDrivers()
{
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return {};
    // The driver manager must know the ODBC version before the environment is used for anything
    // else.
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    QStringList drivers;
    SQLWCHAR name[256] = {};
    SQLWCHAR attributes[1024] = {};
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager speaks UTF-16");
    while (SQL_SUCCEEDED(SQLDriversW(environment,
                                     direction,
                                     name,
                                     SQLSMALLINT(std::size(name)),
                                     &nameLength,
                                     attributes,
                                     SQLSMALLINT(std::size(attributes)),
                                     &attributesLength))) {
        // The reported length can exceed the buffer when a name was cut off; at most 255 of the
        // 256 characters are text, the last being the terminator.
        const qsizetype length = std::clamp<qsizetype>(nameLength,
                                                       0,
                                                       qsizetype(std::size(name)) - 1);
        drivers << QString::fromUtf16(reinterpret_cast<const char16_t *>(name), length);
        // Without the switch to SQL_FETCH_NEXT each pass would return the first driver again and
        // the loop would not end.
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return drivers;
}

} // namespace Odbc

} // namespace Data
