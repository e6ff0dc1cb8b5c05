#pragma once

#include <QString>

#include <chrono>

namespace Data {

// The row of this distributor in the connection directory's b2b_connections table.
struct DirectoryRow
{
    QString serverName;
    QString serverIp;
    QString sqlInstance;
    int sqlPort = 0;
    QString sqlData;
    QString sqlUser;
    QString sqlPassword;
    double appVersion = 0;
    QString upUrl;
};

// The central connection directory on the software maker's MySQL server, reached through
// Qt's QMYSQL driver. Every lookup connects, reads and disconnects again.
class ConnectionDirectory
{
public:
    // The two statements of the start-up sequence (connection lookup, version check).
    static constexpr char LookupQuery[]
        = "SELECT * FROM b2b_connections where CUSTOMER='Avrel Oto'";
    static constexpr char VersionQuery[]
        = "SELECT * FROM b2b_connections WHERE CUSTOMER='Avrel Oto'";

    // Every wait on the directory server ends: a server that takes the connection and then
    // says nothing, or a query that never returns, costs at most these (whole seconds, the
    // driver's unit).
    struct Timeouts
    {
        std::chrono::seconds connect{15};
        std::chrono::seconds read{30};
        std::chrono::seconds write{30};
    };

    struct Access
    {
        QString server;
        int port = 0;
        QString database;
        QString user;
        QString password;
        Timeouts timeouts = {};
    };

    enum class Result { Row, NoRow, Failed };

    explicit ConnectionDirectory(const Access &access);
    ~ConnectionDirectory();
    ConnectionDirectory(const ConnectionDirectory &) = delete;
    ConnectionDirectory &operator=(const ConnectionDirectory &) = delete;

    // Runs the statement and reads the first row into row. Failed when the directory cannot be
    // reached or queried in time, or a column of the row is missing; lastError() then says why.
    Result lookup(const char *statement, DirectoryRow &row);
    const QString &lastError() const { return m_error; }

private:
    Access m_access;
    QString m_connectionName;
    QString m_error;
};

} // namespace Data
