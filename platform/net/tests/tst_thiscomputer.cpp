// What this computer is: the hosts that name it, the ports its servers
// hold, the addresses that reach one of those servers, the page addresses a
// caller on the network may give, and the hosts and addresses such a
// caller's streams and fetches may reach (elsewhere only), with the look-up
// they are judged by.
#include "platform/net/hostlookup.h"
#include "platform/net/thiscomputer.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QScopeGuard>
#include <QTest>

using namespace tolv::platform::net;

namespace {

// A port no server of the test holds, and one it holds.
constexpr quint16 kFree = 47601;
// Counted as held before each test function and data row. Holding a port only raises a count in
// thiscomputer.cpp and opens no socket, so the tests run even where another program uses the
// number.
constexpr quint16 kHeld = 47602;

// One of this computer's addresses off loopback, when it has one.
QString ownAddress()
{
    // Takes the first IPv4 address off loopback. IPv4 alone is wanted because the rows below paste
    // the text straight into a URL, where an IPv6 address would need brackets.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    // Empty on a machine with loopback alone. The data functions then leave out their row for an
    // own address, and ownAddressesForTests() skips itself.
    return QString();
}

} // namespace

class ThisComputerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each data row, and cleanup() after it
    // even when a check failed, so the count for kHeld does not build up from row to row.
    void init() { holdListeningPort(kHeld); }
    void cleanup() { releaseListeningPort(kHeld); }

    void hosts_data();
    void hosts();
    void portsAreHeldWhileListening();
    void ownServers_data();
    void ownServers();
    void pageAddresses_data();
    void pageAddresses();
    void elsewhere_data();
    void elsewhere();
    void ownAddressesForTests();
    void everyAddressOfAHost_data();
    void everyAddressOfAHost();
    void lookUp();
};

void ThisComputerTest::hosts_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("thisComputer");
    QTest::newRow("IPv4 loopback") << "127.0.0.1" << true;
    QTest::newRow("another loopback address") << "127.8.9.10" << true;
    QTest::newRow("IPv6 loopback") << "::1" << true;
    QTest::newRow("loopback in IPv6 form") << "::ffff:127.0.0.1" << true;
    QTest::newRow("the unspecified IPv4 address") << "0.0.0.0" << true;
    QTest::newRow("the unspecified IPv6 address") << "::" << true;
    QTest::newRow("unspecified in IPv6 form") << "::ffff:0.0.0.0" << true;
    QTest::newRow("localhost, any case") << "LocalHost" << true;
    QTest::newRow("a name under localhost") << "api.localhost" << true;
    QTest::newRow("with the root dot") << "localhost." << true;
    QTest::newRow("the host name") << QHostInfo::localHostName() << true;
    QTest::newRow("the host name on the local link") << QHostInfo::localHostName() + QStringLiteral(".local") << true;
    if (!ownAddress().isEmpty())
        QTest::newRow("an address of its own") << ownAddress() << true;
    QTest::newRow("a documentation address") << "192.0.2.250" << false;
    QTest::newRow("another name") << "example.invalid" << false;
    // A name under localhost must end in ".localhost", with the dot. Matching on the bare word
    // would take this one in as well.
    QTest::newRow("a name ending in localhost") << "notlocalhost" << false;
    QTest::newRow("nothing") << "" << false;
}

void ThisComputerTest::hosts()
{
    QFETCH(QString, host);
    QFETCH(bool, thisComputer);
    QCOMPARE(isThisComputer(host), thisComputer);
}

// A port counts while any holder holds it.
void ThisComputerTest::portsAreHeldWhileListening()
{
    QVERIFY(!isListeningPort(kFree));
    holdListeningPort(kFree);
    // The second hold raises the count to 2, so the first release below leaves 1 and the port
    // still counts as held. The second release brings it to 0.
    holdListeningPort(kFree);
    QVERIFY(isListeningPort(kFree));
    releaseListeningPort(kFree);
    QVERIFY(isListeningPort(kFree));
    releaseListeningPort(kFree);
    QVERIFY(!isListeningPort(kFree));
    releaseListeningPort(kFree); // more releases than holds change nothing
    QVERIFY(!isListeningPort(kFree));
}

void ThisComputerTest::ownServers_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("reaches");
    const QString held = QString::number(kHeld);
    QTest::newRow("http on loopback") << "http://127.0.0.1:" + held + "/api?Function=Cut" << true;
    QTest::newRow("https to localhost") << "https://localhost:" + held + "/" << true;
    QTest::newRow("a WebSocket") << "ws://[::1]:" + held + "/ws" << true;
    QTest::newRow("a secure WebSocket by the host name")
        << "wss://" + QHostInfo::localHostName() + ':' + held + "/ws" << true;
    QTest::newRow("the unspecified address") << "http://0.0.0.0:" + held + "/api?Function=Cut" << true;
    // 2130706433 is 127 * 16777216 + 1, which is 0x7f000001 or 127.0.0.1.
    QTest::newRow("loopback written as a number") << "http://2130706433:" + held + "/" << true;
    // This row has the right host with a port nobody holds, and the next one a held port on a
    // foreign host. Both parts have to match before a URL reaches an own server.
    QTest::newRow("another port of loopback") << "http://127.0.0.1:" + QString::number(kFree) + "/" << false;
    QTest::newRow("the port on another computer") << "http://192.0.2.250:" + held + "/" << false;
    QTest::newRow("no such scheme") << "ftp://127.0.0.1:" + held + "/" << false;
}

void ThisComputerTest::ownServers()
{
    QFETCH(QString, url);
    QFETCH(bool, reaches);
    QCOMPARE(reachesOwnServer(QUrl(url)), reaches);
}

void ThisComputerTest::pageAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("outside");
    QTest::newRow("a page on the web") << "https://example.org/news" << true;
    // Private addresses of other devices are allowed. Only this computer, link-local addresses and
    // held ports are turned down in the rows below.
    QTest::newRow("a device on the network") << "http://10.0.0.9:8080/" << true;
    QTest::newRow("a blank page") << "about:blank" << true;
    QTest::newRow("a data page") << "data:text/html,<p>x</p>" << true;
    QTest::newRow("loopback") << "http://127.0.0.1:8088/api" << false;
    QTest::newRow("localhost") << "http://localhost/" << false;
    QTest::newRow("IPv6 loopback") << "http://[::1]:3000/" << false;
    QTest::newRow("link-local") << "http://169.254.169.254/" << false;
    QTest::newRow("the unspecified address") << "http://0.0.0.0:8088/" << false;
    QTest::newRow("the host name") << "http://" + QHostInfo::localHostName() + "/" << false;
    QTest::newRow("loopback written in hexadecimal") << "http://0x7f000001:3000/" << false;
    if (!ownAddress().isEmpty())
        QTest::newRow("an address of its own") << "http://" + ownAddress() + ":3000/" << false;
    // The port alone refuses this one, since the host is foreign. That is stricter than
    // reachesOwnServer(), which also wants the host to be this computer.
    QTest::newRow("a port of the program's servers anywhere")
        << "https://example.org:" + QString::number(kHeld) + "/" << false;
    // There is no host here for isThisComputer() to match, and the default port 80 is not held, so
    // the refusal has to come from refusedAsWritten().
    QTest::newRow("a local file") << "file:///etc/hostname" << false;
    QTest::newRow("the web host's scheme") << "zevo-host://page/" << false;
    QTest::newRow("no address") << "" << false;
}

void ThisComputerTest::pageAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, outside);
    QCOMPARE(isOutsidePageAddress(QUrl(url)), outside);
}

// Every spelling of loopback and of this computer, and the addresses the
// rule for outside content refuses, are not elsewhere; other addresses are,
// and so is a name that is none of this computer's (its addresses are
// judged once it is looked up).
void ThisComputerTest::elsewhere_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("elsewhere");
    QTest::newRow("loopback") << "127.0.0.1" << false;
    // In the short form the last number fills all the remaining bytes, so 127.1 is 127.0.0.1. The
    // next three rows write the same 32-bit value in base 16, 10 and 8.
    QTest::newRow("short loopback") << "127.1" << false;
    QTest::newRow("hexadecimal loopback") << "0x7f000001" << false;
    QTest::newRow("decimal loopback") << "2130706433" << false;
    QTest::newRow("octal loopback") << "017700000001" << false;
    QTest::newRow("zeros in loopback") << "127.000.000.001" << false;
    QTest::newRow("IPv6 loopback in brackets") << "[::1]" << false;
    QTest::newRow("mapped loopback in brackets") << "[::ffff:127.0.0.1]" << false;
    QTest::newRow("mapped loopback in hexadecimal") << "::ffff:7f00:1" << false;
    QTest::newRow("localhost with the root dot") << "localhost." << false;
    QTest::newRow("localhost in capitals") << "LOCALHOST" << false;
    QTest::newRow("a name under localhost") << "api.localhost" << false;
    QTest::newRow("the host name") << QHostInfo::localHostName() << false;
    QTest::newRow("the host name on the local link") << QHostInfo::localHostName() + QStringLiteral(".local") << false;
    if (!ownAddress().isEmpty())
        QTest::newRow("an address of its own") << ownAddress() << false;
    QTest::newRow("unspecified") << "0.0.0.0" << false;
    QTest::newRow("unspecified in IPv6") << "[::]" << false;
    QTest::newRow("link-local") << "169.254.1.1" << false;
    QTest::newRow("IPv6 link-local") << "fe80::1" << false;
    QTest::newRow("a documentation address") << "192.0.2.250" << true;
    // A private range is not refused as such. This address turns into an own one only where a test
    // names it in OwnAddressesForTests.
    QTest::newRow("a private address of another computer") << "10.99.0.2" << true;
    QTest::newRow("another name") << "example.invalid" << true;
    // Guards the literal parser: a leading digit must not make a name pass for a number.
    QTest::newRow("a name that starts with a digit") << "1example.invalid" << true;
    // Empty text is neither elsewhere nor, as hosts_data() shows, this computer. The two answers
    // are therefore not opposites, and one cannot be had by negating the other.
    QTest::newRow("nothing") << "" << false;
}

void ThisComputerTest::elsewhere()
{
    QFETCH(QString, host);
    QFETCH(bool, elsewhere);
    QCOMPARE(mayBeElsewhere(host), elsewhere);
    // mayBeElsewhere() strips brackets itself, but literalAddress() is given the bare address
    // here. For "[::1]", mid(1, 3) leaves "::1".
    const QHostAddress literal = literalAddress(host.startsWith(u'[') ? host.mid(1, host.size() - 2) : host);
    // Names give a null address and stop at the check above. For literals, the text and the
    // address form of the question must agree.
    if (!literal.isNull())
        QCOMPARE(isElsewhereAddress(literal), elsewhere);
}

// A test's own addresses stand in for the machine's while it lives;
// loopback stays this computer's.
void ThisComputerTest::ownAddressesForTests()
{
    const QString own = ownAddress();
    if (own.isEmpty())
        QSKIP("this machine has no address besides loopback");
    QVERIFY(!isElsewhereAddress(QHostAddress(own)));
    {
        const OwnAddressesForTests stand({QHostAddress(QStringLiteral("10.99.0.2"))});
        // The given list replaces the machine's addresses and does not add to them, so the real
        // one now counts as foreign.
        QVERIFY(isElsewhereAddress(QHostAddress(own)));
        QVERIFY(!isElsewhereAddress(QHostAddress(QStringLiteral("::ffff:10.99.0.2"))));
        QVERIFY(!isElsewhereAddress(QHostAddress(QHostAddress::LocalHost)));
    }
    QVERIFY(!isElsewhereAddress(QHostAddress(own)));
}

void ThisComputerTest::everyAddressOfAHost_data()
{
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<bool>("elsewhere");
    // A look-up that found nothing must not pass, although "every address is elsewhere" is
    // trivially true of an empty list.
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("one elsewhere") << QStringList{"192.0.2.10"} << true;
    QTest::newRow("two elsewhere") << QStringList{"192.0.2.10", "2001:db8::1"} << true;
    // One address of this computer spoils the whole list, wherever it stands: last in this row,
    // first in the next.
    QTest::newRow("one of loopback") << QStringList{"192.0.2.10", "127.0.0.1"} << false;
    QTest::newRow("the unspecified one") << QStringList{"::", "192.0.2.10"} << false;
    QTest::newRow("an own one") << QStringList{"192.0.2.10", "10.99.0.2"} << false;
}

// A host leads only elsewhere when it has addresses and every one is
// elsewhere.
void ThisComputerTest::everyAddressOfAHost()
{
    QFETCH(QStringList, addresses);
    QFETCH(bool, elsewhere);
    const OwnAddressesForTests stand({QHostAddress(QStringLiteral("10.99.0.2"))});
    QList<QHostAddress> found;
    for (const QString& text : std::as_const(addresses))
        found.append(QHostAddress(text));
    QCOMPARE(allElsewhere(found), elsewhere);
}

// Literal addresses in every spelling answer themselves, at once and
// without waiting alike; a test's names answer from its table, the newest
// table first, and go with it.
void ThisComputerTest::lookUp()
{
    QCOMPARE(lookUpHostNow(QStringLiteral("0x7f000001")), QList<QHostAddress>{QHostAddress(QHostAddress::LocalHost)});
    QCOMPARE(lookUpHostNow(QStringLiteral("::1")), QList<QHostAddress>{QHostAddress(QHostAddress::LocalHostIPv6)});
    QVERIFY(lookUpHostNow(QString()).isEmpty());
    const QList<QHostAddress> far{QHostAddress(QStringLiteral("192.0.2.7"))};
    const QList<QHostAddress> near{QHostAddress(QHostAddress::LocalHost)};
    {
        // An empty list is an entry too: gone.test is a known name with no addresses.
        const HostTableForTests older({{QStringLiteral("stream.test"), far}, {QStringLiteral("gone.test"), {}}});
        // Both tables list the stream name, in different case and with different addresses, so the
        // answer shows which table won and that case is ignored.
        const HostTableForTests newer({{QStringLiteral("Stream.Test"), near}});
        QCOMPARE(lookUpHostNow(QStringLiteral("stream.test")), near);
        // The newer table lacks this name, so the answer comes from the older one.
        QVERIFY(lookUpHostNow(QStringLiteral("gone.test")).isEmpty());
        QObject context;
        QList<QHostAddress> answered;
        int calls = 0;
        lookUpHost(QStringLiteral("STREAM.test"), &context, [&](const QList<QHostAddress>& addresses) {
            answered = addresses;
            ++calls;
        });
        QCOMPARE(calls, 0); // answered from the event loop, as a real look-up is
        // QTRY_COMPARE runs the event loop while it waits, which lets the callback fire. A plain
        // QCOMPARE would still see 0.
        QTRY_COMPARE(calls, 1);
        QCOMPARE(answered, near);
        lookUpHost(QStringLiteral("2130706433"), &context, [&](const QList<QHostAddress>& addresses) {
            answered = addresses;
            ++calls;
        });
        // The count goes on from the first look-up, so 2 means one further call. It also shows
        // that answered was written anew, as the expected addresses are the same as before.
        QTRY_COMPARE(calls, 2);
        QCOMPARE(answered, near);
    }
    // Both earlier tables are gone by now, and a table made after them must work as the first did.
    const HostTableForTests again({{QStringLiteral("other.test"), far}});
    QCOMPARE(lookUpHostNow(QStringLiteral("other.test")), far);
}

// Creates a QCoreApplication without a GUI. The look-up test needs it for its event loop.
QTEST_GUILESS_MAIN(ThisComputerTest)
#include "tst_thiscomputer.moc"
