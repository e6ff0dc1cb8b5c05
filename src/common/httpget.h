#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <utility>

class QNetworkAccessManager;

namespace Common {

// What one request may cost: the whole exchange (connection, redirects, body) ends within timeout,
// and a body above maxBytes is refused as soon as it is announced or exceeded.
struct HttpLimits
{
    std::chrono::milliseconds timeout;
    qint64 maxBytes;
};

enum class Redirects { NotFollowed, Followed };

struct HttpReply
{
    enum class Outcome {
        Ok,             // status 200, body complete and within the limit
        InvalidAddress, // no http(s) address with a host
        TimedOut,       // the time-out ended the exchange
        TooLarge,       // the body is (or was announced) above the limit
        HttpStatus,     // the site answered with another status
        NetworkError, // no answer (refused, unknown host, TLS …) or one cut short, even after a 200
    };

    Outcome outcome = Outcome::InvalidAddress;
    int status = 0;  // the HTTP status, when an answer came
    QByteArray body; // with Ok; for a POST also with HttpStatus (a service's fault is in it)
    QString detail;  // the network layer's own text, for NetworkError

    bool ok() const { return outcome == Outcome::Ok; }
    // Why it failed, in Turkish, for a message such as "… alınamadı (<reason>)."
    QString reason() const;
};

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// The HTTP requests of the program (update site, IP echo, payment service). Each blocks its
// caller in a local event loop that serves the network and repaints, but no user input, until
// the answer, the time-out or the size limit ends it: a silent or endless site can never hold
// the window. They run on any thread with an event dispatcher. transport: the manager to send
// through (of the calling thread); nullptr: one of the call's own.
HttpReply httpGet(const QUrl &url,
                  const HttpLimits &limits,
                  Redirects redirects,
                  QNetworkAccessManager *transport = nullptr);

// Posts body as contentType with the extra headers. Redirects are not followed (a POST must not
// turn into a GET elsewhere). The body of an answer with another status than 200 is kept, up to
// the limit, since services report their faults in it.
HttpReply httpPost(const QUrl &url,
                   const QByteArray &body,
                   const QByteArray &contentType,
                   const HttpHeaders &headers,
                   const HttpLimits &limits,
                   QNetworkAccessManager *transport = nullptr);

// site + path, with the site's trailing slashes dropped: "http://h:8080/" and "/ip" give
// "http://h:8080/ip". An empty or host-less site gives an invalid URL.
QUrl siteUrl(const QString &site, const char *path);

} // namespace Common
