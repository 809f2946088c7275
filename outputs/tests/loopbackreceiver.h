#pragma once
// Receivers on loopback for the tests and benchmarks of streams: each runs
// on a thread of its own, where libavformat opens the address as a listener
// (RTMP with "listen", SRT with "mode=listener") and reads what arrives
// until the sender goes or it is stopped. A receiver keeps the codec
// parameters of its tracks and counts the video packets with their time
// span.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
}

#include <QDir>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QUdpSocket>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace tolv::test {

// A loopback port where nothing listens (yet): one free for TCP, or with
// `udp` one free for UDP (SRT's). A port free for one may be taken for the
// other.
inline quint16 freePort(bool udp = false)
{
    if (udp) {
        QUdpSocket socket;
        socket.bind(QHostAddress::LocalHost, 0);
        return socket.localPort();
    }
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Whether something is bound to the loopback port: a TCP listener, or a UDP
// socket.
inline bool bound(quint16 port, bool udp)
{
    QFile table(udp ? QStringLiteral("/proc/net/udp") : QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QString local = QStringLiteral("0100007F:%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && QString::fromLatin1(fields[1]) == local && (udp || fields[3] == "0A"))
            return true;
    }
    return false;
}

// Whether a UDP socket of this program is bound to the loopback port: one
// that was free a moment before may have been taken by another program
// since, which bound() does not tell apart.
inline bool boundHere(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/udp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QString local = QStringLiteral("0100007F:%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    QByteArray inode;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 9 && QString::fromLatin1(fields[1]) == local)
            inode = fields[9];
    }
    if (inode.isEmpty())
        return false;
    const QByteArray socket = "socket:[" + inode + "]";
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& name : descriptors.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64];
        const ssize_t length = ::readlink(QFile::encodeName(descriptors.filePath(name)).constData(), target, sizeof target);
        if (length > 0 && QByteArray(target, int(length)) == socket)
            return true;
    }
    return false;
}

// A receiver on loopback on a thread of its own: libavformat opens the
// address as a listener and reads what arrives until the sender goes or the
// test stops it.
class Receiver {
public:
    struct Track {
        QString codec;
        int width = 0;
        int height = 0;
        int channels = 0;
        int sampleRate = 0;
        int level = 0; // the video's codec level, from its sequence parameters
    };

    ~Receiver() { stop(); }

    // A media listener: RTMP (format "flv") or SRT (format "mpegts").
    void listen(const QString& url, const QHash<QString, QString>& options, const char* format)
    {
        thread_ = std::thread([this, url, options, format] { readMedia(url, options, format); });
    }
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    QList<Track> tracks() const
    {
        std::lock_guard lock(mutex_);
        return tracks_;
    }
    // The receiver stops reading, as a stalled peer does, until it is
    // stopped: what the sender writes piles up in the sockets' buffers
    // (small ones for a listener given "recv_buffer_size").
    void stall() { stalled_ = true; }
    bool opened() const { return opened_; }
    bool ended() const { return ended_; }
    qint64 videoPackets() const { return videoPackets_; }
    // Seconds between the first and the last video packet received.
    double videoSeconds() const { return videoSeconds_; }
    // The pictures missing between the first and the last video packet by
    // their time stamps, at `fps` pictures a second: every gap of more than
    // one picture's length counts the pictures that fit in it.
    qint64 missingPictures(double fps) const
    {
        std::vector<double> stamps;
        {
            std::lock_guard lock(mutex_);
            stamps = videoStamps_;
        }
        std::sort(stamps.begin(), stamps.end());
        qint64 missing = 0;
        for (std::size_t i = 1; i < stamps.size(); ++i)
            missing += std::max<qint64>(0, std::llround((stamps[i] - stamps[i - 1]) * fps) - 1);
        return missing;
    }

private:
    static int interrupted(void* self) { return static_cast<Receiver*>(self)->stop_.load() ? 1 : 0; }

    static AVDictionary* dictionary(const QHash<QString, QString>& options)
    {
        AVDictionary* d = nullptr;
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            av_dict_set(&d, it.key().toUtf8().constData(), it.value().toUtf8().constData(), 0);
        return d;
    }

    void readMedia(const QString& url, const QHash<QString, QString>& options, const char* format)
    {
        AVFormatContext* context = avformat_alloc_context();
        context->interrupt_callback = AVIOInterruptCB{&Receiver::interrupted, this};
        AVDictionary* d = dictionary(options);
        av_dict_set(&d, "analyzeduration", "2000000", 0);
        int ret = avformat_open_input(&context, url.toUtf8().constData(), av_find_input_format(format), &d);
        av_dict_free(&d);
        if (ret < 0) {
            ended_ = true;
            return;
        }
        if (avformat_find_stream_info(context, nullptr) >= 0) {
            std::lock_guard lock(mutex_);
            for (unsigned i = 0; i < context->nb_streams; ++i) {
                const AVCodecParameters* p = context->streams[i]->codecpar;
                tracks_.append(Track{QString::fromLatin1(avcodec_get_name(p->codec_id)), p->width, p->height,
                                     p->ch_layout.nb_channels, p->sample_rate, p->level});
            }
            opened_ = true;
        }
        AVPacket* packet = av_packet_alloc();
        qint64 firstPts = 0;
        while (!stop_ && av_read_frame(context, packet) >= 0) {
            if (stalled_) {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_.load(); });
                break;
            }
            const AVStream* stream = context->streams[packet->stream_index];
            if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && packet->pts != AV_NOPTS_VALUE) {
                if (videoPackets_++ == 0)
                    firstPts = packet->pts;
                videoSeconds_ = double(packet->pts - firstPts) * av_q2d(stream->time_base);
                std::lock_guard lock(mutex_);
                videoStamps_.push_back(double(packet->pts) * av_q2d(stream->time_base));
            }
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        avformat_close_input(&context);
        ended_ = true;
    }

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> stalled_{false};
    std::condition_variable wake_;
    std::atomic<bool> opened_{false};
    std::atomic<bool> ended_{false};
    std::atomic<qint64> videoPackets_{0};
    std::atomic<double> videoSeconds_{0};
    mutable std::mutex mutex_;
    QList<Receiver::Track> tracks_;
    std::vector<double> videoStamps_; // seconds
};

} // namespace tolv::test
