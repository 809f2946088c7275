// The frame tick, timed transitions and their queue, re-timing, cuts, the
// T-bar and fade to black, all on a manual clock.
#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// Two inputs: A on programme, B in preview, and a third one, C.
struct Switcher : Rig {
    // Members are initialised from top to bottom, after the Rig base is built, so A, B and C
    // become inputs 1, 2 and 3. The tests address them by these numbers; reordering the lines
    // would change what "3" means.
    QUuid a = add(QStringLiteral("A"));
    QUuid b = add(QStringLiteral("B"));
    QUuid c = add(QStringLiteral("C"));

    explicit Switcher(const Settings& settings = Settings()) : Rig(settings)
    {
        // Written straight into the state, so the starting position needs no request and no
        // switch.
        state().program = a;
        state().preview = b;
    }

    // An empty input lets the request fall back to the preview input, here B. With
    // Origin::External a request made during a transition is queued; with Origin::Operator it
    // re-times the transition or is ignored.
    FunctionResult fade(int ms, Origin origin = Origin::External, const QString& input = QString(),
                        const QString& source = QStringLiteral("Fade"))
    {
        return engine.requestTransition(makeCall(input, origin), QStringLiteral("Fade"), ms, source, 0);
    }
};

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which then runs once per
// row. Each test builds its own Switcher, so no clock, queue or programme carries over to the
// next.
class TransitionsTest : public QObject {
    Q_OBJECT

private slots:
    void fadeRunsOverItsDuration();
    void cutsInsteadOfTransitions_data();
    void cutsInsteadOfTransitions();
    void targetOfARequest_data();
    void targetOfARequest();
    void apiCallsQueueWhileATransitionRuns();
    void queuedTransitionHoldsTheRestBack();
    void operatorRequestsWhileRunning_data();
    void operatorRequestsWhileRunning();
    void finishTransitionNow();
    void previewOverlaysGoOnWithTheSwitch();
    void faderRejectsBadValues_data();
    void faderRejectsBadValues();
    void faderDrivesAManualTransition();
    void faderCompletesAndDrainsTheQueue();
    void faderAgainstAnAutomaticTransition();
    void faderWithoutTransition();
    void fadeToBlackTurnsBackFromTheLevelReached();
    void stillFramesRaiseNoRevision();
};

// The request stores startMs = 1000, and the ticks then compute (now - 1000) / 1000.
void TransitionsTest::fadeRunsOverItsDuration()
{
    Switcher s;
    QSignalSpy changes(&s.engine, &Engine::stateChanged);
    // Starting away from 0 shows that progress counts from the start of the transition and not
    // from the clock's zero.
    s.clock->set(1000);
    QVERIFY(s.fade(1000).ok);
    // The reference stays good after the end, since completion assigns a fresh record to the same
    // object.
    const RunningTransition& t = s.state().transition;
    QVERIFY(t.running && !t.manual);
    QCOMPARE(t.from, s.a);
    QCOMPARE(t.to, s.b);
    QCOMPARE(t.effect, QStringLiteral("Fade"));
    QCOMPARE(changes.size(), 1);

    const quint64 stateRev = s.engine.stateRevision();
    const quint64 renderRev = s.engine.renderRevision();
    s.tickAt(1500);
    QCOMPARE(t.progress, 0.5);
    // A moving transition redraws but changes nothing the windows show.
    QCOMPARE(s.engine.renderRevision(), renderRev + 1);
    QCOMPARE(s.engine.stateRevision(), stateRev);
    QCOMPARE(changes.size(), 1);

    // 999 / 1000 is still below 1.0, so A has to stay on programme for one more millisecond.
    s.tickAt(1999);
    QVERIFY(t.running);
    QCOMPARE(s.state().program, s.a);

    s.tickAt(2000);
    QVERIFY(!t.running);
    // The whole record is reset, not just the running flag, so effect, source and both inputs are
    // blank as well.
    QCOMPARE(t, RunningTransition());
    QCOMPARE(s.state().program, s.b);
    QCOMPARE(s.state().preview, s.a);
    // One signal for the start and one for the completion; the ticks in between add none.
    QCOMPARE(changes.size(), 2);
}

// A request cuts when the effect is exactly "Cut" or the duration is below 1 ms; either is enough
// by itself.
void TransitionsTest::cutsInsteadOfTransitions_data()
{
    QTest::addColumn<QString>("effect");
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("cuts");
    QTest::newRow("effect Cut") << "Cut" << 1000 << true;
    QTest::newRow("duration 0") << "Fade" << 0 << true;
    QTest::newRow("negative duration") << "Wipe" << -5 << true;
    // The name is compared case-sensitively, so "cut" runs as a 1000 ms transition.
    QTest::newRow("lower-case cut is an effect name") << "cut" << 1000 << false;
    // The shortest duration that still runs as a transition.
    QTest::newRow("one millisecond") << "Fade" << 1 << false;
}

void TransitionsTest::cutsInsteadOfTransitions()
{
    QFETCH(QString, effect);
    QFETCH(int, duration);
    QFETCH(bool, cuts);
    Switcher s;
    // No tick follows, so a cut has to be finished by the time the request returns.
    QVERIFY(s.engine.requestTransition(makeCall(), effect, duration, effect, 0).ok);
    if (cuts) {
        QVERIFY(!s.state().transition.running);
        QCOMPARE(s.state().program, s.b);
        QCOMPARE(s.state().preview, s.a);
    } else {
        QVERIFY(s.state().transition.running);
        QCOMPARE(s.state().transition.effect, effect);
        QCOMPARE(s.state().program, s.a);
    }
}

void TransitionsTest::targetOfARequest_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("withPreview");
    QTest::addColumn<QString>("expected");  // title of the target, or the failure text
    QTest::newRow("preview") << "" << true << "B";
    // Blanks round the number do not matter.
    QTest::newRow("by number") << " 3 " << true << "C";
    // The preview is empty here: a request that names its input does not need one.
    QTest::newRow("by title") << "C" << false << "C";
    // "-1" resolves to the input on programme, so this transition runs from A to A. It is
    // accepted, not refused.
    QTest::newRow("programme itself") << "-1" << true << "A";
    QTest::newRow("unknown") << "9" << true << "Input not found: 9";
    QTest::newRow("no preview") << "" << false << "No input in Preview.";
}

void TransitionsTest::targetOfARequest()
{
    QFETCH(QString, input);
    QFETCH(bool, withPreview);
    QFETCH(QString, expected);
    Switcher s;
    if (!withPreview)
        s.state().preview = QUuid();
    // Read after the preview has been changed, so that a difference can come from the request
    // alone.
    const quint64 rev = s.engine.stateRevision();
    // 500 ms keeps the transition running, so that its target can be read from the state.
    const FunctionResult r = s.fade(500, Origin::External, input);
    // Titles here are one letter long and the failure texts are longer, so the length tells the
    // two kinds of row apart.
    if (expected.size() == 1) {
        QVERIFY(r.ok);
        QCOMPARE(s.engine.input(s.state().transition.to)->title, expected);
    } else {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, expected);
        QVERIFY(!s.state().transition.running);
        QCOMPARE(s.engine.stateRevision(), rev);
    }
}

void TransitionsTest::apiCallsQueueWhileATransitionRuns()
{
    Switcher s;
    // A transition function as the function table will hold it; its Duration
    // says how long the transition takes.
    s.engine.reg(QStringLiteral("TestFade"), [&s](const FunctionCall& c) {
        // The call is passed on whole, so a queued one still has its own input and duration when
        // it runs later. Duration "0" turns it into a cut, which lets a single tick work through
        // the entire queue.
        return s.engine.requestTransition(c, QStringLiteral("Fade"), c.duration.toInt(), QStringLiteral("TestFade"), 0);
    }, true);
    QVERIFY(s.fade(1000).ok);

    QSignalSpy executed(&s.engine, &Engine::functionExecuted);
    // No input follows itself, and the first differs from B, so each cut changes the programme and
    // a lost or swapped call shows in the list.
    const QStringList targets{"1", "2", "3", "1", "2", "3", "1", "3"};
    for (int i = 0; i < 8; ++i) {
        // Neither origin is the operator, so calls of both kinds have to queue.
        const Origin origin = i % 2 ? Origin::Automatic : Origin::External;
        const FunctionResult r = s.engine.dispatch(QStringLiteral("TestFade"), targets[i], QString(),
                                                   QStringLiteral("0"), QString(), QString(), origin);
        QVERIFY(r.ok && r.queued);
        QCOMPARE(r.message, QStringLiteral("Function queued (transition in progress)."));
    }
    // Eight calls fill the queue; the ninth is refused at once and not stored.
    const FunctionResult full = s.engine.dispatch(QStringLiteral("TestFade"), QStringLiteral("2"), QString(),
                                                  QStringLiteral("0"));
    QVERIFY(!full.ok);
    QCOMPARE(full.message, QStringLiteral("Transition queue is full."));
    QCOMPARE(s.engine.queuedCallCount(), 8);
    // Queued and refused calls are reported too: 8 + 1 = 9.
    QCOMPARE(executed.size(), 9);

    // Nothing runs before the transition ends; then every call runs, in order.
    s.tickAt(999);
    QCOMPARE(s.engine.queuedCallCount(), 8);
    QStringList seen;
    // A completed switch raises stateChanged once, so the list gets one number per switch.
    connect(&s.engine, &Engine::stateChanged, this, [&] {
        if (!s.state().program.isNull())
            seen << QString::number(s.engine.numberOf(s.state().program));
    });
    // This one tick completes the fade and then, at its end, drains the queue.
    s.tickAt(1000);
    QCOMPARE(s.engine.queuedCallCount(), 0);
    // The 9 reports so far plus 8 for the runs make 17: a queued call is reported once when it is
    // queued and again when it runs.
    QCOMPARE(executed.size(), 17);
    // The completed transition first (B), then the eight queued cuts.
    QCOMPARE(seen, QStringList{"2"} + targets);
    // Entries 9 to 16 are the runs from the queue. In each, argument 0 is the call and argument 1
    // its result.
    for (int i = 9; i < 17; ++i) {
        const FunctionResult r = executed.at(i).at(1).value<FunctionResult>();
        QVERIFY(r.ok && !r.queued);
        QCOMPARE(executed.at(i).at(0).value<FunctionCall>().input, targets[i - 9]);
    }
}

// When queued calls have a real duration, draining stops at the first one that starts a
// transition, and the rest wait for that transition to end.
void TransitionsTest::queuedTransitionHoldsTheRestBack()
{
    Switcher s;
    s.engine.reg(QStringLiteral("TestFade"), [&s](const FunctionCall& c) {
        return s.engine.requestTransition(c, QStringLiteral("Fade"), 400, QStringLiteral("TestFade"), 0);
    }, true);
    QVERIFY(s.fade(1000).ok);
    QVERIFY(s.engine.dispatch(QStringLiteral("TestFade"), QStringLiteral("3")).queued);
    QVERIFY(s.engine.dispatch(QStringLiteral("TestFade"), QStringLiteral("1")).queued);

    s.tickAt(1000);  // the first queued call starts its own transition
    QVERIFY(s.state().transition.running);
    QCOMPARE(s.state().transition.to, s.c);
    // The start is the time of the tick that drained the queue, so this fade runs from 1000 to
    // 1400.
    QCOMPARE(s.state().transition.startMs, 1000);
    QCOMPARE(s.engine.queuedCallCount(), 1);

    // One tick ends the fade to C and starts the one to A, which empties the queue.
    s.tickAt(1400);
    QCOMPARE(s.state().program, s.c);
    QVERIFY(s.state().transition.running);
    QCOMPARE(s.state().transition.to, s.a);
    QCOMPARE(s.engine.queuedCallCount(), 0);
}

// The expected duration is the smaller of askedMs * (1 - progress) and the time left, rounded to
// whole milliseconds and at least 1.
void TransitionsTest::operatorRequestsWhileRunning_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("askedMs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("newDuration");  // -1: the running transition is untouched
    // A 2000 ms transition at progress 0.5 with 1000 ms left.
    QTest::newRow("shorter wins") << "Wipe" << 1000 << "Function completed successfully." << 500;
    // 0.5 * 4000 = 2000 ms would outlast the 1000 ms left, so the 1000 ms stay.
    QTest::newRow("longer keeps what is left") << "Wipe" << 4000 << "Function completed successfully." << 1000;
    // 0.5 * 3 = 1.5, which is rounded to 2.
    QTest::newRow("rounded half away from zero") << "Wipe" << 3 << "Function completed successfully." << 2;
    // 0.5 * 0 = 0 is raised to 1. A duration of 0 does not cut while a transition runs; it ends
    // that transition a millisecond later.
    QTest::newRow("at least one millisecond") << "Wipe" << 0 << "Function completed successfully." << 1;
    // The source is compared before any timing is worked out, so the 100 ms asked for have no
    // effect.
    QTest::newRow("same source") << "Fade" << 100 << "Ignored (same transition in progress)." << -1;
}

void TransitionsTest::operatorRequestsWhileRunning()
{
    QFETCH(QString, source);
    QFETCH(int, askedMs);
    QFETCH(QString, message);
    QFETCH(int, newDuration);
    Switcher s;
    QVERIFY(s.fade(2000).ok);
    s.tickAt(1000);
    QCOMPARE(s.state().transition.progress, 0.5);

    const quint64 rev = s.engine.stateRevision();
    // Input 3 and effect Wipe differ from the running fade, so either of them leaking into it
    // would show below.
    const FunctionResult r = s.engine.requestTransition(makeCall(QStringLiteral("3"), Origin::Operator),
                                                        QStringLiteral("Wipe"), askedMs, source, 2);
    QVERIFY(r.ok && !r.queued);
    QCOMPARE(r.message, message);
    QCOMPARE(s.engine.queuedCallCount(), 0);
    const RunningTransition& t = s.state().transition;
    // Target, effect and source never change.
    QCOMPARE(t.to, s.b);
    QCOMPARE(t.effect, QStringLiteral("Fade"));
    QCOMPARE(t.source, QStringLiteral("Fade"));
    if (newDuration < 0) {
        QCOMPARE(t.durationMs, 2000);
        QCOMPARE(s.engine.stateRevision(), rev);
        return;
    }
    QCOMPARE(t.durationMs, newDuration);
    // The open half is spread over the new duration from the level already reached, so the picture
    // does not jump.
    QCOMPARE(t.baseProgress, 0.5);
    QCOMPARE(t.startMs, 1000);
    QCOMPARE(s.engine.stateRevision(), rev + 1);

    // With a new duration of 1 this tick is at 1000, the very time of the re-timing, and progress
    // is still exactly 0.5; hence >= and not >.
    s.tickAt(1000 + newDuration - 1);
    QVERIFY(t.running);
    QVERIFY(t.progress >= 0.5 && t.progress < 1.0);
    s.tickAt(1000 + newDuration);
    QVERIFY(!t.running);
    QCOMPARE(s.state().program, s.b);
}

void TransitionsTest::finishTransitionNow()
{
    Switcher s;
    const quint64 rev = s.engine.stateRevision();
    // With nothing running the call must leave the state alone.
    s.engine.finishTransitionNow();
    QCOMPARE(s.engine.stateRevision(), rev);

    // The target is C and not the preview input, so the result shows that the transition's own
    // target is used. B then drops out of preview, because A takes its place.
    QVERIFY(s.fade(1000, Origin::External, QStringLiteral("C")).ok);
    s.engine.finishTransitionNow();
    QVERIFY(!s.state().transition.running);
    QCOMPARE(s.state().program, s.c);
    QCOMPARE(s.state().preview, s.a);
}

void TransitionsTest::previewOverlaysGoOnWithTheSwitch()
{
    Switcher s;
    QVERIFY(s.engine.previewOverlay(2, makeCall(QStringLiteral("C"))).ok);
    QCOMPARE(s.state().overlays[2].state, int(OverlayChannel::Preview));
    QVERIFY(s.fade(500).ok);
    // Halfway through, the overlay is still on preview: it goes on air with the switch, not with
    // the start of the transition.
    s.tickAt(250);
    QCOMPARE(s.state().overlays[2].state, int(OverlayChannel::Preview));
    s.tickAt(500);
    const OverlayChannel& ch = s.state().overlays[2];
    QCOMPARE(ch.state, int(OverlayChannel::On));
    QCOMPARE(ch.key, s.c);
    QCOMPARE(ch.progress, 1.0);
    QCOMPARE(ch.anim, OverlayAnim::None);
    // On air from the switch on: its automatic switch-off counts from here.
    QCOMPARE(ch.onAirSinceMs, 500);
}

void TransitionsTest::faderRejectsBadValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("below") << "-1";
    QTest::newRow("above") << "256";
    QTest::newRow("word") << "half";
    // Empty text fails to parse; it must not pass as 0, which is a valid position.
    QTest::newRow("empty") << "";
    QTest::newRow("fraction") << "12.5";
    // This is 2 to the power of 32, which would turn into a valid 0 if it were cut down to 32
    // bits.
    QTest::newRow("beyond 32 bits") << "4294967296";
}

void TransitionsTest::faderRejectsBadValues()
{
    QFETCH(QString, value);
    Switcher s;
    const FunctionResult r = s.engine.setFader(makeCall(QString(), Origin::Operator, value));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("SetFader Value must be 0-255."));
    QVERIFY(!s.state().transition.running);
}

void TransitionsTest::faderDrivesAManualTransition()
{
    Switcher s;
    // The T-bar has no effect of its own and takes the one of the first transition button.
    s.state().transitionButtons[0].effect = QStringLiteral("Wipe");
    QVERIFY(s.engine.setFader(makeCall(QString(), Origin::External, QStringLiteral(" 128 "))).ok);
    const RunningTransition& t = s.state().transition;
    QVERIFY(t.running && t.manual);
    QCOMPARE(t.effect, QStringLiteral("Wipe"));
    QCOMPARE(t.source, QStringLiteral("SetFader"));
    QCOMPARE(t.from, s.a);
    QCOMPARE(t.to, s.b);
    // 255 is the full travel, so 128 lies just past the middle: 128 / 255 is about 0.502.
    QCOMPARE(t.progress, 128 / 255.0);
    QCOMPARE(s.state().fader, 128);

    // The clock does not move a manual transition.
    s.tickAt(100000);
    QCOMPARE(t.progress, 128 / 255.0);

    QVERIFY(s.engine.setFader(makeCall(QString(), Origin::External, QStringLiteral("200"))).ok);
    QCOMPARE(t.progress, 200 / 255.0);
    QCOMPARE(s.state().fader, 200);

    // Back to 0 cancels: programme and preview stay.
    QVERIFY(s.engine.setFader(makeCall(QString(), Origin::External, QStringLiteral("0"))).ok);
    QVERIFY(!t.running);
    QCOMPARE(s.state().fader, 0);
    QCOMPARE(s.state().program, s.a);
    QCOMPARE(s.state().preview, s.b);

    // After the cancel a new manual transition can start, and full travel completes it.
    QVERIFY(s.engine.setFader(makeCall(QString(), Origin::External, QStringLiteral("64"))).ok);
    QVERIFY(s.engine.setFader(makeCall(QString(), Origin::External, QStringLiteral("255"))).ok);
    QVERIFY(!t.running);
    // The stored position returns to 0 on completion, although 255 was the last value sent.
    QCOMPARE(s.state().fader, 0);
    QCOMPARE(s.state().program, s.b);
    QCOMPARE(s.state().preview, s.a);
}

void TransitionsTest::faderCompletesAndDrainsTheQueue()
{
    Switcher s;
    s.engine.reg(QStringLiteral("TestCut"), [&s](const FunctionCall& c) {
        return s.engine.requestTransition(c, QStringLiteral("Cut"), 0, QStringLiteral("TestCut"), 0);
    }, true);
    QVERIFY(s.engine.setFader(makeCall(QString(), Origin::Operator, QStringLiteral("10"))).ok);
    // A call from outside waits for a manual transition just as it does for a timed one.
    QVERIFY(s.engine.dispatch(QStringLiteral("TestCut"), QStringLiteral("3")).queued);
    // Another transition by the operator is ignored while the T-bar drives one.
    const FunctionResult r = s.engine.requestTransition(makeCall(QString(), Origin::Operator), QStringLiteral("Fade"),
                                                        500, QStringLiteral("Fade"), 0);
    // The source "Fade" differs from "SetFader", so it is the manual flag that makes the engine
    // ignore this request.
    QCOMPARE(r.message, QStringLiteral("Ignored (same transition in progress)."));

    // Two switches happen in this call: the T-bar completes A to B, then the queued cut puts C on
    // programme and leaves B in preview.
    QVERIFY(s.engine.setFader(makeCall(QString(), Origin::Operator, QStringLiteral("255"))).ok);
    QCOMPARE(s.engine.queuedCallCount(), 0);
    QCOMPARE(s.state().program, s.c);
    QCOMPARE(s.state().preview, s.b);
}

// Neither origin can take over a timed transition. They differ in the answer: an outside caller
// gets a failure, the operator a success with a note.
void TransitionsTest::faderAgainstAnAutomaticTransition()
{
    Switcher s;
    QVERIFY(s.fade(1000).ok);
    const FunctionResult api = s.engine.setFader(makeCall(QString(), Origin::External, QStringLiteral("100")));
    QVERIFY(!api.ok);
    QCOMPARE(api.message, QStringLiteral("A transition is in progress."));
    const FunctionResult op = s.engine.setFader(makeCall(QString(), Origin::Operator, QStringLiteral("100")));
    QVERIFY(op.ok);
    QCOMPARE(op.message, QStringLiteral("Ignored (transition in progress)."));
    QVERIFY(!s.state().transition.manual);
    // The position that was turned down is not stored either.
    QCOMPARE(s.state().fader, 0);
}

void TransitionsTest::faderWithoutTransition()
{
    Switcher s;
    // 255 with nothing running is a cut of the preview input.
    QVERIFY(s.engine.setFader(makeCall(QString(), Origin::External, QStringLiteral("255"))).ok);
    QVERIFY(!s.state().transition.running);
    QCOMPARE(s.state().program, s.b);
    QCOMPARE(s.state().preview, s.a);

    const quint64 rev = s.engine.stateRevision();
    QVERIFY(s.engine.setFader(makeCall(QString(), Origin::External, QStringLiteral("0"))).ok);
    // A 0 with nothing to cancel still counts as one state change.
    QCOMPARE(s.engine.stateRevision(), rev + 1);

    s.state().preview = QUuid();
    // 1 is the smallest value that would start a transition, so it needs an input in preview.
    const FunctionResult r = s.engine.setFader(makeCall(QString(), Origin::External, QStringLiteral("1")));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("No input in Preview."));
    QVERIFY(!s.state().transition.running);
}

void TransitionsTest::fadeToBlackTurnsBackFromTheLevelReached()
{
    Settings settings;
    // 500 ms is the time for the full way from 0 to 1, so 100 ms move the level by 0.2.
    settings.options.ftbDuration = 500;
    Switcher s(settings);
    s.engine.toggleFadeToBlack();
    QVERIFY(s.state().fadeToBlack);
    s.tickAt(100);
    QCOMPARE(s.state().fadeLevel, 0.2);
    s.tickAt(200);
    QCOMPARE(s.state().fadeLevel, 0.4);

    // Off again at 0.4: back down at the same rate, 0.4 of the duration.
    s.engine.toggleFadeToBlack();
    s.tickAt(300);
    // 0.4 - 100 / 500 is a floating-point subtraction and may miss 0.2 by a tiny amount, hence the
    // tolerance.
    QVERIFY(qAbs(s.state().fadeLevel - 0.2) < 1e-9);
    // The way down from 0.4 takes 0.4 * 500 = 200 ms, counted from the toggle at 200. The level is
    // clamped, so it ends at exactly 0.0.
    s.tickAt(400);
    QCOMPARE(s.state().fadeLevel, 0.0);

    s.engine.toggleFadeToBlack();
    // 600 ms after the toggle at 400, more than the 500 needed, so the level is held at 1.0.
    s.tickAt(1000);
    QCOMPARE(s.state().fadeLevel, 1.0);
    s.tickAt(5000);
    QCOMPARE(s.state().fadeLevel, 1.0);
}

void TransitionsTest::stillFramesRaiseNoRevision()
{
    Switcher s;
    const quint64 render = s.engine.renderRevision();
    const quint64 state = s.engine.stateRevision();
    QSignalSpy changes(&s.engine, &Engine::stateChanged);
    // 63 ticks, from 0 to 992, with no transition, overlay or fade under way: none of them may ask
    // for a redraw.
    for (qint64 t = 0; t <= 1000; t += 16)
        s.tickAt(t);
    QCOMPARE(s.engine.renderRevision(), render);
    QCOMPARE(s.engine.stateRevision(), state);
    QCOMPARE(changes.size(), 0);
}

// Runs the slots without a GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TransitionsTest)
#include "tst_transitions.moc"
