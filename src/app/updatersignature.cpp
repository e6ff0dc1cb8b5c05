/*
 * Decides whether an updater may be accepted, in two stages. checkManifest() verifies the Ed25519
 * signature over the raw manifest text, and only then parses it and compares file name and
 * version; checkFile() measures the actual bytes against the manifest that came out. The order is
 * essential, since checkFile() knows nothing of signatures and takes its manifest as already
 * checked. No state is kept between calls, and malformed input ends in a failure value.
 */
#include "updatersignature.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <utility>

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace App {

namespace {

constexpr qsizetype Sha256Bytes = 32;

// Bad characters give an empty array, not a partial result, and the callers' length checks then
// turn it down. Trimming allows for a line break at the end of a key or signature file.
QByteArray decodeBase64(const QByteArray &text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

// Exactly two groups of digits: "2.80" passes, "2" and "2.8.1" do not. Nine digits at most keep
// the conversion in compareVersions() far from overflow.
bool isVersion(const QString &text)
{
    static const QRegularExpression pattern(u"^[0-9]{1,9}\\.[0-9]{1,9}$"_s);
    return pattern.match(text).hasMatch();
}

} // namespace

// The signature covers these exact bytes, so another order, spacing or line ending makes a text
// that needs a new signature, even if parse() reads the same values from it.
QByteArray UpdaterManifest::text() const
{
    return "file=" + fileName.toUtf8() + "\nversion=" + version.toUtf8()
           + "\nsize=" + QByteArray::number(size) + "\nsha256=" + sha256.toHex() + '\n';
}

std::optional<UpdaterManifest> UpdaterManifest::parse(const QByteArray &text)
{
    UpdaterManifest manifest;
    bool file = false;
    bool version = false;
    bool size = false;
    bool sha256 = false;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype equals = line.indexOf('=');
        // Refuses both a line without an equals sign (-1) and one with an empty key (0).
        if (equals <= 0)
            return std::nullopt;
        const QByteArray key = line.left(equals);
        // Only the first equals sign separates: "file=a=b" gives the value "a=b".
        const QByteArray value = line.mid(equals + 1);
        // A key twice could be read one way here and another way by the tool that signed it.
        const auto once = [](bool &seen) { return !std::exchange(seen, true); };
        if (key == "file") {
            if (!once(file))
                return std::nullopt;
            manifest.fileName = QString::fromUtf8(value);
        } else if (key == "version") {
            if (!once(version))
                return std::nullopt;
            manifest.version = QString::fromUtf8(value);
        } else if (key == "size") {
            bool ok = false;
            manifest.size = value.toLongLong(&ok);
            // toLongLong() reports overflow through ok but accepts a leading plus sign, which is
            // therefore refused separately. Zero is allowed.
            if (!once(size) || !ok || manifest.size < 0 || value.startsWith('+'))
                return std::nullopt;
        } else if (key == "sha256") {
            manifest.sha256 = QByteArray::fromHex(value);
            // fromHex() skips characters that are not hex digits, so its result alone proves
            // nothing. Encoding it again and comparing exposes them: 64 characters with one "g"
            // among them cannot come back the same. Upper-case digits are accepted.
            if (!once(sha256) || value.size() != 2 * Sha256Bytes
                || manifest.sha256.toHex() != value.toLower()) {
                return std::nullopt;
            }
        }
    }
    if (!file || !version || !size || !sha256 || manifest.fileName.isEmpty()
        || !isVersion(manifest.version)) {
        return std::nullopt;
    }
    return manifest;
}

UpdaterManifest UpdaterManifest::of(const QString &fileName,
                                    const QString &version,
                                    const QByteArray &bytes)
{
    return UpdaterManifest{fileName,
                           version,
                           bytes.size(),
                           QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

bool UpdaterSignature::verify(const QByteArray &data,
                              const QByteArray &signature,
                              const QString &publicKey)
{
    // sodium_init() returns 1 when the library is already initialized, so calling it every time is
    // fine; only a negative result is a failure.
    if (sodium_init() < 0)
        return false;
    const QByteArray key = decodeBase64(publicKey.toLatin1());
    if (key.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    // The length tells the two forms apart: a raw signature has 64 bytes, its base64 text 88
    // characters.
    const QByteArray sig = signature.size() == crypto_sign_BYTES ? signature
                                                                 : decodeBase64(signature);
    if (sig.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig.constData()),
                                       reinterpret_cast<const unsigned char *>(data.constData()),
                                       quint64(data.size()),
                                       reinterpret_cast<const unsigned char *>(key.constData()))
           == 0;
}

UpdaterSignature::Check UpdaterSignature::checkManifest(const QByteArray &text,
                                                        const QByteArray &signature,
                                                        const QString &publicKey,
                                                        const QString &fileName,
                                                        const QString &runningVersion,
                                                        UpdaterManifest *manifest)
{
    // Comes first so that parse() sees only text signed with the key.
    if (!verify(text, signature, publicKey))
        return Check::BadSignature;
    const std::optional<UpdaterManifest> parsed = UpdaterManifest::parse(text);
    if (!parsed)
        return Check::Malformed;
    if (parsed->fileName != fileName)
        return Check::OtherFile;
    // A running version that cannot be read refuses every updater rather than any.
    const std::optional<int> order = compareVersions(parsed->version, runningVersion);
    // An equal version gives 0 and passes, so the updater of the running version is accepted.
    if (!order || *order < 0)
        return Check::OlderVersion;
    if (manifest)
        *manifest = *parsed;
    return Check::Verified;
}

UpdaterSignature::Check UpdaterSignature::checkFile(const UpdaterManifest &manifest,
                                                    const QByteArray &file)
{
    // The cheap comparison comes first and spares hashing a file of the wrong length.
    if (file.size() != manifest.size)
        return Check::SizeDiffers;
    if (QCryptographicHash::hash(file, QCryptographicHash::Sha256) != manifest.sha256)
        return Check::HashDiffers;
    return Check::Verified;
}

std::optional<int> UpdaterSignature::compareVersions(const QString &a, const QString &b)
{
    if (!isVersion(a) || !isVersion(b))
        return std::nullopt;
    const QStringList left = a.split(u'.');
    const QStringList right = b.split(u'.');
    // The part before the dot is compared as a number, so "10.0" is above "9.5", which a text
    // comparison would reverse.
    if (const qint64 major = left[0].toLongLong() - right[0].toLongLong(); major != 0)
        return major < 0 ? -1 : 1;
    // Decimal places: "8" is "80" against "71".
    const qsizetype places = qMax(left[1].size(), right[1].size());
    // With equal lengths, text order of digits is also their numeric order. "2.8" against "2.10"
    // compares "80" with "10" and is higher; "2.1" against "2.10" compares "10" with "10" and is
    // equal.
    const int minor = QString::compare(left[1].leftJustified(places, u'0'),
                                       right[1].leftJustified(places, u'0'));
    return minor < 0 ? -1 : (minor > 0 ? 1 : 0);
}

} // namespace App
