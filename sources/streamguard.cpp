/*
 * Turns a stream plan into an address and options that FFmpeg may open under the elsewhere rule,
 * then answers FFmpeg's requests for nested addresses under the same rule. holdStream runs first
 * and branches on the scheme: web addresses go out through the proxy, listening ones keep their
 * address, and the other known schemes are pinned to a judged address. Whatever fits none of these
 * is refused with error set and url left empty. heldIoOpen has no plan to consult; it decides from
 * the held url, the proxy, the nested address and the no_proxy environment variable.
 */
#include "sources/streamguard.h"

#include "media/heldaddress.h"
#include "platform/net/guardproxy.h"
#include "platform/net/hostlookup.h"
#include "platform/net/thiscomputer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace tolv::media {

namespace {

// FFmpeg applies the whitelist to the protocols beneath an address too, so the carriers stand
// beside the outer schemes: https needs tls and tcp, and https through a proxy needs httpproxy.
const char* const kProtocols = "http,https,tls,tcp,udp,rtp,rtmp,rtmps,rtsp,srt,crypto,httpproxy,data";

QString heldText(const char* text)
{
    return QCoreApplication::translate("LibavInput", text);
}

// Shared by every refusal except a host that is not found, so the message does not tell which
// check failed.
QString refusedText()
{
    return heldText("이 컴퓨터의 주소는 API 암호 없이 네트워크에서 열 수 없습니다");
}

bool isWeb(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The scheme of a nested address without FFmpeg's "crypto+" (or "crypto:")
// in front.
QString webSchemeOf(const QString& address)
{
    QString text = address;
    for (const char* prefix : {"crypto+", "crypto:"}) {
        if (text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            text = text.mid(int(qstrlen(prefix)));
    }
    return QUrl(text, QUrl::TolerantMode).scheme().toLower();
}

// Has to strip the same prefixes as webSchemeOf, so that scheme and host are judged from the same
// text.
QString hostOfNested(const QString& address)
{
    QString text = address;
    for (const char* prefix : {"crypto+", "crypto:"}) {
        if (text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            text = text.mid(int(qstrlen(prefix)));
    }
    return QUrl(text, QUrl::TolerantMode).host();
}

} // namespace

HeldStream holdStream(const StreamOpenPlan& plan)
{
    HeldStream held;
    held.options = plan.options;
    // Appended before the branches, so every path that yields an address carries it.
    held.options.append({QStringLiteral("protocol_whitelist"), QLatin1String(kProtocols)});
    const QUrl address(plan.url, QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();
    const QString host = address.host();
    const QByteArray noProxy = qgetenv("no_proxy");

    if (isWeb(scheme)) {
        held.proxy = platform::net::GuardProxy::heldProxyUrl();
        // Without the proxy nothing would judge redirects and nested connections, so the address
        // is refused rather than opened directly.
        if (held.proxy.isEmpty()) {
            held.error = refusedText();
            return held;
        }
        if (!platform::net::mayBeElsewhere(host) || proxyExceptionMayCover(host, noProxy)) {
            held.error = refusedText();
            return held;
        }
        held.url = plan.url;
        held.options.append({QStringLiteral("http_proxy"), held.proxy});
        return held;
    }
    // Addresses that only say where to listen: a listener, UDP reception.
    const bool listens = plan.waitForSender && (scheme == QLatin1String("udp") || scheme == QLatin1String("tcp")
                                                || scheme == QLatin1String("srt"));
    // waitForSender alone does not decide this: planStream sets it for rtp as well, and an rtp
    // address can name a remote host, so it goes on to the checks below. A udp address without the
    // flag is not a known scheme there and is refused.
    if (listens) {
        held.url = plan.url;
        return held;
    }
    const bool known = scheme == QLatin1String("rtsp") || scheme == QLatin1String("rtmp")
                       || scheme == QLatin1String("rtmps") || scheme == QLatin1String("tcp")
                       || scheme == QLatin1String("srt") || scheme == QLatin1String("rtp");
    if (!known || host.isEmpty()) {
        held.error = refusedText();
        return held;
    }
    // Received RTP to the unspecified address or a group: nothing is sent.
    const QHostAddress literal = platform::net::literalAddress(host);
    if (scheme == QLatin1String("rtp") && !literal.isNull()
        && (literal.isMulticast() || literal == QHostAddress(QHostAddress::AnyIPv4)
            || literal == QHostAddress(QHostAddress::AnyIPv6))) {
        held.url = plan.url;
        return held;
    }
    const PinnedAddress judged = pinHeldAddress(address);
    if (judged.outcome == PinnedAddress::Outcome::NotFound) {
        held.error = heldText("호스트를 찾을 수 없습니다: %1").arg(host);
        return held;
    }
    // Accepts the one good outcome instead of listing bad ones, so an outcome added later is
    // refused by default.
    if (judged.outcome != PinnedAddress::Outcome::Elsewhere) {
        held.error = refusedText();
        return held;
    }
    QUrl pinned = judged.url;
    if (scheme == QLatin1String("rtsp")) {
        // The address's own words for the lower transport ("?udp",
        // "?multicast", "?http") would override the option below.
        QUrlQuery query(pinned);
        for (const char* word : {"udp", "multicast", "tcp", "http"})
            query.removeAllQueryItems(QLatin1String(word));
        pinned.setQuery(query);
    }
    held.url = pinned.toString(QUrl::FullyEncoded);
    if (scheme == QLatin1String("rtsp")) {
        held.rtsp = true;
        // Interleaved over the one connection judged here.
        for (auto& [name, value] : held.options) {
            if (name == QLatin1String("rtsp_transport"))
                value = QStringLiteral("tcp");
        }
        if (plan.option(QStringLiteral("rtsp_transport")).isEmpty())
            held.options.append({QStringLiteral("rtsp_transport"), QStringLiteral("tcp")});
    }
    return held;
}

int heldIoOpen(AVFormatContext* s, AVIOContext** pb, const char* url, int flags, AVDictionary** options)
{
    const auto* opener = static_cast<const HeldOpener*>(s->opaque);
    // A context without a usable HeldOpener is refused, not opened unchecked.
    if (!opener || !opener->defaultOpen)
        return AVERROR(EACCES);
    const QString address = QString::fromUtf8(url);
    const QString scheme = webSchemeOf(address);
    // The comparison is exact, so another spelling of the held address falls through to the nested
    // rules.
    if (!opener->url.isEmpty() && opener->url == url && !isWeb(scheme)) {
        // The address judged already; a web address gets the proxy below.
        return opener->defaultOpen(s, pb, url, flags, options);
    }
    // A data address carries its content in itself and connects nowhere.
    if (scheme == QLatin1String("data"))
        return opener->defaultOpen(s, pb, url, flags, options);
    const QString host = hostOfNested(address);
    if (!isWeb(scheme) || opener->proxy.isEmpty() || !platform::net::mayBeElsewhere(host)
        || proxyExceptionMayCover(host, qgetenv("no_proxy")))
        return AVERROR(EACCES);
    // Flags 0 copy the value and replace an http_proxy entry already in the dictionary.
    av_dict_set(options, "http_proxy", opener->proxy.constData(), 0);
    return opener->defaultOpen(s, pb, url, flags, options);
}

} // namespace tolv::media
