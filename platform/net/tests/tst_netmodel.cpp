// Classification of interfaces by their names and the small value helpers.

#include "platform/net/netmodel.h"

#include <QtTest>

#include <thread>

using namespace tolv::platform::net;

// Checks how adapters are classified by name and description, together with the small helpers for
// bands, signal strength, addresses and time. Most tests come in pairs: a slot ending in _data
// fills a table, and Qt Test runs the slot of the same name once per row, where QFETCH reads the
// columns back by name and type. Three slots have no table: they cover the filtering of adapter
// lists, the clock, and calls from several threads at once. The metatype declaration lets Kind be
// the value of a table column.
Q_DECLARE_METATYPE(tolv::platform::net::Kind)

class TestNetModel : public QObject {
    Q_OBJECT

private slots:
    void virtualNames_data();
    void virtualNames();
    void pseudoInterfaces_data();
    void pseudoInterfaces();
    void cellularNames_data();
    void cellularNames();
    void kinds_data();
    void kinds();
    void bands_data();
    void bands();
    void signalPercent_data();
    void signalPercent();
    void usableAddress_data();
    void usableAddress();
    void visibleAdaptersDropsHiddenOnes();
    void monotonicClockIsNeverZeroAndNeverGoesBack();
    void classificationFromSeveralThreads();
};

void TestNetModel::virtualNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("expected");
    QTest::newRow("utun3") << "utun3" << "utun3" << true;
    // The bare word is not enough: utun3 counts as virtual, utun does not, and the next row turns
    // true through VPN in its description alone.
    QTest::newRow("utun without digits") << "utun" << "utun" << false;
    QTest::newRow("utun with VPN word") << "utun" << "Corp VPN" << true;
    QTest::newRow("tunnel word any case") << "x" << "my tUNNEL" << true;
    QTest::newRow("bridge0 as description") << "Something" << "bridge0" << true;
    QTest::newRow("Thunderbolt Bridge") << "Thunderbolt Bridge" << "bridge100x" << true;
    QTest::newRow("Thunderbolt 1") << "Thunderbolt 1" << "en5" << true;
    // The same text counts as a name but not as a description: "Thunderbolt 1" named with en5
    // described is virtual, the reverse is not. The word Bridge without a number does not count in
    // a description either, while bridge0 does.
    QTest::newRow("Thunderbolt as description") << "en5" << "Thunderbolt Bridge" << false;
    QTest::newRow("Thunderbolt 1 as description") << "en5" << "Thunderbolt 1" << false;
    // Qt Test turns narrow literals into QString as UTF-8, so this source must stay UTF-8 for the
    // Korean words to match.
    QTest::newRow("Korean virtual word") << "가상 어댑터" << "x" << true;
    QTest::newRow("docker") << "docker0" << "docker0" << true;
    QTest::newRow("plain ethernet") << "eth0" << "eth0" << false;
    QTest::newRow("en0") << "Ethernet" << "en0" << false;
    QTest::newRow("lo0") << "lo0" << "lo0" << true;
}

void TestNetModel::virtualNames()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, expected);
    // Both arguments are QString, so swapping them would still compile; the Thunderbolt rows are
    // the ones that would then fail.
    QCOMPARE(looksVirtual(name, description), expected);
}

void TestNetModel::pseudoInterfaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("expected");
    QTest::newRow("gif0") << "gif0" << "" << true;
    // Either text is enough by itself: here the description decides, in the row above the name
    // does with an empty description.
    QTest::newRow("stf0 as description") << "x" << "stf0" << true;
    QTest::newRow("pktap0") << "pktap0" << "pktap0" << true;
    QTest::newRow("gif without digits") << "gif" << "gif" << false;
    QTest::newRow("Teredo any case") << "teredo tunneling" << "" << true;
    QTest::newRow("Korean kernel debugger") << "커널 디버거 네트워크" << "" << true;
    QTest::newRow("ethernet") << "eth0" << "eth0" << false;
}

void TestNetModel::pseudoInterfaces()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, expected);
    QCOMPARE(isPseudoInterface(name, description), expected);
}

void TestNetModel::cellularNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("expected");
    QTest::newRow("iPhone USB") << "iPhone USB" << "en8" << true;
    // A longer word may contain rndis and still count, whereas 5G has to stand alone: "Sierra 5G
    // card" matches, "B5Gx" does not.
    QTest::newRow("rndis driver word") << "usb0" << "rndis_host" << true;
    QTest::newRow("LTE word") << "Modem lte" << "" << true;
    QTest::newRow("5G word alone") << "x" << "Sierra 5G card" << true;
    QTest::newRow("5G inside a word") << "x" << "B5Gx" << false;
    QTest::newRow("Korean tethering") << "USB 테더링" << "" << true;
    QTest::newRow("ethernet") << "Ethernet" << "en0" << false;
}

void TestNetModel::cellularNames()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, expected);
    QCOMPARE(looksCellular(name, description), expected);
}

void TestNetModel::kinds_data()
{
    QTest::addColumn<int>("ifType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // Qt Test requires the type named in QFETCH to be the column's type, so this column and the
    // fetch in kinds() have to change together.
    QTest::addColumn<Kind>("expected");
    // Type 6 does not settle the kind. The same number gives Mobile for an iPhone name, WiFi for a
    // wireless description and Wired for the USB LAN, so the texts must be looked at before the
    // number's default applies.
    QTest::newRow("iPhone USB type 6") << 6 << "iPhone USB" << "en8" << Kind::Mobile;
    QTest::newRow("type 6 wireless LAN") << 6 << "en1" << "Wireless LAN" << Kind::WiFi;
    // Neither USB nor LAN may pull the result away from Wired: USB also occurs in the iPhone row
    // and LAN in the wireless one.
    QTest::newRow("type 6 USB LAN") << 6 << "en2" << "USB 10/100/1000 LAN" << Kind::Wired;
    QTest::newRow("type 117") << 117 << "eth0" << "eth0" << Kind::Wired;
    QTest::newRow("type 71") << 71 << "wlan0" << "wlan0" << Kind::WiFi;
    QTest::newRow("type 243") << 243 << "wwan0" << "x" << Kind::Mobile;
    QTest::newRow("type 24 loopback") << 24 << "lo" << "lo" << Kind::Other;
    QTest::newRow("unknown type") << 1 << "tun0" << "tun0" << Kind::Other;
}

void TestNetModel::kinds()
{
    QFETCH(int, ifType);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(Kind, expected);
    QCOMPARE(kindFor(ifType, name, description), expected);
}

void TestNetModel::bands_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("mhz");
    QTest::addColumn<QString>("expected");
    // A frequency of 0 means none is known, and the channel number decides alone.
    QTest::newRow("36") << 36 << 0 << "5 GHz";
    QTest::newRow("1") << 1 << 0 << "2.4 GHz";
    QTest::newRow("14") << 14 << 0 << "2.4 GHz";
    QTest::newRow("17") << 17 << 0 << "6 GHz";
    // Numbers that belong to no band give an empty text: 15 lies between 14 (2.4 GHz) and 17 (6
    // GHz), and 234 is one past the last accepted channel, 233.
    QTest::newRow("15") << 15 << 0 << "";
    QTest::newRow("0") << 0 << 0 << "";
    QTest::newRow("233") << 233 << 0 << "6 GHz";
    QTest::newRow("234") << 234 << 0 << "";
    // A known frequency overrules the channel. Channel 1 alone reads as 2.4 GHz, but at 5955 MHz
    // it is 6 GHz; channel 36 at 2412 MHz likewise becomes 2.4 GHz.
    QTest::newRow("1 at 5955 MHz") << 1 << 5955 << "6 GHz";
    QTest::newRow("5 at 6 GHz") << 5 << 5975 << "6 GHz";
    QTest::newRow("36 at 2412 MHz") << 36 << 2412 << "2.4 GHz";
    QTest::newRow("4900 MHz") << 0 << 4900 << "5 GHz";
    // The highest frequency here that still counts as 5 GHz; 5955 MHz above is already 6 GHz.
    QTest::newRow("5924 MHz") << 0 << 5924 << "5 GHz";
    QTest::newRow("7125 MHz") << 0 << 7125 << "6 GHz";
}

void TestNetModel::bands()
{
    QFETCH(int, channel);
    QFETCH(int, mhz);
    QFETCH(QString, expected);
    QCOMPARE(bandForChannel(channel, mhz), expected);
}

void TestNetModel::signalPercent_data()
{
    QTest::addColumn<int>("rssi");
    QTest::addColumn<int>("expected");
    // An rssi of 0 stands for no reading and has to be caught before any scaling, which would
    // otherwise cap it at 100 percent.
    QTest::newRow("not reported") << 0 << -1;
    QTest::newRow("-30") << -30 << 100;
    QTest::newRow("-50") << -50 << 100;
    // The rows fit 2 * (rssi + 100) held between 0 and 100: -62 gives 2 * 38 = 76, -75 gives 50,
    // -30 would give 140 and is cut to 100, and -120 would give -40 and is raised to 0.
    QTest::newRow("-62") << -62 << 76;
    QTest::newRow("-75") << -75 << 50;
    QTest::newRow("-100") << -100 << 0;
    QTest::newRow("-120") << -120 << 0;
}

void TestNetModel::signalPercent()
{
    QFETCH(int, rssi);
    QFETCH(int, expected);
    QCOMPARE(signalPercentFromRssi(rssi), expected);
}

void TestNetModel::usableAddress_data()
{
    QTest::addColumn<QStringList>("ipv4");
    QTest::addColumn<QStringList>("ipv6");
    QTest::addColumn<bool>("expected");
    QTest::newRow("link-local only") << QStringList{"169.254.7.9"} << QStringList{"fe80::1%en0"}
                                     << false;
    // The IPv6 link-local block runs from fe80 to febf, so FEBF::2 is at its upper end; a test for
    // the prefix "fe80" alone, or one that minds case, would fail here.
    QTest::newRow("link-local upper case") << QStringList{} << QStringList{"FE80::1", "FEBF::2"}
                                           << false;
    QTest::newRow("unique local") << QStringList{} << QStringList{"fd12::5"} << true;
    QTest::newRow("zero address") << QStringList{"0.0.0.0"} << QStringList{} << false;
    // A list that holds an empty text is not the same as an empty list, and must not count as
    // having an address.
    QTest::newRow("empty texts") << QStringList{""} << QStringList{""} << false;
    QTest::newRow("private ipv4") << QStringList{"192.168.1.4"} << QStringList{} << true;
    QTest::newRow("global ipv6") << QStringList{} << QStringList{"2001:db8::7"} << true;
    QTest::newRow("nothing") << QStringList{} << QStringList{} << false;
}

void TestNetModel::usableAddress()
{
    QFETCH(QStringList, ipv4);
    QFETCH(QStringList, ipv6);
    QFETCH(bool, expected);
    Adapter a;
    a.ipv4 = ipv4;
    a.ipv6 = ipv6;
    QCOMPARE(hasUsableAddress(a), expected);
}

void TestNetModel::visibleAdaptersDropsHiddenOnes()
{
    // Name and description repeat the id because the filter also goes by the texts: gif0 and
    // pktap0 carry no flag, so nothing else could get them dropped.
    const auto make = [](const QString& id, bool isVirtual, bool isLoopback) {
        Adapter a;
        a.id = id;
        a.name = id;
        a.description = id;
        a.isVirtual = isVirtual;
        a.isLoopback = isLoopback;
        return a;
    };
    const QList<Adapter> all = {make("en0", false, false), make("gif0", false, false),
                                make("utun2", true, false), make("lo0", false, true),
                                make("stf0", true, false), make("en1", false, false),
                                make("pktap0", false, false)};
    const auto ids = [](const QList<Adapter>& list) {
        QStringList out;
        for (const Adapter& a : list)
            out << a.id;
        return out;
    };
    QCOMPARE(ids(visibleAdapters(all, false)), (QStringList{"en0", "en1"}));
    // Asking for virtual adapters brings back utun2 and lo0 but not the pseudo interfaces, not
    // even stf0, which is flagged virtual as well. The input order is kept.
    QCOMPARE(ids(visibleAdapters(all, true)), (QStringList{"en0", "utun2", "lo0", "en1"}));
}

void TestNetModel::monotonicClockIsNeverZeroAndNeverGoesBack()
{
    const qint64 first = monotonicMsecs();
    QVERIFY(first >= 1);
    // Equality is allowed, since two calls within the same millisecond return the same value.
    QVERIFY(monotonicMsecs() >= first);
}

void TestNetModel::classificationFromSeveralThreads()
{
    // The compiled expressions are shared; matching from several threads must
    // give the same answers as from one.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Threads only count mismatches, at most one per pass over 4 * 2000 passes, and the
        // comparison is made once on the test's thread. The number in each name changes with i, so
        // the matching sees fresh texts.
        threads.emplace_back([&wrong] {
            for (int i = 0; i < 2000; ++i) {
                if (!looksVirtual(QStringLiteral("utun%1").arg(i), QString())
                    || looksVirtual(QStringLiteral("eth%1").arg(i), QString())
                    || !isPseudoInterface(QStringLiteral("gif%1").arg(i), QString())
                    || kindFor(6, QStringLiteral("iPhone"), QString()) != Kind::Mobile)
                    ++wrong;
            }
        });
    }
    // Joining comes first for two reasons: the threads hold a reference to wrong, and destroying a
    // std::thread that is still joinable ends the program.
    for (auto& t : threads)
        t.join();
    QCOMPARE(wrong.load(), 0);
}

QTEST_GUILESS_MAIN(TestNetModel)
#include "tst_netmodel.moc"
