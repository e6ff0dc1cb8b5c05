#pragma once

#include <QByteArray>
#include <QString>

namespace App {

// The updater is run only when its Ed25519 detached signature, made with the distributor's
// secret key, matches the public key the program was built with.
class UpdaterSignature
{
public:
    // signature: the 64 signature bytes, raw or as base64 text.
    // publicKey: the 32-byte public key as base64 text.
    static bool verify(const QByteArray &file, const QByteArray &signature,
                       const QString &publicKey);
};

} // namespace App
