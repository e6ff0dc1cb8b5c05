#pragma once

#include "workerconnection.h"

#include <QDeadlineTimer>
#include <QObject>

#include <chrono>
#include <functional>

class QThread;

namespace Data {

// How long the end of a worker's owner (its window, the program) waits for the worker's thread.
inline constexpr std::chrono::milliseconds WorkerStopWait{std::chrono::seconds{3}};

// One read off the window thread, on a thread of its own (never the shared pool, which the
// program's end waits for without a limit). Stopping it cancels the read and waits at most
// WorkerStopWait: a thread the driver still holds then (a connect in progress) is left to end
// by itself, at its connection's time-out, and nothing of its result is delivered.
class WorkerRead : public QObject
{
    Q_OBJECT
public:
    using Job = std::function<void(const WorkerConnection &connection)>;

    explicit WorkerRead(const WorkerConnection &connection, QObject *parent = nullptr);
    // Stops it.
    ~WorkerRead() override;

    // Runs job on the worker's thread with the connection; finished() follows on this object's
    // thread once it has returned, unless it was stopped meanwhile. One job per worker.
    void start(Job job);
    bool isRunning() const;

    // Cancels the read without waiting (the program is quitting: every worker is cancelled at
    // once, then each is waited for within the same time).
    void cancel();
    // Cancels the read and waits for the thread until WorkerStopWait after the first cancel.
    // True when it has ended.
    bool stop();

Q_SIGNALS:
    void finished();

private:
    WorkerConnection m_connection;
    QThread *m_thread = nullptr;
    QDeadlineTimer m_stopDeadline{QDeadlineTimer::Forever};
    bool m_cancelled = false;
};

} // namespace Data
