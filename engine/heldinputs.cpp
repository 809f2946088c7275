#include "engine/heldinputs.h"

#include "platform/net/thiscomputer.h"

#include <QUrl>

namespace tolv {

namespace {

// The host of "host:port", "[v6]:port", a bare host or address, or a URL
// (read with a scheme in front when it has none).
QString hostOf(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return QString();
    if (text.contains(QLatin1String("://")))
        return QUrl(text, QUrl::TolerantMode).host();
    // A bare IPv6 address has colons of its own and no port.
    if (text.count(QLatin1Char(':')) > 1 && !text.startsWith(QLatin1Char('[')))
        return text;
    return QUrl(QStringLiteral("tcp://") + text, QUrl::TolerantMode).host();
}

void add(QStringList& hosts, const QString& host)
{
    if (!host.isEmpty() && !hosts.contains(host))
        hosts.append(host);
}

} // namespace

QStringList connectedHosts(const InputItem& item)
{
    QStringList hosts;
    switch (item.type) {
    case InputType::Stream:
        hosts = namedHosts(item.sourceParams);
        break;
    case InputType::OMT:
        if (item.omtSource.trimmed().startsWith(QLatin1String("omt://"), Qt::CaseInsensitive))
            add(hosts, hostOf(item.omtSource));
        break;
    case InputType::NDI:
        add(hosts, hostOf(item.ndiUrl));
        break;
    case InputType::VideoCall:
        if (item.call.mode)
            add(hosts, hostOf(item.call.connectAddress));
        break;
    default:
        break;
    }
    add(hosts, hostOf(item.ptzAddress));
    return hosts;
}

bool namesThisComputer(const InputItem& item)
{
    for (const QString& host : connectedHosts(item)) {
        if (!platform::net::mayBeElsewhere(host))
            return true;
    }
    return false;
}

} // namespace tolv
