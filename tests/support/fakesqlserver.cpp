/*
 * Plays the server's side of a SQL Server login just far enough to learn what a client sends. The
 * constructor starts a thread that listens on a free loopback port, and waits until that port is
 * known. For each connection the thread answers a pre-login if there is one, reads the login
 * message, stores its decoded strings and drops the connection. The list of logins is shared with
 * the test's thread and guarded by a mutex.
 */
#include "fakesqlserver.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <future>

namespace {

constexpr int Wait = 5000; // ms for one packet of a driver that is talking to us
constexpr quint8 PreLogin = 0x12;
constexpr quint8 Login7 = 0x10;
constexpr quint8 Reply = 0x04;

// One message: the payloads of its packets up to the one marked last; type 0 when the
// connection ended first.
struct Message
{
    quint8 type = 0;
    QByteArray payload;
};

// Collects bytes across as many reads as TCP needs, without taking any of the next packet. It
// gives up when one wait brings no data within the limit or the connection ends.
bool readExactly(QTcpSocket &socket, qint64 size, QByteArray &out)
{
    out.clear();
    while (out.size() < size) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(Wait))
            return false;
        out += socket.read(size - out.size());
    }
    return true;
}

Message readMessage(QTcpSocket &socket)
{
    Message message;
    for (;;) {
        QByteArray header;
        if (!readExactly(socket, 8, header))
            return {};
        // The big-endian length at bytes 2 and 3 includes the 8-byte header: 8 means an empty
        // body, and less is malformed and discards the whole message.
        const quint16 length = qFromBigEndian<quint16>(header.constData() + 2);
        QByteArray body;
        if (length < 8 || !readExactly(socket, length - 8, body))
            return {};
        message.type = quint8(header[0]);
        message.payload += body;
        if (quint8(header[1]) & 0x01)
            return message;
    }
}

// The pre-login answer: server version, and encryption not supported.
QByteArray preLoginReply()
{
    QByteArray options;
    const auto option = [&options](quint8 token, quint16 offset, quint16 length) {
        options += char(token);
        options += char(offset >> 8);
        options += char(offset & 0xff);
        options += char(length >> 8);
        options += char(length & 0xff);
    };
    // Offsets count from the start of the option table. Two entries of 5 bytes and the 0xff
    // terminator take 11, so the 6 version bytes start at 11 and the encryption byte at 17.
    option(0x00, 11, 6); // VERSION
    option(0x01, 17, 1); // ENCRYPTION
    options += char(0xff);
    const QByteArray data = options + QByteArray("\x0f\x00\x07\xd0\x00\x00", 6) + char(0x02);
    QByteArray packet(8, '\0');
    packet[0] = char(Reply);
    packet[1] = 0x01;
    qToBigEndian<quint16>(quint16(8 + data.size()), packet.data() + 2);
    packet[6] = 0x01;
    return packet + data;
}

// A string of LOGIN7: offset and length (in UTF-16 units) at the given place of the header.
QString loginString(const QByteArray &login, int at, bool password = false)
{
    if (login.size() < at + 4)
        return {};
    const quint16 offset = qFromLittleEndian<quint16>(login.constData() + at);
    const quint16 length = qFromLittleEndian<quint16>(login.constData() + at + 2);
    // The length counts UTF-16 units, hence the doubling. An offset or length past the end gives a
    // shorter or empty string.
    QByteArray bytes = login.mid(offset, length * 2);
    if (password) {
        // The password travels with each byte's halves swapped and XORed with 0xA5.
        for (char &c : bytes) {
            // Decoding undoes the XOR first, then the swap: 0xB3 becomes 0x16, then 0x61, the
            // letter a.
            const quint8 b = quint8(c) ^ 0xa5;
            c = char(quint8((b << 4) | (b >> 4)));
        }
    }
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                              bytes.size() / 2);
}

} // namespace

FakeSqlServer::FakeSqlServer()
{
    std::promise<quint16> listening;
    std::future<quint16> port = listening.get_future();
    m_thread = std::thread([this, &listening] { serve(listening); });
    m_port = port.get();
}

FakeSqlServer::~FakeSqlServer()
{
    // The flag is checked between connections, so an idle server ends within about 50 ms, while
    // one reading from a client finishes that first.
    m_stop = true;
    m_thread.join();
}

QList<FakeSqlServer::Login> FakeSqlServer::logins() const
{
    const std::lock_guard lock(m_mutex);
    return m_logins;
}

void FakeSqlServer::serve(std::promise<quint16> &listening)
{
    QTcpServer server;
    listening.set_value(server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0);
    while (!m_stop && server.isListening()) {
        if (!server.waitForNewConnection(50))
            continue;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        Message message = readMessage(*socket);
        if (message.type == PreLogin) {
            socket->write(preLoginReply());
            socket->waitForBytesWritten(Wait);
            message = readMessage(*socket);
        }
        if (message.type == Login7) {
            const QByteArray &login = message.payload;
            const std::lock_guard lock(m_mutex);
            // These are places in the fixed part of LOGIN7, counted without the packet header.
            // Storing comes before the close below, so a test whose connect fails from that close
            // finds the login already listed.
            m_logins.append(Login{loginString(login, 36),
                                  loginString(login, 40),
                                  loginString(login, 44, true),
                                  loginString(login, 68)});
        }
        socket->abort();
    }
}
