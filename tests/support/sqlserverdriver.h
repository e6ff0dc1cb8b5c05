#pragma once

#include "app/connectionstring.h"
#include "data/odbc.h"

#include <optional>

namespace TestSupport {

// The SQL Server driver a test connects through, chosen as the program chooses it at start-up:
// on Windows the best one installed (none when the computer has none), elsewhere FreeTDS, which
// driverText names itself. A driver text with an empty DRIVER={} never reaches a driver manager
// from the program, so no test hands one over either.
inline std::optional<App::SqlServerDriver> sqlServerDriver()
{
#ifdef Q_OS_WIN
    const std::optional<QString> installed = App::ConnectionString::bestSqlServerDriver(
        Data::Odbc::installedDrivers());
    if (!installed)
        return std::nullopt;
    return App::SqlServerDriver{*installed, QStringLiteral("yes"), QStringLiteral("no")};
#else
    return App::SqlServerDriver{};
#endif
}

} // namespace TestSupport
