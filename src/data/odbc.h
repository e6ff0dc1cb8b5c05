#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

class QSqlQuery;

namespace Data {

// Whether a SQLSTATE says the link to the server is gone: class 08, "connection exception"
// (08S01 communication link failure, 08001 unable to connect, 08003 not open, 08007 …).
// Anything else (HYT00 time-out, 42000 syntax, 23000 constraint) leaves the connection usable.
bool isConnectionFailure(const QString &sqlState);

// What Qt's ODBC driver does not offer, done on the ODBC handles behind a query.
namespace Odbc {

// Sets the query time-out of the statement behind a prepared query; false when the driver
// refuses it or the query is not an ODBC one.
bool setQueryTimeout(const QSqlQuery &query, std::chrono::seconds timeout);

// The SQLSTATE of the last failure on the query's statement, or else on its connection;
// empty when there is none to read.
QString sqlState(const QSqlQuery &query);

// The ODBC drivers installed on this computer, by the names a connection's DRIVER= takes;
// none when the driver manager cannot be asked.
QStringList installedDrivers();

} // namespace Odbc

} // namespace Data
