#pragma once

#include <QString>
#include <QThread>

#include <memory>

class QEventLoop;

// A server that is down, on 127.0.0.1: every connection is accepted and closed at once. The
// port stays taken while the object lives, so a test running in parallel cannot start
// listening on it (a port closed and reused could answer). The listener has a thread of its
// own, so a client that blocks the test's thread (the MySQL driver connects synchronously) is
// still turned away.
class DeadPort
{
public:
    enum class Behaviour {
        CloseAtOnce, // a host that refuses
        NeverAnswer, // a host that drops every packet after the handshake: connections stay open, silent
    };

    explicit DeadPort(Behaviour behaviour = Behaviour::CloseAtOnce);
    ~DeadPort();

    Q_DISABLE_COPY_MOVE(DeadPort)

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    QString url() const;

private:
    std::unique_ptr<QThread> m_thread;
    QEventLoop *m_loop = nullptr;
    quint16 m_port = 0;
};
