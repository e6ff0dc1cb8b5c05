#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// A SQL Server on 127.0.0.1 that only reads logins: it answers the driver's pre-login (no
// encryption), decodes the LOGIN7 packet that follows, records what the server would have been
// told, and closes the connection, so the driver's connect fails at once. It serves on a thread
// of its own, because the ODBC driver connects synchronously on the test's thread.
class FakeSqlServer
{
public:
    struct Login
    {
        QString hostName; // the workstation (WSID)
        QString userName;
        QString password;
        QString database;
    };

    FakeSqlServer();
    ~FakeSqlServer();
    FakeSqlServer(const FakeSqlServer &) = delete;
    FakeSqlServer &operator=(const FakeSqlServer &) = delete;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QList<Login> logins() const;

private:
    void serve(std::promise<quint16> &listening);

    std::thread m_thread;
    std::atomic_bool m_stop{false};
    quint16 m_port = 0;
    mutable std::mutex m_mutex;
    QList<Login> m_logins;
};
