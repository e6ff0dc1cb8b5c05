#pragma once

#include "procedurecall.h"
#include "resultset.h"

#include <QHash>
#include <functional>

struct sqlite3;

namespace Data {

// On the SQLite development ERP a stored procedure is a C++ stand-in registered under the
// procedure's name (without ";1"). It receives the same named parameters as SQL Server would,
// returns the procedure's result rows and fills ResultSet::outputs / returnValue.
using StandIn = std::function<
    bool(sqlite3 *db, const ProcedureCall &call, ResultSet &result, Common::Error &error)>;

class StandInRegistry
{
public:
    void add(const QString &procedureName, StandIn standIn); // name with or without ";1"
    const StandIn *find(const QString &procedureName) const;
    bool isEmpty() const { return m_standIns.isEmpty(); }

private:
    QHash<QString, StandIn> m_standIns; // upper-case base names
};

} // namespace Data
