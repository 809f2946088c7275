#include "platform/net/netmodel.h"

#include <QElapsedTimer>
#include <QRegularExpression>

namespace tolv::platform::net {

namespace {

QString joined(const QString& name, const QString& description)
{
    return name + QLatin1Char('\n') + description;
}

bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (text.contains(QString::fromUtf8(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Compiled at once so that later matches from several threads only read it.
QRegularExpression compiled(const char* pattern,
                            QRegularExpression::PatternOptions options = {})
{
    QRegularExpression re(QString::fromLatin1(pattern), options);
    re.optimize();
    return re;
}

bool matchesNameOrElseDescription(const QRegularExpression& re, const QString& name,
                                  const QString& description)
{
    return re.match(name).hasMatch() || re.match(description).hasMatch();
}

} // namespace

qint64 monotonicMsecs()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed() + 1;
}

bool isPseudoInterface(const QString& name, const QString& description)
{
    static const QRegularExpression pseudo = compiled("^(gif|stf|pktap)\\d+$");
    if (containsAny(joined(name, description),
                    {"WAN Miniport", "Teredo", "6to4", "ISATAP", "IP-HTTPS", "Kernel Debug",
                     "커널 디버거", "LightWeight Filter", "Packet Scheduler", "WFP Native",
                     "WFP 802.3"}))
        return true;
    return matchesNameOrElseDescription(pseudo, name, description);
}

bool looksVirtual(const QString& name, const QString& description)
{
    static const QRegularExpression systemNames = compiled(
        "^(lo|utun|awdl|llw|bridge|anpi|ap|ipsec|ppp|vmenet|feth|nan|tun|tap)\\d+$");
    static const QRegularExpression thunderbolt = compiled("^Thunderbolt( Bridge| \\d+)$");
    if (containsAny(joined(name, description),
                    {"Hyper-V", "vEthernet", "VirtualBox", "VBox", "VMware", "VMnet",
                     "Parallels", "Docker", "WSL", "TAP-Windows", "TAP-Win32", "TAP Adapter",
                     "WireGuard", "Wintun", "OpenVPN", "VPN", "Tailscale", "ZeroTier",
                     "Hamachi", "Fortinet", "FortiClient", "AnyConnect", "GlobalProtect",
                     "PANGP", "Npcap", "Loopback", "Bluetooth", "블루투스", "Wi-Fi Direct",
                     "WiFi Direct", "Virtual", "가상", "Tunnel", "Hosted Network"}))
        return true;
    if (matchesNameOrElseDescription(systemNames, name, description))
        return true;
    return thunderbolt.match(name).hasMatch();
}

bool looksCellular(const QString& name, const QString& description)
{
    static const QRegularExpression generations =
        compiled("\\b(LTE|5G|4G|3G|WWAN)\\b", QRegularExpression::CaseInsensitiveOption);
    const QString text = joined(name, description);
    if (containsAny(text, {"Remote NDIS", "RNDIS", "iPhone", "iPad", "Android",
                           "Mobile Broadband", "모바일 광대역", "WWAN", "Apple Mobile Device",
                           "Tethering", "테더링", "Modem", "모뎀", "Sierra Wireless", "Quectel",
                           "Fibocom", "Telit", "Huawei Mobile", "ZTE Mobile"}))
        return true;
    return generations.match(text).hasMatch();
}

Kind kindFor(int ifType, const QString& name, const QString& description)
{
    if (looksCellular(name, description))
        return Kind::Mobile;
    switch (ifType) {
    case 6:
    case 62:
    case 69:
    case 117:
        return containsAny(joined(name, description),
                           {"Wi-Fi", "WiFi", "WLAN", "Wireless", "802.11"})
                   ? Kind::WiFi
                   : Kind::Wired;
    case 71:
        return Kind::WiFi;
    case 243:
    case 244:
        return Kind::Mobile;
    default:
        return Kind::Other;
    }
}

QString bandForChannel(int channel, int mhz)
{
    if (mhz >= 2400 && mhz <= 2499)
        return QStringLiteral("2.4 GHz");
    if (mhz >= 4900 && mhz <= 5924)
        return QStringLiteral("5 GHz");
    if (mhz >= 5925 && mhz <= 7125)
        return QStringLiteral("6 GHz");
    if (channel >= 1 && channel <= 14)
        return QStringLiteral("2.4 GHz");
    if (channel >= 32 && channel <= 177)
        return QStringLiteral("5 GHz");
    if ((channel >= 178 && channel <= 233) || (channel >= 15 && channel <= 31 && channel % 4 == 1))
        return QStringLiteral("6 GHz");
    return QString();
}

int signalPercentFromRssi(int rssi)
{
    if (rssi == 0)
        return -1;
    return qBound(0, 2 * (rssi + 100), 100);
}

bool hasUsableAddress(const Adapter& adapter)
{
    for (const QString& a : adapter.ipv4) {
        if (!a.isEmpty() && !a.startsWith(QLatin1String("169.254.")) && a != QLatin1String("0.0.0.0"))
            return true;
    }
    for (const QString& a : adapter.ipv6) {
        const QString lower = a.toLower();
        if (lower.isEmpty())
            continue;
        if (!lower.startsWith(QLatin1String("fe8")) && !lower.startsWith(QLatin1String("fe9"))
            && !lower.startsWith(QLatin1String("fea")) && !lower.startsWith(QLatin1String("feb")))
            return true;
    }
    return false;
}

QList<Adapter> visibleAdapters(const QList<Adapter>& adapters, bool showVirtual)
{
    QList<Adapter> out;
    for (const Adapter& a : adapters) {
        if (isPseudoInterface(a.name, a.description))
            continue;
        if (!showVirtual && (a.isVirtual || a.isLoopback))
            continue;
        out.append(a);
    }
    return out;
}

} // namespace tolv::platform::net
