// The web hosts' loopback socket without a web engine: the handshake it
// takes and the ones it refuses (token, Host, Origin, bounds), reads answered
// in order from the admitted buffers, the client frames it closes on, and a
// withdrawn token.
#include "platform/web/pagesocket.h"
#include "platform/web/webbridge.h"

#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

#include <cstring>
#include <memory>

using namespace tolv::platform::web;

namespace {

// Milliseconds. An upper bound for each wait on the server; the waits end as soon as what they
// wait for happens.
constexpr int kWait = 10000;
const QByteArray kOrigin = "zevo-host://own.test";
// answer() looks for the accept value that belongs to this very key, so the two constants can only
// change together.
const QByteArray kKey = "dGhlIHNhbXBsZSBub25jZQ==";

// A client frame as a browser sends it: final, masked.
QByteArray clientFrame(int opcode, const QByteArray& payload, bool masked = true, bool final = true)
{
    QByteArray frame;
    // The top bit marks the final frame and the low four bits hold the opcode: a final text frame
    // starts with 0x81, an unfinished one with 0x01.
    frame.append(char((final ? 0x80 : 0) | opcode));
    // A fixed mask keeps the frames the same from run to run. None of its bytes is zero, so a
    // payload that was not unmasked differs from the original in each byte.
    const char mask[4] = {0x11, 0x22, 0x33, 0x44};
    if (payload.size() < 126) {
        frame.append(char((masked ? 0x80 : 0) | payload.size()));
    } else {
        // 126 in the length bits means that the real length follows in two bytes, high byte first:
        // 200 is written as 0x00 0xc8. The 64-bit form is not written, so payloads must stay below
        // 65536 bytes.
        frame.append(char((masked ? 0x80 : 0) | 126));
        frame.append(char(payload.size() >> 8));
        frame.append(char(payload.size() & 0xff));
    }
    if (masked)
        frame.append(mask, 4);
    // The mask repeats every four bytes, counted from the start of the payload; the server undoes
    // it with the same XOR.
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame.append(masked ? char(payload.at(i) ^ mask[i % 4]) : payload.at(i));
    return frame;
}

// An empty origin leaves the header out altogether. Lines passed in extra have to bring their own
// CRLF, since only the closing blank line is added after them.
QByteArray handshake(const QByteArray& path, const QByteArray& host, const QByteArray& origin,
                     const QByteArray& extra = QByteArray())
{
    QByteArray head = "GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: " + kKey + "\r\nSec-WebSocket-Version: 13\r\n";
    if (!origin.isEmpty())
        head += "Origin: " + origin + "\r\n";
    return head + extra + "\r\n";
}

// A client of the server's port.
struct Client {
    // Used with the blocking waitFor calls only, so the tests need no event loop for it.
    QTcpSocket socket;
    // Bytes received but not used yet. answer() and frame() share it, so frames that arrive
    // together with the handshake's answer are not lost.
    QByteArray in;

    bool open(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(kWait);
    }
    // The status line of the answer to a request head.
    QByteArray answer(const QByteArray& head)
    {
        socket.write(head);
        QElapsedTimer clock;
        clock.start();
        while (!in.contains("\r\n\r\n") && clock.elapsed() < kWait) {
            // Short waits let the loop look at the clock and the connection's state again. What
            // came in just before a close is picked up after the loop.
            if (socket.waitForReadyRead(100))
                in += socket.readAll();
            if (socket.state() != QAbstractSocket::ConnectedState)
                break;
        }
        in += socket.readAll();
        const qsizetype end = in.indexOf("\r\n\r\n");
        // No complete head came, because of a timeout or a close; the empty result equals no
        // expected status, so the comparison in the test fails.
        if (end < 0)
            return QByteArray();
        const QByteArray status = in.left(in.indexOf("\r\n"));
        // A 101 with a wrong accept value would be dropped by a browser. The text returned for it
        // matches no expected status and names the reason in the test's output.
        if (status.contains(" 101 ") && !in.left(end).contains("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo="))
            return "101 without the right accept";
        // Takes the blank line away too, so that the next byte in the buffer is the first of a
        // frame.
        in.remove(0, end + 4);
        return status;
    }
    // The next server frame: opcode and payload; opcode -1 when the
    // connection closed first.
    std::pair<int, QByteArray> frame()
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (in.size() >= 2) {
                const int opcode = in.at(0) & 0x0f;
                int length = in.at(1) & 0x7f;
                int at = 2;
                if (length == 126 && in.size() >= 4) {
                    length = (uchar(in.at(2)) << 8) | uchar(in.at(3));
                    at = 4;
                }
                if (length < 126 && in.size() >= at + length) {
                    const QByteArray payload = in.mid(at, length);
                    in.remove(0, at + length);
                    return {opcode, payload};
                }
            }
            // -2 tells a server that stayed silent apart from one that closed, which gives -1.
            if (clock.elapsed() > kWait)
                return {-2, QByteArray()};
            // A closed connection counts only once its buffered bytes are used up; otherwise a
            // close frame sent just before the disconnect would be missed.
            if (socket.state() != QAbstractSocket::ConnectedState && !socket.bytesAvailable())
                return {-1, QByteArray()};
            if (socket.waitForReadyRead(100) || socket.bytesAvailable())
                in += socket.readAll();
        }
    }
    // The client never disconnects by itself here, so leaving the connected state is the server's
    // doing. Also true when that happened before the call.
    bool closedByServer()
    {
        QElapsedTimer clock;
        clock.start();
        while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < kWait)
            socket.waitForDisconnected(100);
        return socket.state() != QAbstractSocket::ConnectedState;
    }
};

QByteArray closeCode(int code)
{
    // The code goes high byte first, as in a close frame's payload: 1002 is 0x03ea and becomes
    // 0x03 0xea.
    return QByteArray(1, char(code >> 8)) + char(code & 0xff);
}

} // namespace

// The tests share one server, one admission and one buffer of 8 bytes, all set up in initTestCase.
// A test that changes the buffer has to put its content back, and one that withdraws a token has
// to admit its own, or the tests after it fail.
class TestPageSocket : public QObject {
    Q_OBJECT

    std::shared_ptr<PageSocketServer> server_;
    std::shared_ptr<SharedBuffers> buffers_ = std::make_shared<SharedBuffers>();
    QByteArray token_;
    // Borrowed from the buffer's entry in buffers_; the tests write through it but do not free it.
    void* memory_ = nullptr;

    QByteArray path(const QByteArray& token) const { return "/__zevo/socket/" + token; }
    // The Host header must name the port the server really listens on, so it is asked for and not
    // written down as a constant.
    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(server_->port()); }

private slots:
    void initTestCase()
    {
        // The server runs on its own thread; these tests block on their
        // sockets meanwhile.
        server_ = PageSocketServer::shared();
        QVERIFY(server_);
        QVERIFY(server_->port() > 0);
        QCOMPARE(PageSocketServer::shared(), server_); // one for the process
        const SharedBuffers::Entry* entry = buffers_->create(8, QStringLiteral("{}"), false);
        QVERIFY(entry);
        memory_ = entry->memory;
        // Eight different letters, so a wrong offset or length shows in the bytes that come back.
        std::memcpy(memory_, "ABCDEFGH", 8);
        token_ = server_->admit(buffers_, kOrigin);
        QCOMPARE(token_.size(), 32);
        QCOMPARE(server_->address(token_),
                 QStringLiteral("ws://127.0.0.1:%1/__zevo/socket/%2").arg(server_->port()).arg(QString::fromLatin1(token_)));
        // A token stands for one admission: the same buffers and the same origin admitted again
        // get another one.
        QVERIFY(server_->admit(buffers_, kOrigin) != token_);
    }

    void cleanupTestCase() { server_->withdraw(token_); }

    void parsing_data()
    {
        // The last two columns keep two stages apart. A head can be readable HTTP and still be no
        // upgrade; then read is true and the token is empty.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QByteArray>("token");
        const QByteArray token(32, 'a');
        const QByteArray good = handshake("/__zevo/socket/" + token, "127.0.0.1:9", kOrigin);
        // The four bytes cut off are the CRLF CRLF at the end, since the parser takes the head
        // without its blank line.
        QTest::newRow("good") << good.chopped(4) << true << token;
        QTest::newRow("lower-case names") << good.chopped(4).replace("Upgrade: websocket", "upgrade: WebSocket") << true
                                          << token;
        // Connection is a list of names, so the upgrade has to be found among others and not by
        // comparing the whole value.
        QTest::newRow("connection list") << good.chopped(4).replace("Connection: Upgrade", "Connection: keep-alive, Upgrade")
                                         << true << token;
        QTest::newRow("POST") << good.chopped(4).replace("GET ", "POST ") << true << QByteArray();
        QTest::newRow("HTTP/1.0") << good.chopped(4).replace("HTTP/1.1", "HTTP/1.0") << true << QByteArray();
        QTest::newRow("version 8") << good.chopped(4).replace("Version: 13", "Version: 8") << true << QByteArray();
        // Valid base64, but eight characters with one pad make 5 bytes where a key has 16.
        QTest::newRow("short key") << good.chopped(4).replace(kKey, "c2hvcnQ=") << true << QByteArray();
        QTest::newRow("upper-case token") << good.chopped(4).replace(token, QByteArray(32, 'A')) << true << QByteArray();
        QTest::newRow("short token") << good.chopped(4).replace(token, QByteArray(31, 'a')) << true << QByteArray();
        // Both prefixes are 15 characters long, so the path keeps its length and only a comparison
        // of the text can refuse it.
        QTest::newRow("other path") << good.chopped(4).replace("/__zevo/socket/", "/__zevo/sockets") << true
                                    << QByteArray();
        // Refused while reading: with two Host headers it would be open which of them the later
        // check goes by.
        QTest::newRow("host twice") << good.chopped(4) + "\r\nHost: evil.example" << false << QByteArray();
        QTest::newRow("no colon") << good.chopped(4) + "\r\nbroken" << false << QByteArray();
        QTest::newRow("not http") << QByteArray("hello there") << false << QByteArray();
    }

    void parsing()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, read);
        QFETCH(QByteArray, token);
        SocketRequest request;
        QCOMPARE(parseSocketRequest(head, &request), read);
        if (read)
            QCOMPARE(upgradeToken(request), token);
    }

    void hostsAndReads()
    {
        QVERIFY(hostNamesLoopback("127.0.0.1:8080", 8080));
        QVERIFY(hostNamesLoopback("LocalHost:8080", 8080));
        QVERIFY(!hostNamesLoopback("127.0.0.1:8081", 8080));
        QVERIFY(!hostNamesLoopback("127.0.0.1", 8080));
        QVERIFY(!hostNamesLoopback("evil.example:8080", 8080));
        QVERIFY(!hostNamesLoopback("127.0.0.2:8080", 8080));
        QVERIFY(!hostNamesLoopback("[::1]:8080", 8080));
        SocketRead read;
        QVERIFY(parseSocketRead("3 64 1382416", &read));
        QCOMPARE(read.id, 3);
        QCOMPARE(read.offset, qint64(64));
        QCOMPARE(read.length, qint64(1382416));
        // In turn: a number missing, two blanks, a sign, a blank at the end, a letter, an id one
        // past the largest int (2147483647), and a length of 16 digits where 15 are the most.
        for (const char* bad : {"3 64", "3  64 1", "-3 64 1", "3 64 1 ", "a 1 1", "2147483648 0 1", "1 0 1234567890123456"})
            QVERIFY2(!parseSocketRead(bad, &read), bad);
        // 0x82 is a final binary frame. 5 fits the length byte itself; 300 is 0x012c in two bytes
        // after 0x7e; 70000 is 0x11170 in eight bytes after 0x7f. The sizes are given because the
        // last head contains zero bytes.
        QCOMPARE(serverFrameHead(2, 5), QByteArray("\x82\x05", 2));
        QCOMPARE(serverFrameHead(2, 300), QByteArray("\x82\x7e\x01\x2c", 4));
        QCOMPARE(serverFrameHead(2, 70000), QByteArray("\x82\x7f\0\0\0\0\0\x01\x11\x70", 10));
    }

    void frames()
    {
        SocketFrames frames;
        std::vector<SocketFrames::Message> out;
        // Two frames, the second arriving in pieces.
        const QByteArray both = clientFrame(1, "1 0 8") + clientFrame(9, "hi");
        // The second frame has 8 bytes: two of head, four of mask, two of payload. Holding back 3
        // cuts it inside the mask, so feed must keep the first 5 and report no error.
        QVERIFY(frames.feed(QByteArrayView(both).first(both.size() - 3), &out));
        QCOMPARE(out.size(), std::size_t(1));
        QVERIFY(frames.feed(QByteArrayView(both).last(3), &out));
        // feed adds to the list and does not clear it, so the first message is still there.
        QCOMPARE(out.size(), std::size_t(2));
        QCOMPARE(out[0].opcode, 1);
        QCOMPARE(out[0].payload, QByteArray("1 0 8"));
        QCOMPARE(out[1].opcode, 9);
        QCOMPARE(out[1].payload, QByteArray("hi"));

        // One row for each way to fail. Opcode 0 continues an earlier message and so counts as a
        // fragment even when final; 126 bytes is one more than allowed; opcode 3 has no meaning in
        // WebSocket.
        const struct {
            QByteArray bytes;
            SocketFrames::Error error;
        } refused[] = {
            {clientFrame(1, "1 0 8", false), SocketFrames::Error::Unmasked},
            {clientFrame(1, "1 0 8", true, false), SocketFrames::Error::Fragmented},
            {clientFrame(0, "1 0 8"), SocketFrames::Error::Fragmented},
            {clientFrame(1, QByteArray(126, '1')), SocketFrames::Error::TooLong},
            {clientFrame(3, "x"), SocketFrames::Error::BadOpcode},
        };
        for (const auto& row : refused) {
            SocketFrames each;
            out.clear();
            // The good frame behind the bad one arrives in the same call and still must not come
            // out.
            QVERIFY(!each.feed(row.bytes + clientFrame(1, "1 0 8"), &out));
            QCOMPARE(each.error(), row.error);
            QVERIFY(out.empty());
            // The refusal lasts: later calls fail as well, even with a faultless frame.
            QVERIFY(!each.feed(clientFrame(1, "1 0 8"), &out)); // nothing after it
        }
    }

    void refusedHandshakes_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("status");
        // 403 answers a proper upgrade that is not admitted, 400 a request that does not get as
        // far as that question.
        QTest::newRow("unknown token") << QByteArray("token") << QByteArray("HTTP/1.1 403 Forbidden");
        QTest::newRow("other host name") << QByteArray("host") << QByteArray("HTTP/1.1 403 Forbidden");
        QTest::newRow("other port") << QByteArray("port") << QByteArray("HTTP/1.1 403 Forbidden");
        QTest::newRow("other origin") << QByteArray("origin") << QByteArray("HTTP/1.1 403 Forbidden");
        QTest::newRow("no origin") << QByteArray("no origin") << QByteArray("HTTP/1.1 403 Forbidden");
        QTest::newRow("no upgrade") << QByteArray("plain") << QByteArray("HTTP/1.1 400 Bad Request");
        QTest::newRow("head over 8 KiB") << QByteArray("long") << QByteArray("HTTP/1.1 400 Bad Request");
    }

    void refusedHandshakes()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, status);
        // Each kind changes a single thing in this good request, so a refusal can have only that
        // one cause. The token of zeros has the right form and fails only when it is looked up;
        // the 9000 filler bytes alone exceed the 8192 allowed.
        QByteArray head = handshake(path(token_), host(), kOrigin);
        if (kind == "token")
            head = handshake(path(QByteArray(32, '0')), host(), kOrigin);
        else if (kind == "host")
            head = handshake(path(token_), "evil.example:" + QByteArray::number(server_->port()), kOrigin);
        else if (kind == "port")
            head = handshake(path(token_), "127.0.0.1:1", kOrigin);
        else if (kind == "origin")
            head = handshake(path(token_), host(), "https://evil.example");
        else if (kind == "no origin")
            head = handshake(path(token_), host(), QByteArray());
        else if (kind == "plain")
            head = "GET " + path(token_) + " HTTP/1.1\r\nHost: " + host() + "\r\n\r\n";
        else if (kind == "long")
            head = handshake(path(token_), host(), kOrigin, "X-Filler: " + QByteArray(9000, 'x') + "\r\n");
        Client client;
        QVERIFY(client.open(server_->port()));
        QCOMPARE(client.answer(head), status);
        QVERIFY(client.closedByServer());
    }

    // Reads are answered in order with the bytes as they are; a range
    // outside a buffer and an unknown buffer with an empty message; pings
    // with pongs; a close with a close.
    void reads()
    {
        Client client;
        QVERIFY(client.open(server_->port()));
        QCOMPARE(client.answer(handshake(path(token_), host(), kOrigin)), QByteArray("HTTP/1.1 101 Switching Protocols"));
        // initTestCase makes the only buffer, so the first entry is the one whose letters are
        // compared below.
        const int id = buffers_->entries().front().id;
        const QByteArray ask = QByteArray::number(id);
        // Five frames in one write, so the order of the answers is the server's own. Of the 8
        // bytes "2 3" gives CDE, while "0 9" ends one byte past them. Answers carry no id, so a
        // failed read needs its empty message to keep the page's count right.
        client.socket.write(clientFrame(1, ask + " 2 3") + clientFrame(1, ask + " 0 9") + clientFrame(1, "99 0 1")
                            + clientFrame(9, "p") + clientFrame(1, ask + " 0 8"));
        QCOMPARE(client.frame(), std::make_pair(2, QByteArray("CDE")));
        QCOMPARE(client.frame(), std::make_pair(2, QByteArray()));
        QCOMPARE(client.frame(), std::make_pair(2, QByteArray()));
        QCOMPARE(client.frame(), std::make_pair(10, QByteArray("p")));
        QCOMPARE(client.frame(), std::make_pair(2, QByteArray("ABCDEFGH")));
        // Changed only after the earlier answers have arrived, so the server is not reading these
        // bytes meanwhile. The next read must give the new letters, which shows that the content
        // was not copied at admission.
        std::memcpy(memory_, "abcdefgh", 8);
        client.socket.write(clientFrame(1, ask + " 6 2"));
        QCOMPARE(client.frame(), std::make_pair(2, QByteArray("gh")));
        std::memcpy(memory_, "ABCDEFGH", 8);
        // The server sends the client's code back before it disconnects, which completes the
        // closing handshake.
        client.socket.write(clientFrame(8, closeCode(1000)));
        QCOMPARE(client.frame(), std::make_pair(8, closeCode(1000)));
        QVERIFY(client.closedByServer());
    }

    // A frame that breaks the bounds closes the connection with its code.
    void closingFrames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("code");
        // The codes are WebSocket's own: 1002 for a protocol error, 1009 for a message too big,
        // 1007 for a payload that does not fit its type.
        QTest::newRow("unmasked") << clientFrame(1, "1 0 1", false) << 1002;
        QTest::newRow("fragment") << clientFrame(1, "1 0 1", true, false) << 1002;
        QTest::newRow("too long") << clientFrame(1, QByteArray(200, '1')) << 1009;
        // The frame itself is in order; it is the text inside that parseSocketRead does not take.
        QTest::newRow("not a read") << clientFrame(1, "give me everything") << 1007;
    }

    void closingFrames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, code);
        Client client;
        QVERIFY(client.open(server_->port()));
        QCOMPARE(client.answer(handshake(path(token_), host(), kOrigin)), QByteArray("HTTP/1.1 101 Switching Protocols"));
        client.socket.write(frame);
        QCOMPARE(client.frame(), std::make_pair(8, closeCode(code)));
        QVERIFY(client.closedByServer());
    }

    // At most four connections a token; a withdrawn token closes its
    // connections and admits no more.
    void connectionsAndWithdrawal()
    {
        // A token of its own starts with no connections, and withdrawing it leaves token_ usable
        // for the other tests.
        const QByteArray token = server_->admit(buffers_, kOrigin);
        // Held by pointer because a QTcpSocket can be neither copied nor moved. The clients have
        // to stay alive, since a closed connection would make room for the fifth.
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < 4; ++i) {
            clients.push_back(std::make_unique<Client>());
            QVERIFY(clients.back()->open(server_->port()));
            QCOMPARE(clients.back()->answer(handshake(path(token), host(), kOrigin)),
                     QByteArray("HTTP/1.1 101 Switching Protocols"));
        }
        Client fifth;
        QVERIFY(fifth.open(server_->port()));
        // The request is as good as the four before it, so only the number of open connections can
        // be the reason for the refusal.
        QCOMPARE(fifth.answer(handshake(path(token), host(), kOrigin)), QByteArray("HTTP/1.1 403 Forbidden"));
        server_->withdraw(token);
        for (auto& client : clients) {
            // The closing happens on the server's thread, so each client waits for its frame. 1001
            // says that the endpoint is going away, not that the client did something wrong.
            QCOMPARE(client->frame(), std::make_pair(8, closeCode(1001)));
            QVERIFY(client->closedByServer());
        }
        Client later;
        QVERIFY(later.open(server_->port()));
        QCOMPARE(later.answer(handshake(path(token), host(), kOrigin)), QByteArray("HTTP/1.1 403 Forbidden"));
    }
};

QTEST_GUILESS_MAIN(TestPageSocket)
#include "tst_pagesocket.moc"
