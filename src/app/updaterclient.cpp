#include "updaterclient.h"

#include "updatersignature.h"

#include "common/httpget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace App {

UpdaterClient::UpdaterClient(const QString &site, const QString &publicKey,
                             const UpdaterLimits &limits)
    : m_site(site)
    , m_publicKey(publicKey)
    , m_limits(limits)
{
}

bool UpdaterClient::fetch(const char *path, qint64 maxBytes, QByteArray &body, QString &error) const
{
    body.clear();
    const QUrl url = Common::siteUrl(m_site, path);
    if (!url.isValid()) {
        error = u"Güncelleme sitesi tanımlı değil."_s;
        return false;
    }
    const Common::HttpReply reply = Common::httpGet(url, Common::HttpLimits{m_limits.timeout, maxBytes},
                                                    Common::Redirects::Followed);
    if (!reply.ok()) {
        error = u"%1: %2"_s.arg(url.toDisplayString(QUrl::RemoveUserInfo), reply.reason());
        return false;
    }
    body = reply.body;
    return true;
}

bool UpdaterClient::download(QByteArray &updater, QString &error) const
{
    updater.clear();
    QByteArray body;
    if (!fetch(UpdaterPath, m_limits.maxUpdaterBytes, body, error))
        return false;
    if (verify(body, error) != Check::Verified)
        return false;
    updater = body;
    return true;
}

UpdaterClient::Check UpdaterClient::verify(const QByteArray &updater, QString &error) const
{
    if (updater.size() > m_limits.maxUpdaterBytes) {
        error = u"güncelleme programı izin verilenden büyük"_s;
        return Check::Mismatch;
    }
    QByteArray signature;
    if (!fetch(SignaturePath, m_limits.maxSignatureBytes, signature, error))
        return Check::Unavailable;
    if (!UpdaterSignature::verify(updater, signature, m_publicKey)) {
        error = u"güncelleme programının imzası doğrulanamadı"_s;
        return Check::Mismatch;
    }
    return Check::Verified;
}

bool UpdaterClient::privateCopy(const QByteArray &bytes, const QString &base,
                                const QString &fileName, QString &path, QString &error)
{
    path.clear();
    QTemporaryDir folder(QDir(base).filePath(u"b2b-updater-XXXXXX"_s));
    if (!folder.isValid()) {
        error = folder.errorString();
        return false;
    }
    folder.setAutoRemove(false);
#ifndef Q_OS_WIN
    // mkdtemp gives 0700; a folder any other account may write would defeat the copy.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
        | QFileDevice::ExeUser;
    if (QFileInfo(folder.path()).permissions() != ownerOnly) {
        folder.remove();
        error = u"%1: başkalarınca yazılabilir"_s.arg(folder.path());
        return false;
    }
#endif
    QFile file(folder.filePath(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size()
        || !file.flush()
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                | QFileDevice::ReadUser | QFileDevice::ExeUser)) {
        error = file.errorString();
        file.close();
        folder.remove();
        return false;
    }
    file.close();
    path = file.fileName();
    return true;
}

} // namespace App
