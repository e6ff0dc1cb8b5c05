#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace App {

// What the update site says of its updater: which file, which program version it brings, and
// exactly which bytes. The site gives it as text beside the updater with a detached signature
// of that text; the signature alone over the file's bytes would let whoever answers for the
// site hand out any older signed updater.
struct UpdaterManifest
{
    QString fileName;
    QString version; // <major>.<minor>, compared as a number with the program's own
    qint64 size = -1;
    QByteArray sha256; // the 32 bytes of the digest

    // The signed text: "file=", "version=", "size=" and "sha256=" (hex) lines in this order.
    QByteArray text() const;
    // Every key once, with a well-formed value; unknown keys are left for later versions.
    static std::optional<UpdaterManifest> parse(const QByteArray &text);
    // The manifest of these bytes.
    static UpdaterManifest of(const QString &fileName,
                              const QString &version,
                              const QByteArray &bytes);
};

// The updater is run only when the manifest's Ed25519 detached signature, made with the
// distributor's secret key, matches the public key the program was built with, and the file is
// the one the manifest describes, for a version not older than the running one.
class UpdaterSignature
{
public:
    enum class Check {
        Verified,
        BadSignature, // not signed by that key, or changed after signing
        Malformed,    // signed, but not a manifest
        OtherFile,    // signed for a file of another name
        OlderVersion, // signed for a version older than the running program
        SizeDiffers,
        HashDiffers,
    };

    // signature: the 64 signature bytes, raw or as base64 text.
    // publicKey: the 32-byte public key as base64 text.
    static bool verify(const QByteArray &data,
                       const QByteArray &signature,
                       const QString &publicKey);

    // The manifest's signature, its file name and its version. manifest receives it when
    // Verified.
    static Check checkManifest(const QByteArray &text,
                               const QByteArray &signature,
                               const QString &publicKey,
                               const QString &fileName,
                               const QString &runningVersion,
                               UpdaterManifest *manifest = nullptr);
    // The file's size and SHA-256 against a checked manifest.
    static Check checkFile(const UpdaterManifest &manifest, const QByteArray &file);

    // <major>.<minor> versions as decimal numbers ("2.8" is "2.80"): negative, zero or positive
    // as a is below, equal to or above b; nullopt when either is not such a version.
    static std::optional<int> compareVersions(const QString &a, const QString &b);
};

} // namespace App
