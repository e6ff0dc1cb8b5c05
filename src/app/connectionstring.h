#pragma once

#include "data/dialect.h"

#include <QString>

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

// The texts of VodraData's connection, each built in exactly one place from the values.
class ConnectionString
{
public:
    // The twelve pieces in order; workstation is the computer's NetBIOS name. This text is the
    // identity of the connection (an equal text keeps the open connection); no driver reads it,
    // since a ';' in a value would read as the start of another keyword.
    static QString build(const ConnectionValues &values, const QString &workstation);

    // What the driver gets. SQL Server: ODBC keywords with every value braced, so that ';', '=',
    // '{' and blanks stay inside their value. SQLite: the database file, which is the data
    // source. Nothing when a value cannot be written so that the driver reads it whole; error
    // then names the value (never shows it).
    static std::optional<QString> driverText(const ConnectionValues &values,
                                             const QString &workstation, Data::Backend backend,
                                             QString *error = nullptr);

    // Data source of a directory row: host\instance,port with the port in decimal.
    static QString directoryDataSource(const QString &serverIp, const QString &sqlInstance,
                                       int sqlPort);
};

} // namespace App
