#pragma once

#include "data/dialect.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace App {

// The four values a connection is made of, whichever source they come from
// (the directory row, the override file or the fallback settings).
struct ConnectionValues
{
    QString password;
    QString userName;
    QString database;
    QString dataSource;

    bool operator==(const ConnectionValues &) const = default;
};

// The ODBC driver SQL Server is reached through on Windows, and the link's settings of b2b.ini.
struct SqlServerDriver
{
    QString name;                            // as the driver manager lists it
    QString encrypt = QStringLiteral("yes"); // yes, no or strict (driver 18 only)
    QString trustServerCertificate = QStringLiteral("no");
};

// The texts of VodraData's connection, each built in exactly one place from the values.
class ConnectionString
{
public:
    // The SQL Server drivers the program can use, the best first: Microsoft's drivers 18 and 17,
    // then the one every Windows has.
    static const QStringList &sqlServerDrivers();
    // The best of them among the installed drivers; none when none is installed.
    static std::optional<QString> bestSqlServerDriver(const QStringList &installed);
    // Said when no SQL Server driver is installed: what to install.
    static QString missingDriverMessage();
    // DRIVER, Encrypt and TrustServerCertificate as the Windows driver gets them; nothing, and
    // error says why, when b2b.ini holds a setting the driver would not take.
    static std::optional<QString> driverKeywords(const SqlServerDriver &driver,
                                                 QString *error = nullptr);

    // The twelve pieces in order; workstation is the computer's NetBIOS name. This text is the
    // identity of the connection (an equal text keeps the open connection); no driver reads it,
    // since a ';' in a value would read as the start of another keyword.
    static QString build(const ConnectionValues &values, const QString &workstation);

    // What the driver gets. SQL Server: ODBC keywords with every value braced, so that ';', '=',
    // '{' and blanks stay inside their value. SQLite: the database file, which is the data
    // source. Nothing when a value cannot be written so that the driver reads it whole; error
    // then names the value (never shows it).
    // driver: SQL Server's driver and link settings on Windows (elsewhere FreeTDS is used).
    static std::optional<QString> driverText(const ConnectionValues &values,
                                             const QString &workstation,
                                             Data::Backend backend,
                                             QString *error = nullptr,
                                             const SqlServerDriver &driver = {});

    // Data source of a directory row: host\instance,port with the port in decimal.
    static QString directoryDataSource(const QString &serverIp,
                                       const QString &sqlInstance,
                                       int sqlPort);
};

} // namespace App
