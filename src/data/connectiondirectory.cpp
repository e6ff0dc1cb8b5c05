/*
 * Fetches one row of connection details from a MySQL server over a connection that lasts only as
 * long as the call. The lookup registers a named Qt connection, runs the caller's statement, finds
 * the columns by name and copies the first row into the caller's struct, while a guard unregisters
 * the connection on every way out. Between calls only the access data, the connection name and the
 * last error text remain.
 */
#include "connectiondirectory.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace Data {

namespace {

// Disconnects when the lookup ends, whichever way it ends.
class ConnectionGuard
{
public:
    explicit ConnectionGuard(const QString &name)
        : m_name(name)
    {}
    ~ConnectionGuard()
    {
        if (QSqlDatabase::contains(m_name))
            QSqlDatabase::removeDatabase(m_name);
    }

private:
    QString m_name;
};

} // namespace

// The UUID gives each instance its own entry in Qt's process-wide connection registry, where
// adding a name already in use would replace the other connection.
ConnectionDirectory::ConnectionDirectory(const Access &access)
    : m_access(access)
    , m_connectionName(u"directory-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
{}

ConnectionDirectory::~ConnectionDirectory() = default;

ConnectionDirectory::Result ConnectionDirectory::lookup(const char *statement, DirectoryRow &row)
{
    row = DirectoryRow();
    m_error.clear();
    // Declared outside the inner block so that db and query are destroyed before removeDatabase()
    // runs; Qt warns about a connection still in use otherwise.
    const ConnectionGuard guard(m_connectionName);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QMYSQL"_s, m_connectionName);
        db.setHostName(m_access.server);
        // Port 0, the default in Access, leaves the driver's own port in effect.
        if (m_access.port > 0)
            db.setPort(m_access.port);
        db.setDatabaseName(m_access.database);
        db.setUserName(m_access.user);
        db.setPassword(m_access.password);
        const Timeouts &timeouts = m_access.timeouts;
        // Counts below one are raised to 1, so a connect time-out of 0 becomes 1 while 15 stays
        // 15. The options must be set before open() to take effect.
        db.setConnectOptions(
            u"MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%3"_s
                .arg(qMax<qint64>(1, timeouts.connect.count()))
                .arg(qMax<qint64>(1, timeouts.read.count()))
                .arg(qMax<qint64>(1, timeouts.write.count())));
        if (!db.open()) {
            m_error = db.lastError().text();
            return Result::Failed;
        }

        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QString::fromLatin1(statement))) {
            m_error = query.lastError().text();
            return Result::Failed;
        }
        // Columns are resolved before next(), so a missing one gives Failed even when the result
        // has no rows.
        const QSqlRecord record = query.record();
        auto column = [&](const char *name) { return record.indexOf(QString::fromLatin1(name)); };
        const int serverName = column("SERVERNAME");
        const int serverIp = column("SERVER_IP");
        const int sqlInstance = column("SQL_INSTANCE");
        const int sqlPort = column("SQL_PORT");
        const int sqlData = column("SQL_DATA");
        const int sqlUser = column("SQL_USER");
        const int sqlPassword = column("SQL_PASSWORD");
        const int appVersion = column("APP_VERSION");
        const int upUrl = column("UP_URL");
        for (int index : {serverName,
                          serverIp,
                          sqlInstance,
                          sqlPort,
                          sqlData,
                          sqlUser,
                          sqlPassword,
                          appVersion,
                          upUrl}) {
            if (index < 0) {
                m_error = u"b2b_connections: a column is missing"_s;
                return Result::Failed;
            }
        }
        // An empty result is no error: row keeps its defaults and lastError() stays empty.
        if (!query.next())
            return Result::NoRow;

        row.serverName = query.value(serverName).toString();
        row.serverIp = query.value(serverIp).toString();
        row.sqlInstance = query.value(sqlInstance).toString();
        row.sqlPort = query.value(sqlPort).toInt();
        row.sqlData = query.value(sqlData).toString();
        row.sqlUser = query.value(sqlUser).toString();
        row.sqlPassword = query.value(sqlPassword).toString();
        row.appVersion = query.value(appVersion).toDouble();
        row.upUrl = query.value(upUrl).toString();
        query.finish();
        db.close();
    }
    return Result::Row;
}

} // namespace Data
