#pragma once
// For the tests of the FFmpeg outputs: pictures no encoder can make small, a
// pipe that stalls its writer, an encoder held up at a picture of the
// test's choice, and the read-back of a written file with libavformat (its
// format, each track's codec parameters, and every packet's time stamp and
// bytes in file order).

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "media/encode/libavoutput.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolv::test {

// A picture of random pixels, which no encoder can make small.
inline QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBX8888);
    quint32 state = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = state | 0xff000000u;
        }
    }
    return image;
}

// Makes a named pipe at `path` and opens its reading end without ever
// reading, with the smallest buffer: a writer blocks once a page is written,
// and fails once the reading end is closed. Answers the reading end, or -1.
inline int stalledPipe(const QString& path)
{
    if (::mkfifo(path.toLocal8Bit().constData(), 0600) != 0)
        return -1;
    const int reader = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
    if (reader >= 0)
        ::fcntl(reader, F_SETPIPE_SZ, 4096);
    return reader;
}

// Holds every output's video encoder before it takes picture number
// `blockAt` (0 for the first) until released: an encoder slow to start, or
// slow later. Installed for the life of the object.
class EncodeGate {
public:
    explicit EncodeGate(qint64 blockAt = 0)
        : blockAt_(blockAt)
    {
        media::LibavOutput::setEncodeGate([this](qint64 encoded) {
            std::unique_lock lock(mutex_);
            if (encoded != blockAt_)
                return;
            waiting_ = true;
            wake_.notify_all();
            wake_.wait(lock, [this, encoded] { return blockAt_ != encoded; });
            waiting_ = false;
        });
    }
    ~EncodeGate()
    {
        release();
        media::LibavOutput::setEncodeGate({});
    }
    EncodeGate(const EncodeGate&) = delete;
    EncodeGate& operator=(const EncodeGate&) = delete;

    // Waits up to 10 s until an encoder waits at the gate.
    bool waitHeld()
    {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, std::chrono::seconds(10), [this] { return waiting_; });
    }
    // Lets the encoder on; later it is held before picture `next` (-1: never).
    void release(qint64 next = -1)
    {
        {
            std::lock_guard lock(mutex_);
            blockAt_ = next;
        }
        wake_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    qint64 blockAt_ = 0;
    bool waiting_ = false;
};

// What libavformat reads back from a written file.
struct Track {
    AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
    QString codec;
    int width = 0;
    int height = 0;
    int channels = 0;
    int sampleRate = 0;
    qint64 bitRate = 0;
    int profile = 0;
    int level = 0;
    int videoDelay = 0;
    AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
    AVColorSpace colorSpace = AVCOL_SPC_UNSPECIFIED;
    AVRational frameRate{0, 1};
    AVRational timeBase{0, 1};
    QList<qint64> pts;
    QByteArray data; // all packet bytes in order (raw PCM for pcm_s16le)
};
struct ReadBack {
    bool ok = false;
    QString format;
    QList<Track> tracks;
};

inline ReadBack readBack(const QString& path)
{
    ReadBack result;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return result;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return result;
    }
    result.format = QString::fromLatin1(format->iformat->name);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        const AVCodecParameters* p = stream->codecpar;
        Track track;
        track.type = p->codec_type;
        track.codec = QString::fromLatin1(avcodec_get_name(p->codec_id));
        track.width = p->width;
        track.height = p->height;
        track.channels = p->ch_layout.nb_channels;
        track.sampleRate = p->sample_rate;
        track.bitRate = p->bit_rate;
        track.profile = p->profile;
        track.level = p->level;
        track.videoDelay = p->video_delay;
        track.primaries = p->color_primaries;
        track.colorSpace = p->color_space;
        track.frameRate = stream->avg_frame_rate;
        track.timeBase = stream->time_base;
        result.tracks << track;
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        Track& track = result.tracks[packet->stream_index];
        track.pts << packet->pts;
        track.data.append(reinterpret_cast<const char*>(packet->data), packet->size);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    result.ok = true;
    return result;
}

} // namespace tolv::test
