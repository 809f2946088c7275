// The render engine: the frame clock driven by a manual time source (re-arm
// interval, skipped ticks, restart of the ideal time), the order of a frame
// step, the CPU path's skipping of unchanged frames, and programme sinks.
#include "engine/engine.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "render/tests/fakecompositor.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace tolv;

namespace {

using test::RecordingCompositor;

// One engine, cache, compositor and render engine on a manual clock.
struct Rig {
    explicit Rig(double fps = 50.0)
        : cache(engine, QSize(16, 9)), render(engine, cache, compositor, fps)
    {
        render.setTimeSource([this] { return nowNs; });
    }
    void setMs(double ms) { nowNs = qint64(ms * 1e6); }
    // A programme sink that keeps every frame's number and time.
    struct Collected {
        QList<quint64> numbers;
        QList<qint64> times;
    };
    Collected& collectFrames()
    {
        render.addProgramSink([this](const CpuFrame& f) {
            collected.numbers << f.frameNumber;
            collected.times << f.timeNs;
        });
        return collected;
    }
    Collected collected;

    qint64 nowNs = 0;
    Engine engine;
    MediaCache cache;
    RecordingCompositor compositor;
    RenderEngine render;
};

} // namespace

class TestRenderEngine : public QObject {
    Q_OBJECT

private slots:
    void rateBelowOneIsOne();
    void rearmsForTimeLeft_data();
    void rearmsForTimeLeft();
    void clockDoesNotDrift();
    void stepOrder();
    void cpuPathSkipsUnchangedFrames();
    void gpuPathRendersEveryTick();
    void sinksReceiveEveryFrame();
    void sinkRemovesItselfDuringFanOut();
    void rgbaCopyWantedUnlessEverySinkTakesArgb();
    void cpuCompositorDeliversMasterSize();
    void frameStillDrawnDropsTheTick();
    void drawnFrameGoesOutAtOnce();
    void catchUpInsideAJob();
    void catchUpBetweenJobsRunsTheFullStep();
    void catchUpKeepsAtMostSomeFrames();
    void catchUpOnTheGpuPath();
    void catchUpForAServiceWithoutSink();
    void rideOutAHold_data();
    void rideOutAHold();
    void rideOutBounds_data();
    void rideOutBounds();
    void rideOutInsideAJob();
    void lateStartedFrameIsWaitedFor_data();
    void lateStartedFrameIsWaitedFor();
    void stoppedClockRunsNoStep();
    void thumbnailsChangedSignal();
    void cpuThumbnailsFollowLiveFrames_data();
    void cpuThumbnailsFollowLiveFrames();
    void statisticsWindow();
    void frameTimingSums();
};

void TestRenderEngine::rateBelowOneIsOne()
{
    Rig rig(0.0);
    QCOMPARE(rig.render.fps(), 1.0);
    rig.render.start();
    QCOMPARE(rig.render.armedIntervalMs(), 1000);
    Rig negative(-5.0);
    QCOMPARE(negative.render.fps(), 1.0);
}

void TestRenderEngine::rearmsForTimeLeft_data()
{
    // 50 fps: a 20 ms interval. The first step ran at 0; the second step's
    // ideal time is 20 ms, it ends at `endMs`, the next ideal time is 40 ms.
    QTest::addColumn<double>("endMs");
    QTest::addColumn<int>("armedMs");
    QTest::addColumn<quint64>("skipped");
    QTest::addColumn<double>("nextEndMs");  // a step later that shows where the ideal time went
    QTest::addColumn<int>("nextArmedMs");
    QTest::newRow("on time") << 20.0 << 20 << quint64(0) << 40.0 << 20;
    QTest::newRow("late by 0.9 interval") << 38.0 << 2 << quint64(0) << 40.0 << 20;
    QTest::newRow("fraction left floors") << 20.5 << 19 << quint64(0) << 40.0 << 20;
    QTest::newRow("exactly 2 intervals late") << 60.0 << 0 << quint64(0) << 60.0 << 0;
    QTest::newRow("2.5 intervals late restarts") << 70.0 << 0 << quint64(1) << 70.0 << 20;
    QTest::newRow("long stall") << 20.0 + 20.0 * 10.25 << 0 << quint64(9) << 225.0 << 20;
}

void TestRenderEngine::rearmsForTimeLeft()
{
    QFETCH(double, endMs);
    QFETCH(int, armedMs);
    QFETCH(quint64, skipped);
    QFETCH(double, nextEndMs);
    QFETCH(int, nextArmedMs);
    Rig rig;
    rig.render.start();
    QVERIFY(rig.render.isArmed());
    QCOMPARE(rig.render.armedIntervalMs(), 20);

    rig.setMs(endMs);
    rig.render.frameStep();
    QCOMPARE(rig.render.armedIntervalMs(), armedMs);
    QCOMPARE(rig.render.skippedTicks(), skipped);

    rig.setMs(nextEndMs);
    rig.render.frameStep();
    QCOMPARE(rig.render.armedIntervalMs(), nextArmedMs);
    QCOMPARE(rig.render.skippedTicks(), skipped);
    QCOMPARE(rig.render.frameNumber(), quint64(3));
}

void TestRenderEngine::clockDoesNotDrift()
{
    // At 59.94 fps the interval is 16.683 ms: the delays mix 16 and 17 ms and
    // stay locked to the ideal times when each step fires when armed.
    Rig rig(59.94);
    rig.render.start();
    double now = 0.0;
    int sixteen = 0;
    int seventeen = 0;
    for (int i = 0; i < 600; ++i) {
        const int delay = rig.render.armedIntervalMs();
        QVERIFY2(delay == 16 || delay == 17, qPrintable(QString::number(delay)));
        (delay == 16 ? sixteen : seventeen)++;
        now += delay;
        rig.setMs(now);
        rig.render.frameStep();
    }
    QVERIFY(sixteen > 0 && seventeen > 0);
    QCOMPARE(rig.render.skippedTicks(), quint64(0));
    // 601 ideal ticks span 600 intervals; the clock ends within 1 ms of that.
    QVERIFY(std::abs(now - 600 * 1000.0 / 59.94) < 1.0);
}

void TestRenderEngine::stepOrder()
{
    Rig rig;
    const QUuid key = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Blank")).ok
                          ? rig.engine.lastAddedKey()
                          : QUuid();
    QVERIFY(!key.isNull());
    rig.cache.sync();
    // A picture handed over during frameTick is taken over in the same tick.
    QList<QString> order;
    connect(&rig.render, &RenderEngine::frameTick, &rig.render, [&] {
        order << QStringLiteral("tick");
        QImage picture(QSize(16, 9), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::red);
        rig.cache.setLiveFrame(key, picture);
    });
    connect(&rig.render, &RenderEngine::framesReady, &rig.render, [&] {
        order << QStringLiteral("ready");
        QCOMPARE(rig.cache.frame(key).pixel(0, 0), qRgb(255, 0, 0));
    });
    QSignalSpy rendered(&rig.render, &RenderEngine::frameRendered);
    const QUuid base = QUuid::createUuid();
    Scene programme;
    programme.base = base;
    rig.render.setSceneBuilders([&] { return programme; }, [] { return Scene(); });
    rig.render.start();
    QCOMPARE(order, (QList<QString>{QStringLiteral("tick"), QStringLiteral("ready")}));
    QCOMPARE(rendered.count(), 1);
    QVERIFY(rendered.at(0).at(0).toDouble() >= 0.0);
    QCOMPARE(rendered.at(0).at(1).toDouble(), -1.0);
    QCOMPARE(rig.compositor.lastBase, base);
    QCOMPARE(rig.compositor.presents, 0);
}

void TestRenderEngine::cpuPathSkipsUnchangedFrames()
{
    Rig rig;
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|ff0000")).ok);
    QSignalSpy ready(&rig.render, &RenderEngine::framesReady);
    QSignalSpy ticks(&rig.render, &RenderEngine::frameTick);
    Scene programme;
    int builds = 0;
    rig.render.setSceneBuilders(
        [&] {
            ++builds;
            return programme;
        },
        [] { return Scene(); });
    rig.render.start();
    QCOMPARE(rig.compositor.renders, 1);

    // Nothing changed: no scene build, no drawing, but the tick runs.
    rig.render.frameStep();
    QCOMPARE(rig.compositor.renders, 1);
    QCOMPARE(builds, 1);
    QCOMPARE(ticks.count(), 2);
    QCOMPARE(ready.count(), 1);

    // The render revision moves but the scenes stay: built, not drawn.
    rig.engine.changed(false);
    rig.render.frameStep();
    QCOMPARE(builds, 2);
    QCOMPARE(rig.compositor.renders, 1);

    // A different scene is drawn.
    programme.base = QUuid::createUuid();
    rig.engine.changed(false);
    rig.render.frameStep();
    QCOMPARE(rig.compositor.renders, 2);
    QCOMPARE(ready.count(), 2);

    // A media cache change forces a draw without a render revision change.
    rig.cache.touchAll();
    rig.render.frameStep();
    QCOMPARE(rig.compositor.renders, 3);

    // So does the benchmark's upload-every-frame switch, at every tick.
    rig.render.setUploadEveryFrame(true);
    rig.render.frameStep();
    rig.render.frameStep();
    QCOMPARE(rig.compositor.renders, 5);
}

void TestRenderEngine::gpuPathRendersEveryTick()
{
    Rig rig;
    rig.compositor.gpu = true;
    rig.render.start();
    rig.render.frameStep();
    rig.render.frameStep();
    QCOMPARE(rig.compositor.renders, 3);
    QCOMPARE(rig.compositor.presents, 3);
}

void TestRenderEngine::sinksReceiveEveryFrame()
{
    Rig rig;
    QList<quint64> a;
    QList<quint64> b;
    QList<qint64> times;
    const int idA = rig.render.addProgramSink([&](const CpuFrame& f) {
        a << f.frameNumber;
        times << f.timeNs;
    });
    const int idB = rig.render.addProgramSink([&](const CpuFrame& f) { b << f.frameNumber; });
    QCOMPARE(idA, 1);
    QCOMPARE(idB, 2);
    QVERIFY(rig.compositor.callback);

    // With sinks every tick is drawn, even when nothing changed.
    rig.render.start();
    rig.setMs(20);
    rig.render.frameStep();
    rig.setMs(40);
    rig.render.frameStep();
    QCOMPARE(a, (QList<quint64>{1, 2, 3}));
    QCOMPARE(b, (QList<quint64>{1, 2, 3}));
    QCOMPARE(times, (QList<qint64>{0, 20000000, 40000000}));

    rig.render.removeProgramSink(idA);
    rig.render.removeProgramSink(idA);  // unknown now: nothing changes
    rig.render.frameStep();
    QCOMPARE(a.size(), 3);
    QCOMPARE(b.size(), 4);

    // Removing the last sink empties the compositor's callback; ids are never reused.
    rig.render.removeProgramSink(idB);
    QVERIFY(!rig.compositor.callback);
    QCOMPARE(rig.render.addProgramSink([](const CpuFrame&) {}), 3);
}

void TestRenderEngine::rgbaCopyWantedUnlessEverySinkTakesArgb()
{
    // The compositor may skip the RGBA copy only while every sink said it
    // takes the compositor's own picture; any other sink wants it back.
    Rig rig;
    const int recorder = rig.render.addProgramSink([](const CpuFrame&) {}, true);
    QVERIFY(!rig.compositor.rgbaCopyWanted);
    const int second = rig.render.addProgramSink([](const CpuFrame&) {}, true);
    QVERIFY(!rig.compositor.rgbaCopyWanted);
    const int monitor = rig.render.addProgramSink([](const CpuFrame&) {});
    QVERIFY(rig.compositor.rgbaCopyWanted);
    rig.render.removeProgramSink(second);
    QVERIFY(rig.compositor.rgbaCopyWanted);
    rig.render.removeProgramSink(monitor);
    QVERIFY(!rig.compositor.rgbaCopyWanted);
    rig.render.removeProgramSink(recorder);
    rig.render.addProgramSink([](const CpuFrame&) {});
    QVERIFY(rig.compositor.rgbaCopyWanted);
}

void TestRenderEngine::sinkRemovesItselfDuringFanOut()
{
    Rig rig;
    int selfCalls = 0;
    int otherCalls = 0;
    int selfId = 0;
    int otherId = 0;
    selfId = rig.render.addProgramSink([&](const CpuFrame&) {
        ++selfCalls;
        rig.render.removeProgramSink(selfId);
        rig.render.removeProgramSink(otherId);
    });
    otherId = rig.render.addProgramSink([&](const CpuFrame&) { ++otherCalls; });
    rig.render.start();
    // Whichever ran first, the self-removing sink ran once, and the other at
    // most once (only when its turn came before the removal).
    QCOMPARE(selfCalls, 1);
    QVERIFY(otherCalls <= 1);
    rig.render.frameStep();
    QCOMPARE(selfCalls, 1);
    QVERIFY(otherCalls <= 1);
    QVERIFY(!rig.compositor.callback);
}

void TestRenderEngine::cpuCompositorDeliversMasterSize()
{
    Engine engine;
    MediaCache cache(engine, QSize(32, 18));
    CpuCompositor compositor(cache, QSize(32, 18));
    int frames = 0;
    {
        RenderEngine render(engine, cache, compositor, 59.94);
        render.addProgramSink([&](const CpuFrame& frame) {
            ++frames;
            QCOMPARE(frame.image.size(), QSize(32, 18));
            QCOMPARE(frame.image.pixel(5, 5), qRgb(0, 0, 0));
        });
        render.start();
        compositor.finishFrame();
        render.frameStep();
        compositor.finishFrame();
        QCOMPARE(frames, 2);
        QVERIFY(compositor.busImage(Bus::Programme));
    }
    // The destroyed render engine left no callback behind.
    compositor.render(Scene(), Scene(), 9, 0);
    compositor.finishFrame();
    QCOMPARE(frames, 2);
}

void TestRenderEngine::frameStillDrawnDropsTheTick()
{
    // A compositor that draws off the GUI thread: a tick publishes the frame
    // of an earlier tick with that tick's number and time, and a tick that
    // finds it still drawing starts nothing and waits for nothing.
    Rig rig;
    rig.compositor.pipelined = true;
    rig.compositor.stats.drawMs = 10.0;
    auto& [numbers, times] = rig.collectFrames();
    QSignalSpy ready(&rig.render, &RenderEngine::framesReady);
    QSignalSpy rendered(&rig.render, &RenderEngine::frameRendered);
    rig.render.start();
    QCOMPARE(rig.compositor.renders, 1);
    QCOMPARE(ready.count(), 0);

    rig.setMs(20);
    rig.render.frameStep();
    QCOMPARE(rig.compositor.renders, 1);
    QCOMPARE(rig.render.droppedFrames(), quint64(1));
    QCOMPARE(ready.count(), 0);
    QVERIFY(numbers.isEmpty());

    rig.compositor.drawn = true;
    rig.setMs(40);
    rig.render.frameStep();
    QCOMPARE(numbers, (QList<quint64>{1}));
    QCOMPARE(times, (QList<qint64>{0}));
    QCOMPARE(ready.count(), 1);
    QCOMPARE(rig.compositor.renders, 2);
    QCOMPARE(rendered.count(), 2);

    // Drawn in time: every tick publishes the one before and starts its own.
    for (int tick = 4; tick <= 5; ++tick) {
        rig.compositor.drawn = true;
        rig.setMs(20.0 * (tick - 1));
        rig.render.frameStep();
    }
    QCOMPARE(numbers, (QList<quint64>{1, 3, 4}));
    QCOMPARE(times, (QList<qint64>{0, 40000000, 60000000}));
    QCOMPARE(rig.render.droppedFrames(), quint64(1));
    QCOMPARE(ready.count(), 3);

    // The render time of the second counts the drawing off the GUI thread:
    // four frames published, five started.
    rig.compositor.drawn = true;
    rig.setMs(1000);
    rig.render.frameStep();
    QVERIFY2(rig.render.averageRenderMs() >= 8.0 && rig.render.averageRenderMs() < 9.0,
             qPrintable(QString::number(rig.render.averageRenderMs())));
}

void TestRenderEngine::drawnFrameGoesOutAtOnce()
{
    // A frame drawn off the GUI thread reaches the sinks and the monitors as
    // soon as its drawing ends (the compositor's notice, through the event
    // loop), not at the next tick, which then starts its own; a notice
    // delivered inside a window's job leaves the frame to the next step.
    Rig rig;
    rig.compositor.pipelined = true;
    auto& [numbers, times] = rig.collectFrames();
    QSignalSpy ready(&rig.render, &RenderEngine::framesReady);
    rig.render.start();
    rig.compositor.drawnNow();
    QVERIFY(numbers.isEmpty());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(numbers, (QList<quint64>{1}));
    QCOMPARE(times, (QList<qint64>{0}));
    QCOMPARE(ready.count(), 1);

    rig.setMs(17);
    rig.render.frameStep();
    QCOMPARE(numbers, (QList<quint64>{1}));
    QCOMPARE(rig.compositor.renders, 2);
    QCOMPARE(rig.render.droppedFrames(), quint64(0));

    // Inside a job (the watchdog names the render engine's delivery so).
    QVERIFY(!rig.render.catchUp(&rig.render, true));
    rig.compositor.drawnNow();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(numbers, (QList<quint64>{1}));
    rig.setMs(34);
    rig.render.frameStep();
    QCOMPARE(numbers, (QList<quint64>{1, 2}));
    QCOMPARE(ready.count(), 2);

    // Out of the job again.
    QVERIFY(!rig.render.catchUp(&rig.render, false));
    rig.compositor.drawnNow();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(numbers, (QList<quint64>{1, 2, 3}));
    QCOMPARE(ready.count(), 3);
}

void TestRenderEngine::catchUpInsideAJob()
{
    // A window's job holds the GUI thread over two ticks: the ticks are
    // drawn inside it, their frames reach the sinks in order at the next
    // full step, and nothing else of a step runs meanwhile.
    Rig rig;
    rig.compositor.pipelined = true;
    auto& [numbers, times] = rig.collectFrames();
    QSignalSpy ticks(&rig.render, &RenderEngine::frameTick);
    QSignalSpy ready(&rig.render, &RenderEngine::framesReady);
    rig.render.start();
    rig.compositor.drawn = true;
    rig.setMs(20);
    rig.render.frameStep();
    QCOMPARE(numbers, (QList<quint64>{1}));
    QCOMPARE(ticks.count(), 2);
    QCOMPARE(ready.count(), 1);

    // Within the slack of the tick due at 40 ms nothing runs.
    rig.compositor.drawn = true;
    rig.setMs(42.9);
    QVERIFY(!rig.render.catchUp(nullptr, true));
    rig.setMs(44);
    QVERIFY(rig.render.catchUp(nullptr, true));
    QCOMPARE(rig.compositor.renders, 3);
    rig.compositor.drawn = true;
    rig.setMs(64);
    QVERIFY(rig.render.catchUp(nullptr, true));
    QCOMPARE(rig.compositor.renders, 4);
    // Published (frames 2 and 3) but not handed on, no tick, no signal.
    QCOMPARE(numbers, (QList<quint64>{1}));
    QCOMPARE(ticks.count(), 2);
    QCOMPARE(ready.count(), 1);
    QCOMPARE(rig.render.catchUpSteps(), quint64(2));
    QCOMPARE(rig.render.longestTickLateMs(), 4.0);
    QCOMPARE(rig.render.lateTicks(), quint64(0));
    QCOMPARE(rig.render.armedIntervalMs(), 16);

    // The job ends; the full step at 80 ms hands on what waited first.
    rig.compositor.drawn = true;
    rig.setMs(80);
    rig.render.frameStep();
    QCOMPARE(numbers, (QList<quint64>{1, 2, 3, 4}));
    QCOMPARE(times, (QList<qint64>{0, 20000000, 40000000, 60000000}));
    QCOMPARE(ticks.count(), 3);
    QCOMPARE(ready.count(), 2);
    QCOMPARE(rig.render.frameNumber(), quint64(5));
    // The measured rate counts the ticks drawn inside the job: a second of
    // full steps and catch-up steps in turn is 50 frames a second.
    for (int tick = 6; tick <= 52; ++tick) {
        rig.compositor.drawn = true;
        rig.setMs(20.0 * (tick - 1) + (tick % 2 ? 4.0 : 0.0));
        if (tick % 2)
            QVERIFY(rig.render.catchUp(nullptr, true));
        else
            rig.render.frameStep();
    }
    // (Counting full steps only, it would be about half of that.)
    QVERIFY2(rig.render.measuredFps() > 45.0 && rig.render.measuredFps() < 55.0,
             qPrintable(QString::number(rig.render.measuredFps())));

    // No sink, no catch-up: nothing is on air to keep.
    Rig quiet;
    quiet.render.start();
    quiet.setMs(30);
    QVERIFY(!quiet.render.catchUp(nullptr, true));
    QCOMPARE(quiet.render.catchUpSteps(), quint64(0));
}

void TestRenderEngine::catchUpBetweenJobsRunsTheFullStep()
{
    // Between two queued events nothing of a window runs: the step the
    // timer would run runs there, whole.
    Rig rig;
    QList<quint64> numbers;
    rig.render.addProgramSink([&](const CpuFrame& f) { numbers << f.frameNumber; });
    QSignalSpy ticks(&rig.render, &RenderEngine::frameTick);
    rig.render.start();
    rig.setMs(25);
    QVERIFY(rig.render.catchUp(nullptr, false));
    QCOMPARE(ticks.count(), 2);
    QCOMPARE(numbers, (QList<quint64>{1, 2}));
    QCOMPARE(rig.render.catchUpSteps(), quint64(0));
    QVERIFY(rig.render.isArmed());
    QCOMPARE(rig.render.armedIntervalMs(), 15);
    // The clock's own timer event is left to the timer.
    rig.setMs(50);
    const auto* clock = rig.render.findChild<QTimer*>(QStringLiteral("frameClock"));
    QVERIFY(clock);
    QVERIFY(!rig.render.catchUp(clock, false));
    QCOMPARE(ticks.count(), 2);
    QObject other;
    QVERIFY(rig.render.catchUp(&other, false));
    QCOMPARE(ticks.count(), 3);
}

void TestRenderEngine::catchUpKeepsAtMostSomeFrames()
{
    // A job that holds the thread for long: the oldest waiting frames go,
    // counted, and the rest arrive in order.
    Rig rig;
    rig.compositor.pipelined = true;
    QList<quint64> numbers;
    rig.render.addProgramSink([&](const CpuFrame& f) { numbers << f.frameNumber; });
    rig.render.start();
    const int steps = RenderEngine::kMaxDeferredFrames + 5;
    for (int i = 1; i <= steps; ++i) {
        rig.compositor.drawn = true;
        rig.setMs(20.0 * i + 4.0);
        QVERIFY(rig.render.catchUp(nullptr, true));
    }
    QVERIFY(numbers.isEmpty());
    QCOMPARE(rig.render.deferredFramesDropped(), quint64(5));
    rig.compositor.drawn = true;
    rig.setMs(20.0 * (steps + 1));
    rig.render.frameStep();
    QCOMPARE(numbers.size(), RenderEngine::kMaxDeferredFrames + 1);
    QCOMPARE(numbers.first(), quint64(6));
    for (int i = 1; i < numbers.size(); ++i)
        QCOMPARE(numbers.at(i), numbers.at(i - 1) + 1);

    // Large frames: the pictures that wait stay under their size limit.
    Rig big;
    big.compositor.pipelined = true;
    big.compositor.picture = QImage(4096, 4096, QImage::Format_ARGB32_Premultiplied); // 64 MB
    QList<quint64> kept;
    big.render.addProgramSink([&](const CpuFrame& f) { kept << f.frameNumber; });
    big.render.start();
    for (int i = 1; i <= 12; ++i) {
        big.compositor.drawn = true;
        big.setMs(20.0 * i + 4.0);
        QVERIFY(big.render.catchUp(nullptr, true));
    }
    big.compositor.drawn = true;
    big.setMs(20.0 * 13);
    big.render.frameStep();
    const qint64 frameBytes = big.compositor.picture.sizeInBytes();
    QCOMPARE(qint64(kept.size() - 1), RenderEngine::kMaxDeferredBytes / frameBytes);
    QCOMPARE(big.render.deferredFramesDropped(), quint64(12 - kept.size() + 1));
    QCOMPARE(kept.last(), quint64(13));
}

void TestRenderEngine::catchUpOnTheGpuPath()
{
    // A compositor that draws and reads back within render: a tick due in
    // a window's job is drawn there from the last full step's scenes, its
    // frame waits with its own number and time, the monitors are presented
    // only at the next full step, where the frames reach the sinks in order.
    Rig rig;
    rig.compositor.gpu = true;
    const QUuid shown = QUuid::createUuid();
    int built = 0;
    rig.render.setSceneBuilders(
        [&] {
            ++built;
            Scene scene;
            scene.base = shown;
            return scene;
        },
        [] { return Scene(); });
    auto& [numbers, times] = rig.collectFrames();
    QSignalSpy ticks(&rig.render, &RenderEngine::frameTick);
    QSignalSpy caughtUp(&rig.render, &RenderEngine::catchUpTick);
    rig.render.start();
    QCOMPARE(numbers, (QList<quint64>{1}));
    for (const double ms : {24.0, 44.0}) {
        rig.setMs(ms);
        QVERIFY(rig.render.catchUp(nullptr, true));
    }
    QCOMPARE(rig.compositor.renders, 3);
    QCOMPARE(rig.compositor.lastBase, shown);
    QCOMPARE(built, 1); // no scene built inside the job
    QCOMPARE(rig.compositor.presents, 1);
    QCOMPARE(numbers, (QList<quint64>{1}));
    QCOMPARE(ticks.count(), 1);
    QCOMPARE(caughtUp.count(), 2);
    QCOMPARE(rig.render.catchUpSteps(), quint64(2));

    rig.setMs(60);
    rig.render.frameStep();
    QCOMPARE(numbers, (QList<quint64>{1, 2, 3, 4}));
    QCOMPARE(times, (QList<qint64>{0, 20000000, 40000000, 60000000}));
    QCOMPARE(rig.compositor.presents, 2);
    QCOMPARE(ticks.count(), 2);

    // A compositor slower than the frame rate (30 ms a frame at 50 fps):
    // after a catch-up step the job gets as long as the step took before
    // the next one, however overdue the tick.
    Rig slow;
    slow.compositor.gpu = true;
    slow.compositor.onRender = [&slow] { slow.nowNs += 30000000; };
    slow.render.addProgramSink([](const CpuFrame&) {});
    slow.render.start();
    slow.setMs(34);
    QVERIFY(slow.render.catchUp(nullptr, true)); // ends at 64
    for (const double ms : {66.0, 80.0, 93.9}) {
        slow.setMs(ms);
        QVERIFY2(!slow.render.catchUp(nullptr, true), qPrintable(QString::number(ms)));
    }
    slow.setMs(94);
    QVERIFY(slow.render.catchUp(nullptr, true));
    QCOMPARE(slow.render.catchUpSteps(), quint64(2));
}

void TestRenderEngine::catchUpForAServiceWithoutSink()
{
    // A service that keeps every tick without a programme sink (the replay
    // recorder of input cameras) asks for the catch-up steps; they end with
    // its last call, and each step tells it before the pictures are taken.
    Rig rig;
    rig.render.start();
    rig.setMs(24);
    QVERIFY(!rig.render.catchUp(nullptr, true));
    rig.render.keepEveryTick(true);
    rig.render.keepEveryTick(true);
    int polled = -1;
    const QUuid live = QUuid::createUuid();
    connect(&rig.render, &RenderEngine::catchUpTick, this, [&] { polled = int(rig.cache.frameRevision(live)); });
    QVERIFY(rig.render.catchUp(nullptr, true));
    QCOMPARE(rig.render.catchUpSteps(), quint64(1));
    QVERIFY(polled >= 0);
    rig.render.keepEveryTick(false);
    rig.setMs(44);
    QVERIFY(rig.render.catchUp(nullptr, true));
    rig.render.keepEveryTick(false);
    rig.setMs(64);
    QVERIFY(!rig.render.catchUp(nullptr, true));
    QCOMPARE(rig.render.catchUpSteps(), quint64(2));
}

void TestRenderEngine::rideOutAHold_data()
{
    QTest::addColumn<bool>("gpu");
    QTest::addColumn<bool>("pipelined");
    QTest::newRow("drawn off the GUI thread") << false << true;
    QTest::newRow("drawn within render") << false << false;
    QTest::newRow("gpu compositor") << true << false;
}

void TestRenderEngine::rideOutAHold()
{
    // A single delivery holds the GUI thread for 90 ms and sends no event
    // (the ticks at 40, 60 and 80 ms pass inside it): the next step draws
    // them after the hold, each with its own frame number, stamped with its
    // ideal time and showing the timed picture due then, and their frames
    // reach the sink in order before that step's own. None is skipped.
    QFETCH(bool, gpu);
    QFETCH(bool, pipelined);
    Rig rig;
    rig.compositor.gpu = gpu;
    rig.compositor.pipelined = pipelined;
    const QUuid key = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Blank")).ok
                          ? rig.engine.lastAddedKey()
                          : QUuid();
    QVERIFY(!key.isNull());
    rig.cache.sync();
    // A playing file: picture k due at 5 ms past tick k, all handed over.
    constexpr qint64 kLiveStartUs = 1000000;
    rig.cache.setLiveClock([&rig] { return kLiveStartUs + rig.nowNs / 1000; });
    for (int k = 0; k < MediaCache::kMaxQueued; ++k) {
        QImage picture(QSize(16, 9), QImage::Format_ARGB32_Premultiplied);
        picture.fill(qRgb(k, 0, 0));
        rig.cache.queueLiveFrame(key, picture, kLiveStartUs + 20000 * k + 5000, 20000);
    }
    QList<int> shown; // the picture each drawn tick found
    rig.compositor.onRender = [&] { shown << qRed(rig.cache.frame(key).pixel(0, 0)); };
    auto& [numbers, times] = rig.collectFrames();
    QList<qint64> tickTimes;
    connect(&rig.render, &RenderEngine::catchUpTick, this, [&] { tickTimes << rig.render.tickNs(); });
    QSignalSpy ticks(&rig.render, &RenderEngine::frameTick);

    rig.render.start();
    for (const double ms : {20.0, 110.0, 120.0, 140.0}) {
        if (ms != 110.0)
            rig.compositor.drawn = true; // the hold left the frame before in flight
        rig.setMs(ms);
        rig.render.frameStep();
    }
    const QList<qint64> ms{0, 20, 40, 60, 80, 100, 120};
    QList<qint64> expectedTimes;
    QList<quint64> expectedNumbers;
    for (int i = 0; i < ms.size(); ++i) {
        expectedTimes << ms.at(i) * 1000000;
        expectedNumbers << quint64(i + 1);
    }
    QCOMPARE(numbers.mid(0, 7), expectedNumbers);
    QCOMPARE(times.mid(0, 7), expectedTimes);
    QCOMPARE(tickTimes, (QList<qint64>{40000000, 60000000, 80000000}));
    QCOMPARE(shown.mid(0, 7), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    QCOMPARE(rig.cache.liveQueue(key).slips.repeats, quint64(0));
    QCOMPARE(rig.cache.liveQueue(key).slips.skips, quint64(0));
    QCOMPARE(rig.render.rideOutTicks(), quint64(3));
    QCOMPARE(rig.render.skippedTicks(), quint64(0));
    QCOMPARE(rig.render.droppedFrames(), quint64(0));
    QCOMPARE(ticks.count(), 5); // full steps only
    // The hold still shows: the ticks drawn after it were late.
    QCOMPARE(rig.render.lateTicks(), quint64(3));
    QCOMPARE(rig.render.longestTickLateMs(), 70.0);
}

void TestRenderEngine::rideOutBounds_data()
{
    // 50 fps: ticks every 20 ms; a step at 20 ms, then the hold ends at
    // `holdEndMs` (the tick at 40 ms and those after it pass inside it).
    // Every draw costs `costMs` on the clock.
    QTest::addColumn<bool>("sink");
    QTest::addColumn<bool>("keeper");
    QTest::addColumn<double>("costMs");
    QTest::addColumn<double>("holdEndMs");
    QTest::addColumn<quint64>("riddenOut");
    QTest::addColumn<quint64>("skipped");
    QTest::newRow("three ticks") << true << false << 0.0 << 110.0 << quint64(3) << quint64(0);
    // 30 ticks missed: 20 drawn, the tick run next, 9 skipped.
    QTest::newRow("beyond the most") << true << false << 0.0 << 640.0 << quint64(20) << quint64(9);
    QTest::newRow("compositor slower than the interval") << true << false << 25.0 << 110.0 << quint64(0) << quint64(3);
    // Each draw lets the clock fall back further: ticks due meanwhile are
    // drawn too, until it is back within an interval.
    QTest::newRow("draws that catch up") << true << false << 8.0 << 110.0 << quint64(5) << quint64(0);
    // 15 ms a draw: four take 60 ms of the 70 ms hold; a fifth would make
    // the ride-out longer than the hold.
    QTest::newRow("no longer than the hold") << true << false << 15.0 << 110.0 << quint64(4) << quint64(2);
    QTest::newRow("no sink") << false << false << 0.0 << 110.0 << quint64(0) << quint64(2);
    QTest::newRow("a service keeping every tick") << false << true << 0.0 << 110.0 << quint64(3) << quint64(0);
}

void TestRenderEngine::rideOutBounds()
{
    QFETCH(bool, sink);
    QFETCH(bool, keeper);
    QFETCH(double, costMs);
    QFETCH(double, holdEndMs);
    QFETCH(quint64, riddenOut);
    QFETCH(quint64, skipped);
    Rig rig;
    QList<qint64> times;
    if (sink)
        rig.render.addProgramSink([&](const CpuFrame& f) { times << f.timeNs; });
    rig.render.keepEveryTick(keeper);
    QSignalSpy caughtUp(&rig.render, &RenderEngine::catchUpTick);
    rig.render.start();
    rig.compositor.onRender = [&] { rig.nowNs += qint64(costMs * 1e6); };
    rig.setMs(20);
    rig.render.frameStep();
    rig.setMs(holdEndMs);
    rig.render.frameStep();
    QCOMPARE(rig.render.rideOutTicks(), riddenOut);
    QCOMPARE(quint64(caughtUp.count()), riddenOut);
    QCOMPARE(rig.render.skippedTicks(), skipped);
    QCOMPARE(rig.render.frameNumber(), 3 + riddenOut);
    // The ticks drawn after the hold carry their ideal times, in order.
    if (sink) {
        QCOMPARE(times.size(), int(3 + riddenOut));
        for (quint64 i = 0; i < riddenOut; ++i)
            QCOMPARE(times.at(int(2 + i)), qint64(40 + 20 * i) * 1000000);
    }
    // Back on time, the clock runs on from where it was left.
    const double next = double(rig.nowNs) / 1e6 + rig.render.armedIntervalMs();
    rig.setMs(next);
    rig.render.frameStep();
    QCOMPARE(rig.render.rideOutTicks(), riddenOut);
    QCOMPARE(rig.render.skippedTicks(), skipped);
}

void TestRenderEngine::rideOutInsideAJob()
{
    // Inside a window's job a single delivery holds the thread for 86 ms:
    // the catch-up step at the next delivery first draws the ticks passed
    // over whole, their frames waiting with the others; the next full step
    // hands every one on, in order.
    Rig rig;
    rig.compositor.pipelined = true;
    auto& [numbers, times] = rig.collectFrames();
    rig.render.start();
    rig.compositor.drawn = true;
    rig.setMs(20);
    rig.render.frameStep();
    rig.compositor.drawn = true;
    rig.setMs(44);
    QVERIFY(rig.render.catchUp(nullptr, true));
    rig.setMs(130); // the tick at 40 ms still being drawn
    QVERIFY(rig.render.catchUp(nullptr, true));
    QCOMPARE(rig.render.rideOutTicks(), quint64(3));
    QCOMPARE(rig.render.catchUpSteps(), quint64(2));
    QCOMPARE(numbers, (QList<quint64>{1}));
    rig.compositor.drawn = true;
    rig.setMs(140);
    rig.render.frameStep();
    QCOMPARE(numbers, (QList<quint64>{1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(times, (QList<qint64>{0, 20000000, 40000000, 60000000, 80000000, 100000000, 120000000}));
    QCOMPARE(rig.render.droppedFrames(), quint64(0));
    QCOMPARE(rig.render.deferredFramesDropped(), quint64(0));
    QCOMPARE(rig.render.skippedTicks(), quint64(0));
}

void TestRenderEngine::lateStartedFrameIsWaitedFor_data()
{
    // A catch-up step inside a job draws the tick due at 40 ms late, at
    // `startMs`; the full step at 60 ms finds that frame still in flight.
    // Started less than three quarters of an interval (15 ms) before, it is
    // waited for and the tick at 60 draws its own; started a whole tick
    // before, as a slow compositor's frame is, the tick at 60 draws none.
    QTest::addColumn<double>("startMs");
    QTest::addColumn<QList<quint64>>("numbers");
    QTest::addColumn<quint64>("dropped");
    QTest::newRow("started 12 ms before") << 48.0 << QList<quint64>{1, 2, 3, 4} << quint64(0);
    QTest::newRow("started 16 ms before") << 44.0 << QList<quint64>{1, 2, 3} << quint64(1);
}

void TestRenderEngine::lateStartedFrameIsWaitedFor()
{
    QFETCH(double, startMs);
    QFETCH(QList<quint64>, numbers);
    QFETCH(quint64, dropped);
    Rig rig;
    rig.compositor.pipelined = true;
    auto& collected = rig.collectFrames();
    rig.render.start();
    rig.compositor.drawn = true;
    rig.setMs(20);
    rig.render.frameStep();
    rig.compositor.drawn = true;
    rig.setMs(startMs);
    QVERIFY(rig.render.catchUp(nullptr, true));
    rig.setMs(60); // the frame of the tick at 40 is not drawn yet
    rig.render.frameStep();
    rig.compositor.finishFrame();
    QCOMPARE(collected.numbers, numbers);
    QCOMPARE(rig.render.droppedFrames(), dropped);
}

void TestRenderEngine::stoppedClockRunsNoStep()
{
    // Stopped (shutdown): no timer, no step, no catch-up, and the frames
    // that waited for the next full step are let go.
    Rig rig;
    rig.compositor.pipelined = true;
    QList<quint64> numbers;
    rig.render.addProgramSink([&](const CpuFrame& f) { numbers << f.frameNumber; });
    QSignalSpy ticks(&rig.render, &RenderEngine::frameTick);
    rig.render.start();
    rig.compositor.drawn = true;
    rig.setMs(24);
    QVERIFY(rig.render.catchUp(nullptr, true));
    QVERIFY(rig.render.isRunning());
    rig.render.stop();
    QVERIFY(!rig.render.isRunning());
    QVERIFY(!rig.render.isArmed());
    rig.setMs(100);
    QVERIFY(!rig.render.catchUp(nullptr, true));
    QVERIFY(!rig.render.catchUp(nullptr, false));
    rig.render.frameStep();
    QCOMPARE(ticks.count(), 1);
    QCOMPARE(rig.render.frameNumber(), quint64(2));
    QVERIFY(!rig.render.isArmed());
    QVERIFY(numbers.isEmpty());
}

void TestRenderEngine::thumbnailsChangedSignal()
{
    Rig rig;
    QSignalSpy changed(&rig.render, &RenderEngine::thumbnailsChanged);
    rig.render.start();
    QCOMPARE(changed.count(), 0);
    rig.compositor.thumbRevision = 5;
    rig.render.frameStep();  // a skipped frame still reports it
    QCOMPARE(changed.count(), 1);
    rig.render.frameStep();
    QCOMPARE(changed.count(), 1);
}

void TestRenderEngine::cpuThumbnailsFollowLiveFrames_data()
{
    QTest::addColumn<bool>("gpu");
    QTest::newRow("cpu") << false;
    QTest::newRow("gpu") << true;
}

void TestRenderEngine::cpuThumbnailsFollowLiveFrames()
{
    // On the CPU path the tiles draw the cache's pictures: a live frame
    // that replaces one is reported at the thumbnail pace, and only then.
    // The GPU path reports its own thumbnails' revision alone.
    QFETCH(bool, gpu);
    Rig rig;
    rig.compositor.gpu = gpu;
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Blank")).ok);
    const QUuid key = rig.engine.lastAddedKey();
    rig.cache.sync();
    QSignalSpy changed(&rig.render, &RenderEngine::thumbnailsChanged);
    rig.render.start();
    while (rig.render.frameNumber() % kThumbnailInterval != 0)
        rig.render.frameStep();
    const int settled = changed.count();
    for (quint64 i = 0; i < kThumbnailInterval; ++i)
        rig.render.frameStep();
    QCOMPARE(changed.count(), settled);  // nothing moved

    QImage picture(QSize(16, 9), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    rig.cache.setLiveFrame(key, picture);
    rig.render.frameStep();  // taken over, off the thumbnail pace
    QCOMPARE(changed.count(), settled);
    while (rig.render.frameNumber() % kThumbnailInterval != 0)
        rig.render.frameStep();
    QCOMPARE(changed.count(), settled + (gpu ? 0 : 1));
    for (quint64 i = 0; i < kThumbnailInterval; ++i)
        rig.render.frameStep();
    QCOMPARE(changed.count(), settled + (gpu ? 0 : 1));
}

void TestRenderEngine::statisticsWindow()
{
    Rig rig;
    rig.render.start();  // drawn once; the rest are skipped
    for (int i = 1; i < 50; ++i) {
        rig.setMs(i * 20.0);
        rig.render.frameStep();
    }
    QCOMPARE(rig.render.measuredFps(), 0.0);
    rig.setMs(1000);
    rig.render.frameStep();
    QCOMPARE(rig.render.measuredFps(), 51 * 1000.0 / 1000.0);
    QVERIFY(rig.render.averageRenderMs() >= 0.0);
    QCOMPARE(rig.render.averageGpuMs(), -1.0);

    // A window without drawn frames averages 0.
    rig.setMs(2000);
    rig.render.frameStep();
    QCOMPARE(rig.render.averageRenderMs(), 0.0);
}

void TestRenderEngine::frameTimingSums()
{
    // Each phase moves the manual clock by its own amount, so every sum
    // shows whether its phase boundaries sit where they belong.
    Rig rig;
    rig.compositor.gpu = true;
    const auto advance = [&rig](double ms) { rig.nowNs += qint64(ms * 1e6); };
    connect(&rig.render, &RenderEngine::frameTick, &rig.render, [&] { advance(2); });
    rig.render.addProgramSink([&](const CpuFrame&) { advance(5); });
    rig.compositor.onPresent = [&] { advance(3); };
    connect(&rig.render, &RenderEngine::framesReady, &rig.render, [&] { advance(1); });

    rig.render.start();
    FrameTimings t = rig.render.frameTimings();
    QCOMPARE(t.ticks, quint64(1));
    QCOMPARE(t.betweenMs, 0.0); // no step before the first
    advance(10);
    rig.render.frameStep();
    t = rig.render.frameTimings();
    QCOMPARE(t.ticks, quint64(2));
    QCOMPARE(t.tickMs, 0.0);
    QCOMPARE(t.receiversMs, 4.0);
    QCOMPARE(t.pollMs, 0.0);
    QCOMPARE(t.renderMs, 10.0);
    QCOMPARE(t.presentMs, 6.0);
    QCOMPARE(t.afterMs, 2.0);
    QCOMPARE(t.betweenMs, 10.0);

    // On the CPU path a skipped frame still counts its tick; nothing is
    // presented.
    Rig cpu;
    cpu.render.start();
    cpu.nowNs += 20000000;
    cpu.render.frameStep();
    t = cpu.render.frameTimings();
    QCOMPARE(t.ticks, quint64(2));
    QCOMPARE(t.presentMs, 0.0);
    QCOMPARE(t.betweenMs, 20.0);
}

QTEST_MAIN(TestRenderEngine)
#include "tst_renderengine.moc"
