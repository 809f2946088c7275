#pragma once
// What one FFmpeg output (a recording file or a network stream) is opened
// with. Filled by the programme recorder, the output manager and the replay
// exporter; the output copies it when it opens and never reads the caller's
// value again.
//
// Threads: a plain value; any thread.

#include <QtCore/QHash>
#include <QtCore/QString>

namespace tolv::media {

// The queue bound of every file output (recordings, the multi-recorder's
// files): about 8 s of 1080p pictures in 4:2:0, enough to ride out seconds
// of a machine too busy for the encoder.
inline constexpr qint64 kFileQueueBytes = qint64(1536) << 20;

struct EncodeConfig {
    QString url;     // a file path or a network address
    QString format;  // FFmpeg muxer short name; empty: derived from url
    int width = 1920;   // size of the pictures that will be pushed
    int height = 1080;
    int fpsNum = 60000; // rate of the pushed pictures as a fraction
    int fpsDen = 1001;
    int frameStep = 1;  // encode every n-th pushed picture; below 2: every one
    int outWidth = 1920; // size of the encoded picture
    int outHeight = 1080;
    QString crop = QStringLiteral("Original");      // "Original", "Square", "Vertical"
    QString videoCodec = QStringLiteral("H264");    // "H264", "HEVC", "MJPEG", "MPEG-2", "ProRes", "AV1"
    bool hardwareEncoder = true;
    int videoKbps = 2500;
    bool cbr = false;
    QString profile = QStringLiteral("Baseline");   // H.264 profile, or the ProRes profile
    QString level;      // such as "4.1"
    QString preset;     // copied from a stream quality
    QString quality;    // MJPEG quality "HQ", "SQ" or "LQ"
    double keyframeSec = 2.0;
    bool realtime = true; // live (low-latency) rather than archive encoding
    bool audioOn = true;
    QString audioCodec = QStringLiteral("aac"); // "aac" or "pcm_s16le"
    int audioKbps = 128;
    int audioChannels = 2; // channels per pushed audio frame, used clamped to 1..16
    bool splitStereo = false;
    bool audioFirst = false;
    QHash<QString, QString> options; // muxer and protocol options
    // The picture queue's bound. 0: a live output's short queue of 10
    // pictures (its viewers need the picture now). Above 0: a file's queue,
    // which holds what the encoder cannot take yet for seconds: pictures
    // (as the encoder's converted planes once converted) and sound up to
    // this many bytes; only a picture beyond them is dropped.
    qint64 queueBytes = 0;
    // After the trailer the destination stays open this long before it
    // closes (ms): an SRT receiver plays what it got one latency later and
    // drops what it still holds when the connection closes.
    int closeHoldMs = 0;
    // A held stream output (its destination came from a caller on the
    // network without the API password): opened under the rule of
    // heldoutput.h, connecting to no address of this computer.
    bool elsewhereOnly = false;

    bool operator==(const EncodeConfig&) const = default;
};

} // namespace tolv::media
