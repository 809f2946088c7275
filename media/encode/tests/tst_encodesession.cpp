// Encode sessions: pictures of output 1 get indices by their time on the
// render engine's clock (on time, late, half a frame to a frame early once
// and twice in a row), the sound starts at the first picture shifted by the
// route's delay, the encoded channels follow the route, the audio queue is
// bounded before and after the first picture, stop(true) finishes the file
// once, stop(false) during a slow open ends it at once with "Cancelled.",
// and a write error fails the session once and stops its feeding.
//
// The render engine runs on a time source the test sets, the audio engine on
// test devices and a block clock the test moves and runs itself; files are
// written to a temporary folder and read back with libavformat.
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/tests/enginefixture.h"
#include "media/encode/encodesession.h"
#include "media/encode/pictureslots.h"
#include "media/encode/tests/outputfiles.h"
#include "media/libav.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "render/renderengine.h"
#include "render/tests/fakecompositor.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

#include <cmath>
#include <vector>

using namespace tolv;
using namespace tolv::media;
using tolv::test::FakeOutputs;
using tolv::test::ManualBlockClock;
using tolv::test::noise;
using tolv::test::ReadBack;
using tolv::test::readBack;

Q_DECLARE_METATYPE(tolv::audio::AudioRoute)

namespace {

constexpr int kBlock = 480;
const QSize kSize(64, 36);
constexpr double kRate = 60000.0 / 1001.0;
constexpr double kPeriodNs = 1e9 / kRate;
constexpr qint64 kSecondNs = 1000000000;

Settings smallSettings()
{
    Settings s;
    s.display.outputSize = kSize;
    return s;
}

// The sound of mixer block k: a level that names the block, on both sides.
float levelOf(qint64 k)
{
    return float(k + 1) / 1024.0f;
}
// The block a 16-bit sample names; -1 for silence.
qint64 blockOf(qint16 sample)
{
    return sample == 0 ? -1 : qint64(std::lround(sample * 1024.0 / 32767.0)) - 1;
}

// The engine, the render engine at 59.94 pictures a second on a time source
// the test sets, the output frames, and the audio engine with one source
// sent in full to the master, each block of it at its own level.
struct Studio {
    test::Rig rig{smallSettings()};
    MediaCache cache{rig.engine, kSize};
    CpuCompositor compositor{cache, kSize};
    RenderEngine render{rig.engine, cache, compositor, kRate};
    OutputFrames frames{rig.engine, cache, render};
    ManualBlockClock audioClock;
    AudioEngine audio{std::make_shared<FakeOutputs>(), audioClock.function()};
    std::shared_ptr<audio::AudioRing> ring;
    QUuid source = QUuid::createUuid();
    qint64 nowNs = 0;
    qint64 mixedBlocks = 0;

    Studio()
    {
        render.setTimeSource([this] { return nowNs; });
        audio.outputsDisabled = true;
        ring = audio.mixer().addSource(source, QStringLiteral("tone"), kBlock, 96000, false);
        audio::MixParams p;
        p.gainLeft = p.gainRight = 1.0f;
        p.audible = 1.0f;
        p.masterSend = 1.0f;
        audio.mixer().setParams({{source, p}}, audio::MasterParams());
    }

    // Mixes blocks up to (not including) block `end`, each handed to the
    // taps at once.
    void mixUntil(qint64 end)
    {
        for (; mixedBlocks < end; ++mixedBlocks) {
            std::vector<float> block(kBlock * 2, levelOf(mixedBlocks));
            ring->write(block.data(), kBlock);
            audioClock.setFrames((mixedBlocks + 1) * kBlock);
            audio.process();
        }
    }

    // One frame step at `ns` on the render engine's clock.
    void frameAt(qint64 ns)
    {
        nowNs = ns;
        render.frameStep();
        compositor.finishFrame();
    }
};

// The studio's frame clock on a compositor that draws each frame within
// render, so that every tick, caught up inside a window's job or not, has
// its frame.
struct JobStudio {
    test::Rig rig{smallSettings()};
    MediaCache cache{rig.engine, kSize};
    test::RecordingCompositor compositor;
    RenderEngine render{rig.engine, cache, compositor, kRate};
    OutputFrames frames{rig.engine, cache, render};
    ManualBlockClock audioClock;
    AudioEngine audio{std::make_shared<FakeOutputs>(), audioClock.function()};
    qint64 nowNs = 0;

    JobStudio()
    {
        render.setTimeSource([this] { return nowNs; });
        audio.outputsDisabled = true;
        compositor.picture = noise(kSize.width(), kSize.height());
    }
    // The clock at `ticks` intervals after its start.
    void at(double ticks) { nowNs = qint64(std::llround(ticks * kPeriodNs)); }
};

// The indices 0 to total - 1: a file with a picture in every slot.
QList<qint64> everyIndex(int total)
{
    QList<qint64> indices;
    for (qint64 index = 0; index < total; ++index)
        indices << index;
    return indices;
}

// A small, fast file: MJPEG pictures at the studio's size, PCM sound.
EncodeConfig fileConfig(const QString& path)
{
    EncodeConfig config;
    config.url = path;
    config.width = config.outWidth = kSize.width();
    config.height = config.outHeight = kSize.height();
    config.videoCodec = QStringLiteral("MJPEG");
    config.audioCodec = QStringLiteral("pcm_s16le");
    return config;
}

// Starts the session and waits for its open result: empty when it opened.
QString startAndOpen(EncodeSession& session, const EncodeConfig& config, int output = 1, const QUuid& input = QUuid())
{
    QSignalSpy opened(&session, &EncodeSession::opened);
    session.start(config, output, input);
    if (!opened.wait(20000))
        return QStringLiteral("no answer");
    return opened.at(0).at(0).toBool() ? QString() : opened.at(0).at(1).toString();
}

// Stops with finish and waits for the answer: empty when the file was
// finished well.
QString finishSession(EncodeSession& session)
{
    QSignalSpy finished(&session, &EncodeSession::finished);
    session.stop(true);
    if (finished.isEmpty() && !finished.wait(20000))
        return QStringLiteral("no answer");
    return finished.at(0).at(0).toBool() ? QString() : QStringLiteral("failed: ") + finished.at(0).at(1).toString();
}

QList<qint64> indicesIn(const ReadBack& file)
{
    QList<qint64> indices;
    for (const test::Track& track : file.tracks) {
        if (track.type != AVMEDIA_TYPE_VIDEO)
            continue;
        for (const qint64 pts : track.pts)
            indices << av_rescale_q(pts, track.timeBase, AVRational{1001, 60000});
    }
    return indices;
}

const test::Track* audioTrack(const ReadBack& file)
{
    for (const test::Track& track : file.tracks) {
        if (track.type == AVMEDIA_TYPE_AUDIO)
            return &track;
    }
    return nullptr;
}

} // namespace

class EncodeSessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void pictureIndices_data();
    void pictureIndices();
    void missedSlots_data();
    void missedSlots();
    void audioStartsAtTheDelay_data();
    void audioStartsAtTheDelay();
    void channelsFollowTheRoute_data();
    void channelsFollowTheRoute();
    void audioQueueBounds_data();
    void audioQueueBounds();
    void inputPictures();
    void caughtUpFramesReachALiveOutput();
    void ticksKeepTheirSlots_data();
    void ticksKeepTheirSlots();
    void openFailure();
    void stopDuringSlowOpen_data();
    void stopDuringSlowOpen();
    void destroyedWhileFinishing();
    void writeErrorFailsOnce();
    void timelineStartsAtAnySample();

private:
    // A Matroska file in the test's folder named by the stem and the data row.
    QString mkv(const QString& stem) const
    {
        const char* row = QTest::currentDataTag();
        return dir_.filePath(stem + (row ? QLatin1String(" ") + QLatin1String(row) : QString())
                             + QLatin1String(".mkv"));
    }

    QTemporaryDir dir_;
};

void EncodeSessionTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // A pipe whose reader went away must fail the write, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    QString reason;
    QVERIFY2(libav::available(&reason), qPrintable(reason));
}

void EncodeSessionTest::pictureIndices_data()
{
    // Picture times in frame periods after the first picture, which comes
    // `first` periods after the open; the indices the file must carry.
    QTest::addColumn<double>("first");
    QTest::addColumn<QList<double>>("periods");
    QTest::addColumn<QList<qint64>>("indices");
    QTest::newRow("on time") << 0.0 << QList<double>{0, 1, 2, 3, 4} << QList<qint64>{0, 1, 2, 3, 4};
    QTest::newRow("the first picture is index 0 whenever it comes")
        << 5.3 << QList<double>{0, 1, 2} << QList<qint64>{0, 1, 2};
    QTest::newRow("1.2 periods late jumps one index")
        << 0.0 << QList<double>{0, 1, 2, 4.2, 5.2} << QList<qint64>{0, 1, 2, 4, 5};
    QTest::newRow("0.7 early once keeps the next index")
        << 0.0 << QList<double>{0, 1, 2, 3.7, 4, 5} << QList<qint64>{0, 1, 2, 3, 4, 5};
    QTest::newRow("0.7 early twice in a row moves ahead by rounding")
        << 0.0 << QList<double>{0, 1, 2, 3.7, 4.7, 5.7} << QList<qint64>{0, 1, 2, 3, 5, 6};
    QTest::newRow("an on-time picture between two early ones resets the count")
        << 0.0 << QList<double>{0, 1, 2.7, 3, 4.7, 5} << QList<qint64>{0, 1, 2, 3, 4, 5};
    QTest::newRow("pictures too close never share or reuse an index")
        << 0.0 << QList<double>{0, 0.1, 0.2, 0.3} << QList<qint64>{0, 1, 2, 3};
}

void EncodeSessionTest::pictureIndices()
{
    QFETCH(double, first);
    QFETCH(QList<double>, periods);
    QFETCH(QList<qint64>, indices);
    Studio studio;
    studio.nowNs = 3 * kSecondNs; // the render clock at the open
    EncodeSession session(studio.render, studio.audio, studio.frames);
    session.route = audio::audioRouteFor(QStringLiteral("None"), 2);
    const EncodeConfig config = fileConfig(mkv(QStringLiteral("indices")));
    QCOMPARE(session.elapsedMs(), qint64(0));
    QCOMPARE(startAndOpen(session, config), QString());
    QVERIFY(session.elapsedMs() >= 0);

    // The pictures come with these times as the render engine's frames of
    // consecutive ticks (the render engine itself would draw the ticks a
    // late one passed over: tst_renderengine). A picture from before the
    // open is not the session's.
    const QImage picture = noise(kSize.width(), kSize.height());
    quint64 number = 1;
    session.onFrame(CpuFrame{picture, number++, 2 * kSecondNs});
    const qint64 firstNs = 3 * kSecondNs + qint64(std::llround(first * kPeriodNs));
    for (const double p : periods)
        session.onFrame(CpuFrame{picture, number++, firstNs + qint64(std::llround(p * kPeriodNs))});
    QCOMPARE(session.output.stats().framesIn, qint64(periods.size()));

    QSignalSpy finished(&session, &EncodeSession::finished);
    QCOMPARE(finishSession(session), QString());
    session.stop(true);
    session.stop(false);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(indicesIn(readBack(config.url)), indices);
}

void EncodeSessionTest::missedSlots_data()
{
    QTest::addColumn<bool>("file");
    QTest::addColumn<QList<qint64>>("indices");
    QTest::newRow("a file gets the picture before at every missed slot")
        << true << QList<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("a live output leaves them empty") << false << QList<qint64>{0, 1, 2, 4, 5, 8, 9};
}

void EncodeSessionTest::missedSlots()
{
    // Frame 4 never comes (its read-back missed) and the ticks of slots 6
    // and 7 come late: either way three pictures are lost, by cause.
    QFETCH(bool, file);
    QFETCH(QList<qint64>, indices);
    Studio studio;
    EncodeSession session(studio.render, studio.audio, studio.frames);
    session.route = audio::audioRouteFor(QStringLiteral("None"), 2);
    EncodeConfig config = fileConfig(mkv(QStringLiteral("missed")));
    config.queueBytes = file ? kFileQueueBytes : 0;
    QCOMPARE(startAndOpen(session, config), QString());
    const QImage picture = noise(kSize.width(), kSize.height());
    const QList<std::pair<quint64, qint64>> frames{{1, 0}, {2, 1}, {3, 2}, {5, 4}, {6, 5}, {7, 8}, {8, 9}};
    for (const auto& [number, slot] : frames)
        session.onFrame(CpuFrame{picture, number, qint64(std::llround((double(slot) + 0.25) * kPeriodNs))});
    const EncodeSession::Lost lost = session.lost();
    QCOMPARE(lost.renderReadback, qint64(1));
    QCOMPARE(lost.renderTiming, qint64(2));
    QCOMPARE(lost.queue, qint64(0));
    QCOMPARE(lost.total(), qint64(3));
    QCOMPARE(session.output.stats().framesRepeated, file ? qint64(3) : qint64(0));
    QCOMPARE(finishSession(session), QString());
    QCOMPARE(indicesIn(readBack(config.url)), indices);
}

void EncodeSessionTest::audioStartsAtTheDelay_data()
{
    // The open comes at block 10 of the audio engine, the first picture
    // 100 ms later at block 20; the blocks before the open were not taken.
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<qint64>("silentMs");
    QTest::addColumn<qint64>("firstBlock"); // the first block after the silence
    QTest::newRow("200 ms: the picture's sound at 200 ms, what came before it, silence before the open")
        << 200 << qint64(100) << qint64(10);
    QTest::newRow("no delay: the sound of the first picture first") << 0 << qint64(0) << qint64(20);
    QTest::newRow("-200 ms: the sound from 200 ms after the first picture first") << -200 << qint64(0) << qint64(40);
    QTest::newRow("500 ms: 400 ms of silence before the open's sound") << 500 << qint64(400) << qint64(10);
    QTest::newRow("beyond 2000 ms counts as 2000") << -2500 << qint64(0) << qint64(20 + 200);
}

void EncodeSessionTest::audioStartsAtTheDelay()
{
    QFETCH(int, delayMs);
    QFETCH(qint64, silentMs);
    QFETCH(qint64, firstBlock);
    Studio studio;
    studio.mixUntil(10);
    studio.nowNs = 5 * kSecondNs;
    EncodeSession session(studio.render, studio.audio, studio.frames);
    session.route = audio::audioRouteFor(QStringLiteral("Master"), 2);
    session.route.delayMs = delayMs;
    const EncodeConfig config = fileConfig(mkv(QStringLiteral("delay")));
    QCOMPARE(startAndOpen(session, config), QString());

    studio.mixUntil(20);
    studio.frameAt(5 * kSecondNs + 100 * 1000000);
    // Sound for 2.5 seconds after the picture.
    studio.mixUntil(270);
    QCOMPARE(finishSession(session), QString());

    const ReadBack file = readBack(config.url);
    QVERIFY(file.ok);
    QCOMPARE(indicesIn(file), QList<qint64>{0});
    const test::Track* track = audioTrack(file);
    QVERIFY(track);
    QCOMPARE(track->channels, 2);
    const auto* samples = reinterpret_cast<const qint16*>(track->data.constData());
    const qint64 frames = track->data.size() / 4;
    const qint64 silent = silentMs * 48;
    QVERIFY2(frames > silent + 480, qPrintable(QString::number(frames)));
    // The file's time 0 is the first picture's sample position (block 20)
    // minus the delay; every frame carries the block captured at its time.
    const qint64 start = 20 * kBlock - qint64(std::clamp(delayMs, -2000, 2000)) * 48;
    QCOMPARE((start + silent) / kBlock, firstBlock);
    for (qint64 f = 0; f < frames; ++f) {
        const qint64 expected = f < silent ? -1 : (start + f) / kBlock;
        if (blockOf(samples[2 * f]) != expected || samples[2 * f] != samples[2 * f + 1])
            QFAIL(qPrintable(
                QStringLiteral("frame %1 carries block %2, not %3").arg(f).arg(blockOf(samples[2 * f])).arg(expected)));
    }
    // The sound reaches the last block taken.
    QCOMPARE((start + frames - 1) / kBlock, qint64(269));
}

void EncodeSessionTest::channelsFollowTheRoute_data()
{
    QTest::addColumn<audio::AudioRoute>("route");
    QTest::addColumn<bool>("audioOn");
    QTest::addColumn<bool>("inputRoute");
    QTest::addColumn<int>("channels"); // 0: no audio track, no tap
    QTest::newRow("None: no sound, no tap") << audio::audioRouteFor(QStringLiteral("None"), 16) << true << false << 0;
    QTest::newRow("master: stereo") << audio::audioRouteFor(QStringLiteral("Master"), 16) << true << false << 2;
    QTest::newRow("master, A and B: six channels")
        << audio::audioRouteFor(QStringLiteral("MAB"), 16) << true << false << 6;
    QTest::newRow("an input: stereo") << audio::inputRoute(QUuid(), audio::InputTapPoint::PostFader) << true << true
                                      << 2;
    QTest::newRow("sound switched off: no tap")
        << audio::audioRouteFor(QStringLiteral("Master"), 16) << false << false << 0;
    audio::AudioRoute nine;
    nine.outputs = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("nine outputs: the first eight, sixteen channels") << nine << true << false << 16;
}

void EncodeSessionTest::channelsFollowTheRoute()
{
    QFETCH(audio::AudioRoute, route);
    QFETCH(bool, audioOn);
    QFETCH(bool, inputRoute);
    QFETCH(int, channels);
    Studio studio;
    EncodeSession session(studio.render, studio.audio, studio.frames);
    session.route = route;
    if (inputRoute)
        session.route.input = studio.source;
    EncodeConfig config = fileConfig(mkv(QStringLiteral("channels")));
    config.audioChannels = 5; // replaced by the route's count
    config.audioOn = audioOn;
    QCOMPARE(startAndOpen(session, config), QString());
    studio.mixUntil(3);
    QCOMPARE(session.queuedAudioBlocks(), std::size_t(channels == 0 ? 0 : 3));
    // The first picture 30 ms after the open: the three blocks before it are
    // cut, the three after it encoded.
    studio.frameAt(30000000);
    QCOMPARE(session.queuedAudioBlocks(), std::size_t(0));
    studio.mixUntil(6);
    QCOMPARE(finishSession(session), QString());

    const ReadBack file = readBack(config.url);
    QVERIFY(file.ok);
    const test::Track* track = audioTrack(file);
    QCOMPARE(track ? track->channels : 0, channels);
    if (track) {
        QCOMPARE(track->data.size(), 3 * kBlock * channels * 2);
    }
}

void EncodeSessionTest::audioQueueBounds_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<bool>("drain");
    QTest::addColumn<int>("waiting");
    QTest::newRow("500 ms before the first picture: 250 blocks") << 500 << 300 << true << 250;
    QTest::newRow("-200 ms before the first picture: 200 blocks") << -200 << 300 << true << 200;
    QTest::newRow("fewer wait untouched") << 0 << 150 << true << 150;
    QTest::newRow("undrained: the newest 1000") << 0 << 1100 << false << 1000;
}

void EncodeSessionTest::audioQueueBounds()
{
    QFETCH(int, delayMs);
    QFETCH(int, blocks);
    QFETCH(bool, drain);
    QFETCH(int, waiting);
    Studio studio;
    EncodeSession session(studio.render, studio.audio, studio.frames);
    session.route = audio::audioRouteFor(QStringLiteral("Master"), 2);
    session.route.delayMs = delayMs;
    const EncodeConfig config = fileConfig(mkv(QStringLiteral("queue")));
    QCOMPARE(startAndOpen(session, config), QString());
    studio.mixUntil(blocks);
    if (drain)
        session.drainAudio();
    QCOMPARE(session.queuedAudioBlocks(), std::size_t(waiting));
    QCOMPARE(finishSession(session), QString());
}

void EncodeSessionTest::inputPictures()
{
    Studio studio;
    const QUuid red = studio.rig.add(QStringLiteral("Red"), InputType::Colour);
    studio.rig.item(red).colour = Qt::red;
    studio.cache.sync();
    EncodeSession session(studio.render, studio.audio, studio.frames);
    session.route = audio::audioRouteFor(QStringLiteral("None"), 2);
    const EncodeConfig config = fileConfig(mkv(QStringLiteral("input")));
    QCOMPARE(startAndOpen(session, config, 3, red), QString());
    // The input's pictures, not the programme's.
    QCOMPARE(studio.frames.programSinkId(), 0);
    studio.frameAt(kSecondNs);
    studio.frameAt(kSecondNs + qint64(kPeriodNs));
    QCOMPARE(session.output.stats().framesIn, qint64(2));
    QCOMPARE(finishSession(session), QString());
    QCOMPARE(indicesIn(readBack(config.url)), (QList<qint64>{0, 1}));
}

void EncodeSessionTest::caughtUpFramesReachALiveOutput()
{
    // A window's job of 300 ms while a live output runs (a queue of 10
    // pictures; its encoder busy, so the queue does not drain): the ticks
    // the frame clock drew inside the job reach the output at the next full
    // step in one burst, and it takes every one of them, in order, as its
    // queue frees. None is dropped.
    JobStudio studio;
    test::EncodeGate gate; // the encoder takes nothing until let go
    EncodeSession session(studio.render, studio.audio, studio.frames);
    session.route = audio::audioRouteFor(QStringLiteral("None"), 2);
    const EncodeConfig config = fileConfig(mkv(QStringLiteral("job")));
    QCOMPARE(config.queueBytes, qint64(0)); // a live output's queue
    QCOMPARE(startAndOpen(session, config), QString());
    studio.render.start();
    for (int tick = 1; tick <= 4; ++tick) {
        studio.at(tick);
        studio.render.frameStep();
    }
    QVERIFY(gate.waitHeld());

    // The job: every tick of 300 ms is drawn inside it, 3.5 ms late.
    const int caughtUp = int(std::ceil(300.0 / (kPeriodNs / 1e6)));
    QCOMPARE(caughtUp, 18);
    for (int i = 0; i < caughtUp; ++i) {
        studio.at(5 + i + 3.5e6 / kPeriodNs);
        QVERIFY(studio.render.catchUp(nullptr, true));
    }
    QCOMPARE(session.output.stats().framesIn, qint64(5));
    studio.at(5 + caughtUp);
    studio.render.frameStep(); // the burst, and this tick's own frame
    QCOMPARE(studio.render.deferredFramesDropped(), quint64(0));
    QCOMPARE(session.output.stats().framesDropped, qint64(0));
    QCOMPARE(session.lost().total(), qint64(0));
    QVERIFY2(session.heldPictures() > 0, "the burst fits the queue: nothing shows the hand-over");

    // The encoder goes on; what waited is handed over as its queue frees
    // (the clock stops first: its own timer would add frames meanwhile).
    studio.render.stop();
    gate.release();
    const int total = 5 + caughtUp + 1;
    QTRY_COMPARE_WITH_TIMEOUT(session.heldPictures(), std::size_t(0), 20000);
    const LibavOutput::Stats stats = session.output.stats();
    QCOMPARE(stats.framesIn, qint64(total));
    QCOMPARE(stats.framesDropped, qint64(0));
    QCOMPARE(session.lost().total(), qint64(0));
    QCOMPARE(finishSession(session), QString());
    QCOMPARE(indicesIn(readBack(config.url)), everyIndex(total));
}

void EncodeSessionTest::ticksKeepTheirSlots_data()
{
    // The frame clock's ticks, in periods, while an output runs; the frames
    // the file must carry, one in every slot, and the ticks ridden out.
    QTest::addColumn<QList<double>>("ticks");
    QTest::addColumn<int>("total");
    QTest::addColumn<quint64>("riddenOut");
    // A single delivery holds the GUI thread for 90 ms and sends no event:
    // the ticks 5 to 8 passed inside it are drawn after it, stamped with
    // their own times.
    QTest::newRow("a hold ridden out") << QList<double>{1, 2, 3, 4, 4 + 90e6 / kPeriodNs, 10} << 11 << quint64(4);
    // Two ticks in a row run most of a period late (a window's job of a
    // dozen milliseconds each time, too short for a tick to be missed):
    // their frames carry their ticks' own times, so the output does not
    // take them for a drift.
    QTest::newRow("two ticks late in a row") << QList<double>{1, 2, 3, 4.8, 5.8, 6, 7, 8} << 9 << quint64(0);
}

void EncodeSessionTest::ticksKeepTheirSlots()
{
    QFETCH(QList<double>, ticks);
    QFETCH(int, total);
    QFETCH(quint64, riddenOut);
    JobStudio studio;
    EncodeSession session(studio.render, studio.audio, studio.frames);
    session.route = audio::audioRouteFor(QStringLiteral("None"), 2);
    const EncodeConfig config = fileConfig(mkv(QStringLiteral("slots")));
    QCOMPARE(startAndOpen(session, config), QString());
    studio.render.start();
    for (const double tick : ticks) {
        studio.at(tick);
        studio.render.frameStep();
    }
    studio.render.stop();
    QTRY_COMPARE_WITH_TIMEOUT(session.heldPictures(), std::size_t(0), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(session.output.stats().framesIn, qint64(total), 20000);
    QCOMPARE(session.lost().total(), qint64(0));
    QCOMPARE(finishSession(session), QString());
    QCOMPARE(indicesIn(readBack(config.url)), everyIndex(total));
    QCOMPARE(studio.render.rideOutTicks(), riddenOut);
}

void EncodeSessionTest::openFailure()
{
    Studio studio;
    EncodeSession session(studio.render, studio.audio, studio.frames);
    const EncodeConfig config = fileConfig(dir_.filePath(QStringLiteral("no folder/take.mkv")));
    QSignalSpy finished(&session, &EncodeSession::finished);
    const QString error = startAndOpen(session, config);
    QVERIFY2(error.startsWith(QStringLiteral("Cannot open ") + config.url + QLatin1String(": ")), qPrintable(error));
    // Nothing was registered: no sink, no tap.
    QCOMPARE(studio.frames.programSinkId(), 0);
    studio.mixUntil(2);
    QCOMPARE(session.queuedAudioBlocks(), std::size_t(0));
    QCOMPARE(session.elapsedMs(), qint64(0));
    session.stop(true);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(finished.at(0).at(1).toString(), error);
}

void EncodeSessionTest::stopDuringSlowOpen_data()
{
    QTest::addColumn<bool>("finish");
    QTest::newRow("abort") << false;
    QTest::newRow("finish before the open") << true;
}

void EncodeSessionTest::stopDuringSlowOpen()
{
    QFETCH(bool, finish);
    // A server that takes the connection and never answers the handshake.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    Studio studio;
    EncodeSession session(studio.render, studio.audio, studio.frames);
    EncodeConfig config = fileConfig(QStringLiteral("rtmp://127.0.0.1:%1/app/key").arg(silent.serverPort()));
    config.videoCodec = QStringLiteral("H264");
    config.audioCodec = QStringLiteral("aac");
    QSignalSpy opened(&session, &EncodeSession::opened);
    QSignalSpy finished(&session, &EncodeSession::finished);
    session.start(config, 1, QUuid());
    QTRY_VERIFY(silent.hasPendingConnections());
    QCOMPARE(opened.size(), 0);

    session.stop(finish);
    QCOMPARE(finished.size(), 1); // inside the call
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("Cancelled."));
    // The open result that the cancelled open left behind is ignored.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(opened.size(), 0);
    QCOMPARE(session.elapsedMs(), qint64(0));
    // Nothing was registered.
    QCOMPARE(studio.frames.programSinkId(), 0);
    session.stop(true);
    QCOMPARE(finished.size(), 1);
}

void EncodeSessionTest::destroyedWhileFinishing()
{
    // The owner drops a session right after asking it to finish: the file
    // still gets its trailer, and the finish result that arrives for the
    // destroyed session goes nowhere.
    Studio studio;
    auto session = std::make_unique<EncodeSession>(studio.render, studio.audio, studio.frames);
    const EncodeConfig config = fileConfig(mkv(QStringLiteral("dropped")));
    QCOMPARE(startAndOpen(*session, config), QString());
    for (int k = 0; k < 3; ++k)
        studio.frameAt(kSecondNs + qint64(k * kPeriodNs));
    studio.mixUntil(20);
    int finishedCount = 0;
    connect(session.get(), &EncodeSession::finished, this, [&finishedCount] { ++finishedCount; });
    session->stop(true);
    session.reset();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(finishedCount, 0);
    const ReadBack file = readBack(config.url);
    QVERIFY(file.ok);
    QCOMPARE(indicesIn(file), (QList<qint64>{0, 1, 2}));
    QVERIFY(audioTrack(file));
}

void EncodeSessionTest::writeErrorFailsOnce()
{
    // A pipe nobody reads: the worker blocks on its first write.
    const QString fifo = dir_.filePath(QStringLiteral("stalled.ts"));
    const int reader = test::stalledPipe(fifo);
    QVERIFY(reader >= 0);

    Studio studio;
    EncodeSession session(studio.render, studio.audio, studio.frames);
    EncodeConfig config = fileConfig(fifo);
    config.width = config.outWidth = 640;
    config.height = config.outHeight = 360;
    config.videoCodec = QStringLiteral("H264");
    config.videoKbps = 50000;
    config.audioCodec = QStringLiteral("aac");
    QSignalSpy failed(&session, &EncodeSession::failed);
    QSignalSpy finished(&session, &EncodeSession::finished);
    QCOMPARE(startAndOpen(session, config), QString());
    QVERIFY(studio.frames.programSinkId() != 0);
    studio.mixUntil(3);
    QCOMPARE(session.queuedAudioBlocks(), std::size_t(3));

    // Pictures and sound for the muxer to interleave: the worker writes and
    // is soon stuck on the full pipe.
    const QImage busy = noise(640, 360);
    session.onFrame(CpuFrame{busy, 1, 0});
    QCOMPARE(session.queuedAudioBlocks(), std::size_t(0));
    studio.mixUntil(50);
    for (int k = 1; k <= 5; ++k)
        session.onFrame(CpuFrame{busy, quint64(1 + k), qint64(k * kPeriodNs)});

    // The reader goes away: the write fails, the session hears it once.
    ::close(reader);
    QVERIFY(failed.wait(20000));
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed.at(0).at(0).toString().startsWith(QLatin1String("Write: ")),
             qPrintable(failed.at(0).at(0).toString()));
    // Nothing is fed any more: the sink and the tap are gone.
    QCOMPARE(studio.frames.programSinkId(), 0);
    studio.mixUntil(6);
    QCOMPARE(session.queuedAudioBlocks(), std::size_t(0));
    const qint64 offered = session.output.stats().framesIn;
    studio.frameAt(2 * kSecondNs);
    QCOMPARE(session.output.stats().framesIn, offered);

    session.stop(false);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(finished.at(0).at(1).toString(), failed.at(0).at(0).toString());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(failed.size(), 1);
}

// The time line of an output opened in the first moments of the audio
// engine: with a delay the sound starts before sample 0, and the output
// still counts its first picture as come (a negative start marks nothing).
void EncodeSessionTest::timelineStartsAtAnySample()
{
    FeedTimeline feed;
    feed.setDelay(500);
    feed.begin(1'000'000'000, 0);
    QVERIFY(!feed.takes(999'999'999));
    QVERIFY(!feed.hasPicture());
    QCOMPARE(feed.blocksBeforePicture(), std::size_t(50 + FeedTimeline::kBlocksBeforePicture));
    QVERIFY(feed.firstPicture(1'000'000'000));
    QVERIFY(feed.hasPicture());
    QCOMPARE(feed.audioStart(), qint64(-24000));
    QVERIFY(!feed.firstPicture(1'040'000'000)); // the first picture stays the first
    QCOMPARE(feed.audioStart(), qint64(-24000));
    QCOMPARE(feed.place(1, 1'000'000'000, 25.0).slot, qint64(0));
    QCOMPARE(feed.peekSlot(1'080'000'000, 25.0), qint64(2));
    QCOMPARE(feed.lastSlot(), qint64(0));

    // A following part: its first slot 25 frames (1 s) later, its sound from the given sample.
    FeedTimeline next;
    next.continueFrom(feed, 25, 25.0, 24000);
    QVERIFY(next.hasPicture());
    QCOMPARE(next.audioStart(), qint64(24000));
    QCOMPARE(next.delayMs(), 500);
    // Its slots before its first picture are empty: two of them, ticks that
    // came late (the frame numbers did not skip).
    const SlotPlacement at = next.place(2, 2'080'000'000, 25.0);
    QCOMPARE(at.slot, qint64(2));
    QCOMPARE(at.timing, qint64(2));
    QCOMPARE(at.readback, qint64(0));
}

QTEST_GUILESS_MAIN(EncodeSessionTest)
#include "tst_encodesession.moc"
