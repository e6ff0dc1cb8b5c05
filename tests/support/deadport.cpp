/*
 * Runs a local TCP server in a thread of its own: the constructor returns once the port and event
 * loop are set, and the destructor stops the loop and joins the thread.
 */
#include "deadport.h"

#include <QEventLoop>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

DeadPort::DeadPort(Behaviour behaviour)
{
    QSemaphore ready;
    m_thread.reset(QThread::create([this, &ready, behaviour] {
        QEventLoop loop;
        QTcpServer server;
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, behaviour] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                if (behaviour == Behaviour::NeverAnswer)
                    continue; // kept open, owned by the server, never read nor answered
                socket->abort();
                delete socket;
            }
        });
        // Port 0 lets the system pick a free one; if listening fails, m_port stays 0.
        if (server.listen(QHostAddress::LocalHost, 0))
            m_port = server.serverPort();
        m_loop = &loop;
        ready.release();
        // A quit posted before exec() starts is still delivered to it.
        loop.exec();
    }));
    m_thread->start();
    ready.acquire();
}

DeadPort::~DeadPort()
{
    // Queued, so quit() runs in the loop's own thread, which must end before m_thread is deleted.
    QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
    m_thread->wait();
}

QString DeadPort::url() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_port);
}
