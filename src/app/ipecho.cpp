#include "ipecho.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopedPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace App {

IpEcho::IpEcho(const QString &site, std::chrono::milliseconds timeout)
    : m_site(site)
    , m_timeout(timeout)
{
}

bool IpEcho::fetch(QString &address, QString &error)
{
    address.clear();
    error.clear();
    QString base = m_site.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url(base + QString::fromLatin1(Path));
    if (base.isEmpty() || !url.isValid() || url.host().isEmpty()) {
        error = u"IP adresi sorgulanacak site tanımlı değil."_s;
        return false;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(int(m_timeout.count()));
    const QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(m_network.get(request));
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The login waits for the answer; nothing the user does is served meanwhile.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        QString reason;
        if (reply->error() == QNetworkReply::OperationCanceledError)
            reason = u"zaman aşımı"_s;
        else if (reply->error() != QNetworkReply::NoError)
            reason = reply->errorString();
        else
            reason = u"HTTP %1"_s.arg(status);
        error = u"IP adresi alınamadı (%1)."_s.arg(reason);
        return false;
    }
    address = QString::fromUtf8(reply->readAll()).trimmed();
    return true;
}

} // namespace App
