/*
 * Turns a secret into prefixed base64 text and back, with the Windows data protection calls or, on
 * other systems, a libsodium secret box. On the second path protect() reads the key file and
 * creates it when none exists, while unprotect() only reads it, so text whose key is gone gives no
 * value. Calls share nothing but that key file and the one-time libsodium start-up. Failure shows
 * as an empty array from protect() and as no value from unprotect().
 */
#include "secretprotector.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#if defined(Q_OS_WIN)
#  include <qt_windows.h>
#  include <wincrypt.h>
#else
#  include <cerrno>
#  include <fcntl.h>
#  include <sodium.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace Platform {

namespace {

Q_LOGGING_CATEGORY(lcSecrets, "dealer.platform.secrets")

const auto KeyFileName = u"login.key"_s;

#if defined(Q_OS_WIN)

// Names the scheme in the stored text, so text of the other scheme, "sb1:", is refused before it
// is decoded.
constexpr QByteArrayView DataProtectionPrefix = "dp1:";

QByteArray protectWithSystem(const QByteArray &plain)
{
    DATA_BLOB in{DWORD(plain.size()),
                 reinterpret_cast<BYTE *>(const_cast<char *>(plain.constData()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, L"b2b", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        qCWarning(lcSecrets) << "the secret could not be protected, error" << GetLastError();
        return {};
    }
    const QByteArray blob(reinterpret_cast<const char *>(out.pbData), int(out.cbData));
    // CryptProtectData allocates the output itself; the bytes are copied into blob first, then the
    // system's buffer is released.
    LocalFree(out.pbData);
    return DataProtectionPrefix.toByteArray() + blob.toBase64();
}

std::optional<QString> unprotectWithSystem(const QByteArray &stored)
{
    if (!stored.startsWith(DataProtectionPrefix))
        return std::nullopt;
    // The strict option makes one stray character fail the whole text; the default would skip it
    // and pass on altered bytes.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(DataProtectionPrefix.size()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    QByteArray blob = decoded.decoded;
    DATA_BLOB in{DWORD(blob.size()), reinterpret_cast<BYTE *>(blob.data())};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    const QString secret = QString::fromUtf8(reinterpret_cast<const char *>(out.pbData),
                                             int(out.cbData));
    // This buffer holds the plain secret, so it is wiped while it is still owned, before
    // LocalFree.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return secret;
}

#else

constexpr QByteArrayView SecretBoxPrefix = "sb1:";

bool sodiumReady()
{
    // sodium_init() gives 0 the first time, 1 when already done and -1 on failure, so 0 and 1 both
    // count as ready. The static runs it once, and a failure stays for the life of the process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The key never stays in memory longer than one call.
struct Key
{
    unsigned char bytes[crypto_secretbox_KEYBYTES] = {};
    // Runs on every way out of the caller; a plain memset of a dying object could be optimised
    // away.
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

// Accepts only a regular file of exactly the key's size, 32 bytes; a missing, shorter or longer
// one gives false. After false the key must not be used, as a short read may have filled part of
// it.
bool readKey(const QString &path, Key &key)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info = {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
              && info.st_size == off_t(sizeof key.bytes);
    ok = ok && ::read(fd, key.bytes, sizeof key.bytes) == ssize_t(sizeof key.bytes);
    ::close(fd);
    return ok;
}

// write() may take fewer bytes than asked, so the loop moves on by what was taken: of 32 bytes, a
// first write of 20 leaves 12 for the next round.
bool writeAll(int fd, const unsigned char *data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// A new key is written to a private temporary file and linked into place, so a second process
// starting at the same moment either finds the complete key or makes none of its own.
bool createKey(const QString &directory, const QString &path, Key &key)
{
    if (!QDir().mkpath(directory)) {
        qCWarning(lcSecrets) << "cannot create the key folder" << directory;
        return false;
    }
    // The temporary file sits beside the key because link() cannot cross file systems. mkostemp()
    // replaces the X's in place, so pattern then holds the real name.
    QByteArray pattern = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC); // mode 0600
    if (fd < 0) {
        qCWarning(lcSecrets) << "cannot create the key file in" << directory;
        return false;
    }
    randombytes_buf(key.bytes, sizeof key.bytes);
    // The bytes are flushed to disk before the file gets its final name.
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0
                         && writeAll(fd, key.bytes, sizeof key.bytes) && ::fsync(fd) == 0;
    ::close(fd);
    // Unlike rename(), link() fails with EEXIST instead of replacing a key that is already there.
    const int linked = written ? ::link(pattern.constData(), QFile::encodeName(path).constData())
                               : -1;
    // Saved at once, since unlink() may change errno. It means something only when link() was
    // really called, hence the check of written below.
    const int linkError = errno;
    ::unlink(pattern.constData());
    if (linked == 0)
        return true;
    // Another process linked its key first: that key overwrites the one generated here, so both
    // encrypt under the same key.
    if (written && linkError == EEXIST)
        return readKey(path, key);
    qCWarning(lcSecrets) << "cannot write the key file" << path;
    return false;
}

#endif

} // namespace

SecretProtector::SecretProtector()
    : SecretProtector(defaultKeyDirectory())
{}

SecretProtector::SecretProtector(const QString &keyDirectory)
    : m_keyDirectory(keyDirectory)
{}

QString SecretProtector::defaultKeyDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/b2b"_s;
}

QString SecretProtector::keyFilePath() const
{
    return m_keyDirectory + QLatin1Char('/') + KeyFileName;
}

QByteArray SecretProtector::protect(const QString &secret) const
{
    QByteArray plain = secret.toUtf8();
#if defined(Q_OS_WIN)
    const QByteArray stored = protectWithSystem(plain);
    SecureZeroMemory(plain.data(), size_t(plain.size()));
#else
    QByteArray stored;
    Key key;
    const QString path = keyFilePath();
    if (sodiumReady()
        && (readKey(path, key) || (!QFile::exists(path) && createKey(m_keyDirectory, path, key)))) {
        // The box is the nonce (24 bytes), the authentication tag (16) and the encrypted text. A
        // 10-byte secret makes 50 bytes, which is 68 characters of base64 and 72 with the prefix.
        QByteArray box(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
                           + plain.size(),
                       Qt::Uninitialized);
        auto *nonce = reinterpret_cast<unsigned char *>(box.data());
        // Each call draws a new nonce, so the same secret gives different text every time. Reusing
        // a nonce under one key would break the encryption.
        randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
        crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char *>(plain.constData()),
                              static_cast<unsigned long long>(plain.size()),
                              nonce,
                              key.bytes);
        stored = SecretBoxPrefix.toByteArray() + box.toBase64();
    } else {
        // An existing but unreadable key is left alone: replacing it would lose what it protects.
        qCWarning(lcSecrets) << "no usable key in" << path;
    }
    sodium_memzero(plain.data(), size_t(plain.size()));
#endif
    return stored;
}

std::optional<QString> SecretProtector::unprotect(const QByteArray &stored) const
{
#if defined(Q_OS_WIN)
    return unprotectWithSystem(stored);
#else
    if (!stored.startsWith(SecretBoxPrefix) || !sodiumReady())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(SecretBoxPrefix.size()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    constexpr qsizetype Overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Exactly 40 bytes is allowed: that is a protected empty secret, and it comes back as an empty
    // string, not as no value.
    if (!decoded || decoded.decoded.size() < Overhead)
        return std::nullopt;
    Key key;
    if (!readKey(keyFilePath(), key))
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(decoded.decoded.constData());
    QByteArray plain(decoded.decoded.size() - Overhead, Qt::Uninitialized);
    // The tag is checked first, so a wrong key or a single changed byte ends here.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(decoded.decoded.size())
                                       - crypto_secretbox_NONCEBYTES,
                                   nonce,
                                   key.bytes)
        != 0) {
        return std::nullopt;
    }
    const QString secret = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return secret;
#endif
}

} // namespace Platform
