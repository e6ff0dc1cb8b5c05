/*
 * Asks a web site for an IP address and accepts the reply only when its whole body is one address.
 * fetch passes three gates in turn, a valid URL, a successful request and a body that parses, and
 * each failure ends it with a Turkish message.
 */
#include "ipecho.h"

#include <QAbstractSocket>
#include <QHostAddress>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace App {

namespace {

QString failure(const QString &reason)
{
    return u"IP adresi alınamadı (%1)."_s.arg(reason);
}

} // namespace

IpEcho::IpEcho(const QString &site, std::chrono::milliseconds timeout)
    : m_site(site)
    , m_timeout(timeout)
{}

bool IpEcho::fetch(QString &address, QString &error) const
{
    // Both outputs are cleared first, so a false return leaves no old address behind and a true
    // one no old error.
    address.clear();
    error.clear();
    const QUrl url = Common::siteUrl(m_site, Path);
    if (!url.isValid()) {
        error = u"IP adresi sorgulanacak site tanımlı değil."_s;
        return false;
    }
    const Common::HttpReply reply = Common::httpGet(url,
                                                    Common::HttpLimits{m_timeout, MaxBodyBytes},
                                                    Common::Redirects::Followed);
    if (!reply.ok()) {
        error = failure(reply.reason());
        return false;
    }
    // A page, a script or a list is not an address; what is stored is the parsed address in its
    // own canonical form, never the site's bytes.
    const QString text = QString::fromLatin1(reply.body).trimmed();
    QHostAddress parsed;
    // Tests the raw bytes, before trimming: an empty body or a zero byte is refused, while a line
    // end after the address is allowed and trimmed off.
    const bool plainAscii = !reply.body.isEmpty()
                            && std::all_of(reply.body.cbegin(), reply.body.cend(), [](char c) {
                                   return c > 0
                                          && (c >= ' ' || c == '\n' || c == '\r' || c == '\t');
                               });
    // The order matters: setAddress fills parsed, and the scope and protocol tests read it. An
    // IPv6 address with a scope suffix is refused although it parses.
    if (!plainAscii || !parsed.setAddress(text) || !parsed.scopeId().isEmpty()
        || (parsed.protocol() != QAbstractSocket::IPv4Protocol
            && parsed.protocol() != QAbstractSocket::IPv6Protocol)) {
        error = failure(u"geçersiz yanıt"_s);
        return false;
    }
    address = parsed.toString();
    return true;
}

} // namespace App
