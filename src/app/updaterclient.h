#pragma once

#include "updatersignature.h"

#include <QByteArray>
#include <QString>

#include <chrono>

namespace App {

// What fetching the updater may cost; every GET ends within the time-out.
struct UpdaterLimits
{
    std::chrono::milliseconds timeout{std::chrono::seconds{60}};
    qint64 maxUpdaterBytes = 64 * 1024 * 1024;
    // The manifest is four short lines; its signature 64 bytes, or 88 as base64 text.
    qint64 maxManifestBytes = 1024;
};

// The updater program of the update site: described by a manifest (file name, version, size,
// SHA-256) that carries an Ed25519 signature, checked against the key the program was built
// with; an updater for an older version than the running one is refused, and one that passes
// is started only as a private copy of the checked bytes.
class UpdaterClient
{
public:
    static constexpr char UpdaterFileName[] = "Update.exe";
    static constexpr char UpdaterPath[] = "/Update.exe";
    static constexpr char ManifestPath[] = "/Update.exe.manifest";
    static constexpr char ManifestSignaturePath[] = "/Update.exe.manifest.sig";

    enum class Check {
        Verified,
        Mismatch,    // the signed manifest describes other bytes than these
        Refused,     // the site's manifest is not one to trust (signature, file, older version):
                     // it says nothing about the bytes
        Unavailable, // the manifest could not be fetched: nothing is known about the bytes
    };

    // site: the update site's address, e.g. "http://guncelleme.example.com".
    // runningVersion: the program's own version, <major>.<minor>.
    UpdaterClient(const QString &site,
                  const QString &publicKey,
                  const QString &runningVersion,
                  const UpdaterLimits &limits);

    // The updater's bytes, fetched and verified; false with a Turkish reason otherwise.
    bool download(QByteArray &updater, QString &error) const;
    // Fetches the manifest and checks the given bytes against it.
    Check verify(const QByteArray &updater, QString &error) const;

    // Writes bytes as <fresh folder>/<fileName>, in a folder made under base that only this user
    // can write (mode 0700), so that no other account can swap the program between the check
    // and its start. The folder stays: the program started from it outlives this process.
    static bool privateCopy(const QByteArray &bytes,
                            const QString &base,
                            const QString &fileName,
                            QString &path,
                            QString &error);

private:
    bool fetch(const char *path, qint64 maxBytes, QByteArray &body, QString &error) const;
    Check fetchManifest(UpdaterManifest &manifest, QString &error) const;

    QString m_site;
    QString m_publicKey;
    QString m_runningVersion;
    UpdaterLimits m_limits;
};

} // namespace App
