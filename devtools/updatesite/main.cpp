// A local update site for the client's updater fetch and its manifest check.
//
//   b2b-updatesite keygen <secret-key-file>
//       makes an Ed25519 key pair, writes the secret key (base64, mode 0600) and prints the
//       public key for the build: cmake -DB2B_UPDATER_PUBLIC_KEY=<printed key>
//   b2b-updatesite sign <file> <version> <secret-key-file>
//       writes <file>.manifest (file name, the program version the updater brings, size and
//       SHA-256 of <file>) and <file>.manifest.sig, the 64-byte detached signature of the
//       manifest that the client checks; the client refuses a version older than its own
//   b2b-updatesite serve <folder> [port]
//       serves every file of <folder> at "/<name>" on 127.0.0.1 (port 0 or none: a free one)
//       and prints the address for b2b.ini: [Update] Site=<printed address>

#include "app/updatersignature.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QTextStream>

#include <sodium.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage()
{
    err() << "usage: b2b-updatesite keygen <secret-key-file>\n"
             "       b2b-updatesite sign <file> <version> <secret-key-file>\n"
             "       b2b-updatesite serve <folder> [port]\n";
    return 2;
}

int keygen(const QString &secretKeyFile)
{
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey(crypto_sign_SECRETKEYBYTES, '\0');
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                        reinterpret_cast<unsigned char *>(secretKey.data()));
    QFile file(secretKeyFile);
    if (file.exists()) {
        err() << secretKeyFile << " exists already; it is not overwritten.\n";
        return 1;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || file.write(secretKey.toBase64() + '\n') < 0) {
        err() << "cannot write " << secretKeyFile << ": " << file.errorString() << '\n';
        return 1;
    }
    sodium_memzero(secretKey.data(), size_t(secretKey.size()));
    out() << publicKey.toBase64() << '\n';
    return 0;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size()) {
        err() << "cannot write " << path << ": " << file.errorString() << '\n';
        return false;
    }
    out() << path << '\n';
    return true;
}

int sign(const QString &path, const QString &version, const QString &secretKeyFile)
{
    if (!App::UpdaterSignature::compareVersions(version, version)) {
        err() << version << " is no <major>.<minor> version.\n";
        return 1;
    }
    QFile keyFile(secretKeyFile);
    if (!keyFile.open(QIODevice::ReadOnly)) {
        err() << "cannot read " << secretKeyFile << ": " << keyFile.errorString() << '\n';
        return 1;
    }
    QByteArray secretKey = QByteArray::fromBase64(keyFile.readAll().trimmed());
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES) {
        err() << secretKeyFile << " holds no secret key.\n";
        return 1;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << "cannot read " << path << ": " << file.errorString() << '\n';
        return 1;
    }
    const QByteArray manifest
        = App::UpdaterManifest::of(QFileInfo(path).fileName(), version, file.readAll()).text();
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()),
                         nullptr,
                         reinterpret_cast<const unsigned char *>(manifest.constData()),
                         quint64(manifest.size()),
                         reinterpret_cast<const unsigned char *>(secretKey.constData()));
    sodium_memzero(secretKey.data(), size_t(secretKey.size()));
    return writeFile(path + u".manifest"_s, manifest)
                   && writeFile(path + u".manifest.sig"_s, signature)
               ? 0
               : 1;
}

int serve(QCoreApplication &app, const QString &folder, quint16 port)
{
    const QDir root(folder);
    if (!root.exists()) {
        err() << folder << " does not exist.\n";
        return 1;
    }
    QHttpServer server;
    // One path segment: "/<name>" can only name a file directly inside the folder.
    server.route(u"/<arg>"_s, [root](const QString &name, const QHttpServerRequest &request) {
        QFile file(root.filePath(name));
        const bool found = !name.startsWith(u'.') && QFileInfo(file).isFile()
                           && file.open(QIODevice::ReadOnly);
        err() << request.url().path() << (found ? " 200" : " 404") << Qt::endl;
        if (!found)
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse("application/octet-stream", file.readAll());
    });
    const quint16 bound = server.listen(QHostAddress::LocalHost, port);
    if (bound == 0) {
        err() << "cannot listen on 127.0.0.1:" << port << '\n';
        return 1;
    }
    out() << "http://127.0.0.1:" << bound << Qt::endl;
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (sodium_init() < 0) {
        err() << "libsodium cannot be initialised.\n";
        return 1;
    }
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == u"keygen"_s)
        return keygen(args[1]);
    if (args.size() == 4 && args[0] == u"sign"_s)
        return sign(args[1], args[2], args[3]);
    if ((args.size() == 2 || args.size() == 3) && args[0] == u"serve"_s) {
        bool ok = true;
        const uint port = args.size() == 3 ? args[2].toUInt(&ok) : 0;
        if (!ok || port > 65535)
            return usage();
        return serve(app, args[1], quint16(port));
    }
    return usage();
}
