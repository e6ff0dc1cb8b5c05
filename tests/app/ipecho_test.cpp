#include "app/ipecho.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using App::IpEcho;

namespace {

// An IP-echo site on 127.0.0.1: "/ip" sends the caller on to "/whoami" once, which answers
// with the address as plain text, as the echo services do.
class RedirectingEchoSite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server.route(u"/ip"_s, [this] {
            ++m_ipRequests;
            QHttpServerResponse response(QHttpServerResponse::StatusCode::Found);
            response.setHeader("Location", (url() + u"/whoami"_s).toUtf8());
            return response;
        });
        m_server.route(u"/whoami"_s, [this] {
            ++m_answerRequests;
            return QHttpServerResponse("text/plain", m_body);
        });
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(m_port, 0);
    }

    QString url() const { return u"http://127.0.0.1:%1"_s.arg(m_port); }

    QHttpServer m_server;
    quint16 m_port = 0;
    QByteArray m_body = "203.0.113.7\n";
    int m_ipRequests = 0;
    int m_answerRequests = 0;
};

TEST_F(RedirectingEchoSite, FollowsTheRedirectAndReturnsTheTrimmedAddress)
{
    IpEcho echo(url());
    QString address;
    QString error;
    ASSERT_TRUE(echo.fetch(address, error)) << qPrintable(error);
    EXPECT_EQ(address, u"203.0.113.7"_s);
    EXPECT_TRUE(error.isEmpty());
    // The network stack may repeat a request once when the server drops a fresh connection;
    // what counts is that the redirect was followed to the answer.
    EXPECT_GE(m_ipRequests, 1);
    EXPECT_GE(m_answerRequests, 1);
}

TEST_F(RedirectingEchoSite, SiteWithTrailingSlashAsksTheSamePath)
{
    IpEcho echo(url() + u"/"_s);
    QString address;
    QString error;
    ASSERT_TRUE(echo.fetch(address, error)) << qPrintable(error);
    EXPECT_EQ(address, u"203.0.113.7"_s);
    EXPECT_GE(m_ipRequests, 1);
}

TEST_F(RedirectingEchoSite, MissingPathIsAnErrorWithTurkishText)
{
    IpEcho echo(url() + u"/yok"_s);
    QString address = u"eski"_s;
    QString error;
    EXPECT_FALSE(echo.fetch(address, error));
    EXPECT_TRUE(address.isEmpty());
    EXPECT_TRUE(error.startsWith(u"IP adresi alınamadı"_s)) << qPrintable(error);
}

TEST(IpEcho, EmptySiteIsNotConfigured)
{
    IpEcho echo(u"  "_s);
    EXPECT_FALSE(echo.isConfigured());
    QString address;
    QString error;
    EXPECT_FALSE(echo.fetch(address, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(IpEcho, SiteThatNeverAnswersEndsAtTheTimeOut)
{
    // Accepts the connection and says nothing.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection())
            held << socket;
    });

    IpEcho echo(u"http://127.0.0.1:%1"_s.arg(silent.serverPort()), std::chrono::milliseconds{300});
    QString address;
    QString error;
    EXPECT_FALSE(echo.fetch(address, error));
    EXPECT_EQ(error, u"IP adresi alınamadı (zaman aşımı)."_s);
}

} // namespace
