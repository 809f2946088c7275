/*
 * Turns the address of a held output into what FFmpeg is to open, with protocol options to add, or
 * into a refusal text. The scheme picks the path: an SRT listener passes unchanged, RTMPS goes out
 * through the guard proxy, RTMP and the other SRT modes are pinned by pinHeldAddress, and other
 * schemes are refused. A result holds either a url or an error, so the caller tests the error
 * first and opens nothing when it is set.
 */
#include "media/encode/heldoutput.h"

#include "media/heldaddress.h"
#include "platform/net/guardproxy.h"
#include "platform/net/thiscomputer.h"

#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

namespace tolv::media {

namespace {

QString refused()
{
    return QStringLiteral("an address of this computer, which a caller on the network cannot use");
}

// The application part of an RTMP address's path, as FFmpeg takes it: the
// first part, or the first two when a play path with a slash of its own
// follows.
QString rtmpApplication(const QString& text)
{
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    const qsizetype slash = scheme < 0 ? -1 : text.indexOf(QLatin1Char('/'), scheme + 3);
    if (slash < 0)
        return QString();
    const QString path = text.mid(slash);
    if (path.startsWith(QLatin1String("/ondemand/")))
        return QStringLiteral("ondemand");
    const qsizetype first = path.indexOf(QLatin1Char('/'), 1);
    if (first < 0)
        return QString();
    const qsizetype second = path.indexOf(QLatin1Char('/'), first + 1);
    // A colon before the second slash marks a play path with a prefix, so one part is enough:
    // "/vod/mp4:dir/file" gives "vod", while "/live/room/key" gives "live/room".
    const qsizetype colon = path.indexOf(QLatin1Char(':'), first + 1);
    if (second < 0 || (colon >= 0 && colon < second))
        return path.mid(1, first - 1);
    return path.mid(1, second - 1);
}

} // namespace

HeldOutputAddress holdOutputAddress(const QString& url)
{
    HeldOutputAddress held;
    const QUrl address(url, QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();
    const QString host = address.host();

    if (scheme == QLatin1String("srt")) {
        const QString mode = QUrlQuery(address).queryItemValue(QStringLiteral("mode")).toLower();
        if (mode == QLatin1String("listener")) {
            held.url = url;
            return held;
        }
    } else if (scheme == QLatin1String("rtmps")) {
        const QString proxy = platform::net::GuardProxy::heldProxyUrl();
        // The proxy does the judging, so this way is closed as soon as the connection could go
        // round it: no proxy running, a host ruled out beforehand, or one that no_proxy may
        // exempt.
        if (proxy.isEmpty() || !platform::net::mayBeElsewhere(host) || proxyExceptionMayCover(host, qgetenv("no_proxy"))) {
            held.error = refused();
            return held;
        }
        held.url = url;
        held.options.append({QStringLiteral("http_proxy"), proxy});
        return held;
    } else if (scheme != QLatin1String("rtmp")) {
        held.error = refused();
        return held;
    }

    const PinnedAddress pinned = pinHeldAddress(address);
    if (pinned.outcome == PinnedAddress::Outcome::NotFound) {
        held.error = QStringLiteral("host not found: %1").arg(host);
        return held;
    }
    // Whatever is not plainly elsewhere is refused, so an outcome added later is refused too until
    // it is handled here.
    if (pinned.outcome != PinnedAddress::Outcome::Elsewhere) {
        held.error = refused();
        return held;
    }
    held.url = pinned.url.toString(QUrl::FullyEncoded);
    if (scheme == QLatin1String("rtmp")) {
        QUrl named;
        named.setScheme(scheme);
        named.setHost(host);
        named.setPort(address.port(1935));
        held.options.append(
            {QStringLiteral("rtmp_tcurl"),
             named.toString(QUrl::FullyEncoded) + QLatin1Char('/') + rtmpApplication(url)});
    }
    return held;
}

} // namespace tolv::media
