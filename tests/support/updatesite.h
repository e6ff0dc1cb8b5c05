#pragma once

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QString>

// An update site on 127.0.0.1 and a free port: serves the files it is given at "/<name>",
// answers 404 for anything else and counts the requests of every path.
class UpdateSite
{
public:
    UpdateSite();

    bool isListening() const { return m_port != 0; }
    // "http://127.0.0.1:<port>", the value of the update site setting.
    QString url() const;

    void setFile(const QString &name, const QByteArray &body) { m_files.insert(name, body); }
    void removeFile(const QString &name) { m_files.remove(name); }
    int requests(const QString &name) const { return m_requests.value(name); }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<QString, QByteArray> m_files;
    QHash<QString, int> m_requests;
};
