#pragma once

#include <QString>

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

// The connection string of VodraData. Its text is the identity of the connection, so it is
// built in exactly one place.
class ConnectionString
{
public:
    // The twelve pieces in order; workstation is the computer's NetBIOS name.
    static QString build(const ConnectionValues &values, const QString &workstation);

    // Data source of a directory row: host\instance,port with the port in decimal.
    static QString directoryDataSource(const QString &serverIp, const QString &sqlInstance,
                                       int sqlPort);
};

} // namespace App
