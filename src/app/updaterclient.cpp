/*
 * Fetches the updater's manifest and signature over HTTP and lets UpdaterSignature judge them
 * before any updater bytes are accepted. download() and verify() both start from fetchManifest(),
 * which makes its requests through fetch(); download() then gets the program itself, while
 * verify() checks bytes the caller already has. Nothing is cached, so each call that gets as far
 * as the manifest requests it again. privateCopy() uses none of this state and does no checking:
 * the caller must hand it bytes that have already passed.
 */
#include "updaterclient.h"

#include "common/httpget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace App {

namespace {

// Only the SizeDiffers text reads the manifest, and that result comes from checkFile(), by which
// time the manifest is filled. For failures of checkManifest() it still holds its defaults, such
// as size -1.
QString reason(UpdaterSignature::Check check,
               const UpdaterManifest &manifest,
               const QString &runningVersion)
{
    switch (check) {
    case UpdaterSignature::Check::Verified:
        return {};
    case UpdaterSignature::Check::BadSignature:
        return u"güncelleme bildiriminin imzası doğrulanamadı"_s;
    case UpdaterSignature::Check::Malformed:
        return u"güncelleme bildirimi okunamadı"_s;
    case UpdaterSignature::Check::OtherFile:
        return u"güncelleme bildirimi başka bir dosya için"_s;
    case UpdaterSignature::Check::OlderVersion:
        return u"güncelleme, çalışan sürümden (%1) eski bir sürüm için"_s.arg(runningVersion);
    case UpdaterSignature::Check::SizeDiffers:
        return u"güncelleme programının boyutu bildirimdekinden (%1 bayt) farklı"_s.arg(
            manifest.size);
    case UpdaterSignature::Check::HashDiffers:
        return u"güncelleme programının SHA-256 özeti bildirimdekinden farklı"_s;
    }
    // The switch has no default, so a compiler can warn about an enumerator without a case; this
    // line serves values outside the enumeration.
    return {};
}

} // namespace

UpdaterClient::UpdaterClient(const QString &site,
                             const QString &publicKey,
                             const QString &runningVersion,
                             const UpdaterLimits &limits)
    : m_site(site)
    , m_publicKey(publicKey)
    , m_runningVersion(runningVersion)
    , m_limits(limits)
{}

// One GET of a path on the update site. The body is emptied first, so a failed call leaves no
// earlier bytes in it.
bool UpdaterClient::fetch(const char *path, qint64 maxBytes, QByteArray &body, QString &error) const
{
    body.clear();
    const QUrl url = Common::siteUrl(m_site, path);
    if (!url.isValid()) {
        error = u"Güncelleme sitesi tanımlı değil."_s;
        return false;
    }
    const Common::HttpReply reply = Common::httpGet(url,
                                                    Common::HttpLimits{m_limits.timeout, maxBytes},
                                                    Common::Redirects::Followed);
    if (!reply.ok()) {
        // The address goes into a message for the user, so a user name or password in it is left
        // out.
        error = u"%1: %2"_s.arg(url.toDisplayString(QUrl::RemoveUserInfo), reply.reason());
        return false;
    }
    body = reply.body;
    return true;
}

// The results keep two situations apart: Unavailable when either GET failed, Refused when both
// texts arrived but were not accepted. The signature is requested only after the manifest has
// arrived, and the same size limit holds for each.
UpdaterClient::Check UpdaterClient::fetchManifest(UpdaterManifest &manifest, QString &error) const
{
    QByteArray text;
    QByteArray signature;
    if (!fetch(ManifestPath, m_limits.maxManifestBytes, text, error)
        || !fetch(ManifestSignaturePath, m_limits.maxManifestBytes, signature, error)) {
        return Check::Unavailable;
    }
    const UpdaterSignature::Check check = UpdaterSignature::checkManifest(text,
                                                                          signature,
                                                                          m_publicKey,
                                                                          QString::fromLatin1(
                                                                              UpdaterFileName),
                                                                          m_runningVersion,
                                                                          &manifest);
    if (check != UpdaterSignature::Check::Verified) {
        error = reason(check, manifest, m_runningVersion);
        return Check::Refused;
    }
    // A valid signature does not lift the local limit. With the default of 64 * 1024 * 1024, a
    // stated size of 67108864 passes and 67108865 is refused. download() relies on this, since it
    // uses the stated size as its fetch limit.
    if (manifest.size > m_limits.maxUpdaterBytes) {
        error = u"güncelleme programı izin verilenden büyük"_s;
        return Check::Refused;
    }
    return Check::Verified;
}

bool UpdaterClient::download(QByteArray &updater, QString &error) const
{
    updater.clear();
    // The manifest first: no more than it announces is ever fetched.
    UpdaterManifest manifest;
    if (fetchManifest(manifest, error) != Check::Verified)
        return false;
    QByteArray body;
    // parse() accepts a size of 0, and the limit is then 1 instead of 0; a one-byte reply still
    // fails in checkFile().
    if (!fetch(UpdaterPath, qMax(manifest.size, qint64(1)), body, error))
        return false;
    // The fetch limit only caps the length, so a shorter or altered body is caught here.
    if (const auto check = UpdaterSignature::checkFile(manifest, body);
        check != UpdaterSignature::Check::Verified) {
        error = reason(check, manifest, m_runningVersion);
        return false;
    }
    // Assigned only after both checks, so the caller's buffer stays empty on every failure.
    updater = body;
    return true;
}

UpdaterClient::Check UpdaterClient::verify(const QByteArray &updater, QString &error) const
{
    // fetchManifest() accepts no manifest with a size above this limit, so larger bytes could
    // match none; the answer needs no request.
    if (updater.size() > m_limits.maxUpdaterBytes) {
        error = u"güncelleme programı izin verilenden büyük"_s;
        return Check::Mismatch;
    }
    UpdaterManifest manifest;
    // Refused and Unavailable pass through unchanged, which keeps Mismatch for a verdict on the
    // bytes themselves.
    if (const Check check = fetchManifest(manifest, error); check != Check::Verified)
        return check;
    if (const auto check = UpdaterSignature::checkFile(manifest, updater);
        check != UpdaterSignature::Check::Verified) {
        error = reason(check, manifest, m_runningVersion);
        return Check::Mismatch;
    }
    return Check::Verified;
}

bool UpdaterClient::privateCopy(const QByteArray &bytes,
                                const QString &base,
                                const QString &fileName,
                                QString &path,
                                QString &error)
{
    path.clear();
    // QTemporaryDir replaces the X characters to make a new, unique name. An empty base would be
    // the current directory to QDir, so a caller who wants the system's temporary folder must pass
    // its path.
    QTemporaryDir folder(QDir(base).filePath(u"b2b-updater-XXXXXX"_s));
    if (!folder.isValid()) {
        error = folder.errorString();
        return false;
    }
    // Otherwise the destructor would delete the folder on return, with the copy in it. From here
    // on each failure path has to remove the folder itself.
    folder.setAutoRemove(false);
#ifndef Q_OS_WIN
    // mkdtemp gives 0700; a folder any other account may write would defeat the copy.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                               | QFileDevice::ExeOwner | QFileDevice::ReadUser
                                               | QFileDevice::WriteUser | QFileDevice::ExeUser;
    // Compared for equality, so a single group or other bit is enough to refuse the folder. Qt
    // reports the current user's rights separately from the owner's, hence both sets of flags.
    if (QFileInfo(folder.path()).permissions() != ownerOnly) {
        folder.remove();
        error = u"%1: başkalarınca yazılabilir"_s.arg(folder.path());
        return false;
    }
#endif
    QFile file(folder.filePath(fileName));
    // The order matters: NewOnly fails if the file exists, the count catches a short write, and
    // flush() brings out errors of buffered bytes. Write permission is dropped last, leaving the
    // copy readable and executable.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size()
        || !file.flush()
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                | QFileDevice::ReadUser | QFileDevice::ExeUser)) {
        // The text is taken first because close() resets it. The file is closed before the folder
        // goes because Windows does not delete an open file.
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
