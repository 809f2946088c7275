// The program's own proxy: what it reads of a request and writes on, and
// the proxy itself on loopback: held connections (the held port, or the
// held mark in the User-Agent) never reach this computer by any spelling,
// name or address of it, and reach other computers at the address that was
// judged with their own name kept; other connections go where they ask, an
// upstream proxy taking those to other computers; each connection carries
// one request.
#include "platform/net/guardproxy.h"
#include "platform/net/hostlookup.h"
#include "platform/net/proxyrequest.h"
#include "platform/net/tests/httppeer.h"
#include "platform/net/thiscomputer.h"

#include <QHostInfo>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace tolv;
using namespace tolv::platform::net;

namespace {

// Sends the bytes to the proxy at port and answers all it sent back until
// it closed (or 10 s passed).
QByteArray throughProxy(quint16 port, const QByteArray& bytes)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return "not connected";
    socket.write(bytes);
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 10000) {
        QTest::qWait(5);
        received += socket.readAll();
    }
    received += socket.readAll();
    return received;
}

quint16 heldPort()
{
    return quint16(QUrl(GuardProxy::heldProxyUrl()).port());
}

int statusOf(const QByteArray& answer)
{
    return answer.left(answer.indexOf('\r')).split(' ').value(1).toInt();
}

} // namespace

class GuardProxyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The web port is taken before anything runs, as the web host takes it.
        QVERIFY(GuardProxy::reserveWebPort() != 0);
        // Each refused host is logged once in the process.
        QLoggingCategory::setFilterRules(QStringLiteral("tolv.net.proxy.warning=false"));
    }
    void readsRequests_data();
    void readsRequests();
    void writesOn();
    void heldConnectionsNeverReachThisComputer_data();
    void heldConnectionsNeverReachThisComputer();
    void heldConnectionsReachOtherComputersAtTheJudgedAddress();
    void theMarkHoldsTheWebPort();
    void heldConnectionsLeaveRoomForThisComputersPages();
    void anUpstreamTakesOtherComputers();
};

void GuardProxyTest::readsRequests_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("tunnel");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("a tunnel") << QByteArray("CONNECT example.org:443 HTTP/1.1\r\nHost: example.org:443") << true << true
                              << "example.org" << 443 << QByteArray();
    QTest::newRow("a tunnel to IPv6") << QByteArray("CONNECT [::1]:8088 HTTP/1.1") << true << true << "::1" << 8088
                                      << QByteArray();
    QTest::newRow("a tunnel without a port") << QByteArray("CONNECT example.org HTTP/1.1") << false << true << ""
                                             << 0 << QByteArray();
    QTest::newRow("a tunnel to port 0") << QByteArray("CONNECT example.org:0 HTTP/1.1") << false << true << "" << 0
                                        << QByteArray();
    QTest::newRow("absolute form") << QByteArray("GET http://Example.ORG/a/b?c=1#x HTTP/1.1\r\nHost: example.org")
                                   << true << false << "example.org" << 80 << QByteArray("/a/b?c=1");
    QTest::newRow("a query only") << QByteArray("GET http://example.org:8080?x=1 HTTP/1.0") << true << false
                                  << "example.org" << 8080 << QByteArray("/?x=1");
    QTest::newRow("hexadecimal loopback in its usual form")
        << QByteArray("GET http://0x7f000001:8088/api HTTP/1.1") << true << false << "127.0.0.1" << 8088
        << QByteArray("/api");
    QTest::newRow("short loopback in its usual form") << QByteArray("CONNECT 127.1:8088 HTTP/1.1") << true << true
                                                      << "127.0.0.1" << 8088 << QByteArray();
    QTest::newRow("mapped loopback") << QByteArray("GET http://[::ffff:7f00:1]:8088/ HTTP/1.1") << true << false
                                     << "::ffff:127.0.0.1" << 8088 << QByteArray("/");
    QTest::newRow("user information") << QByteArray("GET http://a@example.org/ HTTP/1.1") << false << false << ""
                                      << 0 << QByteArray();
    QTest::newRow("origin form") << QByteArray("GET /api HTTP/1.1") << false << false << "" << 0 << QByteArray();
    QTest::newRow("another scheme") << QByteArray("GET https://example.org/ HTTP/1.1") << false << false << "" << 0
                                    << QByteArray();
    QTest::newRow("another version") << QByteArray("GET http://example.org/ HTTP/2") << false << false << "" << 0
                                     << QByteArray();
    QTest::newRow("a control character") << QByteArray("GET http://example.org/ HTTP/1.1\r\nX: a\x01b") << false
                                         << false << "" << 0 << QByteArray();
    QTest::newRow("a folded header") << QByteArray("GET http://example.org/ HTTP/1.1\r\nX: a\r\n b") << false << false
                                     << "" << 0 << QByteArray();
    QTest::newRow("a header without a name") << QByteArray("GET http://example.org/ HTTP/1.1\r\n: b") << false
                                             << false << "" << 0 << QByteArray();
    QTest::newRow("a blank line inside") << QByteArray("GET http://example.org/ HTTP/1.1\r\n\r\nX: b") << false
                                         << false << "" << 0 << QByteArray();
    QTest::newRow("too large") << QByteArray("GET http://example.org/ HTTP/1.1\r\nX: ") + QByteArray(kMaxProxyHead, 'a')
                               << false << false << "" << 0 << QByteArray();
}

void GuardProxyTest::readsRequests()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, read);
    QFETCH(bool, tunnel);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QByteArray, path);
    ProxyRequest request;
    request.method = "untouched";
    QCOMPARE(parseProxyRequest(head, &request), read);
    if (!read) {
        QCOMPARE(request.method, QByteArray("untouched"));
        return;
    }
    QCOMPARE(request.tunnel, tunnel);
    QCOMPARE(request.host, host);
    QCOMPARE(int(request.port), port);
    QCOMPARE(request.path, path);
}

// The request goes on in origin form without the proxy's headers and with
// "Connection: close"; the answer comes back with "Connection: close".
void GuardProxyTest::writesOn()
{
    ProxyRequest request;
    QVERIFY(parseProxyRequest("POST http://example.org/form HTTP/1.1\r\nHost: example.org\r\nProxy-Connection: "
                              "keep-alive\r\nProxy-Authorization: Basic eDp5\r\nConnection: keep-alive\r\nKeep-Alive: "
                              "300\r\nUser-Agent: Lavf ZEVO-ElsewhereOnly\r\nContent-Length: 2",
                              &request));
    QVERIFY(request.userAgentHolds(GuardProxy::heldMark()));
    QCOMPARE(originHead(request), QByteArray("POST /form HTTP/1.1\r\nHost: example.org\r\nUser-Agent: Lavf "
                                             "ZEVO-ElsewhereOnly\r\nContent-Length: 2\r\nConnection: close\r\n\r\n"));
    QCOMPARE(closingAnswerHead("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1/\r\nConnection: keep-alive\r\n"
                               "Keep-Alive: timeout=5"),
             QByteArray("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1/\r\nConnection: close\r\n\r\n"));
    QVERIFY(closingAnswerHead("SSH-2.0-OpenSSH").isEmpty());
}

// Through the held port, every spelling of loopback, a name of loopback,
// this computer's name and addresses, and the unspecified address are
// refused with 403, tunnels and requests alike; the server is never asked.
void GuardProxyTest::heldConnectionsNeverReachThisComputer_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("loopback") << "127.0.0.1";
    QTest::newRow("short loopback") << "127.1";
    QTest::newRow("hexadecimal loopback") << "0x7f000001";
    QTest::newRow("decimal loopback") << "2130706433";
    QTest::newRow("IPv6 loopback") << "[::1]";
    QTest::newRow("mapped loopback") << "[::ffff:127.0.0.1]";
    QTest::newRow("localhost") << "localhost";
    QTest::newRow("localhost with the root dot") << "localhost.";
    QTest::newRow("a name of loopback") << "loopback.test";
    QTest::newRow("the host name") << QHostInfo::localHostName();
    QTest::newRow("unspecified") << "0.0.0.0";
    const QHostAddress lan = test::lanAddress();
    if (!lan.isNull()) {
        QTest::newRow("this computer's address") << lan.toString();
        QTest::newRow("a name of this computer's address") << "own.test";
    }
}

void GuardProxyTest::heldConnectionsNeverReachThisComputer()
{
    QFETCH(QString, host);
    test::HttpPeer server;
    server.set("/api", test::HttpPeer::Answer::ok("state"));
    const QHostAddress lan = test::lanAddress();
    const HostTableForTests names({{QStringLiteral("loopback.test"), {QHostAddress(QHostAddress::LocalHost)}},
                                   {QStringLiteral("localhost."), {QHostAddress(QHostAddress::LocalHost)}},
                                   {QStringLiteral("own.test"), {lan}}});
    const quint16 proxy = heldPort();
    QVERIFY(proxy != 0);
    const QByteArray authority = (host + u':' + QString::number(server.serverPort())).toLatin1();
    const int refused = GuardProxy::refusedCount();
    const QByteArray request = throughProxy(proxy, "GET http://" + authority + "/api HTTP/1.1\r\nHost: " + authority + "\r\n\r\n");
    QCOMPARE(statusOf(request), 403);
    const QByteArray tunnel = throughProxy(proxy, "CONNECT " + authority + " HTTP/1.1\r\n\r\n");
    QCOMPARE(statusOf(tunnel), 403);
    QCOMPARE(GuardProxy::refusedCount(), refused + 2);
    QCOMPARE(server.requests(), 0);
}

// A held connection to another computer (this machine's address, taken for
// another's) by a name goes to the address judged, its Host kept, one
// request a connection; a tunnel passes bytes both ways.
void GuardProxyTest::heldConnectionsReachOtherComputersAtTheJudgedAddress()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    const OwnAddressesForTests otherComputer({});
    test::HttpPeer server;
    server.set("/live.m3u8", test::HttpPeer::Answer::ok("#EXTM3U"));
    const HostTableForTests names({{QStringLiteral("cdn.test"), {lan}}});
    const QByteArray authority = "cdn.test:" + QByteArray::number(server.serverPort());
    const QByteArray got = throughProxy(heldPort(), "GET http://" + authority + "/live.m3u8 HTTP/1.1\r\nHost: " + authority
                                                        + "\r\nProxy-Connection: keep-alive\r\n\r\n");
    QCOMPARE(statusOf(got), 200);
    QVERIFY(got.contains("\r\nConnection: close\r\n"));
    QVERIFY(got.endsWith("\r\n\r\n#EXTM3U"));
    QCOMPARE(server.requests(), 1);
    QVERIFY(server.lastHead().startsWith("GET /live.m3u8 HTTP/1.1\r\nHost: " + authority + "\r\n"));
    QVERIFY(!server.lastHead().toLower().contains("proxy-connection"));

    // A tunnel: the echo of what goes through.
    QTcpServer echo;
    QVERIFY(echo.listen(QHostAddress::Any));
    connect(&echo, &QTcpServer::newConnection, &echo, [&echo] {
        QTcpSocket* socket = echo.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            const QByteArray bytes = socket->readAll();
            socket->write(bytes.toUpper());
            if (bytes.contains("bye"))
                socket->disconnectFromHost();
        });
    });
    const QByteArray through = throughProxy(
        heldPort(), "CONNECT cdn.test:" + QByteArray::number(echo.serverPort()) + " HTTP/1.1\r\n\r\nhello bye");
    QCOMPARE(through, QByteArray("HTTP/1.1 200 Connection established\r\n\r\nHELLO BYE"));
}

// On the web port a connection is held by the mark its User-Agent carries;
// without it, it goes where it asks, loopback included.
void GuardProxyTest::theMarkHoldsTheWebPort()
{
    const quint16 web = GuardProxy::reserveWebPort();
    QVERIFY(web != 0);
    QCOMPARE(GuardProxy::reserveWebPort(), web);
    QVERIFY(GuardProxy::start());
    test::HttpPeer server;
    server.set("/api", test::HttpPeer::Answer::ok("state"));
    const QByteArray authority = "127.0.0.1:" + QByteArray::number(server.serverPort());
    const QByteArray plain = throughProxy(web, "GET http://" + authority + "/api HTTP/1.1\r\nUser-Agent: Mozilla/5.0\r\n\r\n");
    QCOMPARE(statusOf(plain), 200);
    QVERIFY(plain.endsWith("state"));
    QCOMPARE(server.requests(), 1);
    const QByteArray held = throughProxy(
        web, "GET http://" + authority + "/api HTTP/1.1\r\nUser-Agent: Mozilla/5.0 " + GuardProxy::heldMark() + "\r\n\r\n");
    QCOMPARE(statusOf(held), 403);
    const QByteArray heldTunnel = throughProxy(
        web, "CONNECT " + authority + " HTTP/1.1\r\nUser-Agent: Mozilla/5.0 " + GuardProxy::heldMark() + "\r\n\r\n");
    QCOMPARE(statusOf(heldTunnel), 403);
    QCOMPARE(server.requests(), 1);
    // Not a proxy request at all.
    QCOMPARE(statusOf(throughProxy(web, "GET /api HTTP/1.1\r\n\r\n")), 400);
}

// However many connections come to the held port (the pages and streams
// callers on the network gave), this computer's pages keep their part:
// past kMaxHeldConnections held ones are closed at once, and a page's
// request on the web port is still answered.
void GuardProxyTest::heldConnectionsLeaveRoomForThisComputersPages()
{
    const quint16 web = GuardProxy::reserveWebPort();
    QVERIFY(web != 0);
    QVERIFY(GuardProxy::start());
    test::HttpPeer server;
    server.set("/page", test::HttpPeer::Answer::ok("page"));
    std::vector<std::unique_ptr<QTcpSocket>> held;
    const int extra = 8;
    for (int i = 0; i < GuardProxy::kMaxHeldConnections + extra; ++i) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QHostAddress::LocalHost, heldPort());
    }
    const auto count = [&](QAbstractSocket::SocketState state) {
        return int(std::count_if(held.cbegin(), held.cend(),
                                 [state](const auto& socket) { return socket->state() == state; }));
    };
    // Each is taken in turn; those past the held part are closed at once.
    QTRY_VERIFY_WITH_TIMEOUT(
        count(QAbstractSocket::ConnectingState) == 0 && count(QAbstractSocket::UnconnectedState) == extra, 10000);
    QCOMPARE(count(QAbstractSocket::ConnectedState), GuardProxy::kMaxHeldConnections);
    const QByteArray authority = "127.0.0.1:" + QByteArray::number(server.serverPort());
    const QByteArray answer
        = throughProxy(web, "GET http://" + authority + "/page HTTP/1.1\r\nUser-Agent: Mozilla/5.0\r\n\r\n");
    QCOMPARE(statusOf(answer), 200);
    QVERIFY(answer.endsWith("page"));
    // Once the held ones go, the held port takes connections again.
    held.clear();
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(throughProxy(heldPort(), "GET /x HTTP/1.1\r\n\r\n")), 400, 10000);
}

// With an upstream proxy, connections to other computers go there (the
// held ones to the address judged); those to this computer stay here.
void GuardProxyTest::anUpstreamTakesOtherComputers()
{
    QTcpServer upstream;
    QVERIFY(upstream.listen(QHostAddress::LocalHost));
    QList<QByteArray> asked;
    connect(&upstream, &QTcpServer::newConnection, &upstream, [&] {
        QTcpSocket* socket = upstream.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [&asked, socket] {
            const QByteArray head = socket->readAll();
            asked.append(head.left(head.indexOf("\r\n")));
            socket->write("HTTP/1.1 502 Upstream\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        });
    });
    GuardProxy::setUpstream(QStringLiteral("127.0.0.1:%1").arg(upstream.serverPort()));
    const auto reset = qScopeGuard([] { GuardProxy::setUpstream(QString()); });
    const quint16 web = GuardProxy::reserveWebPort();
    QVERIFY(GuardProxy::start());

    QCOMPARE(statusOf(throughProxy(web, "GET http://example.invalid/news.html HTTP/1.1\r\n\r\n")), 502);
    QCOMPARE(statusOf(throughProxy(web, "CONNECT 192.0.2.9:443 HTTP/1.1\r\n\r\n")), 502);
    const OwnAddressesForTests otherComputer({});
    const HostTableForTests names({{QStringLiteral("far.test"), {QHostAddress(QStringLiteral("192.0.2.10"))}}});
    QCOMPARE(statusOf(throughProxy(heldPort(), "GET http://far.test:8080/a HTTP/1.1\r\nHost: far.test:8080\r\n\r\n")), 502);
    QCOMPARE(asked, (QList<QByteArray>{"GET http://example.invalid:80/news.html HTTP/1.1", "CONNECT 192.0.2.9:443 HTTP/1.1",
                                       "GET http://192.0.2.10:8080/a HTTP/1.1"}));
    test::HttpPeer server;
    server.set("/page", test::HttpPeer::Answer::ok("here"));
    const QByteArray local = throughProxy(web, "GET http://localhost:" + QByteArray::number(server.serverPort())
                                                   + "/page HTTP/1.1\r\n\r\n");
    QVERIFY(local.endsWith("here"));
    QCOMPARE(asked.size(), 3);
}

QTEST_GUILESS_MAIN(GuardProxyTest)
#include "tst_guardproxy.moc"
