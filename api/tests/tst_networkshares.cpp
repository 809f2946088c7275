// The places clients hold counted per address and per IPv6 /64, /56 and
// /48, and whose place a newcomer takes: the network that holds more than
// the newcomer's share at the first level where one does, down to its
// address holding most.
#include "api/gate/networkshares.h"

#include <QTest>

using namespace tolv;

namespace {

// "address*count" words, added in the order given.
void fill(NetworkShares& shares, const QString& holders)
{
    for (const QString& word : holders.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(u'*');
        const int count = parts.size() > 1 ? parts[1].toInt() : 1;
        for (int i = 0; i < count; ++i)
            shares.add(QHostAddress(parts[0]));
    }
}

// One address in each of the /64s first..last of 2001:db8:0:X::/64 (hex).
QString perSixtyFour(int first, int last)
{
    QStringList words;
    for (int n = first; n <= last; ++n)
        words << QStringLiteral("2001:db8:0:%1::1").arg(n, 0, 16);
    return words.join(u' ');
}

} // namespace

class NetworkSharesTest : public QObject {
    Q_OBJECT

private slots:
    void networks_data();
    void networks();
    void giver_data();
    void giver();
    void tiesGoBySooner();
    void busiest();
    void countsFollowAddAndRemove();
};

void NetworkSharesTest::networks_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("networks");
    QTest::newRow("IPv4") << "192.168.1.20"
                          << QStringList{"192.168.1.20", "192.168.1.20", "192.168.1.20", "192.168.1.20"};
    QTest::newRow("mapped IPv4") << "::ffff:10.0.0.7" << QStringList{"10.0.0.7", "10.0.0.7", "10.0.0.7", "10.0.0.7"};
    QTest::newRow("IPv6") << "2001:db8:aa:bbcc:1:2:3:4"
                          << QStringList{"2001:db8:aa::", "2001:db8:aa:bb00::", "2001:db8:aa:bbcc::",
                                         "2001:db8:aa:bbcc:1:2:3:4"};
    QTest::newRow("scoped") << "fe80::1%eth0" << QStringList{"fe80::", "fe80::", "fe80::", "fe80::1"};
}

void NetworkSharesTest::networks()
{
    QFETCH(QString, address);
    QFETCH(QStringList, networks);
    QStringList found;
    for (const QHostAddress& network : NetworkShares::networksOf(QHostAddress(address)))
        found << network.toString();
    QCOMPARE(found, networks);
}

void NetworkSharesTest::giver_data()
{
    QTest::addColumn<QString>("holders");
    QTest::addColumn<QString>("newcomer");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QString>("giver");
    QTest::newRow("nothing held") << "" << "10.0.0.1" << 1 << "";
    QTest::newRow("an IPv4 address holding clearly more") << "10.0.0.1*5 10.0.0.2" << "10.0.0.3" << 1 << "10.0.0.1";
    QTest::newRow("an IPv4 address holding one more") << "10.0.0.1*2 10.0.0.2" << "10.0.0.2" << 1 << "";
    QTest::newRow("the newcomer's own address holds most") << "10.0.0.1*5 10.0.0.2*5" << "10.0.0.1" << 1 << "";
    QTest::newRow("mapped and plain are one address") << "::ffff:10.0.0.1*3" << "10.0.0.2" << 1 << "10.0.0.1";
    // One address in each of many /64s of one /56 holds as much as one
    // IPv4 device: the site gives, from its oldest /64.
    QTest::newRow("a /56 of one address per /64 against IPv4")
        << perSixtyFour(0x100, 0x13f) + " 10.0.0.9*3" << "10.0.0.9" << 1 << "2001:db8:0:100::1";
    QTest::newRow("another /48 holding more than the newcomer's")
        << "2001:db8:1::1 " + perSixtyFour(1, 5) << "2001:db8:1::2" << 1 << "2001:db8:0:1::1";
    // Within the newcomer's own /48: its /56s, then its /64s, then the
    // addresses of its /64.
    QTest::newRow("another /56 of the newcomer's /48")
        << perSixtyFour(0x100, 0x102) + " 2001:db8:0:200::1" << "2001:db8:0:201::1" << 1 << "2001:db8:0:100::1";
    QTest::newRow("another /64 of the newcomer's /56")
        << "2001:db8:0:1::a*3 2001:db8:0:2::1" << "2001:db8:0:3::5" << 1 << "2001:db8:0:1::a";
    QTest::newRow("a clean /64 against /64s of one each, no margin")
        << perSixtyFour(1, 5) << "2001:db8:0:9::1" << 0 << "2001:db8:0:1::1";
    QTest::newRow("a clean /64 against /64s of one each, margin 1") << perSixtyFour(1, 5) << "2001:db8:0:9::1" << 1 << "";
    QTest::newRow("the address holding most of the newcomer's /64")
        << "2001:db8::1*3 2001:db8::2" << "2001:db8::3" << 1 << "2001:db8::1";
    QTest::newRow("within the newcomer's /64 all hold alike") << "2001:db8::1 2001:db8::2" << "2001:db8::3" << 1 << "";
    // The busier of two /64s in the busier /56 of the busier /48.
    QTest::newRow("down by the network holding most")
        << "2001:db8:9::1 2001:db8:0:100::1 2001:db8:0:200::1 2001:db8:0:201::1*2 2001:db8:0:201::2" << "10.0.0.1" << 1
        << "2001:db8:0:201::1";
}

void NetworkSharesTest::giver()
{
    QFETCH(QString, holders);
    QFETCH(QString, newcomer);
    QFETCH(int, margin);
    QFETCH(QString, giver);
    NetworkShares shares;
    fill(shares, holders);
    const QHostAddress found = shares.giverFor(QHostAddress(newcomer), margin);
    QCOMPARE(found.isNull() ? QString() : found.toString(), giver);
}

// Of networks holding as many, the one `sooner` names gives; without it,
// the one holding places longest.
void NetworkSharesTest::tiesGoBySooner()
{
    NetworkShares shares;
    fill(shares, perSixtyFour(1, 4));
    const QHostAddress newcomer(QStringLiteral("2001:db8:0:9::1"));
    QCOMPARE(shares.giverFor(newcomer, 0).toString(), QStringLiteral("2001:db8:0:1::1"));
    const QHostAddress third(QStringLiteral("2001:db8:0:3::"));
    const NetworkShares::Sooner thirdFirst = [&](const QHostAddress& a, const QHostAddress&, int level) {
        return level == 2 && a == third;
    };
    QCOMPARE(shares.giverFor(newcomer, 0, thirdFirst).toString(), QStringLiteral("2001:db8:0:3::1"));
    QCOMPARE(shares.busiest(thirdFirst).toString(), QStringLiteral("2001:db8:0:3::1"));
    // A network that began holding again later is younger.
    shares.remove(QHostAddress(QStringLiteral("2001:db8:0:1::1")));
    shares.add(QHostAddress(QStringLiteral("2001:db8:0:1::1")));
    QCOMPARE(shares.giverFor(newcomer, 0).toString(), QStringLiteral("2001:db8:0:2::1"));
}

void NetworkSharesTest::busiest()
{
    NetworkShares shares;
    QVERIFY(shares.busiest().isNull());
    // The /48 holding most, although one IPv4 address holds more than any
    // of its addresses.
    fill(shares, "10.0.0.1*3 " + perSixtyFour(1, 4) + " 2001:db8:0:4::2");
    QCOMPARE(shares.busiest().toString(), QStringLiteral("2001:db8:0:4::1"));
}

void NetworkSharesTest::countsFollowAddAndRemove()
{
    NetworkShares shares;
    fill(shares, "2001:db8:0:1::1*2 2001:db8:0:1::2 2001:db8:0:102::1 ::ffff:10.0.0.1 10.0.0.1");
    QCOMPARE(shares.total(), 6);
    QCOMPARE(shares.heldBy(QHostAddress(QStringLiteral("2001:db8:0:1::1"))), 2);
    QCOMPARE(shares.heldBy(QHostAddress(QStringLiteral("10.0.0.1"))), 2);
    QCOMPARE(shares.heldIn(QHostAddress(QStringLiteral("2001:db8::")), 0), 4);
    QCOMPARE(shares.heldIn(QHostAddress(QStringLiteral("2001:db8::")), 1), 3);
    QCOMPARE(shares.heldIn(QHostAddress(QStringLiteral("2001:db8:0:100::")), 1), 1);
    QCOMPARE(shares.heldIn(QHostAddress(QStringLiteral("2001:db8:0:1::")), 2), 3);
    // Removing what is not held changes nothing.
    shares.remove(QHostAddress(QStringLiteral("2001:db8:0:1::3")));
    QCOMPARE(shares.total(), 6);
    for (const char* address : {"2001:db8:0:1::1", "2001:db8:0:1::1", "2001:db8:0:1::2", "2001:db8:0:102::1",
                                "10.0.0.1", "::ffff:10.0.0.1"})
        shares.remove(QHostAddress(QLatin1String(address)));
    QCOMPARE(shares.total(), 0);
    QCOMPARE(shares.heldIn(QHostAddress(QStringLiteral("2001:db8::")), 0), 0);
    QVERIFY(shares.busiest().isNull());
    QVERIFY(shares.giverFor(QHostAddress(QStringLiteral("10.0.0.2")), 0).isNull());
}

QTEST_GUILESS_MAIN(NetworkSharesTest)
#include "tst_networkshares.moc"
