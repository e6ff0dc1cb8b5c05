#include "httpget.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <optional>

using namespace Qt::StringLiterals;

namespace Common {

Q_LOGGING_CATEGORY(lcHttp, "dealer.http")

namespace {

// Enough for a redirect from http to https and one more hop.
constexpr int MaxRedirects = 5;

} // namespace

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

HttpReply httpGet(const QUrl &url, const HttpLimits &limits, Redirects redirects)
{
    HttpReply result;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s)) {
        result.outcome = HttpReply::Outcome::InvalidAddress;
        return result;
    }

    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         redirects == Redirects::Followed
                             ? QNetworkRequest::NoLessSafeRedirectPolicy
                             : QNetworkRequest::ManualRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    QNetworkReply *reply = network.get(request);   // deleted with the manager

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
        // Only the body of the answer itself counts; another status is reported by its number.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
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
    QObject::connect(&deadline, &QTimer::timeout, &loop,
                     [&] { stop(HttpReply::Outcome::TimedOut); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 200 && length.isValid() && length.toLongLong() > limits.maxBytes)
            stop(HttpReply::Outcome::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(limits.timeout);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!stopped && reply->error() == QNetworkReply::NoError)
        take();
    if (stopped) {
        result.outcome = *stopped;
    } else if (result.status != 0 && result.status != 200) {
        result.outcome = HttpReply::Outcome::HttpStatus;   // Qt reports it as an error too
    } else if (reply->error() != QNetworkReply::NoError || result.status == 0) {
        // Whatever the status said: a body cut short after a 200 is no page.
        result.outcome = HttpReply::Outcome::NetworkError;
        result.detail = reply->errorString();
    } else {
        result.outcome = HttpReply::Outcome::Ok;
        result.body = body;
        return result;
    }
    qCWarning(lcHttp).noquote() << "GET" << url.toDisplayString(QUrl::RemoveUserInfo)
                                << "failed:" << result.reason();
    return result;
}

} // namespace Common
