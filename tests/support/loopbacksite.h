#pragma once

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class QHttpServerResponder;
class QTcpSocket;

// A web site on 127.0.0.1 and a free port (the update site, the IP echo): serves the pages it is
// given at "/<name>", answers 404 for anything else, counts the requests of every path, and
// can misbehave on a page the way a broken or hostile site does.
class LoopbackSite
{
public:
    enum class Behaviour {
        Serve,       // the page as given, with its length
        Stall,       // takes the request and never answers
        EndlessBody, // 200 with no length, then data as fast as the client takes it, for ever
        Drip,        // 200 with no length, then one byte every few milliseconds, for ever
        HugeLength,  // 200 announcing a length of 2 GiB, then the page, then silence
    };

    LoopbackSite();
    ~LoopbackSite();
    LoopbackSite(const LoopbackSite &) = delete;
    LoopbackSite &operator=(const LoopbackSite &) = delete;

    bool isListening() const { return m_port != 0; }
    // "http://127.0.0.1:<port>", the value of a site setting.
    QString url() const;

    void setFile(const QString &name,
                 const QByteArray &body,
                 const QByteArray &mimeType = "application/octet-stream");
    void removeFile(const QString &name);
    void setBehaviour(const QString &name, Behaviour behaviour);
    // "/<name>" answers 302 with this Location.
    void setRedirect(const QString &name, const QString &location);
    int requests(const QString &name) const { return m_requests.value(name); }

private:
    struct Page
    {
        QByteArray body;
        QByteArray mimeType;
    };
    void answer(const QString &name, QHttpServerResponder &&responder);
    void feed();

    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<QString, Page> m_pages;
    QHash<QString, Behaviour> m_behaviours;
    QHash<QString, QString> m_redirects;
    QHash<QString, int> m_requests;
    // Answers that are never finished keep their responders (and so their connections) here.
    std::vector<std::unique_ptr<QHttpServerResponder>> m_held;
    struct Stream
    {
        QPointer<QTcpSocket> socket;
        Behaviour behaviour;
    };
    QList<Stream> m_streams;
    QTimer m_feeder;
};
