// One FFmpeg output on its worker thread (FFmpeg's process-wide side is
// media/libav.cpp).
#include "media/encode/libavoutput_p.h"

#include "media/encode/heldoutput.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace tolv::media {

namespace {

constexpr int kMaxQueuedPictures = 10; // a live output's queue
constexpr qint64 kMaxQueuedAudioFrames = 480000; // 10 s at 48 kHz, a live output's queue
// A file output's sound may go on past its pictures' bound by this much, so
// that sound is never lost while pictures still wait (more than 20 s of 16
// channels).
constexpr qint64 kAudioReserveBytes = qint64(64) << 20;
constexpr qint64 kMaxSilenceFrames = 240000; // 5 s of gap filled per item
constexpr int kSampleRate = 48000;
// The stretch of time over which writePacket averages the bit rate it reports.
constexpr qint64 kWindowMs = 2000;

std::atomic<int> g_liveOutputs{0};
QMutex g_gateMutex;
std::function<void(qint64)> g_encodeGate; // tests only; guarded by g_gateMutex
// Lets encodePicture skip the mutex for every picture while no gate is set.
std::atomic<bool> g_gateSet{false};

// FFmpeg asks this again and again while it waits on the network or a file, and gives up with an
// error once the answer is 1. Without it, abort would join a worker stuck in a connection attempt.
int interruptCallback(void* opaque)
{
    return static_cast<LibavOutput::Private*>(opaque)->aborted.load(std::memory_order_acquire) ? 1 : 0;
}

// Threads for swscale. A set variable decides alone, anything but a number above 1 meaning one
// thread. Otherwise a quarter of the processor's threads is taken, at most 4: 8 give 2, 12 give 3,
// and fewer than 4 give 1.
int scalerThreads()
{
    const QByteArray env = qgetenv("ZEVO_SWS_THREADS");
    if (!env.isNull()) {
        bool ok = false;
        const int n = env.trimmed().toInt(&ok);
        return ok && n > 1 ? n : 1;
    }
    const int cpus = QThread::idealThreadCount();
    if (cpus < 4)
        return 1;
    return cpus >= 20 ? 4 : cpus / 4;
}

} // namespace

// ---- process-wide ----

bool LibavOutput::hasEncoderFor(const QString& codec)
{
    // Must agree with videoCandidates, whose list is empty for AV1.
    return codec.compare(QLatin1String("AV1"), Qt::CaseInsensitive) != 0;
}

int LibavOutput::liveCount()
{
    // Counts the shared states, not the LibavOutput objects: a worker detached by the destructor
    // keeps its output counted until it ends.
    return g_liveOutputs.load();
}

void LibavOutput::setEncodeGate(std::function<void(qint64 encoded)> gate)
{
    QMutexLocker lock(&g_gateMutex);
    // Flag and function change under one lock. An encodePicture that sees the flag early waits for
    // the lock and then finds the new function; it tests for an empty one itself.
    g_gateSet.store(bool(gate));
    g_encodeGate = std::move(gate);
}

// ---- rules of opening ----

QString LibavOutput::muxerName(const EncodeConfig& config)
{
    // A format given outright wins. Otherwise the address decides, compared in lower case, so
    // "REC.MKV" is Matroska too.
    if (!config.format.isEmpty())
        return config.format;
    const QString url = config.url.toLower();
    if (url.startsWith(QLatin1String("rtmp")))
        return QStringLiteral("flv");
    if (url.startsWith(QLatin1String("srt:")) || url.startsWith(QLatin1String("udp:")))
        return QStringLiteral("mpegts");
    // The suffix is sought behind the last slash, so a dot in a folder's name does not count:
    // "/a.b/rec" has no suffix and falls to mp4.
    const QString name = url.mid(url.lastIndexOf(u'/') + 1);
    const int dot = name.lastIndexOf(u'.');
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    static const QHash<QString, QString> bySuffix{
        {QStringLiteral("mpg"), QStringLiteral("vob")},   {QStringLiteral("mkv"), QStringLiteral("matroska")},
        {QStringLiteral("mov"), QStringLiteral("mov")},   {QStringLiteral("avi"), QStringLiteral("avi")},
        {QStringLiteral("ts"), QStringLiteral("mpegts")},
    };
    return bySuffix.value(suffix, QStringLiteral("mp4"));
}

// Gives the columns kept, centred; the height is never cut. From 1920x1080 "Square" keeps 1080
// columns from column 420, and "Vertical" keeps 608 (607.5 rounded) from column 656. A picture
// narrower than the shape asked for keeps its width.
LibavOutput::Crop LibavOutput::cropOf(int width, int height, const QString& crop)
{
    int cropWidth = width;
    if (crop.startsWith(QLatin1String("Square")))
        cropWidth = std::min(width, height);
    else if (crop.startsWith(QLatin1String("Vertical")))
        cropWidth = std::min<qint64>(width, std::llround(height * 9.0 / 16.0));
    // Width and first column are made even, because 4:2:0 and 4:2:2 store one colour sample for
    // two columns. A width of 1 thus becomes 0, which openAll refuses.
    cropWidth &= ~1;
    return Crop{((width - cropWidth) / 2) & ~1, cropWidth};
}

// ---- one output ----

LibavOutput::Private::Private()
{
    g_liveOutputs.fetch_add(1);
}

LibavOutput::Private::~Private()
{
    // Runs when the last holder lets go, either the LibavOutput or its worker, so it may be on
    // either thread.
    closeAll();
    g_liveOutputs.fetch_sub(1);
}

LibavOutput::LibavOutput()
    : _d(std::make_shared<Private>())
{
}

LibavOutput::~LibavOutput()
{
    // A finish already asked for is waited for first. abort empties the queue, so calling it
    // straight away would lose the last pictures and the trailer. A thread cannot join itself,
    // hence the comparison of thread ids here and in abort.
    bool waitForTrailer = false;
    {
        QMutexLocker lock(&_d->queueMutex);
        waitForTrailer = _d->finishRequested && !_d->aborted.load();
    }
    if (waitForTrailer && _d->worker.joinable() && _d->worker.get_id() != std::this_thread::get_id())
        _d->worker.join();
    abort();
    // Destroyed from one of its own callbacks: the worker ends on its own
    // once that callback returns, keeping the state alive until then.
    if (_d->worker.joinable())
        _d->worker.detach();
}

// Starts the worker, which opens the output and reports through `opened` on its own thread;
// without FFmpeg the callback runs at once on the caller's thread. A second call on the same
// output is ignored and does not report.
void LibavOutput::openAsync(const EncodeConfig& config, ResultHandler opened)
{
    QString reason;
    if (!libav::available(&reason)) {
        if (opened)
            opened(false, reason);
        return;
    }
    QMutexLocker lock(&_d->queueMutex);
    if (_d->started)
        return;
    _d->started = true;
    _d->config = config;
    _d->mask = AddressMask(config.url, config.options);
    // The worker holds the state too: an output destroyed from one of its
    // own callbacks leaves the worker what it still needs to end. It starts
    // once the lock is given back, so the thread is stored before any
    // callback can destroy this output.
    _d->worker = std::thread([d = _d, opened = std::move(opened)] {
        d->queueMutex.lock();
        d->queueMutex.unlock();
        d->run(opened);
    });
}

// Queues a picture for the slot `index` and returns at once. False means that it was not taken;
// when the queue was full it still counts as framesIn and as dropped, but before opening and after
// closing nothing is counted.
bool LibavOutput::pushVideo(const QImage& picture, qint64 index, const PictureBase& base)
{
    QMutexLocker lock(&_d->queueMutex);
    if (!_d->open || _d->closing)
        return false;
    const qint64 bytes = picture.sizeInBytes();
    const bool room = _d->roomForPicture(bytes);
    {
        // statsMutex is taken inside queueMutex here and in repeatVideo. Code that took them in
        // the opposite order could deadlock with these.
        QMutexLocker stats(&_d->statsMutex);
        ++_d->stats.framesIn;
        if (!room) {
            ++_d->stats.framesDropped;
            return false;
        }
    }
    Private::Item item;
    item.kind = Private::Item::Video;
    item.picture = picture;
    // The twin is found by the cache key of the picture that lay under the drawing. With none
    // found the pointer is null, and convert works from the pixels.
    item.twin = base.input.isNull() ? nullptr : yuvTwin(base.input.cacheKey());
    item.over = YuvRows{base.overTop, base.overBottom};
    item.stamp = index;
    item.bytes = bytes;
    _d->enqueue(std::move(item));
    // The converter is woken, not the worker: a picture is of no use to the worker until it is
    // converted, and the converter wakes the worker then.
    _d->convertWake.wakeOne();
    return true;
}

bool LibavOutput::repeatVideo(qint64 index)
{
    QMutexLocker lock(&_d->queueMutex);
    if (!_d->open || _d->closing)
        return false;
    // Its slot was missed already, so the caller counts it either way:
    // neither framesIn nor framesDropped count repeats.
    if (!_d->roomForRepeat())
        return false;
    {
        QMutexLocker stats(&_d->statsMutex);
        ++_d->stats.framesRepeated;
    }
    Private::Item item;
    item.kind = Private::Item::Repeat;
    item.stamp = index;
    _d->enqueue(std::move(item));
    // A repeat passes through the converter's hands too, because nextJob decides there which slots
    // are encoded and gives them their stamps.
    _d->convertWake.wakeOne();
    return true;
}

// The answer holds for the moment of the call: the worker, the converter or another push may
// change the room as soon as the lock is free.
bool LibavOutput::takesPicture(qint64 bytes) const
{
    QMutexLocker lock(&_d->queueMutex);
    return _d->open && !_d->closing && _d->roomForPicture(bytes);
}

bool LibavOutput::takesRepeat() const
{
    QMutexLocker lock(&_d->queueMutex);
    return _d->open && !_d->closing && _d->roomForRepeat();
}

// Sound refused here is not lost track of: the next samples carry a later position, and
// handleAudio fills the gap with silence.
void LibavOutput::pushAudio(const QByteArray& samples, qint64 position)
{
    QMutexLocker lock(&_d->queueMutex);
    if (!_d->open || _d->closing)
        return;
    // A file's sound waits as long as its pictures do.
    if (_d->config.queueBytes > 0 ? _d->queuedBytes > _d->config.queueBytes + kAudioReserveBytes
                                  : _d->queuedAudioFrames > kMaxQueuedAudioFrames)
        return;
    Private::Item item;
    item.kind = Private::Item::Audio;
    item.stamp = position;
    item.audio = samples;
    item.bytes = samples.size();
    // Sound needs no conversion, so the worker may take it as soon as it is at the front.
    item.ready = true;
    // Interleaved 32-bit floats: 8192 bytes of stereo are 1024 sample frames. run subtracts the
    // same sum when it takes the item.
    _d->queuedAudioFrames += samples.size() / (4 * _d->channels());
    _d->enqueue(std::move(item));
    _d->wake.wakeOne();
}

// Asks for the end of the output; `done` is called by the worker after the trailer. If the output
// is not open, or is closing already, it is called at once on this thread with the error known so
// far, and without the lock.
void LibavOutput::finish(ResultHandler done)
{
    QMutexLocker lock(&_d->queueMutex);
    if (!_d->open || _d->closing) {
        lock.unlock();
        QString error;
        {
            QMutexLocker stats(&_d->statsMutex);
            error = _d->stats.error;
        }
        if (done)
            done(error.isEmpty(), error);
        return;
    }
    _d->done = std::move(done);
    Private::Item item;
    item.kind = Private::Item::Finish;
    item.ready = true;
    _d->enqueue(std::move(item));
    // The finish item stands behind everything queued so far, which is still encoded. From here on
    // pushes are refused, so nothing can come after it.
    _d->closing = true;
    _d->finishRequested = true;
    _d->wake.wakeOne();
}

// Ends the output without flushing or a trailer, and waits for the worker. It can be called
// repeatedly and from the worker's own callbacks, where the join is left out.
void LibavOutput::abort()
{
    {
        QMutexLocker lock(&_d->queueMutex);
        _d->closing = true;
        _d->aborted.store(true, std::memory_order_release);
        _d->queue.clear();
        // Marks the cleared items as gone. A conversion still running then gets null from itemAt
        // for its number and throws its planes away, instead of writing into an item that no
        // longer exists.
        _d->frontSeq = _d->nextSeq;
        _d->queuedPictures = 0;
        _d->queuedBytes = 0;
        _d->queuedAudioFrames = 0;
        _d->done = nullptr; // an aborted finish never reports
        _d->wake.wakeAll();
    }
    if (_d->worker.joinable() && _d->worker.get_id() != std::this_thread::get_id())
        _d->worker.join();
}

LibavOutput::Stats LibavOutput::stats() const
{
    // The two locks are taken one after the other, never together, so the counters and the queue's
    // figures may be from slightly different moments.
    Stats stats;
    {
        QMutexLocker lock(&_d->statsMutex);
        stats = _d->stats;
    }
    QMutexLocker lock(&_d->queueMutex);
    stats.queued = _d->queuedPictures;
    stats.queuedBytes = _d->queuedBytes;
    stats.queuePeakBytes = _d->queuePeakBytes;
    return stats;
}

void LibavOutput::setErrorHandler(ErrorHandler handler)
{
    QMutexLocker lock(&_d->queueMutex);
    _d->errorHandler = std::move(handler);
}

QStringList LibavOutput::takeLog()
{
    QMutexLocker lock(&_d->statsMutex);
    // Hands the lines over and empties the log, which also makes room again under the limit in
    // keepLogLine.
    return std::exchange(_d->log, {});
}

// ---- the worker ----

LibavOutput::Private::Item* LibavOutput::Private::itemAt(qint64 seq)
{
    // Numbers run without gaps through the queue, so the place is a subtraction: with frontSeq 5
    // and nextSeq 8, number 6 is queue[1], while 4 and 8 give null. The pointer is good for as
    // long as queueMutex is held.
    if (seq < frontSeq || seq >= nextSeq)
        return nullptr;
    return &queue[size_t(seq - frontSeq)];
}

// Items leave in the order they came: one that is ready behind an unconverted picture must wait
// for it. Called with queueMutex held.
bool LibavOutput::Private::frontReady() const
{
    return !queue.empty() && queue.front().ready;
}

bool LibavOutput::Private::roomForPicture(qint64 bytes) const
{
    // A file's queue holds what its bytes allow (and always one picture); a
    // live one 10 pictures.
    return config.queueBytes > 0 ? queuedPictures == 0 || queuedBytes + bytes <= config.queueBytes
                                 : queuedPictures < kMaxQueuedPictures;
}

bool LibavOutput::Private::roomForRepeat() const
{
    // A repeat costs no memory, but a queue at its bound means the encoder
    // is behind: it is refused there like a picture.
    return config.queueBytes > 0 ? queuedBytes < config.queueBytes : queuedPictures < kMaxQueuedPictures;
}

// Numbers the item and books its size; the caller holds queueMutex. Items must enter the queue
// through here alone, since itemAt relies on numbers without gaps and run subtracts what is added
// here.
void LibavOutput::Private::enqueue(Item item)
{
    item.seq = nextSeq++;
    if (item.kind == Item::Video || item.kind == Item::Repeat)
        ++queuedPictures;
    queuedBytes += item.bytes;
    queuePeakBytes = std::max(queuePeakBytes, queuedBytes);
    queue.push_back(std::move(item));
}

int LibavOutput::Private::channels() const
{
    // The interleaving of the pushed samples. Every sum over the audio bytes uses it, so the
    // clamped figure must be what the caller really delivers.
    return std::clamp(config.audioChannels, 1, 16);
}

void LibavOutput::Private::keepLogLine(const QString& line)
{
    // The first lines are kept and later ones dropped once the log is full. The caller holds
    // statsMutex.
    if (log.size() < libav::kMaxKeptLines)
        log.append(line);
}

// The worker's whole life: open, report, take items until the finish item or an abort, close.
// Encoding of pictures and all writing to the muxer happen on this thread, so `format` needs no
// lock.
void LibavOutput::Private::run(ResultHandler opened)
{
    std::optional<LibavThreadLog> threadLog(std::in_place, &mask, &log, &statsMutex);
    // The worker and every thread it starts (the converter, the audio
    // encoder, FFmpeg's scaler and encoder threads) keep the priority of
    // the thread that opened the output: what is recorded or streamed does
    // not yield to other work on the machine. What the operator only looks
    // at yields instead (platform/lowpriority.h), and a file's queue rides
    // out seconds of a machine too busy for the encoder.

    const QString error = openAll();
    if (!error.isEmpty()) {
        {
            QMutexLocker lock(&statsMutex);
            stats.error = error;
            keepLogLine(QStringLiteral("Error: ") + error);
        }
        // Closed before the callback is told, so that a caller who tries again at once does not
        // meet this output's connection, encoder or thread share still in place.
        closeAll();
        threadLog.reset();
        if (opened)
            opened(false, error);
        return;
    }
    {
        // Set before the callback, so that pictures can be pushed from within it.
        QMutexLocker lock(&queueMutex);
        open = true;
    }
    if (opened)
        opened(true, QString());

    if (config.queueBytes > 0)
        qCInfo(lcLibav).noquote() << QStringLiteral("%1: pictures wait for the encoder up to %2 MB")
                                         .arg(maskedAddress(config.url), QString::number(config.queueBytes >> 20));

    for (;;) {
        Item item;
        bool hasFailed = false;
        {
            // The worker wakes for four things: a settled front item, finished audio packets, an
            // empty queue while closing, and an abort.
            QMutexLocker lock(&queueMutex);
            // The first item is taken once the converter has settled it;
            // the items behind it wait their turn.
            while (!frontReady() && !audioPackets && !(closing && queue.empty()) && !aborted.load())
                wake.wait(&queueMutex);
            if (audioPackets && !aborted.load()) {
                // Written at once: the muxer holds back the pictures until
                // the sound of their time is there.
                audioPackets = false;
                lock.unlock();
                writeAudioPackets();
                continue;
            }
            if (aborted.load() || queue.empty())
                break;
            item = std::move(queue.front());
            queue.pop_front();
            // Moves with every pop, to keep the numbers in step with the queue.
            ++frontSeq;
            if (item.kind == Item::Video || item.kind == Item::Repeat)
                --queuedPictures;
            else if (item.kind == Item::Audio)
                queuedAudioFrames -= item.audio.size() / (4 * channels());
            // The converter has replaced the size of the source picture by that of its planes, in
            // the item and in the sum, so the two still cancel out.
            queuedBytes -= item.bytes;
            hasFailed = failed;
        }
        if (item.kind == Item::Finish) {
            finishOutput();
            break;
        }
        if (hasFailed)
            continue; // a failed output takes its items but discards them
        if (item.kind == Item::Video)
            handleVideo(item);
        else if (item.kind == Item::Repeat)
            handleRepeat(item);
        else
            handleAudio(item);
    }
    // After a finish everything is closed already, and this second call finds null pointers.
    closeAll();
}

// Builds the output step by step and answers an empty text on success. On an error it returns with
// whatever was made so far still in the members, and run calls closeAll to release it.
QString LibavOutput::Private::openAll()
{
    elapsed.start();
    const QString muxer = muxerName(config);
    QByteArray url = config.url.toUtf8();
    int ret = avformat_alloc_output_context2(&format, nullptr, muxer.toLatin1().constData(), url.constData());
    if (ret < 0 || !format)
        return QStringLiteral("Output format %1: %2").arg(muxer, libav::errorText(ret < 0 ? ret : AVERROR(EINVAL)));
    // Set before the destination is opened, so that an abort can also break off a connection
    // attempt.
    format->interrupt_callback.callback = interruptCallback;
    format->interrupt_callback.opaque = this;

    // The destination first: a stream whose server does not answer costs a
    // refused connection, not the encoders, their threads and their
    // pictures, each time it is tried again. The caller's options go to both
    // the protocol and the muxer; what neither takes is dropped.
    AVDictionary* openOptions = nullptr;
    AVDictionary* headerOptions = nullptr;
    for (auto it = config.options.cbegin(); it != config.options.cend(); ++it) {
        av_dict_set(&openOptions, it.key().toUtf8().constData(), it.value().toUtf8().constData(), 0);
        av_dict_set(&headerOptions, it.key().toUtf8().constData(), it.value().toUtf8().constData(), 0);
    }
    if (config.elsewhereOnly) {
        const HeldOutputAddress held = holdOutputAddress(config.url);
        if (!held.error.isEmpty()) {
            av_dict_free(&openOptions);
            av_dict_free(&headerOptions);
            return QStringLiteral("Cannot open %1: %2").arg(maskedAddress(config.url), held.error);
        }
        // From here on the judged address is opened, not the configured one. The options that come
        // with it are set after the caller's and replace those of the same name, so a caller
        // cannot put a proxy of its own in their place.
        url = held.url.toUtf8();
        for (const auto& [name, value] : held.options)
            av_dict_set(&openOptions, name.toUtf8().constData(), value.toUtf8().constData(), 0);
    }
    // Muxers with this flag do their own input and output; there is no `pb` to open for them, and
    // closeAll leaves it alone likewise.
    if (!(format->oformat->flags & AVFMT_NOFILE)) {
        ret = avio_open2(&format->pb, url.constData(), AVIO_FLAG_WRITE, &format->interrupt_callback, &openOptions);
        if (ret < 0) {
            av_dict_free(&openOptions);
            av_dict_free(&headerOptions);
            // An abort ends the attempt with an FFmpeg error as well, but the operator asked for
            // that one.
            if (aborted.load())
                return QStringLiteral("Cancelled.");
            return QStringLiteral("Cannot open %1: %2").arg(maskedAddress(config.url), libav::errorText(ret));
        }
    }
    av_dict_free(&openOptions);
    // A live FLV stream cannot be rewritten at its start: the trailer does
    // not try to put the duration and size there, which only warns.
    if (muxer == QLatin1String("flv") && format->pb && !(format->pb->seekable & AVIO_SEEKABLE_NORMAL))
        av_dict_set(&headerOptions, "flvflags", "no_duration_filesize", AV_DICT_DONT_OVERWRITE);
    // The muxer's options wait for the header; freed on every way out.
    struct FreeOnReturn {
        AVDictionary*& options;
        ~FreeOnReturn() { av_dict_free(&options); }
    } headerOptionsFreed{headerOptions};

    crop = cropOf(config.width, config.height, config.crop);

    if (QString error = openVideoEncoder(); !error.isEmpty())
        return error;
    if (config.audioOn) {
        if (QString error = openAudioEncoder(&audio); !error.isEmpty())
            return error;
        if (config.splitStereo) {
            // One more stereo track per further pair: the second from 4
            // channels, the third from 6 ...; an odd last channel is left out.
            for (int pair = 1; channels() > 2 * pair + 1; ++pair) {
                AVCodecContext* extra = nullptr;
                if (QString error = openAudioEncoder(&extra); !error.isEmpty())
                    return error;
                // Stored at once, so that closeAll also frees it when a later track cannot be
                // opened.
                extraAudio.push_back(extra);
            }
        }
    }

    auto addStream = [this](AVCodecContext* encoder) -> AVStream* {
        AVStream* stream = avformat_new_stream(format, nullptr);
        if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder) < 0)
            return nullptr;
        // A wish only: avformat_write_header may replace it with the container's own time base,
        // which is why writePacket converts every stamp.
        stream->time_base = encoder->time_base;
        return stream;
    };
    const bool audioFirst = config.audioFirst && config.audioOn;
    // The order of creation decides the stream numbers in the container: video first unless
    // audioFirst is set and there is sound.
    if (!audioFirst)
        videoStream = addStream(video);
    if (audio) {
        audioStream = addStream(audio);
        for (AVCodecContext* extra : extraAudio)
            extraStreams.push_back(addStream(extra));
    }
    if (audioFirst)
        videoStream = addStream(video);
    if (!videoStream || (audio && !audioStream)
        || std::find(extraStreams.begin(), extraStreams.end(), nullptr) != extraStreams.end())
        return QStringLiteral("Output format %1: %2").arg(muxer, libav::errorText(AVERROR(ENOMEM)));
    videoStream->avg_frame_rate = video->framerate;

    // With VAAPI the encoder's pixel format names a surface in video memory. The converter writes
    // ordinary memory, so it needs the format the surfaces are filled from.
    const AVPixelFormat encoded
        = hwFrames ? reinterpret_cast<AVHWFramesContext*>(hwFrames->data)->sw_format : video->pix_fmt;
    // The full-range "J" formats are laid out as their plain twins; the
    // scaler writes the twin with a full-range destination instead of
    // warning about a deprecated format at every opening.
    AVPixelFormat scaled = encoded;
    if (encoded == AV_PIX_FMT_YUVJ420P)
        scaled = AV_PIX_FMT_YUV420P;
    else if (encoded == AV_PIX_FMT_YUVJ422P)
        scaled = AV_PIX_FMT_YUV422P;
    else if (encoded == AV_PIX_FMT_YUVJ444P)
        scaled = AV_PIX_FMT_YUV444P;
    scaler = sws_alloc_context();
    // Starts as an empty frame; handleRepeat takes a missing buf[0] as the sign that no picture
    // has been encoded yet.
    lastPicture.reset(av_frame_alloc());
    bool scalerOk = scaler && lastPicture;
    if (scalerOk) {
        // The source is as wide as the crop, not as the picture: convert moves its pointer to the
        // crop's first column and leaves the stride as it is.
        av_opt_set_int(scaler, "srcw", crop.width, 0);
        av_opt_set_int(scaler, "srch", config.height, 0);
        av_opt_set_int(scaler, "src_format", AV_PIX_FMT_RGBA, 0);
        av_opt_set_int(scaler, "dstw", video->width, 0);
        av_opt_set_int(scaler, "dsth", video->height, 0);
        av_opt_set_int(scaler, "dst_format", scaled, 0);
        // Full chroma input: swscale then reads every column's colour with
        // its vector code and filters the chroma down to half width; without
        // it, it averages column pairs in plain C, which costs about half as
        // much again a picture (about 7.5 against 11 to 14 ms for a 1080p
        // picture on one core here). Only the chroma filter differs: it takes
        // four columns where the average took two.
        av_opt_set_int(scaler, "sws_flags", SWS_BILINEAR | SWS_FULL_CHR_H_INP, 0);
        av_opt_set_int(scaler, "threads", scalerThreads(), 0);
        scalerOk = crop.width > 0 && config.height > 0 && sws_init_context(scaler, nullptr, nullptr) >= 0;
    }
    if (scalerOk) {
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        const int fullRange = video->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
        // Full-range RGB goes in, BT.709 comes out in the encoder's range. Brightness 0 and 1 <<
        // 16, which is 1.0 in 16.16 fixed point, for contrast and saturation leave the picture as
        // it is.
        sws_setColorspaceDetails(scaler, bt709, 1, bt709, fullRange, 0, 1 << 16, 1 << 16);
        // A first picture of the planes proves they can be made.
        AVFrame* probe = av_frame_alloc();
        if (probe) {
            probe->format = encoded;
            probe->width = video->width;
            probe->height = video->height;
        }
        scalerOk = probe && av_frame_get_buffer(probe, 0) >= 0;
        av_frame_free(&probe);
    }
    if (!scalerOk)
        return QStringLiteral("Pixel conversion to %1x%2 is not possible.").arg(video->width).arg(video->height);
    // Pictures that keep their size into 8-bit 4:2:0 take the vectorised
    // conversion, which gives the scaler's picture (BT.709, the encoder's range).
    std::optional<YuvColours> fast;
    if (crop.width == video->width && config.height == video->height
        && (scaled == AV_PIX_FMT_YUV420P || scaled == AV_PIX_FMT_NV12) && rgbaToYuvCovers(video->width, video->height))
        fast = YuvColours{true, video->color_range == AVCOL_RANGE_JPEG};
    // Its thread starts right here, so the scaler and the choice of the fast way must be settled
    // before. Until run sets `open` the queue is empty and the thread just waits.
    converter = std::make_unique<PictureConverter>(this, scaler, crop.x, crop.width, config.height, fast, encoded,
                                                   video->width, video->height);

    ret = avformat_write_header(format, &headerOptions);
    if (ret < 0)
        return QStringLiteral("Cannot start the output: %1").arg(libav::errorText(ret));
    packet = av_packet_alloc();
    if (!packet)
        return QStringLiteral("Cannot start the output: %1").arg(libav::errorText(AVERROR(ENOMEM)));
    if (audio) {
        std::vector<AVCodecContext*> encoders{audio};
        encoders.insert(encoders.end(), extraAudio.begin(), extraAudio.end());
        // From now on the audio encoders belong to this object's thread; the worker may not send
        // to them or receive from them until finishOutput has drained and removed it.
        audioEncoder = std::make_unique<AudioEncoder>(this, std::move(encoders));
    }
    return {};
}

// Releases everything in the reverse of its use: first the threads, then what they work with. It
// may run more than once and after an opening that stopped halfway, as every pointer is null when
// unused.
void LibavOutput::Private::closeAll()
{
    converter.reset(); // first: its thread may still use the scaler
    audioEncoder.reset(); // and this one the audio encoders
    lastPicture.reset();
    sws_freeContext(scaler);
    scaler = nullptr;
    closeVideoEncoder(&video);
    avcodec_free_context(&audio);
    for (AVCodecContext*& extra : extraAudio)
        avcodec_free_context(&extra);
    extraAudio.clear();
    av_packet_free(&packet);
    if (format) {
        // Closed before the context is freed, because the context holds the pointer to it.
        if (!(format->oformat->flags & AVFMT_NOFILE))
            avio_closep(&format->pb);
        avformat_free_context(format);
        format = nullptr;
    }
    videoStream = nullptr;
    audioStream = nullptr;
    extraStreams.clear();
}

// Puts the output into its failed state. The first failure alone is kept and reported; after an
// abort it is noted in the stats, but the handler is not called.
void LibavOutput::Private::fail(const QString& message)
{
    ErrorHandler handler;
    {
        QMutexLocker lock(&queueMutex);
        if (failed)
            return;
        failed = true;
        if (!aborted.load())
            handler = errorHandler;
    }
    {
        QMutexLocker lock(&statsMutex);
        stats.error = message;
        keepLogLine(QStringLiteral("Error: ") + message);
    }
    // Called with neither lock held, so the handler may use methods that take them.
    if (handler)
        handler(message);
}

void LibavOutput::Private::handleVideo(Item& item)
{
    // The converter cannot report errors itself; it leaves them in the item, and they surface here
    // in the order of the pictures.
    if (item.convertError < 0) {
        fail(QStringLiteral("Video encoder: %1").arg(libav::errorText(item.convertError)));
        return;
    }
    if (item.skip || !item.frame)
        return;
    // Repeats that came before any picture take this one.
    for (const qint64 stamp : std::exchange(earlyRepeats, {})) {
        // A clone shares the planes and has its own stamp, so one picture can be encoded several
        // times. Repeats for 0 and 1 followed by picture 2 give the same planes with stamps 0, 1
        // and 2.
        FramePtr copy(av_frame_clone(item.frame.get()));
        if (!copy) {
            fail(QStringLiteral("Video encoder: %1").arg(libav::errorText(AVERROR(ENOMEM))));
            return;
        }
        encodePicture(copy.get(), stamp);
    }
    encodePicture(item.frame.get(), item.encodedStamp);
}

void LibavOutput::Private::handleRepeat(const Item& item)
{
    if (item.skip)
        return;
    // There is nothing to repeat yet, so the stamp is kept and handleVideo encodes it with the
    // first picture. Dropping it would leave a gap at the start.
    if (!lastPicture->buf[0]) {
        earlyRepeats.push_back(item.encodedStamp);
        return;
    }
    FramePtr again(av_frame_clone(lastPicture.get()));
    if (!again) {
        fail(QStringLiteral("Video encoder: %1").arg(libav::errorText(AVERROR(ENOMEM))));
        return;
    }
    encodePicture(again.get(), item.encodedStamp);
}

// Stamps, keeps and encodes one picture, then writes the packets that have become ready. Stamps
// must rise from call to call; nextJob sees to that.
void LibavOutput::Private::encodePicture(AVFrame* picture, qint64 stamp)
{
    {
        // Asked again although run has asked already, because a single item can lead to several
        // pictures, and the first of them may have failed.
        QMutexLocker lock(&queueMutex);
        if (failed)
            return;
    }
    if (g_gateSet.load()) {
        std::function<void(qint64)> gate;
        {
            QMutexLocker lock(&g_gateMutex);
            gate = g_encodeGate;
        }
        // Gets the number of pictures encoded before this one and runs without a lock, so a gate
        // that blocks holds up the worker while pushes go on filling the queue.
        if (gate)
            gate(picturesEncoded);
    }
    ++picturesEncoded;
    picture->pts = stamp;
    picture->color_range = video->color_range;
    picture->colorspace = video->colorspace;
    picture->quality = video->global_quality;
    // Kept for a repeat: the encoder only reads the planes.
    av_frame_unref(lastPicture.get());
    int ret = av_frame_ref(lastPicture.get(), picture);
    if (ret < 0) {
        fail(QStringLiteral("Video encoder: %1").arg(libav::errorText(ret)));
        return;
    }
    AVFrame* send = picture;
    AVFrame* uploaded = nullptr;
    // The encoder takes surfaces in video memory, so the planes are uploaded into one from the
    // pool. lastPicture keeps the planes in ordinary memory, and a repeat uploads them again.
    if (hwFrames) {
        uploaded = av_frame_alloc();
        ret = uploaded ? av_hwframe_get_buffer(hwFrames, uploaded, 0) : AVERROR(ENOMEM);
        if (ret >= 0)
            ret = av_hwframe_transfer_data(uploaded, picture, 0);
        // The transfer moves pixels alone; stamp, colour description and quality have to be copied
        // separately.
        if (ret >= 0)
            ret = av_frame_copy_props(uploaded, picture);
        if (ret < 0) {
            av_frame_free(&uploaded);
            fail(QStringLiteral("Video encoder: %1").arg(libav::errorText(ret)));
            return;
        }
        send = uploaded;
    }
    ret = avcodec_send_frame(video, send);
    // The encoder holds its own reference by now. Without an upload the pointer is null and
    // nothing happens.
    av_frame_free(&uploaded);
    if (ret < 0) {
        fail(QStringLiteral("Video encoder: %1").arg(libav::errorText(ret)));
        return;
    }
    writePackets(video, videoStream);
}

// ---- the converter ----

PlaneBlocks::PlaneBlocks(std::size_t bytes)
    : bytes_(bytes)
    , keep_(std::max(kMinKept, int(kKeptBytes / std::max<std::size_t>(bytes, 1))))
{
    // Room for every block that will be kept, so that the push_back in giveBack never allocates
    // and cannot throw through FFmpeg's C code.
    spare_.reserve(std::size_t(keep_));
}

PlaneBlocks::~PlaneBlocks()
{
    for (uint8_t* block : spare_)
        ::operator delete(block, std::align_val_t(kAlign));
}

// Gives out one block wrapped as an FFmpeg buffer, a spare one if there is any. Null means that
// memory ran out, and nothing is leaked then. Large blocks are reused because a new one for each
// picture would have to be fetched from the system every time.
AVBufferRef* PlaneBlocks::take()
{
    uint8_t* block = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!spare_.empty()) {
            block = spare_.back();
            spare_.pop_back();
        }
    }
    if (!block) {
        // Without std::nothrow an exception would end the converter's thread, and the process with
        // it; null becomes an ordinary encoder error instead.
        block = static_cast<uint8_t*>(::operator new(bytes_, std::align_val_t(kAlign), std::nothrow));
        if (!block)
            return nullptr;
        allocations_.fetch_add(1, std::memory_order_relaxed);
    }
    // Each block holds its keeper, so that blocks still queued or encoded
    // when the output ends come back to a living one.
    auto* owner = new (std::nothrow) std::shared_ptr<PlaneBlocks>(shared_from_this());
    AVBufferRef* ref = owner ? av_buffer_create(block, bytes_, giveBack, owner, 0) : nullptr;
    if (!ref) {
        delete owner;
        ::operator delete(block, std::align_val_t(kAlign));
    }
    return ref;
}

// Called by FFmpeg when the last reference to a block is gone, on whichever thread that happens:
// the converter's, the worker's or one of the encoder's. Blocks beyond the number to keep go back
// to the system.
void PlaneBlocks::giveBack(void* opaque, uint8_t* data)
{
    auto* owner = static_cast<std::shared_ptr<PlaneBlocks>*>(opaque);
    PlaneBlocks& blocks = **owner;
    bool kept = false;
    {
        std::lock_guard lock(blocks.mutex_);
        if (int(blocks.spare_.size()) < blocks.keep_) {
            blocks.spare_.push_back(data);
            kept = true;
        }
    }
    if (!kept)
        ::operator delete(data, std::align_val_t(kAlign));
    // Must come last and outside the lock: it may be the last holder of the PlaneBlocks, whose
    // mutex would otherwise be destroyed while still held.
    delete owner;
}

// One picture to convert, taken from its queue item.
struct PictureConverter::Job {
    qint64 seq = 0;
    QImage picture;
    std::shared_ptr<const YuvTwin> twin;
    YuvRows over{0, 0};
};

PictureConverter::PictureConverter(LibavOutput::Private* output, SwsContext* scaler, int x, int width, int height,
                                   std::optional<YuvColours> fast, int format, int outWidth, int outHeight)
    : output_(output)
    , scaler_(scaler)
    , fast_(fast)
    , x_(x)
    , width_(width)
    , height_(height)
    , format_(format)
    , outWidth_(outWidth)
    , outHeight_(outHeight)
    , blocks_([&]() -> std::shared_ptr<PlaneBlocks> {
        // Uses the same alignment as av_image_fill_arrays in run, so the planes laid out there fit
        // the block. A size FFmpeg refuses leaves no blocks, and each conversion then reports that
        // memory is missing.
        const int bytes = av_image_get_buffer_size(AVPixelFormat(format), outWidth, outHeight, int(PlaneBlocks::kAlign));
        return bytes > 0 ? std::make_shared<PlaneBlocks>(std::size_t(bytes) + PlaneBlocks::kAlign) : nullptr;
    }())
    , thread_([this] { run(); })
{
}

PictureConverter::~PictureConverter()
{
    {
        // The flag is set under the lock with which the converter waits. Set without it, the wake
        // could fall between the converter's test and its wait, and the join would never return.
        QMutexLocker lock(&output_->queueMutex);
        stopping_ = true;
        output_->convertWake.wakeAll();
    }
    thread_.join();
}

// Goes through the items not yet looked at and settles those that need no conversion: repeats and
// skipped pictures. It stops at the first picture to convert, copies it into *job and answers
// true. The caller holds queueMutex.
bool PictureConverter::nextJob(Job* job)
{
    using Item = LibavOutput::Private::Item;
    LibavOutput::Private& o = *output_;
    const int step = std::max(1, o.config.frameStep);
    // The worker may be ahead: sound is ready without the converter and can be taken before it was
    // looked at here, and an abort clears the whole queue.
    o.convertSeq = std::max(o.convertSeq, o.frontSeq);
    for (; o.convertSeq < o.nextSeq; ++o.convertSeq) {
        Item& item = *o.itemAt(o.convertSeq);
        if (item.ready)
            continue;
        // The encoder takes every frameStep-th slot, in rising order; a
        // picture must have the announced size and four bytes a pixel to be
        // read as RGBX rows; a failed output takes nothing.
        const qint64 stamp = item.stamp / step;
        // With a frameStep of 2, slot 4 becomes stamp 2 and slot 5 is skipped. A second picture
        // for slot 4 is skipped too, since 2 is not above the last stamp, and an encoder does not
        // accept stamps that stand still or go back.
        bool take = !o.failed && item.stamp % step == 0 && stamp > lastStamp_;
        if (item.kind == Item::Video)
            take = take && !item.picture.isNull() && item.picture.width() == o.config.width
                && item.picture.height() == o.config.height && item.picture.depth() == 32;
        if (take)
            lastStamp_ = stamp;
        // handleVideo and handleRepeat encode with this stamp, not with the slot number in
        // item.stamp.
        item.encodedStamp = stamp;
        if (!take || item.kind != Item::Video) {
            item.skip = !take;
            item.picture = QImage();
            item.twin.reset();
            item.ready = true;
            // The worker waits for the front item alone; when another one is settled it need not
            // be woken.
            if (o.convertSeq == o.frontSeq)
                o.wake.wakeOne();
            continue;
        }
        job->seq = item.seq;
        job->picture = item.picture;
        job->twin = item.twin;
        job->over = item.over;
        // Moved on before returning, so that the next call does not give out the same picture
        // while it is still being converted.
        ++o.convertSeq;
        return true;
    }
    return false;
}

void PictureConverter::run()
{
    const LibavThreadLog threadLog(&output_->mask, &output_->log, &output_->statsMutex);
    QMutexLocker lock(&output_->queueMutex);
    for (;;) {
        Job job;
        // nextJob is asked again after each wake, as a wake may come without a new picture.
        while (!stopping_ && !nextJob(&job))
            output_->convertWake.wait(&output_->queueMutex);
        if (stopping_)
            break;
        // Converting takes milliseconds; with the lock held, pushes and the worker would stand
        // still for that long.
        lock.unlock();
        LibavOutput::Private::FramePtr planes(av_frame_alloc());
        int result = planes ? 0 : AVERROR(ENOMEM);
        if (result == 0) {
            planes->format = format_;
            planes->width = outWidth_;
            planes->height = outHeight_;
            // The frame owns the block from here: freeing the frame hands it back to giveBack, on
            // the error paths too.
            planes->buf[0] = blocks_ ? blocks_->take() : nullptr;
            result = planes->buf[0]
                ? av_image_fill_arrays(planes->data, planes->linesize, planes->buf[0]->data, AVPixelFormat(format_),
                                       outWidth_, outHeight_, int(PlaneBlocks::kAlign))
                : AVERROR(ENOMEM);
        }
        if (result >= 0)
            result = convert(job.picture, planes.get(), job.twin.get(), job.over);
        qint64 bytes = 0;
        for (int i = 0; planes && i < AV_NUM_DATA_POINTERS; ++i)
            bytes += planes->buf[i] ? qint64(planes->buf[i]->size) : 0;
        // The picture goes back to its maker before the lock is taken.
        const qint64 seq = job.seq;
        job = Job();
        lock.relock();
        // An aborted output has let its items go: the planes go with them.
        LibavOutput::Private::Item* item = output_->itemAt(seq);
        if (!item)
            continue;
        item->picture = QImage();
        item->twin.reset();
        item->ready = true;
        if (result < 0) {
            item->convertError = result;
            bytes = 0;
        } else {
            item->frame = std::move(planes);
        }
        // The planes take the place of the source picture in the count. A 1920x1080 picture of
        // 8294400 bytes shrinks to about 3.1 million in 4:2:0, so a file's queue gains room as
        // soon as it is converted.
        output_->queuedBytes += bytes - item->bytes;
        item->bytes = bytes;
        if (item->seq == output_->frontSeq)
            output_->wake.wakeOne();
    }
}

namespace {

YuvPlanes planesOf(const AVFrame* frame)
{
    YuvPlanes planes;
    planes.width = frame->width;
    planes.height = frame->height;
    planes.y = frame->data[0];
    planes.yStride = frame->linesize[0];
    planes.u = frame->data[1];
    planes.uStride = frame->linesize[1];
    // NV12 has both colours interleaved in its second plane, so `v` stays at its default.
    if (frame->format != AV_PIX_FMT_NV12) {
        planes.v = frame->data[2];
        planes.vStride = frame->linesize[2];
    }
    return planes;
}

} // namespace

// Fills `into` in the cheapest way that gives the right picture: copying the decoded planes and
// converting just the rows drawn over, converting all rows with the vectorised code, or going
// through swscale. It runs without queueMutex and answers 0 or an FFmpeg error.
int PictureConverter::convert(const QImage& source, AVFrame* into, const YuvTwin* twin, YuvRows over)
{
    QImage picture = source;
    const QImage::Format format = picture.format();
    // Qt stores these formats as 32-bit words, which on a little-endian machine lie in memory as
    // blue, green, red, alpha. Other formats are read as red, green, blue, alpha.
    const bool bgra = Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        && (format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32
            || format == QImage::Format_RGB32);
    // Four bytes a pixel, which nextJob has made sure of, to reach the first column of the crop.
    const uint8_t* pixels = picture.constBits() + std::ptrdiff_t(x_) * 4;
    const int stride = int(picture.bytesPerLine());
    const PixelOrder order = bgra ? PixelOrder::Bgra : PixelOrder::Rgba;
    // The decoded planes of the picture under the rows drawn over it, when
    // they are what converting the picture would give again (same size,
    // matrix and range, 4:2:0).
    const AVFrame* decoded = twin ? twin->frame : nullptr;
    if (decoded && fast_ && decoded->width == into->width && decoded->height == into->height
        && twin->bt709 == fast_->bt709 && twin->fullRange == fast_->fullRange) {
        const YuvPlanes from = planesOf(decoded);
        const YuvPlanes to = planesOf(into);
        // The rows rgbaToYuv will really write for `over`. The copies must leave out just these,
        // so the same function has to answer in both places.
        const YuvRows written = yuvRowsWritten(over, into->height);
        if (written.top == written.bottom) {
            copyYuv420(from, to);
        } else {
            copyYuv420(from, to, {0, written.top});
            copyYuv420(from, to, {written.bottom, into->height});
            rgbaToYuv(pixels, stride, *fast_, to, order, over);
        }
        QMutexLocker lock(&output_->statsMutex);
        ++output_->stats.framesFromPlanes;
        if (written.top != written.bottom)
            ++output_->stats.framesPartlyFromPlanes;
        return 0;
    }
    if (fast_) {
        rgbaToYuv(pixels, stride, *fast_, planesOf(into), order);
        return 0;
    }
    // The scaler was set up for RGBA rows.
    if (bgra)
        picture = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // The source rows are handed to the scaler where they are, starting at
    // the crop's first column; the buffer keeps the picture alive.
    auto* kept = new QImage(picture);
    const uint8_t* bits = kept->constBits();
    AVFrame* input = av_frame_alloc();
    // On success the buffer owns `kept` and deletes it when the frame is freed. Until then it is
    // ours, so the error path below deletes it by hand.
    AVBufferRef* buffer = input
        ? av_buffer_create(
            const_cast<uint8_t*>(bits), size_t(kept->sizeInBytes()),
            [](void* opaque, uint8_t*) { delete static_cast<QImage*>(opaque); }, kept, AV_BUFFER_FLAG_READONLY)
        : nullptr;
    if (!buffer) {
        delete kept;
        av_frame_free(&input);
        return AVERROR(ENOMEM);
    }
    input->buf[0] = buffer;
    input->data[0] = const_cast<uint8_t*>(bits) + x_ * 4;
    input->linesize[0] = int(kept->bytesPerLine());
    input->width = width_;
    input->height = height_;
    input->format = AV_PIX_FMT_RGBA;
    int ret = sws_scale_frame(scaler_, into, input);
    // If the frame call fails, the older sws_scale writes into the planes already laid out. It
    // answers the number of rows written, so anything above 0 is success; otherwise the first
    // error is kept.
    if (ret < 0)
        ret = sws_scale(scaler_, input->data, input->linesize, 0, input->height, into->data, into->linesize) > 0
            ? 0
            : ret;
    av_frame_free(&input);
    return ret < 0 ? ret : 0;
}

// ---- the audio encoder ----

AudioEncoder::AudioEncoder(LibavOutput::Private* output, std::vector<AVCodecContext*> encoders)
    : output_(output)
    , encoders_(std::move(encoders))
    , thread_([this] { run(); })
{
}

// Stops the thread after the frame in hand. Frames still queued are freed without being encoded,
// so a proper end calls drain and take before this.
AudioEncoder::~AudioEncoder()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    for (auto& entry : queue_)
        av_frame_free(&entry.second);
    for (Packet& p : finished_)
        av_packet_free(&p.packet);
}

// Takes over the frame, which the caller must not touch again. The call blocks while the queue is
// full; this holds the worker back to the speed of the audio encoder.
void AudioEncoder::encode(size_t track, AVFrame* frame)
{
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
    queue_.emplace_back(track, frame);
    lock.unlock();
    wake_.notify_all();
}

void AudioEncoder::drain()
{
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last frame leaves it before it is encoded, and busy_
    // covers that time.
    wake_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

// Moves the finished packets to the caller, who has to free them. The error is handed out once and
// then forgotten.
int AudioEncoder::take(std::vector<Packet>& packets)
{
    std::lock_guard lock(mutex_);
    packets.insert(packets.end(), finished_.begin(), finished_.end());
    finished_.clear();
    return std::exchange(error_, 0);
}

void AudioEncoder::run()
{
    const LibavThreadLog threadLog(&output_->mask, &output_->log, &output_->statsMutex);
    std::vector<Packet> made;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        // Tested before the queue, so that a stop does not wait for the remaining frames.
        if (stopping_)
            break;
        auto [track, frame] = queue_.front();
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        // encode and drain wait on the same condition as this thread, hence notify_all: a single
        // notification could reach the wrong one.
        wake_.notify_all(); // room in the queue
        const int ret = encodeOne(track, frame, made);
        av_frame_free(&frame);
        lock.lock();
        const bool ready = !made.empty() || ret < 0;
        finished_.insert(finished_.end(), made.begin(), made.end());
        made.clear();
        if (ret < 0 && error_ == 0)
            error_ = ret;
        busy_ = false;
        wake_.notify_all(); // drain may be waiting
        // mutex_ is given back before queueMutex is taken. The two are never held together, so no
        // order between them can go wrong.
        if (ready) {
            // The worker writes them; it may be waiting for its queue.
            lock.unlock();
            {
                QMutexLocker outputLock(&output_->queueMutex);
                output_->audioPackets = true;
            }
            output_->wake.wakeAll();
            lock.lock();
        }
    }
}

// Sends one frame and collects whatever the encoder has ready, which may be nothing, since it can
// hold sound back. Packets made before an error stay in `out` and still belong to the caller.
int AudioEncoder::encodeOne(size_t track, AVFrame* frame, std::vector<Packet>& out)
{
    AVCodecContext* encoder = encoders_.at(track);
    int ret = avcodec_send_frame(encoder, frame);
    while (ret >= 0) {
        AVPacket* packet = av_packet_alloc();
        if (!packet)
            return AVERROR(ENOMEM);
        ret = avcodec_receive_packet(encoder, packet);
        if (ret < 0) {
            av_packet_free(&packet);
            break;
        }
        out.push_back(Packet{track, packet});
    }
    // Both codes are the normal end of the collecting: the encoder wants more input, or it has
    // been flushed.
    return ret == AVERROR(EAGAIN) || ret == AVERROR_EOF ? 0 : ret;
}

// Puts sound at its place in time. With 4800 frames covered so far, samples at 5000 are preceded
// by 200 frames of silence; 480 frames at 4700 lose their first 100, which are covered already.
void LibavOutput::Private::handleAudio(const Item& item)
{
    if (!audio)
        return;
    const int c = channels();
    const qint64 frames = item.audio.size() / (4 * c);
    const qint64 buffered = qint64(audioBuffer.size() - audioHead) / c;
    const qint64 expected = audioTaken + buffered;
    qint64 skip = 0;
    // A longer gap is filled in parts: 10 seconds get 5 now, and the next item, still ahead of the
    // expected place, brings in the rest. This bounds the memory one wrong position can take.
    if (item.stamp > expected)
        audioBuffer.resize(audioBuffer.size() + size_t(std::min(item.stamp - expected, kMaxSilenceFrames) * c), 0.f);
    else if (item.stamp < expected)
        skip = std::min(expected - item.stamp, frames); // that time is already covered
    const auto* samples = reinterpret_cast<const float*>(item.audio.constData());
    audioBuffer.insert(audioBuffer.end(), samples + skip * c, samples + frames * c);
    feedAudio(false);
}

// Cuts the buffered sound into encoder frames and gives each piece to every track. The buffer is
// interleaved, and audioHead marks the first float not yet used. `flushing` also lets out the
// incomplete last piece. False means that the output has failed.
bool LibavOutput::Private::feedAudio(bool flushing)
{
    if (!audio)
        return true;
    const int c = channels();
    const bool anySize = audio->frame_size <= 0 || (audio->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    // PCM takes frames of any length and gets 1024; AAC dictates its length, and shorter frames
    // may come last alone.
    const int chunk = anySize ? 1024 : audio->frame_size;
    for (;;) {
        const qint64 available = qint64(audioBuffer.size() - audioHead) / c;
        const int length = available >= chunk ? chunk : (flushing && available > 0 ? int(available) : 0);
        if (length == 0)
            break;
        const float* from = audioBuffer.data() + audioHead;
        for (size_t track = 0; track <= extraAudio.size(); ++track) {
            AVCodecContext* encoder = track == 0 ? audio : extraAudio[track - 1];
            AVStream* stream = track == 0 ? audioStream : extraStreams[track - 1];
            // Track 0 reads channels 0 and 1, track 1 reads 2 and 3, and so on. Without split
            // stereo there is one track, starting at channel 0.
            const int first = config.splitStereo ? int(2 * track) : 0;
            const int count = encoder->ch_layout.nb_channels;
            AVFrame* frame = av_frame_alloc();
            int ret = frame ? 0 : AVERROR(ENOMEM);
            if (ret == 0) {
                frame->format = encoder->sample_fmt;
                frame->sample_rate = kSampleRate;
                // For a fixed frame size the last piece is padded: 300 frames left over are sent
                // as a full frame, whose remainder stays at the silence filled in below.
                frame->nb_samples = anySize ? length : encoder->frame_size;
                ret = av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
            }
            if (ret >= 0)
                ret = av_frame_get_buffer(frame, 0);
            if (ret >= 0) {
                if (encoder->sample_fmt == AV_SAMPLE_FMT_S16) {
                    auto* out = reinterpret_cast<int16_t*>(frame->data[0]);
                    std::fill(out, out + size_t(frame->nb_samples) * count, int16_t(0));
                    for (int s = 0; s < length; ++s) {
                        for (int ch = 0; ch < count; ++ch) {
                            // Samples beyond full scale are cut off. Without this, 1.5 would
                            // become 49151 and wrap round to a negative 16-bit value.
                            const float x = std::clamp(from[size_t(s) * c + first + ch], -1.f, 1.f);
                            out[s * count + ch] = int16_t(std::lround(x * 32767.f));
                        }
                    }
                } else {
                    for (int ch = 0; ch < count; ++ch) {
                        auto* out = reinterpret_cast<float*>(frame->extended_data[ch]);
                        std::fill(out, out + frame->nb_samples, 0.f);
                        for (int s = 0; s < length; ++s)
                            out[s] = from[size_t(s) * c + first + ch];
                    }
                }
                frame->pts = audioStamp;
                if (audioEncoder) {
                    // The frame changes owner, and the exchange leaves null behind, so the
                    // av_frame_free below does nothing.
                    audioEncoder->encode(track, std::exchange(frame, nullptr));
                } else {
                    ret = avcodec_send_frame(encoder, frame);
                }
            }
            av_frame_free(&frame);
            if (ret < 0) {
                fail(QStringLiteral("Audio encoder: %1").arg(libav::errorText(ret)));
                return false;
            }
            if (!audioEncoder && !writePackets(encoder, stream))
                return false;
        }
        // The stamp moves by what was sent, audioTaken by what was taken from the buffer. They
        // part at a padded last frame, after which no more sound comes.
        audioStamp += anySize ? length : audio->frame_size;
        audioHead += size_t(length) * c;
        audioTaken += length;
        {
            QMutexLocker lock(&statsMutex);
            stats.audioFrames += length;
        }
    }
    // Keep the buffer from growing: drop what has been taken once it is
    // most of the buffer.
    if (audioHead > 0 && audioHead * 2 >= audioBuffer.size()) {
        audioBuffer.erase(audioBuffer.begin(), audioBuffer.begin() + qsizetype(audioHead));
        audioHead = 0;
    }
    return writeAudioPackets();
}

// Writes what the audio thread has finished. Called by the worker alone, after feeding and
// whenever audioPackets wakes it. Every packet is freed here, whether it was written or not.
bool LibavOutput::Private::writeAudioPackets()
{
    if (!audioEncoder)
        return true;
    std::vector<AudioEncoder::Packet> ready;
    const int error = audioEncoder->take(ready);
    bool ok = true;
    {
        // Looked up once before the packets; a failure while writing them shows in `ok` instead.
        QMutexLocker lock(&queueMutex);
        ok = !failed; // a failed output writes nothing more
    }
    if (ok && error < 0) {
        fail(QStringLiteral("Audio encoder: %1").arg(libav::errorText(error)));
        ok = false;
    }
    for (AudioEncoder::Packet& p : ready) {
        AVCodecContext* encoder = p.track == 0 ? audio : extraAudio[p.track - 1];
        AVStream* stream = p.track == 0 ? audioStream : extraStreams[p.track - 1];
        // After a failure the rest is only freed.
        ok = ok && writePacket(p.packet, encoder->time_base, stream, false);
        av_packet_free(&p.packet);
    }
    return ok;
}

// Takes packets from an encoder until it has no more. True covers both normal ends: it wants
// another picture, or its flush is complete.
bool LibavOutput::Private::writePackets(AVCodecContext* encoder, AVStream* stream)
{
    const bool isVideo = encoder == video;
    for (;;) {
        int ret = avcodec_receive_packet(encoder, packet);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return true;
        if (ret < 0) {
            fail(QStringLiteral("Encoder: %1").arg(libav::errorText(ret)));
            return false;
        }
        if (!writePacket(packet, encoder->time_base, stream, isVideo))
            return false;
    }
}

// Brings a packet to the stream's time base, hands it to the muxer and updates the figures. The
// muxer sorts the streams by time and may hold a packet back until the others catch up.
bool LibavOutput::Private::writePacket(AVPacket* packet, AVRational timeBase, AVStream* stream, bool isVideo)
{
    // FFmpeg 5.1 frames carry no duration: a video packet lasts one encoded
    // frame.
    if (packet->duration <= 0 && isVideo)
        packet->duration = 1;
    // In a container that counts milliseconds, picture 1 at 30 a second becomes 33 and picture 2
    // becomes 67.
    av_packet_rescale_ts(packet, timeBase, stream->time_base);
    packet->stream_index = stream->index;
    // Read beforehand, because av_interleaved_write_frame takes over the packet's contents and
    // leaves it empty.
    const int size = packet->size;
    const qint64 before = elapsed.nsecsElapsed();
    const int ret = av_interleaved_write_frame(format, packet);
    if (ret < 0) {
        fail(aborted.load() ? QStringLiteral("Cancelled.") : QStringLiteral("Write: %1").arg(libav::errorText(ret)));
        return false;
    }
    writingNs += elapsed.nsecsElapsed() - before;
    const qint64 now = elapsed.elapsed();
    QMutexLocker lock(&statsMutex);
    stats.writingMs = writingNs / 1000000;
    stats.bytes += size;
    if (isVideo)
        ++stats.framesWritten;
    window.emplace_back(now, size);
    while (!window.empty() && window.front().first < now - kWindowMs)
        window.pop_front();
    qint64 bytes = 0;
    for (const auto& entry : window)
        bytes += entry.second;
    // Bits divided by milliseconds are kilobits a second. The span is taken as at least 500 ms, so
    // a first packet of 50000 bytes shows as 800 kbit/s and not as a division by zero. The window
    // holds at least the entry just added.
    stats.kbps = double(bytes * 8) / double(std::max<qint64>(now - window.front().first, 500));
    return true;
}

// Keeps the connection open for a while after the trailer; what is still buffered is sent first,
// so that the other side has the time to read it.
void LibavOutput::Private::holdOpen()
{
    if (config.closeHoldMs <= 0 || !format || !format->pb)
        return;
    avio_flush(format->pb);
    // An abort ends the wait at once.
    const QDeadlineTimer until(config.closeHoldMs, Qt::PreciseTimer);
    QMutexLocker lock(&queueMutex);
    // The condition is tested again after every wake, as other events signal `wake` too. Waiting
    // gives queueMutex back, so abort can get in.
    while (!aborted.load() && !until.hasExpired())
        wake.wait(&queueMutex, until);
}

bool LibavOutput::Private::flushEncoder(AVCodecContext* encoder, AVStream* stream)
{
    // A null frame tells the encoder that no more input comes, so that it gives out what it held
    // back. AVERROR_EOF means it was told before, which is no error.
    const int ret = avcodec_send_frame(encoder, nullptr);
    if (ret < 0 && ret != AVERROR_EOF) {
        fail(QStringLiteral("%1: %2").arg(
            encoder == video ? QStringLiteral("Video encoder") : QStringLiteral("Audio encoder"), libav::errorText(ret)));
        return false;
    }
    return writePackets(encoder, stream);
}

// The orderly end: remaining sound, audio thread, video encoder, audio encoders, trailer, hold,
// close, report. The trailer is written only if every step before it succeeded. After a failure it
// goes straight to closing and reports the kept error.
void LibavOutput::Private::finishOutput()
{
    bool hasFailed = false;
    {
        QMutexLocker lock(&queueMutex);
        hasFailed = failed;
    }
    if (!hasFailed && format) {
        bool ok = feedAudio(true);
        if (audioEncoder) {
            // The last frames are encoded and written; the encoders are the
            // worker's again for their flush.
            audioEncoder->drain();
            // The call stands first so that finished packets are taken and freed even when feeding
            // has failed.
            ok = writeAudioPackets() && ok;
            audioEncoder.reset();
        }
        ok = ok && flushEncoder(video, videoStream);
        if (ok && audio)
            ok = flushEncoder(audio, audioStream);
        for (size_t i = 0; ok && i < extraAudio.size(); ++i)
            ok = flushEncoder(extraAudio[i], extraStreams[i]);
        if (ok) {
            const int ret = av_write_trailer(format);
            if (ret < 0)
                fail(QStringLiteral("Trailer: %1").arg(libav::errorText(ret)));
            else
                holdOpen();
        }
    }
    QString error;
    {
        QMutexLocker lock(&statsMutex);
        error = stats.error;
    }
    // Before the callback, so that the file or connection is closed by the time the caller hears
    // of the end.
    closeAll();
    ResultHandler callback;
    {
        QMutexLocker lock(&queueMutex);
        open = false;
        // Taken under the lock because abort clears it there: whichever comes first decides
        // whether the end is reported.
        callback = std::move(done);
        done = nullptr;
    }
    // Run without the lock, since the callback may destroy the output. The worker's own hold on
    // the state keeps it alive until run returns.
    if (callback)
        callback(error.isEmpty(), error);
}

} // namespace tolv::media
