#pragma once

#include "common/httpget.h"

#include <QString>

#include <chrono>

namespace App {

// Asks the IP-echo site for the caller's public IP address: an HTTP GET of "/ip" whose body is
// the address as plain text. Redirects are followed. The caller waits in a local event loop,
// as the login does, until the answer or the time-out. Only an address goes further: the body
// is small, parsed as an IPv4 or IPv6 address and handed on in its canonical text.
class IpEcho
{
public:
    static constexpr char Path[] = "/ip";
    static constexpr auto DefaultTimeout = std::chrono::seconds{15};
    // The longest address text (IPv6 with an embedded IPv4 part) is 45 characters; a little
    // room for blanks and a line end.
    static constexpr qint64 MaxBodyBytes = 64;

    // site: the IP-echo site's address, e.g. "https://ip.example.com"; empty: not configured.
    explicit IpEcho(const QString &site, std::chrono::milliseconds timeout = DefaultTimeout);

    bool isConfigured() const { return !m_site.trimmed().isEmpty(); }

    // The address the site saw; false with a Turkish error text when the site could not be
    // asked, did not answer with 200 in time, or answered with anything but one address.
    bool fetch(QString &address, QString &error) const;

private:
    QString m_site;
    std::chrono::milliseconds m_timeout;
};

} // namespace App
