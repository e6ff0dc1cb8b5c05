// A local update site for the client's updater fetch and its signature check.
//
//   b2b-updatesite keygen <secret-key-file>
//       makes an Ed25519 key pair, writes the secret key (base64, mode 0600) and prints the
//       public key for the build: cmake -DB2B_UPDATER_PUBLIC_KEY=<printed key>
//   b2b-updatesite sign <file> <secret-key-file>
//       writes <file>.sig, the 64-byte detached signature the client checks
//   b2b-updatesite serve <folder> [port]
//       serves every file of <folder> at "/<name>" on 127.0.0.1 (port 0 or none: a free one)
//       and prints the address for b2b.ini: [Update] Site=<printed address>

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
             "       b2b-updatesite sign <file> <secret-key-file>\n"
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

int sign(const QString &path, const QString &secretKeyFile)
{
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
    const QByteArray data = file.readAll();
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(data.constData()),
                         quint64(data.size()),
                         reinterpret_cast<const unsigned char *>(secretKey.constData()));
    sodium_memzero(secretKey.data(), size_t(secretKey.size()));
    QFile sigFile(path + u".sig"_s);
    if (!sigFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || sigFile.write(signature) < 0) {
        err() << "cannot write " << sigFile.fileName() << ": " << sigFile.errorString() << '\n';
        return 1;
    }
    out() << sigFile.fileName() << '\n';
    return 0;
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
    if (args.size() == 3 && args[0] == u"sign"_s)
        return sign(args[1], args[2]);
    if ((args.size() == 2 || args.size() == 3) && args[0] == u"serve"_s) {
        bool ok = true;
        const uint port = args.size() == 3 ? args[2].toUInt(&ok) : 0;
        if (!ok || port > 65535)
            return usage();
        return serve(app, args[1], quint16(port));
    }
    return usage();
}
