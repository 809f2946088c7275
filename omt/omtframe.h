#pragma once
// The OMT wire format: the self-delimiting frames that carry video, audio
// and metadata over one TCP connection in both directions, the builders of
// each frame type, the incremental reader that both ends run over their
// socket, and FPA1, the planar float audio payload.
//
// Every frame is a 16-byte header (version 1, type, timestamp in 100 ns
// units, metadata length, data length; little-endian), the extended header
// of its type (32 bytes for video, 24 for audio, none for metadata), the
// payload and the metadata block.
//
// Threads: free functions and plain values; a FrameReader belongs to one
// connection and is used by one thread at a time.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace tolv::omt {

enum class FrameType : quint8 { Metadata = 1, Video = 2, Audio = 4 };

// The codec words as little-endian 32-bit values of their four ASCII bytes.
inline constexpr quint32 kCodecVmx1 = 0x31584D56; // "VMX1"
inline constexpr quint32 kCodecFpa1 = 0x31415046; // "FPA1"

inline constexpr int kFrameHeaderSize = 16;
// The largest data length (everything after the 16-byte header) a reader accepts.
inline constexpr qint32 kMaxDataLength = 10485760;

// Bits of VideoHeader::flags.
inline constexpr quint32 kVideoAlpha = 2;
inline constexpr quint32 kVideoPremultiplied = 4;
inline constexpr quint32 kVideoPreview = 8;

struct VideoHeader {
    quint32 codec = kCodecVmx1;
    qint32 width = 0;
    qint32 height = 0;
    qint32 frameRateN = 60;
    qint32 frameRateD = 1;
    float aspectRatio = 16.0f / 9.0f;
    quint32 flags = 0;
    qint32 colorSpace = 0;
};

struct AudioHeader {
    quint32 codec = kCodecFpa1;
    qint32 sampleRate = 48000;
    qint32 samplesPerChannel = 0;
    qint32 channels = 0;
    quint32 activeChannels = 0;
    quint32 reserved = 0;
};

// 32, 24 or 0.
int extendedHeaderSize(FrameType type);

// The video header a sender writes for a picture: VMX1, the size, the rate
// (a denominator below 2 written as 1), width / height as the aspect ratio
// (over 1 when the height is below 2), the alpha flag, colour space 0.
VideoHeader videoHeaderFor(int width, int height, int frameRateN, int frameRateD, bool alpha);

// A metadata frame carrying the UTF-8 text (metadata length 0, no NUL).
QByteArray encodeMetadataFrame(const QString& xml, qint64 timestamp);
// Video and audio frames; the metadata block must stay within 65,535 bytes
// and the whole data length within kMaxDataLength (the callers ensure both).
QByteArray encodeVideoFrame(const VideoHeader& header, qint64 timestamp, const char* payload, int payloadLength,
                            const QByteArray& metadata);
QByteArray encodeAudioFrame(const AudioHeader& header, qint64 timestamp, const char* payload, int payloadLength,
                            const QByteArray& metadata);

// Cuts a byte stream into frames. A bad header (version, type or length,
// judged from its 16 bytes alone) breaks the reader: error is set and no
// further frame comes out until clear().
class FrameReader {
public:
    struct Frame {
        quint8 version = 0;
        quint8 type = 0;
        qint64 timestamp = 0;
        quint16 metadataLength = 0;
        qint32 dataLength = 0;
        VideoHeader video; // read only for a video frame, else the defaults
        AudioHeader audio; // read only for an audio frame, else the defaults
        QByteArray data; // the payload
        QByteArray metadata;
    };

    // Appends received bytes; a negative length means up to the first NUL.
    void feed(const char* bytes, qint64 length);
    // True with the next complete frame in *out; false when more bytes are
    // needed or the stream is broken (error then says why).
    bool next(Frame* out);
    // Drops the buffer, the offset and the error.
    void clear();
    // Bytes held, taken ones included until they are compacted away.
    qint64 bufferSize() const { return buffer_.size(); }
    // Bytes held that no frame has taken yet.
    qint64 pendingSize() const { return buffer_.size() - offset_; }

private:
    QByteArray buffer_;
    qint64 offset_ = 0; // bytes of buffer_ already taken out as frames

public:
    // Empty while the stream is sound; callers read it directly.
    QString error;
};

// The payload without trailing NUL bytes, as UTF-8.
QString metadataText(const QByteArray& payload);

// The FPA1 payload of planar samples (channel c starts at c *
// samplesPerChannel): the planes of the channels that are not all +0.0, in
// channel order; *activeChannels gets their bits. Channels from 32 on are
// left out.
QByteArray encodeFpa1(const float* planar, int channels, int samplesPerChannel, unsigned* activeChannels);
// Fills *out with channels x samplesPerChannel planar samples, silence for
// the channels whose bit is clear. False for counts outside 1..32 channels
// and at least one sample, for more samples than one frame can carry, and
// for a payload shorter than the planes its mask promises.
bool decodeFpa1(const QByteArray& payload, int channels, int samplesPerChannel, unsigned activeChannels,
                std::vector<float>* out);

} // namespace tolv::omt
