#include "httpget.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace Common {

Q_LOGGING_CATEGORY(lcHttp, "dealer.http")

QString HttpReply::reason() const
{
    switch (outcome) {
    case Outcome::Ok:
        return {};
    case Outcome::InvalidAddress:
        return u"adres geçersiz"_s;
    case Outcome::TimedOut:
        return u"zaman aşımı"_s;
    case Outcome::TooLarge:
        return u"yanıt çok büyük"_s;
    case Outcome::HttpStatus:
        return u"HTTP %1"_s.arg(status);
    case Outcome::NetworkError:
        return detail;
    }
    return detail;
}

QUrl siteUrl(const QString &site, const char *path)
{
    QString base = site.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    if (base.isEmpty())
        return {};
    const QUrl url(base + QString::fromLatin1(path), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    return url;
}

namespace {

// Enough for a redirect from http to https and one more hop.
constexpr int MaxRedirects = 5;

enum class Method { Get, Post };

// Whether the reply's error is the transport's own (refused, closed, cut short, TLS …) rather
// than the HTTP status that Qt also reports as an error.
bool transportFailed(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error <= QNetworkReply::UnknownNetworkError;
}

// The one request routine behind httpGet and httpPost.
HttpReply exchange(Method method,
                   QNetworkRequest request,
                   const QByteArray &payload,
                   const HttpLimits &limits,
                   QNetworkAccessManager *transport)
{
    HttpReply result;
    const QUrl url = request.url();
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s)) {
        result.outcome = HttpReply::Outcome::InvalidAddress;
        return result;
    }
    // A service's fault comes with its own status; a page of another status is only a number.
    const bool keepEveryBody = method == Method::Post;

    std::optional<QNetworkAccessManager> ownNetwork;
    QNetworkAccessManager *network = transport ? transport : &ownNetwork.emplace();
    // Declared after the manager, so it goes first; a passed-in manager would keep it otherwise.
    const std::unique_ptr<QNetworkReply> reply(
        method == Method::Get ? network->get(request) : network->post(request, payload));
    auto status = [&] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };

    std::optional<HttpReply::Outcome> stopped;
    auto stop = [&](HttpReply::Outcome why) {
        if (!stopped) {
            stopped = why;
            reply->abort();
        }
    };
    QByteArray body;
    // Reads as the body arrives, so an endless body is cut at the limit instead of filling memory.
    auto take = [&] {
        if (!keepEveryBody && status() != 200) {
            reply->readAll();
            return;
        }
        body += reply->read(limits.maxBytes - body.size() + 1);
        if (body.size() > limits.maxBytes)
            stop(HttpReply::Outcome::TooLarge);
    };

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        stop(HttpReply::Outcome::TimedOut);
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if ((keepEveryBody || status() == 200) && length.isValid()
            && length.toLongLong() > limits.maxBytes)
            stop(HttpReply::Outcome::TooLarge);
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(limits.timeout);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    result.status = status();
    // Qt reports another status as an error too; for a POST the body that came with it counts.
    if (!stopped
        && (reply->error() == QNetworkReply::NoError
            || (keepEveryBody && !transportFailed(reply->error()))))
        take();
    // Qt reports the status of an error answer even when its body ended before the announced
    // length; only the count of what came tells (a compressed body is counted after unpacking,
    // so it cannot be compared).
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool cutShort = announced.isValid() && !reply->hasRawHeader("Content-Encoding")
                          && body.size() < announced.toLongLong();
    if (stopped) {
        result.outcome = *stopped;
    } else if (keepEveryBody && (transportFailed(reply->error()) || cutShort)) {
        result.outcome = HttpReply::Outcome::NetworkError;
        result.detail = transportFailed(reply->error()) ? reply->errorString()
                                                        : u"yanıt yarıda kesildi"_s;
    } else if (result.status != 0 && result.status != 200) {
        result.outcome = HttpReply::Outcome::HttpStatus; // Qt reports it as an error too
        if (keepEveryBody)
            result.body = body;
    } else if (reply->error() != QNetworkReply::NoError || result.status == 0) {
        // Whatever the status said: a body cut short is no answer.
        result.outcome = HttpReply::Outcome::NetworkError;
        result.detail = reply->errorString();
    } else {
        result.outcome = HttpReply::Outcome::Ok;
        result.body = body;
        return result;
    }
    qCWarning(lcHttp).noquote() << (method == Method::Get ? "GET" : "POST")
                                << url.toDisplayString(QUrl::RemoveUserInfo)
                                << "failed:" << result.reason();
    return result;
}

} // namespace

HttpReply httpGet(const QUrl &url,
                  const HttpLimits &limits,
                  Redirects redirects,
                  QNetworkAccessManager *transport)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         redirects == Redirects::Followed
                             ? QNetworkRequest::NoLessSafeRedirectPolicy
                             : QNetworkRequest::ManualRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    return exchange(Method::Get, request, {}, limits, transport);
}

HttpReply httpPost(const QUrl &url,
                   const QByteArray &body,
                   const QByteArray &contentType,
                   const HttpHeaders &headers,
                   const HttpLimits &limits,
                   QNetworkAccessManager *transport)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return exchange(Method::Post, request, body, limits, transport);
}

} // namespace Common
