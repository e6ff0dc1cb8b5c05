#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// The private MariaDB server started for the tests (scripts/mariadb-fixture.sh, a CTest
// fixture). Each instance works in a database of its own, dropped again at the end, so tests
// running in parallel never see each other's b2b_connections table.
class DirectoryServer
{
public:
    // One row of b2b_connections; a null value is written as SQL NULL.
    struct Row
    {
        QString customer = QStringLiteral("Avrel Oto");
        QString serverName = QStringLiteral("ERP-SUNUCU");
        QString serverIp;
        QString sqlInstance;
        QVariant sqlPort;
        QString sqlData;
        QString sqlUser;
        QString sqlPassword;
        QVariant appVersion;
        QString upUrl;
    };

    // The file the fixture script writes: host, port, database, user and password.
    static QString fixtureFile();

    // Connects to the server named in the fixture file and creates this instance's database;
    // errorText() says why it failed.
    DirectoryServer();
    ~DirectoryServer();

    bool isReady() const { return m_ready; }
    const QString &errorText() const { return m_error; }

    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString database() const { return m_database; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }

    // Drops and creates b2b_connections (APP_VERSION of the given SQL type).
    bool recreateTable(const QString &appVersionType = QStringLiteral("DOUBLE"));
    bool insert(const Row &row);
    bool clear();
    // Makes the table unreadable for the directory: the queries then fail.
    bool dropTable();
    // Holds a write lock on the table until unlockTable(): every query of it waits meanwhile,
    // as on a directory server that has stopped answering.
    bool lockTable();
    bool unlockTable();

private:
    bool exec(const QString &sql, const QVariantList &binds = {});

    QString m_connectionName;
    QString m_host;
    int m_port = 0;
    QString m_database;
    QString m_user;
    QString m_password;
    QString m_error;
    bool m_ready = false;
};
