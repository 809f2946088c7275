#pragma once
// The network stream settings of an input item; the field names are also the
// attribute names of the preset's "source" element. A Browser input keeps its
// page address in `url`.
//
// Threads: a plain value; any thread.

#include <QString>
#include <QStringList>
#include <QUrl>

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
    // The address came from a caller on the network without the API
    // password (FunctionCall::untrustedPeer): the stream, or the page and
    // all it loads, reaches only addresses elsewhere, none of this computer
    // (platform/net/thiscomputer.h). Kept until a trusted caller gives the
    // input an address of its own; stored only when set.
    bool elsewhereOnly = false;

    bool operator==(const SourceParams&) const = default;
};

// The hosts the settings name as written, for the rule of what a caller on
// the network may name: the address's host (read with "tcp://" in front
// when it has no scheme, as a pull address is) and the SRT host; the empty
// and unspecified hosts of addresses that only say where to listen are left
// out.
inline QStringList namedHosts(const SourceParams& params)
{
    QStringList hosts;
    const QString text = params.url.trimmed();
    const QUrl url(text.contains(QLatin1String("://")) ? text : QStringLiteral("tcp://") + text, QUrl::TolerantMode);
    for (const QString& host : {url.host(), params.srtHost.trimmed()}) {
        if (!host.isEmpty() && host != QLatin1String("0.0.0.0") && host != QLatin1String("::")
            && host != QLatin1String("[::]") && !hosts.contains(host))
            hosts.append(host);
    }
    return hosts;
}

} // namespace tolv
