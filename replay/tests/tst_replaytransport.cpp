// The replay transport, camera, channel and quad functions through the
// engine's dispatch: value bounds and refusals that change nothing, the
// effect of each on the addressed channel, a speed set while an event of the
// queue plays, frame jumps at a frame rate and
// their acceleration on the manual clock, clamps at the recorded range,
// timecodes, quad gating, cameras above 8, swaps and timecode copies in
// "AB" mode.
#include "engine/model/replaytext.h"
#include "replay/tests/replayrig.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::replay;

namespace {

// Calls the replay functions by name through a whole engine and compares the replay state before
// and after. Each test builds its own rig, sets channel fields directly, makes its calls and reads
// the fields back, so no test depends on what another left behind. References to channels point
// into the engine's state and show the effect of a call, while copies taken before it serve as the
// expected values. Where a function has many cases, a _data slot lists them as rows and the slot
// of the same name runs once for each row.
constexpr qint64 kFirst = 1'700'000'000'000;
// The range is one minute, in ms. Rows that test the limits start close to an end; the other jumps
// stay well inside.
constexpr qint64 kLast = kFirst + 60'000;

struct Rig : test::ReplayRig {
    Rig() : ReplayRig(kFirst, kLast) {}
    // With an empty channel the channel mode decides: modes A and AB address channel A, mode B
    // addresses channel B. The result is handed back unchecked, so each caller has to test ok or
    // the message.
    FunctionResult call(const QString& function, const QString& value = QString(), const QString& channel = QString())
    {
        FunctionCall c;
        c.function = function;
        c.value = value;
        c.channel = channel;
        return engine.dispatch(c);
    }
};

} // namespace

class ReplayTransportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QTest runs this slot once before the first test. What is installed is a factory, which
        // makes a new ReplayArea for the context it is given.
        installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    }
    void valueBounds_data();
    void valueBounds();
    void effects_data();
    void effects();
    void speedOfThePlayingEvent_data();
    void speedOfThePlayingEvent();
    void frameJumps_data();
    void frameJumps();
    void acceleratedJumps_data();
    void acceleratedJumps();
    void clamps_data();
    void clamps();
    void cameras_data();
    void cameras();
    void channelModes();
    void swapChannels();
    void timecodeCopies_data();
    void timecodeCopies();
    void quadMode();
    void withoutSession();
};

// The rows sit on the limits and just past them: speed 1 is accepted and 1.01 refused, 30 is
// accepted and 31 refused. Each kind of value has its own message, which has to match in full.
void ReplayTransportTest::valueBounds_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal"); // empty: accepted

    const QString speed = QStringLiteral("Value must be a speed 0-1.");
    const QString multiple = QStringLiteral("Value must be a speed multiple 1-30.");
    const QString change = QStringLiteral("Value must be a speed change -1..1.");
    const QString frames = QStringLiteral("Value must be a whole number of frames (+ or -).");
    const QString timecode = QStringLiteral("Value must be a timecode yyyy-MM-ddTHH:mm:ss.fff.");
    QTest::newRow("speed 0") << "ReplaySetSpeed" << "0" << "";
    QTest::newRow("speed 1") << "ReplaySetSpeed" << "1" << "";
    // Blanks around a number do no harm, but a decimal comma, a few rows down, is refused.
    QTest::newRow("speed with blanks") << "ReplaySetSpeed" << " 0.25 " << "";
    QTest::newRow("speed 1.01") << "ReplaySetSpeed" << "1.01" << speed;
    QTest::newRow("speed -0.1") << "ReplaySetSpeed" << "-0.1" << speed;
    QTest::newRow("speed empty") << "ReplaySetSpeed" << "" << speed;
    QTest::newRow("speed comma") << "ReplaySetSpeed" << "0,5" << speed;
    // NaN compares false with both limits, so a check for too small or too large alone would let
    // it through.
    QTest::newRow("speed nan") << "ReplaySetSpeed" << "nan" << speed;
    QTest::newRow("fast forward 1") << "ReplayFastForward" << "1" << "";
    QTest::newRow("fast forward 30") << "ReplayFastForward" << "30" << "";
    QTest::newRow("fast forward 0.5") << "ReplayFastForward" << "0.5" << multiple;
    QTest::newRow("fast forward 31") << "ReplayFastForward" << "31" << multiple;
    QTest::newRow("fast forward inf") << "ReplayFastForward" << "inf" << multiple;
    // Exponent form counts as a number: 3e1 is 30, the upper limit.
    QTest::newRow("fast backward 3e1") << "ReplayFastBackward" << "3e1" << "";
    QTest::newRow("fast backward 0") << "ReplayFastBackward" << "0" << multiple;
    QTest::newRow("change -1") << "ReplayChangeSpeed" << "-1" << "";
    QTest::newRow("change 1") << "ReplayChangeSpeed" << "1" << "";
    QTest::newRow("change 1.5") << "ReplayChangeSpeed" << "1.5" << change;
    QTest::newRow("change text") << "ReplayChangeSpeed" << "up" << change;
    QTest::newRow("jump -3") << "ReplayJumpFrames" << "-3" << "";
    // Frame counts are read as integers, so 2.0 is refused although it is whole. 2147483648 in the
    // next row is one more than a signed 32-bit integer holds.
    QTest::newRow("jump 2.0") << "ReplayJumpFrames" << "2.0" << frames;
    QTest::newRow("jump beyond 32 bits") << "ReplayJumpFrames" << "2147483648" << frames;
    QTest::newRow("fast jump empty") << "ReplayJumpFramesAcceleratedFast" << "" << frames;
    QTest::newRow("medium jump 1") << "ReplayJumpFramesAcceleratedMedium" << "1" << "";
    QTest::newRow("slow jump x") << "ReplayJumpFramesAcceleratedSlow" << "x" << frames;
    QTest::newRow("timecode") << "ReplaySetTimecode" << formatTimecode(kFirst + 1500) << "";
    // Both texts are well-formed dates, yet they get the same refusal as text that is no date at
    // all.
    QTest::newRow("timecode of time 0") << "ReplaySetTimecode" << "0001-01-01T00:00:00" << timecode;
    QTest::newRow("timecode of time 0 with a fraction") << "ReplaySetTimecode" << "0001-01-01T00:00:00.5" << timecode;
    QTest::newRow("timecode garbage") << "ReplaySetTimecode" << "yesterday" << timecode;
}

void ReplayTransportTest::valueBounds()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    Rig rig;
    rig.channel(0).positionMs = kFirst + 100;
    rig.channel(0).speed = 0.5;
    // A copy of the whole state, since a refused call may not touch any field, not only the one it
    // is meant for.
    const ReplayState before = rig.replay();
    const quint64 revision = rig.engine.stateRevision();
    const FunctionResult r = rig.call(function, value);
    QCOMPARE(r.message, refusal.isEmpty() ? successMessage() : refusal);
    QCOMPARE(r.ok, refusal.isEmpty());
    if (refusal.isEmpty()) {
        // An accepted call raises the revision by exactly one, and a refused one leaves it as it
        // was.
        QCOMPARE(rig.engine.stateRevision(), revision + 1);
    } else {
        QCOMPARE(rig.replay(), before);
        QCOMPARE(rig.engine.stateRevision(), revision);
    }
}

// The functions differ in which of the four fields they touch. Play, pause and set speed clear the
// fast speed; ReplayChangeSpeed and ReplayChangeDirection keep it; the fast winds set it and start
// playback.
void ReplayTransportTest::effects_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    // The channel before: speed, fast speed, reverse, playing.
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("fast");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("playing");
    // And after.
    QTest::addColumn<double>("speedAfter");
    QTest::addColumn<double>("fastAfter");
    QTest::addColumn<bool>("reverseAfter");
    QTest::addColumn<bool>("playingAfter");

    // Play keeps the direction, here backward, and the speed of 0.5.
    QTest::newRow("play") << "ReplayPlay" << "" << 0.5 << 4.0 << true << false << 0.5 << 0.0 << true << true;
    QTest::newRow("pause ends a fast wind") << "ReplayPause" << "" << 0.5 << 4.0 << false << true << 0.5 << 0.0
                                            << false << false;
    QTest::newRow("play-pause pauses") << "ReplayPlayPause" << "" << 1.0 << 0.0 << false << true << 1.0 << 0.0
                                       << false << false;
    // The toggle looks at playing alone: a fast speed of 2 on a stopped channel does not count as
    // running, so the channel starts.
    QTest::newRow("play-pause plays") << "ReplayPlayPause" << "" << 1.0 << 2.0 << false << false << 1.0 << 0.0
                                      << false << true;
    QTest::newRow("play forward") << "ReplayPlayForward" << "" << 1.0 << 2.0 << true << false << 1.0 << 0.0
                                  << false << true;
    QTest::newRow("play backward") << "ReplayPlayBackward" << "" << 1.0 << 0.0 << false << false << 1.0 << 0.0
                                   << true << true;
    QTest::newRow("change direction keeps the fast wind")
        << "ReplayChangeDirection" << "" << 1.0 << 6.0 << false << true << 1.0 << 6.0 << true << true;
    // Setting a direction neither starts nor stops: the stopped channel stays stopped, and in the
    // next row the playing one plays on.
    QTest::newRow("direction forward") << "ReplaySetDirectionForward" << "" << 1.0 << 0.0 << true << false << 1.0
                                       << 0.0 << false << false;
    QTest::newRow("direction backward") << "ReplaySetDirectionBackward" << "" << 1.0 << 0.0 << false << true << 1.0
                                        << 0.0 << true << true;
    // A fast wind brings its own direction and turns a reversed channel round. The normal speed of
    // 0.5 is left as it is, so it is still there when the wind ends.
    QTest::newRow("fast forward") << "ReplayFastForward" << "4" << 0.5 << 0.0 << true << false << 0.5 << 4.0
                                  << false << true;
    QTest::newRow("fast backward") << "ReplayFastBackward" << "2.5" << 0.5 << 0.0 << false << false << 0.5 << 2.5
                                   << true << true;
    QTest::newRow("set speed ends a fast wind") << "ReplaySetSpeed" << "0.25" << 1.0 << 8.0 << false << true
                                                << 0.25 << 0.0 << false << true;
    // 0.3 + 0.9 = 1.2 is held at 1, and in the next row 0.4 - 1 = -0.6 is held at 0. A change
    // within -1..1 is accepted even if the sum leaves the range.
    QTest::newRow("change 0.9 on 0.3 gives 1") << "ReplayChangeSpeed" << "0.9" << 0.3 << 0.0 << false << false
                                               << 1.0 << 0.0 << false << false;
    QTest::newRow("change -1 on 0.4 gives 0") << "ReplayChangeSpeed" << "-1" << 0.4 << 0.0 << false << false
                                              << 0.0 << 0.0 << false << false;
    QTest::newRow("change keeps the fast wind") << "ReplayChangeSpeed" << "-0.25" << 0.75 << 3.0 << false << true
                                                << 0.5 << 3.0 << false << true;
}

void ReplayTransportTest::effects()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(double, speed);
    QFETCH(double, fast);
    QFETCH(bool, reverse);
    QFETCH(bool, playing);
    QFETCH(double, speedAfter);
    QFETCH(double, fastAfter);
    QFETCH(bool, reverseAfter);
    QFETCH(bool, playingAfter);
    Rig rig;
    // Set so that the check at the end can tell whether a call ended live mode, as a jump does.
    rig.replay().live = true;
    // Addressed as channel B; A is left alone.
    ReplayChannel& b = rig.channel(1);
    b.speed = speed;
    b.fastSpeed = fast;
    b.reverse = reverse;
    b.playing = playing;
    b.positionMs = kFirst + 5000;
    // Has to be a copy: a reference would change along with the state and the compare would prove
    // nothing.
    const ReplayChannel a = rig.channel(0);
    QSignalSpy replayChanged(&rig.engine, &Engine::replayChanged);
    QVERIFY(rig.call(function, value, QStringLiteral("B")).ok);
    // QCOMPARE allows doubles a tiny relative difference, which computed speeds may need. An
    // expected 0.0 is met by an exact zero only.
    QCOMPARE(b.speed, speedAfter);
    QCOMPARE(b.fastSpeed, fastAfter);
    QCOMPARE(b.reverse, reverseAfter);
    QCOMPARE(b.playing, playingAfter);
    QCOMPARE(b.positionMs, kFirst + 5000);
    QCOMPARE(rig.channel(0), a);
    // The play functions leave live mode as it is and save nothing.
    QVERIFY(rig.replay().live);
    QCOMPARE(replayChanged.count(), 0);
}

void ReplayTransportTest::speedOfThePlayingEvent_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("speedAfter");

    QTest::newRow("set") << "ReplaySetSpeed" << "0.5" << 0.5;
    // 0.2 + 0.05 = 0.25: the change starts from the speed of the playing item. From the channel's
    // own 0.5 it would give 0.55.
    QTest::newRow("change from the event's speed") << "ReplayChangeSpeed" << "0.05" << 0.25;
    // 0.2 - 0.5 = -0.3 is held at 0, and the channel still counts as playing.
    QTest::newRow("change kept at 0") << "ReplayChangeSpeed" << "-0.5" << 0.0;
}

// While the channel plays an event of its queue at the event's own speed,
// a new speed plays at once: the playing item takes it with the channel;
// the items after it keep theirs.
void ReplayTransportTest::speedOfThePlayingEvent()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(double, speedAfter);
    Rig rig;
    ReplayChannel& a = rig.channel(0);
    a.speed = 0.5;
    // The last value of an item is its speed. Both items start at 0.2, so a new speed spread over
    // the whole queue would show in the second.
    a.queue = {{1, 1, kFirst, kFirst + 2000, 0.2}, {2, 1, kFirst + 4000, kFirst + 6000, 0.2}};
    a.queueIndex = 0;
    a.playing = true;
    QVERIFY(rig.call(function, value, QStringLiteral("A")).ok);
    QCOMPARE(a.speed, speedAfter);
    QCOMPARE(a.queue.at(0).speed, speedAfter);
    QCOMPARE(a.queue.at(1).speed, 0.2);
    QCOMPARE(a.queueIndex, 0);
    QVERIFY(a.playing);
}

void ReplayTransportTest::frameJumps_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("jumpFast");
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("moved");

    // 1000 / 59.94 = 16.68 ms, rounded to 17. Three frames are 50.05 ms and give 50, not 3 * 17 =
    // 51, so the rounding comes once, after the multiplication.
    QTest::newRow("1 frame at 59.94") << "59.94p" << false << "1" << qint64(17);
    QTest::newRow("3 frames at 59.94") << "59.94p" << false << "3" << qint64(50);
    QTest::newRow("-1 frame at 59.94") << "59.94p" << false << "-1" << qint64(-17);
    // Exactly 1000 ms, not 60 frames, which would be 1001 ms at this rate.
    QTest::newRow("jumpFast: 1 is a second") << "59.94p" << true << "1" << qint64(1000);
    QTest::newRow("jumpFast: -2 seconds") << "59.94p" << true << "-2" << qint64(-2000);
    QTest::newRow("1 frame at 25") << "25p" << false << "1" << qint64(40);
    // An interlaced rate counts fields, two to a picture, so one step is 1000 / 25 = 40 ms.
    QTest::newRow("50i is 25 pictures") << "50i" << false << "1" << qint64(40);
    // A jump by 0 is accepted and ends live mode like the others.
    QTest::newRow("0 frames") << "59.94p" << false << "0" << qint64(0);
}

void ReplayTransportTest::frameJumps()
{
    QFETCH(QString, rate);
    QFETCH(bool, jumpFast);
    QFETCH(QString, value);
    QFETCH(qint64, moved);
    Rig rig;
    rig.replay().config.frameRate = rate;
    rig.replay().live = true;
    ReplayChannel& a = rig.channel(0);
    // Ten seconds into the range, so that no row runs into a limit.
    a.positionMs = kFirst + 10'000;
    // The channel plays with both speeds set, so a jump that stopped it or reset a speed would be
    // caught below.
    a.playing = true;
    a.speed = 0.5;
    a.fastSpeed = 2;
    // Where this call is left out, jumpFast has to be off by itself in a new state.
    if (jumpFast)
        QVERIFY(rig.call(QStringLiteral("ReplayJumpFramesFastOn")).ok);
    QVERIFY(rig.call(QStringLiteral("ReplayJumpFrames"), value).ok);
    QCOMPARE(a.positionMs, kFirst + 10'000 + moved);
    QVERIFY(a.jumpFast == jumpFast);
    // Live mode ends; the play state stays.
    QVERIFY(!rig.replay().live);
    QVERIFY(a.playing);
    QCOMPARE(a.speed, 0.5);
    QCOMPARE(a.fastSpeed, 2.0);
    // The plain jump leaves the acceleration alone.
    QCOMPARE(rig.replay().lastJumpMs, qint64(-1));
    // In a new state lastJumpMs is -1 and the factor 1.0; both are still untouched after a plain
    // jump.
    QCOMPARE(rig.replay().jumpAcceleration, 1.0);
    // Also called where jumpFast was never on, and has to succeed there too.
    QVERIFY(rig.call(QStringLiteral("ReplayJumpFramesFastOff")).ok);
    QVERIFY(!a.jumpFast);
}

void ReplayTransportTest::acceleratedJumps_data()
{
    // Each step: the form (F fast, M medium, S slow) and the clock time of
    // the call; the factors the calls use.
    QTest::addColumn<QString>("forms");
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QList<double>>("factors");

    // Within 250 ms of the last jump the fast form doubles the factor; after 300 ms, in the next
    // row, it is back at 1.
    QTest::newRow("fast 100 ms apart") << "FF" << QList<qint64>{1000, 1100} << QList<double>{1, 2};
    QTest::newRow("fast 300 ms apart") << "FF" << QList<qint64>{1000, 1300} << QList<double>{1, 1};
    // The sixth call reaches 32, the limit of the fast form, and the seventh stays there.
    QTest::newRow("fast held down") << "FFFFFFF" << QList<qint64>{0, 100, 200, 300, 400, 500, 600}
                                    << QList<double>{1, 2, 4, 8, 16, 32, 32};
    // The gap counts from the call before, not from the first of the run: 499 is 250 ms after 249,
    // so the factor starts again at 1.
    QTest::newRow("249 ms still counts, 250 starts again")
        << "FFF" << QList<qint64>{0, 249, 499} << QList<double>{1, 2, 1};
    // The medium form multiplies by 1.5: 1.5 * 1.5 = 2.25.
    QTest::newRow("medium") << "MMM" << QList<qint64>{0, 50, 100} << QList<double>{1, 1.5, 2.25};
    // The slow form multiplies by 1.2 up to its own limit of 8. After eleven steps the factor is
    // 7.43, and the twelfth would give 8.92, which is cut to 8.
    QTest::newRow("slow up to 8") << "SSSSSSSSSSSSS"
                                  << QList<qint64>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}
                                  << QList<double>{1, 1.2, 1.44, 1.728, 2.0736, 2.48832, 2.985984, 3.5831808,
                                                   4.29981696, 5.159780352, 6.1917364224, 7.43008370688, 8};
    // The three forms share the running factor, but the limit is that of the form called: 32 * 1.2
    // = 38.4 is cut to 8, so a slow jump can also lower the factor.
    QTest::newRow("slow after fast at 32") << "FFFFFFS" << QList<qint64>{0, 10, 20, 30, 40, 50, 60}
                                           << QList<double>{1, 2, 4, 8, 16, 32, 8};
}

void ReplayTransportTest::acceleratedJumps()
{
    QFETCH(QString, forms);
    QFETCH(QList<qint64>, times);
    QFETCH(QList<double>, factors);
    Rig rig;
    ReplayChannel& a = rig.channel(0);
    a.positionMs = kFirst + 1000;
    // No frame rate is set in this test, so the one the rig starts with has to be 59.94.
    const double frameMs = 1000.0 / 59.94;
    for (qsizetype i = 0; i < forms.size(); ++i) {
        const QString function = forms.at(i) == u'F'   ? QStringLiteral("ReplayJumpFramesAcceleratedFast")
                                 : forms.at(i) == u'M' ? QStringLiteral("ReplayJumpFramesAcceleratedMedium")
                                                       : QStringLiteral("ReplayJumpFramesAcceleratedSlow");
        // Set before the call, because the gap to lastJumpMs decides the factor. A first call at
        // time 0 comes only 1 ms after the initial -1 and still has to give 1, so -1 must be taken
        // as no jump yet.
        rig.clock->set(times.at(i));
        const qint64 before = a.positionMs;
        // Alternate channels: the factor is shared.
        QVERIFY(rig.call(function, QStringLiteral("1"), i % 2 ? QStringLiteral("B") : QStringLiteral("A")).ok);
        // Repeated products of 1.2 do not hit the decimal factors exactly, hence the fuzzy
        // compare. The message gives the step that failed.
        QVERIFY2(qFuzzyCompare(rig.replay().jumpAcceleration, factors.at(i)), qPrintable(QString::number(i)));
        QCOMPARE(rig.replay().lastJumpMs, times.at(i));
        // A moves by the frame time times the factor, rounded once: at factor 4 that is 66.73, so
        // 67 ms. Where B lands is not compared; its calls are there to drive the shared factor.
        if (i % 2 == 0)
            QCOMPARE(a.positionMs - before, qint64(std::llround(frameMs * factors.at(i))));
        else
            rig.channel(1).positionMs = 0;
    }
}

void ReplayTransportTest::clamps_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("expected");

    // 100 frames are 1668 ms but only 20 ms are left, so the position stops at the limit. The jump
    // still succeeds.
    QTest::newRow("jump past last") << "ReplayJumpFrames" << "100" << kFirst << kLast << kLast - 20 << kLast;
    QTest::newRow("jump before first") << "ReplayJumpFrames" << "-100" << kFirst << kLast << kFirst + 20 << kFirst;
    // While there is a recording, position 0 means no position yet: the jump starts at the last
    // time, and 3 frames back are 50 ms.
    QTest::newRow("jump from nowhere starts at last") << "ReplayJumpFrames" << "-3" << kFirst << kLast << qint64(0)
                                                      << kLast - 50;
    // First and last both 0 mean that nothing is recorded. No limit applies then, and 500 + 50 =
    // 550.
    QTest::newRow("nothing recorded: free") << "ReplayJumpFrames" << "3" << qint64(0) << qint64(0) << qint64(500)
                                            << qint64(550);
    // Without a recording 0 is a start like any other, and the result may go below it.
    QTest::newRow("nothing recorded, from 0") << "ReplayJumpFrames" << "-1" << qint64(0) << qint64(0) << qint64(0)
                                              << qint64(-17);
    QTest::newRow("timecode after last") << "ReplaySetTimecode" << formatTimecode(kLast + 5000) << kFirst << kLast
                                         << kFirst + 1 << kLast;
    QTest::newRow("timecode before first") << "ReplaySetTimecode" << formatTimecode(kFirst - 5000) << kFirst << kLast
                                           << kFirst + 1 << kFirst;
    QTest::newRow("timecode within, fraction") << "ReplaySetTimecode" << formatTimecode(kFirst + 1250) << kFirst
                                               << kLast << kFirst + 1 << kFirst + 1250;
    // Without a recording a timecode is taken as it is, too.
    QTest::newRow("timecode, nothing recorded") << "ReplaySetTimecode" << formatTimecode(kLast + 5000) << qint64(0)
                                                << qint64(0) << qint64(1) << kLast + 5000;
}

void ReplayTransportTest::clamps()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(qint64, position);
    QFETCH(qint64, expected);
    Rig rig;
    // Replaces the range given to the rig's constructor, so that a row can also have none.
    rig.replay().firstMs = first;
    rig.replay().lastMs = last;
    rig.channel(0).positionMs = position;
    rig.channel(0).playing = true;
    QVERIFY(rig.call(function, value).ok);
    QCOMPARE(rig.channel(0).positionMs, expected);
    QVERIFY(rig.channel(0).playing);
    // Both functions end live mode, even where the position was clamped, while playback goes on.
    QVERIFY(!rig.replay().live);
}

void ReplayTransportTest::cameras_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("quad");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("channel"); // -1: refused
    QTest::addColumn<QString>("refusal");

    const QString quadOnly = QStringLiteral("Channels C and D exist only in Quad View.");
    const QString noCamera = QStringLiteral("Camera %1 does not exist (cameras 1-8).");
    // Without a channel letter in the name the mode picks the channel, and AB stands for A.
    QTest::newRow("current in AB is A") << "ReplayCamera2" << false << "AB" << 0 << "";
    QTest::newRow("current in B") << "ReplayCamera2" << false << "B" << 1 << "";
    // All in lower case: function names are matched without regard to case.
    QTest::newRow("current in A") << "replaycamera8" << false << "A" << 0 << "";
    // A letter in the name wins over the mode.
    QTest::newRow("A in B mode") << "ReplayACamera3" << false << "B" << 0 << "";
    QTest::newRow("B in AB mode") << "ReplayBCamera5" << false << "AB" << 1 << "";
    QTest::newRow("C without quad") << "ReplayCCamera3" << false << "AB" << -1 << quadOnly;
    QTest::newRow("C with quad") << "ReplayCCamera3" << true << "AB" << 2 << "";
    QTest::newRow("D with quad") << "ReplayDCamera7" << true << "B" << 3 << "";
    QTest::newRow("D without quad") << "ReplayDCamera1" << false << "B" << -1 << quadOnly;
    // Names with numbers above 8 are known functions too, so the answer is about the camera and
    // its range 1-8.
    QTest::newRow("camera 9") << "ReplayCamera9" << false << "AB" << -1 << noCamera.arg(9);
    QTest::newRow("A camera 16") << "ReplayACamera16" << false << "AB" << -1 << noCamera.arg(16);
    // The camera check comes first.
    QTest::newRow("D camera 12 without quad") << "ReplayDCamera12" << false << "AB" << -1 << noCamera.arg(12);
    QTest::newRow("D camera 12 with quad") << "ReplayDCamera12" << true << "AB" << -1 << noCamera.arg(12);
}

void ReplayTransportTest::cameras()
{
    QFETCH(QString, function);
    QFETCH(bool, quad);
    QFETCH(QString, mode);
    QFETCH(int, channel);
    QFETCH(QString, refusal);
    Rig rig;
    rig.replay().quad = quad;
    rig.replay().channelMode = mode;
    // All channels get a position and play, so the compare of the whole state shows that a camera
    // change moves and stops none of them.
    for (ReplayChannel& ch : rig.replay().channels) {
        ch.positionMs = kFirst + 10;
        ch.playing = true;
    }
    const ReplayState before = rig.replay();
    const quint64 revision = rig.engine.stateRevision();
    // The Channel is not read.
    FunctionCall call;
    call.function = function;
    call.channel = QStringLiteral("Z");
    const FunctionResult r = rig.engine.dispatch(call);
    QCOMPARE(r.message, refusal.isEmpty() ? successMessage() : refusal);
    // The early return also keeps -1 from being used as an index further down.
    if (channel < 0) {
        QCOMPARE(rig.replay(), before);
        QCOMPARE(rig.engine.stateRevision(), revision);
        return;
    }
    // Splitting at "amera" without its first letter fits both ReplayCamera2 and replaycamera8,
    // since section is case-sensitive by default.
    const int camera = function.section(QStringLiteral("amera"), 1).toInt();
    // The old state with one field changed: a side effect on another field or channel fails the
    // compare.
    ReplayState expected = before;
    expected.channels[size_t(channel)].camera = camera;
    QCOMPARE(rig.replay(), expected);
    QCOMPARE(rig.engine.stateRevision(), revision + 1);
}

void ReplayTransportTest::channelModes()
{
    Rig rig;
    // The first entry spells out std::pair so that the type of the list can be deduced; the others
    // are converted to it. Each step asks for another mode than the step before.
    for (const auto& [function, mode] : {std::pair{"ReplaySelectChannelB", "B"}, {"ReplaySelectChannelA", "A"},
                                         {"ReplaySelectChannelAB", "AB"}}) {
        QVERIFY(rig.call(QLatin1String(function)).ok);
        QCOMPARE(rig.replay().channelMode, QLatin1String(mode));
    }
    // The mode decides the current channel of the per-channel functions.
    QVERIFY(rig.call(QStringLiteral("ReplaySelectChannelB")).ok);
    QVERIFY(rig.call(QStringLiteral("ReplayPlay")).ok);
    QVERIFY(rig.channel(1).playing);
    QVERIFY(!rig.channel(0).playing);
}

void ReplayTransportTest::swapChannels()
{
    // Each mode gets a new rig, since the first swap would otherwise be the start of the second.
    for (const QString& mode : {QStringLiteral("A"), QStringLiteral("AB")}) {
        Rig rig;
        ReplayState& replay = rig.replay();
        replay.channelMode = mode;
        ReplayChannel& a = rig.channel(0);
        ReplayChannel& b = rig.channel(1);
        a.camera = 3;
        a.positionMs = kFirst + 100;
        a.speed = 0.25;
        a.list = 4;
        // Queue and transition are filled as well, because the swap has to carry whole records,
        // not just camera and position.
        a.queue = {ReplayPlayItem{7, 3, kFirst, kFirst + 50, 0.5}};
        a.queueIndex = 0;
        a.transitioning = true;
        a.transitionEffect = QStringLiteral("Wipe");
        b.camera = 6;
        b.positionMs = kFirst + 900;
        b.fastSpeed = 4;
        b.reverse = true;
        b.jumpFast = true;
        rig.channel(2).camera = 5;
        // These have to be copies: a and b refer to the state itself and hold the swapped values
        // by the time they are compared.
        ReplayChannel oldA = a;
        ReplayChannel oldB = b;
        const ReplayChannel c = rig.channel(2);
        QVERIFY(rig.call(QStringLiteral("ReplaySwapChannels")).ok);
        // In "AB" mode both end at A's old position.
        if (mode == QLatin1String("AB"))
            oldB.positionMs = oldA.positionMs;
        QCOMPARE(a, oldB);
        // oldA needs no adjustment for "AB" mode, as it already holds the position both channels
        // end at. B's kFirst + 900 is lost there.
        QCOMPARE(b, oldA);
        QCOMPARE(rig.channel(2), c);
        QCOMPARE(replay.channelMode, mode);
    }
}

void ReplayTransportTest::timecodeCopies_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<qint64>("positionA");
    QTest::addColumn<qint64>("positionB");
    QTest::addColumn<int>("cameraA");
    QTest::addColumn<int>("cameraB");

    // A at 100 on camera 1, B at 900 on camera 6.
    QTest::newRow("A to B") << "ReplaySetChannelAToBTimecode" << "A" << kFirst + 900 << kFirst + 900 << 1 << 6;
    // The channel named first is the one that changes: A takes B's position 900 and, in this form,
    // camera 6 as well.
    QTest::newRow("A to B with camera") << "ReplaySetChannelAToBTimecodeAndCamera" << "A" << kFirst + 900
                                        << kFirst + 900 << 6 << 6;
    // In "AB" mode B's position is A's: A stays, the camera still comes from B.
    QTest::newRow("A to B in AB") << "ReplaySetChannelAToBTimecode" << "AB" << kFirst + 100 << kFirst + 900 << 1 << 6;
    QTest::newRow("A to B with camera in AB") << "ReplaySetChannelAToBTimecodeAndCamera" << "AB" << kFirst + 100
                                              << kFirst + 900 << 6 << 6;
    // In this direction B takes A's position 100. The row below gets the same positions in "AB"
    // mode, where B also takes camera 1.
    QTest::newRow("B to A") << "ReplaySetChannelBToATimecode" << "B" << kFirst + 100 << kFirst + 100 << 1 << 6;
    QTest::newRow("B to A with camera in AB") << "ReplaySetChannelBToATimecodeAndCamera" << "AB" << kFirst + 100
                                              << kFirst + 100 << 1 << 1;
}

void ReplayTransportTest::timecodeCopies()
{
    QFETCH(QString, function);
    QFETCH(QString, mode);
    QFETCH(qint64, positionA);
    QFETCH(qint64, positionB);
    QFETCH(int, cameraA);
    QFETCH(int, cameraB);
    Rig rig;
    ReplayState& replay = rig.replay();
    replay.channelMode = mode;
    // Set to show that copying a timecode leaves live mode on, unlike ReplaySetTimecode, which
    // ends it.
    replay.live = true;
    rig.channel(0).camera = 1;
    rig.channel(0).positionMs = kFirst + 100;
    rig.channel(1).camera = 6;
    rig.channel(1).positionMs = kFirst + 900;
    // Only B plays, so a copy that took the play state along would show in the last two checks.
    rig.channel(1).playing = true;
    QVERIFY(rig.call(function).ok);
    QCOMPARE(rig.channel(0).positionMs, positionA);
    QCOMPARE(rig.channel(1).positionMs, positionB);
    QCOMPARE(rig.channel(0).camera, cameraA);
    QCOMPARE(rig.channel(1).camera, cameraB);
    // Nothing else moves.
    QVERIFY(replay.live);
    QVERIFY(rig.channel(1).playing);
    QVERIFY(!rig.channel(0).playing);
}

void ReplayTransportTest::quadMode()
{
    Rig rig;
    QSignalSpy replayChanged(&rig.engine, &Engine::replayChanged);
    rig.channel(2).camera = 4;
    QVERIFY(rig.call(QStringLiteral("ReplayToggleQuadMode")).ok);
    QVERIFY(rig.replay().quad);
    QVERIFY(rig.call(QStringLiteral("ReplayToggleQuadMode")).ok);
    QVERIFY(!rig.replay().quad);
    // One signal for each toggle, whichever way it goes.
    QCOMPARE(replayChanged.count(), 2);
    QVERIFY(rig.call(QStringLiteral("ReplayQuadModeOn")).ok);
    QVERIFY(rig.call(QStringLiteral("ReplayQuadModeOn")).ok);
    QVERIFY(rig.replay().quad);
    QVERIFY(rig.call(QStringLiteral("ReplayQuadModeOff")).ok);
    QVERIFY(!rig.replay().quad);
    // Two toggles, two calls of On and one of Off: the second On sends the signal as well,
    // although quad is already on.
    QCOMPARE(replayChanged.count(), 5);
    // C and D keep their records.
    QCOMPARE(rig.channel(2).camera, 4);
}

void ReplayTransportTest::withoutSession()
{
    // The plain rig from the test namespace, not the Rig defined above: its engine has no replay
    // session.
    test::Rig rig;
    // ReplayCamera9 and ReplayCCamera2 would have other reasons to be refused within a session.
    // Here the missing session has to be noticed first, so all names get the same message.
    for (const char* name : {"ReplayPlay", "ReplaySetSpeed", "ReplayJumpFramesAcceleratedFast", "ReplayCamera9",
                             "ReplayCCamera2", "ReplaySwapChannels", "ReplaySelectChannelB", "ReplayToggleQuadMode",
                             "ReplaySetChannelBToATimecodeAndCamera"}) {
        const FunctionResult r = rig.engine.dispatch(QLatin1String(name), QString(), QStringLiteral("1"));
        QCOMPARE(r.message, QStringLiteral("There is no Instant Replay input."));
    }
    // Equal to a newly built state, so none of the refused calls left a trace.
    QCOMPARE(rig.state().replay, ReplayState());
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(ReplayTransportTest)
#include "tst_replaytransport.moc"
