/*
 * Gives a test its own MariaDB database on the server described by the fixture's settings file.
 * Construction reads that file, connects under a unique connection name, creates a randomly named
 * database and reconnects into it. The table operations then build SQL for b2b_connections and
 * pass it to exec(), which finds the connection by name and keeps the text of a failure in
 * m_error. Destruction drops the database and unregisters the connection.
 */
#include "directoryserver.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

QString DirectoryServer::fixtureFile()
{
    return QStringLiteral(B2B_BINARY_DIR) + u"/tests/mariadb/server.ini"_s;
}

DirectoryServer::DirectoryServer()
    : m_connectionName(u"directory-fixture-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QFile file(fixtureFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_error
            = u"%1 is missing: the MariaDB fixture is not running (run the tests through ctest, "
              u"or scripts/mariadb-fixture.sh start %2/tests/mariadb)"_s.arg(fixtureFile(),
                                                                             QStringLiteral(
                                                                                 B2B_BINARY_DIR));
        return;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without an equals sign, such as a section header, and lines with nothing
        // before it. The split is at the first equals sign, so password=a=b yields the value a=b.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (key == u"host"_s)
            m_host = value;
        else if (key == u"port"_s)
            m_port = value.toInt();
        else if (key == u"database"_s)
            m_database = value;
        else if (key == u"user"_s)
            m_user = value;
        else if (key == u"password"_s)
            m_password = value;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QMYSQL"_s, m_connectionName);
    db.setHostName(m_host);
    db.setPort(m_port);
    db.setDatabaseName(m_database);
    db.setUserName(m_user);
    db.setPassword(m_password);
    if (!db.open()) {
        m_error = u"MariaDB fixture on %1:%2 refused the connection: %3"_s.arg(m_host)
                      .arg(m_port)
                      .arg(db.lastError().text());
        return;
    }
    // The Id128 form is plain hex digits without dashes, so the name, b2b_t_ plus 16 digits, can
    // stand unquoted in the SQL.
    m_database = u"b2b_t_"_s + QUuid::createUuid().toString(QUuid::Id128).left(16);
    if (!exec(u"CREATE DATABASE %1 CHARACTER SET utf8mb4"_s.arg(m_database)))
        return;
    m_ready = true;
    // A new database name takes effect at the next open. Without this reconnect, the unqualified
    // b2b_connections would refer to the database named in the fixture file.
    db.close();
    db.setDatabaseName(m_database);
    if (!db.open()) {
        m_error = db.lastError().text();
        m_ready = false;
    }
}

DirectoryServer::~DirectoryServer()
{
    if (m_ready) {
        // A test may end with lockTable() still in force, and the server refuses to drop a
        // database while the session holds table locks.
        exec(u"UNLOCK TABLES"_s);
        exec(u"DROP DATABASE IF EXISTS %1"_s.arg(m_database));
    }
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool DirectoryServer::exec(const QString &sql, const QVariantList &binds)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    bool ok = true;
    if (binds.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        for (const QVariant &value : binds)
            query.addBindValue(value);
        // After a failed prepare the statement is not executed, so lastError() still describes the
        // prepare.
        ok = ok && query.exec();
    }
    if (!ok) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

bool DirectoryServer::recreateTable(const QString &appVersionType)
{
    // A failed drop stops the chain and its error is kept. The column type is spliced into the
    // text because a placeholder can stand for a value but not for a type.
    return exec(u"DROP TABLE IF EXISTS b2b_connections"_s)
           && exec(
               u"CREATE TABLE b2b_connections (CUSTOMER VARCHAR(50), SERVERNAME VARCHAR(50), "
               u"SERVER_IP VARCHAR(255), SQL_INSTANCE VARCHAR(50), SQL_PORT INT, SQL_DATA "
               u"VARCHAR(255), "
               u"SQL_USER VARCHAR(50), SQL_PASSWORD VARCHAR(50), APP_VERSION %1, UP_URL VARCHAR(255))"_s
                   .arg(appVersionType));
}

bool DirectoryServer::insert(const Row &row)
{
    return exec(
        u"INSERT INTO b2b_connections (CUSTOMER, SERVERNAME, SERVER_IP, SQL_INSTANCE, SQL_PORT, "
        u"SQL_DATA, SQL_USER, SQL_PASSWORD, APP_VERSION, UP_URL) VALUES (?,?,?,?,?,?,?,?,?,?)"_s,
        {row.customer,
         row.serverName,
         row.serverIp,
         row.sqlInstance,
         row.sqlPort,
         row.sqlData,
         row.sqlUser,
         row.sqlPassword,
         row.appVersion,
         row.upUrl});
}

bool DirectoryServer::clear()
{
    return exec(u"DELETE FROM b2b_connections"_s);
}

bool DirectoryServer::dropTable()
{
    return exec(u"DROP TABLE IF EXISTS b2b_connections"_s);
}

bool DirectoryServer::lockTable()
{
    // The lock belongs to this connection's session, so it holds up other connections, while
    // insert() and clear() on this instance still work.
    return exec(u"LOCK TABLES b2b_connections WRITE"_s);
}

bool DirectoryServer::unlockTable()
{
    return exec(u"UNLOCK TABLES"_s);
}
