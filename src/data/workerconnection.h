#pragma once

#include "dialect.h"
#include "resultset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <memory>

namespace Data {

class TDM;

// How long a worker's read may take: the connect, the wait for a lock and the statement with
// its rows. A silent server or a locked file ends it with an error instead of holding the worker.
inline constexpr std::chrono::milliseconds WorkerReadTimeout{std::chrono::seconds{30}};

// A connection for a worker thread. Qt's connections belong to the thread that makes them, and
// the window thread may close or replace its own at any time (a lost link, another connection
// string), so nothing of it is shared: the window thread takes the connection's settings here,
// and the worker opens a connection of its own from them for each read.
class WorkerConnection
{
public:
    // One fetched row: the statement's field names (the same for every row) and its values.
    using RowSink = std::function<void(const QStringList &fields, const QVariantList &values)>;

    // On the window thread, from the data module's open connection (closed: reads fail).
    explicit WorkerConnection(const TDM &dm, std::chrono::milliseconds timeout = WorkerReadTimeout);
    // From the settings themselves: the driver's connection text (ODBC keywords, or the SQLite file).
    WorkerConnection(Backend backend,
                     const QString &driverText,
                     std::chrono::milliseconds timeout = WorkerReadTimeout);

    // On the worker: opens the connection, runs one reading statement (no parameters) and hands
    // each row to take as it is fetched, so a row need not stay in memory after it. The
    // connection is closed and removed before it returns. Fails at the time-out and once
    // cancelled.
    bool read(const QString &sql, const RowSink &take, Common::Error &error) const;

    // From any thread: ends the read in progress as soon as the driver lets it (at once on
    // SQLite and for a running statement; a connect in progress ends at its time-out), and
    // every later one before it starts. Copies share it.
    void cancel() const;
    bool isCancelled() const;

private:
    struct Shared;

    Backend m_backend = Backend::Sqlite;
    QString m_driverText;
    QString m_name; // worker connections are named after it
    std::chrono::milliseconds m_timeout;
    std::shared_ptr<Shared> m_shared;
};

} // namespace Data
