// The API servers with their connections on the network thread, as the
// program runs them: what a connection needs of nothing but the network
// (a refusal, a missing page, the TCP greeting and VERSION) is answered
// while the GUI thread does not run at all; a call runs on the GUI thread,
// a connection's calls in the order sent; a WebSocket's messages reach its
// link on the GUI thread, and a page that floods them while the GUI thread
// is held is closed; the engine's queue serves this computer first and the
// network's callers in turns.
#include "api/apiserver.h"
#include "api/gate/enginequeue.h"
#include "api/gate/networkthread.h"
#include "api/gate/websocketlink.h"
#include "api/tcpserver.h"
#include "api/tests/rawclient.h"
#include "engine/engine.h"
#include "engine/tests/enginefixture.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QWebSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

using namespace tolv;

namespace {

// A blocking client of its own thread: connects to 127.0.0.1:port, sends,
// and reads until until() holds of what came or ms passed.
std::string exchange(quint16 port, const std::string& send, const std::function<bool(const std::string&)>& until,
                     int ms = 10000)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string got;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return got;
    }
    size_t sent = 0;
    while (sent < send.size()) {
        const ssize_t n = ::send(fd, send.data() + sent, send.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += size_t(n);
    }
    QElapsedTimer clock;
    clock.start();
    while (!until(got) && clock.elapsed() < ms) {
        pollfd watched{fd, POLLIN, 0};
        if (::poll(&watched, 1, 50) <= 0)
            continue;
        char buffer[65536];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        got.append(buffer, size_t(n));
    }
    ::close(fd);
    return got;
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// An engine with a "Probe" function that notes the thread and the value of
// each call.
struct Desk : test::Desk {
    QList<QString> values;
    std::atomic<bool> offTheGuiThread{false};

    Desk()
    {
        engine.reg(QStringLiteral("Probe"), [this](const FunctionCall& call) {
            if (QThread::currentThread() != qApp->thread())
                offTheGuiThread = true;
            values.append(call.value);
            return FunctionResult::success();
        });
    }
};

} // namespace

class NetworkThreadTest : public QObject {
    Q_OBJECT

private slots:
    void httpAnsweredWhileTheGuiThreadIsHeld();
    void tcpAnsweredWhileTheGuiThreadIsHeld();
    void callsRunOnTheGuiThreadInTheOrderSent();
    void webSocketMessagesCrossToTheGuiThread();
    void webSocketFloodWhileTheGuiThreadIsHeldIsClosed();
    void engineQueueServesThisComputerFirstAndTheNetworkInTurns();
};

void NetworkThreadTest::httpAnsweredWhileTheGuiThreadIsHeld()
{
    Desk d;
    ApiServer server(d.engine);
    server.setNetworkThread(NetworkThread::shared(0));
    QVERIFY(server.start(QStringLiteral("127.0.0.1"), 0));
    const quint16 port = server.port();
    // The GUI thread waits here, its event loop still, while a client of its
    // own thread is answered by the network thread alone.
    QSemaphore answered;
    std::string tooLarge;
    std::string missing;
    std::thread client([&] {
        tooLarge = exchange(port, "GET /api HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + std::string(70000, 'a') + "\r\n\r\n",
                            [](const std::string& got) { return contains(got, "\r\n\r\n"); });
        missing = exchange(port, "GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
                           [](const std::string& got) { return contains(got, "\r\n\r\n"); });
        answered.release();
    });
    const bool inTime = answered.tryAcquire(1, 20000);
    client.join();
    QVERIFY(inTime);
    QVERIFY2(tooLarge.rfind("HTTP/1.1 431", 0) == 0, tooLarge.substr(0, 60).c_str());
    QVERIFY2(missing.rfind("HTTP/1.1 404", 0) == 0, missing.substr(0, 60).c_str());

    // A call needs the GUI thread: it is answered once that runs again.
    std::string call;
    std::atomic<bool> done{false};
    std::thread caller([&] {
        call = exchange(port, "GET /api?Function=Probe&Value=x HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
                        [](const std::string& got) { return contains(got, "successfully"); });
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    caller.join();
    QVERIFY2(contains(call, "HTTP/1.1 200"), call.c_str());
    QCOMPARE(d.values, QList<QString>{QStringLiteral("x")});
    QVERIFY(!d.offTheGuiThread);
}

void NetworkThreadTest::tcpAnsweredWhileTheGuiThreadIsHeld()
{
    Desk d;
    TcpApiServer server(d.engine);
    server.setNetworkThread(NetworkThread::shared(1));
    QVERIFY(server.start(QStringLiteral("127.0.0.1"), 0, true));
    const quint16 port = server.port();
    QSemaphore answered;
    std::string lines;
    std::thread client([&] {
        lines = exchange(port, "VERSION\nNOSUCHWORD\n",
                         [](const std::string& got) { return contains(got, "NOSUCHWORD ER"); });
        answered.release();
    });
    const bool inTime = answered.tryAcquire(1, 20000);
    client.join();
    QVERIFY(inTime);
    QVERIFY2(lines.rfind("VERSION OK ", 0) == 0, lines.c_str());
    QVERIFY2(contains(lines, "\r\nVERSION OK "), lines.c_str());
    QVERIFY2(contains(lines, "NOSUCHWORD ER Unknown Command\r\n"), lines.c_str());

    // The engine's lines come once the GUI thread runs, in order.
    std::string more;
    std::atomic<bool> done{false};
    std::thread caller([&] {
        more = exchange(port, "FUNCTION Probe Value=1\nXML\nFUNCTION Probe Value=2\nTALLY\n",
                        [](const std::string& got) { return contains(got, "TALLY OK"); });
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    caller.join();
    const size_t first = more.find("FUNCTION OK");
    const size_t xml = more.find("</vozi>");
    const size_t second = more.find("FUNCTION OK", first + 1);
    QVERIFY2(first != std::string::npos && xml > first && second > xml && more.find("TALLY OK") > second, more.c_str());
    QCOMPARE(d.values, (QList<QString>{QStringLiteral("1"), QStringLiteral("2")}));
    QVERIFY(!d.offTheGuiThread);
}

void NetworkThreadTest::callsRunOnTheGuiThreadInTheOrderSent()
{
    Desk d;
    ApiServer http(d.engine);
    http.setNetworkThread(NetworkThread::shared(0));
    TcpApiServer tcp(d.engine);
    tcp.setNetworkThread(NetworkThread::shared(1));
    QVERIFY(http.start(QStringLiteral("127.0.0.1"), 0));
    QVERIFY(tcp.start(QStringLiteral("127.0.0.1"), 0, true));
    constexpr int kCalls = 60;
    std::string requests;
    std::string lines;
    for (int i = 0; i < kCalls; ++i) {
        requests += "GET /api?Function=Probe&Value=h" + std::to_string(i) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        lines += "FUNCTION Probe Value=t" + std::to_string(i) + "\n";
    }
    std::string answers;
    std::string replies;
    std::atomic<int> done{0};
    std::thread httpClient([&] {
        answers = exchange(http.port(), requests, [](const std::string& got) {
            size_t count = 0;
            for (size_t at = got.find("successfully"); at != std::string::npos; at = got.find("successfully", at + 1))
                ++count;
            return count == size_t(kCalls);
        });
        ++done;
    });
    std::thread tcpClient([&] {
        replies = exchange(tcp.port(), lines, [](const std::string& got) {
            size_t count = 0;
            for (size_t at = got.find("FUNCTION OK"); at != std::string::npos; at = got.find("FUNCTION OK", at + 1))
                ++count;
            return count == size_t(kCalls);
        });
        ++done;
    });
    QTRY_COMPARE_WITH_TIMEOUT(done.load(), 2, 30000);
    httpClient.join();
    tcpClient.join();
    QStringList fromHttp;
    QStringList fromTcp;
    for (const QString& value : std::as_const(d.values))
        (value.startsWith(u'h') ? fromHttp : fromTcp).append(value.mid(1));
    QCOMPARE(fromHttp.size(), kCalls);
    QCOMPARE(fromTcp.size(), kCalls);
    for (int i = 0; i < kCalls; ++i) {
        QCOMPARE(fromHttp[i], QString::number(i));
        QCOMPARE(fromTcp[i], QString::number(i));
    }
    QVERIFY(!d.offTheGuiThread);
}

void NetworkThreadTest::webSocketMessagesCrossToTheGuiThread()
{
    Desk d;
    ApiServer server(d.engine);
    server.setNetworkThread(NetworkThread::shared(0));
    bool linkOnTheGuiThread = false;
    server.addWebSocket(QStringLiteral("/echo"), QStringLiteral("API"), [&](WebSocketLink* link) {
        link->setParent(&server);
        linkOnTheGuiThread = QThread::currentThread() == qApp->thread() && link->thread() == qApp->thread();
        QObject::connect(link, &WebSocketLink::textMessageReceived, link, [link](const QString& text) {
            link->sendTextMessage(text.toUpper());
        });
    });
    QVERIFY(server.start(QStringLiteral("127.0.0.1"), 0));
    QWebSocket client;
    QSignalSpy answers(&client, &QWebSocket::textMessageReceived);
    QSignalSpy connected(&client, &QWebSocket::connected);
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/echo").arg(server.port())));
    QVERIFY(connected.wait(10000));
    client.sendTextMessage(QStringLiteral("stroke"));
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 10000);
    QCOMPARE(answers.first().first().toString(), QStringLiteral("STROKE"));
    QVERIFY(linkOnTheGuiThread);
}

void NetworkThreadTest::webSocketFloodWhileTheGuiThreadIsHeldIsClosed()
{
    Desk d;
    ApiServer server(d.engine);
    server.setNetworkThread(NetworkThread::shared(0));
    int handled = 0;
    server.addWebSocket(QStringLiteral("/echo"), QStringLiteral("API"), [&](WebSocketLink* link) {
        link->setParent(&server);
        QObject::connect(link, &WebSocketLink::textMessageReceived, link, [&handled] { ++handled; });
    });
    QVERIFY(server.start(QStringLiteral("127.0.0.1"), 0));
    const quint16 port = server.port();
    // The page's frames while the GUI thread does not take them: past the
    // messages the link may hold waiting, the socket is closed with 1008.
    QSemaphore closed;
    std::string got;
    std::thread page([&] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
            const QByteArray upgrade = test::upgradeRequest("/echo", "127.0.0.1:" + QByteArray::number(port));
            ::send(fd, upgrade.constData(), size_t(upgrade.size()), MSG_NOSIGNAL);
            QByteArray frames;
            for (int i = 0; i <= WebSocketLink::kMostWaitingMessages + 16; ++i)
                frames += test::maskedFrame(0x1, "dot");
            bool sentFrames = false;
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 15000) {
                // The frames once the upgrade is answered.
                if (!sentFrames && got.find("\r\n\r\n") != std::string::npos) {
                    ::send(fd, frames.constData(), size_t(frames.size()), MSG_NOSIGNAL);
                    sentFrames = true;
                }
                // The close frame with 1008.
                if (got.find("\x88") != std::string::npos && got.find("\x03\xf0") != std::string::npos)
                    break;
                pollfd watched{fd, POLLIN, 0};
                if (::poll(&watched, 1, 50) <= 0)
                    continue;
                char buffer[65536];
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                got.append(buffer, size_t(n));
            }
        }
        ::close(fd);
        closed.release();
    });
    // The link the handler would take is made once the GUI thread runs;
    // until then the messages wait at the socket's end.
    const bool inTime = closed.tryAcquire(1, 20000);
    page.join();
    QVERIFY(inTime);
    QVERIFY2(got.rfind("HTTP/1.1 101", 0) == 0, got.substr(0, 40).c_str());
    QVERIFY(got.find("\x03\xf0") != std::string::npos);
    QTest::qWait(50);
    QVERIFY(handled <= WebSocketLink::kMostWaitingMessages);
}

void NetworkThreadTest::engineQueueServesThisComputerFirstAndTheNetworkInTurns()
{
    EngineQueue queue;
    QStringList order;
    const QHostAddress a(QStringLiteral("10.0.0.1"));
    const QHostAddress b(QStringLiteral("10.0.0.2"));
    // A's heavy pieces first, then B's, then this computer's: this computer
    // goes first, and A and B take turns of kWeightPerTurn calls.
    for (int i = 0; i < 4; ++i)
        queue.post(false, a, [&order, i] { order.append(QStringLiteral("a%1").arg(i)); }, EngineQueue::kWeightPerTurn);
    for (int i = 0; i < 4; ++i)
        queue.post(false, b, [&order, i] { order.append(QStringLiteral("b%1").arg(i)); }, EngineQueue::kWeightPerTurn);
    queue.post(true, QHostAddress::LocalHost, [&order] { order.append(QStringLiteral("local")); });
    QCOMPARE(queue.waiting(), 9);
    // A pass takes at most kWeightPerPass calls' work: this computer's one
    // and seven of the network's pieces of 32 (an eighth would pass 256).
    QCoreApplication::processEvents();
    QCOMPARE(order.size(), 8);
    QTRY_COMPARE(queue.waiting(), 0);
    QCOMPARE(order, (QStringList{QStringLiteral("local"), QStringLiteral("a0"), QStringLiteral("b0"), QStringLiteral("a1"),
                                 QStringLiteral("b1"), QStringLiteral("a2"), QStringLiteral("b2"), QStringLiteral("a3"),
                                 QStringLiteral("b3")}));
}

QTEST_GUILESS_MAIN(NetworkThreadTest)
#include "tst_networkthread.moc"
