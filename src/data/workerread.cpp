#include "workerread.h"

#include "datalog.h"

#include <QCoreApplication>
#include <QThread>

using namespace Qt::StringLiterals;

namespace Data {

WorkerRead::WorkerRead(const WorkerConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
    // The program's end is bounded even when the owner is destroyed late or not at all.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &WorkerRead::cancel);
}

WorkerRead::~WorkerRead()
{
    if (!m_thread)
        return;
    if (stop()) {
        delete m_thread;
        return;
    }
    // Left running: the thread object goes once the thread has ended. It may have ended just
    // now, before the connection was made.
    QThread *thread = m_thread;
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (thread->wait(0))
        delete thread;
}

void WorkerRead::start(Job job)
{
    Q_ASSERT(!m_thread);
    if (m_thread)
        return;
    m_thread = QThread::create(
        [connection = m_connection, job = std::move(job)] { job(connection); });
    m_thread->setObjectName(u"WorkerRead"_s);
    connect(m_thread, &QThread::finished, this, [this] {
        if (!m_cancelled)
            Q_EMIT finished();
    });
    m_thread->start();
}

bool WorkerRead::isRunning() const
{
    return m_thread && !m_thread->isFinished();
}

void WorkerRead::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_stopDeadline = QDeadlineTimer(WorkerStopWait);
    m_connection.cancel();
}

bool WorkerRead::stop()
{
    cancel();
    if (!m_thread || m_thread->wait(m_stopDeadline))
        return true;
    qCWarning(lcData) << "worker read still running" << WorkerStopWait.count()
                      << "ms after its stop; left to end at its time-out";
    return false;
}

} // namespace Data
