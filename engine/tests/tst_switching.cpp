// The switching functions called by name: preview selection, cuts, quick
// play, the transition buttons and effect names, fade to black, full screen,
// button settings, snapshots and dynamic slots, on a manual clock.
#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// The three-input desk, with inputs also reached by number.
struct SwitchDesk : Desk {
    // 0 stands for no input and gives a null key, so the tables can write an empty preview as 0.
    // Other numbers must name an input that exists, since the result of inputAt() is used without
    // a check.
    QUuid key(int number) const { return number == 0 ? QUuid() : engine.inputAt(number)->key; }
};

} // namespace

class SwitchingTest : public QObject {
    Q_OBJECT

private slots:
    void previewInput_data();
    void previewInput();
    void previewSteps_data();
    void previewSteps();
    void previewStepsWithoutInputs();
    void activeInputLeavesThePreview();
    void activeInputCompletesARunningTransition();
    void cut_data();
    void cut();
    void cutDuringATransitionIsThatTransition();
    void cutWithInputDuringATransition();
    void effectFunctions_data();
    void effectFunctions();
    void transitionButtonsRunTheirSettings();
    void rovodAvurUsesTheQuickPlaySettings();
    void setFaderByName();
    void fadeToBlackByName();
    void fullscreen();
    void transitionButtonSettings_data();
    void transitionButtonSettings();
    void snapshots();
    void dynamicSlots();
};

void SwitchingTest::previewInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("expected");  // input number, 0 = refused
    QTest::addColumn<QString>("message");
    QTest::newRow("number") << "3" << 3 << "";
    QTest::newRow("title") << "A" << 1 << "";
    QTest::newRow("programme") << "-1" << 1 << "";
    // PreviewInput does not fall back to the preview input when Input is empty, as Cut and
    // SnapshotInput do; it refuses the call.
    QTest::newRow("empty") << "" << 0 << "Input parameter is required.";
    QTest::newRow("unknown") << "9" << 0 << "Input not found: 9";
}

void SwitchingTest::previewInput()
{
    QFETCH(QString, input);
    QFETCH(int, expected);
    QFETCH(QString, message);
    SwitchDesk d;
    // The name is sent in lower case, so this also checks that functions are found regardless of
    // case.
    const FunctionResult r = d.call(QStringLiteral("previewinput"), input);
    QCOMPARE(r.ok, expected != 0);
    // The desk starts with A on programme and B in preview. A refused call must leave B there.
    QCOMPARE(d.state().preview, expected ? d.key(expected) : d.b);
    if (!r.ok)
        QCOMPARE(r.message, r.ok ? successMessage() : message);
}

void SwitchingTest::previewSteps_data()
{
    QTest::addColumn<int>("preview");  // 0 = none
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("expected");
    QTest::newRow("next wraps") << 3 << "PreviewInputNext" << 1;
    QTest::newRow("previous") << 3 << "PreviewInputPrevious" << 2;
    QTest::newRow("previous wraps") << 1 << "PreviewInputPrevious" << 3;
    // Without a preview, Next starts at the first input and Previous at the last, as if stepping
    // in from outside the list.
    QTest::newRow("next without preview") << 0 << "PreviewInputNext" << 1;
    QTest::newRow("previous without preview") << 0 << "PreviewInputPrevious" << 3;
}

void SwitchingTest::previewSteps()
{
    QFETCH(int, preview);
    QFETCH(QString, function);
    QFETCH(int, expected);
    SwitchDesk d;
    d.state().preview = d.key(preview);
    QVERIFY(d.call(function).ok);
    QCOMPARE(d.state().preview, d.key(expected));
}

void SwitchingTest::previewStepsWithoutInputs()
{
    // A bare rig has no inputs, so there is nothing to step to; both functions must refuse instead
    // of wrapping around an empty list.
    Rig r;
    for (const char* f : {"PreviewInputNext", "PreviewInputPrevious"}) {
        const FunctionResult result = r.engine.dispatch(QLatin1String(f));
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QStringLiteral("No inputs."));
    }
}

void SwitchingTest::activeInputLeavesThePreview()
{
    SwitchDesk d;
    QSignalSpy changes(&d.engine, &Engine::stateChanged);
    // Input 0 resolves to the preview input, B. ActiveInput does not swap as Cut does: B goes on
    // programme and also stays in preview, while A leaves both.
    QVERIFY(d.call(QStringLiteral("ActiveInput"), QStringLiteral("0")).ok);
    QCOMPARE(d.state().program, d.b);
    QCOMPARE(d.state().preview, d.b);
    QVERIFY(changes.size() >= 1);

    // CutDirect behaves in the same way: C goes on programme and the preview keeps B.
    QVERIFY(d.call(QStringLiteral("CUTDIRECT"), QStringLiteral("3")).ok);
    QCOMPARE(d.state().program, d.c);
    QCOMPARE(d.state().preview, d.b);

    const FunctionResult bad = d.call(QStringLiteral("ActiveInput"), QStringLiteral("Z"));
    QVERIFY(!bad.ok);
    QCOMPARE(bad.message, QStringLiteral("Input not found: Z"));
    QCOMPARE(d.state().program, d.c);
}

void SwitchingTest::activeInputCompletesARunningTransition()
{
    SwitchDesk d;
    QVERIFY(d.call(QStringLiteral("Fade"), QString(), QString(), QStringLiteral("1000")).ok);
    // Calls that arrive while the transition runs wait for its end.
    QVERIFY(d.call(QStringLiteral("Merge"), QStringLiteral("3")).queued);
    // Unlike Merge, ActiveInput is not queued. It ends the running fade at once, which then lets
    // the waiting call start.
    QVERIFY(d.call(QStringLiteral("ActiveInput"), QStringLiteral("1")).ok);
    // The fade completed (A to preview, B on), then A went on programme, then
    // the queued Merge started towards C.
    QVERIFY(d.state().transition.running);
    // A as the starting point proves the order. Had Merge started straight after the fade, it
    // would run from B.
    QCOMPARE(d.state().transition.from, d.a);
    QCOMPARE(d.state().transition.to, d.c);
    QCOMPARE(d.state().transition.effect, QStringLiteral("Merge"));
}

void SwitchingTest::cut_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("withPreview");
    QTest::addColumn<int>("program");  // expected input numbers; 0 = null
    QTest::addColumn<int>("preview");
    QTest::addColumn<QString>("message");
    // Inputs 1 and 2 are the starting programme and preview, so 2 and 1 is a full swap. In the two
    // refused rows at the end the numbers are the untouched start state.
    QTest::newRow("swap") << "" << true << 2 << 1 << "";
    QTest::newRow("blank input swaps") << "  " << true << 2 << 1 << "";
    // The old programme, A, moves into preview even when the cut goes to a named input, so B is
    // pushed out.
    QTest::newRow("named input") << "3" << true << 3 << 1 << "";
    // -1 is the programme input. A goes on programme again and, as the old programme, also into
    // preview, so both end on input 1.
    QTest::newRow("programme to itself") << "-1" << true << 1 << 1 << "";
    QTest::newRow("no preview") << "" << false << 1 << 0 << "No input in Preview.";
    QTest::newRow("unknown input") << "Nope" << true << 1 << 2 << "Input not found: Nope";
}

void SwitchingTest::cut()
{
    QFETCH(QString, input);
    QFETCH(bool, withPreview);
    QFETCH(int, program);
    QFETCH(int, preview);
    QFETCH(QString, message);
    SwitchDesk d;
    if (!withPreview)
        d.state().preview = QUuid();
    const FunctionResult r = d.call(QStringLiteral("Cut"), input);
    // An empty message column marks a row that must succeed.
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(r.message, r.ok ? successMessage() : message);
    QCOMPARE(d.state().program, d.key(program));
    QCOMPARE(d.state().preview, d.key(preview));
}

void SwitchingTest::cutDuringATransitionIsThatTransition()
{
    SwitchDesk d;
    QVERIFY(d.call(QStringLiteral("Wipe"), QString(), QString(), QStringLiteral("1000")).ok);
    d.tickAt(300);
    QVERIFY(d.call(QStringLiteral("Cut")).ok);
    QVERIFY(!d.state().transition.running);
    // One switch only: B on, A in preview; a second cut would have put A back.
    QCOMPARE(d.state().program, d.b);
    QCOMPARE(d.state().preview, d.a);
}

void SwitchingTest::cutWithInputDuringATransition()
{
    SwitchDesk d;
    QVERIFY(d.call(QStringLiteral("Wipe"), QString(), QString(), QStringLiteral("1000")).ok);
    // The wipe is completed first, which puts B on and A in preview. The cut to C then sends B to
    // preview. If the wipe were simply dropped, A would be in preview instead.
    QVERIFY(d.call(QStringLiteral("Cut"), QStringLiteral("C")).ok);
    QCOMPARE(d.state().program, d.c);
    QCOMPARE(d.state().preview, d.b);
}

// An empty or blank duration falls back to 500 ms, and blanks around a number are ignored. Signs,
// words and fractions are refused and not rounded or clamped.
void SwitchingTest::effectFunctions_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<int>("expectedMs");  // -1 = refused, 0 = cut
    QTest::newRow("fade 250") << "Fade" << "250" << 250;
    QTest::newRow("fade default") << "Fade" << "" << 500;
    QTest::newRow("blank duration") << "CrossZoom" << "  " << 500;
    QTest::newRow("duration with blanks") << "BarnDoor" << " 750 " << 750;
    QTest::newRow("lower-case name") << "alphafade" << "400" << 400;
    QTest::newRow("negative") << "Fade" << "-1" << -1;
    QTest::newRow("word") << "Fade" << "slow" << -1;
    QTest::newRow("fraction") << "Zoom" << "1.5" << -1;
    // This is 2 to the power 32, one past the largest 32-bit unsigned value. It must be refused:
    // cut down to 32 bits it would become 0, which means a cut.
    QTest::newRow("too big") << "Zoom" << "4294967296" << -1;
    // A duration of 0 is valid and switches at once, so no transition is left running after the
    // call.
    QTest::newRow("merge 0 cuts") << "Merge" << "0" << 0;
}

void SwitchingTest::effectFunctions()
{
    QFETCH(QString, function);
    QFETCH(QString, duration);
    QFETCH(int, expectedMs);
    SwitchDesk d;
    const FunctionResult r = d.call(function, QString(), QString(), duration);
    // A reference into the engine state, bound after the call, so it shows what the call left
    // behind.
    const RunningTransition& t = d.state().transition;
    if (expectedMs < 0) {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QStringLiteral("Duration must be a number of milliseconds."));
        QVERIFY(!t.running);
        // A bad duration must be found before anything starts: A stays on programme and no
        // transition runs.
        QCOMPARE(d.state().program, d.a);
    } else if (expectedMs == 0) {
        QVERIFY(r.ok);
        QVERIFY(!t.running);
        QCOMPARE(d.state().program, d.b);
    } else {
        QVERIFY(r.ok);
        QVERIFY(t.running);
        QCOMPARE(t.durationMs, expectedMs);
        QCOMPARE(t.effect.toLower(), function.toLower());
        // Functions are looked up by lower-case name, but the transition must record the
        // registered spelling, whatever case the caller used.
        QCOMPARE(t.effect, d.engine.findRegistryEntry(function.toLower())->name);
        // A transition called by its effect name gives that name as its source and has button 0.
        // One started by a button names the button, as the next test shows.
        QCOMPARE(t.source, t.effect);
        QCOMPARE(t.button, 0);
        QCOMPARE(t.to, d.b);
    }
}

void SwitchingTest::transitionButtonsRunTheirSettings()
{
    SwitchDesk d;
    QVERIFY(d.call(QStringLiteral("SetTransitionEffect2"), QString(), QStringLiteral("Wipe")).ok);
    QVERIFY(d.call(QStringLiteral("SetTransitionDuration2"), QString(), QStringLiteral("2000")).ok);
    // The named input wins over the preview, so the wipe runs to C although B is in preview.
    QVERIFY(d.call(QStringLiteral("Transition2"), QStringLiteral("C")).ok);
    const RunningTransition& t = d.state().transition;
    QVERIFY(t.running);
    QCOMPARE(t.effect, QStringLiteral("Wipe"));
    QCOMPARE(t.durationMs, 2000);
    // The source is the button's function name and not its effect, and the button number is kept
    // next to it.
    QCOMPARE(t.source, QStringLiteral("Transition2"));
    QCOMPARE(t.button, 2);
    QCOMPARE(t.to, d.c);
    // At 2000 of 2000 ms the transition is complete, so the tick itself has to put C on programme.
    d.tickAt(2000);
    QCOMPARE(d.state().program, d.c);
}

void SwitchingTest::rovodAvurUsesTheQuickPlaySettings()
{
    {
        SwitchDesk d;
        // With default settings this runs Fade for 500 ms to the preview input, as Fade does
        // without a duration, but under its own name as the source.
        QVERIFY(d.call(QStringLiteral("RovodAvur")).ok);
        const RunningTransition& t = d.state().transition;
        QCOMPARE(t.effect, QStringLiteral("Fade"));
        QCOMPARE(t.durationMs, 500);
        QCOMPARE(t.source, QStringLiteral("RovodAvur"));
        QCOMPARE(t.to, d.b);
    }
    {
        SwitchDesk d;
        // Starts from default settings and changes two options, because setSettings() takes a
        // whole Settings object.
        Settings s;
        s.options.rovodAvurEffect = QStringLiteral("Cube");
        s.options.rovodAvurDuration = 800;
        d.engine.setSettings(s);
        QVERIFY(d.call(QStringLiteral("RovodAvur"), QStringLiteral("3")).ok);
        QCOMPARE(d.state().transition.effect, QStringLiteral("Cube"));
        QCOMPARE(d.state().transition.durationMs, 800);
        QCOMPARE(d.state().transition.to, d.c);
    }
    {
        SwitchDesk d;
        // With neither an Input nor a preview there is no target, so the call must fail with the
        // same message as Cut.
        d.state().preview = QUuid();
        const FunctionResult r = d.call(QStringLiteral("RovodAvur"));
        QCOMPARE(r.message, QStringLiteral("No input in Preview."));
    }
}

void SwitchingTest::setFaderByName()
{
    SwitchDesk d;
    // Any position between the ends holds the transition under manual control. Reaching 255
    // completes it and puts B on programme.
    QVERIFY(d.call(QStringLiteral("SetFader"), QString(), QStringLiteral("128")).ok);
    QVERIFY(d.state().transition.manual);
    QVERIFY(d.call(QStringLiteral("SetFader"), QString(), QStringLiteral("255")).ok);
    QCOMPARE(d.state().program, d.b);
    QCOMPARE(d.call(QStringLiteral("SetFader"), QString(), QStringLiteral("300")).message,
             QStringLiteral("SetFader Value must be 0-255."));
}

void SwitchingTest::fadeToBlackByName()
{
    SwitchDesk d;
    // Fixes the start time, since the levels below are worked out from the moment of the call.
    d.clock->set(0);
    QVERIFY(d.call(QStringLiteral("FadeToBlack")).ok);
    QVERIFY(d.state().fadeToBlack);
    d.tickAt(200);
    // A full fade takes 500 ms, so 200 ms gives 200 / 500 = 0.4.
    QCOMPARE(d.state().fadeLevel, 0.4);
    QVERIFY(d.call(QStringLiteral("fadetoblack")).ok);
    // The flag turns at once, while the level still has to travel back. Code that needs to know
    // whether the picture is black must look at fadeLevel.
    QVERIFY(!d.state().fadeToBlack);
    d.tickAt(300);
    // The way back starts from the 0.4 reached and not from full black: 100 ms later it is 0.4 -
    // 100 / 500 = 0.2, and at 400 it is 0.
    QCOMPARE(d.state().fadeLevel, 0.2);
    d.tickAt(400);
    QCOMPARE(d.state().fadeLevel, 0.0);
}

void SwitchingTest::fullscreen()
{
    SwitchDesk d;
    QSignalSpy changes(&d.engine, &Engine::stateChanged);
    const quint64 before = d.engine.stateRevision();
    // Full screen is off already, so the call succeeds without moving the revision. The repeated
    // FullscreenOn below must likewise leave both the state and the render revision alone.
    QVERIFY(d.call(QStringLiteral("FullscreenOff")).ok);
    QCOMPARE(d.engine.stateRevision(), before);
    QVERIFY(d.call(QStringLiteral("FullscreenOn")).ok);
    QVERIFY(d.state().fullscreen);
    const quint64 on = d.engine.stateRevision();
    const quint64 onRender = d.engine.renderRevision();
    QVERIFY(on > before);
    QVERIFY(d.call(QStringLiteral("FullscreenOn")).ok);
    QCOMPARE(d.engine.stateRevision(), on);
    QCOMPARE(d.engine.renderRevision(), onRender);
    QVERIFY(d.call(QStringLiteral("Fullscreen")).ok);
    QVERIFY(!d.state().fullscreen);
    QVERIFY(d.call(QStringLiteral("Fullscreen")).ok);
    QVERIFY(d.state().fullscreen);
    QVERIFY(d.engine.stateRevision() > on && d.engine.renderRevision() > onRender);
    // Three real changes were made: on, toggled off, toggled on. The two calls that asked for the
    // present state must not emit.
    QCOMPARE(changes.size(), 3);
}

// In a refused row the expected effect and duration are the starting values, because a bad value
// must leave the button as it was.
void SwitchingTest::transitionButtonSettings_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("effect");  // expected button effect
    QTest::addColumn<int>("duration");    // expected button duration
    QTest::addColumn<QString>("message");
    // Button 2 starts as Merge, 1000 ms.
    QTest::newRow("effect trimmed and canonical") << "SetTransitionEffect2" << "  wipe " << "Wipe" << 1000 << "";
    QTest::newRow("stinger") << "SetTransitionEffect2" << "Stinger3" << "Stinger3" << 1000 << "";
    QTest::newRow("cut") << "SetTransitionEffect2" << "CUT" << "Cut" << 1000 << "";
    QTest::newRow("stinger 9") << "SetTransitionEffect2" << "Stinger9" << "Merge" << 1000
                               << "Unknown transition effect: Stinger9";
    QTest::newRow("empty effect") << "SetTransitionEffect2" << "" << "Merge" << 1000 << "Unknown transition effect: ";
    // The value is trimmed for the lookup, but the message quotes it untrimmed, with both blanks.
    QTest::newRow("message keeps the value as sent") << "SetTransitionEffect2" << " Dissolve " << "Merge" << 1000
                                                    << "Unknown transition effect:  Dissolve ";
    // 0 and 600000 are both accepted, and the second also shows that blanks are trimmed. Negative,
    // fractional and non-numeric texts are refused.
    QTest::newRow("duration 0") << "SetTransitionDuration2" << "0" << "Merge" << 0 << "";
    QTest::newRow("duration 600000") << "SetTransitionDuration2" << " 600000 " << "Merge" << 600000 << "";
    QTest::newRow("duration -1") << "SetTransitionDuration2" << "-1" << "Merge" << 1000
                                 << "Value must be a duration in milliseconds.";
    QTest::newRow("duration 1.5") << "SetTransitionDuration2" << "1.5" << "Merge" << 1000
                                  << "Value must be a duration in milliseconds.";
    QTest::newRow("duration abc") << "SetTransitionDuration2" << "abc" << "Merge" << 1000
                                  << "Value must be a duration in milliseconds.";
}

void SwitchingTest::transitionButtonSettings()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, effect);
    QFETCH(int, duration);
    QFETCH(QString, message);
    SwitchDesk d;
    // A copy and not a reference: it has to keep the old settings so that the neighbouring buttons
    // can be compared after the call.
    const std::array<TransitionButton, kTransitionButtons> before = d.state().transitionButtons;
    const quint64 revision = d.engine.stateRevision();
    const FunctionResult r = d.call(function, QString(), value);
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(r.message, r.ok ? successMessage() : message);
    // The array counts from 0, so index 1 is button 2. Indexes 0 and 2 are its neighbours and
    // catch a slip by one.
    QCOMPARE(d.state().transitionButtons[1].effect, effect);
    QCOMPARE(d.state().transitionButtons[1].durationMs, duration);
    // Other buttons untouched; a refusal changes no revision.
    QCOMPARE(d.state().transitionButtons[0], before[0]);
    QCOMPARE(d.state().transitionButtons[2], before[2]);
    QCOMPARE(d.engine.stateRevision() > revision, r.ok);
}

void SwitchingTest::snapshots()
{
    SwitchDesk d;
    QSignalSpy programme(&d.engine, &Engine::snapshotRequested);
    QSignalSpy inputs(&d.engine, &Engine::inputSnapshotRequested);
    // Without a Value the signal carries an empty string, which leaves the choice of file to the
    // receiver. A given path arrives trimmed.
    QVERIFY(d.call(QStringLiteral("Snapshot")).ok);
    QVERIFY(d.call(QStringLiteral("Snapshot"), QString(), QStringLiteral("  /tmp/x.png ")).ok);
    QCOMPARE(programme.size(), 2);
    QCOMPARE(programme[0][0].toString(), QString());
    QCOMPARE(programme[1][0].toString(), QStringLiteral("/tmp/x.png"));

    // With no Input, SnapshotInput takes the preview input, B. The next call names input 3 and
    // gets C.
    QVERIFY(d.call(QStringLiteral("SnapshotInput"), QString(), QStringLiteral("b.png")).ok);
    QVERIFY(d.call(QStringLiteral("SnapshotInput"), QStringLiteral("3")).ok);
    QCOMPARE(inputs.size(), 2);
    QCOMPARE(inputs[0][0].toUuid(), d.b);
    QCOMPARE(inputs[0][1].toString(), QStringLiteral("b.png"));
    QCOMPARE(inputs[1][0].toUuid(), d.c);

    // A Value that cannot name a file is refused and announces nothing: a
    // NUL would cut the name before its picture suffix.
    const QString nul = QStringLiteral("/tmp/a") + QChar(0) + QStringLiteral("b");
    // A path ending in a slash names a folder, so there is no file to write. The refusal quotes
    // the value as it was sent.
    for (const QString& bad : {nul, QStringLiteral("/tmp/shots/")}) {
        FunctionResult refused = d.call(QStringLiteral("Snapshot"), QString(), bad);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, QStringLiteral("Snapshot file cannot be written: %1 (not a file name)").arg(bad));
        refused = d.call(QStringLiteral("SnapshotInput"), QStringLiteral("2"), bad);
        QVERIFY(!refused.ok);
    }
    // Refused calls must not reach the receiver, so both counts stay where they were.
    QCOMPARE(programme.size(), 2);
    QCOMPARE(inputs.size(), 2);

    // A caller on the network without the password names a file, never a
    // path; the plain name goes where a plain name goes.
    FunctionCall network;
    // Marks the call as coming from such a peer. The same object is reused for both functions with
    // Input left empty, so SnapshotInput again works on B.
    network.untrustedPeer = true;
    for (const char* function : {"Snapshot", "SnapshotInput"}) {
        network.function = QLatin1String(function);
        // One absolute path, one that climbs out of its folder and one with a backslash. The
        // backslash must count as a separator whatever platform the engine runs on.
        for (const QString& path : {QStringLiteral("/tmp/x.png"), QStringLiteral("../x.png"), QStringLiteral("a\\x.png")}) {
            network.value = path;
            const FunctionResult refused = d.engine.dispatch(network);
            QVERIFY(!refused.ok);
            QCOMPARE(refused.message, localFilesMessage());
        }
        network.value = QStringLiteral("shot.png");
        QVERIFY(d.engine.dispatch(network).ok);
    }
    // One more signal than before: the three paths were refused and the plain name went through.
    QCOMPARE(programme.size(), 3);
    QCOMPARE(programme[2][0].toString(), QStringLiteral("shot.png"));
    QCOMPARE(inputs.size(), 3);
    QCOMPARE(inputs[2][1].toString(), QStringLiteral("shot.png"));

    // Cleared at the end because the SnapshotInput calls above without an Input relied on the
    // preview.
    d.state().preview = QUuid();
    const FunctionResult r = d.call(QStringLiteral("SnapshotInput"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("No input in Preview."));
    QCOMPARE(inputs.size(), 3);
}

void SwitchingTest::dynamicSlots()
{
    SwitchDesk d;
    const quint64 revision = d.engine.stateRevision();
    QVERIFY(d.call(QStringLiteral("SetDynamicInput1"), QString(), QStringLiteral(" 3 ")).ok);
    QVERIFY(d.call(QStringLiteral("setdynamicvalue4"), QString(), QStringLiteral("a,b")).ok);
    // Function names count slots from 1 and the accessors from 0, so SetDynamicInput1 is read with
    // 0 and SetDynamicValue4 with 3. The text is stored as sent, blanks and comma included.
    QCOMPARE(d.engine.dynamicInput(0), QStringLiteral(" 3 "));
    QCOMPARE(d.engine.dynamicValue(3), QStringLiteral("a,b"));
    QVERIFY(d.engine.stateRevision() > revision);
    // A call without a Value empties the slot; it is not refused and does not keep the old text.
    QVERIFY(d.call(QStringLiteral("SetDynamicValue4")).ok);
    QCOMPARE(d.engine.dynamicValue(3), QString());
    QCOMPARE(d.engine.dynamicInput(1), QString());
    // There are four slots. The number is part of the function name, so a fifth is an unknown
    // function and not a bad parameter.
    QCOMPARE(d.call(QStringLiteral("SetDynamicInput5")).message,
             QStringLiteral("No suitable Function could be found."));
}

QTEST_GUILESS_MAIN(SwitchingTest)
#include "tst_switching.moc"
