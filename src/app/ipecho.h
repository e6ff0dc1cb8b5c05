#pragma once

#include <QNetworkAccessManager>
#include <QString>

#include <chrono>

namespace App {

// Asks the IP-echo site for the caller's public IP address: an HTTP GET of "/ip" whose body is
// the address as plain text. Redirects are followed. The caller waits in a local event loop,
// as the login does, until the answer or the time-out.
class IpEcho
{
public:
    static constexpr char Path[] = "/ip";
    static constexpr auto DefaultTimeout = std::chrono::seconds{15};

    // site: the IP-echo site's address, e.g. "https://ip.example.com"; empty: not configured.
    explicit IpEcho(const QString &site, std::chrono::milliseconds timeout = DefaultTimeout);

    bool isConfigured() const { return !m_site.trimmed().isEmpty(); }

    // The trimmed body of the answer; false with a Turkish error text when the site could not
    // be asked or did not answer with 200 in time.
    bool fetch(QString &address, QString &error);

private:
    QString m_site;
    std::chrono::milliseconds m_timeout;
    QNetworkAccessManager m_network;
};

} // namespace App
