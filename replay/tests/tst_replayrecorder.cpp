// The replay recorder on the engine's manual clock, with the media cache and
// the output frames fed by hand: frame slots and the slots missed between
// ticks, repeats for an unchanged picture revision and for pixel-identical
// output frames, the encoding buffer's limit, writing in slot order, the
// 20-minute rollover, refusals at start, the master sound's channels, a
// write failure and the disk check, the session log, and the deletion of
// the oldest recordings (this session's own files, found by name).
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/tests/enginefixture.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "render/renderengine.h"
#include "render/tests/fakecompositor.h"
#include "replay/replayarea.h"
#include "replay/recordings/replayreader.h"
#include "replay/recordings/replayrecorder.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using namespace tolv::replay;

namespace tolv::replay {

// Completes a slot of a camera the way an encoding task does.
struct ReplayRecorderTestAccess {
    static void complete(ReplayRecorder& recorder, int index, qint64 seq, qint64 ms, const QByteArray& jpeg)
    {
        ReplayRecorder::complete(*recorder.cams_.at(index), seq, ReplayRecorder::Pending{ms, jpeg, false, false});
    }
};

} // namespace tolv::replay

namespace {

const QSize kSize(160, 90);

QImage picture(int shade)
{
    QImage image(kSize, QImage::Format_RGBA8888_Premultiplied);
    image.fill(QColor(shade % 256, (shade * 7) % 256, 40));
    return image;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A production with a replay session whose cameras the test sets, the
// render side and the audio engine built as the start-up builds them.
struct Studio {
    QTemporaryDir dir;
    test::Rig rig;
    MediaCache cache{rig.engine, kSize};
    test::RecordingCompositor compositor;
    RenderEngine render{rig.engine, cache, compositor, 25.0};
    OutputFrames frames{rig.engine, cache, render};
    test::ManualBlockClock audioClock;
    media::AudioEngine audio{std::make_shared<test::FakeOutputs>(), audioClock.function()};
    std::unique_ptr<ReplayRecorder> recorder;
    QUuid cam1 = rig.add(QStringLiteral("Cam 1"), InputType::Camera);
    qint64 startMs = 0;

    explicit Studio(const QString& rate = QStringLiteral("25p"))
    {
        const FunctionResult opened =
            rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Replay|") + folder());
        if (!opened.ok)
            qFatal("replay session: %s", qPrintable(opened.message));
        ReplaySessionConfig& c = config();
        c.width = kSize.width();
        c.height = kSize.height();
        c.frameRate = rate;
        c.cameras = {};
        c.cameras[0].kind = ReplayCameraSource::Input;
        c.cameras[0].inputKey = cam1;
        cache.sync();
        recorder = std::make_unique<ReplayRecorder>(rig.engine, render, cache, frames, audio);
        recorder->setFreeSpace([](const QString&) { return qint64(1) << 40; });
    }

    QString folder() const { return dir.path() + QStringLiteral("/Game"); }
    ReplaySessionConfig& config() { return rig.state().replay.config; }
    QString logPath() const { return dir.path() + QStringLiteral("/session.log"); }
    QString log() const { return QString::fromUtf8(readAll(logPath())); }

    void start()
    {
        rig.clock->set(0);
        startMs = replaySession(rig.engine)->replayNowMs();
        QString error;
        if (!recorder->start(logPath(), &error))
            qFatal("start: %s", qPrintable(error));
    }
    // A new picture on input camera 1.
    void show(int shade)
    {
        cache.setLiveFrame(cam1, picture(shade));
        cache.pollLiveFrames();
    }
    // One frame tick at ms after the start.
    void tickAt(qint64 ms)
    {
        rig.clock->set(ms);
        emit render.frameTick();
    }
    ReplayRecorder::CameraStats stats(int index = 0) const { return recorder->stats().at(index); }
    QString videoIndex(qint64 ms, int number) const
    {
        return dataFolder(folder()) + u'/' + segmentBaseName(ms, number) + QStringLiteral(".mjpg.vidx");
    }
};

// A studio whose frame clock reads the replay clock's manual time, with
// its first camera on an input or on the programme output; show sets the
// picture the next tick takes, at sets both clocks.
struct ClockedStudio {
    explicit ClockedStudio(bool onOutput) : output(onOutput)
    {
        if (output)
            studio.config().cameras[0] = ReplayCameraSource{ReplayCameraSource::Output, QUuid(), 1};
        studio.render.setTimeSource([this] { return renderNs; });
        studio.start();
    }
    void show(int shade)
    {
        if (output)
            studio.compositor.picture = picture(shade * 20);
        else
            studio.show(shade * 20);
    }
    void at(qint64 ms)
    {
        studio.rig.clock->set(ms);
        renderNs = ms * 1000000;
    }

    Studio studio;
    bool output = false;
    qint64 renderNs = 0;
};

// Records of camera `number` as the reader sees them: (time, offset) pairs.
QList<QPair<qint64, qint64>> recordsOf(const QString& folder, int number)
{
    ReplayReader reader(folder);
    reader.refresh();
    QList<QPair<qint64, qint64>> out;
    qint64 first = 0;
    qint64 last = 0;
    reader.range(&first, &last);
    qint64 ms = first;
    for (qint64 i = 0; i < reader.framesOf(number); ++i) {
        const FrameRef ref = reader.frameAt(number, ms);
        out << qMakePair(ref.ms, ref.offset);
        // The next record: the first one after this one.
        qint64 next = ref.ms + 1;
        while (reader.frameAt(number, next).ms == ref.ms && next <= last)
            ++next;
        ms = next;
    }
    return out;
}

} // namespace

class ReplayRecorderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    }
    void missedSlotsBetweenTicks();
    void slotsOfTicksCaughtUpInAJob_data();
    void slotsOfTicksCaughtUpInAJob();
    void slotsOfTicksRiddenOutAfterAHold_data();
    void slotsOfTicksRiddenOutAfterAHold();
    void repeatsForUnchangedRevision();
    void repeatsForIdenticalOutputFrames();
    void bufferLimitDrops();
    void writtenInSlotOrder();
    void rolloverAfterTwentyMinutes();
    void refusals();
    void masterChannels_data();
    void masterChannels();
    void theLogKeepsNamesAsTheyAre();
    void writeFailureStops();
    void diskThreshold_data();
    void diskThreshold();
    void deleteOldest();
};

void ReplayRecorderTest::missedSlotsBetweenTicks()
{
    Studio studio(QStringLiteral("59.94p"));
    studio.start();
    QList<qint64> slotTimes;
    for (int k = 0; k <= 10; ++k) {
        studio.show(k);
        studio.tickAt(33 * k);
        const qint64 slot = qint64(std::floor(33.0 * k / (1000.0 / 59.94)));
        slotTimes << studio.startMs + std::llround(slot * 1000.0 / 59.94);
    }
    // A second tick in the same slot takes nothing.
    studio.show(99);
    studio.tickAt(331);
    studio.recorder->stop();
    const ReplayRecorder::CameraStats stats = studio.stats();
    QCOMPARE(stats.frames, qint64(11));
    QCOMPARE(stats.encoded, qint64(11));
    QCOMPARE(stats.missed, qint64(9)); // slots 2, 4, ..., 18
    QCOMPARE(stats.dropped, qint64(0));
    QCOMPARE(stats.name, QStringLiteral("Cam 1"));
    QList<qint64> written;
    for (const auto& record : recordsOf(studio.folder(), 1))
        written << record.first;
    QCOMPARE(written, slotTimes);
    QVERIFY(studio.log().contains(QStringLiteral("StopRecording Camera1: Frames 11, Encoded 11, Dropped Frames "
                                                 "DueToCPUOrDisk 0, SourceTooSlow 9, SourceTooFast 0, AVSync 0, ")));
}

void ReplayRecorderTest::slotsOfTicksCaughtUpInAJob_data()
{
    QTest::addColumn<bool>("output");
    QTest::newRow("input camera") << false;
    QTest::newRow("output camera") << true;
}

void ReplayRecorderTest::slotsOfTicksCaughtUpInAJob()
{
    // A window's job holds the GUI thread over three slots: the ticks the
    // frame clock draws inside it fill them, each with the picture of its
    // own tick, in order, as full ticks would; none is missed or repeated.
    // An input camera has no programme sink of its own: recording asks for
    // those ticks all the same.
    QFETCH(bool, output);
    ClockedStudio clocked(output);
    Studio& studio = clocked.studio;
    int shade = 0;
    // The picture of the next tick: on the camera, or drawn as the programme.
    const auto next = [&] { clocked.show(++shade); };
    const auto at = [&](qint64 ms) { clocked.at(ms); };
    next();
    at(0);
    studio.render.start();
    next();
    at(40);
    studio.render.frameStep();
    for (const qint64 ms : {84, 124, 164}) {
        next();
        at(ms);
        QVERIFY(studio.render.catchUp(nullptr, true));
    }
    next();
    at(200);
    studio.render.frameStep();
    studio.recorder->stop();

    // Slots 0 to 5; an output camera has no frame yet at the first tick.
    const ReplayRecorder::CameraStats stats = studio.stats();
    QCOMPARE(stats.missed, output ? qint64(1) : qint64(0));
    QCOMPARE(stats.frames, output ? qint64(5) : qint64(6));
    QCOMPARE(stats.encoded, stats.frames);
    QCOMPARE(stats.dropped, qint64(0));
    QList<qint64> written;
    for (const auto& record : recordsOf(studio.folder(), 1))
        written << record.first - studio.startMs;
    QCOMPARE(written, output ? (QList<qint64>{40, 80, 120, 160, 200}) : (QList<qint64>{0, 40, 80, 120, 160, 200}));
    // Each slot's picture is its tick's: the camera's at that tick, or the
    // programme frame the output had published by then (drawn a tick
    // before).
    ReplayReader reader(studio.folder());
    reader.refresh();
    QList<int> shades;
    for (const qint64 ms : written) {
        const QImage shown = QImage::fromData(reader.readFrame(1, reader.frameAt(1, studio.startMs + ms)));
        QVERIFY(!shown.isNull());
        shades << int(std::lround(qRed(shown.pixel(kSize.width() / 2, kSize.height() / 2)) / 20.0));
    }
    QCOMPARE(shades, output ? (QList<int>{1, 2, 3, 4, 5}) : (QList<int>{1, 2, 3, 4, 5, 6}));
}

void ReplayRecorderTest::slotsOfTicksRiddenOutAfterAHold_data()
{
    slotsOfTicksCaughtUpInAJob_data();
}

void ReplayRecorderTest::slotsOfTicksRiddenOutAfterAHold()
{
    // One delivery holds the GUI thread over three slots and sends no
    // event: the ticks the frame clock draws after it fill those slots, each
    // at its own time, as full ticks would; none is missed.
    QFETCH(bool, output);
    ClockedStudio clocked(output);
    Studio& studio = clocked.studio;
    const auto show = [&](int shade) { clocked.show(shade); };
    const auto at = [&](qint64 ms) { clocked.at(ms); };
    show(1);
    at(0);
    studio.render.start();
    show(2);
    at(40);
    studio.render.frameStep();
    // The hold: what it brought shows from the first tick after it on.
    show(3);
    at(204);
    studio.render.frameStep();
    show(4);
    at(240);
    studio.render.frameStep();
    studio.recorder->stop();

    const ReplayRecorder::CameraStats stats = studio.stats();
    QCOMPARE(stats.missed, output ? qint64(1) : qint64(0));
    QCOMPARE(stats.dropped, qint64(0));
    QList<qint64> written;
    for (const auto& record : recordsOf(studio.folder(), 1))
        written << record.first - studio.startMs;
    QCOMPARE(written, output ? (QList<qint64>{40, 80, 120, 160, 200, 240})
                             : (QList<qint64>{0, 40, 80, 120, 160, 200, 240}));
    QCOMPARE(studio.render.rideOutTicks(), quint64(3));
}

void ReplayRecorderTest::repeatsForUnchangedRevision()
{
    Studio studio;
    // Camera 2 shows an input the cache has no picture of.
    studio.config().cameras[1] = ReplayCameraSource{ReplayCameraSource::Input, QUuid::createUuid(), 1};
    studio.start();
    studio.show(1);
    for (int k = 0; k < 10; ++k)
        studio.tickAt(40 * k);
    studio.recorder->stop();
    const ReplayRecorder::CameraStats stats = studio.stats();
    QCOMPARE(stats.frames, qint64(10));
    QCOMPARE(stats.encoded, qint64(1));
    QCOMPARE(stats.missed, qint64(0));
    const QList<QPair<qint64, qint64>> records = recordsOf(studio.folder(), 1);
    QCOMPARE(records.size(), 10);
    for (const auto& record : records)
        QCOMPARE(record.second, qint64(0));
    const QString mjpg = studio.folder() + u'/' + segmentBaseName(studio.startMs, 1) + QStringLiteral(".mjpg");
    QCOMPARE(QFileInfo(mjpg).size(), stats.bytes);

    const ReplayRecorder::CameraStats none = studio.stats(1);
    QCOMPARE(none.name, QString());
    QCOMPARE(none.missed, qint64(10));
    QCOMPARE(none.frames, qint64(0));
    QVERIFY(recordsOf(studio.folder(), 2).isEmpty());
}

void ReplayRecorderTest::repeatsForIdenticalOutputFrames()
{
    Studio studio;
    studio.config().cameras[0] = ReplayCameraSource{ReplayCameraSource::Output, QUuid(), 2};
    studio.start();
    QCOMPARE(studio.stats().name, QStringLiteral("Output 2"));
    // Every frame is a new picture; only the third has other pixels.
    const int shades[] = {5, 5, 5, 9, 9};
    for (int k = 0; k < 5; ++k) {
        QImage frame = picture(shades[k]);
        frame.detach();
        studio.frames.onProgramFrame(CpuFrame{frame, quint64(k), 0});
        studio.tickAt(40 * k);
    }
    studio.recorder->stop();
    const ReplayRecorder::CameraStats stats = studio.stats();
    QCOMPARE(stats.frames, qint64(5));
    QCOMPARE(stats.encoded, qint64(2));
    const QList<QPair<qint64, qint64>> records = recordsOf(studio.folder(), 1);
    QCOMPARE(records.size(), 5);
    QCOMPARE(records.at(2).second, qint64(0));
    QVERIFY(records.at(3).second > 0);
    QCOMPARE(records.at(4).second, records.at(3).second);

    // The sink is gone after stop.
    studio.frames.onProgramFrame(CpuFrame{picture(1), 9, 0});
    QCOMPARE(studio.stats().frames, qint64(5));
}

void ReplayRecorderTest::bufferLimitDrops()
{
    Studio studio;
    studio.config().buffer = 1; // 25 pictures at 25p
    studio.start();
    // Every encoder thread is busy until released.
    QThreadPool& pool = studio.recorder->encoderPool();
    QSemaphore gate;
    const int threads = pool.maxThreadCount();
    for (int i = 0; i < threads; ++i)
        pool.start([&gate] { gate.acquire(); });
    for (int k = 0; k < 27; ++k) {
        studio.show(k);
        studio.tickAt(40 * k);
    }
    QCOMPARE(studio.stats().dropped, qint64(2));
    gate.release(threads);
    studio.recorder->stop();
    const ReplayRecorder::CameraStats stats = studio.stats();
    QCOMPARE(stats.encoded, qint64(25));
    QCOMPARE(stats.frames, qint64(25));
    QCOMPARE(recordsOf(studio.folder(), 1).size(), 25);
}

void ReplayRecorderTest::writtenInSlotOrder()
{
    Studio studio;
    studio.start();
    const QString index = studio.videoIndex(studio.startMs, 1);
    const qint64 header = QFileInfo(index).size();
    ReplayRecorderTestAccess::complete(*studio.recorder, 0, 1, studio.startMs + 40, QByteArray(700, 'b'));
    // Slot 1 waits for slot 0.
    QCOMPARE(QFileInfo(index).size(), header);
    QCOMPARE(studio.stats().frames, qint64(0));
    ReplayRecorderTestAccess::complete(*studio.recorder, 0, 0, studio.startMs, QByteArray(300, 'a'));
    QCOMPARE(studio.stats().frames, qint64(2));
    studio.recorder->stop();
    QCOMPARE(recordsOf(studio.folder(), 1),
             (QList<QPair<qint64, qint64>>{{studio.startMs, 0}, {studio.startMs + 40, 300}}));
    const QByteArray data = readAll(studio.folder() + u'/' + segmentBaseName(studio.startMs, 1) + ".mjpg");
    QCOMPARE(data, QByteArray(300, 'a') + QByteArray(700, 'b'));
}

void ReplayRecorderTest::rolloverAfterTwentyMinutes()
{
    Studio studio;
    studio.start();
    studio.show(1);
    studio.tickAt(0);
    studio.tickAt(40);
    // Exactly 20 minutes on: the unchanged picture is a repeat, which opens
    // the next segment but is not written into it.
    studio.tickAt(kSegmentMs);
    studio.show(2);
    studio.tickAt(kSegmentMs + 40);
    studio.tickAt(kSegmentMs + 80);
    studio.recorder->stop();

    const QString second = studio.videoIndex(studio.startMs + kSegmentMs, 1);
    QVERIFY(QFile::exists(studio.videoIndex(studio.startMs, 1)));
    QVERIFY(QFile::exists(second));
    ReplayReader reader(studio.folder());
    reader.refresh();
    QCOMPARE(reader.framesOf(1), qint64(4));
    QCOMPARE(reader.frameAt(1, studio.startMs + kSegmentMs).ms, studio.startMs + 40);
    const FrameRef firstOfSecond = reader.frameAt(1, studio.startMs + kSegmentMs + 40);
    QCOMPARE(firstOfSecond.segment, 1);
    QCOMPARE(firstOfSecond.ms, studio.startMs + kSegmentMs + 40);
    QCOMPARE(firstOfSecond.offset, qint64(0));
    QCOMPARE(studio.stats().missed, qint64(kSegmentMs / 40 - 2));
}

void ReplayRecorderTest::refusals()
{
    Studio studio;
    QString error;
    // Without a session nothing is written anywhere.
    studio.rig.state().replay.active = false;
    QVERIFY(!studio.recorder->start(QString(), &error));
    QCOMPARE(error, QStringLiteral("There is no Instant Replay input."));
    studio.rig.state().replay.active = true;

    studio.config().cameras[0].kind = ReplayCameraSource::None;
    studio.config().cameras[3].kind = ReplayCameraSource::Clips;
    QVERIFY(!studio.recorder->start(QString(), &error));
    QCOMPARE(error, QStringLiteral("No replay cameras are configured."));
    QVERIFY(!studio.recorder->isRecording());
    QVERIFY(!QDir(dataFolder(studio.folder())).exists() ||
            QDir(dataFolder(studio.folder())).entryList(QDir::Files).isEmpty());

    // A camera whose folder cannot be made fails start with its path.
    studio.config().cameras[0].kind = ReplayCameraSource::Input;
    studio.config().cameras[1] = ReplayCameraSource{ReplayCameraSource::Output, QUuid(), 1};
    studio.config().storage[2] = studio.dir.path() + QStringLiteral("/blocked");
    studio.config().cameras[2] = ReplayCameraSource{ReplayCameraSource::Input, studio.cam1, 1};
    QFile blocker(studio.dir.path() + QStringLiteral("/blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!studio.recorder->start(QString(), &error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write ")), qPrintable(error));
    QVERIFY(error.contains(QStringLiteral("blocked")));
    // Output 1's sink of camera 2 went with the failure.
    QVERIFY(studio.recorder->stats().isEmpty());

    // Start while recording changes nothing.
    studio.config().cameras[2].kind = ReplayCameraSource::None;
    studio.start();
    const QStringList files = QDir(dataFolder(studio.folder())).entryList(QDir::Files);
    studio.rig.clock->set(5000);
    QVERIFY(studio.recorder->start(QString(), &error));
    QCOMPARE(QDir(dataFolder(studio.folder())).entryList(QDir::Files), files);
    QCOMPARE(studio.recorder->stats().size(), 2);
}

void ReplayRecorderTest::masterChannels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("channels");
    QTest::newRow("Master") << "Master" << 2;
    QTest::newRow("MA") << "MA" << 4;
    QTest::newRow("MABCDEFG: 16") << "MABCDEFG" << 16;
    QTest::newRow("no outputs named: the master") << "Nothing" << 2;
}

void ReplayRecorderTest::masterChannels()
{
    QFETCH(QString, text);
    QFETCH(int, channels);
    Studio studio;
    studio.config().masterChannels = text;
    studio.start();
    for (int i = 1; i <= 4; ++i) {
        studio.audioClock.setFrames(480 * i);
        studio.audio.process();
    }
    studio.tickAt(40);
    studio.recorder->stop();
    const QByteArray wav = readAll(studio.folder() + u'/' + segmentBaseName(studio.startMs, 9) + ".wav");
    QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 22), quint16(channels));
    QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(4 * 480 * channels * 4));
    const QString log = studio.log();
    QVERIFY(log.contains(QStringLiteral("ConfiguredAudio: %1 (%2 channels, 48000 Hz 32-bit float)\r\n")
                             .arg(text)
                             .arg(channels)));
    QVERIFY(log.contains(QStringLiteral("Camera1: Cam 1, 160x90, 25.00 fps, JPEG quality 92, folder %1\r\n")
                             .arg(QDir::toNativeSeparators(studio.folder()))));
    QVERIFY(log.contains(QStringLiteral("Camera1Audio: 2 channels\r\n")));
    QVERIFY(log.contains(QStringLiteral("StartRecording: 1 cameras, 160x90, PAL 25p, Progressive, buffer 1 s\r\n")));
}

void ReplayRecorderTest::theLogKeepsNamesAsTheyAre()
{
    // Names and folders with place markers of their own.
    Studio studio;
    studio.rig.item(studio.cam1).title = QStringLiteral("Cam %1 %2");
    const QString root = studio.dir.path() + QStringLiteral("/disk %3");
    QVERIFY(QDir().mkpath(root));
    studio.config().storage[0] = root;
    studio.config().masterChannels = QStringLiteral("Master %1");
    studio.start();
    studio.tickAt(40);
    studio.recorder->stop();
    const QString log = studio.log();
    const QString line = QStringLiteral("Camera1: Cam %1 %2, 160x90, 25.00 fps, JPEG quality 92, folder ");
    const qsizetype at = log.indexOf(line);
    QVERIFY2(at >= 0, qPrintable(log));
    const QString folder = log.mid(at + line.size(), log.indexOf(QStringLiteral("\r\n"), at) - at - line.size());
    QVERIFY2(folder.startsWith(QDir::toNativeSeparators(root)), qPrintable(folder));
    QVERIFY2(log.contains(QStringLiteral("ConfiguredAudio: Master %1 (2 channels, 48000 Hz 32-bit float)\r\n")),
             qPrintable(log));
}

void ReplayRecorderTest::writeFailureStops()
{
    Studio studio;
    const QString root = studio.dir.path() + QStringLiteral("/fast");
    studio.config().storage[0] = root;
    studio.start();
    QSignalSpy failed(studio.recorder.get(), &ReplayRecorder::failed);
    studio.show(1);
    studio.tickAt(0);
    studio.recorder->encoderPool().waitForDone();
    // The storage folder disappears and a file takes its place: the next
    // segment cannot be opened.
    QVERIFY(QDir(root).removeRecursively());
    QFile blocker(root);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    studio.show(2);
    studio.tickAt(kSegmentMs);
    studio.recorder->encoderPool().waitForDone();
    // The tick after the failure stops the recording.
    studio.tickAt(kSegmentMs + 40);
    QVERIFY(!studio.recorder->isRecording());
    QCOMPARE(failed.count(), 1);
    const QString path = root + QStringLiteral("/zevoreplay/") + segmentBaseName(studio.startMs + kSegmentMs, 1) +
                         QStringLiteral(".mjpg");
    QCOMPARE(failed.at(0).at(0).toString(),
             QStringLiteral("리플레이 녹화를 쓸 수 없어 멈췄습니다: %1").arg(QDir::toNativeSeparators(path)));
    QCOMPARE(studio.stats().frames, qint64(1));
}

void ReplayRecorderTest::diskThreshold_data()
{
    QTest::addColumn<qint64>("free");
    QTest::addColumn<bool>("autoDelete");
    QTest::addColumn<bool>("stops");
    QTest::addColumn<bool>("deletes");
    const qint64 gib = qint64(1) << 30;
    QTest::newRow("just below 1 GiB: stops") << gib - 1 << false << true << false;
    QTest::newRow("1 GiB: goes on") << gib << false << false << false;
    QTest::newRow("unknown: goes on") << qint64(-1) << false << false << false;
    QTest::newRow("low with auto delete: deletes") << gib - 1 << true << false << true;
}

void ReplayRecorderTest::diskThreshold()
{
    QFETCH(qint64, free);
    QFETCH(bool, autoDelete);
    QFETCH(bool, stops);
    QFETCH(bool, deletes);
    Studio studio;
    studio.config().autoDelete = autoDelete;
    QStringList asked;
    studio.recorder->setFreeSpace([&asked, free](const QString& folder) {
        asked << folder;
        return free;
    });
    studio.start();
    QSignalSpy failed(studio.recorder.get(), &ReplayRecorder::failed);
    QSignalSpy deleted(studio.recorder.get(), &ReplayRecorder::segmentsDeleted);
    studio.show(1);
    studio.tickAt(0);
    studio.tickAt(2960);
    QVERIFY(asked.isEmpty()); // every 3 s
    studio.tickAt(3000);
    QCOMPARE(asked, QStringList{studio.folder()});
    QCOMPARE(studio.recorder->isRecording(), !stops);
    QCOMPARE(failed.count(), stops ? 1 : 0);
    QCOMPARE(deleted.count(), deletes ? 1 : 0);
    if (stops) {
        QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("디스크 공간이 부족해 리플레이 녹화를 멈췄습니다."));
        QVERIFY(studio.log().contains(QStringLiteral("Disk space low: recording stopped\r\n")));
    }
    if (deletes)
        QVERIFY(studio.log().contains(QStringLiteral("Disk space low: deleting the oldest recordings\r\n")));
    // The rate counts the master sound from its first update on.
    QVERIFY(studio.recorder->bytesPerSecond() >= (stops ? 0.0 : 2 * 4 * 48000.0));
}

void ReplayRecorderTest::deleteOldest()
{
    Studio studio;
    const QString fast = studio.dir.path() + QStringLiteral("/fast");
    const QString shared = fast + QStringLiteral("/zevoreplay");
    studio.config().storage[1] = fast;
    studio.config().cameras[1] = ReplayCameraSource{ReplayCameraSource::Input, studio.cam1, 1};
    const QString data = dataFolder(studio.folder());
    QVERIFY(QDir().mkpath(data));
    QVERIFY(QDir().mkpath(shared));
    const auto touch = [](const QString& path, const QByteArray& bytes = "x") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Two older generations of this session: cameras 1 (session folder) and
    // 2 (shared storage), the master and camera 2's sound.
    QStringList oldest;
    QStringList older;
    for (const QString& stamp : {QStringLiteral("20200101-000000"), QStringLiteral("20200102-000000")}) {
        QStringList& list = stamp.startsWith(QLatin1String("20200101")) ? oldest : older;
        const QString base = QStringLiteral("stream-") + stamp;
        list << studio.folder() + u'/' + base + "-1.mjpg" << data + u'/' + base + "-1.mjpg.vidx"
             << shared + u'/' + base + "-2.mjpg" << data + u'/' + base + "-2.mjpg.vidx"
             << shared + u'/' + base + "-2.wav" << data + u'/' + base + "-2.wav.aidx"
             << studio.folder() + u'/' + base + "-9.wav" << data + u'/' + base + "-9.wav.aidx";
    }
    // The oldest camera 1 index names a victim outside the session in its
    // header; another session's older files lie in the shared folder.
    const QString victim = studio.dir.path() + QStringLiteral("/victim.txt");
    touch(victim);
    for (const QString& path : std::as_const(oldest) + older) {
        if (path.endsWith(QLatin1String("-1.mjpg.vidx")) && oldest.contains(path)) {
            const QByteArray target = victim.toUtf8();
            QByteArray header("ZRVI");
            header.append(QByteArray(16, '\0'));
            QByteArray length(4, Qt::Uninitialized);
            qToLittleEndian(qint32(target.size()), length.data());
            touch(path, header + length + target);
        } else {
            touch(path);
        }
    }
    const QString foreign = shared + QStringLiteral("/stream-20190101-000000-2.mjpg");
    touch(foreign);

    studio.start();
    studio.show(1);
    studio.tickAt(0);
    const QStringList current = studio.recorder->currentFiles();
    QCOMPARE(current.size(), 2 * 2 + 2 + 2 * 2); // two cameras, the master, two cameras' sound

    QCOMPARE(studio.recorder->deleteOldest(), oldest.size());
    for (const QString& path : std::as_const(oldest))
        QVERIFY2(!QFile::exists(path), qPrintable(path));
    for (const QString& path : std::as_const(older) + current + QStringList{victim, foreign})
        QVERIFY2(QFile::exists(path), qPrintable(path));

    QCOMPARE(studio.recorder->deleteOldest(), older.size());
    // Only what is being written is left: nothing more goes.
    QCOMPARE(studio.recorder->deleteOldest(), 0);
    for (const QString& path : std::as_const(current) + QStringList{victim, foreign})
        QVERIFY2(QFile::exists(path), qPrintable(path));
    studio.recorder->stop();
}

QTEST_GUILESS_MAIN(ReplayRecorderTest)
#include "tst_replayrecorder.moc"
