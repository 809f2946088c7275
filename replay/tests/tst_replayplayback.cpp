// Replay playback on the engine's manual clock: free play (slow motion,
// reverse, fast wind, the ends of the recording, riding the live point),
// play queues with cuts and event transitions (matchSpeed, loop, backwards,
// the end of a queue), channel mode "AB", queues played to the output and
// back, and the media functions aimed at the replay inputs.
#include "replay/tests/replayrig.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace tolv;
using namespace tolv::replay;

namespace {

constexpr qint64 kFirst = 1'000'000;
constexpr qint64 kLast = 1'010'000;

ReplayPlayItem item(int camera, qint64 inMs, qint64 outMs, double speed = 1.0)
{
    ReplayPlayItem i;
    i.eventId = camera;
    i.camera = camera;
    i.inMs = inMs;
    i.outMs = outMs;
    i.speed = speed;
    return i;
}

struct Rig : test::ReplayRig {
    qint64 now = 0;

    Rig() : ReplayRig(kFirst, kLast)
    {
        replay().live = false;
        tickAt(0);
    }
    InputItem& input(int c) { return item(c == 1 ? replay().inputB : replay().inputA); }
    // Ticks every `step` ms for `ms` ms.
    void run(qint64 ms, qint64 step = 100)
    {
        for (qint64 end = now + ms; now < end;) {
            now += step;
            tickAt(now);
        }
    }
    FunctionResult media(const QString& function, const QString& input, const QString& value = QString())
    {
        return engine.dispatch(function, input, value);
    }
};

} // namespace

class ReplayPlaybackTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    }
    void firstTickMovesNothing();
    void freePlay_data();
    void freePlay();
    void ridesTheLivePoint();
    void liveFollowing();
    void queueItems_data();
    void queueItems();
    void queueEnd_data();
    void queueEnd();
    void loopsBack_data();
    void loopsBack();
    void backwardsStopsAtInPoint();
    void channelModeAB();
    void queueToOutput();
    void queueToOutputAlreadyOnAir();
    void emptyQueue();
    void mediaFunctions_data();
    void mediaFunctions();
    void mediaFunctionsWithoutRecording();
};

void ReplayPlaybackTest::firstTickMovesNothing()
{
    test::Rig rig;
    QTemporaryDir dir;
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Replay|") + dir.path()).ok);
    ReplayState& replay = rig.state().replay;
    replay.firstMs = kFirst;
    replay.lastMs = kLast;
    replay.channels[0].positionMs = kFirst + 5000;
    replay.channels[0].playing = true;
    rig.tickAt(40'000); // the engine clock's first frame is far from 0
    QCOMPARE(replay.channels[0].positionMs, kFirst + 5000);
    // Input A took the channel's play state: a change of the state.
    const InputItem& a = rig.item(replay.inputA);
    QVERIFY(a.playing);
    QCOMPARE(a.position, qint64(5000));
    QCOMPARE(a.duration, kLast - kFirst);

    // Moving alone is a new picture, not a change of the state.
    const quint64 state = rig.engine.stateRevision();
    const quint64 render = rig.engine.renderRevision();
    rig.tickAt(40'100);
    QCOMPARE(replay.channels[0].positionMs, kFirst + 5100);
    QCOMPARE(a.position, qint64(5100));
    QCOMPARE(rig.engine.stateRevision(), state);
    QVERIFY(rig.engine.renderRevision() > render);
}

void ReplayPlaybackTest::freePlay_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("fast");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<bool>("playing");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("real time") << kFirst + 5000 << 1.0 << 0.0 << false << kFirst + 5100 << true;
    QTest::newRow("slow motion 0.5") << kFirst + 5000 << 0.5 << 0.0 << false << kFirst + 5050 << true;
    QTest::newRow("speed 0 stands") << kFirst + 5000 << 0.0 << 0.0 << false << kFirst + 5000 << true;
    QTest::newRow("reverse") << kFirst + 5000 << 1.0 << 0.0 << true << kFirst + 4900 << true;
    QTest::newRow("fast forward x4 beats speed") << kFirst + 5000 << 0.5 << 4.0 << false << kFirst + 5400 << true;
    QTest::newRow("fast backward x30") << kFirst + 5000 << 1.0 << 30.0 << true << kFirst + 2000 << true;
    QTest::newRow("NaN fast speed is off") << kFirst + 5000 << 0.5 << nan << false << kFirst + 5050 << true;
    QTest::newRow("position 0 starts from last") << qint64(0) << 1.0 << 0.0 << true << kLast - 100 << true;
    QTest::newRow("stops at last") << kLast - 50 << 1.0 << 0.0 << false << kLast << false;
    QTest::newRow("fast wind stops at last") << kLast - 50 << 1.0 << 8.0 << false << kLast << false;
    QTest::newRow("stops at first backwards") << kFirst + 50 << 1.0 << 0.0 << true << kFirst << false;
    QTest::newRow("stops at first forwards from before it") << kFirst - 500 << 1.0 << 0.0 << false << kFirst
                                                            << false;
}

void ReplayPlaybackTest::freePlay()
{
    QFETCH(qint64, position);
    QFETCH(double, speed);
    QFETCH(double, fast);
    QFETCH(bool, reverse);
    QFETCH(qint64, expected);
    QFETCH(bool, playing);
    Rig rig;
    ReplayChannel& a = rig.channel(0);
    a.positionMs = position;
    a.speed = speed;
    a.fastSpeed = fast;
    a.reverse = reverse;
    a.playing = true;
    rig.run(100);
    QCOMPARE(a.positionMs, expected);
    QCOMPARE(a.playing, playing);
    if (!playing)
        QCOMPARE(a.fastSpeed, 0.0);
    // The replay input shows the channel's play state and its place in the
    // recorded range.
    QCOMPARE(rig.input(0).playing, playing);
    QCOMPARE(rig.input(0).duration, kLast - kFirst);
    QCOMPARE(rig.input(0).position, std::clamp(expected - kFirst, qint64(0), kLast - kFirst));
}

void ReplayPlaybackTest::ridesTheLivePoint()
{
    Rig rig;
    ReplayState& replay = rig.replay();
    replay.recording = true;
    replay.recordingStartMs = kFirst;
    replay.lastMs = 0;
    ReplayChannel& a = rig.channel(0);
    a.positionMs = 0;
    a.fastSpeed = 2;
    a.playing = true;
    rig.run(100);
    // From the live point on, and held there while the recording grows.
    QCOMPARE(a.positionMs, rig.area().replayLastMs());
    QVERIFY(a.playing);
    QCOMPARE(a.fastSpeed, 0.0);
    rig.run(300);
    QCOMPARE(a.positionMs, rig.area().replayLastMs());
    QVERIFY(a.playing);
}

void ReplayPlaybackTest::liveFollowing()
{
    Rig rig;
    ReplayState& replay = rig.replay();
    replay.live = true;
    rig.channel(0).positionMs = kFirst + 10;
    rig.channel(1).positionMs = kFirst + 20;
    rig.run(100);
    // The live channel is A unless the mode is exactly "B".
    QCOMPARE(rig.channel(0).positionMs, kLast);
    QCOMPARE(rig.channel(1).positionMs, kFirst + 20);
    replay.channelMode = QStringLiteral("B");
    rig.channel(0).positionMs = kFirst + 10;
    rig.run(100);
    QCOMPARE(rig.channel(0).positionMs, kFirst + 10);
    QCOMPARE(rig.channel(1).positionMs, kLast);
    // A playing channel is not pulled to the live point.
    rig.channel(1).positionMs = kFirst + 20;
    rig.channel(1).playing = true;
    rig.run(100);
    QCOMPARE(rig.channel(1).positionMs, kFirst + 120);
}

void ReplayPlaybackTest::queueItems_data()
{
    QTest::addColumn<QString>("effect");
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("matchSpeed");
    QTest::addColumn<double>("speed");
    QTest::addColumn<qint64>("switchAt");  // clock time of the tick that starts item 2
    QTest::addColumn<int>("transitionMs"); // 0: a cut

    // Item 1 plays 1000 to 3000 ms of the recording; ticks every 70 ms.
    // A 500 ms fade starts when 500 ms or less remain: at 2540 (tick 22).
    QTest::newRow("fade 500") << "Fade" << 500 << false << 1.0 << qint64(1540) << 500;
    // Without matchSpeed at half speed: when 250 ms of media remain, at 2750 (tick 50).
    QTest::newRow("fade 500 at half speed") << "Fade" << 500 << false << 0.5 << qint64(3500) << 500;
    // With matchSpeed it lasts 1000 ms and still starts 500 ms of media before the end.
    QTest::newRow("matchSpeed at half speed") << "Fade" << 500 << true << 0.5 << qint64(3010) << 1000;
    QTest::newRow("matchSpeed at full speed") << "Fade" << 500 << true << 1.0 << qint64(1540) << 500;
    // A cut at the out point: 3030 at tick 29, the 30 ms overshoot dropped.
    QTest::newRow("cut") << "Cut" << 500 << false << 1.0 << qint64(2030) << 0;
    QTest::newRow("duration 0") << "Fade" << 0 << false << 1.0 << qint64(2030) << 0;
}

void ReplayPlaybackTest::queueItems()
{
    QFETCH(QString, effect);
    QFETCH(int, duration);
    QFETCH(bool, matchSpeed);
    QFETCH(double, speed);
    QFETCH(qint64, switchAt);
    QFETCH(int, transitionMs);
    Rig rig;
    ReplayState& replay = rig.replay();
    replay.config.eventTransition = ReplayTransition{effect, duration};
    replay.config.matchSpeed = matchSpeed;
    ReplayChannel& a = rig.channel(0);
    a.reverse = true;
    a.fastSpeed = 3;
    QVERIFY(rig.area()
                .replayPlayQueue(0, {item(2, kFirst + 1000, kFirst + 3000, speed), item(3, kFirst + 5000, kFirst + 7000, speed)},
                                 false, Origin::External)
                .ok);
    // The first item starts at once, forwards at its own speed.
    QCOMPARE(a.queueIndex, 0);
    QCOMPARE(a.camera, 2);
    QCOMPARE(a.positionMs, kFirst + 1000);
    QVERIFY(a.playing);
    QVERIFY(!a.reverse);
    QCOMPARE(a.fastSpeed, 0.0);

    qint64 switched = -1;
    qint64 lastPosition = a.positionMs;
    while (rig.now < 8000 && switched < 0) {
        lastPosition = a.positionMs;
        rig.run(70, 70);
        if (a.queueIndex == 1)
            switched = rig.now;
    }
    QCOMPARE(switched, switchAt);
    QCOMPARE(a.camera, 3);
    QCOMPARE(a.positionMs, kFirst + 5000);
    QCOMPARE(a.transitioning, transitionMs > 0);
    if (transitionMs == 0)
        return;
    const qint64 from = lastPosition + std::llround(70 * speed);
    QCOMPARE(a.transitionFromCamera, 2);
    QCOMPARE(a.transitionFromMs, from);
    QCOMPARE(a.transitionDurationMs, transitionMs);
    QCOMPARE(a.transitionEffect, effect);
    QCOMPARE(a.transitionProgress, 0.0);
    QCOMPARE(a.transitionStartMs, switchAt);

    // The outgoing picture goes on at the first item's speed; the incoming
    // item plays at its own.
    rig.run(transitionMs / 2, 10);
    QCOMPARE(a.transitionProgress, 0.5);
    QCOMPARE(a.transitionFromMs, from + std::llround(transitionMs / 2 * speed));
    QCOMPARE(a.positionMs, kFirst + 5000 + std::llround(transitionMs / 2 * speed));
    rig.run(transitionMs / 2, 10);
    QCOMPARE(a.transitionProgress, 1.0);
    QVERIFY(!a.transitioning);
    // The outgoing item reached its out point as the transition ended.
    QVERIFY(std::abs(a.transitionFromMs - (kFirst + 3000)) <= 70);
}

void ReplayPlaybackTest::queueEnd_data()
{
    QTest::addColumn<bool>("continuePlayback");
    QTest::newRow("stops") << false;
    QTest::newRow("plays on") << true;
}

void ReplayPlaybackTest::queueEnd()
{
    QFETCH(bool, continuePlayback);
    Rig rig;
    rig.replay().continuePlayback = continuePlayback;
    rig.replay().channelMode = QStringLiteral("A");
    QSignalSpy completed(&rig.engine, &Engine::replayEventsCompleted);
    QVERIFY(rig.area().replayPlayQueue(1, {item(4, kFirst + 1000, kFirst + 1500)}, false, Origin::External).ok);
    ReplayChannel& b = rig.channel(1);
    rig.run(400);
    QCOMPARE(completed.count(), 0);
    rig.run(100);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.at(0).at(0).toInt(), 1);
    QVERIFY(b.queue.isEmpty());
    QCOMPARE(b.queueIndex, -1);
    QCOMPARE(b.playing, continuePlayback);
    QCOMPARE(rig.input(1).playing, continuePlayback);
    // Camera and position stay where the queue left them.
    QCOMPARE(b.camera, 4);
    QCOMPARE(b.positionMs, kFirst + 1500);
    rig.run(100);
    QCOMPARE(b.positionMs, kFirst + (continuePlayback ? 1600 : 1500));
    QCOMPARE(completed.count(), 1);
}

void ReplayPlaybackTest::loopsBack_data()
{
    QTest::addColumn<QString>("effect");
    QTest::addColumn<bool>("transition");
    QTest::newRow("fade into the first item") << "Fade" << true;
    QTest::newRow("cut back to the first item") << "Cut" << false;
}

void ReplayPlaybackTest::loopsBack()
{
    QFETCH(QString, effect);
    QFETCH(bool, transition);
    Rig rig;
    rig.replay().loop = true;
    rig.replay().config.eventTransition = ReplayTransition{effect, 200};
    QSignalSpy completed(&rig.engine, &Engine::replayEventsCompleted);
    ReplayChannel& a = rig.channel(0);
    QVERIFY(rig.area()
                .replayPlayQueue(0, {item(1, kFirst + 1000, kFirst + 2000), item(2, kFirst + 3000, kFirst + 4000)},
                                 false, Origin::External)
                .ok);
    rig.run(1000);
    QCOMPARE(a.queueIndex, 1);
    // The fade into item 1 at 1800 (t 800) and back at 3800 (t 1600); the
    // cuts at the out points, 2000 (t 1000) and 4000 (t 2000).
    rig.run(transition ? 600 : 1000);
    // Back on the first item, from its in point, with no completion.
    QCOMPARE(a.queueIndex, 0);
    QCOMPARE(a.camera, 1);
    QCOMPARE(a.positionMs, kFirst + 1000);
    QCOMPARE(a.transitioning, transition);
    QVERIFY(a.playing);
    QCOMPARE(completed.count(), 0);
    // Loop off: the queue ends at the last item's out point.
    rig.replay().loop = false;
    rig.run(3000);
    QCOMPARE(a.queueIndex, -1);
    QCOMPARE(completed.count(), 1);
}

void ReplayPlaybackTest::backwardsStopsAtInPoint()
{
    Rig rig;
    rig.replay().config.eventTransition = ReplayTransition{QStringLiteral("Cut"), 0};
    ReplayChannel& a = rig.channel(0);
    QVERIFY(rig.area()
                .replayPlayQueue(0, {item(1, kFirst + 1000, kFirst + 2000), item(2, kFirst + 3000, kFirst + 4000)},
                                 false, Origin::External)
                .ok);
    rig.run(1200); // on the second item, 200 ms in
    QCOMPARE(a.queueIndex, 1);
    a.reverse = true;
    rig.run(300);
    QCOMPARE(a.positionMs, kFirst + 3000);
    QVERIFY(!a.playing);
    QCOMPARE(a.queueIndex, 1);
    // A paused queue does not follow the live point.
    rig.replay().live = true;
    rig.run(100);
    QCOMPARE(a.positionMs, kFirst + 3000);
}

void ReplayPlaybackTest::channelModeAB()
{
    Rig rig;
    QCOMPARE(rig.replay().channelMode, QStringLiteral("AB"));
    ReplayChannel& a = rig.channel(0);
    ReplayChannel& b = rig.channel(1);
    a.positionMs = kFirst + 2000;
    a.playing = true;
    b.positionMs = kFirst + 7000;
    b.playing = false;
    rig.run(500);
    QCOMPARE(a.positionMs, kFirst + 2500);
    QCOMPARE(b.positionMs, kFirst + 7000);
    // Input B shows channel A.
    QVERIFY(rig.input(1).playing);
    QCOMPARE(rig.input(1).position, qint64(2500));
    QCOMPARE(rig.input(0).position, qint64(2500));

    // Channel B is skipped entirely, even when it plays.
    b.playing = true;
    a.playing = false;
    rig.run(500);
    QCOMPARE(b.positionMs, kFirst + 7000);
    QVERIFY(!rig.input(1).playing);
    rig.replay().channelMode = QStringLiteral("A");
    rig.run(500);
    QCOMPARE(b.positionMs, kFirst + 7500);
    QVERIFY(rig.input(1).playing);
    QCOMPARE(rig.input(1).position, qint64(7500));
}

void ReplayPlaybackTest::queueToOutput()
{
    Rig rig;
    const QUuid live = rig.add(QStringLiteral("Camera"), InputType::Camera);
    rig.state().program = live;
    ReplayState& replay = rig.replay();
    replay.config.inTransition = ReplayTransition{QStringLiteral("Fade"), 400};
    replay.config.outTransition = ReplayTransition{QStringLiteral("Cut"), 300};
    replay.config.eventTransition = ReplayTransition{QStringLiteral("Cut"), 0};
    replay.config.matchSpeed = true;
    QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
    QSignalSpy completed(&rig.engine, &Engine::replayEventsCompleted);

    QVERIFY(rig.area()
                .replayPlayQueue(0, {item(1, kFirst + 1000, kFirst + 2000, 0.5), item(2, kFirst + 3000, kFirst + 3500, 0.25)},
                                 true, Origin::Operator)
                .ok);
    QCOMPARE(replay.returnInput, live);
    QVERIFY(rig.channel(0).queueToOutput);
    // The in transition to input A, lasting longer at the first item's speed.
    QCOMPARE(executed.count(), 1);
    const FunctionCall in = executed.at(0).at(0).value<FunctionCall>();
    QCOMPARE(in.function, QStringLiteral("Fade"));
    QCOMPARE(in.input, replay.inputA.toString(QUuid::WithoutBraces));
    QCOMPARE(in.duration, QStringLiteral("800"));
    QCOMPARE(in.origin, Origin::Operator);
    QVERIFY(executed.at(0).at(1).value<FunctionResult>().ok);

    rig.run(1000);
    QCOMPARE(rig.state().program, replay.inputA);
    // Item 1 at 0.5 lasts 2000 ms, item 2 at 0.25 another 2000 ms.
    rig.run(2900);
    QCOMPARE(completed.count(), 0);
    rig.run(200);
    QCOMPARE(completed.count(), 1);
    // Back to the earlier programme with the out transition at the last item's speed.
    QCOMPARE(executed.count(), 2);
    const FunctionCall out = executed.at(1).at(0).value<FunctionCall>();
    QCOMPARE(out.function, QStringLiteral("Cut"));
    QCOMPARE(out.input, live.toString(QUuid::WithoutBraces));
    QCOMPARE(out.duration, QStringLiteral("1200"));
    QCOMPARE(out.origin, Origin::External);
    QCOMPARE(rig.state().program, live);
    QVERIFY(replay.returnInput.isNull());
    QVERIFY(!rig.channel(0).queueToOutput);
}

void ReplayPlaybackTest::queueToOutputAlreadyOnAir()
{
    for (const bool gone : {false, true}) {
        Rig rig;
        ReplayState& replay = rig.replay();
        replay.channelMode = QStringLiteral("A");
        rig.state().program = replay.inputB;
        const QUuid earlier = rig.add(QStringLiteral("Earlier"));
        replay.returnInput = gone ? QUuid::createUuid() : earlier;
        QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
        QSignalSpy completed(&rig.engine, &Engine::replayEventsCompleted);
        QVERIFY(rig.area().replayPlayQueue(1, {item(1, kFirst, kFirst + 500)}, true, Origin::External).ok);
        // No in transition; returnInput keeps its value.
        QCOMPARE(executed.count(), 0);
        QCOMPARE(replay.returnInput, gone ? replay.returnInput : earlier);
        rig.run(600);
        QCOMPARE(completed.count(), 1);
        // The output returns only to an input that still exists.
        QCOMPARE(executed.count(), gone ? 0 : 1);
        if (!gone)
            QCOMPARE(executed.at(0).at(0).value<FunctionCall>().input, earlier.toString(QUuid::WithoutBraces));
        QVERIFY(replay.returnInput.isNull());
    }
}

void ReplayPlaybackTest::emptyQueue()
{
    Rig rig;
    const ReplayChannel before = rig.channel(0);
    const FunctionResult r = rig.area().replayPlayQueue(0, {}, true, Origin::External);
    QCOMPARE(r.message, QStringLiteral("There are no events to play."));
    QCOMPARE(rig.channel(0), before);
}

void ReplayPlaybackTest::mediaFunctions_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<qint64>("position");  // -1: unchanged

    const QString refused = QStringLiteral("Input %1 is a replay channel: use the Replay functions.");
    QTest::newRow("Restart on A") << "Restart" << 0 << "" << "" << kFirst;
    QTest::newRow("restart on B") << "restart" << 1 << "" << "" << kFirst;
    QTest::newRow("SetPosition in exponent notation") << "SetPosition" << 0 << "1e3" << "" << kFirst + 1000;
    QTest::newRow("SetPosition rounds") << "SetPosition" << 1 << "2500.5" << "" << kFirst + 2501;
    QTest::newRow("SetPosition past the recording") << "SetPosition" << 0 << "99999999" << "" << kLast;
    QTest::newRow("SetPosition huge") << "SetPosition" << 0 << "1e300" << "" << kLast;
    QTest::newRow("SetPosition below 0") << "SetPosition" << 0 << "-1"
                                         << "Value must be a position in milliseconds." << qint64(-1);
    QTest::newRow("SetPosition not a number") << "SetPosition" << 0 << "abc"
                                              << "Value must be a position in milliseconds." << qint64(-1);
    QTest::newRow("Loop") << "Loop" << 0 << "" << refused.arg(1) << qint64(-1);
    QTest::newRow("SetRate on B") << "SetRate" << 1 << "2" << refused.arg(2) << qint64(-1);
    QTest::newRow("AutoPlayOn") << "AutoPlayOn" << 0 << "" << refused.arg(1) << qint64(-1);
}

void ReplayPlaybackTest::mediaFunctions()
{
    QFETCH(QString, function);
    QFETCH(int, channel);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(qint64, position);
    Rig rig;
    ReplayChannel& ch = rig.channel(channel);
    ch.positionMs = kFirst + 4000;
    ch.playing = true;
    rig.replay().live = true;
    const FunctionResult r = rig.media(function, QString::number(channel + 1), value);
    QCOMPARE(r.message, message.isEmpty() ? successMessage() : message);
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(ch.positionMs, position < 0 ? kFirst + 4000 : position);
    // A new position leaves live mode; the channel goes on playing.
    QCOMPARE(rig.replay().live, position < 0);
    QVERIFY(ch.playing);
}

void ReplayPlaybackTest::mediaFunctionsWithoutRecording()
{
    Rig rig;
    rig.replay().firstMs = 0;
    rig.replay().lastMs = 0;
    QCOMPARE(rig.media(QStringLiteral("Restart"), QStringLiteral("1")).message,
             QStringLiteral("Nothing has been recorded yet."));
    QCOMPARE(rig.media(QStringLiteral("SetPosition"), QStringLiteral("2"), QStringLiteral("100")).message,
             QStringLiteral("Nothing has been recorded yet."));
    QCOMPARE(rig.media(QStringLiteral("SetPosition"), QStringLiteral("2"), QStringLiteral("x")).message,
             QStringLiteral("Value must be a position in milliseconds."));

    // Play, Pause and PlayPause drive the input's channel.
    QVERIFY(rig.media(QStringLiteral("Play"), QStringLiteral("2")).ok);
    QVERIFY(rig.channel(1).playing);
    QVERIFY(!rig.channel(0).playing);
    rig.channel(0).fastSpeed = 5;
    QVERIFY(rig.media(QStringLiteral("PlayPause"), QStringLiteral("1")).ok);
    QVERIFY(rig.channel(0).playing);
    QCOMPARE(rig.channel(0).fastSpeed, 0.0);
    QVERIFY(rig.media(QStringLiteral("pause"), QStringLiteral("2")).ok);
    QVERIFY(!rig.channel(1).playing);

    // Without a session, a replay input left in the list refuses.
    rig.area().closeReplaySession();
    QCOMPARE(rig.media(QStringLiteral("Play"), QStringLiteral("1")).message,
             QStringLiteral("There is no Instant Replay input."));
}

QTEST_GUILESS_MAIN(ReplayPlaybackTest)
#include "tst_replayplayback.moc"
