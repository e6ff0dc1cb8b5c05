#include "updatersignature.h"

#include <sodium.h>

namespace App {

namespace {

QByteArray decodeBase64(const QByteArray &text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

} // namespace

bool UpdaterSignature::verify(const QByteArray &file, const QByteArray &signature,
                              const QString &publicKey)
{
    if (sodium_init() < 0)
        return false;
    const QByteArray key = decodeBase64(publicKey.toLatin1());
    if (key.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    const QByteArray sig = signature.size() == crypto_sign_BYTES ? signature : decodeBase64(signature);
    if (sig.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig.constData()),
                                       reinterpret_cast<const unsigned char *>(file.constData()),
                                       quint64(file.size()),
                                       reinterpret_cast<const unsigned char *>(key.constData()))
        == 0;
}

} // namespace App
