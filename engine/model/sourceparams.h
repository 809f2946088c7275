#pragma once
// The network stream settings of an input item; the field names are also the
// attribute names of the preset's "source" element. A Browser input keeps its
// page address in `url`.
//
// Threads: a plain value; any thread.

#include <QString>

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

} // namespace tolv
