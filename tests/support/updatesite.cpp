/*
 * Serves m_files from memory over local HTTP, with a port the system picks (port 0 asks for that).
 */
#include "updatesite.h"

#include <QHostAddress>
#include <QHttpServerResponse>

using namespace Qt::StringLiterals;

UpdateSite::UpdateSite()
{
    m_server.route(u"/<arg>"_s, [this](const QString &name) {
        // Counted before the lookup, so requests answered with 404 count too.
        ++m_requests[name];
        const auto file = m_files.constFind(name);
        if (file == m_files.constEnd())
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse("application/octet-stream", *file);
    });
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
}

QString UpdateSite::url() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_port);
}
