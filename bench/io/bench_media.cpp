// The media path of file inputs as the program runs it, headless: the
// engine, the media cache, the frame clock with the CPU compositor, the
// audio engine (mixing, no output devices) and the media manager with its
// file sources; and the video delay on the programme of that frame clock.
//
//   bench_media files FILE COUNT SECONDS [RATE]
//   bench_media stream FILE SECONDS [alone|underload]
//   bench_media reconnect COUNT
//   bench_media failing SECONDS
//
// adds COUNT Video inputs of FILE, loops and plays them at playback rate
// RATE (default 1), puts the first on programme and the second in preview,
// and after a second of warm-up measures for SECONDS:
//
//   delivered: AVG % (min MIN %)   pictures handed to the media cache as a
//                                  share of those due (the file's frame rate
//                                  times RATE times the time), average and
//                                  worst input
//   clock fps: F                   frame ticks a second
//   gui stall max ms: S            the longest single stretch of work on the
//                                  GUI thread (one event handled, the frame
//                                  step among them)
//
// Targets: with 2 cores (taskset -c 0,1), one 1920x1080 59.94 H.264 file at
// rate 2: MIN >= 99, S <= 8. With 8 cores, eight 1920x1080 29.97 H.264 files
// under the 59.94 frame clock: F >= 57, MIN >= 98.
//
//   bench_media delay SECONDS
//
// puts a live input of moving 1920x1080 pictures (a bar sweeping across,
// each picture's number coded in white squares) on the programme of the
// 59.94 frame clock and feeds the programme into a 5-second video delay;
// after the delay has filled (6 s) it measures for SECONDS:
//
//   delay stored fps: X        programme frames compressed into the buffer
//                              a second
//   delay tick ms p95: Y       the delay's programme sink on the GUI thread
//                              (queueing the frame, look-up), 95th percentile
//   delay backward steps: Z    delayed pictures whose number is lower than
//                              the one shown before
//
// Targets: X >= 59 with 8 cores and >= 30 with 2 (taskset -c 0,1; there the
// six-job cap skips frames), Y <= 2, Z = 0.
// "stream" plays FILE looped on programme and sends it, through the output
// manager, as stream 1 (its default quality: 1280x720 H.264 at 2.5 Mbit/s,
// AAC 128 kbit/s) to an RTMP receiver in the same process on loopback, while
// the programme recorder records the programme as StartRecording does
// (1920x1080 H.264 at 8 Mbit/s in a temporary folder; "alone": no recording);
// after a second of warm-up it measures for SECONDS, then stops both:
//
//   Stopped: N frames, D dropped, B bytes, drained   the stream log's
//                                           last line
//   receiver fps: F                         video packets a second of
//                                           stream time at the receiver
//   recording DroppedFrames: R (...)        the recording log's footer
//   cpu s: C (K cores)                      the process's CPU time while
//                                           measuring (every thread)
//   rss MB: A -> B                          resident memory after the
//                                           warm-up and at the end
//   heap MB: A -> B                         the allocator's bytes in use then
//   clock fps: F                            frame ticks a second
//   stream lost: L counted (...), M missing at the receiver
//                                           the pictures the stream lacks
//                                           as the stream windows show them
//                                           (and their causes), beside the
//                                           gaps in the received time stamps
//
// "underload" runs the stream beside the recording while busy loops keep
// every core but 4 busy, as "underload" does for a recording alone; L and M
// should agree within 2.
//
// Target with 8 cores and a 1920x1080 59.94 file over 60 s: D = 0, R = 0,
// receiver fps within 1 % of 59.94, B - A below 20, and C at most 1.2 times
// the CPU time of two ffmpeg processes encoding the same pictures with the
// same settings (bench/io/stream_anchor.sh FILE SECONDS).
//
// "reconnect" makes stream 1 fail COUNT times (nothing listens at its
// address), each failure followed by the relaunch 5 seconds later on a
// manual engine clock, and prints the resident memory ("rss MB") and the
// allocator's bytes in use ("heap MB") after 20 failures and after each
// quarter of them: flat memory over an hour of failing reconnections is
// COUNT = 720 with the heap flat (each failure's encoder and connection
// freed); the resident memory also holds what the allocator keeps for the
// output threads that came and went.
//
// "failing" streams a moving programme of the 59.94 frame clock, as the
// program runs it, as stream 1 to a loopback port where nothing listens for
// SECONDS (at least 10), relaunched 5 seconds after every failure, and
// prints the resident memory every 10 s and the outputs left at the end.
// Target: the memory grows by at most 10 MB after the first 10 s; 0 left.
//
//   bench_media external SECONDS
//
// puts a live input of moving pictures on the programme of the 59.94 frame
// clock and starts external output 1, the shared memory block
// /dev/shm/ZEVO_External1 at stream 1's 1280x720; a reader thread maps the
// block's header read-only, as another program would, polls its "frames
// written" and audio position every millisecond and, after a second of
// warm-up, measures for SECONDS:
//
//   reader fps: F              new pictures the reader saw a second
//   audio frames/s: A          audio position advance a second
//   clock fps: C               frame ticks a second
//
// Targets with 2 cores (taskset -c 0,1): F >= 57 (95 % of 59.94), A about
// 48000.
//
//   bench_media sequence [COUNT]
//
// writes COUNT (default 120) 1920x1080 JPEG files, adds them as an image
// sequence input over the HTTP API on loopback, sends "Play" over the API
// under the 59.94 frame clock and measures until the input is completed:
//
//   sequence seconds: T        from the Play call to "Completed"
//   sequence fps: R            frames shown a second
//
// Targets for 120 files: T <= 2.2 (R >= 54) with 8 cores, T <= 4 with 2
// (taskset -c 0,1).
//
//   bench_media presentation FILE
//
// adds a presentation input of FILE (a fresh export each run: the file's
// modification time is set to now) under the 59.94 frame clock and waits
// for its first slide:
//
//   slides: N                  slides exported
//   first slide seconds: T     from AddInput to the first slide's picture in
//                              the media cache
//   clock fps: F               frame ticks a second meanwhile
//   gui stall max ms: S        the longest single stretch of GUI-thread work
//
// Target for a three-slide file with 2 cores (taskset -c 0,1), LibreOffice's
// start included: T <= 15, F >= 57.
//
//   bench_media record SECONDS [alone [FILE [overlay]]]
//
// records the moving 1920x1080 59.94 programme of "delay" through the
// recording router as the program does with StartRecording: the programme
// recorder's MP4, recording 2 as an MP3 of the master and a WAV companion
// of the programme recording, all in a temporary folder; after SECONDS it
// stops and prints the programme recording's log footer line and the
// companions' sizes:
//
//   DroppedFrames: D (render read-back R, render timing T, encoder queue Q)
//                               the programme recording's log: the total
//                               and its causes
//   mp3 s: M, wav s: W          seconds of sound in each audio file
//   clock fps: F
//   cpu s: C (K cores)          the process's CPU time (user and system)
//                               while recording, beside
//                               bench/io/record_anchor.sh
//
// Target with 8 cores over 600 s: D = 0, M and W within 1 s of SECONDS.
// With "alone" the programme recording runs by itself, for comparison (no
// "mp3 s" line); "alone FILE" records FILE looped on programme in place of
// the moving programme, the case bench/io/record_anchor.sh FILE SECONDS
// measures with ffmpeg; "overlay" adds the blue lower-third title on overlay
// channel 1 over FILE, so that every programme frame is composed (set
// beside the anchor's round trip through BGRA). Every 10 s a line on standard error gives the drops so
// far by cause and the share of the machine's CPU time that was idle and
// that the hypervisor took ("stolen") in those 10 s.
//
//   bench_media underload SECONDS [FILE]
//
// records the programme as "record SECONDS alone" does (the moving 1920x1080
// 59.94 programme, or FILE looped on programme) while busy loops, processes
// of the benchmark's own at normal priority, keep every core but 4 busy
// from the second before the recording starts to its end:
//
//   recording under load S s: D dropped, queue peak P MB
//                               D the recording log's DroppedFrames, P the
//                               most its writer's queue held (BufferPeak)
//   DroppedFrames: ... (its causes), busy loops: N, load: L
//
// Target on a machine of 8 cores or more over 60 s: D = 0, P below the
// queue's bound (the log's BufferMemory). Every 10 s a line on standard
// error gives the drops so far by cause.
//
//   bench_media multi SECONDS
//
// records outputs 1 and 2 of the moving 1920x1080 59.94 programme with the
// multi-recorder (two H.264 files) for SECONDS, then stops:
//
//   Output n: W written, Q dropped (every picture the file lacks: the
//   render engine's misses, given the picture before again, and the encoder
//   queue's drops), P % of the frames
//   due missing
//   rss MB: A -> B, heap MB: A -> B   memory 2 s after the start and at the end
//
// Target with 8 cores over 600 s: P < 0.5 for both, B - A flat.

#include "api/apiserver.h"
#include "app/adapters.h"
#include "app/areas.h"
#include "app/sourcekinds.h"
#include "audio/audioengine.h"
#include "bench/benchcore.h"
#include "engine/engine.h"
#include "extras/extrasarea.h"
#include "media/encode/encodesession.h"
#include "media/files/filedecoder.h"
#include "media/inputsourcemanager.h"
#include "media/mediasource.h"
#include "outputs/outputmanager.h"
#include "outputs/recorder.h"
#include "outputs/recordingrouter.h"
#include "outputs/tests/loopbackreceiver.h"
#include "platform/sysinfo.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "render/renderengine.h"
#include "sources/mediamanager.h"
#include "sources/videodelaysource.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <memory>
#include <optional>
#include <vector>

using namespace tolv;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: bench_media files FILE COUNT SECONDS [RATE]\n"
                         "       bench_media delay SECONDS\n"
                         "       bench_media stream FILE SECONDS [alone|underload]\n"
                         "       bench_media external SECONDS\n"
                         "       bench_media reconnect COUNT\n"
                         "       bench_media failing SECONDS\n"
                         "       bench_media sequence [COUNT]\n"
                         "       bench_media presentation FILE\n"

                         "       bench_media record SECONDS [alone [FILE [overlay]]]\n"
                         "       bench_media underload SECONDS [FILE]\n"
                         "       bench_media multi SECONDS\n");
    return 2;
}

// The file's picture rate from the length of its first picture; 0 when it
// has no pictures.
double pictureRate(const QString& path)
{
    media::FileDecoder decoder;
    QString error;
    if (!decoder.open(path, &error)) {
        std::fprintf(stderr, "bench_media: %s cannot be opened (%s)\n", qPrintable(path), qPrintable(error));
        return 0.0;
    }
    media::FileDecoder::Picture picture;
    media::FileDecoder::Sound sound;
    for (;;) {
        const media::FileDecoder::Result result = decoder.next(&picture, &sound);
        if (result == media::FileDecoder::Result::End)
            return 0.0;
        if (result == media::FileDecoder::Result::Picture && picture.durationUs > 0)
            return 1e6 / double(picture.durationUs);
    }
}

// The application, timing every event it hands out on the GUI thread: the
// longest single handling is the longest stretch of GUI-thread work.
class TimedApplication : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth_ > 0 || !measuring_ || QThread::currentThread() != thread())
            return QGuiApplication::notify(receiver, event);
        ++depth_;
        const qint64 start = timer_.nsecsElapsed();
        const bool handled = QGuiApplication::notify(receiver, event);
        longestNs_ = std::max(longestNs_, timer_.nsecsElapsed() - start);
        --depth_;
        return handled;
    }
    void startMeasuring()
    {
        timer_.start();
        longestNs_ = 0;
        measuring_ = true;
    }
    double longestMs() const { return double(longestNs_) / 1e6; }

private:
    QElapsedTimer timer_;
    qint64 longestNs_ = 0;
    int depth_ = 0;
    bool measuring_ = false;
};

// The production as the program runs it, headless, at the default settings
// (1920x1080, 59.94): engine on the steady clock, media cache, CPU
// compositor and render engine, the audio engine mixing without devices, and
// the media manager with its file sources.
struct Production {
    Settings settings;
    Engine engine{std::make_shared<SteadyClock>(), settings};
    MediaCache cache{engine, settings.display.outputSize};
    CpuCompositor compositor{cache, settings.display.outputSize};
    RenderEngine render{engine, cache, compositor, settings.display.frameRate};
    media::AudioEngine audio;
    media::MediaManager manager{engine, cache, audio, settings};

    Production()
    {
        render.setSceneBuilders([this] { return engine.programScene(); }, [this] { return engine.previewScene(); });
        audio.outputsDisabled.store(true);
        audio.start(QStringLiteral("none"));
        QObject::connect(&render, &RenderEngine::frameTick, &manager, &media::MediaManager::onFrame);
    }

    // Adds a Video input of the file that loops and plays at rate; its key,
    // or a null key after printing why not.
    QUuid addPlaying(const QString& path, double rate)
    {
        const FunctionResult added = engine.dispatch(QStringLiteral("AddInput"), QString(),
                                                     QStringLiteral("Video|") + QFileInfo(path).absoluteFilePath());
        if (!added.ok) {
            std::fprintf(stderr, "bench_media: %s\n", qPrintable(added.message));
            return QUuid();
        }
        const QString input = engine.lastAddedKey().toString(QUuid::WithoutBraces);
        engine.dispatch(QStringLiteral("LoopOn"), input);
        engine.dispatch(QStringLiteral("SetRate"), input, QString::number(rate));
        engine.dispatch(QStringLiteral("Play"), input);
        return engine.lastAddedKey();
    }
};

int runFiles(TimedApplication& app, const QString& path, int count, int seconds, double rate)
{
    const double fileFps = pictureRate(path);
    if (fileFps <= 0.0) {
        std::fprintf(stderr, "bench_media: %s has no pictures\n", qPrintable(path));
        return 1;
    }

    Production p;
    Engine& engine = p.engine;
    RenderEngine& render = p.render;
    media::AudioEngine& audio = p.audio;
    media::MediaManager& manager = p.manager;

    QList<QUuid> keys;
    for (int i = 0; i < count; ++i) {
        const QUuid key = p.addPlaying(path, rate);
        if (key.isNull())
            return 1;
        keys.append(key);
    }
    engine.dispatch(QStringLiteral("CutDirect"), keys.first().toString(QUuid::WithoutBraces));
    if (keys.size() > 1)
        engine.dispatch(QStringLiteral("PreviewInput"), keys.at(1).toString(QUuid::WithoutBraces));

    std::vector<quint64> startCounts(size_t(keys.size()), 0);
    quint64 startFrame = 0;
    QElapsedTimer window;
    render.start();
    // A second to load the files and fill the decoders, then the measurement.
    QTimer::singleShot(1000, [&] {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const media::MediaSource* source = manager.source(keys.at(i));
            startCounts[size_t(i)] = source ? source->deliveredPictures() : 0;
        }
        startFrame = render.frameNumber();
        window.start();
        app.startMeasuring();
        QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    });
    QCoreApplication::exec();
    const double elapsed = double(window.nsecsElapsed()) / 1e9;
    const double stallMs = app.longestMs();
    const quint64 frames = render.frameNumber() - startFrame;

    const double due = fileFps * rate * elapsed;
    double sum = 0.0;
    double worst = 1e9;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const media::MediaSource* source = manager.source(keys.at(i));
        const quint64 delivered = source ? source->deliveredPictures() - startCounts[size_t(i)] : 0;
        const double share = std::min(100.0, 100.0 * double(delivered) / due);
        sum += share;
        worst = std::min(worst, share);
    }
    audio.stop();
    std::printf("file: %s, %.3f fps, %d inputs at rate %g, %.1f s\n", qPrintable(path), fileFps, count, rate, elapsed);
    std::printf("delivered: %.1f %% (min %.1f %%)\n", sum / double(keys.size()), worst);
    std::printf("clock fps: %.2f\n", double(frames) / elapsed);
    std::printf("gui stall max ms: %.1f\n", stallMs);
    return 0;
}

// The number coded in a picture's top row of squares (see movingPicture).
constexpr int kCodeBits = 24;
constexpr int kCodeSquare = 48;

QImage movingPicture(QSize size, quint32 number)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkBlue);
    QPainter painter(&picture);
    const int bar = size.width() / 8;
    painter.fillRect(QRect(int((number * 16) % quint32(size.width())), 0, bar, size.height()), Qt::yellow);
    for (int bit = 0; bit < kCodeBits; ++bit)
        painter.fillRect(QRect(bit * kCodeSquare, 0, kCodeSquare, kCodeSquare),
                         (number >> bit) & 1u ? Qt::white : Qt::black);
    painter.end();
    return picture;
}

qint64 codedNumber(const QImage& picture)
{
    if (picture.width() < kCodeBits * kCodeSquare || picture.height() < kCodeSquare)
        return -1;
    qint64 number = 0;
    for (int bit = 0; bit < kCodeBits; ++bit) {
        if (qGray(picture.pixel(bit * kCodeSquare + kCodeSquare / 2, kCodeSquare / 2)) > 128)
            number |= qint64(1) << bit;
    }
    return number;
}

// Puts a Blank input on programme and gives it the next moving picture at
// every frame tick. The pictures are drawn on a thread of their own and
// handed to the media cache from there, as a live source's decoder hands its
// pictures, so the frame step only takes them over; a tick that comes while
// the last picture is still being drawn skips that picture's number.
// Threads: made, used and destroyed on the GUI thread.
class MovingProgramme {
public:
    MovingProgramme(Engine& engine, MediaCache& cache, RenderEngine& render)
    {
        engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Blank"));
        const QUuid live = engine.lastAddedKey();
        engine.dispatch(QStringLiteral("CutDirect"), live.toString(QUuid::WithoutBraces));
        const QSize size = engine.settings().display.outputSize;
        painter_.moveToThread(&thread_);
        thread_.setObjectName(QStringLiteral("bench moving picture"));
        thread_.start();
        QObject::connect(&render, &RenderEngine::frameTick, &guiSide_, [this, &cache, live, size] {
            const quint32 number = ++number_;
            if (drawing_.exchange(true))
                return;
            QMetaObject::invokeMethod(&painter_, [this, &cache, live, size, number] {
                cache.setLiveFrame(live, movingPicture(size, number));
                drawing_.store(false);
            });
        });
    }
    ~MovingProgramme()
    {
        thread_.quit();
        thread_.wait();
    }

private:
    QObject guiSide_; // ends the tick connection with this object
    QObject painter_; // lives on thread_
    QThread thread_;
    std::atomic<bool> drawing_{false};
    quint32 number_ = 0;
};

int runDelay(TimedApplication& app, int seconds)
{
    constexpr int kDelaySeconds = 5;
    Settings settings;
    const QSize size = settings.display.outputSize;
    Engine engine(std::make_shared<SteadyClock>(), settings);
    MediaCache cache(engine, size);
    CpuCompositor compositor(cache, size);
    RenderEngine render(engine, cache, compositor, settings.display.frameRate);
    render.setSceneBuilders([&engine] { return engine.programScene(); }, [&engine] { return engine.previewScene(); });

    // The moving programme: a live picture for a Blank input at every frame tick.
    MovingProgramme moving(engine, cache, render);

    const FunctionResult added =
        engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("VideoDelay|%1").arg(kDelaySeconds));
    if (!added.ok) {
        std::fprintf(stderr, "bench_media: %s\n", qPrintable(added.message));
        return 1;
    }
    const QUuid delayKey = engine.lastAddedKey();
    cache.sync();
    // The source without a render engine, fed by a sink of the benchmark's
    // own that times it.
    media::VideoDelaySource delay(*engine.input(delayKey), {&engine, &cache, nullptr, size}, nullptr);
    std::vector<double> sinkMs;
    bool measuring = false;
    render.addProgramSink([&](const CpuFrame& frame) {
        QElapsedTimer timer;
        timer.start();
        delay.onProgram(frame);
        if (measuring)
            sinkMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    });
    // Every delayed picture that arrived, checked for a step back.
    quint64 seenRevision = 0;
    qint64 lastShown = -1;
    quint64 backward = 0;
    QObject::connect(&render, &RenderEngine::framesReady, &app, [&] {
        const quint64 revision = cache.frameRevision(delayKey);
        if (revision == seenRevision)
            return;
        seenRevision = revision;
        const qint64 shown = codedNumber(cache.frame(delayKey));
        if (measuring && shown >= 0 && shown < lastShown)
            ++backward;
        lastShown = std::max(lastShown, shown);
    });

    quint64 startStored = 0;
    quint64 startFrame = 0;
    QElapsedTimer window;
    render.start();
    QTimer::singleShot((kDelaySeconds + 1) * 1000, [&] {
        startStored = delay.state()->stored.load();
        startFrame = render.frameNumber();
        measuring = true;
        window.start();
        app.startMeasuring();
        QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    });
    QCoreApplication::exec();
    const double elapsed = double(window.nsecsElapsed()) / 1e9;
    const quint64 stored = delay.state()->stored.load() - startStored;
    const quint64 frames = render.frameNumber() - startFrame;
    std::sort(sinkMs.begin(), sinkMs.end());
    const double p95 = sinkMs.empty() ? 0.0 : sinkMs[std::min(sinkMs.size() - 1, sinkMs.size() * 95 / 100)];
    std::printf("video delay of %d s on a %dx%d %.2f programme, %.1f s, %d threads in the pool\n", kDelaySeconds,
                size.width(), size.height(), settings.display.frameRate, elapsed,
                QThreadPool::globalInstance()->maxThreadCount());
    std::printf("clock fps: %.2f\n", double(frames) / elapsed);
    std::printf("delay stored fps: %.2f\n", double(stored) / elapsed);
    std::printf("delay tick ms p95: %.2f\n", p95);
    std::printf("delay backward steps: %llu\n", static_cast<unsigned long long>(backward));
    std::printf("gui stall max ms: %.1f\n", app.longestMs());
    // Jobs still queued finish before the cache goes.
    media::VideoDelaySource::waitUntilJobsStarted();
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}


// The bytes the allocator has handed out and not taken back, in MB: unlike
// the resident memory it leaves out what freed arenas keep.
double heapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Stream 1 of a production: a custom RTMP server at url with key.
void setStream(Engine& engine, const QString& url, const QString& key)
{
    OutputConfig config = engine.settings().outputs.config;
    StreamDestination& destination = config.streaming.streamSlots[0];
    destination.destination = QStringLiteral("Custom RTMP Server");
    destination.url = url;
    destination.key = key;
    engine.setOutputConfig(config);
}

// The programme recording's dropped frames and their causes from the
// footer of its log, once the recorder has written it (at most 30 s).
QString recordingDrops(const QString& path)
{
    QElapsedTimer wait;
    wait.start();
    const QString log = QFileInfo(path).dir().filePath(QStringLiteral("logs/") + QFileInfo(path).fileName()
                                                       + QStringLiteral(".log"));
    while (wait.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        // The total and its three causes, each on a line of its own after
        // the log's time stamp.
        const auto count = [&text](const char* key) {
            const QRegularExpressionMatch m
                = QRegularExpression(QLatin1String(key) + QLatin1String(": (\\d+)")).match(text);
            return m.hasMatch() ? m.captured(1) : QString();
        };
        if (!count("DueToEncoderQueue").isEmpty())
            return QStringLiteral("DroppedFrames: %1 (render read-back %2, render timing %3, encoder queue %4)")
                .arg(count("DroppedFrames"), count("DueToRenderReadback"), count("DueToRenderTiming"),
                     count("DueToEncoderQueue"));
    }
    return QStringLiteral("(no log footer)");
}

// The writer's queue peak from the footer of the recording's log, in MB; -1
// without one.
int recordingQueuePeak(const QString& path)
{
    QFile file(QFileInfo(path).dir().filePath(QStringLiteral("logs/") + QFileInfo(path).fileName()
                                              + QStringLiteral(".log")));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("BufferPeak: (\\d+) MB")).match(QString::fromUtf8(file.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Busy loops in processes of their own at normal priority, one per core
// but `spare` cores; they end with the object.
class BusyLoops {
public:
    explicit BusyLoops(int spare)
    {
        const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < cores - spare; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                // Nothing but the loop: the child touches no lock of the parent's.
                volatile unsigned long n = 0;
                for (;;) {
                    const unsigned long next = n + 1;
                    n = next;
                }
            }
            if (pid > 0)
                pids_.push_back(pid);
        }
    }
    ~BusyLoops()
    {
        for (const pid_t pid : pids_)
            ::kill(pid, SIGKILL);
        for (const pid_t pid : pids_)
            ::waitpid(pid, nullptr, 0);
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;
    int count() const { return int(pids_.size()); }

private:
    std::vector<pid_t> pids_;
};

// The machine's load over the last minute.
double loadAverage()
{
    double load[1] = {0.0};
    return ::getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

// The CPU time of the whole process so far (every thread, user and system), in seconds.
double processCpuSeconds()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int runStream(TimedApplication& app, const QString& path, int seconds, bool alone, bool underLoad)
{
    QTemporaryDir folder;
    Production p;
    Settings settings = p.settings;
    settings.recording.folder = folder.path();
    settings.recording.hardwareEncoder = false;
    p.engine.setSettings(settings);
    Engine& engine = p.engine;
    RenderEngine& render = p.render;
    media::AudioEngine& audio = p.audio;
    OutputFrames frames(engine, p.cache, render);
    media::Recorder recorder(engine, render, audio, settings);
    media::OutputManager streams(engine, render, audio, frames);
    media::RecordingRouter router(engine, recorder, streams);
    engine.setOutputControl(&streams);
    engine.setRecordingControl(&router);

    const QUuid input = p.addPlaying(path, 1.0);
    if (input.isNull())
        return 1;
    engine.dispatch(QStringLiteral("CutDirect"), input.toString(QUuid::WithoutBraces));

    const quint16 port = test::freePort();
    test::Receiver receiver;
    receiver.listen(QStringLiteral("rtmp://127.0.0.1:%1/live/bench").arg(port),
                    {{QStringLiteral("listen"), QStringLiteral("1")}}, "flv");
    while (!test::bound(port, false))
        QThread::msleep(5);
    setStream(engine, QStringLiteral("rtmp://127.0.0.1:%1/live").arg(port), QStringLiteral("bench"));
    const FunctionResult started = engine.dispatch(QStringLiteral("StartStreaming"), QString(), QStringLiteral("0"));
    if (!started.ok) {
        std::fprintf(stderr, "bench_media: %s\n", qPrintable(started.message));
        return 1;
    }
    QString recording;
    if (!alone) {
        const FunctionResult recordingStarted = engine.dispatch(QStringLiteral("StartRecording"));
        if (!recordingStarted.ok) {
            std::fprintf(stderr, "bench_media: %s\n", qPrintable(recordingStarted.message));
            return 1;
        }
        recording = engine.state().recordingStatusText;
    }

    double startMb = 0.0;
    double startHeapMb = 0.0;
    double startCpu = 0.0;
    quint64 startFrame = 0;
    QElapsedTimer window;
    std::optional<BusyLoops> loops;
    if (underLoad)
        loops.emplace(4);
    render.start();
    QTimer::singleShot(1000, [&] {
        startMb = bench::residentMb();
        startHeapMb = heapMb();
        startCpu = processCpuSeconds();
        startFrame = render.frameNumber();
        window.start();
        app.startMeasuring();
        QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    });
    QCoreApplication::exec();
    const double elapsed = double(window.nsecsElapsed()) / 1e9;
    const double cpu = processCpuSeconds() - startCpu;
    const quint64 ticks = render.frameNumber() - startFrame;
    const double endMb = bench::residentMb();
    const double endHeapMb = heapMb();
    const StreamStatus status = engine.state().outputs.streams[0].status;
    const media::OutputManager::StreamInfo lost = streams.streamInfo(0);
    loops.reset();
    engine.dispatch(QStringLiteral("StopStreaming"), QString(), QStringLiteral("0"));
    if (!alone)
        engine.dispatch(QStringLiteral("StopRecording"));
    // The stopped stream sends what it still holds (bounded by kDrainMs).
    while (streams.streamDraining(0))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 counted = streams.streamInfo(0).droppedRun;
    const QList<QString> log = streams.streamLog(0);
    const QString drops = alone ? QString() : recordingDrops(recording);
    engine.setRecordingControl(nullptr);
    receiver.stop();
    audio.stop();
    engine.setOutputControl(nullptr);
    std::printf("file: %s, stream %s for %.1f s%s\n", qPrintable(path), qPrintable(outputs::statusName(status)),
                elapsed, alone ? "" : " beside the programme recording");
    const QString last = log.isEmpty() ? QString() : log.last();
    std::printf("%s\n", qPrintable(last.mid(last.indexOf(QLatin1String(", ")) + 2)));
    const double streamSeconds = receiver.videoSeconds();
    std::printf("receiver fps: %.3f\n",
                streamSeconds > 0 ? double(receiver.videoPackets() - 1) / streamSeconds : 0.0);
    if (!alone)
        std::printf("recording %s, %.1f MB\n", qPrintable(drops), double(QFileInfo(recording).size()) / 1e6);
    std::printf("cpu s: %.1f (%.2f cores)\n", cpu, cpu / elapsed);
    std::printf("rss MB: %.1f -> %.1f\n", startMb, endMb);
    std::printf("heap MB: %.1f -> %.1f\n", startHeapMb, endHeapMb);
    std::printf("clock fps: %.2f\n", double(ticks) / elapsed);
    std::printf("gui stall max ms: %.1f\n", app.longestMs());
    std::printf("stream lost: %lld counted (render read-back %lld, render timing %lld, queue %lld), "
                "%lld missing at the receiver\n",
                qlonglong(counted), qlonglong(lost.droppedReadback), qlonglong(lost.droppedTiming),
                qlonglong(lost.dropped - lost.droppedReadback - lost.droppedTiming),
                qlonglong(receiver.missingPictures(render.fps())));
    return status == StreamStatus::Live ? 0 : 1;
}

// Polls the header of /dev/shm/ZEVO_External1 from its own thread, as
// another program reads the block: frames written at 72, audio position at
// 88, both read with acquire.
class BlockReader {
public:
    ~BlockReader() { stop(); }
    bool start()
    {
        const int fd = ::shm_open("/ZEVO_External1", O_RDONLY, 0);
        if (fd < 0)
            return false;
        void* map = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        if (map == MAP_FAILED)
            return false;
        header_ = static_cast<const unsigned char*>(map);
        thread_.reset(QThread::create([this] { poll(); }));
        thread_->start();
        return true;
    }
    void stop()
    {
        running_.store(false);
        if (thread_)
            thread_->wait();
        thread_.reset();
        if (header_)
            ::munmap(const_cast<unsigned char*>(header_), 4096);
        header_ = nullptr;
    }
    // Pictures seen and the audio position now; from any thread.
    quint64 pictures() const { return pictures_.load(); }
    quint64 audioPosition() const { return audio_.load(); }

private:
    quint64 load(int offset) const
    {
        return __atomic_load_n(reinterpret_cast<const quint64*>(header_ + offset), __ATOMIC_ACQUIRE);
    }
    void poll()
    {
        quint64 last = load(72);
        while (running_.load()) {
            const quint64 written = load(72);
            if (written != last) {
                pictures_.fetch_add(1);
                last = written;
            }
            audio_.store(load(88));
            QThread::usleep(1000);
        }
    }

    const unsigned char* header_ = nullptr;
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> running_{true};
    std::atomic<quint64> pictures_{0};
    std::atomic<quint64> audio_{0};
};

int runExternal(TimedApplication& app, int seconds)
{
    Production p;
    Engine& engine = p.engine;
    RenderEngine& render = p.render;
    OutputFrames frames(engine, p.cache, render);
    media::OutputManager outputs(engine, render, p.audio, frames);
    engine.setOutputControl(&outputs);

    MovingProgramme moving(engine, p.cache, render);

    OutputConfig config = engine.settings().outputs.config;
    config.external[0].virtualDevice = true;
    config.external[0].useStreamingSettings = true;
    engine.setOutputConfig(config);
    const FunctionResult started = engine.dispatch(QStringLiteral("StartExternal"));
    BlockReader reader;
    if (!started.ok || !reader.start()) {
        std::fprintf(stderr, "bench_media: external output 1 did not open: %s\n", qPrintable(started.message));
        return 1;
    }

    quint64 startPictures = 0;
    quint64 startAudio = 0;
    quint64 startFrame = 0;
    QElapsedTimer window;
    render.start();
    QTimer::singleShot(1000, [&] {
        startPictures = reader.pictures();
        startAudio = reader.audioPosition();
        startFrame = render.frameNumber();
        window.start();
        app.startMeasuring();
        QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    });
    QCoreApplication::exec();
    const double elapsed = double(window.nsecsElapsed()) / 1e9;
    const quint64 pictures = reader.pictures() - startPictures;
    const quint64 audioFrames = reader.audioPosition() - startAudio;
    const quint64 ticks = render.frameNumber() - startFrame;
    reader.stop();
    engine.dispatch(QStringLiteral("StopExternal"));
    p.audio.stop();
    engine.setOutputControl(nullptr);
    std::printf("external output 1 at %dx%d for %.1f s\n", config.streaming.streamSlots[0].quality.width,
                config.streaming.streamSlots[0].quality.height, elapsed);
    std::printf("reader fps: %.2f\n", double(pictures) / elapsed);
    std::printf("audio frames/s: %.0f\n", double(audioFrames) / elapsed);
    std::printf("clock fps: %.2f\n", double(ticks) / elapsed);
    std::printf("gui stall max ms: %.1f\n", app.longestMs());
    return 0;
}

int runFailing(TimedApplication& app, int seconds)
{
    Production p;
    MovingProgramme moving(p.engine, p.cache, p.render);
    OutputFrames frames(p.engine, p.cache, p.render);
    media::OutputManager streams(p.engine, p.render, p.audio, frames);
    p.engine.setOutputControl(&streams);
    setStream(p.engine, QStringLiteral("rtmp://127.0.0.1:%1/live").arg(test::freePort()), QStringLiteral("bench"));
    const FunctionResult started = p.engine.dispatch(QStringLiteral("StartStreaming"), QString(), QStringLiteral("0"));
    if (!started.ok) {
        std::fprintf(stderr, "bench_media: %s\n", qPrintable(started.message));
        return 1;
    }
    QStringList rss;
    p.render.start();
    QElapsedTimer timer;
    timer.start();
    auto* every = new QTimer(&app);
    every->callOnTimeout([&] {
        rss << QString::number(bench::residentMb(), 'f', 1);
        if (rss.size() * 10 >= seconds)
            QCoreApplication::quit();
    });
    every->start(10000);
    QCoreApplication::exec();
    delete every;
    const int attempts = streams.streamInfo(0).attempts;
    p.engine.dispatch(QStringLiteral("StopStreaming"), QString(), QStringLiteral("0"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p.audio.stop();
    p.engine.setOutputControl(nullptr);
    std::printf("stream 1 to a closed port for %.1f s: %d failed attempts, %d outputs left\n",
                double(timer.elapsed()) / 1000.0, attempts, media::LibavOutput::liveCount());
    std::printf("rss MB every 10 s: %s\n", qPrintable(rss.join(QStringLiteral(" -> "))));
    return 0;
}

int runReconnect(int count)
{
    Settings settings;
    settings.display.outputSize = QSize(320, 180);
    auto clock = std::make_shared<ManualClock>();
    Engine engine(clock, settings);
    MediaCache cache(engine, settings.display.outputSize);
    CpuCompositor compositor(cache, settings.display.outputSize);
    RenderEngine render(engine, cache, compositor, settings.display.frameRate);
    media::AudioEngine audio;
    audio.outputsDisabled.store(true);
    OutputFrames frames(engine, cache, render);
    media::OutputManager streams(engine, render, audio, frames);
    setStream(engine, QStringLiteral("rtmp://127.0.0.1:%1/live").arg(test::freePort()), QStringLiteral("bench"));
    QString error;
    if (!streams.startStream(0, error)) {
        std::fprintf(stderr, "bench_media: %s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    QStringList rss;
    QStringList heap;
    for (int failure = 1; failure <= count; ++failure) {
        while (streams.streamInfo(0).retryInMs < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (failure == 20 || failure % std::max(1, count / 4) == 0) {
            rss << QString::number(bench::residentMb(), 'f', 1);
            heap << QString::number(heapMb(), 'f', 1);
        }
        clock->advance(media::OutputManager::kRetryMs);
        streams.runDueRetries();
    }
    streams.stopStream(0);
    std::printf("failures: %d in %.1f s, attempts %d\n", count, double(timer.elapsed()) / 1000.0,
                streams.streamInfo(0).attempts);
    std::printf("rss MB: %s\n", qPrintable(rss.join(QStringLiteral(" -> "))));
    std::printf("heap MB: %s\n", qPrintable(heap.join(QStringLiteral(" -> "))));
    return 0;
}

int runSequence(TimedApplication& app, int count)
{
    Settings settings;
    const QSize size = settings.display.outputSize;
    QTemporaryDir folder;
    for (int n = 0; n < count; ++n) {
        const QString path = folder.filePath(QStringLiteral("frame%1.jpg").arg(n, 4, 10, QLatin1Char('0')));
        if (!movingPicture(size, quint32(n)).convertToFormat(QImage::Format_RGB32).save(path, "JPEG", 90)) {
            std::fprintf(stderr, "bench_media: %s cannot be written\n", qPrintable(path));
            return 1;
        }
    }
    Engine engine(std::make_shared<SteadyClock>(), settings);
    MediaCache cache(engine, size);
    CpuCompositor compositor(cache, size);
    RenderEngine render(engine, cache, compositor, settings.display.frameRate);
    render.setSceneBuilders([&engine] { return engine.programScene(); }, [&engine] { return engine.previewScene(); });
    media::AudioEngine audio;
    audio.outputsDisabled.store(true);
    audio.start(QStringLiteral("none"));
    media::InputSourceManager sources(engine, cache, audio, &render, settings);
    QObject::connect(&render, &RenderEngine::frameTick, &sources, &media::InputSourceManager::onFrame);
    ApiServer api(engine);
    if (!api.start(QStringLiteral("127.0.0.1"), 0)) {
        std::fprintf(stderr, "bench_media: the API server does not start\n");
        return 1;
    }
    QNetworkAccessManager network;
    auto call = [&](const QString& function, const QString& input, const QString& value,
                    const std::function<void()>& done) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("Function"), function);
        if (!input.isEmpty())
            query.addQueryItem(QStringLiteral("Input"), input);
        if (!value.isEmpty())
            query.addQueryItem(QStringLiteral("Value"), value);
        QUrl url(QStringLiteral("http://127.0.0.1:%1/api").arg(api.port()));
        url.setQuery(query);
        QNetworkReply* reply = network.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, &app, [reply, done] {
            if (reply->error() != QNetworkReply::NoError)
                std::fprintf(stderr, "bench_media: %s\n", reply->readAll().constData());
            reply->deleteLater();
            done();
        });
    };
    QElapsedTimer window;
    qint64 playedAt = -1;
    qint64 completedAt = -1;
    quint64 startFrame = 0;
    QUuid key;
    QObject::connect(&render, &RenderEngine::frameTick, &app, [&] {
        const InputItem* item = key.isNull() ? nullptr : engine.input(key);
        if (playedAt >= 0 && completedAt < 0 && item && item->completed) {
            completedAt = window.nsecsElapsed();
            QCoreApplication::quit();
        }
    });
    render.start();
    call(QStringLiteral("AddInput"), QString(), QStringLiteral("ImageSequence|") + folder.filePath("frame0000.jpg"),
         [&] {
             key = engine.lastAddedKey();
             // A second for the first frames, as an operator would wait before playing.
             QTimer::singleShot(1000, [&] {
                 window.start();
                 app.startMeasuring();
                 call(QStringLiteral("Play"), key.toString(QUuid::WithoutBraces), QString(), [&] {
                     playedAt = window.nsecsElapsed();
                     startFrame = render.frameNumber();
                 });
             });
         });
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    audio.stop();
    if (completedAt < 0) {
        std::fprintf(stderr, "bench_media: the sequence did not complete within a minute\n");
        return 1;
    }
    const double seconds = double(completedAt) / 1e9;
    std::printf("image sequence of %d %dx%d JPEG files, %d threads in the pool\n", count, size.width(),
                size.height(), QThreadPool::globalInstance()->maxThreadCount());
    std::printf("sequence seconds: %.2f\n", seconds);
    std::printf("sequence fps: %.2f\n", double(count - 1) / seconds);
    std::printf("clock fps: %.2f\n", double(render.frameNumber() - startFrame) / seconds);
    std::printf("gui stall max ms: %.1f\n", app.longestMs());
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}

int runPresentation(TimedApplication& app, const QString& path)
{
    {
        // A fresh export folder: the folder is named by the file's time.
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime)) {
            std::fprintf(stderr, "bench_media: %s cannot be touched\n", qPrintable(path));
            return 1;
        }
    }
    Production production;
    Engine& engine = production.engine;
    RenderEngine& render = production.render;
    media::InputSourceManager sources(engine, production.cache, production.audio, &render, production.settings);
    QObject::connect(&render, &RenderEngine::frameTick, &sources, &media::InputSourceManager::onFrame);
    QElapsedTimer window;
    qint64 shownAt = -1;
    quint64 startFrame = 0;
    quint64 revision = 0;
    QUuid key;
    QObject::connect(&render, &RenderEngine::frameTick, &app, [&] {
        const InputItem* item = key.isNull() ? nullptr : engine.input(key);
        if (shownAt >= 0 || !item || item->listItems.isEmpty())
            return;
        if (revision == 0) {
            revision = production.cache.frameRevision(key);
            return;
        }
        // The first picture after the list was filled is the first slide.
        if (production.cache.frameRevision(key) != revision) {
            shownAt = window.nsecsElapsed();
            QCoreApplication::quit();
        }
    });
    render.start();
    QTimer::singleShot(1000, [&] {
        window.start();
        app.startMeasuring();
        startFrame = render.frameNumber();
        const FunctionResult added = engine.dispatch(QStringLiteral("AddInput"), QString(),
                                                     QStringLiteral("PowerPoint|") + QFileInfo(path).absoluteFilePath());
        if (!added.ok) {
            std::fprintf(stderr, "bench_media: %s\n", qPrintable(added.message));
            QCoreApplication::quit();
            return;
        }
        key = engine.lastAddedKey();
    });
    QTimer::singleShot(200000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    const quint64 frames = render.frameNumber() - startFrame;
    production.audio.stop();
    const InputItem* item = key.isNull() ? nullptr : engine.input(key);
    if (shownAt < 0 || !item) {
        std::fprintf(stderr, "bench_media: no slide shown (%s)\n", item ? qPrintable(item->mediaError) : "no input");
        return 1;
    }
    const double seconds = double(shownAt) / 1e9;
    std::printf("slides: %d\n", int(item->listItems.size()));
    std::printf("first slide seconds: %.2f\n", seconds);
    std::printf("clock fps: %.2f\n", double(frames) / seconds);
    std::printf("gui stall max ms: %.1f\n", app.longestMs());
    return 0;
}

// The whole machine's CPU ticks from /proc/stat: idle (with I/O wait),
// stolen by the hypervisor, and all of them; zeros where there is none.
struct CpuTicks {
    quint64 idle = 0;
    quint64 steal = 0;
    quint64 total = 0;
};

CpuTicks readCpuTicks()
{
    CpuTicks ticks;
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return ticks;
    const QList<QByteArray> fields = file.readLine().simplified().split(' ');
    // cpu user nice system idle iowait irq softirq steal ...
    if (fields.size() < 9 || fields.at(0) != "cpu")
        return ticks;
    for (int i = 1; i < fields.size() && i <= 8; ++i)
        ticks.total += fields.at(i).toULongLong();
    ticks.idle = fields.at(4).toULongLong() + fields.at(5).toULongLong();
    ticks.steal = fields.at(8).toULongLong();
    return ticks;
}

int runRecord(TimedApplication& app, int seconds, bool alone, const QString& file, bool overlay,
              bool underLoad = false)
{
    QTemporaryDir folder;
    Production p;
    Settings settings = p.settings;
    settings.recording.folder = folder.path();
    settings.recording.hardwareEncoder = false;
    settings.outputs.config.recordingWav = !alone;
    settings.outputs.config.recorder2.enabled = !alone;
    settings.outputs.config.recorder2.format = QStringLiteral("MP3");
    p.engine.setSettings(settings);
    const QSize size = settings.display.outputSize;
    std::optional<MovingProgramme> moving;
    if (file.isEmpty()) {
        moving.emplace(p.engine, p.cache, p.render);
    } else {
        const QUuid input = p.addPlaying(file, 1.0);
        if (input.isNull())
            return 1;
        p.engine.dispatch(QStringLiteral("CutDirect"), input.toString(QUuid::WithoutBraces));
    }
    if (overlay) {
        // A lower third as the Add Input menu makes it, on overlay channel 1.
        if (auto* extras = p.engine.area<extras::ExtrasArea>())
            extras->setTemplateLookup(app::titleTemplateLookup());
        const FunctionResult title = p.engine.dispatch(QStringLiteral("AddInput"), QString(),
                                                       QStringLiteral("Title|tolv.lowerthird.blue"));
        if (!title.ok) {
            std::fprintf(stderr, "bench_media: %s\n", qPrintable(title.message));
            return 1;
        }
        p.engine.dispatch(QStringLiteral("OverlayInput1In"), p.engine.lastAddedKey().toString(QUuid::WithoutBraces));
    }
    OutputFrames frames(p.engine, p.cache, p.render);
    media::Recorder recorder(p.engine, p.render, p.audio, settings);
    media::OutputManager outputs(p.engine, p.render, p.audio, frames);
    media::RecordingRouter router(p.engine, recorder, outputs);
    p.engine.setRecordingControl(&router);
    QObject::connect(&outputs, &media::OutputManager::message, &app,
                     [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    QObject::connect(&recorder, &media::Recorder::message, &app,
                     [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });

    QElapsedTimer window;
    quint64 startFrame = 0;
    QString mp3;
    QString wav;
    QString path;
    double cpuStart = 0.0;
    std::optional<BusyLoops> loops;
    p.render.start();
    if (underLoad)
        QTimer::singleShot(0, [&] { loops.emplace(4); });
    QTimer::singleShot(1000, [&] {
        const FunctionResult started = p.engine.dispatch(QStringLiteral("StartRecording"));
        if (!started.ok) {
            std::fprintf(stderr, "bench_media: %s\n", qPrintable(started.message));
            QCoreApplication::exit(1);
            return;
        }
        path = p.engine.state().recordingStatusText;
        mp3 = p.engine.state().outputs.recording2File;
        wav = outputs.wavPath(1);
        startFrame = p.render.frameNumber();
        window.start();
        cpuStart = processCpuSeconds();
        app.startMeasuring();
        // Every 10 s: the drops so far beside the share of the machine's
        // CPU time the hypervisor took, so that stretches of drops can be
        // told from stretches of a busy host.
        auto* progress = new QTimer(&app);
        progress->callOnTimeout([&, last = readCpuTicks()]() mutable {
            const CpuTicks now = readCpuTicks();
            const double span = double(std::max<quint64>(1, now.total - last.total));
            const media::Recorder::Stats stats = recorder.stats();
            std::fprintf(stderr,
                         "%6.0f s: dropped read-back %lld, timing %lld, encoder queue %lld; queued %d; CPU stolen "
                         "%.0f %%, idle %.0f %%\n",
                         double(window.elapsed()) / 1000.0, qint64(stats.droppedRenderReadback),
                         qint64(stats.droppedRenderTiming), qint64(stats.droppedEncoderQueue), recorder.writerQueue(),
                         100.0 * double(now.steal - last.steal) / span, 100.0 * double(now.idle - last.idle) / span);
            last = now;
        });
        progress->start(10000);
        QTimer::singleShot(seconds * 1000, [&, progress] {
            delete progress;
            p.engine.dispatch(QStringLiteral("StopRecording"));
            QCoreApplication::quit();
        });
    });
    if (QCoreApplication::exec() != 0)
        return 1;
    const double elapsed = double(window.nsecsElapsed()) / 1e9;
    const double cpu = processCpuSeconds() - cpuStart;
    const quint64 ticks = p.render.frameNumber() - startFrame;
    const int busy = loops ? loops->count() : 0;
    const double load = loadAverage();
    loops.reset();
    p.engine.setRecordingControl(nullptr);
    // The programme recording's file and log are finished before the
    // recorder goes.
    const QString dropped = recordingDrops(path);
    p.audio.stop();
    if (underLoad) {
        const QRegularExpressionMatch total = QRegularExpression(QStringLiteral("^DroppedFrames: (\\d+)")).match(dropped);
        std::printf("recording under load %d s: %s dropped, queue peak %d MB\n", seconds,
                    total.hasMatch() ? qPrintable(total.captured(1)) : "?", recordingQueuePeak(path));
        std::printf("%s, busy loops: %d, load: %.1f\n", qPrintable(dropped), busy, load);
        std::printf("clock fps: %.2f\n", double(ticks) / elapsed);
        std::printf("cpu s: %.1f (%.2f cores)\n", cpu, cpu / elapsed);
        return 0;
    }
    std::printf("programme recording %dx%d %.2f%s%s, %.1f s\n", size.width(), size.height(),
                settings.display.frameRate, overlay ? " under a lower third on overlay 1" : "",
                alone ? "" : " with recording 2 as MP3 and a WAV companion", elapsed);
    std::printf("%s\n", qPrintable(dropped));
    // MP3 at 192 kbit/s: 24000 bytes a second; WAV: 192000 after its header.
    if (!alone)
        std::printf("mp3 s: %.1f, wav s: %.1f\n", double(QFileInfo(mp3).size()) / 24000.0,
                    double(QFileInfo(wav).size() - 44) / 192000.0);
    std::printf("clock fps: %.2f\n", double(ticks) / elapsed);
    std::printf("cpu s: %.1f (%.2f cores)\n", cpu, cpu / elapsed);
    std::printf("gui stall max ms: %.1f\n", app.longestMs());
    return 0;
}

int runMulti(TimedApplication& app, int seconds)
{
    QTemporaryDir folder;
    Production p;
    Settings settings = p.settings;
    settings.recording.folder = folder.path();
    settings.outputs.config.razuzOvurov.sources = {QStringLiteral("Output1"), QStringLiteral("Output2")};
    settings.outputs.config.razuzOvurov.hardwareEncoder = false;
    p.engine.setSettings(settings);
    const QSize size = settings.display.outputSize;
    MovingProgramme moving(p.engine, p.cache, p.render);
    OutputFrames frames(p.engine, p.cache, p.render);
    media::OutputManager outputs(p.engine, p.render, p.audio, frames);
    p.engine.setOutputControl(&outputs);
    QObject::connect(&outputs, &media::OutputManager::message, &app,
                     [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });

    QElapsedTimer window;
    quint64 startFrame = 0;
    double startMb = 0.0;
    double startHeapMb = 0.0;
    QList<media::OutputManager::McRow> rows;
    QList<qint64> written;
    p.render.start();
    QTimer::singleShot(1000, [&] {
        const FunctionResult started = p.engine.dispatch(QStringLiteral("StartRazuzOvurov"));
        if (!started.ok) {
            std::fprintf(stderr, "bench_media: %s\n", qPrintable(started.message));
            QCoreApplication::exit(1);
            return;
        }
        startFrame = p.render.frameNumber();
        window.start();
        app.startMeasuring();
        QTimer::singleShot(2000, [&] {
            startMb = bench::residentMb();
            startHeapMb = heapMb();
        });
        QTimer::singleShot(seconds * 1000, [&] {
            rows = outputs.razuzOvurovRows();
            for (media::EncodeSession* session : outputs.findChildren<media::EncodeSession*>())
                written << session->output.stats().framesWritten;
            QCoreApplication::quit();
        });
    });
    if (QCoreApplication::exec() != 0)
        return 1;
    const double elapsed = double(window.nsecsElapsed()) / 1e9;
    const quint64 ticks = p.render.frameNumber() - startFrame;
    const double endMb = bench::residentMb();
    const double endHeapMb = heapMb();
    p.engine.dispatch(QStringLiteral("StopRazuzOvurov"));
    std::printf("multi-recorder of outputs 1 and 2, %dx%d %.2f, %.1f s\n", size.width(), size.height(),
                settings.display.frameRate, elapsed);
    const double due = elapsed * settings.display.frameRate;
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 frames = written.value(i);
        std::printf("%s: %lld written, %lld dropped, %.2f %% of the frames due missing\n",
                    qPrintable(rows.at(i).name), static_cast<long long>(frames),
                    static_cast<long long>(rows.at(i).dropped), std::max(0.0, 100.0 * (due - double(frames)) / due));
    }
    std::printf("rss MB: %.1f -> %.1f\n", startMb, endMb);
    std::printf("heap MB: %.1f -> %.1f\n", startHeapMb, endHeapMb);
    std::printf("clock fps: %.2f\n", double(ticks) / elapsed);
    std::printf("gui stall max ms: %.1f\n", app.longestMs());
    // The files are finished before the manager goes.
    QElapsedTimer wait;
    wait.start();
    while (!outputs.razuzOvurovRows().isEmpty() && wait.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    p.engine.setOutputControl(nullptr);
    p.audio.stop();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The event loop the program runs.
    platform::preferPlainEventLoop();
    TimedApplication app(argc, argv);
    // The engine gets the application's feature areas and the sources their
    // input kinds, as in the program.
    app::installStandardAreas();
    app::installStandardSourceKinds();
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("delay")) {
        bool ok = false;
        const int seconds = args.at(2).toInt(&ok);
        return ok && seconds >= 1 ? runDelay(app, seconds) : usage();
    }
    if ((args.size() == 4
         || (args.size() == 5 && (args.at(4) == QLatin1String("alone") || args.at(4) == QLatin1String("underload"))))
        && args.at(1) == QLatin1String("stream")) {
        bool ok = false;
        const int seconds = args.at(3).toInt(&ok);
        return ok && seconds >= 1 ? runStream(app, args.at(2), seconds, args.size() == 5 && args.at(4) == QLatin1String("alone"),
                                                args.size() == 5 && args.at(4) == QLatin1String("underload")) : usage();
    }
    if (args.size() == 3 && args.at(1) == QLatin1String("external")) {
        bool ok = false;
        const int seconds = args.at(2).toInt(&ok);
        return ok && seconds >= 1 ? runExternal(app, seconds) : usage();
    }
    if ((args.size() == 3 || (args.size() >= 4 && args.size() <= 6 && args.at(3) == QLatin1String("alone")))
        && (args.size() < 6 || args.at(5) == QLatin1String("overlay")) && args.at(1) == QLatin1String("record")) {
        bool ok = false;
        const int seconds = args.at(2).toInt(&ok);
        return ok && seconds >= 1 ? runRecord(app, seconds, args.size() >= 4, args.size() >= 5 ? args.at(4) : QString(),
                                              args.size() == 6)
                                  : usage();
    }
    if ((args.size() == 3 || args.size() == 4) && args.at(1) == QLatin1String("underload")) {
        bool ok = false;
        const int seconds = args.at(2).toInt(&ok);
        return ok && seconds >= 1 ? runRecord(app, seconds, true, args.size() == 4 ? args.at(3) : QString(), false, true)
                                  : usage();
    }
    if (args.size() == 3 && args.at(1) == QLatin1String("multi")) {
        bool ok = false;
        const int seconds = args.at(2).toInt(&ok);
        return ok && seconds >= 1 ? runMulti(app, seconds) : usage();
    }
    if (args.size() == 3 && args.at(1) == QLatin1String("failing")) {
        bool ok = false;
        const int seconds = args.at(2).toInt(&ok);
        return ok && seconds >= 10 ? runFailing(app, seconds) : usage();
    }
    if (args.size() == 3 && args.at(1) == QLatin1String("reconnect")) {
        bool ok = false;
        const int count = args.at(2).toInt(&ok);
        return ok && count >= 20 ? runReconnect(count) : usage();
    }
    if (args.size() == 3 && args.at(1) == QLatin1String("presentation"))
        return runPresentation(app, args.at(2));
    if (args.size() >= 2 && args.size() <= 3 && args.at(1) == QLatin1String("sequence")) {
        bool ok = true;
        const int count = args.size() == 3 ? args.at(2).toInt(&ok) : 120;
        return ok && count >= 2 ? runSequence(app, count) : usage();
    }
    if (args.size() < 5 || args.at(1) != QLatin1String("files"))
        return usage();
    bool countOk = false;
    bool secondsOk = false;
    bool rateOk = true;
    const int count = args.at(3).toInt(&countOk);
    const int seconds = args.at(4).toInt(&secondsOk);
    const double rate = args.size() > 5 ? args.at(5).toDouble(&rateOk) : 1.0;
    if (!countOk || !secondsOk || !rateOk || count < 1 || seconds < 1 || rate < 0.1 || rate > 4.0)
        return usage();
    return runFiles(app, args.at(2), count, seconds, rate);
}
