/*
 * Writes and reads OMT frames, and packs planar float audio. A frame is a 16-byte header, then the
 * data: an extended header for video or audio, the payload and the metadata, with header numbers
 * in little-endian order. The encoders return one complete frame. FrameReader takes bytes in
 * pieces of any size through feed, and next is then called until it returns false. encodeFpa1 and
 * decodeFpa1 are each other's reverse and depend on the same channel mask.
 */
#include "omt/omtframe.h"

#include <QtEndian>

#include <cstring>

namespace tolv::omt {

namespace {

// Eight fields of 4 bytes for video and six for audio; these sizes have to match what the encoders
// write and FrameReader::next reads.
constexpr int kVideoHeaderSize = 32;
constexpr int kAudioHeaderSize = 24;

template <typename T> void put(QByteArray& out, T value)
{
    // The type decides how many bytes are written, so callers name it explicitly wherever the
    // field width matters.
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

void putFloat(QByteArray& out, float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    put(out, bits);
}

template <typename T> T get(const uchar* bytes)
{
    // Reads from any address, which is needed because the timestamp starts at byte 2 of the header
    // and frames follow one another without padding.
    return qFromLittleEndian<T>(bytes);
}

float getFloat(const uchar* bytes)
{
    const quint32 bits = get<quint32>(bytes);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reserves the whole frame and writes its 16-byte header.
QByteArray startFrame(FrameType type, qint64 timestamp, qsizetype metadataSize, qint64 dataLength)
{
    QByteArray frame;
    frame.reserve(kFrameHeaderSize + dataLength);
    // Version in byte 0, type in byte 1, timestamp from 2, metadata length from 10 and data length
    // from 12; next reads the same positions.
    frame.append(char(1));
    frame.append(char(type));
    put<qint64>(frame, timestamp);
    // The field has 16 bits, so metadata has to stay within 65535 bytes for the reader to find
    // where it begins.
    put<quint16>(frame, quint16(metadataSize & 0xFFFF));
    put<qint32>(frame, qint32(dataLength));
    return frame;
}

// Copies bytes into a frame field, reusing its memory when nobody else holds it.
void copyInto(QByteArray& target, const char* from, qsizetype length)
{
    // A frame passed to next again and again keeps its memory this way. If someone still shares
    // the bytes, a new array is made and their copy stays unchanged.
    if (target.isDetached() && target.capacity() >= length) {
        target.resize(length);
        if (length > 0)
            std::memcpy(target.data(), from, size_t(length));
        return;
    }
    target = length > 0 ? QByteArray(from, length) : QByteArray();
}

bool allZero(const char* bytes, qsizetype length)
{
    // If the first byte is zero and each byte equals its neighbour, all are zero; comparing the
    // block with itself shifted by one tests that in one call.
    return length <= 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, size_t(length - 1)) == 0);
}

} // namespace

int extendedHeaderSize(FrameType type)
{
    switch (type) {
    case FrameType::Video:
        return kVideoHeaderSize;
    case FrameType::Audio:
        return kAudioHeaderSize;
    default:
        return 0;
    }
}

VideoHeader videoHeaderFor(int width, int height, int frameRateN, int frameRateD, bool alpha)
{
    VideoHeader header;
    header.width = width;
    header.height = height;
    header.frameRateN = frameRateN;
    // Zero and negative denominators become 1, and so does the height in the division below. 1920
    // by 1080 gives a ratio of about 1.778.
    header.frameRateD = frameRateD < 2 ? 1 : frameRateD;
    header.aspectRatio = float(width) / float(height < 2 ? 1 : height);
    header.flags = alpha ? kVideoAlpha : 0;
    header.colorSpace = 0;
    return header;
}

QByteArray encodeMetadataFrame(const QString& xml, qint64 timestamp)
{
    const QByteArray text = xml.toUtf8();
    // The text is the data itself, so the metadata length is 0 and the reader delivers it in
    // Frame::data. A text of 30 bytes makes a frame of 46.
    QByteArray frame = startFrame(FrameType::Metadata, timestamp, 0, text.size());
    frame.append(text);
    return frame;
}

QByteArray encodeVideoFrame(const VideoHeader& header, qint64 timestamp, const char* payload, int payloadLength,
                            const QByteArray& metadata)
{
    // The length covers all that follows the first 16 bytes: a payload of 1000 and metadata of 50
    // give 1082, and the frame has 1098 bytes.
    const qint64 dataLength = kVideoHeaderSize + qint64(payloadLength) + metadata.size();
    QByteArray frame = startFrame(FrameType::Video, timestamp, metadata.size(), dataLength);
    put<quint32>(frame, header.codec);
    put<qint32>(frame, header.width);
    put<qint32>(frame, header.height);
    put<qint32>(frame, header.frameRateN);
    put<qint32>(frame, header.frameRateD);
    putFloat(frame, header.aspectRatio);
    put<quint32>(frame, header.flags);
    put<qint32>(frame, header.colorSpace);
    if (payloadLength > 0)
        frame.append(payload, payloadLength);
    frame.append(metadata);
    return frame;
}

QByteArray encodeAudioFrame(const AudioHeader& header, qint64 timestamp, const char* payload, int payloadLength,
                            const QByteArray& metadata)
{
    const qint64 dataLength = kAudioHeaderSize + qint64(payloadLength) + metadata.size();
    QByteArray frame = startFrame(FrameType::Audio, timestamp, metadata.size(), dataLength);
    put<quint32>(frame, header.codec);
    put<qint32>(frame, header.sampleRate);
    put<qint32>(frame, header.samplesPerChannel);
    put<qint32>(frame, header.channels);
    put<quint32>(frame, header.activeChannels);
    put<quint32>(frame, header.reserved);
    if (payloadLength > 0)
        frame.append(payload, payloadLength);
    frame.append(metadata);
    return frame;
}

void FrameReader::feed(const char* bytes, qint64 length)
{
    if (!bytes)
        return;
    // A negative length means a NUL-terminated string; frames contain zero bytes and need their
    // real length.
    if (length < 0)
        length = qint64(std::strlen(bytes));
    // Consumed bytes go only once they are at least half the buffer, so a
    // stream of small frames does not move the buffer on every read.
    if (offset_ >= 1 && offset_ * 2 >= buffer_.size()) {
        buffer_.remove(0, offset_);
        offset_ = 0;
    }
    if (length > 0)
        buffer_.append(bytes, length);
}

bool FrameReader::next(Frame* out)
{
    // False means either that more bytes are needed or that the stream is broken, and error tells
    // which. An error lasts until clear(), because without a valid length there is no way to find
    // the next frame.
    if (!error.isEmpty())
        return false;
    const qint64 available = buffer_.size() - offset_;
    if (available < kFrameHeaderSize)
        return false;
    const uchar* head = reinterpret_cast<const uchar*>(buffer_.constData()) + offset_;
    if (head[0] != 1) {
        error = QStringLiteral("unsupported OMT version %1").arg(head[0]);
        return false;
    }
    const quint8 type = head[1];
    if (type != quint8(FrameType::Metadata) && type != quint8(FrameType::Video) && type != quint8(FrameType::Audio)) {
        error = QStringLiteral("unsupported OMT frame type %1").arg(type);
        return false;
    }
    const int extended = extendedHeaderSize(FrameType(type));
    const quint16 metadataLength = get<quint16>(head + 10);
    const qint32 dataLength = get<qint32>(head + 12);
    // Checked as soon as the header is there, so a wrong length is refused before its body is
    // awaited. The first test also catches negative lengths, and the last keeps the payload from
    // going below zero: audio data of 34 bytes leaves room for 10 bytes of metadata, not 11.
    if (dataLength < extended || dataLength > kMaxDataLength || dataLength - extended < metadataLength) {
        error = QStringLiteral("invalid OMT frame length %1").arg(dataLength);
        return false;
    }
    // Nothing has been consumed or written to out yet, so the same header is simply read again
    // after the next feed.
    if (available < kFrameHeaderSize + qint64(dataLength))
        return false;

    out->version = 1;
    out->type = type;
    out->timestamp = get<qint64>(head + 2);
    out->metadataLength = metadataLength;
    out->dataLength = dataLength;
    // Both headers are reset, so a reused Frame does not carry values over from an earlier frame
    // of another type.
    out->video = VideoHeader();
    out->audio = AudioHeader();
    const uchar* body = head + kFrameHeaderSize;
    if (type == quint8(FrameType::Video)) {
        out->video.codec = get<quint32>(body);
        out->video.width = get<qint32>(body + 4);
        out->video.height = get<qint32>(body + 8);
        out->video.frameRateN = get<qint32>(body + 12);
        out->video.frameRateD = get<qint32>(body + 16);
        out->video.aspectRatio = getFloat(body + 20);
        out->video.flags = get<quint32>(body + 24);
        out->video.colorSpace = get<qint32>(body + 28);
    } else if (type == quint8(FrameType::Audio)) {
        out->audio.codec = get<quint32>(body);
        out->audio.sampleRate = get<qint32>(body + 4);
        out->audio.samplesPerChannel = get<qint32>(body + 8);
        out->audio.channels = get<qint32>(body + 12);
        out->audio.activeChannels = get<quint32>(body + 16);
        out->audio.reserved = get<quint32>(body + 20);
    }
    const qsizetype payloadLength = dataLength - extended - metadataLength;
    const char* payload = reinterpret_cast<const char*>(body + extended);
    copyInto(out->data, payload, payloadLength);
    copyInto(out->metadata, payload + payloadLength, metadataLength);

    // Moves only after the copies, since head and body point into buffer_.
    offset_ += kFrameHeaderSize + qint64(dataLength);
    if (offset_ == buffer_.size()) {
        // Emptied, keeping the memory for the next frames.
        buffer_.resize(0);
        offset_ = 0;
    }
    return true;
}

void FrameReader::clear()
{
    buffer_.clear();
    offset_ = 0;
    // Clearing the error as well lets the reader start on a new stream.
    error.clear();
}

QString metadataText(const QByteArray& payload)
{
    qsizetype length = payload.size();
    // Drops NULs at the end only, as some texts may arrive with a terminator; one in the middle
    // stays.
    while (length > 0 && payload.at(length - 1) == '\0')
        --length;
    return QString::fromUtf8(payload.constData(), length);
}

QByteArray encodeFpa1(const float* planar, int channels, int samplesPerChannel, unsigned* activeChannels)
{
    unsigned mask = 0;
    QByteArray payload;
    if (planar && channels >= 1 && samplesPerChannel >= 1) {
        const qsizetype planeBytes = qsizetype(samplesPerChannel) * qsizetype(sizeof(float));
        payload.reserve(qsizetype(channels) * planeBytes);
        // The mask has one bit for each channel, so channels after the 32nd are left out.
        const int used = qMin(channels, 32);
        for (int c = 0; c < used; ++c) {
            const char* plane = reinterpret_cast<const char*>(planar + qsizetype(c) * samplesPerChannel);
            // A plane of +0.0 alone is silence and costs nothing; -0.0 keeps it.
            if (allZero(plane, planeBytes))
                continue;
            // Planes are packed without gaps in channel order, and the mask alone says whose they
            // are. With 3 channels of 480 samples and the second silent, the mask is 5 and the
            // payload 3840 bytes.
            payload.append(plane, planeBytes);
            mask |= 1u << c;
        }
    }
    if (activeChannels)
        *activeChannels = mask;
    return payload;
}

bool decodeFpa1(const QByteArray& payload, int channels, int samplesPerChannel, unsigned activeChannels,
                std::vector<float>* out)
{
    if (!out || channels < 1 || channels > 32 || samplesPerChannel < 1)
        return false;
    // The counts come from the wire: a frame never carries more samples than
    // its largest payload holds, and a silent plane costs no payload, so
    // without this bound a header alone could ask for gigabytes.
    const qint64 planeBytes = qint64(samplesPerChannel) * qint64(sizeof(float));
    if (planeBytes * channels > kMaxDataLength)
        return false;
    // Bits beyond the channel count are dropped: 2 channels with mask 7 leave 3. All 32 channels
    // need their own case because shifting a 32-bit value by 32 is undefined.
    const unsigned mask = channels == 32 ? activeChannels : activeChannels & ((1u << channels) - 1);
    // Makes sure that the copies below stay inside the payload; surplus bytes are ignored. Up to
    // here out is untouched.
    if (qint64(qPopulationCount(mask)) * planeBytes > payload.size())
        return false;
    // Filling with zeros first makes the skipped planes silent and removes what a reused vector
    // held.
    out->assign(size_t(channels) * size_t(samplesPerChannel), 0.0f);
    const char* next = payload.constData();
    for (int c = 0; c < channels; ++c) {
        if (!(mask & (1u << c)))
            continue;
        std::memcpy(out->data() + size_t(c) * size_t(samplesPerChannel), next, size_t(planeBytes));
        // Advances for sent planes alone: with mask 5 and 480 samples, the third channel is read
        // from byte 1920.
        next += planeBytes;
    }
    return true;
}

} // namespace tolv::omt
