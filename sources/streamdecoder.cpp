/*
 * Plays a live stream into the media cache and an audio ring, with one thread to read and decode
 * and another to hand pictures and sound over when they are due. The two meet in a StreamShared:
 * the decoder queues each item with a due time on the steady clock, and the presenter takes out
 * what is due. A connection that ends or fails is torn down whole and tried again after the plan's
 * retry time. The source on the GUI thread starts the pair, detaches from it to stop, and turns to
 * a fall-back player when the FFmpeg libraries cannot be used.
 */
#include "sources/streamdecoder.h"

#include "audio/devices/audioconverter.h"
#include "audio/audioring.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "media/addressmask.h"
#include "media/libav.h"
#include "render/mediacache.h"
#include "sources/streamguard.h"
#include "sources/streampacing.h"
#include "sources/streamplan.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/hwcontext.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace tolv::media {

namespace {

// Bounds on the two queues between the threads. At 60 pictures a second 240 pictures are 4 s; a
// sound block is one decoded frame, so 2000 blocks of 1024 samples at 48 kHz are about 42 s.
constexpr std::size_t kMaxPictures = 240;
constexpr std::size_t kMaxBlocks = 2000;
constexpr qint64 kStallMs = 5000; // a connected stream with no packet for this long has stalled
constexpr qint64 kStatsMs = 10000;
constexpr qint64 kBindLogMs = 10000; // one line per repeated open failure of a listener
constexpr auto kStopWait = std::chrono::seconds(3);

// The one hardware decoding device type the decoder tries.
#if defined(__APPLE__)
constexpr AVHWDeviceType kHardwareDevice = AV_HWDEVICE_TYPE_VIDEOTOOLBOX;
#else
constexpr AVHWDeviceType kHardwareDevice = AV_HWDEVICE_TYPE_VAAPI;
#endif

// Raised in start() before the threads exist and lowered by the destructor of StreamShared. The
// reaper holds the state until both joins are done, so a state left behind still counts.
std::atomic<int> g_workers{0}; // worker states whose threads have not been joined

// Due times, the stall watch and the log intervals all compare values of this one clock; being
// steady, it does not jump when the system time is set.
qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The Korean literals passed in are the lookup keys of the translation, so changing one also means
// changing its entry under the LibavInput context.
QString inputText(const char* text)
{
    return QCoreApplication::translate("LibavInput", text);
}

// What the source and its two threads share; the threads hold it, so it
// outlives a source that left it behind.
struct StreamShared {
    // Owner lock: attached, owner, status and every hand-over to the cache or ring.
    std::mutex ownerLock;
    // Goes false once, in stop(), and never true again: a restart makes a new state. The presenter
    // tests it under ownerLock before it touches cache or ring, so nothing is handed over after
    // stop() has released that lock.
    bool attached = true;
    MediaCache* cache = nullptr;
    QUuid key;
    QPointer<QObject> owner;
    std::function<void(const QString&)> status;
    std::shared_ptr<audio::AudioRing> ring;
    QSize master;
    StreamOpenPlan plan;
    QString name;

    // Set without waitLock, so it must be followed by notify(), which takes that lock: a thread
    // that tested the flag just before is then already waiting and gets the wake-up.
    std::atomic<bool> stop{false};
    std::mutex waitLock;
    std::condition_variable wake;
    // One for each of the two threads; leave() counts down and the reaper waits for 0.
    std::atomic<int> running{2};
    std::condition_variable exited;

    // Guards just the two queues. No code here takes one of the three locks while holding another,
    // which rules out a deadlock between them; keep it so.
    std::mutex queueLock;
    std::deque<std::pair<qint64, QImage>> video;
    std::deque<std::pair<qint64, std::vector<float>>> audio;

    // Stall watch of the current connection: read by FFmpeg's interrupt callback.
    std::atomic<bool> connected{false};
    std::atomic<qint64> lastPacketMs{0};
    std::atomic<bool> stalled{false};
    // A held RTSP stream's format and the address it was opened with: the
    // interrupt callback (on the decoder thread, where FFmpeg follows a
    // redirect) ends an attempt whose address changed.
    AVFormatContext** watched = nullptr;
    // Written before watched is set, since the callback compares the two as soon as watched is not
    // null.
    QByteArray watchedUrl;
    std::atomic<bool> redirected{false};

    ~StreamShared() { g_workers.fetch_sub(1); }

    // Called on the decoder thread. The text travels as a queued call with the owner as its
    // context, so it runs on the owner's thread and is dropped if the owner is destroyed first.
    // ownerLock keeps stop() from clearing the owner halfway through.
    void report(const QString& text)
    {
        std::lock_guard lock(ownerLock);
        if (!attached || !owner)
            return;
        QMetaObject::invokeMethod(
            owner, [status = status, text] { status(text); }, Qt::QueuedConnection);
    }
    void notify()
    {
        std::lock_guard lock(waitLock);
        wake.notify_all();
    }
    void leave()
    {
        {
            // The count changes under the lock the reaper waits with; otherwise the change could
            // fall between its test and its sleep, and the notification would be lost.
            std::lock_guard lock(waitLock);
            running.fetch_sub(1);
        }
        exited.notify_all();
    }
};

// FFmpeg calls this while it blocks in opening, probing or reading; a result of 1 makes that call
// fail. It is what lets stop() end a blocked read. The flags it sets tell attempt() why the call
// failed, as the error code alone does not.
int interruptCallback(void* opaque)
{
    auto* shared = static_cast<StreamShared*>(opaque);
    if (shared->stop.load())
        return 1;
    // Applies only once connected is set, so opening and probing are not held to the 5 s. With the
    // last packet at 20000 ms the read is ended at the first call after 25000 ms.
    if (shared->connected.load() && steadyMs() - shared->lastPacketMs.load() > kStallMs) {
        shared->stalled.store(true);
        return 1;
    }
    // The format and its url can both be null while the open is under way, hence the tests before
    // the comparison.
    if (shared->watched && *shared->watched && (*shared->watched)->url
        && shared->watchedUrl != QByteArrayView((*shared->watched)->url)) {
        shared->redirected.store(true);
        return 1;
    }
    return 0;
}

// Everything FFmpeg of one connection attempt, freed at its end.
struct Attempt {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVBufferRef* device = nullptr;
    // The pixel format of the hardware decoder's frames, or -1 for none. No offered format can
    // match -1, because chooseFormat stops at AV_PIX_FMT_NONE before comparing it.
    int hwFormat = -1;
    bool hardware = false;
    AVFrame* copy = nullptr;
    SwsContext* sws = nullptr;
    int swsWidth = 0;
    int swsHeight = 0;
    int swsFormat = -1;
    QSize swsTarget;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;

    // Each call accepts a null pointer, so an attempt may end at any stage of its set-up.
    ~Attempt()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        closeVideo();
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }
    // Also used between two tries of openVideo, so it resets the fields the next try tests: a
    // left-over hwFormat or hardware flag would make a software decoder look like a hardware one.
    void closeVideo()
    {
        avcodec_free_context(&video);
        av_buffer_unref(&device);
        av_frame_free(&copy);
        sws_freeContext(sws);
        sws = nullptr;
        swsFormat = -1;
        hwFormat = -1;
        hardware = false;
    }
};

// Called by the codec with the formats it can deliver, ended by AV_PIX_FMT_NONE. The hardware
// format wins; if it is not offered for this stream, the first software format is taken, and
// presentPicture then finds no hardware frame to copy back.
AVPixelFormat chooseFormat(AVCodecContext* context, const AVPixelFormat* offered)
{
    if (!offered || *offered == AV_PIX_FMT_NONE)
        return AV_PIX_FMT_NONE;
    const int hw = static_cast<Attempt*>(context->opaque)->hwFormat;
    for (const AVPixelFormat* f = offered; *f != AV_PIX_FMT_NONE; ++f) {
        if (int(*f) == hw)
            return *f;
    }
    for (const AVPixelFormat* f = offered; *f != AV_PIX_FMT_NONE; ++f) {
        const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(*f);
        if (d && !(d->flags & AV_PIX_FMT_FLAG_HWACCEL))
            return *f;
    }
    return AV_PIX_FMT_NONE;
}

// Opens the video decoder of a stream into a; false with the reason in *error.
bool openVideo(Attempt& a, const AVStream* stream, bool hardware, bool lowLatency, QString* error)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        *error
            = QStringLiteral("no decoder for %1").arg(QString::fromUtf8(avcodec_get_name(stream->codecpar->codec_id)));
        return false;
    }
    a.video = avcodec_alloc_context3(codec);
    if (!a.video || avcodec_parameters_to_context(a.video, stream->codecpar) < 0) {
        *error = libav::errorText(AVERROR(ENOMEM));
        return false;
    }
    a.video->pkt_timebase = stream->time_base;
    // chooseFormat reads the attempt through this pointer, so the Attempt must stay at its address
    // for as long as the decoder lives.
    a.video->opaque = &a;
    if (lowLatency)
        a.video->flags |= AV_CODEC_FLAG_LOW_DELAY;
    if (hardware) {
        for (int i = 0;; ++i) {
            const AVCodecHWConfig* config = avcodec_get_hw_config(codec, i);
            if (!config)
                break;
            if ((config->methods & AV_CODEC_HW_CONFIG_METHOD_HW_DEVICE_CTX) && config->device_type == kHardwareDevice) {
                a.hwFormat = config->pix_fmt;
                break;
            }
        }
        // No matching configuration or no usable device is not an error here: the same codec is
        // then opened as a software decoder.
        if (a.hwFormat < 0 || av_hwdevice_ctx_create(&a.device, kHardwareDevice, nullptr, nullptr, 0) < 0) {
            a.hwFormat = -1;
        } else {
            a.video->hw_device_ctx = av_buffer_ref(a.device);
            a.video->get_format = chooseFormat;
            a.hardware = true;
        }
    }
    if (!a.hardware)
        a.video->thread_count = 0; // as many as the machine has
    const int ret = avcodec_open2(a.video, codec, nullptr);
    if (ret < 0) {
        *error = libav::errorText(ret);
        return false;
    }
    a.copy = av_frame_alloc();
    return true;
}

// The decoder thread's side of one worker state.
class Decoder {
public:
    explicit Decoder(std::shared_ptr<StreamShared> shared)
        : s_(std::move(shared))
    {
    }

    // Each round is one whole connection, from open to its end. leave() comes last, after
    // everything of the last attempt is freed, since the reaper takes it as the sign that the
    // thread is about to exit.
    void run()
    {
        const AddressMask mask(s_->plan.url);
        const LibavThreadLog logMask(&mask);
        while (!s_->stop.load()) {
            attempt();
            if (s_->stop.load())
                break;
            {
                // Items still waiting were timed by the clock of the connection that just ended,
                // so they are dropped rather than mixed with those of the next one.
                std::lock_guard lock(s_->queueLock);
                s_->video.clear();
                s_->audio.clear();
            }
            std::unique_lock lock(s_->waitLock);
            // The predicate ignores the wake-ups of notify() that are not a stop, so the pause
            // lasts the full retry time unless the source stops.
            s_->wake.wait_for(lock, std::chrono::milliseconds(s_->plan.retryMs), [this] { return s_->stop.load(); });
        }
        s_->leave();
    }

private:
    void report(const QString& text)
    {
        // A stream retried every few seconds would otherwise send the same text each time. The
        // first text, even an empty one, differs from the initial newline and goes through.
        if (text == reported_)
            return;
        reported_ = text;
        s_->report(text);
    }

    // An open failure; a listener failing the same way again (a port it
    // cannot bind) logs at most once per 10 s, with the attempts since.
    void openFailed(const QString& error)
    {
        const qint64 now = steadyMs();
        // With a failure logged at 0 s and the same one at 2, 4, 6 and 8 s, those four are only
        // counted; the one at 10 s is logged with "5 attempts", itself included. A different error
        // is logged at once.
        if (s_->plan.waitForSender && error == lastOpenError_ && now - lastOpenLogMs_ < kBindLogMs) {
            ++openFailures_;
            return;
        }
        if (openFailures_ > 0 && error == lastOpenError_)
            qCInfo(lcStreamIn).noquote() << s_->name << "open failed:" << error
                                         << QStringLiteral("(%1 attempts since the last line)").arg(openFailures_ + 1);
        else
            qCInfo(lcStreamIn).noquote() << s_->name << "open failed:" << error;
        lastOpenError_ = error;
        lastOpenLogMs_ = now;
        openFailures_ = 0;
    }

    // Runs one connection until it ends, fails or is stopped. Every return leads back to run(),
    // which decides on the next try, and the Attempt on the stack frees whatever had been opened.
    void attempt()
    {
        const StreamOpenPlan& plan = s_->plan;
        Attempt a;
        // The watch ends with the attempt, before its format is closed.
        const auto unwatch = qScopeGuard([this] { s_->watched = nullptr; });
        s_->connected.store(false);
        s_->stalled.store(false);
        a.format = avformat_alloc_context();
        if (!a.format)
            return;
        a.format->interrupt_callback = {interruptCallback, s_.get()};
        // A stream a caller on the network gave connects only elsewhere.
        HeldStream held;
        if (plan.elsewhereOnly) {
            held = holdStream(plan);
            if (!held.error.isEmpty()) {
                openFailed(held.error);
                report(inputText("스트림을 열 수 없음: %1").arg(held.error));
                return;
            }
            opener_.url = held.url.toUtf8();
            opener_.proxy = held.proxy.toUtf8();
            // The opener FFmpeg installed must be saved before the next lines replace it; it is
            // gone from the format afterwards.
            opener_.defaultOpen = a.format->io_open;
            a.format->opaque = &opener_;
            a.format->io_open = heldIoOpen;
        }
        const QString url = plan.elsewhereOnly ? held.url : plan.url;
        const QList<std::pair<QString, QString>>& planned = plan.elsewhereOnly ? held.options : plan.options;
        AVDictionary* options = nullptr;
        for (const auto& [name, value] : planned)
            av_dict_set(&options, name.toUtf8().constData(), value.toUtf8().constData(), 0);
        const AVInputFormat* inputFormat = nullptr;
        if (!plan.format.isEmpty())
            inputFormat = av_find_input_format(plan.format.toUtf8().constData());
        // A listener that failed before does not log its opening again, as it would add a line at
        // every retry; openFailed thins out the failures in the same way.
        if (lastOpenError_.isEmpty() || !plan.waitForSender) {
            qCInfo(lcStreamIn).noquote() << s_->name << "opening" << maskedStreamUrl(plan.url)
                                         << (plan.waitForSender ? QStringLiteral("(waiting for the sender)")
                                                                : QString());
        }
        const QByteArray opened = url.toUtf8();
        s_->redirected.store(false);
        if (held.rtsp) {
            s_->watchedUrl = opened;
            s_->watched = &a.format;
        }
        // On failure this call frees the format and sets a.format to null, so the destructor has
        // nothing left to close. The options it did not use remain in the dictionary, which is
        // therefore freed in both cases.
        int ret = avformat_open_input(&a.format, opened.constData(), inputFormat, &options);
        av_dict_free(&options);
        if (ret < 0) {
            s_->watched = nullptr;
            if (!s_->stop.load()) {
                const QString error = s_->redirected.load() ? inputText("리디렉션은 따르지 않습니다")
                                                            : libav::errorText(ret);
                openFailed(error);
                report(inputText("스트림을 열 수 없음: %1").arg(error));
            }
            return;
        }
        lastOpenError_.clear();
        openFailures_ = 0;
        // Set before the probe below, so that the packets read for probing are not kept and played
        // late.
        if (plan.lowLatency)
            a.format->flags |= AVFMT_FLAG_NOBUFFER;
        ret = avformat_find_stream_info(a.format, nullptr);
        if (ret < 0 || s_->stop.load()) {
            if (!s_->stop.load())
                report(inputText("스트림 정보를 읽을 수 없음: %1").arg(libav::errorText(ret)));
            return;
        }

        const int videoIndex = av_find_best_stream(a.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        int audioIndex = -1;
        // Tracks count from 1 among the audio streams alone: with video, audio, audio, track 2 is
        // stream index 2. A track the stream does not have leaves audioIndex at -1, and the best
        // audio stream is taken.
        if (plan.audioTrack > 0) {
            int n = 0;
            for (unsigned i = 0; i < a.format->nb_streams && audioIndex < 0; ++i) {
                if (a.format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && ++n == plan.audioTrack)
                    audioIndex = int(i);
            }
        }
        if (audioIndex < 0)
            audioIndex = av_find_best_stream(a.format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
        if (videoIndex < 0 && audioIndex < 0) {
            report(inputText("스트림에 영상·소리가 없습니다"));
            return;
        }
        if (videoIndex >= 0) {
            const AVStream* stream = a.format->streams[videoIndex];
            QString error;
            if (!openVideo(a, stream, plan.hardwareDecoder, plan.lowLatency, &error)) {
                // The failed try may have left a context, a device and a hardware format behind;
                // openVideo assigns a.video anew, so they are freed first.
                a.closeVideo();
                if (!openVideo(a, stream, false, plan.lowLatency, &error)) {
                    report(inputText("영상 디코더를 열 수 없음: %1").arg(error));
                    return;
                }
            }
        }
        // Sound is optional: with no decoder, or one that does not open, a.audio is null and its
        // packets are skipped below.
        if (audioIndex >= 0) {
            const AVStream* stream = a.format->streams[audioIndex];
            const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
            a.audio = codec ? avcodec_alloc_context3(codec) : nullptr;
            if (a.audio) {
                a.audio->pkt_timebase = stream->time_base;
                if (avcodec_parameters_to_context(a.audio, stream->codecpar) < 0
                    || avcodec_open2(a.audio, codec, nullptr) < 0)
                    avcodec_free_context(&a.audio);
            }
        }
        const QString videoText = a.video
            ? QStringLiteral("%1 %2x%3 (%4)")
                  .arg(QString::fromUtf8(a.video->codec->name))
                  .arg(a.video->coded_width)
                  .arg(a.video->coded_height)
                  .arg(a.hardware ? QStringLiteral("hardware decoder") : QStringLiteral("software decoder"))
            : QStringLiteral("no video");
        qCInfo(lcStreamIn).noquote() << s_->name << "connected:" << videoText
                                     << (a.audio ? QString::fromUtf8(a.audio->codec->name)
                                                 : QStringLiteral("no audio"));
        // The empty text stands for a working connection and replaces the error text of an earlier
        // attempt.
        report(QString());

        a.packet = av_packet_alloc();
        a.frame = av_frame_alloc();
        if (!a.packet || !a.frame)
            return;
        // Pictures and sound share this one clock, so both are placed on the same time line and
        // stay in step. It is new for each connection, as are the timestamps.
        PresentClock clock(plan.bufferMs);
        AudioConverter converter;
        std::vector<float> pcm;
        std::vector<float> stereo;
        qint64 lastVideoMs = -1;
        qint64 audioEndMs = 0;
        bool hadAudio = false;
        qint64 statsSince = steadyMs();
        qint64 pictures = 0;
        qint64 reanchors = 0;
        // Must come before connected is set: the callback would otherwise measure from the last
        // packet of the previous connection and report a stall at once.
        s_->lastPacketMs.store(steadyMs());
        s_->connected.store(true);

        while (!s_->stop.load()) {
            ret = av_read_frame(a.format, a.packet);
            if (ret < 0) {
                if (s_->stop.load())
                    break;
                // Checked before the error code, because a read ended by the stall watch fails
                // with an ordinary error code as well.
                if (s_->stalled.load()) {
                    qCInfo(lcStreamIn).noquote() << s_->name << "stalled: no data for 5 s";
                    report(inputText("스트림이 끊겼습니다: 5초 동안 데이터가 없습니다"));
                } else if (ret == AVERROR_EOF) {
                    qCInfo(lcStreamIn).noquote() << s_->name << "stream ended";
                } else {
                    qCInfo(lcStreamIn).noquote() << s_->name << "read error:" << libav::errorText(ret);
                }
                break;
            }
            s_->lastPacketMs.store(steadyMs());
            AVCodecContext* decoder = nullptr;
            if (a.video && a.packet->stream_index == videoIndex)
                decoder = a.video;
            else if (a.audio && a.packet->stream_index == audioIndex)
                decoder = a.audio;
            if (decoder && avcodec_send_packet(decoder, a.packet) >= 0) {
                // One packet can yield no frame or several. Taking all of them out each time
                // leaves the decoder ready to accept the next packet.
                while (avcodec_receive_frame(decoder, a.frame) >= 0) {
                    if (decoder == a.video) {
                        if (presentPicture(a, a.format->streams[videoIndex], clock, lastVideoMs, reanchors))
                            ++pictures;
                    } else {
                        presentSound(a.frame, a.format->streams[audioIndex], clock, converter, pcm, stereo, audioEndMs,
                                     hadAudio);
                    }
                    av_frame_unref(a.frame);
                }
            }
            av_packet_unref(a.packet);
            // Wakes the presenter to look at the queues again, since the new item may be due
            // sooner than the time it is sleeping for.
            s_->notify();
            const qint64 now = steadyMs();
            if (now - statsSince > kStatsMs) {
                qCInfo(lcStreamIn).noquote()
                    << s_->name
                    << QStringLiteral("%1 frames decoded in 10 s, %2 clock re-anchors").arg(pictures).arg(reanchors);
                statsSince = now;
                pictures = 0;
                reanchors = 0;
            }
        }
        s_->connected.store(false);
    }

    bool presentPicture(Attempt& a, const AVStream* stream, PresentClock& clock, qint64& lastMs, qint64& reanchors)
    {
        AVFrame* source = a.frame;
        // Without a timestamp a picture follows the previous one by 16 ms, about 60 a second:
        // after 400 comes 416. The first one starts at 0.
        qint64 ms = lastMs < 0 ? 0 : lastMs + 16;
        if (source->best_effort_timestamp != AV_NOPTS_VALUE)
            ms = av_rescale_q(source->best_effort_timestamp, stream->time_base, AVRational{1, 1000});
        lastMs = ms;
        if (a.hardware && source->format == a.hwFormat) {
            av_frame_unref(a.copy);
            if (av_hwframe_transfer_data(a.copy, source, 0) < 0)
                return false;
            // The transfer copies only the picture data; the aspect ratio and colour properties
            // read below come with this call.
            av_frame_copy_props(a.copy, source);
            source = a.copy;
        }
        const int w = source->width;
        const int h = source->height;
        if (w <= 0 || h <= 0)
            return false;
        const StreamFit fit
            = fitStreamPicture(w, h, source->sample_aspect_ratio.num, source->sample_aspect_ratio.den, s_->master);
        // The scaler is kept from picture to picture and rebuilt when the size, pixel format or
        // target changes, as a stream may do in mid-run.
        if (!a.sws || w != a.swsWidth || h != a.swsHeight || source->format != a.swsFormat
            || fit.picture != a.swsTarget) {
            sws_freeContext(a.sws);
            a.sws = sws_getContext(w, h, AVPixelFormat(source->format), fit.picture.width(), fit.picture.height(),
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!a.sws)
                return false;
            a.swsWidth = w;
            a.swsHeight = h;
            a.swsFormat = source->format;
            a.swsTarget = fit.picture;
            const StreamColour colour = streamColour(source->colorspace, source->color_range, h);
            sws_setColorspaceDetails(a.sws, sws_getCoefficients(colour.bt709 ? SWS_CS_ITU709 : SWS_CS_ITU601),
                                     colour.fullRange ? 1 : 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16,
                                     1 << 16);
        }
        QImage canvas(fit.canvas, QImage::Format_RGBA8888_Premultiplied);
        if (canvas.isNull())
            return false;
        // A new QImage holds undefined memory; when the picture covers the whole canvas the scaler
        // overwrites all of it and the fill can be spared.
        if (fit.canvas != fit.picture)
            canvas.fill(Qt::transparent);
        // The scaler writes straight into the canvas at the picture's corner. For a 1440x1080
        // picture at x 240 in a 1920x1080 canvas it starts 960 bytes in and, by the canvas stride
        // of 7680, skips the borders from row to row.
        uint8_t* planes[4]
            = {canvas.bits() + qsizetype(fit.y) * canvas.bytesPerLine() + fit.x * 4, nullptr, nullptr, nullptr};
        const int strides[4] = {int(canvas.bytesPerLine()), 0, 0, 0};
        if (sws_scale(a.sws, source->data, source->linesize, 0, h, planes, strides) != fit.picture.height())
            return false;
        bool caught = false;
        const qint64 due = clock.schedule(ms, steadyMs(), &caught);
        if (caught)
            ++reanchors;
        std::lock_guard lock(s_->queueLock);
        // When the queue is over its bound the oldest picture goes, so the newest is always kept.
        if (s_->video.size() > kMaxPictures)
            s_->video.pop_front();
        s_->video.emplace_back(due, std::move(canvas));
        return true;
    }

    void presentSound(const AVFrame* frame, const AVStream* stream, PresentClock& clock, AudioConverter& converter,
                      std::vector<float>& pcm, std::vector<float>& stereo, qint64& endMs, bool& hadAudio)
    {
        const int rate = frame->sample_rate;
        int channels = frame->ch_layout.nb_channels;
        if (channels <= 0 || rate <= 0)
            return;
        const bool planar = av_sample_fmt_is_planar(AVSampleFormat(frame->format));
        // Packed sound of more than 8 channels cannot be read as 8: its frames are wider.
        if (channels > 8 && !planar)
            return;
        // Planar sound has one plane per channel, so the first 8 can be read and the rest left
        // out.
        channels = std::min(channels, 8);
        // The cast below relies on PcmFormat numbering its values as FFmpeg numbers its packed
        // formats. Formats above Double, such as 64-bit integers, are refused.
        const int packed = av_get_packed_sample_fmt(AVSampleFormat(frame->format));
        if (packed < 0 || packed > int(PcmFormat::Double))
            return;
        pcm.clear();
        if (!interleavePcm(frame->extended_data, PcmFormat(packed), planar, channels, frame->nb_samples, pcm))
            return;
        const AudioConverter::Format format{AudioConverter::SampleFormat::Float, channels, rate};
        if (converter.format().sampleFormat != format.sampleFormat || converter.format().channelCount != channels
            || converter.format().sampleRate != rate)
            converter.setFormat(format);
        stereo.clear();
        // The length is in bytes: 1024 stereo samples are 2048 floats, so 8192.
        converter.convert(pcm.data(), qint64(pcm.size() * sizeof(float)), stereo);
        // A block without a timestamp begins where the previous one ended.
        qint64 ms = hadAudio ? endMs : 0;
        if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
            ms = av_rescale_q(frame->best_effort_timestamp, stream->time_base, AVRational{1, 1000});
        hadAudio = true;
        const qint64 due = clock.schedule(ms, steadyMs());
        {
            std::lock_guard lock(s_->queueLock);
            if (s_->audio.size() > kMaxBlocks)
                s_->audio.pop_front();
            s_->audio.emplace_back(due, stereo);
        }
        // 1024 samples at 48000 Hz add 21 ms; the fraction is cut off, but a block with its own
        // timestamp sets the time anew.
        endMs = ms + qint64(frame->nb_samples) * 1000 / rate;
    }

    std::shared_ptr<StreamShared> s_;
    HeldOpener opener_; // the nested opener's state of a held stream, for every attempt
    QString reported_ = QStringLiteral("\n"); // the last text reported; none yet
    QString lastOpenError_;
    qint64 lastOpenLogMs_ = 0;
    int openFailures_ = 0;
};

// Takes what is due out under queueLock and hands it over after releasing it, so the decoder never
// waits for the cache or the ring. It keeps no due times of its own and relies on the order in
// which the decoder queued the items.
void presentLoop(const std::shared_ptr<StreamShared>& s)
{
    QImage picture;
    std::vector<std::vector<float>> blocks;
    while (!s->stop.load()) {
        const qint64 now = steadyMs();
        qint64 next = -1;
        picture = QImage();
        blocks.clear();
        {
            std::lock_guard lock(s->queueLock);
            // Of several pictures due at once only the last is shown; sound blocks are all kept,
            // in order, because a dropped one would be heard as a gap.
            while (!s->video.empty() && s->video.front().first <= now) {
                picture = std::move(s->video.front().second);
                s->video.pop_front();
            }
            while (!s->audio.empty() && s->audio.front().first <= now) {
                blocks.push_back(std::move(s->audio.front().second));
                s->audio.pop_front();
            }
            if (!s->video.empty())
                next = s->video.front().first;
            if (!s->audio.empty() && (next < 0 || s->audio.front().first < next))
                next = s->audio.front().first;
        }
        if (!picture.isNull()) {
            std::lock_guard lock(s->ownerLock);
            if (s->attached)
                s->cache->setLiveFrame(s->key, picture);
        }
        for (const std::vector<float>& block : blocks) {
            if (block.empty())
                continue;
            std::lock_guard lock(s->ownerLock);
            // The samples are interleaved stereo, so the frame count is half the number of floats.
            if (s->attached && s->ring)
                s->ring->write(block.data(), int(block.size() / 2));
        }
        // Sleeps until the next item is due, but for 1 to 20 ms: 7 ms if it is due in 7, 20 if it
        // is due in 300 or the queues are empty.
        const qint64 wait = next < 0 ? 20 : std::clamp<qint64>(next - steadyMs(), 1, 20);
        std::unique_lock lock(s->waitLock);
        // Tested under waitLock, so that a stop set after the loop condition was read is not slept
        // through.
        if (s->stop.load())
            break;
        s->wake.wait_for(lock, std::chrono::milliseconds(wait));
    }
    s->leave();
}

// How the input's stream is opened, under the rule for a held input.
StreamOpenPlan planOf(const InputItem& item)
{
    StreamOpenPlan plan = planStream(item.sourceParams);
    plan.elsewhereOnly = item.elsewhereOnly;
    return plan;
}

// Lives on the GUI thread and is in one of three states: running a worker pair (shared_ set),
// waiting for the libraries to load (poll_ active), or passing items on to the fall-back player.
class LibavStreamSource : public ExtraSource {
public:
    LibavStreamSource(const InputItem& item, const MediaContext& context, QObject* parent,
                      StreamFallbackFactory fallback)
        : ExtraSource(item.key, context, parent)
        , factory_(std::move(fallback))
        , name_(item.title)
        , plan_(planOf(item))
    {
        poll_.setInterval(250);
        QObject::connect(&poll_, &QTimer::timeout, this, [this] { start(); });
        start();
    }

    ~LibavStreamSource() override { stop(); }

    void apply(const InputItem& item) override
    {
        if (fallback_) {
            fallback_->apply(item);
            return;
        }
        StreamOpenPlan plan = planOf(item);
        name_ = item.title;
        // A new title alone does not interrupt the stream; the running threads keep the name they
        // were started with.
        if (plan == plan_)
            return;
        plan_ = std::move(plan);
        stop();
        start();
    }

    void update(const InputItem& item) override
    {
        if (fallback_)
            fallback_->update(item);
    }

private:
    // Called by the constructor, by apply() and by the timer, so it may run several times before
    // the libraries are ready. Each final outcome stops the timer; only the loading state keeps it
    // going.
    void start()
    {
        if (!plan_.error.isEmpty()) {
            poll_.stop();
            reportError(plan_.error);
            return;
        }
        QString reason;
        if (libav::available(&reason)) {
            poll_.stop();
            if (shared_)
                return;
            // A ring from an earlier start is used again, so a restart does not open a second
            // audio output.
            std::shared_ptr<audio::AudioRing> ring = this->ring();
            if (!ring)
                ring = openAudio(name_);
            auto shared = std::make_shared<StreamShared>();
            g_workers.fetch_add(1);
            shared->cache = context().cache;
            shared->key = key();
            shared->owner = this;
            // Runs on the GUI thread, where the guard is reliable: the source cannot be destroyed
            // between the test and the call.
            shared->status = [guard = QPointer<LibavStreamSource>(this)](const QString& text) {
                if (guard)
                    guard->reportError(text);
            };
            shared->ring = std::move(ring);
            shared->master = context().outputSize;
            // The threads read their own copy, so apply() can change plan_ without a lock.
            shared->plan = plan_;
            shared->name = name_;
            shared_ = shared;
            decoder_ = std::thread([shared] { Decoder(shared).run(); });
            presenter_ = std::thread([shared] { presentLoop(shared); });
            return;
        }
        if (libav::loading()) {
            if (!poll_.isActive())
                poll_.start();
            return;
        }
        poll_.stop();
        // The player fall-back connects wherever its address leads.
        if (plan_.elsewhereOnly) {
            reportError(inputText("네트워크의 호출자가 준 스트림에는 FFmpeg(LGPL) 라이브러리가 필요합니다: %1").arg(reason));
            return;
        }
        if (plan_.srt) {
            reportError(inputText("SRT 입력에는 FFmpeg(LGPL) 라이브러리가 필요합니다: %1").arg(reason));
            return;
        }
        qCInfo(lcStreamIn).noquote() << name_
                                     << "FFmpeg (LGPL) not available, using the Qt Multimedia player:" << reason;
        if (!fallback_ && factory_)
            fallback_ = factory_(this);
        // The player gets the item as the engine has it now, which may be newer than the one the
        // constructor was given while the libraries were loading.
        if (fallback_ && context().engine) {
            if (const InputItem* item = context().engine->input(key()))
                fallback_->apply(*item);
        }
    }

    // Leaves the worker state to its threads without waiting for them: a
    // reaper joins them, so the GUI thread (and the frame clock) never blocks
    // on a stream that does not answer.
    void stop()
    {
        if (!shared_)
            return;
        // Moving it out leaves shared_ empty, so start() can make a new pair at once while the old
        // one is still winding down.
        std::shared_ptr<StreamShared> shared = std::move(shared_);
        {
            // Waits at most for a hand-over in progress, not for the network.
            std::lock_guard lock(shared->ownerLock);
            shared->attached = false;
            shared->owner = nullptr;
        }
        shared->stop.store(true);
        shared->notify();
        // The thread members must be moved out: assigning a new thread to one that is still
        // joinable ends the program.
        std::thread([shared, decoder = std::move(decoder_), presenter = std::move(presenter_)]() mutable {
            {
                std::unique_lock lock(shared->waitLock);
                // Running out of time only writes the warning; the joins below then wait as long
                // as the threads need.
                if (!shared->exited.wait_for(lock, kStopWait, [&] { return shared->running.load() == 0; })) {
                    qCWarning(lcStreamIn).noquote()
                        << shared->name << "stream thread did not stop within 3 s (left to finish)";
                }
            }
            decoder.join();
            presenter.join();
        }).detach();
        // The ring is kept for the next start. It is cleared after the detach above, so the old
        // presenter cannot write into it again.
        if (ring())
            ring()->clear();
    }

    StreamFallbackFactory factory_;
    ExtraSource* fallback_ = nullptr; // a child
    QString name_;
    StreamOpenPlan plan_;
    QTimer poll_;
    std::shared_ptr<StreamShared> shared_;
    std::thread decoder_;
    std::thread presenter_;
};

} // namespace

// The fallback factory is kept and called only if the libraries turn out to be unavailable and the
// plan allows a player.
ExtraSource* createLibavStreamSource(const InputItem& item, const MediaContext& context, QObject* parent,
                                     StreamFallbackFactory fallback)
{
    return new LibavStreamSource(item, context, parent, std::move(fallback));
}

// Can exceed the number of sources for a while: a source that was restarted counts twice until the
// reaper has joined its old threads.
int streamWorkerCount()
{
    return g_workers.load();
}

} // namespace tolv::media
