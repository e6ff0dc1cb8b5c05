/*
 * Runs a small HTTP server on loopback whose answers a test sets by page name. Each request is
 * counted, then answered with a redirect, the stored page, a 404 or a deliberately broken reply.
 * Broken replies bypass the normal responder and write to the socket directly; those that go on
 * without end are fed by one shared timer. Requests and timer ticks are handled from the event
 * loop, so the test must keep it running.
 */
#include "loopbacksite.h"

#include <QHostAddress>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace {

// The endless body stays this far ahead of the client, so memory stays bounded on both sides.
constexpr qint64 EndlessBacklog = 256 * 1024;
// A top-up starts below 256 KiB and adds 64 KiB at a time, so the unsent data stays under 320 KiB.
constexpr qint64 EndlessChunk = 64 * 1024;
constexpr auto DripInterval = std::chrono::milliseconds{20};

// Without a length, the client can recognise the end of the body only by the connection closing,
// which suits the endless replies.
QByteArray head(const QByteArray &mimeType, const QByteArray &length = {})
{
    QByteArray text = "HTTP/1.1 200 OK\r\nContent-Type: " + mimeType + "\r\nConnection: close\r\n";
    if (!length.isEmpty())
        text += "Content-Length: " + length + "\r\n";
    return text + "\r\n";
}

} // namespace

LoopbackSite::LoopbackSite()
{
    m_server.route(u"/<arg>"_s, [this](const QString &name, QHttpServerResponder &&responder) {
        answer(name, std::move(responder));
    });
    // Port 0 lets the system choose a free port; a result of 0 means listening failed.
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
    m_feeder.setInterval(DripInterval);
    QObject::connect(&m_feeder, &QTimer::timeout, [this] { feed(); });
}

LoopbackSite::~LoopbackSite()
{
    m_feeder.stop();
}

QString LoopbackSite::url() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_port);
}

void LoopbackSite::setFile(const QString &name, const QByteArray &body, const QByteArray &mimeType)
{
    m_pages.insert(name, Page{body, mimeType});
}

void LoopbackSite::removeFile(const QString &name)
{
    m_pages.remove(name);
}

void LoopbackSite::setBehaviour(const QString &name, Behaviour behaviour)
{
    m_behaviours.insert(name, behaviour);
}

void LoopbackSite::setRedirect(const QString &name, const QString &location)
{
    m_redirects.insert(name, location);
}

void LoopbackSite::answer(const QString &name, QHttpServerResponder &&responder)
{
    ++m_requests[name];
    // A redirect takes precedence over both a behaviour and a stored page of the same name.
    if (const auto redirect = m_redirects.constFind(name); redirect != m_redirects.constEnd()) {
        responder.write({{"Location", redirect->toUtf8()}}, QHttpServerResponder::StatusCode::Found);
        return;
    }
    const Behaviour behaviour = m_behaviours.value(name, Behaviour::Serve);
    const auto page = m_pages.constFind(name);
    if (behaviour == Behaviour::Serve) {
        if (page == m_pages.constEnd())
            responder.write(QHttpServerResponder::StatusCode::NotFound);
        else
            responder.write(page->body, page->mimeType);
        return;
    }

    // The misbehaving answers are written by hand on the connection, which stays open.
    QTcpSocket *socket = responder.socket();
    // The socket is fetched before this move, which leaves the parameter empty.
    m_held.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
    const QByteArray mimeType = page != m_pages.constEnd() ? page->mimeType
                                                           : QByteArray("application/octet-stream");
    switch (behaviour) {
    case Behaviour::Serve:
    case Behaviour::Stall:
        break;
    case Behaviour::HugeLength:
        // 2147483648 is one more than a signed 32-bit integer can hold.
        socket->write(head(mimeType, "2147483648"));
        if (page != m_pages.constEnd())
            socket->write(page->body);
        break;
    case Behaviour::EndlessBody:
    case Behaviour::Drip:
        socket->write(head(mimeType));
        m_streams.append(Stream{socket, behaviour});
        if (!m_feeder.isActive())
            m_feeder.start();
        break;
    }
}

void LoopbackSite::feed()
{
    for (const Stream &stream : std::as_const(m_streams)) {
        // The guarded pointer turns null when the socket is deleted, so entries of clients that
        // have gone are passed over.
        if (!stream.socket || stream.socket->state() != QAbstractSocket::ConnectedState)
            continue;
        if (stream.behaviour == Behaviour::Drip) {
            stream.socket->write("x");
            continue;
        }
        // Writing only queues data here; the queue drains once control is back in the event loop,
        // so the loop ends after at most four chunks.
        while (stream.socket->bytesToWrite() < EndlessBacklog)
            stream.socket->write(QByteArray(EndlessChunk, 'x'));
    }
}
