// The Linux snapshot backend over fixture trees of sysfs and procfs files,
// with a fixed address list in place of the system's; and once over the live
// system for the loopback interface.

#include "platform/net/linuxbackend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <net/if.h>

using namespace tolv::platform::net;

// Checks how interface flags, addresses and kernel text files are merged into adapters. Fixture
// writes the files below a temporary folder, and entry and fixed stand in for the address reader
// the backend is given. initTestCase builds one large tree and takes one snapshot from it, so it
// has to run before the tests that read snapshot_. The route tests that need a conflicting routing
// table build a small tree and backend of their own. A last test goes through createBackend and so
// depends on the machine it runs on.
Q_DECLARE_METATYPE(tolv::platform::net::Kind)
Q_DECLARE_METATYPE(tolv::platform::net::LinkState)

namespace {

// Separate flags matter here: eth1 gets IFF_UP alone and is expected Down, eth2 gets neither and
// is expected Disabled.
constexpr unsigned kUpRunning = IFF_UP | IFF_RUNNING;

// Builds a root folder with sys/ and proc/ below it.
class Fixture {
public:
    // QVERIFY returns from the enclosing function when it fails, which is why the checking helpers
    // of this class return nothing.
    Fixture() { QVERIFY(dir_.isValid()); }

    // Has no slash at its end; initTestCase adds one and other tests do not, so both forms of root
    // reach the backend.
    QString root() const { return dir_.path(); }

    // Creates missing parent folders first, since opening a file does not. WriteOnly truncates, so
    // a second write to the same path replaces what device() put there; the wwan0 and wlan1 uevent
    // files rely on that.
    void write(const QString& relative, const QByteArray& content)
    {
        const QString path = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    void mkdir(const QString& relative) { QVERIFY(QDir().mkpath(dir_.filePath(relative))); }

    // Makes a symbolic link at relative that points to target; both are given relative to the
    // root, but the link stores the full path below the temporary folder.
    void link(const QString& target, const QString& relative)
    {
        const QString path = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(QFile::link(dir_.filePath(target), path));
    }

    // A network device with the attributes every device has.
    void device(const QString& name, int type, int ifindex, const QByteArray& mac,
                const QByteArray& operstate, const QByteArray& carrier, bool isVirtual)
    {
        const QString base = QStringLiteral("sys/class/net/") + name + QLatin1Char('/');
        write(base + "type", QByteArray::number(type) + '\n');
        write(base + "ifindex", QByteArray::number(ifindex) + '\n');
        write(base + "address", mac + '\n');
        write(base + "operstate", operstate + '\n');
        // An empty carrier leaves the file out altogether, which is a different case from a file
        // holding 0: eth2 has no file, eth1 has a 0.
        if (!carrier.isEmpty())
            write(base + "carrier", carrier + '\n');
        write(base + "uevent", "INTERFACE=" + name.toUtf8() + "\nIFINDEX="
                                   + QByteArray::number(ifindex) + '\n');
        // The folder below sys/devices/virtual/net is all that isVirtual adds to the tree. It is
        // input, not the expected result: lo has the folder and is expected not virtual, enp0s9
        // lacks it and is expected virtual.
        if (isVirtual)
            mkdir(QStringLiteral("sys/devices/virtual/net/") + name);
    }

    // Apart from device(), so that an interface can exist without a statistics folder.
    void stats(const QString& name, quint64 rxBytes, quint64 txBytes, quint64 rxErrors,
               quint64 txErrors, quint64 rxPackets, quint64 txPackets)
    {
        const QString base = QStringLiteral("sys/class/net/") + name + "/statistics/";
        write(base + "rx_bytes", QByteArray::number(rxBytes) + '\n');
        write(base + "tx_bytes", QByteArray::number(txBytes) + '\n');
        write(base + "rx_errors", QByteArray::number(rxErrors) + '\n');
        write(base + "tx_errors", QByteArray::number(txErrors) + '\n');
        write(base + "rx_packets", QByteArray::number(rxPackets) + '\n');
        write(base + "tx_packets", QByteArray::number(txPackets) + '\n');
    }

private:
    // Removes the whole tree when the fixture is destroyed, so a backend must take its snapshot
    // while the fixture lives.
    QTemporaryDir dir_;
};

InterfaceAddresses entry(const QString& name, unsigned flags, QStringList ipv4 = {},
                         QStringList ipv6 = {})
{
    return InterfaceAddresses{name, flags, std::move(ipv4), std::move(ipv6)};
}

// The list is captured by value, so the reader stays valid after the caller's list is gone and
// gives the same answer at each call. The optional always holds a value here, even for an empty
// list; failure is the empty optional used in failedAddressListGivesNoAdapters.
AddressReader fixed(QList<InterfaceAddresses> list)
{
    return [list] { return std::optional<QList<InterfaceAddresses>>(list); };
}

// Returns a pointer into the snapshot's own list, or null if no id matches. The snapshot must
// outlive the pointer, so keep it in a variable rather than passing a temporary.
const Adapter* findAdapter(const Snapshot& s, const QString& id)
{
    for (const Adapter& a : s.adapters) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

} // namespace

// Qt Test runs initTestCase first, then the private slots in the order declared, and calls
// classification once for each row of classification_data.
class TestLinuxBackend : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void classification_data();
    void classification();
    void countersAddressesAndSpeed();
    void defaultRoute();
    void defaultRouteFromIpv6WhenIpv4HasNone();
    void defaultRouteOnADownLinkIsNotMarked();
    void wifiSignalAndRadio();
    void onlyInterfacesOfTheAddressListAppear();
    void failedAddressListGivesNoAdapters();
    void liveLoopback();

private:
    // A member rather than a local of initTestCase, because failedAddressListGivesNoAdapters reads
    // the same tree again.
    Fixture fx_;
    QList<InterfaceAddresses> addresses_;
    Snapshot snapshot_;
};

void TestLinuxBackend::initTestCase()
{
    // The address is in capitals on purpose of the check for lower case in
    // countersAddressesAndSpeed.
    fx_.device("eth0", 1, 2, "3C:52:82:AA:BB:CC", "up", "1", false);
    fx_.write("sys/class/net/eth0/speed", "1000\n");
    fx_.write("sys/class/net/eth0/ifalias", "Studio uplink\n");
    // 5000000000 is above 4294967295, the largest 32-bit value, so a counter cut to 32 bits would
    // show up as 705032704.
    fx_.stats("eth0", 5000000000ULL, 2000, 1, 2, 10, 20);
    fx_.mkdir("sys/bus/pci/drivers/e1000e");
    fx_.link("sys/bus/pci/drivers/e1000e", "sys/class/net/eth0/device/driver");

    fx_.device("eth1", 1, 3, "3c:52:82:aa:bb:cd", "down", "0", false);
    fx_.write("sys/class/net/eth1/speed", "1000\n");
    fx_.device("eth2", 1, 4, "3c:52:82:aa:bb:ce", "down", "", false);
    // The first octet 02 has the locally administered bit (value 2) set; this is what sets enp0s9
    // apart from eth0, as neither has the virtual folder.
    fx_.device("enp0s9", 1, 5, "02:00:00:12:34:56", "up", "1", false);

    fx_.device("usb0", 1, 6, "c6:11:22:33:44:55", "up", "1", false);
    fx_.mkdir("sys/bus/usb/drivers/rndis_host");
    // usb0 has the same type number as eth0; the driver link is the mark in its tree that points
    // to a tethered phone.
    fx_.link("sys/bus/usb/drivers/rndis_host", "sys/class/net/usb0/device/driver");
    fx_.device("wwan0", 65534, 7, "", "unknown", "1", false);
    // Replaces the uevent file that device() has just written, so it must come after it.
    fx_.write("sys/class/net/wwan0/uevent", "INTERFACE=wwan0\nIFINDEX=7\nDEVTYPE=wwan\n");
    fx_.device("can0", 280, 8, "", "up", "1", false);

    fx_.device("wlan0", 1, 9, "a4:5e:60:01:02:03", "up", "1", false);
    fx_.write("sys/class/net/wlan0/speed", "300\n"); // never used for Wi-Fi
    fx_.mkdir("sys/class/net/wlan0/wireless");
    fx_.write("sys/class/net/wlan0/phy80211/rfkill0/soft", "0\n");
    fx_.write("sys/class/net/wlan0/phy80211/rfkill0/hard", "0\n");
    fx_.device("wlan1", 1, 10, "a4:5e:60:01:02:04", "down", "", false);
    // wlan1 has no wireless folder, unlike wlan0, so it has to be recognised as Wi-Fi by its
    // DEVTYPE line or its phy80211 folder.
    fx_.write("sys/class/net/wlan1/uevent", "INTERFACE=wlan1\nIFINDEX=10\nDEVTYPE=wlan\n");
    // Soft block on, hard block off: one of the two is enough for the radio to count as off.
    fx_.write("sys/class/net/wlan1/phy80211/rfkill1/soft", "1\n");
    fx_.write("sys/class/net/wlan1/phy80211/rfkill1/hard", "0\n");

    fx_.device("lo", 772, 1, "00:00:00:00:00:00", "unknown", "1", true);
    fx_.device("docker0", 1, 11, "02:42:ac:11:00:01", "up", "1", true);
    fx_.device("tun0", 65534, 12, "", "unknown", "1", true);
    // Complete in sysfs but left out of addresses_, for onlyInterfacesOfTheAddressListAppear.
    fx_.device("sysonly0", 1, 13, "3c:52:82:aa:bb:00", "up", "1", false);

    // Two default routes, with the worse one first: wlan0 has metric 600, eth0 has 100. Taking the
    // first row would pick wlan0, while the tests expect eth0. The last row has a destination and
    // a mask, so it is no default route.
    fx_.write("proc/net/route",
              "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
              "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
              "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
              "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n");
    // The level column gives -56 for wlan0. wlan1 has a level of -90 as well, which must not be
    // reported because its radio is off.
    fx_.write("proc/net/wireless",
              "Inter-| sta-|   Quality        |   Discarded packets               | Missed | WE\n"
              " face | tus | link level noise |  nwid  crypt   frag  retry   misc | beacon | 22\n"
              " wlan0: 0000   54.  -56.  -256        0      0      0      0      0        0\n"
              " wlan1: 0000    0.  -90.  -256        0      0      0      0      0        0\n");

    // The order counts, as the snapshot is expected to keep it. ghost0 has no files in the tree,
    // and the last name contains a path.
    addresses_ = {
        entry("lo", IFF_LOOPBACK | kUpRunning, {"127.0.0.1"}, {"::1"}),
        entry("eth0", kUpRunning, {"192.168.0.10"}, {"fe80::3e52:82ff:feaa:bbcc"}),
        entry("eth1", IFF_UP),
        entry("eth2", 0),
        entry("enp0s9", kUpRunning, {"10.1.1.1"}),
        entry("usb0", kUpRunning, {"172.20.10.2"}),
        entry("wwan0", kUpRunning, {"100.64.1.2"}),
        entry("can0", kUpRunning),
        entry("wlan0", kUpRunning, {"192.168.1.20"}),
        entry("wlan1", IFF_UP | IFF_RUNNING),
        entry("docker0", kUpRunning, {"172.17.0.1"}),
        entry("tun0", kUpRunning, {"10.8.0.2"}),
        entry("ghost0", kUpRunning, {"10.9.0.2"}),
        entry("bad/../name", kUpRunning),
    };
    LinuxBackend backend(fx_.root() + "/", fixed(addresses_));
    snapshot_ = backend.snapshot();
}

void TestLinuxBackend::classification_data()
{
    // Column names and types must match the QFETCH lines in classification.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<LinkState>("state");
    QTest::addColumn<bool>("isVirtual");
    QTest::addColumn<bool>("isLoopback");
    QTest::newRow("ethernet up") << "eth0" << "Studio uplink" << Kind::Wired << LinkState::Up
                                 << false << false;
    QTest::newRow("cable out") << "eth1" << "eth1" << Kind::Wired << LinkState::Down << false
                               << false;
    QTest::newRow("switched off") << "eth2" << "eth2" << Kind::Wired << LinkState::Disabled
                                  << false << false;
    QTest::newRow("locally administered wired") << "enp0s9" << "enp0s9" << Kind::Wired
                                                << LinkState::Up << true << false;
    // The octet c6 also has the locally administered bit set, yet a mobile adapter is expected not
    // to be virtual for it.
    QTest::newRow("usb tethering") << "usb0" << "usb0" << Kind::Mobile << LinkState::Up << false
                                   << false;
    QTest::newRow("cellular modem") << "wwan0" << "wwan0" << Kind::Mobile << LinkState::Up
                                    << false << false;
    QTest::newRow("unknown hardware") << "can0" << "can0" << Kind::Other << LinkState::Up << true
                                      << false;
    QTest::newRow("wifi") << "wlan0" << "wlan0" << Kind::WiFi << LinkState::Up << false << false;
    // Its flags say up and running; the blocked radio takes precedence and gives Disabled.
    QTest::newRow("wifi radio off") << "wlan1" << "wlan1" << Kind::WiFi << LinkState::Disabled
                                    << false << false;
    // Up although operstate reads "unknown", and not virtual although the tree has the virtual
    // folder for it.
    QTest::newRow("loopback") << "lo" << "lo" << Kind::Other << LinkState::Up << false << true;
    QTest::newRow("bridge") << "docker0" << "docker0" << Kind::Wired << LinkState::Up << true
                            << false;
    QTest::newRow("tunnel") << "tun0" << "tun0" << Kind::Other << LinkState::Up << true << false;
    QTest::newRow("no sysfs entry") << "ghost0" << "ghost0" << Kind::Other << LinkState::Up
                                    << true << false;
    // Joined to sys/class/net/, this name would lead out of its own folder. The adapter still
    // appears, with the same results as ghost0, which has no files.
    QTest::newRow("name that is no path") << "bad/../name" << "bad/../name" << Kind::Other
                                          << LinkState::Up << true << false;
}

void TestLinuxBackend::classification()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(LinkState, state);
    QFETCH(bool, isVirtual);
    QFETCH(bool, isLoopback);
    const Adapter* a = findAdapter(snapshot_, id);
    // Ends the row here if the adapter is missing, before the pointer is used below.
    QVERIFY(a);
    QCOMPARE(a->name, name);
    // The description stays the interface name even where the alias becomes the display name, as
    // for eth0.
    QCOMPARE(a->description, id);
    QCOMPARE(a->kind, kind);
    QCOMPARE(a->state, state);
    QCOMPARE(a->isVirtual, isVirtual);
    QCOMPARE(a->isLoopback, isLoopback);
}

void TestLinuxBackend::countersAddressesAndSpeed()
{
    QVERIFY(snapshot_.takenAt >= 1);
    QCOMPARE(snapshot_.source, QStringLiteral("getifaddrs + sysfs + /proc/net"));
    QVERIFY(snapshot_.message.isEmpty());
    QVERIFY(snapshot_.notice.isEmpty());

    const Adapter* eth0 = findAdapter(snapshot_, "eth0");
    QCOMPARE(eth0->ifIndex, 2);
    QCOMPARE(eth0->mac, QStringLiteral("3c:52:82:aa:bb:cc"));
    QCOMPARE(eth0->rxBytes, 5000000000ULL);
    QCOMPARE(eth0->txBytes, 2000ULL);
    QCOMPARE(eth0->rxErrors, 1ULL);
    QCOMPARE(eth0->txErrors, 2ULL);
    QCOMPARE(eth0->rxPackets, 10ULL);
    QCOMPARE(eth0->txPackets, 20ULL);
    QCOMPARE(eth0->counterBits, 64);
    // The speed file counts megabits: 1000 becomes 1000000000 bits per second, for both
    // directions.
    QCOMPARE(eth0->rxLinkSpeed, 1000000000ULL);
    QCOMPARE(eth0->txLinkSpeed, 1000000000ULL);
    QCOMPARE(eth0->ipv4, QStringList{"192.168.0.10"});
    QCOMPARE(eth0->ipv6, QStringList{"fe80::3e52:82ff:feaa:bbcc"});
    QVERIFY(!eth0->hasWifi);

    // A link that is down reports no speed; Wi-Fi never takes the wired speed.
    QCOMPARE(findAdapter(snapshot_, "eth1")->rxLinkSpeed, 0ULL);
    // wlan0 does have a speed file, holding 300, so 0 shows that it is ignored.
    QCOMPARE(findAdapter(snapshot_, "wlan0")->rxLinkSpeed, 0ULL);
    // No hardware address for all-zero or missing texts.
    QVERIFY(findAdapter(snapshot_, "lo")->mac.isEmpty());
    QVERIFY(findAdapter(snapshot_, "tun0")->mac.isEmpty());
    QCOMPARE(findAdapter(snapshot_, "lo")->ifIndex, 1);
    // Without sysfs files the index and the counters fall back to 0.
    QCOMPARE(findAdapter(snapshot_, "ghost0")->ifIndex, 0);
    QCOMPARE(findAdapter(snapshot_, "ghost0")->rxBytes, 0ULL);
}

void TestLinuxBackend::defaultRoute()
{
    // Goes through all adapters, so a second one marked by mistake, such as wlan0 with its own
    // default route, fails too.
    for (const Adapter& a : snapshot_.adapters) {
        const bool primary = a.id == QLatin1String("eth0");
        QCOMPARE(a.isDefaultRoute, primary);
        QCOMPARE(a.isPrimary, primary);
    }
}

void TestLinuxBackend::defaultRouteFromIpv6WhenIpv4HasNone()
{
    Fixture fx;
    fx.device("eth0", 1, 2, "3c:52:82:aa:bb:cc", "up", "1", false);
    fx.device("wlan0", 1, 3, "a4:5e:60:01:02:03", "up", "1", false);
    fx.mkdir("sys/class/net/wlan0/wireless");
    // Holds just a route to the local network, so IPv4 offers no default and the IPv6 table has to
    // decide.
    fx.write("proc/net/route",
             "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
             "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n");
    // Prefix lengths are hexadecimal: the eth0 row has 40, which is 64 bits, and is no default.
    // The lo row has prefix 00 but metric ffffffff, and the wlan0 row has prefix 00, a gateway and
    // metric 400, so wlan0 is expected.
    fx.write("proc/net/ipv6_route",
             "fd000000000000000000000000000000 40 00000000000000000000000000000000 00 "
             "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n"
             "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
             "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n"
             "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
             "fe800000000000000000000000000001 00000400 00000002 00000000 00000003    wlan0\n");
    LinuxBackend backend(fx.root(), fixed({entry("eth0", kUpRunning, {"192.168.0.10"}),
                                           entry("wlan0", kUpRunning, {}, {"2001:db8::5"})}));
    const Snapshot s = backend.snapshot();
    QVERIFY(!findAdapter(s, "eth0")->isDefaultRoute);
    QVERIFY(findAdapter(s, "wlan0")->isDefaultRoute);
    QVERIFY(findAdapter(s, "wlan0")->isPrimary);
}

void TestLinuxBackend::defaultRouteOnADownLinkIsNotMarked()
{
    Fixture fx;
    fx.device("eth1", 1, 3, "3c:52:82:aa:bb:cd", "down", "0", false);
    // A valid default route that names eth1, whose carrier is 0: the route alone must not mark the
    // adapter.
    fx.write("proc/net/route",
             "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
             "eth1\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n");
    LinuxBackend backend(fx.root(), fixed({entry("eth1", IFF_UP, {"192.168.0.10"})}));
    const Snapshot s = backend.snapshot();
    // Also guards the indexing below, since a failed comparison leaves the function.
    QCOMPARE(s.adapters.size(), 1);
    QCOMPARE(s.adapters[0].state, LinkState::Down);
    QVERIFY(!s.adapters[0].isDefaultRoute);
}

void TestLinuxBackend::wifiSignalAndRadio()
{
    const Adapter* joined = findAdapter(snapshot_, "wlan0");
    QVERIFY(joined->hasWifi);
    QVERIFY(!joined->wifiPowerOff);
    QCOMPARE(joined->rssi, -56);
    // 88 agrees with 2 × (-56 + 100), so it follows the level and not the quality column, which
    // holds 54.
    QCOMPARE(joined->signalPercent, 88);
    // Channel, band, transmit rate and network name are not read on Linux.
    QCOMPARE(joined->channel, 0);
    QVERIFY(joined->band.isEmpty());
    QVERIFY(joined->ssid.isEmpty());
    QVERIFY(!joined->ssidHidden);

    const Adapter* off = findAdapter(snapshot_, "wlan1");
    QVERIFY(off->hasWifi);
    QVERIFY(off->wifiPowerOff);
    QCOMPARE(off->rssi, 0);
    // -1 means no reading, which keeps it apart from a real signal of 0 percent.
    QCOMPARE(off->signalPercent, -1);
}

void TestLinuxBackend::onlyInterfacesOfTheAddressListAppear()
{
    QVERIFY(!findAdapter(snapshot_, "sysonly0"));
    // Comparing the sizes first keeps the index in range in the loop below.
    QCOMPARE(snapshot_.adapters.size(), addresses_.size());
    for (qsizetype i = 0; i < addresses_.size(); ++i)
        QCOMPARE(snapshot_.adapters[i].id, addresses_[i].name);
}

void TestLinuxBackend::failedAddressListGivesNoAdapters()
{
    // The tree is full of interfaces, so an empty result shows that the backend does not fall back
    // to listing sysfs when the reader fails. The time and the source are still filled in.
    LinuxBackend backend(fx_.root(),
                         [] { return std::optional<QList<InterfaceAddresses>>(); });
    const Snapshot s = backend.snapshot();
    QVERIFY(s.adapters.isEmpty());
    QVERIFY(s.takenAt >= 1);
    QCOMPARE(s.source, backend.name());
}

void TestLinuxBackend::liveLoopback()
{
    // The backend is a temporary that ends with this statement; the snapshot is held by value and
    // stays usable.
    const Snapshot s = createBackend()->snapshot();
    const Adapter* lo = findAdapter(s, "lo");
    QVERIFY2(lo, "the loopback interface is missing from the live snapshot");
    QVERIFY(lo->isLoopback);
    QVERIFY(!lo->isVirtual);
    QCOMPARE(lo->kind, Kind::Other);
    QVERIFY(lo->ipv4.contains("127.0.0.1"));
    // Compares with the index the system itself gives, as the number is not fixed by the test.
    QCOMPARE(lo->ifIndex, int(if_nametoindex("lo")));
    QCOMPARE(lo->state, LinkState::Up);
}

// Runs without a GUI application. The moc include after it is needed because the Q_OBJECT class is
// defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestLinuxBackend)
#include "tst_linuxbackend.moc"
