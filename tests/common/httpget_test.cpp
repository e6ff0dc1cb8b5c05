// The HTTP requests against a loopback site that answers, stalls, streams for ever, lies about
// its length, cuts its body short or redirects; a POST also keeps the body of another status.

#include "common/httpget.h"
#include "support/loopbacksite.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Common::HttpLimits;
using Common::HttpReply;
using Common::Redirects;
using Outcome = Common::HttpReply::Outcome;
using Behaviour = LoopbackSite::Behaviour;

namespace {

// Both request tables pass this as the body bound of HttpLimits. The bound is inclusive: 1000
// bytes are accepted, 1001 are TooLarge, so the rows are written as Limit and Limit + 1.
constexpr qint64 Limit = 1000;

// Picks the address a GET row asks for. ClosingPort, ShortBody and NotHttp bypass the loopback
// site, so the behaviour and page size in those rows have no effect on the outcome.
enum class Path { Page, Missing, Redirect, ClosingPort, ShortBody, NotHttp };

// Announced and sent bytes of the page that is cut short.
constexpr int AnnouncedBytes = 100;
// Must stay below AnnouncedBytes, or nothing is cut: here the answer ends 88 bytes short. Both
// numbers are also below Limit, so the row ends as a broken transfer and not as TooLarge.
constexpr int SentBytes = 12;

// The announced length is a parameter of its own, not body.size(), so that a row can promise more
// than it sends. Each line in moreHeaders has to bring its own CRLF, because only the blank line
// that closes the head is added after it.
QByteArray rawAnswer(const char *statusLine,
                     qint64 announcedBytes,
                     const QByteArray &body,
                     const QByteArray &moreHeaders = {})
{
    // The QByteArray around statusLine is needed, as two plain C strings cannot be added. Without
    // extra headers the CRLF after the length and the next one meet and form the blank line before
    // the body.
    return "HTTP/1.1 " + QByteArray(statusLine)
           + "\r\nContent-Type: application/octet-stream\r\n"
             "Content-Length: "
           + QByteArray::number(announcedBytes) + "\r\n" + moreHeaders + "\r\n" + body;
}

// A port that answers every whole request with the same bytes and hangs up, keeping the last
// request it was sent.
class ScriptedPort
{
public:
    // A failed listen is not reported here, so a test checks isListening() before it uses the
    // port. The handlers run only while the event loop of the thread that built the port turns.
    explicit ScriptedPort(const QByteArray &answer)
        : m_answer(answer)
    {
        // Port 0 lets the system choose a free one, so tests running side by side do not collide.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One newConnection signal may stand for several waiting sockets, hence the loop. The
            // socket is the context of the inner connection, which therefore ends with it.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    serve(socket);
                });
        });
    }

    bool isListening() const { return m_server.isListening(); }
    QUrl url(const QString &path) const
    {
        // The port number exists only after a successful listen. The path has to start with a
        // slash, since nothing is put between it and the port.
        return QUrl(u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path));
    }
    // Empty until a whole request has arrived; a later request replaces the earlier one.
    const QByteArray &received() const { return m_received; }

private:
    // Runs on each readyRead, as TCP may deliver a request in pieces. It returns without consuming
    // anything until head and body are both complete, so that received() holds the whole request.
    void serve(QTcpSocket *socket)
    {
        // Peeking leaves the bytes in the socket, so the next call sees the request from its start
        // again.
        const QByteArray request = socket->peek(socket->bytesAvailable());
        const qsizetype headEnd = request.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        // Stays 0 for a request without the header, such as a plain GET, which is then complete at
        // its blank line.
        qint64 length = 0;
        for (const QByteArray &line : request.left(headEnd).split('\n')) {
            // 15 is the length of "content-length:". Splitting at the line feed leaves a carriage
            // return behind: "Content-Length: 42\r" gives " 42\r", and trimming makes that 42.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // The 4 is the blank line's CRLF CRLF. With the head ending at 200 and a length of 15, the
        // answer waits for 219 bytes.
        if (request.size() < headEnd + 4 + length)
            return;
        m_received = socket->readAll();
        socket->write(m_answer);
        // Closes only after the queued answer has been sent, so the client gets every byte and
        // then the end of the stream. An abort() here could lose the answer.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_answer;
    QByteArray m_received;
};

struct GetCase
{
    // Also becomes the test's name suffix, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char *name;
    Path path;
    Behaviour behaviour;
    qint64 pageBytes;
    Redirects redirects;
    // Rows that must time out use 300ms to keep the run short; the others get 10s, so that a slow
    // machine does not change their outcome.
    std::chrono::milliseconds timeout;
    Outcome outcome;
    // Is 0 when no status line arrived. A status already received is kept on failure: the dripping
    // body ends as TimedOut with 200.
    int status;
};

// Failure reports name the case, not its bytes.
void PrintTo(const GetCase &c, std::ostream *os)
{
    *os << c.name;
}

class HttpGetTable : public ::testing::TestWithParam<GetCase>
{};

// Builds all the servers for every row and lets the row's path choose one, so no state passes from
// one row to the next.
TEST_P(HttpGetTable, EndsWithTheRightOutcome)
{
    const GetCase &c = GetParam();
    LoopbackSite site;
    ASSERT_TRUE(site.isListening());
    const QByteArray page(c.pageBytes, 'b');
    site.setFile(u"page"_s, page);
    site.setBehaviour(u"page"_s, c.behaviour);
    // The target is the page of the same site, so a followed redirect must end with exactly the
    // page's bytes, while one not followed stops at 302.
    site.setRedirect(u"moved"_s, site.url() + u"/page"_s);

    // A port whose listener closes every connection at once.
    QTcpServer closing;
    ASSERT_TRUE(closing.listen(QHostAddress::LocalHost, 0));
    // abort() drops the connection without an answer, which is why the row expects NetworkError
    // with status 0.
    QObject::connect(&closing, &QTcpServer::newConnection, &closing, [&] {
        while (QTcpSocket *socket = closing.nextPendingConnection())
            socket->abort();
    });

    // A port that answers 200 with a length it does not keep: part of the body, then it hangs up.
    ScriptedPort cutting(rawAnswer("200 OK", AnnouncedBytes, QByteArray(SentBytes, 'b')));
    ASSERT_TRUE(cutting.isListening());

    QUrl url;
    switch (c.path) {
    case Path::Page:
        url = QUrl(site.url() + u"/page"_s);
        break;
    case Path::Missing:
        // No file of this name is set on the site, hence the expected 404.
        url = QUrl(site.url() + u"/yok"_s);
        break;
    case Path::Redirect:
        url = QUrl(site.url() + u"/moved"_s);
        break;
    case Path::ClosingPort:
        url = QUrl(u"http://127.0.0.1:%1/page"_s.arg(closing.serverPort()));
        break;
    case Path::ShortBody:
        url = cutting.url(u"/page"_s);
        break;
    case Path::NotHttp:
        url = QUrl(u"file:///etc/hostname"_s);
        break;
    }

    // The call returns only when the exchange is over, yet the two ports above are served from
    // this same thread. It therefore has to keep the event loop turning while it waits.
    const HttpReply reply = Common::httpGet(url, HttpLimits{c.timeout, Limit}, c.redirects);

    EXPECT_EQ(reply.outcome, c.outcome) << qPrintable(reply.reason());
    EXPECT_EQ(reply.status, c.status);
    // Bytes that did arrive must not leak out of a failure: the cut answer delivers 12 of them and
    // the body still has to be empty.
    if (c.outcome == Outcome::Ok)
        EXPECT_EQ(reply.body, page);
    else
        EXPECT_TRUE(reply.body.isEmpty()) << "a failed GET hands over a body";
    // Compares two booleans, so it checks both ways: a success has no reason and every failure has
    // one.
    EXPECT_EQ(reply.reason().isEmpty(), c.outcome == Outcome::Ok);
}

INSTANTIATE_TEST_SUITE_P(
    Sites,
    HttpGetTable,
    ::testing::Values(
        // name, path, behaviour, page bytes, redirects, time-out | outcome, status
        GetCase{"PageAtTheLimit",
                Path::Page,
                Behaviour::Serve,
                Limit,
                Redirects::NotFollowed,
                10s,
                Outcome::Ok,
                200},
        GetCase{"EmptyPage",
                Path::Page,
                Behaviour::Serve,
                0,
                Redirects::NotFollowed,
                10s,
                Outcome::Ok,
                200},
        GetCase{"PageOneByteAboveTheLimit",
                Path::Page,
                Behaviour::Serve,
                Limit + 1,
                Redirects::NotFollowed,
                10s,
                Outcome::TooLarge,
                200},
        GetCase{"MissingPage",
                Path::Missing,
                Behaviour::Serve,
                10,
                Redirects::NotFollowed,
                10s,
                Outcome::HttpStatus,
                404},
        // the time-out counts the whole exchange, not only a silence
        GetCase{"SiteThatNeverAnswers",
                Path::Page,
                Behaviour::Stall,
                10,
                Redirects::NotFollowed,
                300ms,
                Outcome::TimedOut,
                0},
        GetCase{"BodyThatNeverEnds",
                Path::Page,
                Behaviour::EndlessBody,
                10,
                Redirects::NotFollowed,
                10s,
                Outcome::TooLarge,
                200},
        GetCase{"BodyThatDripsForEver",
                Path::Page,
                Behaviour::Drip,
                10,
                Redirects::NotFollowed,
                300ms,
                Outcome::TimedOut,
                200},
        GetCase{"AnnouncedLengthAboveTheLimit",
                Path::Page,
                Behaviour::HugeLength,
                10,
                Redirects::NotFollowed,
                10s,
                Outcome::TooLarge,
                200},
        GetCase{"RedirectFollowed",
                Path::Redirect,
                Behaviour::Serve,
                10,
                Redirects::Followed,
                10s,
                Outcome::Ok,
                200},
        GetCase{"RedirectNotFollowed",
                Path::Redirect,
                Behaviour::Serve,
                10,
                Redirects::NotFollowed,
                10s,
                Outcome::HttpStatus,
                302},
        GetCase{"ConnectionClosedAtOnce",
                Path::ClosingPort,
                Behaviour::Serve,
                10,
                Redirects::NotFollowed,
                10s,
                Outcome::NetworkError,
                0},
        // a 200 whose body ends before its announced length is a broken download, not a page
        GetCase{"BodyCutShortAfterItsStatus",
                Path::ShortBody,
                Behaviour::Serve,
                10,
                Redirects::NotFollowed,
                10s,
                Outcome::NetworkError,
                200},
        GetCase{"NotAnHttpAddress",
                Path::NotHttp,
                Behaviour::Serve,
                10,
                Redirects::NotFollowed,
                10s,
                Outcome::InvalidAddress,
                0}),
    [](const auto &info) { return std::string(info.param.name); });

struct PostCase
{
    const char *name;
    // The complete raw answer, head included, as rawAnswer() builds it; ScriptedPort sends it
    // unchanged.
    QByteArray answer;
    Outcome outcome;
    int status;
    QByteArray body; // handed over
};

void PrintTo(const PostCase &c, std::ostream *os)
{
    *os << c.name;
}

class HttpPostTable : public ::testing::TestWithParam<PostCase>
{};

// Unlike a GET, a POST hands over the body of an error status, provided it came whole and within
// the limit. The request that was sent is checked in each row too, whatever the answer was.
TEST_P(HttpPostTable, KeepsWholeBodiesOfEveryStatus)
{
    const PostCase &c = GetParam();
    ScriptedPort port(c.answer);
    ASSERT_TRUE(port.isListening());
    // The ç takes two bytes in UTF-8, so the payload has 14 characters but 15 bytes. A
    // Content-Length counted in characters would be one short.
    const QByteArray payload = "<call>ç</call>";

    const HttpReply reply = Common::httpPost(port.url(u"/service"_s),
                                             payload,
                                             "text/xml; charset=utf-8",
                                             {{"SOAPAction", "\"urn:x#call\""}},
                                             HttpLimits{10s, Limit});

    EXPECT_EQ(reply.outcome, c.outcome) << qPrintable(reply.reason());
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.body, c.body);
    const QByteArray request = port.received();
    EXPECT_TRUE(request.startsWith("POST /service HTTP/1.1\r\n")) << request.constData();
    // The line breaks on both sides pin the complete header line, so a charset added twice or a
    // changed value fails. The comparison is case-sensitive.
    EXPECT_TRUE(request.contains("\r\nContent-Type: text/xml; charset=utf-8\r\n"));
    EXPECT_TRUE(request.contains("\r\nSOAPAction: \"urn:x#call\"\r\n"));
    // The payload must follow the blank line directly and be the last thing sent, so nothing may
    // be added or re-encoded.
    EXPECT_TRUE(request.endsWith(QByteArray("\r\n\r\n" + payload)));
}

// The cut rows announce 100 bytes and send 6 or 3. They must lose their partial body whatever the
// status, since half a fault could be taken for a whole one.
INSTANTIATE_TEST_SUITE_P(
    Answers,
    HttpPostTable,
    ::testing::Values(
        // name, answer | outcome, status, body
        PostCase{"Ok", rawAnswer("200 OK", 5, "<ok/>"), Outcome::Ok, 200, "<ok/>"},
        // a service's fault comes with 500: its body is what tells why
        PostCase{"FaultWithItsStatus",
                 rawAnswer("500 Internal Server Error", 8, "<fault/>"),
                 Outcome::HttpStatus,
                 500,
                 "<fault/>"},
        PostCase{"FaultCutShort",
                 rawAnswer("500 Internal Server Error", AnnouncedBytes, "<fault"),
                 Outcome::NetworkError,
                 500,
                 {}},
        PostCase{"OkCutShort",
                 rawAnswer("200 OK", AnnouncedBytes, "<ok"),
                 Outcome::NetworkError,
                 200,
                 {}},
        PostCase{"FaultAboveTheLimit",
                 rawAnswer("500 Internal Server Error", Limit + 1, QByteArray(Limit + 1, 'f')),
                 Outcome::TooLarge,
                 500,
                 {}},
        // a redirect would turn the POST into a GET elsewhere
        PostCase{"RedirectNotFollowed",
                 rawAnswer("302 Found", 0, {}, "Location: http://127.0.0.1:1/elsewhere\r\n"),
                 Outcome::HttpStatus,
                 302,
                 {}}),
    [](const auto &info) { return std::string(info.param.name); });

struct SiteUrlCase
{
    const char *name;
    const char *site;
    const char *url; // "" : invalid
};

void PrintTo(const SiteUrlCase &c, std::ostream *os)
{
    *os << c.name;
}

class SiteUrl : public ::testing::TestWithParam<SiteUrlCase>
{};

TEST_P(SiteUrl, JoinsSiteAndPath)
{
    const QUrl url = Common::siteUrl(QString::fromUtf8(GetParam().site), "/Update.exe");
    // An invalid QUrl turns into an empty string, which is how a row with "" checks for it.
    EXPECT_EQ(url.toString(), QString::fromUtf8(GetParam().url));
}

INSTANTIATE_TEST_SUITE_P(
    Sites,
    SiteUrl,
    ::testing::Values(
        SiteUrlCase{"Plain", "http://h.example:8080", "http://h.example:8080/Update.exe"},
        SiteUrlCase{"TrailingSlashes", " http://h.example// ", "http://h.example/Update.exe"},
        SiteUrlCase{"WithFolder", "https://h.example/b2b/", "https://h.example/b2b/Update.exe"},
        SiteUrlCase{"Empty", "  ", ""},
        SiteUrlCase{"NoHost", "guncelleme", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
