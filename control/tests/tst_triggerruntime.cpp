// The trigger runtime on a manual clock: delays and their order and cap, the
// refusal of transition functions in transition triggers, the Mix of a call,
// cuts and the T-bar, overlays going out, playback times, the remaining
// time, the meter thresholds with their hysteresis, removed inputs, PTZ
// virtual inputs, the bound of one pass, and the countdown hook.
#include "control/tests/controlfixture.h"
#include "engine/model/switcherstate.h"
#include "engine/preset/presetdata.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;

namespace {

void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<control::ControlArea>(context); }});
}

using test::ControlDesk;

} // namespace

class TriggerRuntimeTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void delaysOrderTheCalls_data();
    void delaysOrderTheCalls();
    void delayIsCapped();
    void transitionFunctionsInTransitionTriggers_data();
    void transitionFunctionsInTransitionTriggers();
    void mixOfTheCall_data();
    void mixOfTheCall();
    void cutsFireInAndOut_data();
    void cutsFireInAndOut();
    void tbarFollowsItsSetting_data();
    void tbarFollowsItsSetting();
    void overlayOutAtTheStartOfItsAnimation();
    void playbackTime();
    void playbackRemaining_data();
    void playbackRemaining();
    void meterThresholds();
    void removedInputDropsItsCalls();
    void ptzVirtualInputsMoveOnce();
    void onePassRunsAtMost256();
    void presetDropsTheQueue();
    void countdownHookQueues();
    void aHeldInputsTriggersCallAsItsCaller();
};

void TriggerRuntimeTest::delaysOrderTheCalls_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("atOnce");
    QTest::addColumn<QStringList>("at500");
    QTest::newRow("0/0: row order") << 0 << 0 << QStringList{"row0", "row1"} << QStringList{"row0", "row1"};
    QTest::newRow("500/0: the second first") << 500 << 0 << QStringList{"row1"} << QStringList{"row1", "row0"};
}

void TriggerRuntimeTest::delaysOrderTheCalls()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, atOnce);
    QFETCH(QStringList, at500);

    ControlDesk desk;
    desk.trigger(desk.c, QStringLiteral("OnCompletion"), QStringLiteral("Probe"), QStringLiteral("row0"), first);
    desk.trigger(desk.c, QStringLiteral("OnCompletion"), QStringLiteral("Probe"), QStringLiteral("row1"), second);
    desk.engine.reportMediaEnded(desk.c);
    QCOMPARE(desk.probes, atOnce);
    desk.tickAt(499);
    QCOMPARE(desk.probes, atOnce);
    desk.tickAt(500);
    QCOMPARE(desk.probes, at500);
    QCOMPARE(desk.executed.size(), 2);
    QCOMPARE(desk.executed[0].event, QStringLiteral("OnCompletion"));
    QCOMPARE(desk.executed[0].input, desk.c);
    QCOMPARE(desk.executed[0].call.origin, Origin::Automatic);
}

void TriggerRuntimeTest::delayIsCapped()
{
    ControlDesk desk;
    desk.clock->set(1000);
    // Stored by a path that does not clamp (a window, a preset reader's slip).
    desk.trigger(desk.c, QStringLiteral("OnCompletion"), QStringLiteral("Probe"), QStringLiteral("late"), 45000);
    desk.trigger(desk.c, QStringLiteral("OnCompletion"), QStringLiteral("Probe"), QStringLiteral("early"), -5);
    desk.engine.inputEvent(desk.c, QStringLiteral("oncompletion"));
    QCOMPARE(desk.probes, QStringList{"early"});
    QCOMPARE(desk.area->runtime().dueTriggers().size(), 1);
    QCOMPARE(desk.area->runtime().dueTriggers()[0].due, 31000);
    desk.tickAt(30999);
    QCOMPARE(desk.probes.size(), 1);
    desk.tickAt(31000);
    QCOMPARE(desk.probes, (QStringList{"early", "late"}));
}

void TriggerRuntimeTest::transitionFunctionsInTransitionTriggers_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("runs");
    QTest::newRow("Cut in OnTransitionIn") << "OnTransitionIn" << "Cut" << false;
    QTest::newRow("ActiveInput in OnTransitionOut, any case") << "OnTransitionOut" << " activeinput " << false;
    QTest::newRow("Fade in OnTransitionIn") << "OnTransitionIn" << "Fade" << false;
    QTest::newRow("Cut in OnCompletion") << "OnCompletion" << "Cut" << true;
}

void TriggerRuntimeTest::transitionFunctionsInTransitionTriggers()
{
    QFETCH(QString, event);
    QFETCH(QString, function);
    QFETCH(bool, runs);

    ControlDesk desk;
    // B goes on air and A off; C is the target of the trigger.
    const QUuid owner = event == QLatin1String("OnTransitionOut") ? desk.a : desk.b;
    InputTrigger t;
    t.event = event;
    t.function = function;
    t.input = QStringLiteral("C");
    t.duration = 0;
    desk.item(owner).triggers.append(t);
    if (event == QLatin1String("OnCompletion"))
        desk.engine.reportMediaEnded(owner);
    else
        QVERIFY(desk.call(QStringLiteral("Cut")).ok);

    QCOMPARE(desk.executed.size(), 1);
    const test::Executed& e = desk.executed[0];
    QCOMPARE(e.event, event);
    QCOMPARE(e.result.ok, runs);
    if (runs) {
        QCOMPARE(desk.state().program, desk.c);
    } else {
        QCOMPARE(e.result.message, QStringLiteral("Transition functions are ignored in %1 triggers.").arg(event));
        QCOMPARE(desk.state().program, desk.b);
        QVERIFY(!desk.state().transition.running);
    }
}

void TriggerRuntimeTest::mixOfTheCall_data()
{
    QTest::addColumn<int>("mix");
    QTest::addColumn<QString>("sent");
    QTest::newRow("mix 1 sends none") << 1 << "";
    QTest::newRow("mix 3 sends 2") << 3 << "2";
}

void TriggerRuntimeTest::mixOfTheCall()
{
    QFETCH(int, mix);
    QFETCH(QString, sent);
    ControlDesk desk;
    InputTrigger t;
    t.function = QStringLiteral("Probe");
    t.input = QStringLiteral("2");
    t.value = QStringLiteral("v");
    t.duration = 750;
    t.mix = mix;
    desk.item(desk.c).triggers.append(t);
    desk.engine.reportMediaEnded(desk.c);
    QCOMPARE(desk.executed.size(), 1);
    const FunctionCall& call = desk.executed[0].call;
    QCOMPARE(call.function, QStringLiteral("Probe"));
    QCOMPARE(call.input, QStringLiteral("2"));
    QCOMPARE(call.value, QStringLiteral("v"));
    QCOMPARE(call.duration, QStringLiteral("750"));
    QCOMPARE(call.mix, sent);
    QVERIFY(call.selectedName.isEmpty());
}

void TriggerRuntimeTest::cutsFireInAndOut_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("fired");
    QTest::newRow("cut A to B") << "Cut" << "" << QStringList{"A out", "B in"};
    QTest::newRow("direct switch to B") << "ActiveInput" << "B" << QStringList{"A out", "B in"};
    QTest::newRow("transition to B, at its start") << "Fade" << "" << QStringList{"A out", "B in"};
    QTest::newRow("cut to A, already on air") << "Cut" << "A" << QStringList{};
}

void TriggerRuntimeTest::cutsFireInAndOut()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QStringList, fired);
    ControlDesk desk;
    for (const auto& [key, name] : {std::pair{desk.a, "A"}, std::pair{desk.b, "B"}}) {
        desk.trigger(key, QStringLiteral("OnTransitionIn"), QStringLiteral("Probe"), name + QStringLiteral(" in"));
        desk.trigger(key, QStringLiteral("OnTransitionOut"), QStringLiteral("Probe"), name + QStringLiteral(" out"));
    }
    QVERIFY(desk.call(function, input, QString(), QStringLiteral("1000")).ok);
    QCOMPARE(desk.probes, fired);
}

void TriggerRuntimeTest::tbarFollowsItsSetting_data()
{
    QTest::addColumn<bool>("tbarTriggers");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TriggerRuntimeTest::tbarFollowsItsSetting()
{
    QFETCH(bool, tbarTriggers);
    ControlDesk desk;
    Settings settings = desk.engine.settings();
    settings.options.tbarTriggers = tbarTriggers;
    desk.engine.setSettings(settings);
    test::FakeDevices devices;
    desk.engine.setControlDevices(&devices);
    desk.trigger(desk.b, QStringLiteral("OnTransitionIn"), QStringLiteral("Probe"), QStringLiteral("B in"));
    // B is a PTZ virtual input that never was in preview as the runtime saw it.
    desk.item(desk.b).ptzVirtualOf = desk.c;

    QVERIFY(desk.call(QStringLiteral("SetFader"), QString(), QStringLiteral("100")).ok);
    QCOMPARE(desk.probes, tbarTriggers ? QStringList{"B in"} : QStringList{});
    QCOMPARE(devices.moves.size(), tbarTriggers ? 1 : 0);
    QVERIFY(desk.call(QStringLiteral("SetFader"), QString(), QStringLiteral("255")).ok);
    QCOMPARE(desk.state().program, desk.b);

    // A transition started by a function fires whatever the setting.
    desk.trigger(desk.a, QStringLiteral("OnTransitionIn"), QStringLiteral("Probe"), QStringLiteral("A in"));
    QVERIFY(desk.call(QStringLiteral("Cut"), QStringLiteral("A")).ok);
    QVERIFY(desk.probes.endsWith(QStringLiteral("A in")));
    desk.engine.setControlDevices(nullptr);
}

void TriggerRuntimeTest::overlayOutAtTheStartOfItsAnimation()
{
    ControlDesk desk;
    desk.trigger(desk.c, QStringLiteral("OnOverlayIn"), QStringLiteral("Probe"), QStringLiteral("in"));
    desk.trigger(desk.c, QStringLiteral("OnOverlayOut"), QStringLiteral("Probe"), QStringLiteral("out"));
    desk.record(0).effect = QStringLiteral("Fade");
    desk.record(0).effectDuration = 500;

    QVERIFY(desk.call(QStringLiteral("OverlayInput1In"), QStringLiteral("C")).ok);
    QCOMPARE(desk.probes, QStringList{"in"});
    desk.tickAt(600);
    QVERIFY(desk.call(QStringLiteral("OverlayInput1Out")).ok);
    QCOMPARE(desk.channel(0).anim, OverlayAnim::Out);
    QCOMPARE(desk.probes, (QStringList{"in", "out"}));
    desk.tickAt(1200);
    QCOMPARE(desk.channel(0).state, int(OverlayChannel::Off));
    QCOMPARE(desk.probes.size(), 2);
    // In again: fires again.
    QVERIFY(desk.call(QStringLiteral("OverlayInput1In"), QStringLiteral("C")).ok);
    QCOMPARE(desk.probes, (QStringList{"in", "out", "in"}));
    // Loaded on preview only: not on air.
    QVERIFY(desk.call(QStringLiteral("OverlayInputAllOff")).ok);
    desk.tickAt(2000);
    QVERIFY(desk.call(QStringLiteral("PreviewOverlayInput2"), QStringLiteral("C")).ok);
    QCOMPARE(desk.probes, (QStringList{"in", "out", "in", "out"}));
}

void TriggerRuntimeTest::playbackTime()
{
    ControlDesk desk;
    desk.trigger(desk.c, QStringLiteral("OnPlaybackTime"), QStringLiteral("Probe"), QStringLiteral("5s"), 0, 5000);
    desk.trigger(desk.c, QStringLiteral("OnPlaybackTime"), QStringLiteral("Probe"), QStringLiteral("0s"), 0, 0);
    InputItem& clip = desk.item(desk.c);
    clip.playing = true;
    clip.duration = 10000;
    clip.loop = true;
    qint64 t = 0;
    // Each step: the position the frame sees, and whether the clip plays.
    auto frame = [&](qint64 position, bool playing = true) {
        InputItem& item = desk.item(desk.c);
        item.position = position;
        item.playing = playing;
        desk.tickAt(t += 40);
    };
    frame(0);      // first sight: only recorded
    frame(40);
    QCOMPARE(desk.probes.size(), 0);  // time 0 never fires
    frame(4980);   // a jump: nothing
    frame(5020);
    QCOMPARE(desk.probes, QStringList{"5s"});
    frame(5060);
    QCOMPARE(desk.probes.size(), 1);

    // A seek across the time fires nothing, nor does playback while paused.
    frame(2000);
    frame(8000);
    frame(4990, false);
    frame(5010, false);
    QCOMPARE(desk.probes.size(), 1);

    // Looping back to 0 and passing 5000 again fires again.
    frame(9980);
    frame(20);
    for (qint64 pos = 520; pos <= 5520; pos += 500)
        frame(pos);
    QCOMPARE(desk.probes, (QStringList{"5s", "5s"}));
}

void TriggerRuntimeTest::playbackRemaining_data()
{
    QTest::addColumn<bool>("loop");
    QTest::addColumn<int>("fired");
    QTest::newRow("once") << false << 1;
    QTest::newRow("never on a looping input") << true << 0;
}

void TriggerRuntimeTest::playbackRemaining()
{
    QFETCH(bool, loop);
    QFETCH(int, fired);
    ControlDesk desk;
    desk.trigger(desk.c, QStringLiteral("OnPlaybackRemaining"), QStringLiteral("Probe"), QStringLiteral("3s"), 0, 3000);
    InputItem& clip = desk.item(desk.c);
    clip.playing = true;
    clip.loop = loop;
    clip.duration = 10000;
    qint64 t = 0;
    for (qint64 pos = 6000; pos <= 8000; pos += 100) {
        desk.item(desk.c).position = pos;
        desk.tickAt(t += 40);
    }
    QCOMPARE(desk.probes.size(), fired);
}

void TriggerRuntimeTest::meterThresholds()
{
    ControlDesk desk;
    for (const char* event : {"OnAudioMeterDB18", "OnAudioMeterDB12", "OnAudioMeterDB6"})
        desk.trigger(desk.c, QString::fromLatin1(event), QStringLiteral("Probe"), QString::fromLatin1(event).mid(12));
    qint64 t = 0;
    auto frame = [&](double db) {
        const float level = float(std::pow(10.0, db / 20.0));
        desk.item(desk.c).meterF1 = level * 0.5f;
        desk.item(desk.c).meterF2 = level;
        desk.tickAt(t += 40);
    };
    frame(-30);
    QVERIFY(desk.probes.isEmpty());
    frame(-5);
    // Threshold order, whatever the rows' order.
    QCOMPARE(desk.probes, (QStringList{"DB6", "DB12", "DB18"}));
    desk.probes.clear();
    for (double db : {-8.9, -6.0, -8.5, -5.0, -9.0})
        frame(db);
    QVERIFY(desk.probes.isEmpty());
    frame(-9.1);  // 3 dB under -6: armed again
    frame(-6.0);
    QCOMPARE(desk.probes, QStringList{"DB6"});
    desk.probes.clear();
    frame(-16);  // under -15.01 dB: -12 armed again, -18 (armed below -21.01 dB) not
    frame(-11);
    QCOMPARE(desk.probes, QStringList{"DB12"});
}

void TriggerRuntimeTest::removedInputDropsItsCalls()
{
    ControlDesk desk;
    desk.trigger(desk.c, QStringLiteral("OnCompletion"), QStringLiteral("Probe"), QStringLiteral("late"), 1000);
    desk.engine.reportMediaEnded(desk.c);
    QCOMPARE(desk.area->runtime().dueTriggers().size(), 1);
    QVERIFY(desk.call(QStringLiteral("RemoveInput"), QStringLiteral("C")).ok);
    desk.tickAt(1000);
    QVERIFY(desk.probes.isEmpty());
    QVERIFY(desk.executed.isEmpty());
    QVERIFY(desk.area->runtime().dueTriggers().isEmpty());
}

void TriggerRuntimeTest::ptzVirtualInputsMoveOnce()
{
    ControlDesk desk;
    test::FakeDevices devices;
    desk.engine.setControlDevices(&devices);
    const QUuid cam = desk.c;
    auto addVirtual = [&](const QString& title, qint32 pan) {
        const QUuid key = desk.add(title);
        desk.item(key).ptzVirtualOf = cam;
        desk.item(key).ptzPosition = PtzPosition{true, pan, 0, 0};
        return key;
    };
    const QUuid v1 = addVirtual(QStringLiteral("V1"), 100);
    const QUuid v2 = addVirtual(QStringLiteral("V2"), 200);
    desk.tickAt(40);
    QVERIFY(devices.moves.isEmpty());  // B is no virtual input

    QVERIFY(desk.call(QStringLiteral("PreviewInput"), QStringLiteral("V1")).ok);
    desk.tickAt(80);
    QCOMPARE(devices.moves.size(), 1);
    QCOMPARE(devices.moves[0].first, cam);
    QCOMPARE(devices.moves[0].second.pan, 100);
    desk.tickAt(120);
    QVERIFY(desk.call(QStringLiteral("Cut")).ok);
    QCOMPARE(desk.state().program, v1);
    QCOMPARE(devices.moves.size(), 1);  // not again on air

    // Straight to another virtual input that was never in preview: at the cut.
    QVERIFY(desk.call(QStringLiteral("ActiveInput"), QStringLiteral("V2")).ok);
    QCOMPARE(desk.state().program, v2);
    QCOMPARE(devices.moves.size(), 2);
    QCOMPARE(devices.moves[1].second.pan, 200);
    desk.engine.setControlDevices(nullptr);
    // Without control devices nothing is asked and nothing fails.
    desk.tickAt(160);
    QCOMPARE(devices.moves.size(), 2);
}

void TriggerRuntimeTest::onePassRunsAtMost256()
{
    ControlDesk desk;
    for (int i = 0; i < 300; ++i)
        desk.trigger(desk.c, QStringLiteral("OnCompletion"), QStringLiteral("Probe"), QString::number(i));
    desk.engine.reportMediaEnded(desk.c);
    QCOMPARE(desk.probes.size(), 256);
    QCOMPARE(desk.probes.last(), QStringLiteral("255"));
    // The next dispatched function runs the rest.
    QVERIFY(desk.call(QStringLiteral("PreviewInput"), QStringLiteral("A")).ok);
    QCOMPARE(desk.probes.size(), 300);
    QCOMPARE(desk.probes.last(), QStringLiteral("299"));

    // A zero-delay loop (each call fires the same event again) is held to 256 a pass.
    ControlDesk loop;
    loop.trigger(loop.c, QStringLiteral("OnCompletion"), QStringLiteral("Probe"), QStringLiteral("x"));
    loop.engine.reg(QStringLiteral("Again"), [&loop](const FunctionCall&) {
        loop.engine.inputEvent(loop.c, QStringLiteral("OnCompletion"));
        return FunctionResult::success();
    });
    loop.trigger(loop.c, QStringLiteral("OnCompletion"), QStringLiteral("Again"));
    loop.engine.reportMediaEnded(loop.c);
    QCOMPARE(loop.executed.size(), 256);
    loop.tickAt(40);
    QCOMPARE(loop.executed.size(), 256 + 512);  // two passes in a frame
}

void TriggerRuntimeTest::presetDropsTheQueue()
{
    ControlDesk desk;
    desk.trigger(desk.c, QStringLiteral("OnCompletion"), QStringLiteral("Probe"), QStringLiteral("late"), 1000);
    desk.trigger(desk.c, QStringLiteral("OnOverlayIn"), QStringLiteral("Probe"), QStringLiteral("in"));
    desk.engine.reportMediaEnded(desk.c);
    QVERIFY(desk.call(QStringLiteral("OverlayInput1In"), QStringLiteral("C")).ok);
    QCOMPARE(desk.probes, QStringList{"in"});
    PresetData data = desk.engine.presetData();
    desk.area->loadPreset(data);
    QVERIFY(desk.area->runtime().dueTriggers().isEmpty());
    desk.tickAt(1000);
    QCOMPARE(desk.probes, (QStringList{"in"}));
    // The overlay on air is forgotten: the next overlay change sees it come in.
    QVERIFY(desk.call(QStringLiteral("OverlayInput2In"), QStringLiteral("A")).ok);
    QCOMPARE(desk.probes, (QStringList{"in", "in"}));
    desk.engine.inputEvent(desk.c, QStringLiteral("Nothing"));  // no such event: nothing
    QVERIFY(desk.area->runtime().dueTriggers().isEmpty());
}

void TriggerRuntimeTest::countdownHookQueues()
{
    ControlDesk desk;
    desk.clock->set(100);
    InputTrigger t;
    t.event = QStringLiteral("OnCountdownTime");
    t.function = QStringLiteral("Probe");
    t.value = QStringLiteral("countdown");
    t.delay = 200;
    desk.item(desk.c).triggers.append(t);
    for (Area* area : desk.engine.areas())
        area->queueTrigger(desk.c, t.event, t, 100);
    desk.tickAt(299);
    QVERIFY(desk.probes.isEmpty());
    desk.tickAt(300);
    QCOMPARE(desk.probes, QStringList{"countdown"});
    QCOMPARE(desk.executed[0].event, QStringLiteral("OnCountdownTime"));
}

// The triggers of a held input, and a trigger a caller on the network set,
// call in that caller's name, so none does what that caller may not; the
// trigger keeps that name when the operator later gives its input a
// source, and setting it holds nothing of the input.
void TriggerRuntimeTest::aHeldInputsTriggersCallAsItsCaller()
{
    ControlDesk desk;
    QList<bool> untrusted;
    desk.engine.reg(QStringLiteral("TrustProbe"), [&untrusted](const FunctionCall& call) {
        untrusted.append(call.untrustedPeer);
        return FunctionResult::success();
    });
    desk.trigger(desk.b, QStringLiteral("OnTransitionIn"), QStringLiteral("TrustProbe"));
    QVERIFY(desk.call(QStringLiteral("Cut"), QStringLiteral("B")).ok);
    QCOMPARE(untrusted, QList<bool>{false});
    desk.item(desk.a).elsewhereOnly = true;
    desk.trigger(desk.a, QStringLiteral("OnTransitionIn"), QStringLiteral("TrustProbe"));
    QVERIFY(desk.call(QStringLiteral("Cut"), QStringLiteral("A")).ok);
    QCOMPARE(untrusted, (QList<bool>{false, true}));

    // What such a trigger asks for is refused as that caller's call is: a
    // preset written at a path it names.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chain"));
    FunctionCall add;
    add.function = QStringLiteral("TriggerAdd");
    add.input = QStringLiteral("B");
    add.value = QStringLiteral("Trigger=OnTransitionIn&Function=SavePreset&Value=") + path;
    add.untrustedPeer = true;
    const FunctionResult added = desk.engine.dispatch(add);
    QVERIFY2(added.ok, qPrintable(added.message));
    QVERIFY(!desk.item(desk.b).elsewhereOnly);
    QVERIFY(desk.item(desk.b).triggers.last().fromNetwork);
    QVERIFY(desk.call(QStringLiteral("Cut"), QStringLiteral("B")).ok);
    // The operator's own trigger of that input calls as the operator.
    QCOMPARE(untrusted, (QList<bool>{false, true, false}));
    QCOMPARE(desk.executed.last().call.function, QStringLiteral("SavePreset"));
    QCOMPARE(desk.executed.last().result.message, localFilesMessage());
    QVERIFY(QDir(folder.path()).isEmpty());

    // Held (a caller gave its source), then given its own by the operator:
    // the caller's trigger still calls in the caller's name.
    desk.item(desk.b).elsewhereOnly = true;
    QVERIFY(desk.call(QStringLiteral("Cut"), QStringLiteral("C")).ok);
    QVERIFY(desk.call(QStringLiteral("Cut"), QStringLiteral("B")).ok);
    desk.item(desk.b).elsewhereOnly = false;
    QVERIFY(desk.call(QStringLiteral("Cut"), QStringLiteral("C")).ok);
    QVERIFY(desk.call(QStringLiteral("Cut"), QStringLiteral("B")).ok);
    QCOMPARE(untrusted, (QList<bool>{false, true, false, true, false}));
    QCOMPARE(desk.executed.last().call.function, QStringLiteral("SavePreset"));
    QCOMPARE(desk.executed.last().result.message, localFilesMessage());
    QVERIFY(QDir(folder.path()).isEmpty());

    // The operator's edit of that row makes it the operator's.
    QVERIFY(desk.call(QStringLiteral("TriggerEdit"), QStringLiteral("B"),
                      QStringLiteral("1|Trigger=OnTransitionIn&Function=TrustProbe"))
                .ok);
    QVERIFY(!desk.item(desk.b).triggers.last().fromNetwork);
}

QTEST_GUILESS_MAIN(TriggerRuntimeTest)
#include "tst_triggerruntime.moc"
