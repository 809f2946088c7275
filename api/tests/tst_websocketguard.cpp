// The check of client WebSocket frames: the frame heads of a byte stream
// however it is split, and on a live socket of the HTTP API: a frame
// without a mask closes the connection with 1002 (also when it comes with
// the upgrade request), a masked one is answered, a client that sends more
// than its WebSocket has read is closed with 1008, and a closed WebSocket
// gives its connection's place back.
#include "api/apiserver.h"
#include "api/gate/websocketlink.h"
#include "api/tests/rawclient.h"
#include "api/gate/websocketguard.h"
#include "engine/engine.h"

#include <QTest>
#include <QWebSocket>

using namespace tolv;
using namespace tolv::test;

namespace {

QByteArray unmaskedFrame(quint8 opcode, const QByteArray& payload)
{
    return QByteArray(1, char(0x80 | opcode)) + char(payload.size()) + payload;
}

QByteArray upgradeRequest(quint16 port)
{
    return test::upgradeRequest("/livepen/ws", "127.0.0.1:" + QByteArray::number(port));
}

// The server's close frame with the protocol error code (server frames are
// not masked).
const QByteArray kProtocolErrorClose
    = QByteArray("\x88", 1) + char(2 + 14) + QByteArray("\x03\xea", 2) + "unmasked frame";

// The server's close frame for a client that sent more than was read.
const QByteArray kUnreadClose = QByteArray("\x88", 1) + char(2 + 15) + QByteArray("\x03\xf0", 2) + "too much unread";

struct Fixture {
    Engine engine{std::make_shared<ManualClock>()};
    ApiServer server{engine};
    int accepted = 0;
    int handled = 0;

    Fixture()
    {
        server.addWebSocket(QStringLiteral("/livepen/ws"), QStringLiteral("Telestrator"), [this](WebSocketLink* socket) {
            ++accepted;
            socket->setParent(&server);
            QObject::connect(socket, &WebSocketLink::textMessageReceived, socket, [this, socket](const QString& text) {
                ++handled;
                socket->sendTextMessage(text.toUpper());
            });
            QObject::connect(socket, &WebSocketLink::disconnected, socket, &QObject::deleteLater);
        });
    }
};

} // namespace

class WebSocketGuardTest : public QObject {
    Q_OBJECT

private slots:
    void frameHeads_data();
    void frameHeads();
    void unmaskedFrameCloses_data();
    void unmaskedFrameCloses();
    void unreadBound();
    void closedSocketsGiveTheirPlaceBack();
};

void WebSocketGuardTest::frameHeads_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("frames"); // heads begun, up to a refused one
    const QByteArray longText(70000, 'x');
    QTest::newRow("masked text") << maskedFrame(0x1, "hello") << true << 1;
    QTest::newRow("masked empty ping") << maskedFrame(0x9, QByteArray()) << true << 1;
    QTest::newRow("masked frames in a row")
        << maskedFrame(0x1, QByteArray(300, 'y')) + maskedFrame(0x1, longText) + maskedFrame(0x8, "\x03\xe8") << true << 3;
    QTest::newRow("unmasked ping") << unmaskedFrame(0x9, "x") << false << 1;
    QTest::newRow("unmasked after masked ones")
        << maskedFrame(0x1, "a") + maskedFrame(0x2, QByteArray(200, 'b')) + unmaskedFrame(0x1, "c") << false << 3;
    // A payload that spells an unmasked head is only payload.
    QTest::newRow("payload like a head") << maskedFrame(0x1, unmaskedFrame(0x9, "x")) + maskedFrame(0x9, "p") << true << 2;
    QTest::newRow("unmasked after a long payload") << maskedFrame(0x2, longText) + unmaskedFrame(0xA, "") << false << 2;
}

void WebSocketGuardTest::frameHeads()
{
    QFETCH(QByteArray, stream);
    QFETCH(bool, accepted);
    QFETCH(int, frames);
    // Whole, byte by byte, and split in two at a few places: the same.
    ws::ClientFrames whole;
    QCOMPARE(whole.feed(stream), accepted);
    QCOMPARE(whole.frames(), quint64(frames));
    ws::ClientFrames bytewise;
    bool ok = true;
    for (qsizetype i = 0; i < stream.size() && ok; ++i)
        ok = bytewise.feed(QByteArrayView(stream).sliced(i, 1));
    QCOMPARE(ok, accepted);
    QCOMPARE(bytewise.frames(), quint64(frames));
    for (qsizetype split : {qsizetype(1), qsizetype(2), qsizetype(5), stream.size() / 2, stream.size() - 1}) {
        ws::ClientFrames halves;
        const bool first = halves.feed(QByteArrayView(stream).first(split));
        QCOMPARE(first && halves.feed(QByteArrayView(stream).sliced(split)), accepted);
        QCOMPARE(halves.refused(), !accepted);
        QCOMPARE(halves.frames(), quint64(frames));
    }
    if (accepted)
        QCOMPARE(whole.payloadLeft(), quint64(0));
}

void WebSocketGuardTest::unmaskedFrameCloses_data()
{
    QTest::addColumn<bool>("withUpgrade");
    QTest::newRow("after the upgrade") << false;
    QTest::newRow("with the upgrade request") << true;
}

void WebSocketGuardTest::unmaskedFrameCloses()
{
    QFETCH(bool, withUpgrade);
    Fixture f;
    QVERIFY(f.server.start(QStringLiteral("127.0.0.1"), 0));
    RawClient client(f.server.port());
    const QByteArray ping = unmaskedFrame(0x9, "ping");
    if (withUpgrade) {
        client.send(upgradeRequest(f.server.port()) + maskedFrame(0x1, "a") + ping);
    } else {
        client.send(upgradeRequest(f.server.port()));
        QVERIFY(client.waitFor("\r\n\r\n"));
        QCOMPARE(client.status(), 101);
        // A masked ping is answered with a pong, a masked text with its echo.
        client.send(maskedFrame(0x9, "ping") + maskedFrame(0x1, "abc"));
        QVERIFY(client.waitFor("ABC"));
        QVERIFY(client.received.contains(QByteArray("\x8a\x04", 2) + "ping"));
        client.take();
        client.send(ping);
    }
    // Closed with 1002; with the request the WebSocket may have answered
    // already, and the connection is reset with nothing more sent.
    if (!withUpgrade) {
        QCOMPARE(f.accepted, 1);
        QVERIFY(client.waitFor(kProtocolErrorClose));
    }
    QVERIFY(client.waitClosed());
    QTRY_COMPARE(f.server.connectionCount(), 0);
    // The unmasked ping was never answered.
    QVERIFY(!client.received.contains(QByteArray("\x8a\x04", 2) + "ping"));
    QVERIFY(!client.received.contains(QByteArray("\x8a\x84", 2)));
}

// More frames sent in one go than the bound, before the WebSocket has read
// any: closed with 1008 and none of them handled. As many again in runs,
// each read before the next is sent: all of them handled.
void WebSocketGuardTest::unreadBound()
{
    Fixture f;
    QVERIFY(f.server.start(QStringLiteral("127.0.0.1"), 0));
    const auto opened = [&](RawClient& client) {
        client.send(upgradeRequest(f.server.port()));
        if (!client.waitFor("\r\n\r\n") || client.status() != 101)
            return false;
        client.take();
        return true;
    };
    QByteArray flood;
    for (quint64 i = 0; i <= ws::kMaxUnreadFrames; ++i)
        flood += maskedFrame(0x1, "x");
    RawClient flooding(f.server.port());
    QVERIFY(opened(flooding));
    // Flushed at once: on loopback the server finds all of it when it reads.
    flooding.send(flood);
    QVERIFY(flooding.socket.flush());
    QVERIFY(flooding.waitFor(kUnreadClose));
    QVERIFY(flooding.waitClosed());
    QCOMPARE(f.handled, 0);
    QTRY_COMPARE(f.server.connectionCount(), 0);

    RawClient steady(f.server.port());
    QVERIFY(opened(steady));
    const QByteArray run = flood.left(maskedFrame(0x1, "x").size() * 256);
    for (int i = 1; i <= 10; ++i) {
        steady.send(run);
        QVERIFY(steady.socket.flush());
        QTRY_COMPARE(f.handled, 256 * i);
    }
    QVERIFY(!steady.closed);
    QTRY_VERIFY(steady.received.count("X") >= 256 * 10);
}

void WebSocketGuardTest::closedSocketsGiveTheirPlaceBack()
{
    Fixture f;
    QVERIFY(f.server.start(QStringLiteral("127.0.0.1"), 0));
    const QString url = QStringLiteral("ws://127.0.0.1:%1/livepen/ws").arg(f.server.port());
    for (int i = 0; i < 3; ++i) {
        QWebSocket client;
        QSignalSpy connected(&client, &QWebSocket::connected);
        client.open(QUrl(url));
        QVERIFY(connected.wait(5000));
        QTRY_COMPARE(f.server.connectionCount(), 1);
        client.close();
        QTRY_COMPARE(f.server.connectionCount(), 0);
    }
    QCOMPARE(f.accepted, 3);
}

QTEST_GUILESS_MAIN(WebSocketGuardTest)
#include "tst_websocketguard.moc"
