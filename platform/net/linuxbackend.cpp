#include "platform/net/linuxbackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace tolv::platform::net {

namespace {

constexpr qint64 kMaxFileBytes = 1 << 20; // sysfs attributes are a page; route tables stay far below
constexpr unsigned kRouteUp = 0x0001;     // RTF_UP
constexpr unsigned kRouteReject = 0x0200; // RTF_REJECT

// Reads a regular file up to kMaxFileBytes; nothing when it is missing or unreadable.
std::optional<QByteArray> readFileBytes(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.read(kMaxFileBytes);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

QString readText(const QString& path)
{
    const auto data = readFileBytes(path);
    return data ? QString::fromUtf8(*data).trimmed() : QString();
}

std::optional<qint64> readInt(const QString& path)
{
    const auto data = readFileBytes(path);
    if (!data)
        return std::nullopt;
    bool ok = false;
    const qint64 value = data->trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

quint64 readCounter(const QString& path)
{
    const auto data = readFileBytes(path);
    if (!data)
        return 0;
    bool ok = false;
    const quint64 value = data->trimmed().toULongLong(&ok, 10);
    return ok ? value : 0;
}

// A name that can stand as one path component under /sys/class/net.
bool safeComponent(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

// The IANA interface type of a Linux hardware type (ARPHRD_*), for kindFor.
int ianaTypeOf(qint64 arphrd)
{
    switch (arphrd) {
    case 1:   // ARPHRD_ETHER
    case 6:   // ARPHRD_IEEE802
        return 6;
    case 772: // ARPHRD_LOOPBACK
        return 24;
    case 801: // ARPHRD_IEEE80211 and its monitor variants
    case 802:
    case 803:
        return 71;
    case 512: // ARPHRD_PPP
        return 23;
    case 768: // ARPHRD_TUNNEL, TUNNEL6, SIT, IPGRE, IP6GRE
    case 769:
    case 776:
    case 778:
    case 823:
        return 131;
    default:
        return 1;
    }
}

// Drivers of USB tethering and cellular modems.
bool isMobileDriver(const QString& driver)
{
    static const QStringList drivers = {
        QStringLiteral("ipheth"),   QStringLiteral("rndis_host"),     QStringLiteral("cdc_mbim"),
        QStringLiteral("qmi_wwan"), QStringLiteral("huawei_cdc_ncm"), QStringLiteral("sierra_net"),
    };
    return drivers.contains(driver);
}

QString ueventValue(const QString& ueventPath, const QString& key)
{
    const auto data = readFileBytes(ueventPath);
    if (!data)
        return QString();
    const QByteArray prefix = key.toLatin1() + '=';
    for (const QByteArray& line : data->split('\n')) {
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.mid(prefix.size())).trimmed();
    }
    return QString();
}

// "aa:bb:cc:dd:ee:ff" in lower case; empty unless six octets that are not all zero.
QString hardwareAddress(const QString& text, bool* locallyAdministered)
{
    static const QRegularExpression sixOctets = [] {
        QRegularExpression re(QStringLiteral("^[0-9a-f]{2}(:[0-9a-f]{2}){5}$"));
        re.optimize();
        return re;
    }();
    *locallyAdministered = false;
    const QString mac = text.trimmed().toLower();
    if (!sixOctets.match(mac).hasMatch() || mac == QLatin1String("00:00:00:00:00:00"))
        return QString();
    *locallyAdministered = (mac.left(2).toUInt(nullptr, 16) & 0x02) != 0;
    return mac;
}

// The interface of the default route with the lowest metric, from /proc/net/route,
// else from /proc/net/ipv6_route; empty when there is none.
QString primaryInterface(const QString& procNet)
{
    QString best;
    quint64 bestMetric = 0;
    const auto consider = [&](const QString& iface, quint64 metric) {
        if (iface.isEmpty() || (!best.isEmpty() && metric >= bestMetric))
            return;
        best = iface;
        bestMetric = metric;
    };

    if (const auto route = readFileBytes(procNet + QLatin1String("/route"))) {
        const QList<QByteArray> lines = route->split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> f = lines[i].simplified().split(' ');
            if (f.size() < 8)
                continue;
            const unsigned flags = f[3].toUInt(nullptr, 16);
            if (f[1] == "00000000" && f[7] == "00000000" && (flags & kRouteUp))
                consider(QString::fromUtf8(f[0]), f[6].toULongLong(nullptr, 10));
        }
    }
    if (!best.isEmpty())
        return best;

    if (const auto route = readFileBytes(procNet + QLatin1String("/ipv6_route"))) {
        static const QByteArray anyAddress(32, '0');
        for (const QByteArray& line : route->split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() < 10)
                continue;
            const unsigned flags = f[8].toUInt(nullptr, 16);
            if (f[0] == anyAddress && f[1] == "00" && (flags & kRouteUp)
                && !(flags & kRouteReject) && f[9] != "lo")
                consider(QString::fromUtf8(f[9]), f[5].toULongLong(nullptr, 16));
        }
    }
    return best;
}

// Signal levels in dBm by interface name from /proc/net/wireless; interfaces
// whose level is not in dBm are left out.
QHash<QString, int> wirelessLevels(const QString& procNet)
{
    QHash<QString, int> levels;
    const auto data = readFileBytes(procNet + QLatin1String("/wireless"));
    if (!data)
        return levels;
    const QList<QByteArray> lines = data->split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QString iface = QString::fromUtf8(line.left(colon)).trimmed();
        const QList<QByteArray> f = line.mid(colon + 1).simplified().split(' ');
        if (f.size() < 3)
            continue;
        QByteArray level = f[2];
        if (level.endsWith('.'))
            level.chop(1);
        bool ok = false;
        const int dbm = level.toInt(&ok, 10);
        if (ok && dbm < 0)
            levels.insert(iface, dbm);
    }
    return levels;
}

// Whether any rfkill switch of the interface's radio blocks it.
bool radioBlocked(const QString& sysDir)
{
    const QDir phy(sysDir + QLatin1String("/phy80211"));
    if (!phy.exists())
        return false;
    const QStringList switches =
        phy.entryList({QStringLiteral("rfkill*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : switches) {
        const QString base = phy.filePath(entry);
        if (readText(base + QLatin1String("/soft")) == QLatin1String("1")
            || readText(base + QLatin1String("/hard")) == QLatin1String("1"))
            return true;
    }
    return false;
}

enum class Carrier { Unknown, Present, Absent };

} // namespace

std::optional<QList<InterfaceAddresses>> readSystemAddresses()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    QList<InterfaceAddresses> out;
    QHash<QString, qsizetype> index;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name || !*entry->ifa_name)
            continue;
        const QString name = QString::fromUtf8(entry->ifa_name);
        auto it = index.find(name);
        if (it == index.end()) {
            it = index.insert(name, out.size());
            out.append(InterfaceAddresses{name, 0, {}, {}});
        }
        InterfaceAddresses& record = out[*it];
        record.flags = entry->ifa_flags;
        if (!entry->ifa_addr)
            continue;
        char text[INET6_ADDRSTRLEN] = {};
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto* sin = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            if (inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text))
                record.ipv4.append(QString::fromLatin1(text));
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* sin6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            if (inet_ntop(AF_INET6, &sin6->sin6_addr, text, sizeof text))
                record.ipv6.append(QString::fromLatin1(text));
        }
    }
    freeifaddrs(list);
    return out;
}

LinuxBackend::LinuxBackend(QString root, AddressReader readAddresses)
    : root_(std::move(root)), readAddresses_(std::move(readAddresses))
{
    while (root_.size() > 1 && root_.endsWith(QLatin1Char('/')))
        root_.chop(1);
    if (root_ == QLatin1String("/"))
        root_.clear();
}

QString LinuxBackend::name() const
{
    return QStringLiteral("getifaddrs + sysfs + /proc/net");
}

Snapshot LinuxBackend::snapshot()
{
    Snapshot snap;
    snap.takenAt = monotonicMsecs();
    snap.source = name();

    const auto addresses = readAddresses_ ? readAddresses_() : std::nullopt;
    if (!addresses)
        return snap;

    const QString classNet = root_ + QLatin1String("/sys/class/net/");
    const QString virtualNet = root_ + QLatin1String("/sys/devices/virtual/net/");
    const QString procNet = root_ + QLatin1String("/proc/net");
    const QString primary = primaryInterface(procNet);
    const QHash<QString, int> levels = wirelessLevels(procNet);

    for (const InterfaceAddresses& record : *addresses) {
        Adapter a;
        a.id = record.name;
        a.description = record.name;
        a.isLoopback = (record.flags & IFF_LOOPBACK) != 0;
        a.ipv4 = record.ipv4;
        a.ipv6 = record.ipv6;
        a.counterBits = 64;

        const bool hasSysfs = safeComponent(record.name)
            && QFileInfo(classNet + record.name).isDir();
        const QString sys = classNet + record.name;
        const bool virtualDevice = hasSysfs && QFileInfo(virtualNet + record.name).exists();
        const bool physical = hasSysfs && !virtualDevice;

        const QString alias = hasSysfs ? readText(sys + QLatin1String("/ifalias")) : QString();
        a.name = alias.isEmpty() ? record.name : alias;

        qint64 arphrd = -1;
        bool locallyAdministered = false;
        bool wireless = false;
        Carrier carrier = Carrier::Unknown;
        qint64 speedMbps = 0;
        QString operstate;
        if (hasSysfs) {
            arphrd = readInt(sys + QLatin1String("/type")).value_or(-1);
            a.ifIndex = int(readInt(sys + QLatin1String("/ifindex")).value_or(0));
            a.mac = hardwareAddress(readText(sys + QLatin1String("/address")), &locallyAdministered);
            const QString stats = sys + QLatin1String("/statistics/");
            a.rxBytes = readCounter(stats + QLatin1String("rx_bytes"));
            a.txBytes = readCounter(stats + QLatin1String("tx_bytes"));
            a.rxErrors = readCounter(stats + QLatin1String("rx_errors"));
            a.txErrors = readCounter(stats + QLatin1String("tx_errors"));
            a.rxPackets = readCounter(stats + QLatin1String("rx_packets"));
            a.txPackets = readCounter(stats + QLatin1String("tx_packets"));
            const QString carrierText = readText(sys + QLatin1String("/carrier"));
            if (carrierText == QLatin1String("1"))
                carrier = Carrier::Present;
            else if (carrierText == QLatin1String("0"))
                carrier = Carrier::Absent;
            speedMbps = readInt(sys + QLatin1String("/speed")).value_or(0);
            operstate = readText(sys + QLatin1String("/operstate"));
        }

        if (physical) {
            const QString devtype = ueventValue(sys + QLatin1String("/uevent"),
                                                QStringLiteral("DEVTYPE"));
            const QString driver =
                QFileInfo(QFileInfo(sys + QLatin1String("/device/driver")).canonicalFilePath())
                    .fileName();
            wireless = QFileInfo(sys + QLatin1String("/wireless")).isDir()
                || QFileInfo(sys + QLatin1String("/phy80211")).exists()
                || devtype == QLatin1String("wlan");
            bool unknownType = false;
            if (wireless) {
                a.kind = Kind::WiFi;
            } else if (devtype == QLatin1String("wwan") || isMobileDriver(driver)) {
                a.kind = Kind::Mobile;
            } else if (ianaTypeOf(arphrd) == 6) {
                a.kind = looksCellular(a.name, record.name) ? Kind::Mobile : Kind::Wired;
            } else {
                a.kind = Kind::Other;
                unknownType = true;
            }
            a.isVirtual = unknownType || looksVirtual(a.name, record.name)
                || (a.kind == Kind::Wired && locallyAdministered);
        } else {
            // Software devices (bridges, veth pairs, tunnels, the loopback) and
            // interfaces without a sysfs entry.
            a.kind = kindFor(arphrd >= 0 ? ianaTypeOf(arphrd) : 0, a.name, record.name);
            a.isVirtual = !a.isLoopback;
        }

        static const QStringList notRunning = {
            QStringLiteral("down"), QStringLiteral("lowerlayerdown"),
            QStringLiteral("notpresent"), QStringLiteral("dormant"), QStringLiteral("testing"),
        };
        const bool running = (record.flags & IFF_RUNNING) != 0 && !notRunning.contains(operstate);
        if (record.flags & IFF_UP)
            a.state = running && carrier != Carrier::Absent ? LinkState::Up : LinkState::Down;
        else
            a.state = LinkState::Disabled;
        if (a.state == LinkState::Up && speedMbps > 0 && a.kind != Kind::WiFi)
            a.rxLinkSpeed = a.txLinkSpeed = quint64(speedMbps) * 1000000ULL;

        a.isDefaultRoute = a.isPrimary =
            !primary.isEmpty() && primary == record.name && a.state == LinkState::Up;

        if (wireless) {
            a.hasWifi = true;
            if (radioBlocked(sys)) {
                a.wifiPowerOff = true;
                a.state = LinkState::Disabled;
                a.isDefaultRoute = a.isPrimary = false;
            } else if (a.state == LinkState::Up) {
                const auto level = levels.constFind(record.name);
                if (level != levels.constEnd()) {
                    a.rssi = *level;
                    a.signalPercent = signalPercentFromRssi(a.rssi);
                }
            }
        }
        snap.adapters.append(a);
    }
    return snap;
}

std::unique_ptr<Backend> createBackend()
{
    return std::make_unique<LinuxBackend>();
}

} // namespace tolv::platform::net
