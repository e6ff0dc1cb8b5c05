#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Platform {

// Keeps a secret, such as the remembered password in Login.ini, readable only by the user who
// stored it. Windows: the user's data protection of the system. Elsewhere: an authenticated
// secret box under a random per-user key kept in a file only the user may read (mode 0600).
// The stored form is printable text: a scheme prefix, then base64.
class SecretProtector
{
public:
    // The key file lives in the user's configuration folder.
    SecretProtector();
    // The key file lives in the given folder (tests use a temporary one).
    explicit SecretProtector(const QString &keyDirectory);

    // The text to store; empty when the secret could not be protected (no key could be made).
    // The key file is created on first use.
    QByteArray protect(const QString &secret) const;
    // No value for anything this user cannot read back: another user's or computer's text,
    // damaged text, a key file that is gone or damaged, an empty entry.
    std::optional<QString> unprotect(const QByteArray &stored) const;

    QString keyFilePath() const;
    static QString defaultKeyDirectory();

private:
    QString m_keyDirectory;
};

} // namespace Platform
