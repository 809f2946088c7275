// bench_replay [SECONDS] [PARTS]: the replay recordings, playback and
// export. PARTS is a comma-separated choice of "files", "encode", "record",
// "export" and "tick" (all when not given). Prints one line each:
//   replay encode 1920x1080 <HQ|SQ|LQ>: <ms> ms per picture, <kB> kB, JPEG quality <q>
// (a moving synthetic picture through the recorder's JPEG encoder, median of
// 7 runs of 10 pictures);
//   replay record <cameras>x1920x1080 <rate> SQ <threads> threads: frames <F>, encoded <E>, dropped <D>, missed <M>, GUI tick <ms> ms
// for 1 camera at 59.94p, 2 cameras at 59.94p and 1 camera at 29.97p: SECONDS
// (60 when not given) of frame ticks at the replay rate, paced in real time
// on the engine's manual clock, each camera's input showing a new moving
// picture at every tick, recorded to a temporary folder; the counts are
// summed over the cameras, GUI tick is the median of the recorder's work per
// tick on the GUI thread;
//   replay index: vidx <magic> <version> <width> <height> <fps field>, aidx <magic> <version> <channels> <rate> <fps field>
// (the two index headers as written for a 1920x1080 59.94 segment and a
// stereo sound segment);
//   replay names: <segmentBaseName(1740924309000, 3)> <storageFolder("/s", "/fast")>
// (in the machine's time zone: run with TZ=UTC for the reference);
//   replay reader frameAt: <us> us per look-up over <N> records
// (one hour of 59.94 records in three segments, median of 7 runs);
//   replay export avi 1920x1080 59.94p: <x> x real time, <MB> MB
//   replay export mp4 1920x1080 59.94p MP4High <cores> cores: <x> x real time
// (a 60 s 1080p59.94 HQ recording of one camera with its own stereo sound,
// written by the storage writers into a temporary folder, exported with the
// camera's sound; the AVI line the whole minute, the MP4 line its first
// 10 s; median of 5 runs; cores as the process may use them, so run it
// under taskset -c 0-7 and 0-1 for the goals);
//   replay tick 2 channels + queue of 20 items: <us> us per frame
// (channel A playing a queue of 20 one-second items with fades between
// them, channel B playing at half speed, 1200 frames at 59.94 on the
// engine's manual clock, median of 5 runs);
//   replay player seek 1080p: <ms> ms from SetPosition to picture
// (SetPosition on replay input A to 21 places spread over the recorded
// minute of the export lines, each until the player's picture of it is
// decoded; the median);
//   replay player 2 channels 0.5x: <ms> ms GUI time per frame
// (channels A and B playing the minute at half speed on their own, with the
// camera's sound time-stretched, 600 frames at 59.94 on the engine's manual
// clock; the player's frame tick on the GUI thread, decoding waited for
// between frames and not counted; the median).
// Goals: with eight cores 2 cameras at 1080p59.94 SQ drop nothing; with two
// cores 1 camera at 1080p29.97 drops nothing; the GUI tick stays under 2 ms;
// frameAt under 20 us; AVI export at least 10 x real time on one core; MP4
// at least 1 x real time with eight cores and 0.3 x with two; the replay
// tick under 50 us per frame; a seek shows its picture within 50 ms and the
// player's GUI work stays under 1 ms per frame (two cores). Exits with 0.
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/area.h"
#include "engine/model/replaytext.h"
#include "engine/tests/enginefixture.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "render/renderengine.h"
#include "render/tests/fakecompositor.h"
#include "replay/replayarea.h"
#include "replay/recordings/replayexporter.h"
#include "replay/replayplayer.h"
#include "replay/recordings/replayreader.h"
#include "replay/recordings/replayrecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

using namespace tolv;
using namespace tolv::replay;

constexpr int kRuns = 7;
const QSize kFull(1920, 1080);

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// A textured picture with shapes that move with `step`, so that no two
// steps give the same picture and the encoder sees detail.
QImage movingPicture(int step, int camera)
{
    static const QImage texture = [] {
        QImage image(kFull, QImage::Format_RGBA8888_Premultiplied);
        std::mt19937 random(7);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int noise = int(random() % 24);
                line[x] = qToLittleEndian(quint32(0xff000000u | quint32((x / 8 + noise) & 0xff) << 16 |
                                                  quint32((y / 5 + noise) & 0xff) << 8 | quint32((x + y) / 12 & 0xff)));
            }
        }
        return image;
    }();
    QImage image = texture.copy();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 6; ++k) {
        const double phase = step * 0.05 + k + camera;
        painter.setBrush(QColor::fromHsv((k * 60 + step) % 360, 200, 230));
        painter.drawEllipse(QPointF(960 + 700 * std::sin(phase), 540 + 380 * std::cos(phase * 1.3)), 160, 120);
    }
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Sans"), 64));
    painter.drawText(QRect(80, 80, 900, 120), QStringLiteral("Replay %1").arg(step));
    return image;
}

void encodeLines()
{
    std::vector<QImage> pictures;
    for (int i = 0; i < 10; ++i)
        pictures.push_back(movingPicture(i * 3, 0));
    for (const char* name : {"HQ", "SQ", "LQ"}) {
        const int quality = jpegQuality(QString::fromLatin1(name));
        std::vector<double> times;
        qint64 bytes = 0;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            bytes = 0;
            for (const QImage& picture : pictures)
                bytes += encodeJpeg(picture, quality).size();
            times.push_back(double(timer.nsecsElapsed()) / 1e6 / double(pictures.size()));
        }
        std::printf("replay encode 1920x1080 %s: %.2f ms per picture, %.0f kB, JPEG quality %d\n", name,
                    median(times), double(bytes) / double(pictures.size()) / 1000.0, quality);
        std::fflush(stdout);
    }
}

void recordLine(int cameras, const QString& rate, double seconds)
{
    QTemporaryDir dir;
    test::Rig rig;
    MediaCache cache(rig.engine, kFull);
    test::RecordingCompositor compositor;
    RenderEngine render(rig.engine, cache, compositor, frameRateValue(rate));
    OutputFrames frames(rig.engine, cache, render);
    test::ManualBlockClock audioClock;
    media::AudioEngine audio(std::make_shared<test::FakeOutputs>(), audioClock.function());
    if (!rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Replay|") + dir.path()).ok) {
        std::fprintf(stderr, "no replay session\n");
        return;
    }
    ReplaySessionConfig& config = rig.state().replay.config;
    config.frameRate = rate;
    config.quality = QStringLiteral("SQ");
    config.buffer = 1;
    config.cameras = {};
    QList<QUuid> keys;
    for (int k = 0; k < cameras; ++k) {
        keys << rig.add(QStringLiteral("Cam %1").arg(k + 1), InputType::Camera);
        config.cameras[size_t(k)] = ReplayCameraSource{ReplayCameraSource::Input, keys.last(), 1};
    }
    cache.sync();
    // Sixty pictures per camera, shown in turn.
    std::vector<std::vector<QImage>> pictures{size_t(cameras)};
    for (int k = 0; k < cameras; ++k) {
        for (int i = 0; i < 60; ++i)
            pictures[size_t(k)].push_back(movingPicture(i, k));
    }
    ReplayRecorder recorder(rig.engine, render, cache, frames, audio);
    recorder.setFreeSpace([](const QString&) { return qint64(1) << 50; });
    QString error;
    if (!recorder.start(QString(), &error)) {
        std::fprintf(stderr, "start: %s\n", qPrintable(error));
        return;
    }
    const double interval = 1000.0 / frameRateValue(rate);
    const qint64 ticks = qint64(seconds * 1000.0 / interval);
    std::vector<double> tickMs;
    tickMs.reserve(size_t(ticks));
    QElapsedTimer wall;
    wall.start();
    for (qint64 i = 0; i < ticks; ++i) {
        rig.clock->set(qint64(std::ceil(double(i) * interval)));
        for (int k = 0; k < cameras; ++k) {
            cache.setLiveFrame(keys.at(k), pictures[size_t(k)][size_t(i % 60)]);
        }
        cache.pollLiveFrames();
        QElapsedTimer timer;
        timer.start();
        emit render.frameTick();
        tickMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
        const qint64 dueNs = std::llround(double(i + 1) * interval * 1e6);
        const qint64 waitNs = dueNs - wall.nsecsElapsed();
        if (waitNs > 0)
            QThread::usleep(quint64(waitNs / 1000));
    }
    recorder.stop();
    qint64 sum[5] = {};
    for (const ReplayRecorder::CameraStats& stats : recorder.stats()) {
        sum[0] += stats.frames;
        sum[1] += stats.encoded;
        sum[2] += stats.dropped;
        sum[3] += stats.missed;
    }
    std::printf("replay record %dx1920x1080 %s SQ %d threads: frames %lld, encoded %lld, dropped %lld, missed %lld, "
                "GUI tick %.3f ms\n",
                cameras, qPrintable(rate), recorder.encoderPool().maxThreadCount(), static_cast<long long>(sum[0]),
                static_cast<long long>(sum[1]), static_cast<long long>(sum[2]), static_cast<long long>(sum[3]),
                median(tickMs));
    std::fflush(stdout);
}

template <typename T>
T at(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

QByteArray head(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(24) : QByteArray(24, '\0');
}

void indexLine()
{
    QTemporaryDir dir;
    VideoSegmentWriter video;
    AudioSegmentWriter sound;
    const QString vidx = dir.path() + QStringLiteral("/data/v.mjpg.vidx");
    const QString aidx = dir.path() + QStringLiteral("/data/a.wav.aidx");
    video.open(dir.path() + QStringLiteral("/v.mjpg"), vidx, kFull, 59.94, nullptr);
    sound.open(dir.path() + QStringLiteral("/a.wav"), aidx, 2, nullptr);
    video.close();
    sound.close();
    const QByteArray v = head(vidx);
    const QByteArray a = head(aidx);
    std::printf("replay index: vidx %s %d %d %d %d, aidx %s %d %d %d %d\n", v.left(4).constData(), at<qint32>(v, 4),
                at<qint32>(v, 8), at<qint32>(v, 12), at<qint32>(v, 16), a.left(4).constData(), at<qint32>(a, 4),
                at<qint32>(a, 8), at<qint32>(a, 12), at<qint32>(a, 16));
    std::printf("replay names: %s %s\n", qPrintable(segmentBaseName(1740924309000, 3)),
                qPrintable(storageFolder(QStringLiteral("/s"), QStringLiteral("/fast"))));
    std::fflush(stdout);
}

void readerLine()
{
    QTemporaryDir dir;
    const double interval = 1000.0 / 59.94;
    const qint64 start = 1740924309000;
    const qint64 records = qint64(3600.0 * 59.94);
    const QByteArray picture(1, 'x');
    // Three 20-minute segments of camera 1 written as the recorder writes them.
    for (int segment = 0; segment < 3; ++segment) {
        const qint64 segmentStart = start + segment * kSegmentMs;
        const QString base = segmentBaseName(segmentStart, 1);
        VideoSegmentWriter writer;
        writer.open(dir.path() + u'/' + base + QStringLiteral(".mjpg"),
                    dataFolder(dir.path()) + u'/' + base + QStringLiteral(".mjpg.vidx"), kFull, 59.94, nullptr);
        // A picture every half second, repeats between; a segment starts with a picture.
        const qint64 begin = segment * records / 3;
        for (qint64 i = begin; i < (segment + 1) * records / 3; ++i)
            writer.append(start + std::llround(double(i) * interval),
                          i == begin || i % 30 == 0 ? picture : QByteArray());
    }
    ReplayReader reader(dir.path());
    reader.refresh();
    std::mt19937 random(11);
    std::vector<qint64> times(100000);
    for (qint64& t : times)
        t = start + qint64(random() % quint32(3600000));
    std::vector<double> perLookup;
    qint64 check = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (qint64 t : times)
            check += reader.frameAt(1, t).ms;
        perLookup.push_back(double(timer.nsecsElapsed()) / 1e3 / double(times.size()));
    }
    std::printf("replay reader frameAt: %.3f us per look-up over %lld records\n", median(perLookup),
                static_cast<long long>(reader.framesOf(1)));
    if (check == 0)
        std::printf("(no records found)\n");
    std::fflush(stdout);
}

// One camera's 60 s recording at 1080p59.94 HQ with its own stereo sound.
struct Recording {
    QTemporaryDir dir;
    QString folder = dir.path() + QStringLiteral("/session");
    qint64 start = 1740924309000;
    qint64 bytes = 0;

    explicit Recording(double seconds)
    {
        const double interval = 1000.0 / 59.94;
        std::vector<QByteArray> pictures;
        for (int i = 0; i < 60; ++i)
            pictures.push_back(encodeJpeg(movingPicture(i, 0), jpegQuality(QStringLiteral("HQ"))));
        const QString video = segmentBaseName(start, 1);
        VideoSegmentWriter writer;
        writer.open(folder + u'/' + video + QStringLiteral(".mjpg"),
                    dataFolder(folder) + u'/' + video + QStringLiteral(".mjpg.vidx"), kFull, 59.94, nullptr);
        const qint64 frames = std::llround(seconds * 59.94);
        for (qint64 i = 0; i < frames; ++i) {
            const QByteArray& picture = pictures[size_t(i % 60)];
            writer.append(start + std::llround(double(i) * interval), picture);
            bytes += picture.size();
        }
        AudioSegmentWriter sound;
        sound.open(folder + u'/' + video + QStringLiteral(".wav"),
                   dataFolder(folder) + u'/' + video + QStringLiteral(".wav.aidx"), 2, nullptr);
        std::vector<float> block(960);
        for (qint64 done = 0; done < qint64(seconds * kSoundRate); done += 480) {
            for (int i = 0; i < 480; ++i)
                block[size_t(2 * i)] = block[size_t(2 * i + 1)] = 0.25f * float(std::sin(double(done + i) * 0.05));
            sound.append(block.data(), 480, double(start) + double(done) / 48.0);
        }
    }
};

// Seconds of one export of the first `seconds` of the recording, and the
// size of its file; the file is removed.
double exportOnce(const Recording& recording, const QString& quality, double seconds, qint64* fileBytes)
{
    ReplayExporter::Job job;
    job.sessionFolder = recording.folder;
    job.config.frameRate = QStringLiteral("59.94p");
    ReplayEvent event;
    event.id = 1;
    event.inMs = recording.start;
    event.outMs = recording.start + qint64(seconds * 1000.0);
    event.cameras = 1;
    job.events = {event};
    job.quality = quality;
    job.audioSource = QStringLiteral("Follow");
    job.name = QStringLiteral("bench");
    ReplayExporter exporter;
    QEventLoop loop;
    bool ok = false;
    QString message;
    QStringList files;
    QObject::connect(&exporter, &ReplayExporter::finished, &loop,
                     [&](bool done, const QString& text, const QStringList& written) {
                         ok = done;
                         message = text;
                         files = written;
                         loop.quit();
                     });
    QElapsedTimer timer;
    timer.start();
    if (!exporter.start(job, &message)) {
        std::fprintf(stderr, "export: %s\n", qPrintable(message));
        return 0;
    }
    loop.exec();
    const double elapsed = double(timer.nsecsElapsed()) / 1e9;
    if (!ok || files.isEmpty()) {
        std::fprintf(stderr, "export: %s\n", qPrintable(message));
        return 0;
    }
    *fileBytes = QFileInfo(files.first()).size();
    for (const QString& file : files)
        QFile::remove(file);
    return elapsed;
}

void exportLines()
{
    const Recording recording(60.0);
    for (const bool mp4 : {false, true}) {
        const double seconds = mp4 ? 10.0 : 60.0;
        std::vector<double> times;
        qint64 bytes = 0;
        for (int run = 0; run < 5; ++run)
            times.push_back(exportOnce(recording, mp4 ? QStringLiteral("MP4High") : QStringLiteral("Avi"), seconds,
                                       &bytes));
        const double t = median(times);
        const double realTime = t > 0 ? seconds / t : 0;
        if (mp4)
            std::printf("replay export mp4 1920x1080 59.94p MP4High %d cores: %.2f x real time\n",
                        QThread::idealThreadCount(), realTime);
        else
            std::printf("replay export avi 1920x1080 59.94p: %.1f x real time, %.0f MB\n", realTime,
                        double(bytes) / 1e6);
        std::fflush(stdout);
    }
}

void tickLine()
{
    QTemporaryDir dir;
    test::Rig rig;
    if (!rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Replay|") + dir.path()).ok) {
        std::fprintf(stderr, "no replay session\n");
        return;
    }
    ReplayArea& area = *rig.engine.area<ReplayArea>();
    ReplayState& replay = rig.state().replay;
    const qint64 first = 1740924309000;
    const double interval = 1000.0 / 59.94;
    const int frames = 1200;
    std::vector<double> perFrame;
    for (int run = 0; run < 5; ++run) {
        replay.firstMs = first;
        replay.lastMs = first + 3'600'000;
        replay.live = false;
        replay.channelMode = QStringLiteral("A");
        replay.loop = true;
        QList<ReplayPlayItem> items;
        for (int i = 0; i < 20; ++i)
            items.append(ReplayPlayItem{i, 1 + i % 8, first + i * 2000, first + i * 2000 + 1000, 1.0});
        area.replayPlayQueue(0, items, false, Origin::External);
        ReplayChannel& b = replay.channels[1];
        b.positionMs = first + 1000;
        b.speed = 0.5;
        b.playing = true;
        const qint64 base = qint64(run) * 100'000;
        bool moved = false;
        area.tick(TickStep::BeforeFade, base, moved);
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= frames; ++i)
            area.tick(TickStep::BeforeFade, base + std::llround(double(i) * interval), moved);
        perFrame.push_back(double(timer.nsecsElapsed()) / 1e3 / frames);
    }
    std::printf("replay tick 2 channels + queue of 20 items: %.2f us per frame\n", median(perFrame));
    std::fflush(stdout);
}

void playerLines()
{
    const Recording recording(60.0);
    test::Rig rig;
    MediaCache cache(rig.engine, kFull);
    test::RecordingCompositor compositor;
    RenderEngine render(rig.engine, cache, compositor, 59.94);
    test::ManualBlockClock audioClock;
    media::AudioEngine audio(std::make_shared<test::FakeOutputs>(), audioClock.function());
    if (!rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Replay|") + recording.folder).ok) {
        std::fprintf(stderr, "no replay session\n");
        return;
    }
    ReplayState& replay = rig.state().replay;
    replay.config.frameRate = QStringLiteral("59.94p");
    replay.config.audioSource = QStringLiteral("Camera1");
    replay.firstMs = recording.start;
    replay.lastMs = recording.start + 59'900;
    replay.channelMode = QStringLiteral("A");
    ReplayReader reader(recording.folder);
    reader.refresh();
    ReplayPlayer player(rig.engine, render, cache, audio, reader);
    const QString inputA = replay.inputA.toString(QUuid::WithoutBraces);

    std::vector<double> seeks;
    qint64 clock = 0;
    for (int i = 0; i < 21; ++i) {
        const qint64 at = 1000 + qint64(i) * 2777;
        QElapsedTimer timer;
        timer.start();
        rig.engine.dispatch(QStringLiteral("SetPosition"), inputA, QString::number(at));
        clock += 17;
        rig.clock->set(clock);
        emit render.frameTick();
        player.decodePool().waitForDone();
        seeks.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("replay player seek 1080p: %.1f ms from SetPosition to picture\n", median(seeks));
    std::fflush(stdout);

    replay.audioBelow100 = true;
    for (int c = 0; c < 2; ++c) {
        ReplayChannel& ch = replay.channels[size_t(c)];
        ch.camera = 1;
        ch.speed = 0.5;
        ch.playing = true;
        ch.positionMs = recording.start + 1000 + c * 20'000;
    }
    const double interval = 1000.0 / 59.94;
    const qint64 base = clock + 1000;
    std::vector<double> perFrame;
    for (int i = 0; i < 600; ++i) {
        for (int c = 0; c < 2; ++c)
            replay.channels[size_t(c)].positionMs = recording.start + 1000 + c * 20'000 + std::llround(i * interval * 0.5);
        rig.clock->set(base + std::llround(i * interval));
        QElapsedTimer timer;
        timer.start();
        player.onTick();
        perFrame.push_back(double(timer.nsecsElapsed()) / 1e6);
        player.decodePool().waitForDone();
    }
    std::printf("replay player 2 channels 0.5x: %.3f ms GUI time per frame\n", median(perFrame));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    const double seconds = argc > 1 ? std::max(1.0, QString::fromLocal8Bit(argv[1]).toDouble()) : 60.0;
    const QStringList parts = argc > 2 ? QString::fromLocal8Bit(argv[2]).split(u',')
                                       : QStringList{"files", "encode", "record", "export", "tick", "player"};
    if (parts.contains(QLatin1String("files"))) {
        indexLine();
        readerLine();
    }
    if (parts.contains(QLatin1String("encode")))
        encodeLines();
    if (parts.contains(QLatin1String("record"))) {
        recordLine(1, QStringLiteral("59.94p"), seconds);
        recordLine(2, QStringLiteral("59.94p"), seconds);
        recordLine(1, QStringLiteral("29.97p"), seconds);
    }
    if (parts.contains(QLatin1String("export")))
        exportLines();
    if (parts.contains(QLatin1String("tick")))
        tickLine();
    if (parts.contains(QLatin1String("player")))
        playerLines();
    return 0;
}
