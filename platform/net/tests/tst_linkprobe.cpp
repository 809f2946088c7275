// Link probing against listeners on the loopback address only.

#include "platform/net/probe.h"

#include <QTcpServer>
#include <QtTest>

#include "platform/net/tests/loopbackpeers.h"

#include <arpa/inet.h>
#include <cerrno>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

using namespace tolv::platform::net;
using namespace tolv::platform::net::test;

namespace {

// Builds the `lo` source shared by the tests below. An interface index of 0 stands for a probe
// that is not tied to an interface. if_nametoindex also returns 0 when the machine has no
// interface called `lo`, and the bound and unbound variants are then the same source. ipv6 is not
// set, so this source suits IPv4 targets.
ProbeSource loopbackSource(bool bindToLink = true)
{
    ProbeSource s;
    s.id = QStringLiteral("lo");
    s.ifIndex = bindToLink ? int(if_nametoindex("lo")) : 0;
    s.ipv4 = QStringLiteral("127.0.0.1");
    return s;
}

QString target(quint16 port)
{
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in `_data` is not a test
// itself: it fills the row table for the slot it is named after, which runs once per row and reads
// the columns with QFETCH. probeLinks is called directly and returns finished results, so no test
// needs an event loop.
class TestLinkProbe : public QObject {
    Q_OBJECT

private slots:
    void listeningPortSucceeds_data();
    void listeningPortSucceeds();
    void closedPortIsRefused();
    void sourceAndTargetMismatch_data();
    void sourceAndTargetMismatch();
    void bracketedIpv6Target();
    void targetParsing_data();
    void targetParsing();
    void silentTargetGivesNoResponse();
    void stopEndsTheWait();
    void oneResultPerSourceInOrder();
    void probeTargetFromEnvironment();
    void noTargetProbesNothing();
};

void TestLinkProbe::listeningPortSucceeds_data()
{
    QTest::addColumn<bool>("bindToLink");
    QTest::newRow("bound to lo") << true;
    QTest::newRow("not bound") << false;
}

void TestLinkProbe::listeningPortSucceeds()
{
    QFETCH(bool, bindToLink);
    QTcpServer server;
    // Port 0 lets the system pick a free port. The kernel completes the TCP handshake for a
    // listening socket on its own, so the probe can connect from this same thread although the
    // server object gets no chance to handle events meanwhile.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // Taken before the call as the lower bound for measuredAt. Both must come from the monotonic
    // clock, since a wall-clock time could not be compared with it.
    const qint64 before = monotonicMsecs();
    const QList<ProbeResult> results =
        probeLinks(target(server.serverPort()), {loopbackSource(bindToLink)}, 3000, nullptr);
    QCOMPARE(results.size(), 1);
    const ProbeResult& r = results[0];
    QCOMPARE(r.id, QStringLiteral("lo"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.error.isEmpty());
    QVERIFY(r.latencyMs >= 0);
    QVERIFY(r.latencyMs < 3000);
    QVERIFY(r.measuredAt >= before);
}

void TestLinkProbe::closedPortIsRefused()
{
    const quint16 port = closedPort();
    QVERIFY(port != 0);
    const QList<ProbeResult> results = probeLinks(target(port), {loopbackSource()}, 3000, nullptr);
    QCOMPARE(results.size(), 1);
    QVERIFY(!results[0].ok);
    // A failed probe carries -1 rather than 0, because 0 is within the range accepted for a
    // successful one.
    QCOMPARE(results[0].latencyMs, -1.0);
    QCOMPARE(results[0].error, QStringLiteral("연결 거부"));
}

void TestLinkProbe::sourceAndTargetMismatch_data()
{
    QTest::addColumn<QString>("ipv4");
    QTest::addColumn<QString>("ipv6");
    QTest::addColumn<int>("ifIndex");
    QTest::addColumn<bool>("ipv6Target");
    QTest::addColumn<QString>("error");
    QTest::newRow("no source address") << "" << "" << 0 << false << "주소 없음";
    QTest::newRow("unreadable ipv4") << "abc" << "" << 0 << false << "주소 없음";
    QTest::newRow("ipv6 target, ipv4 source") << "127.0.0.1" << "" << 0 << true << "주소 없음";
    // This source address lies in a block reserved for documentation, so the machine is not
    // expected to own it. It parses correctly, which is why the expected text differs from the "주소
    // 없음" of the rows above.
    QTest::newRow("address not on this machine") << "203.0.113.77" << "" << 0 << false
                                                 << "주소를 쓸 수 없음";
    // The index is far above what a system hands out, so binding to it fails. The expected text
    // shows the general form, "오류" plus the errno value, and is built from ENXIO because errno
    // numbers are set by the platform.
    QTest::newRow("interface that does not exist")
        << "127.0.0.1" << "" << 0x7ffffff0 << false << QStringLiteral("오류 %1").arg(ENXIO);
}

void TestLinkProbe::sourceAndTargetMismatch()
{
    QFETCH(QString, ipv4);
    QFETCH(QString, ipv6);
    QFETCH(int, ifIndex);
    QFETCH(bool, ipv6Target);
    QFETCH(QString, error);
    // With nothing listening on the port, a probe that overlooked the bad source and connected
    // anyway would report "연결 거부" and miss the expected text.
    const quint16 port = closedPort();
    ProbeSource s;
    s.id = QStringLiteral("x");
    s.ipv4 = ipv4;
    s.ipv6 = ipv6;
    s.ifIndex = ifIndex;
    const QString t = ipv6Target ? QStringLiteral("[::1]:%1").arg(port) : target(port);
    const QList<ProbeResult> results = probeLinks(t, {s}, 3000, nullptr);
    QCOMPARE(results.size(), 1);
    QVERIFY(!results[0].ok);
    QCOMPARE(results[0].error, error);
}

void TestLinkProbe::bracketedIpv6Target()
{
    QTcpServer server;
    // Listening fails where IPv6 is turned off, which says nothing about the probe, so the test is
    // skipped instead of failed.
    if (!server.listen(QHostAddress::LocalHostIPv6, 0))
        QSKIP("no IPv6 loopback on this machine");
    ProbeSource s;
    s.id = QStringLiteral("lo6");
    s.ipv4 = QStringLiteral("127.0.0.1"); // the target has no IPv4 address, so IPv6 is used
    // The scope suffix `%lo` is part of the address text here, and the probe has to accept it in
    // this form.
    s.ipv6 = QStringLiteral("::1%lo");
    const QList<ProbeResult> results =
        probeLinks(QStringLiteral("[::1]:%1").arg(server.serverPort()), {s}, 3000, nullptr);
    QVERIFY2(results[0].ok, qPrintable(results[0].error));
}

void TestLinkProbe::targetParsing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("error");
    // "::1" splits at its last colon into host ":" and port 1.
    QTest::newRow("unbracketed ipv6") << "::1" << "이름 확인 실패";
    QTest::newRow("leading colon only") << ":80" << "이름 확인 실패";
    // The name lookup succeeds for this row and the next, so they get as far as connecting, and a
    // connection to port 0 is refused. A lookup failure here would mean that the bad port had
    // spoiled the host part.
    QTest::newRow("empty port is port 0") << "127.0.0.1:" << "연결 거부";
    QTest::newRow("unreadable port is port 0") << "127.0.0.1:https" << "연결 거부";
    // Relies on nothing listening on port 443 of the loopback address of the machine that runs the
    // test.
    QTest::newRow("no port is 443") << "127.0.0.1" << "연결 거부";
}

void TestLinkProbe::targetParsing()
{
    QFETCH(QString, target);
    QFETCH(QString, error);
    const QList<ProbeResult> results = probeLinks(target, {loopbackSource()}, 3000, nullptr);
    QCOMPARE(results.size(), 1);
    QVERIFY(!results[0].ok);
    QCOMPARE(results[0].error, error);
}

void TestLinkProbe::silentTargetGivesNoResponse()
{
    // A connection to this listener is neither completed nor refused, so the 300 ms budget runs
    // out. The bound and the unbound source must each end with the same timeout text.
    SilentListener silent;
    QVERIFY(silent.ready());
    const QList<ProbeResult> results =
        probeLinks(target(silent.port()), {loopbackSource(), loopbackSource(false)}, 300, nullptr);
    QCOMPARE(results.size(), 2);
    for (const ProbeResult& r : results) {
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("응답 없음"));
    }
}

void TestLinkProbe::stopEndsTheWait()
{
    SilentListener silent;
    QVERIFY(silent.ready());
    // Atomic because the helper thread writes it while probeLinks reads it through the pointer. It
    // is declared before the thread and so outlives it.
    std::atomic<bool> stop{false};
    // With a long budget only the stop can end the wait with this text.
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        stop = true;
    });
    const QList<ProbeResult> results =
        probeLinks(target(silent.port()), {loopbackSource()}, 60000, &stop);
    // Joined before the first check: a failing QCOMPARE returns from the function, and destroying
    // a std::thread that is still joinable terminates the whole program.
    stopper.join();
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0].error, QStringLiteral("중단"));

    // Already stopped before the wait: nothing waits at all.
    const QList<ProbeResult> again =
        probeLinks(target(silent.port()), {loopbackSource()}, 60000, &stop);
    QCOMPARE(again[0].error, QStringLiteral("중단"));
}

void TestLinkProbe::oneResultPerSourceInOrder()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // Has an id but no address, so it fails without connecting. Using it twice, around the good
    // source, shows that a failure does not end the run and that results with equal ids are not
    // merged.
    ProbeSource bad;
    bad.id = QStringLiteral("none");
    ProbeSource good = loopbackSource();
    good.id = QStringLiteral("good");
    const QList<ProbeResult> results =
        probeLinks(target(server.serverPort()), {bad, good, bad}, 3000, nullptr);
    QCOMPARE(results.size(), 3);
    QCOMPARE(results[0].id, QStringLiteral("none"));
    QCOMPARE(results[0].error, QStringLiteral("주소 없음"));
    QCOMPARE(results[1].id, QStringLiteral("good"));
    QVERIFY(results[1].ok);
    QCOMPARE(results[2].error, QStringLiteral("주소 없음"));
    // An empty source list gives an empty result list, even with a target that would accept the
    // connection.
    QVERIFY(probeLinks(target(server.serverPort()), {}, 3000, nullptr).isEmpty());
}

void TestLinkProbe::probeTargetFromEnvironment()
{
    qputenv("TOLV_NET_PROBE_TARGET", "  127.0.0.1:8443 \n");
    QCOMPARE(probeTarget(), QStringLiteral("127.0.0.1:8443"));
    // Surrounding blanks are trimmed, so a value of blanks alone counts as not set. The check
    // after qunsetenv confirms this by expecting the same fallback in both cases.
    qputenv("TOLV_NET_PROBE_TARGET", "   ");
    // Without the variable the build's default host is used, at port 443;
    // a build without one has no default target.
    const QString fallback = probeTarget();
    // ":443" is four characters long, so a size above 4 means that a host name stands in front of
    // the port.
    QVERIFY(fallback.isEmpty() || (fallback.endsWith(QLatin1String(":443")) && fallback.size() > 4));
    qunsetenv("TOLV_NET_PROBE_TARGET");
    QCOMPARE(probeTarget(), fallback);
}

// Without a target no name is looked up and no connection is made, even to
// a port that listens: every link reads "대상 없음", none a lookup failure.
void TestLinkProbe::noTargetProbesNothing()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const QList<ProbeResult> results = probeLinks(QString(), {loopbackSource(), loopbackSource()}, 3000, nullptr);
    QCOMPARE(results.size(), 2);
    for (const ProbeResult& result : results) {
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("대상 없음"));
        QCOMPARE(result.latencyMs, -1.0);
    }
    QVERIFY(!server.hasPendingConnections());
    // hasPendingConnections lists just the connections the server object has already taken over,
    // which needs event handling. This call asks the listening socket itself, with no waiting, and
    // so also notices a connection that is still queued in the kernel.
    QVERIFY(!server.waitForNewConnection(0));
}

// Starts the tests under a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestLinkProbe)
#include "tst_linkprobe.moc"
