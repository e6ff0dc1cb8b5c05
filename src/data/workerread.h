#pragma once

#include "resultset.h"

#include <QString>

namespace Data {

class TDM;

// What a worker thread needs to read on a connection of its own: the data module's connection
// is the window thread's and must not be used from another thread.
class WorkerConnection
{
public:
    // Taken on the window thread, from the data module's open connection.
    explicit WorkerConnection(const TDM &dm);

    // On the worker: clones the connection, runs one reading statement (no parameters) and
    // fetches every row; the clone is closed and removed before it returns.
    bool read(const QString &sql, ResultSet &result, DbError &error) const;

private:
    QString m_connectionName;
};

} // namespace Data
