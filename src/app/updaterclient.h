#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

namespace App {

// What fetching the updater may cost; every GET ends within the time-out.
struct UpdaterLimits
{
    std::chrono::milliseconds timeout{std::chrono::seconds{60}};
    qint64 maxUpdaterBytes = 64 * 1024 * 1024;
    // A signature is 64 bytes, or 88 as base64 text with a line end.
    qint64 maxSignatureBytes = 1024;
};

// The updater program of the update site: fetched with its Ed25519 signature, checked against
// the key the program was built with, and started only as a private copy of the checked bytes.
class UpdaterClient
{
public:
    static constexpr char UpdaterPath[] = "/Update.exe";
    static constexpr char SignaturePath[] = "/Update.exe.sig";

    enum class Check {
        Verified,
        Mismatch,     // the signature, or the file's size, says these are not the signed bytes
        Unavailable,  // the signature could not be fetched: nothing is known about the bytes
    };

    // site: the update site's address, e.g. "http://guncelleme.example.com".
    UpdaterClient(const QString &site, const QString &publicKey, const UpdaterLimits &limits);

    // The updater's bytes, fetched and verified; false with a Turkish reason otherwise.
    bool download(QByteArray &updater, QString &error) const;
    // Fetches the signature and checks the given bytes against it.
    Check verify(const QByteArray &updater, QString &error) const;

    // Writes bytes as <fresh folder>/<fileName>, in a folder made under base that only this user
    // can write (mode 0700), so that no other account can swap the program between the check
    // and its start. The folder stays: the program started from it outlives this process.
    static bool privateCopy(const QByteArray &bytes, const QString &base, const QString &fileName,
                            QString &path, QString &error);

private:
    bool fetch(const char *path, qint64 maxBytes, QByteArray &body, QString &error) const;

    QString m_site;
    QString m_publicKey;
    UpdaterLimits m_limits;
};

} // namespace App
