#include "media/heldaddress.h"

#include "platform/net/hostlookup.h"
#include "platform/net/thiscomputer.h"

namespace tolv::media {

PinnedAddress pinHeldAddress(const QUrl& address)
{
    PinnedAddress pinned;
    const QString host = address.host();
    if (host.isEmpty() || !platform::net::mayBeElsewhere(host))
        return pinned;
    const QList<QHostAddress> addresses = platform::net::lookUpHostNow(host);
    if (addresses.isEmpty()) {
        pinned.outcome = PinnedAddress::Outcome::NotFound;
        return pinned;
    }
    if (!platform::net::allElsewhere(addresses))
        return pinned;
    pinned.outcome = PinnedAddress::Outcome::Elsewhere;
    pinned.url = address;
    pinned.url.setHost(addresses.first().toString());
    return pinned;
}

bool proxyExceptionMayCover(const QString& host, const QByteArray& noProxy)
{
    // FFmpeg's own reading of the list, taken wider (any case): an entry
    // "*" covers every host; any other, without a "*" and a "." in front,
    // covers the host it names and the names under it.
    const QString name = host.toLower();
    for (QByteArray entry : noProxy.split(',')) {
        for (QByteArray part : entry.split(' ')) {
            part = part.trimmed().toLower();
            if (part.isEmpty())
                continue;
            if (part == "*")
                return true;
            if (part.startsWith('*'))
                part.remove(0, 1);
            if (part.startsWith('.'))
                part.remove(0, 1);
            const QString pattern = QString::fromLatin1(part);
            if (pattern.isEmpty())
                return true;
            // Wider still: any name ending as the entry does.
            if (name.endsWith(pattern))
                return true;
        }
    }
    return false;
}

} // namespace tolv::media
