#pragma once
// The network stream settings of an input item; the field names are also the
// attribute names of the preset's "source" element. A Browser input keeps its
// page address in `url`.
//
// Threads: a plain value; any thread.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace tolv {

struct SourceParams {
    QString streamType = QStringLiteral("RTSP over UDP");
    QString url;
    qint32 bufferMs = 300;
    bool lowLatency = false;
    QString srtHost;
    qint32 srtPort = 5000;
    qint32 srtLatencyMs = 200;
    qint32 srtDecoderDelayMs = 0;
    QString srtStreamId;
    QString srtPassphrase;
    qint32 srtKeyLength = 32;
    bool hardwareDecoder = true;
    qint32 audioTrack = 0;  // 0 = the best audio stream
    QString bindAddress;

    bool operator==(const SourceParams&) const = default;
};

// Whether a host as written is the unspecified address (0.0.0.0, ::) in any
// spelling an address reads as one (0, 0x0, 0.0, [::], 0:0::0).
inline bool isUnspecifiedHost(const QString& host)
{
    QString text = host.trimmed();
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
        text = text.mid(1, text.size() - 2);
    QUrl url;
    url.setHost(text);
    const QString normal = url.host();
    return normal == QLatin1String("0.0.0.0") || normal == QLatin1String("::");
}

// Whether the settings only say where to listen, as planned for the
// decoder (sources/streamplan.h): an SRT listener, a Transport Stream over
// UDP or TCP (not pulled), UDP or RTP reception. Their unspecified host
// (0.0.0.0, ::) is where to listen, not an address to connect to.
inline bool listensOnly(const SourceParams& params)
{
    const QString type = params.streamType.trimmed();
    const QString text = params.url.trimmed();
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    const auto has = [&type](const char* word) { return type.contains(QLatin1String(word), Qt::CaseInsensitive); };
    if (type.startsWith(QLatin1String("SRT"), Qt::CaseInsensitive) || scheme == QLatin1String("srt")) {
        if (has("Listener"))
            return true;
        if (has("Rendezvous") || has("Caller"))
            return false;
        return QUrlQuery(url).queryItemValue(QStringLiteral("mode")).compare(QLatin1String("listener"),
                                                                              Qt::CaseInsensitive)
            == 0;
    }
    if (type.compare(QLatin1String("Transport Stream over UDP"), Qt::CaseInsensitive) == 0
        || type.compare(QLatin1String("Transport Stream over TCP"), Qt::CaseInsensitive) == 0)
        return true;
    return !type.startsWith(QLatin1String("RTSP"), Qt::CaseInsensitive)
        && type.compare(QLatin1String("Transport Stream over TCP Pull"), Qt::CaseInsensitive) != 0
        && (scheme == QLatin1String("udp") || scheme == QLatin1String("rtp"));
}

// The hosts the settings name as written, for the rule of what a caller on
// the network may name: the address's host (read with "tcp://" in front
// when it has no scheme, as a pull address is) and the SRT host. The
// unspecified host (0.0.0.0, 0, ::, in any spelling) is left out only where
// the settings listen (listensOnly); anywhere else it is an address to
// connect to, which reaches this computer.
inline QStringList namedHosts(const SourceParams& params)
{
    QStringList hosts;
    const QString text = params.url.trimmed();
    const QUrl url(text.contains(QLatin1String("://")) ? text : QStringLiteral("tcp://") + text, QUrl::TolerantMode);
    const bool listens = listensOnly(params);
    for (const QString& host : {url.host(), params.srtHost.trimmed()}) {
        if (host.isEmpty() || hosts.contains(host))
            continue;
        if (listens && isUnspecifiedHost(host))
            continue;
        hosts.append(host);
    }
    return hosts;
}

} // namespace tolv
