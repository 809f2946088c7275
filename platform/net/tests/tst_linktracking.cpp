// Rate tracking, link health and texts, and the chip slot numbers, fed from
// synthetic snapshots with explicit times.

#include "platform/net/ratetracker.h"
#include "platform/net/slotmap.h"

#include <QtTest>

using namespace tolv::platform::net;

namespace {

// Baseline adapter for the tests: up and with a usable IPv4 address, so that it counts as healthy
// until a test changes a field. The id doubles as the name when no name is given, which matters
// because new links are numbered by name.
Adapter wired(const QString& id, const QString& name = QString())
{
    Adapter a;
    a.id = id;
    a.name = name.isEmpty() ? id : name;
    a.description = id;
    a.kind = Kind::Wired;
    a.state = LinkState::Up;
    a.ipv4 = {QStringLiteral("192.168.1.10")};
    return a;
}

Adapter wifi(const QString& id)
{
    Adapter a = wired(id);
    a.kind = Kind::WiFi;
    a.hasWifi = true;
    return a;
}

// The time is passed in, in milliseconds, so intervals are exact and no test has to wait for a
// real clock.
Snapshot snap(qint64 at, const QList<Adapter>& adapters)
{
    Snapshot s;
    s.takenAt = at;
    s.adapters = adapters;
    return s;
}

// Works on a copy, so the tracker's own list keeps its sequence. Sorting by `order` shows the
// numbers that were given out, independent of the position in the list.
QStringList idsByOrder(const RateTracker& tracker)
{
    QList<Link> links = tracker.links;
    std::stable_sort(links.begin(), links.end(),
                     [](const Link& a, const Link& b) { return a.order < b.order; });
    QStringList out;
    for (const Link& l : links)
        out << l.id;
    return out;
}

} // namespace

// The first group of slots covers RateTracker and the texts made from its links, the second
// SlotMap. The slot tests feed `RateTracker::links` into `SlotMap::assign`, so they also depend on
// the tracker keeping unplugged links in its list.
class TestLinkTracking : public QObject {
    Q_OBJECT

private slots:
    void counterDeltas_data();
    void counterDeltas();
    void ratesFromCounters_data();
    void ratesFromCounters();
    void historyIsCappedAtSixty();
    void errorBursts_data();
    void errorBursts();
    void emptyAndRepeatedIdsAreIgnored();
    void newLinksAreNumberedInNameOrder();
    void vanishedLinks();
    void returningLinkHasNoRateForItsFirstInterval();
    void clearRestartsNumbering();
    void healthAndStateTexts_data();
    void healthAndStateTexts();
    void kindTexts();
    void speedTexts_data();
    void speedTexts();
    void rateTexts_data();
    void rateTexts();
    void singleRateTexts_data();
    void singleRateTexts();
    void rateFields_data();
    void rateFields();
    void visibleLinksOrder();

    void slotStoredForm_data();
    void slotStoredForm();
    void slotAccessors();
    void slotsStayWithUnpluggedLinks();
    void fifthWiredLinkTakesOverAGoneOnesSlot();
    void wifiAndMobileSlots();
    void slotCandidates();
    void slotLabels();
};

void TestLinkTracking::counterDeltas_data()
{
    QTest::addColumn<quint64>("prev");
    QTest::addColumn<quint64>("cur");
    QTest::addColumn<int>("bits");
    QTest::addColumn<quint64>("delta");
    QTest::addColumn<bool>("valid");
    const quint64 two32 = quint64(1) << 32;
    QTest::newRow("grows") << quint64(100) << quint64(350) << 64 << quint64(250) << true;
    QTest::newRow("same") << quint64(7) << quint64(7) << 64 << quint64(0) << true;
    // The counter runs 296 steps up to 2^32 and another 200 after starting again at 0, which gives
    // 496.
    QTest::newRow("32-bit wrap") << two32 - 296 << quint64(200) << 32 << quint64(496) << true;
    // At 64 bits a smaller value is taken as a counter that started over, not as a wrap, so there
    // is no usable delta.
    QTest::newRow("64-bit backwards") << quint64(1000) << quint64(10) << 64 << quint64(0) << false;
    // The wrapped distance is 10 + (2^31 - 10) = 2^31, exactly half of the 32-bit range. That is
    // already too much to tell a wrap from a reset, so the delta is rejected.
    QTest::newRow("wrap of half the range") << two32 - 10 << (two32 >> 1) - 10 << 32 << quint64(0)
                                            << false;
    // A 32-bit counter cannot have held 2^32 + 5, so the pair does not belong to one counter of
    // that width.
    QTest::newRow("prev beyond width") << two32 + 5 << quint64(3) << 32 << quint64(0) << false;
    QTest::newRow("width 0") << quint64(5) << quint64(3) << 0 << quint64(0) << false;
}

void TestLinkTracking::counterDeltas()
{
    QFETCH(quint64, prev);
    QFETCH(quint64, cur);
    QFETCH(int, bits);
    QFETCH(quint64, delta);
    QFETCH(bool, valid);
    // Starts as the opposite of the expected value, so the test fails if counterDelta leaves the
    // flag unwritten.
    bool ok = !valid;
    QCOMPARE(counterDelta(prev, cur, bits, &ok), delta);
    QCOMPARE(ok, valid);
}

void TestLinkTracking::ratesFromCounters_data()
{
    QTest::addColumn<qint64>("dt");
    QTest::addColumn<quint64>("rxGrowth");
    QTest::addColumn<quint64>("txGrowth");
    QTest::addColumn<double>("rxRate");
    QTest::addColumn<double>("txRate");
    // Counters are in bytes and rates in bits per second: 125000 bytes * 8 over 1 s is 1e6. In the
    // next row 250000 bytes over 2 s give the same rate, and 500 bytes give 500 * 8 / 2 = 2000.
    QTest::newRow("1 Mb/s over 1 s") << qint64(1000) << quint64(125000) << quint64(0) << 1e6 << 0.0;
    QTest::newRow("2 s interval") << qint64(2000) << quint64(250000) << quint64(500) << 1e6
                                  << 2000.0;
    QTest::newRow("10000 ms still counts") << qint64(10000) << quint64(1250) << quint64(0) << 1000.0
                                           << 0.0;
    // No time has passed, so there is nothing to divide by, and both directions are unknown (-1)
    // although the counters grew.
    QTest::newRow("0 ms") << qint64(0) << quint64(125000) << quint64(1) << -1.0 << -1.0;
    // 10000 ms is still accepted and 10001 ms is not. After a longer gap the average would say
    // little about the current rate.
    QTest::newRow("more than 10 s") << qint64(10001) << quint64(125000) << quint64(1) << -1.0
                                    << -1.0;
}

void TestLinkTracking::ratesFromCounters()
{
    QFETCH(qint64, dt);
    QFETCH(quint64, rxGrowth);
    QFETCH(quint64, txGrowth);
    QFETCH(double, rxRate);
    QFETCH(double, txRate);
    RateTracker t;
    Adapter a = wired("en0");
    // The counters start above 0, so a rate worked out from the totals instead of from the growth
    // would not match.
    a.rxBytes = 5000;
    a.txBytes = 9000;
    t.update(snap(1000, {a}));
    a.rxBytes += rxGrowth;
    a.txBytes += txGrowth;
    t.update(snap(1000 + dt, {a}));
    const Link* l = t.find("en0");
    QVERIFY(l);
    QCOMPARE(l->rxRate, rxRate);
    QCOMPARE(l->txRate, txRate);
    // The first update has no earlier counters to compare with and records 0. An unknown rate is
    // kept as -1 in rxRate but enters the history as 0, so the history holds no negative values.
    QCOMPARE(l->rxHistory, (QList<double>{0.0, std::max(rxRate, 0.0)}));
    QCOMPARE(l->txHistory, (QList<double>{0.0, std::max(txRate, 0.0)}));
    QCOMPARE(l->rxBytes, a.rxBytes);
    QCOMPARE(l->lastSeen, 1000 + dt);
    QCOMPARE(t.lastUpdate, 1000 + dt);
}

void TestLinkTracking::historyIsCappedAtSixty()
{
    RateTracker t;
    Adapter a = wired("en0");
    for (int i = 0; i < 70; ++i) {
        // Grows by 1000 bytes per second, which is 8000 b/s for each update but the first. Of the
        // 70 samples the oldest 10 are dropped, among them the initial 0.
        a.rxBytes = quint64(i) * 1000;
        t.update(snap(1000 + i * 1000, {a}));
    }
    const Link* l = t.find("en0");
    QCOMPARE(l->rxHistory.size(), 60);
    QCOMPARE(l->txHistory.size(), 60);
    QCOMPARE(l->rxHistory.last(), 8000.0);
    QCOMPARE(l->rxHistory.first(), 8000.0); // the initial 0 sample has been dropped
}

void TestLinkTracking::errorBursts_data()
{
    QTest::addColumn<quint64>("errors");
    QTest::addColumn<quint64>("packets");
    QTest::addColumn<bool>("burst");
    // The share is errors / (errors + packets): 10 / 100010 is about 0.01 % and stays below the
    // limit, while 10 / 1010 in the next row is about 1 %.
    QTest::newRow("0.01 %") << quint64(10) << quint64(100000) << false;
    QTest::newRow("1 %") << quint64(10) << quint64(1000) << true;
    // All traffic failed, yet 4 errors are too few to count as a burst. The next row shows that 5
    // are enough.
    QTest::newRow("4 errors of 4") << quint64(4) << quint64(0) << false;
    // 5 / (5 + 995) is exactly 0.5 %, and the limit itself counts. With 996 packets the share is 5
    // / 1001, just under it. Dividing by the packets alone would give more than 0.5 % in both
    // rows, so this pair also fixes the denominator.
    QTest::newRow("exactly 0.5 %") << quint64(5) << quint64(995) << true;
    QTest::newRow("just below 0.5 %") << quint64(5) << quint64(996) << false;
}

void TestLinkTracking::errorBursts()
{
    QFETCH(quint64, errors);
    QFETCH(quint64, packets);
    QFETCH(bool, burst);
    RateTracker t;
    Adapter a = wired("en0");
    // Gives the tracker its starting counters. Errors are judged by their growth between two
    // updates, not by their total.
    t.update(snap(1000, {a}));
    a.rxErrors += errors;
    a.rxPackets += packets;
    t.update(snap(2000, {a}));
    const Link* l = t.find("en0");
    // -1 means that no burst has been seen and must not be used as a time: 2000 - (-1) = 2001 ms
    // would fall inside the 5000 ms window and turn a healthy link into a warning.
    QCOMPARE(l->lastErrorAt, burst ? qint64(2000) : qint64(-1));
    QCOMPARE(healthOf(*l, 2000), burst ? Health::Warning : Health::Ok);
    QCOMPARE(stateText(*l, 2000), burst ? QStringLiteral("오류") : QStringLiteral("연결됨"));
    // A burst counts for 5000 ms.
    QCOMPARE(healthOf(*l, 7000), burst ? Health::Warning : Health::Ok);
    QCOMPARE(healthOf(*l, 7001), Health::Ok);
    QCOMPARE(stateText(*l, 7001), QStringLiteral("연결됨"));
}

void TestLinkTracking::emptyAndRepeatedIdsAreIgnored()
{
    RateTracker t;
    Adapter first = wired("en0", "First");
    Adapter second = wired("en0", "Second");
    Adapter nameless = wired("");
    t.update(snap(1000, {nameless, first, second}));
    QCOMPARE(t.links.size(), 1);
    QCOMPARE(t.links[0].name, QStringLiteral("First"));
    // The skipped adapters use up no number, so the next new link would get 1.
    QCOMPARE(t.nextOrder, 1);
}

void TestLinkTracking::newLinksAreNumberedInNameOrder()
{
    RateTracker t;
    t.update(snap(1000, {wired("e10", "Ethernet 10"), wired("e2", "Ethernet 2"),
                         wired("w", "wi-fi"), wired("b", "Bluetooth PAN")}));
    // Digits in names compare as numbers, which puts "Ethernet 2" before "Ethernet 10". A plain
    // text comparison would do the reverse.
    QCOMPARE(idsByOrder(t), (QStringList{"b", "e2", "e10", "w"}));
    // Links keep appearance order in the list; later ones number after.
    QCOMPARE(t.links[0].id, QStringLiteral("b"));
    t.update(snap(2000, {wired("e10", "Ethernet 10"), wired("a", "Alpha"),
                         wired("e2", "Ethernet 2"), wired("w", "wi-fi"),
                         wired("b", "Bluetooth PAN")}));
    // "Alpha" sorts before the other names, but 0 to 3 are already given out and are not
    // reassigned. Name order applies just among links that appear in the same update.
    QCOMPARE(t.find("a")->order, 4);
}

// Follows a cable through three conditions: present but down, missing from the snapshot, and back
// again. Virtual and loopback links are forgotten as soon as they are missing, while a wired one
// stays listed with `present` off.
void TestLinkTracking::vanishedLinks()
{
    RateTracker t;
    Adapter cable = wired("en0");
    Adapter vpn = wired("utun3");
    vpn.isVirtual = true;
    Adapter lo = wired("lo0");
    lo.isLoopback = true;
    Adapter other = wired("en1");
    t.update(snap(1000, {cable, vpn, lo, other}));
    QCOMPARE(t.links.size(), 4);

    cable.state = LinkState::Down; // cable pulled
    t.update(snap(2000, {cable, vpn, lo, other}));
    QCOMPARE(stateText(*t.find("en0"), 2000), QStringLiteral("케이블 빠짐"));
    QCOMPARE(healthOf(*t.find("en0"), 2000), Health::Down);
    // Remembered as a plain number, to be compared after the link has gone and come back.
    const int order = t.find("en0")->order;

    t.update(snap(3000, {other}));
    QVERIFY(!t.find("utun3"));
    QVERIFY(!t.find("lo0"));
    const Link* gone = t.find("en0");
    QVERIFY(gone);
    QVERIFY(!gone->present);
    // The rate of a missing link is unknown, while its history goes on with a 0 sample.
    QCOMPARE(gone->rxRate, -1.0);
    QCOMPARE(gone->rxHistory.last(), 0.0);
    QCOMPARE(stateText(*gone, 3000), QStringLiteral("장치 분리됨"));
    QCOMPARE(healthOf(*gone, 3000), Health::Down);

    cable.state = LinkState::Up;
    t.update(snap(4000, {other, cable}));
    QVERIFY(t.find("en0")->present);
    QCOMPARE(t.find("en0")->order, order);
    // Four links have been seen in total, so the returning one got its old number and not a new
    // one.
    QCOMPARE(t.nextOrder, 4);
}

void TestLinkTracking::returningLinkHasNoRateForItsFirstInterval()
{
    RateTracker t;
    Adapter a = wired("en0");
    t.update(snap(1000, {a}));
    // An empty snapshot makes the link go missing without removing it from the tracker.
    t.update(snap(2000, {}));
    a.rxBytes = 125000;
    t.update(snap(3000, {a}));
    // The counter went from its starting value to 125000 while the link was away or coming back,
    // so that growth belongs to no known interval. The update still stores 125000 as the new base,
    // and the next one yields (250000 - 125000) * 8 = 1e6.
    QCOMPARE(t.find("en0")->rxRate, -1.0);
    a.rxBytes = 250000;
    t.update(snap(4000, {a}));
    QCOMPARE(t.find("en0")->rxRate, 1e6);
}

void TestLinkTracking::clearRestartsNumbering()
{
    RateTracker t;
    t.update(snap(1000, {wired("a"), wired("b")}));
    t.clear();
    QVERIFY(t.links.isEmpty());
    QCOMPARE(t.lastUpdate, qint64(0));
    QCOMPARE(t.nextOrder, 0);
    t.update(snap(2000, {wired("b")}));
    // `b` had number 1 before and now gets 0, so clear forgets the old links as well as the
    // counter.
    QCOMPARE(t.find("b")->order, 0);
}

void TestLinkTracking::healthAndStateTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("powerOff");
    QTest::addColumn<QStringList>("ipv4");
    QTest::addColumn<Health>("health");
    QTest::addColumn<QString>("text");
    const QStringList usable{"10.0.0.2"};
    // A self-assigned address of this kind does not count as having an address, so a link that is
    // up with nothing else is a warning and not healthy.
    const QStringList linkLocal{"169.254.3.3"};
    QTest::newRow("wired up") << int(Kind::Wired) << int(LinkState::Up) << false << usable
                              << Health::Ok << "연결됨";
    QTest::newRow("wired down") << int(Kind::Wired) << int(LinkState::Down) << false << usable
                                << Health::Down << "케이블 빠짐";
    QTest::newRow("wifi down") << int(Kind::WiFi) << int(LinkState::Down) << false << usable
                               << Health::Down << "연결 안 됨";
    // The same state gives two texts: wifiPowerOff selects "Wi-Fi 꺼짐", and without it a disabled
    // link reads "사용 안 함". Both count as off, not as down.
    QTest::newRow("wifi radio off") << int(Kind::WiFi) << int(LinkState::Disabled) << true
                                    << QStringList{} << Health::Off << "Wi-Fi 꺼짐";
    QTest::newRow("disabled") << int(Kind::Wired) << int(LinkState::Disabled) << false << usable
                              << Health::Off << "사용 안 함";
    QTest::newRow("no address") << int(Kind::Wired) << int(LinkState::Up) << false << linkLocal
                                << Health::Warning << "주소 없음";
}

void TestLinkTracking::healthAndStateTexts()
{
    QFETCH(int, kind);
    QFETCH(int, state);
    QFETCH(bool, powerOff);
    QFETCH(QStringList, ipv4);
    QFETCH(Health, health);
    QFETCH(QString, text);
    // Filled by hand without a tracker, so the remaining fields keep their defaults. These must
    // describe a link that is present and has no recent errors, or the "연결됨" row would fail.
    Link l;
    l.kind = Kind(kind);
    l.state = LinkState(state);
    l.wifiPowerOff = powerOff;
    l.ipv4 = ipv4;
    QCOMPARE(healthOf(l, 1000), health);
    QCOMPARE(stateText(l, 1000), text);
}

void TestLinkTracking::kindTexts()
{
    QCOMPARE(kindText(Kind::Wired), QStringLiteral("유선 LAN"));
    QCOMPARE(kindText(Kind::WiFi), QStringLiteral("Wi-Fi"));
    QCOMPARE(kindText(Kind::Mobile), QStringLiteral("모바일 (셀룰러·USB 테더링)"));
    QCOMPARE(kindText(Kind::Other), QStringLiteral("기타"));
}

void TestLinkTracking::speedTexts_data()
{
    QTest::addColumn<quint64>("bps");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << quint64(0) << "-";
    QTest::newRow("999") << quint64(999) << "999 b/s";
    // Units step by 1000 and the value is rounded, here from 1.4 to 1. One decimal is kept for 2.5
    // Mb/s, dropped for whole values such as 54, and also dropped for 866.7, which becomes 867.
    QTest::newRow("1400") << quint64(1400) << "1 kb/s";
    QTest::newRow("1 Mb") << quint64(1000000) << "1 Mb/s";
    QTest::newRow("54 Mb") << quint64(54000000) << "54 Mb/s";
    QTest::newRow("2.5 Mb") << quint64(2500000) << "2.5 Mb/s";
    QTest::newRow("100 Mb") << quint64(100000000) << "100 Mb/s";
    QTest::newRow("866.7 Mb") << quint64(866700000) << "867 Mb/s";
    QTest::newRow("1 Gb") << quint64(1000000000) << "1 Gb/s";
    QTest::newRow("2.5 Gb") << quint64(2500000000ULL) << "2.5 Gb/s";
    QTest::newRow("10 Gb") << quint64(10000000000ULL) << "10 Gb/s";
}

void TestLinkTracking::speedTexts()
{
    QFETCH(quint64, bps);
    QFETCH(QString, text);
    QCOMPARE(speedText(bps), text);
}

void TestLinkTracking::rateTexts_data()
{
    QTest::addColumn<double>("rx");
    QTest::addColumn<double>("tx");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << -1.0 << -1.0 << "↑- ↓-";
    // Receive comes first in the arguments, but send comes first in the text. A single unknown
    // direction is shown as 0.0; the dashes of the row above need both to be unknown.
    QTest::newRow("send unknown") << 2e6 << -1.0 << "↑0.0 ↓2.0 Mb/s";
    QTest::newRow("mixed Mb") << 12e6 << 1.5e6 << "↑1.5 ↓12.0 Mb/s";
    // Each number picks its own decimals: 250 has none and 1.5 has one, though they share a unit.
    QTest::newRow("above 100 Mb") << 250e6 << 1.5e6 << "↑1.5 ↓250 Mb/s";
    // The larger rate chooses the unit for both, so 3e8 is written as 0.30 Gb/s next to 1.20 and
    // not as 300 Mb/s.
    QTest::newRow("Gb") << 1.2e9 << 3e8 << "↑0.30 ↓1.20 Gb/s";
    // 2.5 becomes 3 and 0.5 becomes 1. Rounding halves to the nearest even number would give 2 and
    // 0.
    QTest::newRow("kb halves away from zero") << 2500.0 << 500.0 << "↑1 ↓3 kb/s";
    QTest::newRow("zero") << 0.0 << 0.0 << "↑0 ↓0 kb/s";
}

void TestLinkTracking::rateTexts()
{
    QFETCH(double, rx);
    QFETCH(double, tx);
    QFETCH(QString, text);
    QCOMPARE(rateText(rx, tx), text);
}

void TestLinkTracking::singleRateTexts_data()
{
    QTest::addColumn<double>("bps");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << -1.0 << "-";
    QTest::newRow("850 kb") << 850e3 << "850 kb/s";
    QTest::newRow("12.5 Mb") << 12.5e6 << "12.5 Mb/s";
    QTest::newRow("1.2 Gb") << 1.2e9 << "1.20 Gb/s";
}

void TestLinkTracking::singleRateTexts()
{
    QFETCH(double, bps);
    QFETCH(QString, text);
    QCOMPARE(singleRateText(bps), text);
}

void TestLinkTracking::rateFields_data()
{
    QTest::addColumn<double>("bps");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << -1.0 << "-";
    QTest::newRow("zero") << 0.0 << "0";
    // Values in kb carry no suffix and may have four digits. 9999.4 rounds to 9999 and still fits;
    // 9999.6 would round to 10000, so the next row moves on to 10.0M. The unit therefore has to be
    // chosen from the rounded value.
    QTest::newRow("9999.4 k") << 9999.4e3 << "9999";
    QTest::newRow("9999.6 k") << 9999.6e3 << "10.0M";
    QTest::newRow("99.94 M") << 99.94e6 << "99.9M";
    // 99.95 would round to 100.0, so the decimal is dropped. Every text in this table stays within
    // five characters.
    QTest::newRow("99.95 M") << 99.95e6 << "100M";
    QTest::newRow("9999 M") << 9999e6 << "9999M";
    QTest::newRow("10 G") << 10e9 << "10.0G";
    QTest::newRow("99.94 G") << 99.94e9 << "99.9G";
    QTest::newRow("999 G") << 999e9 << "999G";
}

void TestLinkTracking::rateFields()
{
    QFETCH(double, bps);
    QFETCH(QString, text);
    QCOMPARE(rateField(bps), text);
}

void TestLinkTracking::visibleLinksOrder()
{
    RateTracker t;
    Adapter w = wifi("wlan0");
    Adapter m = wired("usb0");
    m.kind = Kind::Mobile;
    Adapter v = wired("docker0");
    v.isVirtual = true;
    Adapter lo = wired("lo");
    lo.isLoopback = true;
    lo.kind = Kind::Other;
    Adapter pseudo = wired("gif0");
    // Names decide the numbers here, so usb0 gets a lower one than wlan0. The expected lists still
    // put Wi-Fi before mobile, which shows that the kind is compared before the number.
    t.update(snap(1000, {w, m, v, lo, pseudo}));
    // eth1 appears last and has the highest number, yet it leads both lists because wired links
    // come first.
    t.update(snap(2000, {w, m, v, lo, pseudo, wired("eth1")}));
    const auto ids = [](const QList<Link>& links) {
        QStringList out;
        for (const Link& l : links)
            out << l.id;
        return out;
    };
    QCOMPARE(ids(visibleLinks(t, false)), (QStringList{"eth1", "wlan0", "usb0"}));
    // The flag adds virtual and loopback links at the end, docker0 behind the mobile link although
    // its kind is wired. gif0 is missing from both lists: its other fields are those of an
    // ordinary wired link, so its id or name is what hides it.
    QCOMPARE(ids(visibleLinks(t, true)), (QStringList{"eth1", "wlan0", "usb0", "docker0", "lo"}));
}

void TestLinkTracking::slotStoredForm_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("expected");
    // An entry has the form number=id with numbers from 1 to 5, so 0 and 6 are out of range. A bad
    // entry is dropped by itself and the valid one after it is still read.
    QTest::newRow("malformed skipped")
        << QStringList{"0=en0", "6=en0", "=en0", "2=", "x=en0", "en0", "3=en3"}
        << QStringList{"3=en3"};
    // An id can hold one slot, so the second entry for en5 is ignored. For two ids on one slot the
    // rule is the reverse, and the later entry wins.
    QTest::newRow("earlier id wins") << QStringList{"1=en5", "2=en5"} << QStringList{"1=en5"};
    QTest::newRow("wifi slot") << QStringList{"5=en0"} << QStringList{"5=en0"};
    QTest::newRow("later entry replaces a slot")
        << QStringList{"1=en5", "1=en6"} << QStringList{"1=en6"};
    QTest::newRow("slot order") << QStringList{"5=en0", "1=en7"} << QStringList{"1=en7", "5=en0"};
    // The split is at the first equals sign, so the id may contain more of them.
    QTest::newRow("id with equals sign") << QStringList{"2=a=b"} << QStringList{"2=a=b"};
    QTest::newRow("empty") << QStringList{} << QStringList{};
}

void TestLinkTracking::slotStoredForm()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);
    QCOMPARE(SlotMap::fromStrings(stored).toStrings(), expected);
}

void TestLinkTracking::slotAccessors()
{
    SlotMap empty;
    QVERIFY(empty.isEmpty());
    // An empty id is not found even though the map has free slots. The same must hold for the
    // partly filled map further down.
    QCOMPARE(empty.slotOf(QString()), -1);
    QCOMPARE(empty.idAt(-1), QString());
    QCOMPARE(empty.idAt(5), QString());
    SlotMap map = SlotMap::fromStrings({"2=en1", "5=en0"});
    QVERIFY(!map.isEmpty());
    // Slots are counted from 0 in code and from 1 in the stored form, so "2=en1" is slot 1 and
    // "5=en0" is slot 4.
    QCOMPARE(map.slotOf("en1"), 1);
    QCOMPARE(map.slotOf("en0"), 4);
    QCOMPARE(map.slotOf("en9"), -1);
    QCOMPARE(map.slotOf(QString()), -1);
    QCOMPARE(map.idAt(1), QStringLiteral("en1"));
    QVERIFY(map == SlotMap::fromStrings({"5=en0", "2=en1"}));
    QVERIFY(!(map == empty));
    map.clear();
    QVERIFY(map == empty);
}

void TestLinkTracking::slotsStayWithUnpluggedLinks()
{
    RateTracker t;
    SlotMap map;
    t.update(snap(1000, {wired("en1", "Ethernet 1"), wired("en2", "Ethernet 2")}));
    // assign reports whether it changed the map. A second call with the same links returns false,
    // so a caller can tell when there is something new to store.
    QVERIFY(map.assign(t.links));
    QCOMPARE(map.toStrings(), (QStringList{"1=en1", "2=en2"}));
    QVERIFY(!map.assign(t.links));

    // en1 unplugged and gone; a new link takes the first empty slot, not en1's.
    t.update(snap(2000, {wired("en2", "Ethernet 2"), wired("en3", "Ethernet 3")}));
    QVERIFY(map.assign(t.links));
    QCOMPARE(map.toStrings(), (QStringList{"1=en1", "2=en2", "3=en3"}));

    // en1 returns and finds its number.
    t.update(snap(3000, {wired("en1", "Ethernet 1"), wired("en2", "Ethernet 2"),
                         wired("en3", "Ethernet 3")}));
    QVERIFY(!map.assign(t.links));
    QCOMPARE(map.slotOf("en1"), 0);

    // Across runs: the stored form brings the same numbers back.
    QCOMPARE(SlotMap::fromStrings(map.toStrings()), map);
}

void TestLinkTracking::fifthWiredLinkTakesOverAGoneOnesSlot()
{
    RateTracker t;
    SlotMap map;
    const QList<Adapter> four = {wired("a"), wired("b"), wired("c"), wired("d")};
    t.update(snap(1000, four));
    map.assign(t.links);
    t.update(snap(2000, four + QList<Adapter>{wired("e")}));
    // All four LAN slots belong to links that are present, so the fifth gets none and the map
    // stays as it was.
    QVERIFY(!map.assign(t.links));
    QCOMPARE(map.slotOf("e"), -1);

    // `b` is now missing. No slot is empty, so `e` takes over slot 2 from it and the other three
    // keep their numbers. While an empty slot exists, a missing link keeps its own, as the
    // previous test shows.
    t.update(snap(3000, {wired("a"), wired("c"), wired("d"), wired("e")}));
    QVERIFY(map.assign(t.links));
    QCOMPARE(map.toStrings(), (QStringList{"1=a", "2=e", "3=c", "4=d"}));
}

void TestLinkTracking::wifiAndMobileSlots()
{
    RateTracker t;
    SlotMap map;
    Adapter phone = wired("en8", "iPhone USB");
    phone.kind = Kind::Mobile;
    Adapter other = wired("x0");
    other.kind = Kind::Other;
    t.update(snap(1000, {wifi("wl0"), wifi("wl1"), phone, other}));
    QVERIFY(map.assign(t.links));
    QCOMPARE(map.idAt(4), QStringLiteral("wl0"));
    QCOMPARE(map.slotOf("wl1"), -1);    // a second Wi-Fi while the first is present
    QCOMPARE(map.slotOf("en8"), 0);     // mobile counts as LAN
    QCOMPARE(map.slotOf("x0"), 1);

    // Four wired links never push a Wi-Fi link into a LAN slot.
    t.update(snap(2000, {wifi("wl1"), wired("a"), wired("b"), phone, other}));
    map.assign(t.links);
    QCOMPARE(map.idAt(4), QStringLiteral("wl1")); // wl0 is gone: wl1 takes its slot over
    for (int i = 0; i < 4; ++i)
        QVERIFY(map.idAt(i) != QStringLiteral("wl1"));
}

void TestLinkTracking::slotCandidates()
{
    Adapter a = wired("en0");
    QVERIFY(slotCandidate(a));
    a.isVirtual = true;
    QVERIFY(!slotCandidate(a));
    a = wired("lo0");
    a.isLoopback = true;
    QVERIFY(!slotCandidate(a));
    // Differs from the accepted adapter above just in its id and name, so the candidate check has
    // to look at those and not at the flags alone.
    QVERIFY(!slotCandidate(wired("gif0")));
    Adapter nameless = wired("en0");
    nameless.id.clear();
    QVERIFY(!slotCandidate(nameless));
}

void TestLinkTracking::slotLabels()
{
    QCOMPARE(slotLabel(0, false), QStringLiteral("LAN 1"));
    // The label adds 1 to the slot index, so slot 3 reads L4. The second argument selects the
    // short form.
    QCOMPARE(slotLabel(3, true), QStringLiteral("L4"));
    QCOMPARE(slotLabel(4, false), QStringLiteral("Wi-Fi"));
    QCOMPARE(slotLabel(4, true), QStringLiteral("W"));
    // There are five slots, 0 to 4. An index outside them, including the -1 that slotOf returns
    // for an unknown id, gives an empty label.
    QCOMPARE(slotLabel(5, false), QString());
    QCOMPARE(slotLabel(-1, true), QString());
}

QTEST_GUILESS_MAIN(TestLinkTracking)
#include "tst_linktracking.moc"
