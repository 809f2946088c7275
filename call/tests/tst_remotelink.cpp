// Connect mode's signalling link: which of the other system's messages it
// reads as signalling, its budget of messages a second and waiting, and a
// link to a WebSocket server on loopback that reads while the GUI thread
// is held, joins, sends, and ends once.
#include "call/remotelink.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QtWebSockets/QWebSocket>
#include <QtWebSockets/QWebSocketServer>

#include <memory>
#include <vector>

using namespace tolv::call;

namespace {

// A WebSocket server on loopback with the sockets it took and the texts
// they sent.
struct OtherSide {
    QWebSocketServer server{QStringLiteral("other"), QWebSocketServer::NonSecureMode};
    std::vector<QWebSocket*> sockets;
    QStringList received;

    OtherSide()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QWebSocketServer::newConnection, &server, [this] {
            while (QWebSocket* s = server.nextPendingConnection()) {
                sockets.push_back(s);
                QObject::connect(s, &QWebSocket::textMessageReceived, &server,
                                 [this](const QString& text) { received << text; });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(server.serverPort())); }
};

} // namespace

class RemoteLinkTest : public QObject {
    Q_OBJECT

private slots:
    void readsSignallingOnly_data();
    void readsSignallingOnly();
    void readsUpToItsSize();
    void budget();
    void linkToOtherSide();
    void readsWhileTheGuiThreadIsHeld();
    void failedAttemptEndsOnce();
};

void RemoteLinkTest::readsSignallingOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::newRow("sdp") << R"({"t":"sdp","sid":3,"sdp":{"type":"offer","sdp":"v=0"}})" << true;
    QTest::newRow("ice") << R"({"t":"ice","candidate":{"candidate":"c"}})" << true;
    QTest::newRow("joined") << R"({"t":"joined","host":"A"})" << true;
    QTest::newRow("error") << R"({"t":"error","code":"offline"})" << true;
    QTest::newRow("ended") << R"({"t":"ended"})" << true;
    QTest::newRow("replaced") << R"({"t":"replaced"})" << true;
    QTest::newRow("chat") << R"({"t":"chat","from":"A","text":"hi"})" << true;
    QTest::newRow("another word") << R"({"t":"tally","state":"program"})" << false;
    QTest::newRow("no word") << R"({"sdp":"v=0"})" << false;
    QTest::newRow("a number for the word") << R"({"t":3})" << false;
    QTest::newRow("an array") << R"([{"t":"sdp"}])" << false;
    QTest::newRow("not JSON") << "not json" << false;
    QTest::newRow("cut short") << R"({"t":"sdp","sdp":)" << false;
    QTest::newRow("empty") << "" << false;
}

void RemoteLinkTest::readsSignallingOnly()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    const std::optional<QJsonObject> message = readRemoteMessage(text, 1024);
    QCOMPARE(message.has_value(), read);
    if (read)
        QCOMPARE(QJsonDocument(*message).toJson(QJsonDocument::Compact),
                 QJsonDocument::fromJson(text.toUtf8()).toJson(QJsonDocument::Compact));
}

// The size is counted in UTF-8 bytes: three a Korean letter.
void RemoteLinkTest::readsUpToItsSize()
{
    const QString chat = QStringLiteral(R"({"t":"chat","text":"%1"})").arg(QString(100, QChar(0xD55C)));
    QCOMPARE(chat.toUtf8().size(), 322);
    QVERIFY(readRemoteMessage(chat, 322));
    QVERIFY(!readRemoteMessage(chat, 321));
    QVERIFY(!readRemoteMessage(chat, 121));
}

void RemoteLinkTest::budget()
{
    RemoteMessageBudget budget(3, 5);
    // Three in the second that starts with the first, none more until it ends.
    QVERIFY(budget.take(1000, 0));
    QVERIFY(budget.take(1500, 0));
    QVERIFY(budget.take(1999, 0));
    QVERIFY(!budget.take(1999, 0));
    QVERIFY(budget.take(2000, 0));
    QVERIFY(budget.take(2001, 0));
    QVERIFY(budget.take(2999, 0));
    QVERIFY(!budget.take(2999, 0));
    // A clock that went back starts a new second.
    QVERIFY(budget.take(10, 0));
    // However few a second, never while the GUI thread has so many waiting.
    RemoteMessageBudget waiting(100, 5);
    QVERIFY(waiting.take(0, 4));
    QVERIFY(!waiting.take(0, 5));
    QVERIFY(!waiting.take(5000, 9));
    QVERIFY(waiting.take(5000, 0));
}

// The join goes out once connected; only signalling comes back, in order,
// on the GUI thread; a close from here ends the attempt once.
void RemoteLinkTest::linkToOtherSide()
{
    OtherSide other;
    RemoteLink::Options options;
    options.url = other.url();
    RemoteLink link(options);
    QSignalSpy connected(&link, &RemoteLink::connected);
    QSignalSpy ended(&link, &RemoteLink::disconnected);
    QStringList words;
    QList<QThread*> threads;
    connect(&link, &RemoteLink::messageReceived, this, [&](const QJsonObject& m) {
        words << m.value(QLatin1String("t")).toString();
        threads << QThread::currentThread();
    });
    QCOMPARE(link.state(), RemoteLink::State::Connecting);
    // Nothing goes out before the link is connected.
    link.sendText(QStringLiteral("early"));
    QTRY_COMPARE(connected.size(), 1);
    QVERIFY(link.isConnected());
    link.send(QJsonObject{{QStringLiteral("t"), QStringLiteral("join")}});
    QTRY_COMPARE(other.received, QStringList{QStringLiteral(R"({"t":"join"})")});

    QCOMPARE(other.sockets.size(), std::size_t(1));
    QWebSocket* far = other.sockets.front();
    far->sendTextMessage(QStringLiteral(R"({"t":"joined","host":"A"})"));
    far->sendTextMessage(QStringLiteral("not json"));
    far->sendTextMessage(QStringLiteral(R"({"t":"tally"})"));
    far->sendTextMessage(QStringLiteral(R"({"t":"sdp","sdp":{}})"));
    far->sendBinaryMessage(QByteArray(R"({"t":"ice"})"));
    far->sendTextMessage(QStringLiteral(R"({"t":"ice"})"));
    QTRY_COMPARE(words, (QStringList{QStringLiteral("joined"), QStringLiteral("sdp"), QStringLiteral("ice")}));
    QCOMPARE(link.droppedMessages(), qint64(2));
    for (QThread* t : threads)
        QCOMPARE(t, QThread::currentThread());

    link.close();
    QTRY_COMPARE(ended.size(), 1);
    QCOMPARE(link.state(), RemoteLink::State::Closed);
    QVERIFY(!link.isConnected());
    // Once closed nothing more is sent or emitted.
    link.sendText(QStringLiteral("late"));
    QTest::qWait(50);
    QCOMPARE(other.received.size(), 1);
    QCOMPARE(ended.size(), 1);
}

// The other side's messages are read on the link's thread: while the GUI
// thread is held and handles none, the link still takes them in, keeps
// only as many waiting as its budget lets, and drops the rest there.
void RemoteLinkTest::readsWhileTheGuiThreadIsHeld()
{
    OtherSide other;
    RemoteLink::Options options;
    options.url = other.url();
    RemoteLink link(options);
    QSignalSpy connected(&link, &RemoteLink::connected);
    QSignalSpy messages(&link, &RemoteLink::messageReceived);
    QTRY_COMPARE(connected.size(), 1);
    QTRY_COMPARE(other.sockets.size(), std::size_t(1));
    QWebSocket* far = other.sockets.front();
    constexpr int kSent = 90;
    for (int i = 0; i < kSent; ++i)
        far->sendTextMessage(QStringLiteral(R"({"t":"ice","n":%1})").arg(i));
    far->flush();
    // No event of this thread runs in this loop.
    const qint64 expectDropped = kSent - RemoteLink::kMaxWaiting;
    for (int i = 0; i < 400 && link.droppedMessages() < expectDropped; ++i)
        QThread::msleep(10);
    QCOMPARE(link.droppedMessages(), expectDropped);
    QCOMPARE(messages.size(), 0);
    // Then the ones kept reach this thread in the order sent.
    QTRY_COMPARE(messages.size(), RemoteLink::kMaxWaiting);
    for (int i = 0; i < messages.size(); ++i)
        QCOMPARE(messages.at(i).at(0).toJsonObject().value(QLatin1String("n")).toInt(), i);
}

// An attempt at a port where nothing listens never connects and ends once;
// deleting a link that is still connecting emits nothing.
void RemoteLinkTest::failedAttemptEndsOnce()
{
    quint16 port = 0;
    {
        QWebSocketServer probe(QStringLiteral("probe"), QWebSocketServer::NonSecureMode);
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    RemoteLink::Options options;
    options.url = QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port));
    {
        RemoteLink link(options);
        QSignalSpy connected(&link, &RemoteLink::connected);
        QSignalSpy ended(&link, &RemoteLink::disconnected);
        QTRY_COMPARE(ended.size(), 1);
        QTest::qWait(50);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(connected.size(), 0);
        QCOMPARE(link.state(), RemoteLink::State::Closed);
    }
    OtherSide other;
    options.url = other.url();
    auto link = std::make_unique<RemoteLink>(options);
    QSignalSpy ended(link.get(), &RemoteLink::disconnected);
    link.reset();
    QTest::qWait(50);
    QCOMPARE(ended.size(), 0);
}

QTEST_GUILESS_MAIN(RemoteLinkTest)
#include "tst_remotelink.moc"
