// The programme recorder, driven as the application wires it: the engine's
// recording control, its log notes, and the HTTP API on loopback. A short
// recording through StartRecording, WriteDurationToRecordingLog and
// StopRecording is read back with libavformat (H.264 at the output size and
// 60000/1001, AAC 48 kHz stereo of the same length) and its log checked
// line by line; a file that has the recording's name is never touched; a
// stop while the writer opens leaves no file; a writer that cannot open ends
// the start with the operator's message; what a crash leaves of a recording
// is readable only as a fragmented MP4; a full disk (a file size limit)
// stops the recording by itself and the file stays readable up to its last
// fragment.
//
// The render engine runs on a time source the test sets, the audio engine on
// test devices and a block clock the test moves; files go to a temporary
// recording folder.
#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "engine/tests/enginefixture.h"
#include "media/encode/tests/outputfiles.h"
#include "outputs/freefile.h"
#include "outputs/outputsarea.h"
#include "outputs/recorder.h"
#include "outputs/tests/filesizelimit.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "render/tests/fakecompositor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>


#include <cmath>
#include <vector>

using namespace tolv;
using namespace tolv::media;
using tolv::test::FakeOutputs;
using tolv::test::httpRequest;
using tolv::test::ManualBlockClock;
using tolv::test::ReadBack;
using tolv::test::readBack;

namespace {

void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<media::OutputsArea>(context); }});
}

constexpr int kBlock = 480;
const QSize kSize(320, 180);
constexpr double kRate = 60000.0 / 1001.0;

// The production as the start-up wires it for recording, the test holding
// the clocks.
struct Studio {
    test::Rig rig;
    Engine& engine = rig.engine;
    MediaCache cache;
    test::RecordingCompositor compositor;
    RenderEngine render;
    ManualBlockClock audioClock;
    AudioEngine audio{std::make_shared<FakeOutputs>(), audioClock.function()};
    std::shared_ptr<audio::AudioRing> ring;
    Recorder recorder;
    ApiServer api;
    double rate;
    qint64 nowNs = 0;
    qint64 frames = 0;
    qint64 mixedBlocks = 0;
    qint64 ticksLate = 0; // frame slots whose tick never ran: the frame numbers lag behind the slots
    bool sound = true; // the tone's source writes its blocks; off, the mixer finds its ring dry

    static Settings settings(const QString& folder, bool faultTolerant)
    {
        Settings s;
        s.display.outputSize = kSize;
        s.recording.folder = folder;
        s.recording.faultTolerant = faultTolerant;
        s.recording.hardwareEncoder = false;
        return s;
    }

    explicit Studio(const QString& folder, bool faultTolerant = true, double frameRate = kRate)
        : rig(settings(folder, faultTolerant))
        , cache(engine, kSize)
        , render(engine, cache, compositor, frameRate)
        , recorder(engine, render, audio, settings(folder, faultTolerant))
        , api(engine)
        , rate(frameRate)
    {
        render.setTimeSource([this] { return nowNs; });
        compositor.picture = QImage(kSize, QImage::Format_RGBA8888_Premultiplied);
        compositor.picture.fill(Qt::black);
        audio.outputsDisabled = true;
        const QUuid tone = QUuid::createUuid();
        ring = audio.mixer().addSource(tone, QStringLiteral("tone"), kBlock, 96000, false);
        audio::MixParams p;
        p.gainLeft = p.gainRight = 1.0f;
        p.audible = 1.0f;
        p.masterSend = 1.0f;
        audio.mixer().setParams({{tone, p}}, audio::MasterParams());
        engine.setRecordingControl(&recorder);
        QObject::connect(&engine, &Engine::recordingLogNote, &recorder, &Recorder::addLogNote);
    }
    ~Studio() { engine.setRecordingControl(nullptr); }

    test::Reply call(const QString& function, const QString& value = QString())
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("Function"), function);
        if (!value.isEmpty())
            query.addQueryItem(QStringLiteral("Value"), value);
        return httpRequest(api.port(), "/api?" + query.toString(QUrl::FullyEncoded).toUtf8());
    }

    // Runs `count` programme frames, each with the sound mixed up to its
    // time, and hands the tapped sound to the recorder. The frames go
    // straight to the programme sinks, so the render engine's own timer
    // never runs and only these frames reach the recorder. Without
    // `events` nothing queued for the recorder is handled meanwhile (the
    // sound and the writers' answers wait).
    // With `paced`, each picture comes only when the writer's queue has
    // room; without, they come at the frame rate whatever the writer does.
    void run(int count, bool events = true, bool paced = true)
    {
        for (int i = 0; i < count; ++i, ++frames) {
            nowNs = std::llround(double(frames) * 1e9 / rate);
            const qint64 blocksDue = nowNs * 48 / 1000000 / kBlock + 1;
            for (; mixedBlocks < blocksDue; ++mixedBlocks) {
                std::vector<float> block(kBlock * 2, 0.25f);
                if (sound)
                    ring->write(block.data(), kBlock);
                audioClock.setFrames((mixedBlocks + 1) * kBlock);
                audio.process();
            }
            // Faster than real time: each picture waits for room in the
            // writer's queue, as it would have at the frame rate.
            if (!paced) {
            } else if (events) {
                QVERIFY(QTest::qWaitFor([this] { return recorder.writerQueue() < 8; }, 10000));
            } else {
                QDeadlineTimer deadline(10000);
                while (recorder.writerQueue() >= 8 && !deadline.hasExpired())
                    QThread::yieldCurrentThread();
                QVERIFY(recorder.writerQueue() < 8);
            }
            if (compositor.callback)
                compositor.callback(CpuFrame{compositor.picture, quint64(frames + 1 - ticksLate), nowNs});
            if (events)
                QCoreApplication::sendPostedEvents();
        }
    }

    // `count` frame slots pass without a picture: their ticks came late
    // (the frame numbers do not move on), or their frames were made but
    // never reached the recorder (a read-back that missed).
    void miss(int count, bool readBack)
    {
        frames += count;
        if (!readBack)
            ticksLate += count;
    }
};

// Random pixels, different in every frame.
QImage noiseFrame(int frame)
{
    QImage image(kSize, QImage::Format_RGBA8888_Premultiplied);
    quint32 state = 12345u + quint32(frame) * 7919u;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = state | 0xff000000u;
        }
    }
    return image;
}

QStringList entriesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList entries;
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\S+ \\d{1,2}:\\d\\d:\\d\\d, "));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = stamp.match(line);
        entries << (m.hasMatch() ? line.mid(m.capturedLength()) : QStringLiteral("no time stamp: ") + line);
    }
    return entries;
}

QString logOf(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral("logs/") + info.fileName() + QStringLiteral(".log"));
}

const test::Track* trackOf(const ReadBack& file, AVMediaType type)
{
    for (const test::Track& track : file.tracks) {
        if (track.type == type)
            return &track;
    }
    return nullptr;
}

double secondsOf(const test::Track& track)
{
    if (track.pts.isEmpty())
        return 0;
    const auto [low, high] = std::minmax_element(track.pts.begin(), track.pts.end());
    return double(*high - *low) * track.timeBase.num / track.timeBase.den;
}

QStringList mp4sIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.mp4")}, QDir::Files, QDir::Name);
}

// Starts through the engine and waits until the writer is open and the
// recording runs.
bool startAndBegin(Studio& studio)
{
    QSignalSpy began(&studio.recorder, &Recorder::statsChanged);
    QString error;
    if (!studio.recorder.startRecording(&error))
        return false;
    return began.wait(20000);
}

// The texts of the messages caught so far that start with `start`.
QStringList messagesStarting(const QSignalSpy& messages, const QString& start)
{
    QStringList texts;
    for (const QList<QVariant>& m : messages) {
        if (m.at(0).toString().startsWith(start))
            texts << m.at(0).toString();
    }
    return texts;
}

// Starts, and waits until the encoder holds at the gate before its first
// picture.
bool startWithEncoderHeld(Studio& studio, test::EncodeGate& gate)
{
    if (!startAndBegin(studio))
        return false;
    studio.run(1, true, false);
    return gate.waitHeld();
}

// Stops and waits for the message that the file was saved.
bool stopAndSave(Studio& studio)
{
    QSignalSpy messages(&studio.recorder, &Recorder::message);
    studio.recorder.stopRecording();
    return QTest::qWaitFor(
        [&] { return !messagesStarting(messages, QStringLiteral("녹화 파일을 저장했습니다: ")).isEmpty(); }, 20000);
}

// Sets the part length for the life of the object.
struct SplitSeconds {
    explicit SplitSeconds(const QByteArray& seconds) { qputenv("TOLV_RECORD_SPLIT_SECONDS", seconds); }
    ~SplitSeconds() { qunsetenv("TOLV_RECORD_SPLIT_SECONDS"); }
};

// The footer entry `name` of a part's log.
QString entry(const QStringList& log, const QString& name)
{
    for (const QString& e : log) {
        if (e.startsWith(name + QStringLiteral(": ")))
            return e.mid(name.size() + 2);
    }
    return QStringLiteral("(missing)");
}

} // namespace

class RecorderTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void recordsThroughTheApi();
    void takenNamesAreNeverTouched();
    void numberedNamesKeepTheirBase();
    void stopWhileOpening();
    void writerCannotOpen();
    void whatACrashLeaves_data();
    void whatACrashLeaves();
    void fullDiskStops();
    void logTexts();
    void splitsIntoParts();
    void lateNextPartGrowsTheLivePart();
    void closingPartTakesItsLastSound();
    void preparesAheadAndStopDeletesIt();
    void slowEncoderStartDropsNothing();
    void everySlotGetsAPicture_data();
    void everySlotGetsAPicture();
    void sourcesOnAirCountTheirLosses();
    void lateSlotsCountedOnce();
    void lossesShowForTenSeconds();
    void stoppedFileFinishesItsQueue();

private:
    QTemporaryDir dir_;
};

void RecorderTest::recordsThroughTheApi()
{
    const QString folder = dir_.filePath(QStringLiteral("api"));
    Studio studio(folder);
    QVERIFY(studio.api.start(QStringLiteral("127.0.0.1"), 0));

    QSignalSpy began(&studio.recorder, &Recorder::statsChanged);
    const test::Reply started = studio.call(QStringLiteral("StartRecording"));
    QCOMPARE(started.status, 200);
    QCOMPARE(started.body, QByteArray("Function completed successfully."));
    // The engine knows at once, while the writer still opens.
    QVERIFY(studio.engine.state().recording);
    QVERIFY(began.wait(20000));

    const QString path = studio.recorder.stats().file;
    QVERIFY2(QFileInfo(path).fileName().startsWith(QStringLiteral("capture - ")), qPrintable(path));
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    const QByteArray state = httpRequest(studio.api.port(), "/api").body;
    QVERIFY2(state.contains(QStringLiteral("filename1=\"%1\">True</recording>").arg(path).toUtf8()), state.constData());

    studio.run(60);
    QCOMPARE(studio.call(QStringLiteral("WriteDurationToRecordingLog"), QStringLiteral("cue one")).status, 200);
    studio.run(60);
    QSignalSpy messages(&studio.recorder, &Recorder::message);
    QCOMPARE(studio.call(QStringLiteral("StopRecording")).status, 200);
    QVERIFY(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 20000));
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("녹화 파일을 저장했습니다: %1").arg(path));
    QVERIFY(!studio.engine.state().recording);

    const ReadBack file = readBack(path);
    QVERIFY(file.ok);
    const test::Track* video = trackOf(file, AVMEDIA_TYPE_VIDEO);
    const test::Track* sound = trackOf(file, AVMEDIA_TYPE_AUDIO);
    QVERIFY(video && sound);
    QCOMPARE(video->codec, QStringLiteral("h264"));
    QCOMPARE(QSize(video->width, video->height), kSize);
    // Every picture in its own slot at 60000/1001. A fragmented MP4 of
    // FFmpeg 5.1 lengthens the first picture by the sound's encoder delay
    // (1024 samples), so the slots are counted from the second picture.
    QCOMPARE(video->pts.size(), 120);
    QList<qint64> steps;
    QList<qint64> pts = video->pts;
    std::sort(pts.begin(), pts.end());
    for (qsizetype i = 2; i < pts.size(); ++i)
        steps << av_rescale_q(pts[i] - pts[i - 1], video->timeBase, AVRational{1001, 60000});
    QCOMPARE(steps, QList<qint64>(118, 1));
    QCOMPARE(sound->codec, QStringLiteral("aac"));
    QCOMPARE(sound->sampleRate, 48000);
    QCOMPARE(sound->channels, 2);
    QVERIFY2(
        std::abs(secondsOf(*video) - secondsOf(*sound)) < 0.05,
        qPrintable(QStringLiteral("%1 s of pictures, %2 s of sound").arg(secondsOf(*video)).arg(secondsOf(*sound))));

    const QStringList log = entriesOf(logOf(path));
    const qsizetype started2 = log.indexOf(QStringLiteral("StartRecording"));
    const qsizetype stopped = log.indexOf(QStringLiteral("StopRecording"));
    QVERIFY2(started2 > 0 && stopped == started2 + 2, qPrintable(log.join(QLatin1Char('\n'))));
    QCOMPARE(log.first(), QStringLiteral("Version: ZEVO %1").arg(Settings::appVersion()));
    QVERIFY(log.contains(QStringLiteral("Size: 320x180")));
    QVERIFY(log.contains(QStringLiteral("System: 59.94p")));
    QVERIFY(log.contains(QStringLiteral("Codec: H264 (MP4, H264Baseline)")));
    QVERIFY(log.contains(QStringLiteral("AudioDevice: Master")));
    QVERIFY(log.contains(QStringLiteral("FaultTolerant: True (fragmented MP4)")));
    QVERIFY(log.contains(QStringLiteral("Encoder: libx264 (software) (FFmpeg)")));
    QVERIFY(!log.contains(QStringLiteral("Part: 1 (every 0 frames)")));
    QVERIFY2(
        QRegularExpression(QStringLiteral("^Duration: 00:00:\\d\\d cue one$")).match(log.at(started2 + 1)).hasMatch(),
        qPrintable(log.at(started2 + 1)));
    QCOMPARE(log.at(stopped + 1), QStringLiteral("File: %1").arg(path));
    QVERIFY(log.contains(QStringLiteral("Frames: 120")));
    QVERIFY(log.contains(QStringLiteral("DroppedFrames: 0")));
    QVERIFY(log.contains(QStringLiteral("AudioEngine")));
    QCOMPARE(log.last(), QStringLiteral("        Latency: 0 ms"));
    QVERIFY(log.contains(QStringLiteral("      tone")));
}

void RecorderTest::takenNamesAreNeverTouched()
{
    const QString folder = dir_.filePath(QStringLiteral("taken"));
    QVERIFY(QDir().mkpath(folder));
    Studio studio(folder);
    // The names of this second and the next two, and their " (2)".
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    for (int s = 0; s < 3; ++s) {
        const QString name = Recorder::fileNameFor(studio.recorder.settings, now.addSecs(s));
        const QString second = QFileInfo(name).completeBaseName() + QStringLiteral(" (2).mp4");
        for (const QString& n : {name, second}) {
            QFile file(QDir(folder).filePath(n));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep");
            taken << n;
        }
    }
    QVERIFY(startAndBegin(studio));
    const QString path = studio.recorder.stats().file;
    studio.run(5);
    QVERIFY(stopAndSave(studio));
    QVERIFY2(path.endsWith(QStringLiteral(" (3).mp4")), qPrintable(path));
    for (const QString& n : taken) {
        QFile file(QDir(folder).filePath(n));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep"));
    }
    QVERIFY(QFile::exists(logOf(path)));
}

void RecorderTest::numberedNamesKeepTheirBase()
{
    // A file name with place markers of its own, as an operator may type it.
    QCOMPARE(media::numberedName(QStringLiteral("Show %2"), QStringLiteral("mp4"), 3),
             QStringLiteral("Show %2 (3).mp4"));
    QCOMPARE(media::numberedName(QStringLiteral("Show %1"), QString(), 2), QStringLiteral("Show %1 (2)"));
    const QString folder = dir_.filePath(QStringLiteral("marked"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(!media::createFreeFile(folder, QStringLiteral("Take %2"), QStringLiteral("mp4")).isEmpty());
    const QString second = media::createFreeFile(folder, QStringLiteral("Take %2"), QStringLiteral("mp4"));
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("Take %2 (2).mp4"));
}

void RecorderTest::stopWhileOpening()
{
    const QString folder = dir_.filePath(QStringLiteral("opening"));
    Studio studio(folder);
    QString error;
    QVERIFY(studio.recorder.startRecording(&error));
    QVERIFY(studio.engine.state().recording);
    // A second start while opening changes nothing.
    QVERIFY(studio.recorder.startRecording(&error));
    QCOMPARE(mp4sIn(folder).size(), 1);
    studio.recorder.stopRecording();
    QTRY_VERIFY_WITH_TIMEOUT(!studio.engine.state().recording, 20000);
    QVERIFY(!studio.recorder.isRecording());
    QCOMPARE(mp4sIn(folder), QStringList());
    QCOMPARE(QDir(folder + QStringLiteral("/logs")).entryList(QDir::Files), QStringList());
}

void RecorderTest::writerCannotOpen()
{
    const QString folder = dir_.filePath(QStringLiteral("cannot"));
    Studio studio(folder);
    studio.recorder.settings.display.outputSize = QSize(0, 0); // no encoder opens
    QSignalSpy messages(&studio.recorder, &Recorder::message);
    QString error;
    QVERIFY(studio.recorder.startRecording(&error));
    QTRY_VERIFY_WITH_TIMEOUT(!studio.engine.state().recording, 20000);
    QCOMPARE(messages.size(), 2);
    QVERIFY(messages.at(0).at(0).toString().startsWith(
        QStringLiteral("FFmpeg 인코더를 열 수 없어 Qt Multimedia 경로로 녹화합니다: ")));
    QCOMPARE(messages.at(1).at(0).toString(), QStringLiteral("녹화를 시작할 수 없습니다: Recorder could not start."));
    QVERIFY(!studio.recorder.isRecording());
    QCOMPARE(mp4sIn(folder), QStringList());
}

void RecorderTest::whatACrashLeaves_data()
{
    QTest::addColumn<bool>("faultTolerant");
    QTest::newRow("fragmented") << true;
    QTest::newRow("plain") << false;
}

void RecorderTest::whatACrashLeaves()
{
    // A crash or a kill leaves what the writer handed to the system: the
    // file as it is while the recording runs.
    QFETCH(bool, faultTolerant);
    const QString folder = dir_.filePath(QStringLiteral("crash ") + QLatin1String(QTest::currentDataTag()));
    Studio studio(folder, faultTolerant);
    QVERIFY(startAndBegin(studio));
    const QString path = studio.recorder.stats().file;
    // Past the second key frame (every 2 s): the first fragment is complete.
    studio.run(200);
    const QString copy = path + QStringLiteral(".crashed");
    if (faultTolerant) {
        QVERIFY(QTest::qWaitFor(
            [&] {
                QFile::remove(copy);
                QFile::copy(path, copy);
                const ReadBack file = readBack(copy);
                const test::Track* video = file.ok ? trackOf(file, AVMEDIA_TYPE_VIDEO) : nullptr;
                return video && video->pts.size() >= 100;
            },
            20000));
    } else {
        QTest::qWait(500);
        QVERIFY(QFile::copy(path, copy));
        QVERIFY(!readBack(copy).ok);
    }
    QVERIFY(stopAndSave(studio));
    QVERIFY(readBack(path).ok);
    QVERIFY(entriesOf(logOf(path))
                .contains(faultTolerant ? QStringLiteral("FaultTolerant: True (fragmented MP4)")
                                        : QStringLiteral("FaultTolerant: False")));
}

void RecorderTest::fullDiskStops()
{
    // A size limit on the files of this process stands for a full disk: a
    // write beyond it fails.
    const QString folder = dir_.filePath(QStringLiteral("full"));
    Studio studio(folder);
    test::FileSizeLimit limit(96 * 1024);
    QVERIFY(limit.ok());

    QVERIFY(startAndBegin(studio));
    const QString path = studio.recorder.stats().file;
    // A still picture fills the first fragment with little; then pictures
    // no encoder can make small.
    studio.run(150);
    QSignalSpy messages(&studio.recorder, &Recorder::message);
    for (int i = 0; i < 600 && studio.engine.state().recording; ++i) {
        studio.compositor.picture = noiseFrame(i);
        studio.run(1);
        QCoreApplication::processEvents();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!studio.engine.state().recording, 20000);
    QVERIFY(!studio.recorder.isRecording());
    QVERIFY(!messages.isEmpty());
    QVERIFY2(messages.at(0).at(0).toString().startsWith(QStringLiteral("녹화 오류: ")),
             qPrintable(messages.at(0).at(0).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(
        QFile::exists(logOf(path)) && entriesOf(logOf(path)).contains(QStringLiteral("StopRecording")), 20000);
    const ReadBack file = readBack(path);
    QVERIFY(file.ok);
    const test::Track* video = trackOf(file, AVMEDIA_TYPE_VIDEO);
    QVERIFY(video && video->pts.size() >= 100);
    const QStringList log = entriesOf(logOf(path));
    QVERIFY(
        std::any_of(log.begin(), log.end(), [](const QString& e) { return e.startsWith(QStringLiteral("Error: ")); }));
}

void RecorderTest::logTexts()
{
    QCOMPARE(Recorder::durationText(0), QStringLiteral("00:00:00"));
    QCOMPARE(Recorder::durationText(-5), QStringLiteral("00:00:00"));
    QCOMPARE(Recorder::durationText(3723000), QStringLiteral("01:02:03"));
    QCOMPARE(Recorder::durationText(360000000 + 59999), QStringLiteral("100:00:59"));

    Settings s;
    const QDateTime t(QDate(2026, 12, 17), QTime(21, 5, 9));
    s.recording.stem = QStringLiteral("  ");
    QVERIFY(Recorder::fileNameFor(s, t).startsWith(QStringLiteral("capture - ")));
    QVERIFY(Recorder::fileNameFor(s, t).endsWith(QStringLiteral(".mp4")));
    // A stem never names another folder.
    s.recording.stem = QStringLiteral("../../etc/show\nnight");
    QCOMPARE(Recorder::fileNameFor(s, t).section(QStringLiteral(" - "), 0, 0), QStringLiteral(".._.._etc_show_night"));
}

void RecorderTest::splitsIntoParts()
{
    // Parts of 2 s at 60000/1001: 120 frame slots and 96096 audio frames.
    const SplitSeconds split("2");
    const QString folder = dir_.filePath(QStringLiteral("split"));
    Studio studio(folder);
    QCOMPARE(studio.recorder.splitFrames(), 120);
    QSignalSpy messages(&studio.recorder, &Recorder::message);
    QVERIFY(startAndBegin(studio));
    const QString first = studio.recorder.stats().file;
    studio.run(130);
    // The second part is live and the engine names its file.
    QTRY_COMPARE_WITH_TIMEOUT(messagesStarting(messages, QStringLiteral("새 녹화 파일로 이어서 녹화합니다: ")).size(),
                              1, 20000);
    const QString second = studio.recorder.stats().file;
    QVERIFY(second != first);
    QCOMPARE(messagesStarting(messages, QStringLiteral("새 녹화 파일로 이어서 녹화합니다: ")).first(),
             QStringLiteral("새 녹화 파일로 이어서 녹화합니다: %1").arg(second));
    QCOMPARE(studio.engine.state().recordingStatusText, second);
    studio.run(170);
    // The first two parts close once their sound is complete (their writers
    // finish on their own threads, behind this faster-than-real-time run).
    QTRY_COMPARE_WITH_TIMEOUT(messagesStarting(messages, QStringLiteral("녹화 파일을 저장했습니다: ")).size(), 2,
                              20000);
    studio.recorder.stopRecording();
    QTRY_COMPARE_WITH_TIMEOUT(messagesStarting(messages, QStringLiteral("녹화 파일을 저장했습니다: ")).size(), 3,
                              20000);
    QVERIFY(!studio.engine.state().recording);

    QStringList parts = mp4sIn(folder);
    QCOMPARE(parts.size(), 3);
    QVERIFY(parts.contains(QFileInfo(first).fileName()) && parts.contains(QFileInfo(second).fileName()));
    QStringList paths;
    for (const QString& name : parts)
        paths << QDir(folder).filePath(name);
    // Name order is not time order (a part's name can carry a later hour
    // in another locale); the logs tell the part numbers.
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return entry(entriesOf(logOf(a)), QStringLiteral("Part")) < entry(entriesOf(logOf(b)), QStringLiteral("Part"));
    });
    const QList<int> frames{120, 120, 60};
    for (int i = 0; i < 3; ++i) {
        const QStringList log = entriesOf(logOf(paths[i]));
        QCOMPARE(entry(log, QStringLiteral("Part")), QStringLiteral("%1 (every 120 frames)").arg(i + 1));
        QCOMPARE(entry(log, QStringLiteral("Frames")), QString::number(frames[i]));
        QCOMPARE(entry(log, QStringLiteral("DroppedFrames")), QStringLiteral("0"));
        QCOMPARE(entry(log, QStringLiteral("DroppedSamples")), QStringLiteral("0"));
        const ReadBack file = readBack(paths[i]);
        QVERIFY(file.ok);
        const test::Track* video = trackOf(file, AVMEDIA_TYPE_VIDEO);
        const test::Track* sound = trackOf(file, AVMEDIA_TYPE_AUDIO);
        QVERIFY(video && sound);
        QCOMPARE(video->pts.size(), frames[i]);
        // Every part's slots start again at 0 (the first picture may be
        // moved by the sound's encoder delay, 1024 samples).
        const qint64 firstPts = *std::min_element(video->pts.begin(), video->pts.end());
        QVERIFY(double(firstPts) * video->timeBase.num / video->timeBase.den < 0.03);
        if (i < 2) {
            // A full part's sound ends exactly at its last slot: its part of
            // every chunk and nothing of the next part's.
            QCOMPARE(entry(log, QStringLiteral("AudioSamples")), QStringLiteral("96096"));
            QVERIFY2(
                std::abs(secondsOf(*video) - secondsOf(*sound)) < 1024.0 / 48000 + 1 / kRate,
                qPrintable(
                    QStringLiteral("%1 s of pictures, %2 s of sound").arg(secondsOf(*video)).arg(secondsOf(*sound))));
        }
    }
}

void RecorderTest::lateNextPartGrowsTheLivePart()
{
    // The next part's writer answers only after the split frame: the live
    // part grows by one second (60 slots) and no frame is lost.
    const SplitSeconds split("2");
    const QString folder = dir_.filePath(QStringLiteral("late"));
    Studio studio(folder);
    QSignalSpy messages(&studio.recorder, &Recorder::message);
    QVERIFY(startAndBegin(studio));
    const QString first = studio.recorder.stats().file;
    studio.run(50);
    studio.run(80, false); // prepared at slot 60; the answer waits past slot 120
    QCOMPARE(studio.recorder.stats().file, first);
    studio.run(50); // the answer arrives; slots up to 179 stay in the first part
    QCOMPARE(studio.recorder.stats().file, first);
    studio.run(20); // the switch comes at slot 180
    QCOMPARE(messagesStarting(messages, QStringLiteral("새 녹화 파일로 이어서 녹화합니다: ")).size(), 1);
    const QString second = studio.recorder.stats().file;
    QVERIFY(second != first);
    QCOMPARE(studio.recorder.stats().framesWritten, 20);
    studio.recorder.stopRecording();
    QTRY_COMPARE_WITH_TIMEOUT(messagesStarting(messages, QStringLiteral("녹화 파일을 저장했습니다: ")).size(), 2,
                              20000);

    const QStringList log = entriesOf(logOf(first));
    QCOMPARE(entry(log, QStringLiteral("Frames")), QStringLiteral("180"));
    QCOMPARE(entry(log, QStringLiteral("DroppedFrames")), QStringLiteral("0"));
    QCOMPARE(entry(log, QStringLiteral("AudioSamples")), QString::number(std::llround(180 * 48000 / kRate)));
    const QStringList next = entriesOf(logOf(second));
    QCOMPARE(entry(next, QStringLiteral("Part")), QStringLiteral("2 (every 120 frames)"));
    QCOMPARE(entry(next, QStringLiteral("Frames")), QStringLiteral("20"));
    const ReadBack file = readBack(first);
    QVERIFY(file.ok);
    const test::Track* video = trackOf(file, AVMEDIA_TYPE_VIDEO);
    QVERIFY(video);
    QCOMPARE(video->pts.size(), 180);
}

void RecorderTest::closingPartTakesItsLastSound()
{
    // The sound of the first part's last 160 frames (more than the 2 s of
    // silence a short part end gets) arrives only after the switch: the old
    // part waits for it and keeps all of it.
    const SplitSeconds split("6");
    const QString folder = dir_.filePath(QStringLiteral("last sound"));
    Studio studio(folder);
    QCOMPARE(studio.recorder.splitFrames(), 360);
    QSignalSpy messages(&studio.recorder, &Recorder::message);
    QVERIFY(startAndBegin(studio));
    const QString first = studio.recorder.stats().file;
    studio.run(200); // prepared at slot 180
    QTRY_VERIFY_WITH_TIMEOUT(studio.recorder.nextPartReady(), 20000); // its writer has answered
    studio.run(170, false); // the switch at slot 360; the sound waits
    QVERIFY(studio.recorder.stats().file != first);
    studio.run(30);
    QTRY_COMPARE_WITH_TIMEOUT(messagesStarting(messages, QStringLiteral("녹화 파일을 저장했습니다: ")).size(), 1,
                              20000);
    studio.recorder.stopRecording();
    QTRY_COMPARE_WITH_TIMEOUT(messagesStarting(messages, QStringLiteral("녹화 파일을 저장했습니다: ")).size(), 2,
                              20000);
    const QStringList log = entriesOf(logOf(first));
    QCOMPARE(entry(log, QStringLiteral("Frames")), QStringLiteral("360"));
    QCOMPARE(entry(log, QStringLiteral("AudioSamples")), QString::number(std::llround(360 * 48000 / kRate)));
    QCOMPARE(entry(log, QStringLiteral("DroppedSamples")), QStringLiteral("0"));
}

void RecorderTest::preparesAheadAndStopDeletesIt()
{
    // Parts of 4 s at 30 fps are prepared half a part (60 frames) before
    // the split; a stop deletes the prepared file.
    const SplitSeconds split("4");
    const QString folder = dir_.filePath(QStringLiteral("ahead"));
    Studio studio(folder, true, 30.0);
    QCOMPARE(studio.recorder.splitFrames(), 120);
    QVERIFY(startAndBegin(studio));
    const QString first = studio.recorder.stats().file;
    studio.run(60); // slots 0..59
    QCOMPARE(mp4sIn(folder).size(), 1);
    studio.run(1); // slot 60
    QCOMPARE(mp4sIn(folder).size(), 2);
    QVERIFY(stopAndSave(studio));
    QCOMPARE(mp4sIn(folder), QStringList{QFileInfo(first).fileName()});
    QCOMPARE(QDir(folder + QStringLiteral("/logs")).entryList(QDir::Files).size(), 1);
}

void RecorderTest::slowEncoderStartDropsNothing()
{
    // The encoder takes its first picture only after two seconds of
    // pictures have come at 59.94: they all wait for it.
    const QString folder = dir_.filePath(QStringLiteral("slow start"));
    Studio studio(folder);
    test::EncodeGate gate; // let go before the studio goes
    QVERIFY(startWithEncoderHeld(studio, gate));
    studio.run(119, true, false);
    QCOMPARE(studio.recorder.stats().droppedEncoderQueue, 0);
    QVERIFY2(studio.recorder.writerQueue() > 10, qPrintable(QString::number(studio.recorder.writerQueue())));
    gate.release();
    const QString path = studio.recorder.stats().file;
    QVERIFY(stopAndSave(studio));

    const ReadBack file = readBack(path);
    QVERIFY(file.ok);
    const test::Track* video = trackOf(file, AVMEDIA_TYPE_VIDEO);
    QVERIFY(video);
    QCOMPARE(video->pts.size(), 120);
    const QStringList log = entriesOf(logOf(path));
    QVERIFY2(log.contains(QStringLiteral("Buffers: 10")) && log.contains(QStringLiteral("BufferMemory: 1536 MB")),
             qPrintable(log.join(QLatin1Char('\n'))));
    QCOMPARE(entry(log, QStringLiteral("Frames")), QStringLiteral("120"));
    QCOMPARE(entry(log, QStringLiteral("DroppedFrames")), QStringLiteral("0"));
    QCOMPARE(entry(log, QStringLiteral("  DueToEncoderQueue")), QStringLiteral("0"));
}

void RecorderTest::lossesShowForTenSeconds()
{
    // Pictures the programme missed and a gap in the programme's sound show
    // in the recorder's health for ten seconds of the frame clock after the
    // last one; the part keeps them counted, in its log too.
    const QString folder = dir_.filePath(QStringLiteral("losses"));
    Studio studio(folder);
    QVERIFY(startAndBegin(studio));
    studio.run(30);
    QVERIFY(!studio.recorder.health().losing());
    studio.miss(2, false);
    studio.miss(1, true);
    studio.run(1);
    QCOMPARE(studio.recorder.health().lostPictures, 3);
    studio.sound = false;
    studio.run(5);
    studio.sound = true;
    studio.run(5);
    Recorder::Health health = studio.recorder.health();
    QCOMPARE(health.soundGaps, 1);
    QCOMPARE(health.lostPictures, 3);
    QVERIFY(health.losing());
    QCOMPARE(health.file, studio.recorder.stats().file);

    // Nine seconds on: still shown; past ten: cleared.
    studio.run(530);
    QCOMPARE(studio.recorder.health().lostPictures, 3);
    QCOMPARE(studio.recorder.health().soundGaps, 1);
    studio.run(90);
    QVERIFY(!studio.recorder.health().losing());
    const Recorder::Stats stats = studio.recorder.stats();
    QCOMPARE(stats.dropped(), 3);
    QCOMPARE(stats.soundGaps, 1);
    QVERIFY2(stats.soundGapFrames >= 5 * kBlock, qPrintable(QString::number(stats.soundGapFrames)));
    const QString path = stats.file;
    QVERIFY(stopAndSave(studio));
    QVERIFY(!studio.recorder.health().losing());
    const QStringList log = entriesOf(logOf(path));
    QCOMPARE(entry(log, QStringLiteral("SoundGaps")),
             QStringLiteral("1 (%1 ms)").arg(stats.soundGapFrames / 48));
}

void RecorderTest::stoppedFileFinishesItsQueue()
{
    // An encoder that cannot keep up: over five seconds of pictures waiting
    // is the recording falling behind. Stopped then, the recording ends for
    // the engine at once while its file is still being written: finishing,
    // with the seconds of pictures left, until the writer has taken them
    // all and closed the file, which then holds every picture.
    const QString folder = dir_.filePath(QStringLiteral("finishing"));
    Studio studio(folder);
    test::EncodeGate gate; // let go before the studio goes
    QVERIFY(startWithEncoderHeld(studio, gate));
    studio.run(240, true, false);
    Recorder::Health health = studio.recorder.health();
    QVERIFY2(health.queuedSeconds > 3.5 && health.queuedSeconds <= Recorder::kBehindSeconds,
             qPrintable(QString::number(health.queuedSeconds)));
    QVERIFY(!health.fallingBehind());
    studio.run(119, true, false);
    health = studio.recorder.health();
    QVERIFY2(health.fallingBehind(), qPrintable(QString::number(health.queuedSeconds)));
    QVERIFY(!health.finishing);
    QVERIFY(!health.losing());

    const QString path = studio.recorder.stats().file;
    QSignalSpy finishing(&studio.recorder, &Recorder::finishingChanged);
    QSignalSpy messages(&studio.recorder, &Recorder::message);
    studio.recorder.stopRecording();
    QVERIFY(!studio.engine.state().recording);
    QVERIFY(!studio.recorder.isRecording());
    QCOMPARE(finishing.size(), 1);
    health = studio.recorder.health();
    QVERIFY(!health.recording);
    QVERIFY(!health.fallingBehind());
    QVERIFY(health.finishing);
    QVERIFY2(health.finishingSeconds > 5.0, qPrintable(QString::number(health.finishingSeconds)));
    QCOMPARE(health.file, path);
    QCoreApplication::processEvents();
    QVERIFY(studio.recorder.health().finishing);
    QVERIFY(messagesStarting(messages, QStringLiteral("녹화 파일을 저장했습니다: ")).isEmpty());

    gate.release();
    QTRY_COMPARE_WITH_TIMEOUT(messagesStarting(messages, QStringLiteral("녹화 파일을 저장했습니다: ")).size(), 1, 30000);
    QVERIFY(!studio.recorder.health().finishing);
    QCOMPARE(studio.recorder.health().finishingSeconds, 0.0);
    QCOMPARE(finishing.size(), 2);
    const ReadBack file = readBack(path);
    QVERIFY(file.ok);
    const test::Track* video = trackOf(file, AVMEDIA_TYPE_VIDEO);
    QVERIFY(video);
    QCOMPARE(video->pts.size(), 360);
}

void RecorderTest::everySlotGetsAPicture_data()
{
    QTest::addColumn<int>("late");
    QTest::addColumn<int>("missedReadBacks");
    QTest::newRow("late ticks") << 3 << 0;
    QTest::newRow("missed read-backs") << 0 << 2;
    QTest::newRow("both") << 2 << 4;
}

void RecorderTest::everySlotGetsAPicture()
{
    // Slots the programme missed get the picture before again: the file has
    // a picture for every slot of the frame clock and sound of the same
    // length, and each repeat counts by its cause where the operator looks.
    QFETCH(int, late);
    QFETCH(int, missedReadBacks);
    const QString folder = dir_.filePath(QStringLiteral("every slot ") + QTest::currentDataTag());
    Studio studio(folder);
    QVERIFY(startAndBegin(studio));
    studio.run(30);
    studio.miss(late, false);
    studio.run(30);
    studio.miss(missedReadBacks, true);
    studio.run(30);
    const qint64 lost = late + missedReadBacks;
    Recorder::Stats stats = studio.recorder.stats();
    QCOMPARE(stats.droppedRenderTiming, qint64(late));
    QCOMPARE(stats.droppedRenderReadback, qint64(missedReadBacks));
    QCOMPARE(stats.droppedEncoderQueue, 0);
    QCOMPARE(stats.dropped(), lost);
    QCOMPARE(stats.framesWritten, 90 + lost);
    const QString path = stats.file;
    QSignalSpy messages(&studio.recorder, &Recorder::message);
    QVERIFY(stopAndSave(studio));
    QCOMPARE(messagesStarting(messages, QStringLiteral("녹화 파일을 저장했습니다: ")),
             QStringList{QStringLiteral("녹화 파일을 저장했습니다: %1 (드롭 프레임 %2)").arg(path).arg(lost)});

    const ReadBack file = readBack(path);
    QVERIFY(file.ok);
    const test::Track* video = trackOf(file, AVMEDIA_TYPE_VIDEO);
    const test::Track* sound = trackOf(file, AVMEDIA_TYPE_AUDIO);
    QVERIFY(video && sound);
    QCOMPARE(video->pts.size(), 90 + lost);
    QList<qint64> pts = video->pts;
    std::sort(pts.begin(), pts.end());
    // From the first picture on, the second one included.
    QCOMPARE(pts.first(), qint64(0));
    for (qsizetype i = 1; i < pts.size(); ++i)
        QCOMPARE(av_rescale_q(pts[i] - pts[i - 1], video->timeBase, AVRational{1001, 60000}), qint64(1));
    QVERIFY2(
        std::abs(secondsOf(*video) - secondsOf(*sound)) < 0.05,
        qPrintable(QStringLiteral("%1 s of pictures, %2 s of sound").arg(secondsOf(*video)).arg(secondsOf(*sound))));
    const QStringList log = entriesOf(logOf(path));
    QCOMPARE(entry(log, QStringLiteral("Frames")), QString::number(90 + lost));
    QCOMPARE(entry(log, QStringLiteral("DroppedFrames")), QString::number(lost));
    QCOMPARE(entry(log, QStringLiteral("  DueToRenderReadback")), QString::number(missedReadBacks));
    QCOMPARE(entry(log, QStringLiteral("  DueToRenderTiming")), QString::number(late));
    QCOMPARE(entry(log, QStringLiteral("  DueToEncoderQueue")), QStringLiteral("0"));
}

void RecorderTest::sourcesOnAirCountTheirLosses()
{
    // Two files play, A on programme and B off air, each handing over a
    // picture a tick late now and then (the tick shows the one before
    // again, the late one is never shown). What the source on air lost
    // reaches the log's footer and the stop message; what B lost off air
    // does not, until it is cut to programme, and then A's losses stop
    // counting.
    const QString folder = dir_.filePath(QStringLiteral("source slips"));
    Studio studio(folder);
    constexpr qint64 kIntervalUs = 20000;
    constexpr qint64 kLiveStartUs = 7000000;
    qint64 liveUs = kLiveStartUs;
    studio.cache.setLiveClock([&liveUs] { return liveUs; });
    const QUuid a = studio.rig.add(QStringLiteral("A"));
    const QUuid b = studio.rig.add(QStringLiteral("B"));
    studio.rig.state().program = a;
    studio.cache.sync();
    QImage picture(QSize(16, 9), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::gray);
    const auto due = [](int n) { return kLiveStartUs + qint64(n) * kIntervalUs + 3000; };
    // Frame n: each source hands over picture n unless it is late this
    // time (then it comes with the next), the tick takes them, the
    // recorder gets the frame.
    int n = 0;
    const auto frames = [&](int count, const QList<int>& lateA, const QList<int>& lateB) {
        for (int end = n + count; n < end; ++n) {
            for (const auto& [key, late] : {std::pair{a, lateA}, std::pair{b, lateB}}) {
                if (late.contains(n))
                    continue;
                if (late.contains(n - 1))
                    studio.cache.queueLiveFrame(key, picture, due(n - 1), kIntervalUs);
                studio.cache.queueLiveFrame(key, picture, due(n), kIntervalUs);
            }
            const qint64 ideal = qint64(n) * kIntervalUs * 1000;
            liveUs = kLiveStartUs + ideal / 1000 + 1000;
            studio.cache.pollLiveFrames({ideal, ideal + 1000000, kIntervalUs * 1000});
            studio.run(1);
        }
    };
    const auto slips = [&](const QUuid& key) { return studio.cache.liveQueue(key).slips; };
    QVERIFY(startAndBegin(studio));
    frames(60, {10, 20}, {15, 25, 35});
    const LiveLane::Slips aOnAir = slips(a);
    const LiveLane::Slips bBefore = slips(b);
    QVERIFY(aOnAir.repeats > 0 && aOnAir.skips > 0);
    QVERIFY(bBefore.repeats > aOnAir.repeats && bBefore.skips > aOnAir.skips);
    QCOMPARE(studio.recorder.stats().sourceRepeats, qint64(aOnAir.repeats));
    QCOMPARE(studio.recorder.stats().sourceSkips, qint64(aOnAir.skips));

    studio.rig.state().program = b;
    frames(60, {75}, {70, 80, 90, 100});
    QVERIFY(slips(a).repeats > aOnAir.repeats);
    const qint64 repeats = qint64(aOnAir.repeats + slips(b).repeats - bBefore.repeats);
    const qint64 skips = qint64(aOnAir.skips + slips(b).skips - bBefore.skips);
    QVERIFY(repeats > qint64(aOnAir.repeats) && skips > qint64(aOnAir.skips));
    Recorder::Stats stats = studio.recorder.stats();
    QCOMPARE(stats.sourceRepeats, repeats);
    QCOMPARE(stats.sourceSkips, skips);
    QCOMPARE(stats.dropped(), 0);

    const QString path = stats.file;
    QSignalSpy messages(&studio.recorder, &Recorder::message);
    QVERIFY(stopAndSave(studio));
    QCOMPARE(messagesStarting(messages, QStringLiteral("녹화 파일을 저장했습니다: ")),
             QStringList{QStringLiteral("녹화 파일을 저장했습니다: %1 (드롭 프레임 0, 소스 반복 %2, 소스 건너뜀 %3)")
                             .arg(path)
                             .arg(repeats)
                             .arg(skips)});
    // Two lines after the dropped frames' causes.
    const QStringList log = entriesOf(logOf(path));
    const qsizetype queue = log.indexOf(QStringLiteral("  DueToEncoderQueue: 0"));
    QVERIFY2(queue > 0, qPrintable(log.join(QLatin1Char('\n'))));
    QCOMPARE(log.at(queue + 1), QStringLiteral("SourceRepeats: %1").arg(repeats));
    QCOMPARE(log.at(queue + 2), QStringLiteral("SourceSkips: %1").arg(skips));
    // No late slot of the programme: none of them is one the dropped frames count.
    QVERIFY(log.at(queue + 3).startsWith(QStringLiteral("SameSlots: 0 SourceRepeats and 0 SourceSkips ")));
    QCOMPARE(log.at(queue + 4).left(13), QStringLiteral("AudioSamples:"));
}

void RecorderTest::lateSlotsCountedOnce()
{
    // A file on air hands over every picture on time, but three ticks draw
    // no frame (the one before was still being drawn): the file repeats the
    // picture before in those slots, counted as dropped frames, and the
    // source on air, which showed the picture before again and never
    // showed the one taken then, counts the same slots as its repeats and
    // skips. The log's line after them says so, so that no reader adds
    // them; a repeat of the source's own elsewhere is not among them.
    const QString folder = dir_.filePath(QStringLiteral("late slots"));
    Studio studio(folder);
    constexpr qint64 kIntervalUs = 20000;
    constexpr qint64 kLiveStartUs = 7000000;
    qint64 liveUs = kLiveStartUs;
    studio.cache.setLiveClock([&liveUs] { return liveUs; });
    const QUuid a = studio.rig.add(QStringLiteral("A"));
    studio.rig.state().program = a;
    studio.cache.sync();
    QImage picture(QSize(16, 9), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::gray);
    const auto due = [](int n) { return kLiveStartUs + qint64(n) * kIntervalUs + 3000; };
    const QList<int> undrawn{10, 20, 30};
    const int late = 45; // the file's own late picture, shown a tick late
    QVERIFY(startAndBegin(studio));
    for (int n = 0; n < 60; ++n) {
        if (n != late)
            studio.cache.queueLiveFrame(a, picture, due(n), kIntervalUs);
        if (n == late + 1)
            studio.cache.queueLiveFrame(a, picture, due(late), kIntervalUs);
        const qint64 ideal = qint64(n) * kIntervalUs * 1000;
        liveUs = kLiveStartUs + ideal / 1000 + 1000;
        studio.cache.pollLiveFrames({ideal, ideal + 1000000, kIntervalUs * 1000});
        if (undrawn.contains(n)) {
            studio.cache.frameNotDrawn();
            studio.miss(1, true);
        } else {
            studio.run(1);
        }
    }
    const LiveLane::Slips slips = studio.cache.liveQueue(a).slips;
    const Recorder::Stats stats = studio.recorder.stats();
    QCOMPARE(stats.dropped(), qint64(undrawn.size()));
    QCOMPARE(stats.sourceRepeats, qint64(slips.repeats));
    QCOMPARE(stats.sourceSkips, qint64(slips.skips));
    QVERIFY2(stats.sourceRepeats > qint64(undrawn.size()), "the file's own late picture repeats one more");
    QCOMPARE(stats.sameSlotRepeats, qint64(undrawn.size()));
    QCOMPARE(stats.sameSlotSkips, qint64(std::min<quint64>(slips.skips, undrawn.size())));

    const QString path = stats.file;
    QVERIFY(stopAndSave(studio));
    const QStringList log = entriesOf(logOf(path));
    QCOMPARE(entry(log, QStringLiteral("DroppedFrames")), QString::number(undrawn.size()));
    QCOMPARE(entry(log, QStringLiteral("SameSlots")),
             QStringLiteral("%1 SourceRepeats and %2 SourceSkips are late slots DroppedFrames counts (each filled once "
                            "with the picture before it): do not add them")
                 .arg(stats.sameSlotRepeats)
                 .arg(stats.sameSlotSkips));
}

QTEST_MAIN(RecorderTest)
#include "tst_recorder.moc"
