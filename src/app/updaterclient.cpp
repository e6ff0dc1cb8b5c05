#include "updaterclient.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <QScopedPointer>

using namespace Qt::StringLiterals;

namespace App {

UpdaterClient::UpdaterClient(const QString &site) : m_site(site)
{
}

bool UpdaterClient::fetch(const char *path, QByteArray &body, QString &error)
{
    body.clear();
    error.clear();
    QString base = m_site.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url(base + QString::fromLatin1(path));
    if (base.isEmpty() || !url.isValid() || url.host().isEmpty()) {
        error = u"Güncelleme sitesi tanımlı değil."_s;
        return false;
    }

    QNetworkRequest request(url);
    const QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(m_network.get(request));
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The user waits, as for any blocking download; only the network is served meanwhile.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (reply->error() != QNetworkReply::NoError) {
        error = reply->errorString();
        return false;
    }
    body = reply->readAll();
    return true;
}

} // namespace App
