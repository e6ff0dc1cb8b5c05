/*
 * Checks App::IpEcho against small servers on the loopback address, so no outside service is
 * needed. The contract is the same throughout: fetch() returns true with a tidy address and an
 * empty error, or false with an empty address and a Turkish error text. The servers live in the
 * test's own thread, so fetch(), which returns only with a result, has to keep events running
 * while it waits. One fixture covers redirects and paths, a mute server covers the time-out, and a
 * table of answers covers what is accepted as an address.
 */
#include "app/ipecho.h"

#include "support/loopbacksite.h"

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
        // The handlers read the port and the body when a request arrives, so the routes can be set
        // before the port is known.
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
        // Port 0 lets the system pick a free port, so parallel runs do not collide; listen()
        // returns 0 when it fails.
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(m_port, 0);
    }

    QString url() const { return u"http://127.0.0.1:%1"_s.arg(m_port); }

    QHttpServer m_server;
    quint16 m_port = 0;
    // The line break at the end is there for fetch() to trim.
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

// Simply joining the parts would ask for "//ip"; the counter shows that the request arrived as
// "/ip".
TEST_F(RedirectingEchoSite, SiteWithTrailingSlashAsksTheSamePath)
{
    IpEcho echo(url() + u"/"_s);
    QString address;
    QString error;
    ASSERT_TRUE(echo.fetch(address, error)) << qPrintable(error);
    EXPECT_EQ(address, u"203.0.113.7"_s);
    EXPECT_GE(m_ipRequests, 1);
}

// No route matches below "/yok", so the server answers with an error status. The address starts
// with an old value to show that a failed fetch() empties it.
TEST_F(RedirectingEchoSite, MissingPathIsAnErrorWithTurkishText)
{
    IpEcho echo(url() + u"/yok"_s);
    QString address = u"eski"_s;
    QString error;
    EXPECT_FALSE(echo.fetch(address, error));
    EXPECT_TRUE(address.isEmpty());
    EXPECT_TRUE(error.startsWith(u"IP adresi alınamadı"_s)) << qPrintable(error);
}

// A site made of blanks counts as none. Calling fetch() all the same is allowed and fails with a
// text.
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
    // Holds the pointers only; the sockets are children of the server and stay open until it is
    // destroyed.
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection())
            held << socket;
    });

    // The short limit keeps the test quick. The exact text below tells a time-out from the other
    // failures.
    IpEcho echo(u"http://127.0.0.1:%1"_s.arg(silent.serverPort()), std::chrono::milliseconds{300});
    QString address;
    QString error;
    EXPECT_FALSE(echo.fetch(address, error));
    EXPECT_EQ(error, u"IP adresi alınamadı (zaman aşımı)."_s);
}

// What the site answers, and what the login may store of it.
struct AnswerCase
{
    // Also becomes part of the gtest name, so it must be unique and made of letters and digits.
    const char *name;
    LoopbackSite::Behaviour behaviour;
    // A byte array rather than a C string, because one case carries a NUL byte.
    QByteArray body;
    QByteArray mimeType;
    const char *address; // nullptr: refused with the error below
    // Each case below sets either the address or the error and leaves the other null.
    const char *error;
};

// Failure reports name the case, not its bytes.
void PrintTo(const AnswerCase &c, std::ostream *os)
{
    *os << c.name;
}

class EchoAnswer : public ::testing::TestWithParam<AnswerCase>
{};

TEST_P(EchoAnswer, OnlyAnAddressIsHandedOn)
{
    const AnswerCase &c = GetParam();
    LoopbackSite site;
    ASSERT_TRUE(site.isListening());
    // The name is the path that IpEcho asks for below the site's address.
    site.setFile(u"ip"_s, c.body, c.mimeType);
    site.setBehaviour(u"ip"_s, c.behaviour);

    // Generous on purpose: the endless body has to be refused for its size, not by running into
    // this limit.
    IpEcho echo(site.url(), std::chrono::seconds{10});
    QString address = u"eski"_s;
    QString error;
    const bool ok = echo.fetch(address, error);

    EXPECT_EQ(ok, c.address != nullptr) << qPrintable(error);
    // A null QString equals an empty one, so for a refused answer this checks that the old value
    // is gone.
    EXPECT_EQ(address, c.address ? QString::fromUtf8(c.address) : QString());
    EXPECT_EQ(error, c.error ? QString::fromUtf8(c.error) : QString());
}

using B = LoopbackSite::Behaviour;
constexpr char Invalid[] = "IP adresi alınamadı (geçersiz yanıt).";
constexpr char TooLarge[] = "IP adresi alınamadı (yanıt çok büyük).";

// The IPv6 case shows that the address is rewritten, not just copied: "2001:DB8:0:0::1" comes back
// as "2001:db8::1". The NUL case gives its length, 11 characters of address plus the NUL and the
// x, because a plain C string would end at the NUL and look like a good address. In the padding
// case the size counts before trimming: 100 blanks and 11 characters make 111 bytes, which is too
// large although a valid address is inside.
INSTANTIATE_TEST_SUITE_P(
    Answers,
    EchoAnswer,
    ::testing::Values(
        AnswerCase{
            "IPv4WithLineEnd", B::Serve, "203.0.113.7\r\n", "text/plain", "203.0.113.7", nullptr},
        AnswerCase{"IPv6", B::Serve, "2001:DB8:0:0::1", "text/plain", "2001:db8::1", nullptr},
        AnswerCase{"HtmlPage",
                   B::Serve,
                   "<html><body>203.0.113.7</body></html>",
                   "text/html",
                   nullptr,
                   Invalid},
        AnswerCase{"AddressFollowedByMarkup",
                   B::Serve,
                   "203.0.113.7<script>",
                   "text/plain",
                   nullptr,
                   Invalid},
        AnswerCase{
            "TwoAddresses", B::Serve, "203.0.113.7, 198.51.100.2", "text/plain", nullptr, Invalid},
        AnswerCase{"AddressWithInnerLineBreak",
                   B::Serve,
                   "203.0.113.7\nX-Evil: 1",
                   "text/plain",
                   nullptr,
                   Invalid},
        AnswerCase{"NulByteAfterTheAddress",
                   B::Serve,
                   QByteArray("203.0.113.7\0x", 13),
                   "text/plain",
                   nullptr,
                   Invalid},
        AnswerCase{"ScopedAddress", B::Serve, "fe80::1%eth0", "text/plain", nullptr, Invalid},
        AnswerCase{"Hostname", B::Serve, "localhost", "text/plain", nullptr, Invalid},
        AnswerCase{"EmptyBody", B::Serve, "", "text/plain", nullptr, Invalid},
        AnswerCase{"AddressAfterMuchPadding",
                   B::Serve,
                   QByteArray(100, ' ') + "203.0.113.7",
                   "text/plain",
                   nullptr,
                   TooLarge},
        AnswerCase{"BodyThatNeverEnds", B::EndlessBody, "", "text/plain", nullptr, TooLarge}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
