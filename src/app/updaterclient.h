#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>

namespace App {

// Fetches the updater and its signature from the update site with plain HTTP GETs. Each fetch
// blocks its caller in a local event loop until the reply is complete, as the start-up
// sequence expects.
class UpdaterClient
{
public:
    static constexpr char UpdaterPath[] = "/Update.exe";
    static constexpr char SignaturePath[] = "/Update.exe.sig";

    // site: the update site's address, e.g. "http://guncelleme.example.com"
    explicit UpdaterClient(const QString &site);

    // GET site + path into body; false with error set (HTTP status included) when it failed.
    bool fetch(const char *path, QByteArray &body, QString &error);

private:
    QString m_site;
    QNetworkAccessManager m_network;
};

} // namespace App
