// The control hub: MIDI messages and game pad events running shortcuts,
// releases stopping PTZ moves, learning keys, the settings it applies, and
// activator feedback to a MIDI backend that notes what it was asked. PTZ
// shortcuts run through the engine into the hub's own PTZ manager, whose
// test device shows what arrived.
#include "control/backends/devicebackends.h"
#include "control/controlhub.h"
#include "control/devices/tally.h"
#include "control/ptzmanager.h"
#include "control/tests/controlfixture.h"
#include "engine/functiontable.h"
#include "engine/model/switcherstate.h"
#include "engine/settings/settings.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tolv;
using namespace tolv::control;
using midi::Message;

namespace {

// Registers ControlArea as the one area factory. It has to run before the first HubDesk is built,
// because the activator tests reach their rules through the desk's area pointer.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<ControlArea>(context); }});
}

// A MIDI backend that notes what the hub asks of it.
struct FakeMidi : midi::Backend {
    // Both name lists hold only the latest request, since each call overwrites them.
    QStringList opened;
    QStringList outputs;
    // Kept so that a test can call it as the backend would and deliver a message into the hub.
    Receiver receiver;
    // Grows in sending order and is never emptied here, so tests clear it between stages or count
    // cumulatively.
    QList<std::pair<QString, Message>> sent;

    QStringList inputNames() const override { return {QStringLiteral("Pad In")}; }
    QStringList outputNames() const override { return {QStringLiteral("Pad Out")}; }
    void openInputs(const QStringList& names, Receiver r) override
    {
        opened = names;
        receiver = std::move(r);
    }
    void setOutputs(const QStringList& names) override { outputs = names; }
    void send(const QString& device, const Message& message) override { sent.append({device, message}); }
};

// One noted function run. The defaulted comparison lets QCOMPARE check whole lists, so a wrong
// order or an extra run fails as well as a wrong value.
struct Call {
    QString function;
    QString input;
    QString value;
    bool operator==(const Call&) const = default;
};

Message note(int channel, int number, int velocity = 100)
{
    // A velocity of 0 yields a NoteOff, so note(1, 60, 0) equals noteOff(1, 60).
    return {velocity > 0 ? midi::NoteOn : midi::NoteOff, channel, number, velocity};
}

Message noteOff(int channel, int number)
{
    return {midi::NoteOff, channel, number, 0};
}

Message cc(int channel, int number, int value)
{
    return {midi::ControlChange, channel, number, value};
}

// Inputs are joined with "||" but outputs with a single "|"; the construction test expects two
// names from each. The game pad is off so that its poll timer stays idle unless a test turns it
// on.
Settings controlSettings()
{
    Settings s;
    s.controllers.midiInputs = QStringLiteral("Pad In||Keys");
    s.activators.devices = QStringLiteral("Pad Out|Lights");
    s.controllers.gamepad = false;
    return s;
}

// A desk with a real engine and a real hub, faked only at the edges: MIDI backend, activator query
// and five engine functions. The hub is the last member and the engine lives in the base, so the
// hub is destroyed before everything it refers to.
struct HubDesk : test::ControlDesk {
    // The hub takes ownership in the constructor; this raw pointer is only for looking in and is
    // valid just as long as the hub exists.
    FakeMidi* midi = new FakeMidi;
    QStringList queries;
    // Given for every query, whatever was asked. The last field is the value that activators show:
    // 1 here, 0 in "ACTS OK Input 1 0".
    QString answer = QStringLiteral("ACTS OK Input 1 1");
    QList<Call> calls;
    std::unique_ptr<ControlHub> hub;

    explicit HubDesk(const Settings& settings = controlSettings())
    {
        // The functions whose values the hub works out, noted instead of run.
        for (const char* name : {"SetFader", "SetVolume", "SetMasterVolume", "Cut", "Fade"}) {
            const QString function = QString::fromLatin1(name);
            // Replaces puts the noting function in place of one already registered under that
            // name. The lambda copies the name, because the loop's variable is gone by the time a
            // shortcut runs, and holds this, so the desk must stay at its address.
            engine.reg(
                function,
                [this, function](const FunctionCall& call) {
                    calls.append({function, call.input, call.value});
                    return FunctionResult::success();
                },
                false, FunctionTable::Replaces);
        }
        ControlApi api;
        // Notes the question before answering, which lets tests tell "asked but nothing sent" from
        // "not asked at all".
        api.actsQuery = [this](const Engine&, const QString& arguments) {
            queries.append(arguments);
            return answer;
        };
        hub = std::make_unique<ControlHub>(engine, settings, std::unique_ptr<midi::Backend>(midi), std::move(api));
        // Connects the engine to the hub, so that PTZ functions started by a shortcut come back to
        // the hub's PTZ manager.
        engine.setControlDevices(hub.get());
        // Gives input a the test device; the PTZ shortcuts below name this input.
        item(a).ptzDevice = QStringLiteral("Test PTZ");
    }
    // Runs before the members are destroyed, so the engine lets go of the hub while the rest of
    // the desk still stands.
    ~HubDesk() { engine.setControlDevices(nullptr); }

    // Appends to the engine's current list instead of replacing it. Adding the same key twice
    // therefore gives two shortcuts, in the order they were added.
    void shortcut(const QString& key, const QString& function, const QString& input = QString(),
                  const QString& value = QString(), bool presetOnly = false)
    {
        QList<Shortcut> list = engine.shortcuts();
        Shortcut s;
        s.key = key;
        s.function = function;
        s.input = input;
        s.value = value;
        s.presetOnly = presetOnly;
        list.append(s);
        engine.setShortcuts(list);
    }
    // The log covers the whole life of the hub, so tests compare it in full or by its total size.
    QList<QByteArray> ptzLog() const { return hub->ptzManager().sentLog(); }
    // Covers a single note, from and to being equal, so that a rule gives one message per device.
    // The input is named by its id, not its number.
    ActivatorDef rule(const QString& event = QStringLiteral("Input"), int note = 10) const
    {
        ActivatorDef r;
        r.event = event;
        r.input = a.toString();
        r.noteFrom = note;
        r.noteTo = note;
        return r;
    }
};

} // namespace

class ControlHubTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void construction();
    void presetOnlyWins();
    void notesPressAndRelease();
    void controlChangeValues_data();
    void controlChangeValues();
    void learning();
    void otherMessages();
    void gamepadSticks();
    void activatorFeedback();
    void activatorRules();
};

// Checks what the constructor takes from the settings, then what applySettings changes on a hub
// that is already running.
void ControlHubTest::construction()
{
    Settings settings = controlSettings();
    settings.tally.arduinoPins = QStringLiteral("3,2");
    HubDesk desk(settings);
    QCOMPARE(ControlHub::instance(), desk.hub.get());
    QCOMPARE(desk.midi->opened, (QStringList{"Pad In", "Keys"}));
    QCOMPARE(desk.midi->outputs, (QStringList{"Pad Out", "Lights"}));
    QCOMPARE(desk.hub->tallyManager().pins().first(), (tally::PinPair{3, 2}));
    // The timer is private to the hub, so it is looked up by object name; renaming it there breaks
    // this test.
    QTimer* pads = desk.hub->findChild<QTimer*>(QStringLiteral("padPoll"));
    QVERIFY(pads && !pads->isActive());
    settings.controllers.gamepad = true;
    desk.hub->applySettings(settings);
    QVERIFY(pads->isActive());
    // 16 ms gives about 60 polls a second.
    QCOMPARE(pads->interval(), 16);
    // Polling finds no pad here and runs nothing.
    desk.hub->pollGamepads();
    QVERIFY(desk.calls.isEmpty());

    // Messages the backend delivers reach the shortcuts.
    desk.shortcut(QStringLiteral("MIDI/Note/1/60"), QStringLiteral("Cut"));
    QSignalSpy messages(desk.hub.get(), &ControlHub::midiMessage);
    // Goes in through the stored receiver, not handleMidi, so the path from backend to hub is
    // covered too.
    desk.midi->receiver(QStringLiteral("Keys"), note(1, 60));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0][0].toString(), QStringLiteral("Keys"));
    QCOMPARE(desk.calls, (QList<Call>{{"Cut", "", ""}}));

    // Destroys the backend along with the hub, so desk.midi must not be used after this line.
    desk.hub.reset();
    QCOMPARE(ControlHub::instance(), nullptr);
}

// handleMidi returns how many shortcuts ran. On key 60 the presetOnly shortcut pushes out the
// general one, giving 1; on key 61 neither is presetOnly, so both run in list order, giving 2. The
// value texts show which shortcut each call came from.
void ControlHubTest::presetOnlyWins()
{
    HubDesk desk;
    desk.shortcut(QStringLiteral("MIDI/Note/1/60"), QStringLiteral("Cut"), QString(), QStringLiteral("general"));
    desk.shortcut(QStringLiteral("MIDI/Note/1/60"), QStringLiteral("Fade"), QString(), QStringLiteral("preset"), true);
    desk.shortcut(QStringLiteral("MIDI/Note/1/61"), QStringLiteral("Cut"), QString(), QStringLiteral("one"));
    desk.shortcut(QStringLiteral("MIDI/Note/1/61"), QStringLiteral("Fade"), QString(), QStringLiteral("two"));
    QCOMPARE(desk.hub->handleMidi(QString(), note(1, 60)), 1);
    QCOMPARE(desk.calls, (QList<Call>{{"Fade", "", "preset"}}));
    desk.calls.clear();
    QCOMPARE(desk.hub->handleMidi(QString(), note(1, 61)), 2);
    QCOMPARE(desk.calls, (QList<Call>{{"Cut", "", "one"}, {"Fade", "", "two"}}));
    // A key of another channel matches nothing.
    QCOMPARE(desk.hub->handleMidi(QString(), note(2, 61)), 0);
}

// No shortcut is made for a stop: on release the hub derives it from the function that the key
// started, PTZMoveStop for a move and PTZZoomStop for a zoom.
void ControlHubTest::notesPressAndRelease()
{
    HubDesk desk;
    desk.shortcut(QStringLiteral("MIDI/Note/1/20"), QStringLiteral("PTZMoveUp"), desk.a.toString());
    desk.shortcut(QStringLiteral("MIDI/Note/1/21"), QStringLiteral("PTZZoomIn"), desk.a.toString(), QStringLiteral("0.5"));
    desk.shortcut(QStringLiteral("MIDI/Note/1/22"), QStringLiteral("PTZMoveToVirtualInputPosition"), desk.a.toString());
    desk.shortcut(QStringLiteral("MIDI/Note/1/23"), QStringLiteral("Cut"));
    desk.hub->handleMidi(QString(), note(1, 20));
    desk.hub->handleMidi(QString(), noteOff(1, 20));
    desk.hub->handleMidi(QString(), note(1, 21));
    desk.hub->handleMidi(QString(), noteOff(1, 21));
    // Four entries from two presses and two releases, each stop directly after its own start.
    QCOMPARE(desk.ptzLog(), (QList<QByteArray>{"PTZMoveUp", "PTZMoveStop", "PTZZoomIn", "PTZZoomStop"}));
    // The input's own speed 0.5 moved it up by 50; the zoom ran at 0.5.
    QCOMPARE(desk.hub->ptzPosition(desk.a), (PtzPosition{true, 0, 50, 500}));
    // A virtual input's move and a cut stop nothing on release.
    desk.hub->handleMidi(QString(), noteOff(1, 22));
    desk.hub->handleMidi(QString(), note(1, 23));
    desk.hub->handleMidi(QString(), noteOff(1, 23));
    // Still the four entries from before, so the last three messages sent nothing to the device.
    QCOMPARE(desk.ptzLog().size(), 4);
    // One Cut for a press and a release: letting go does not run the shortcut a second time.
    QCOMPARE(desk.calls, (QList<Call>{{"Cut", "", ""}}));
}

// Each row gives the raw controller value and the value text the function should receive. On a jog
// wheel key small values step up and 127 is one step down; the number before the X multiplies the
// steps.
void ControlHubTest::controlChangeValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("sent");
    // A value set on the shortcut beats the controller position: 64 is ignored and "1" is sent.
    QTest::newRow("own value") << "MIDI/CC/1/7" << "SetVolume" << "1" << 64 << "1";
    // Full travel, 127, maps to the top of the target's own range: 100 for a volume, 255 for the
    // fader.
    QTest::newRow("scaled volume") << "MIDI/CC/1/7" << "SetVolume" << "" << 127 << "100";
    QTest::newRow("scaled fader") << "MIDI/CC/1/7" << "SetFader" << "" << 127 << "255";
    // 250 + 3 * 5 = 265, held at the upper limit 255.
    QTest::newRow("jog fader up") << "MIDI/CC/1/8/JogWheel5X" << "SetFader" << "" << 3 << "255";
    // 2 - 1 * 5 = -3, held at the lower limit 0.
    QTest::newRow("jog fader down") << "MIDI/CC/1/8/JogWheel5X" << "SetFader" << "" << 127 << "0";
    // 80.5 - 1 = 79.5: the fraction survives the step.
    QTest::newRow("jog master") << "MIDI/CC/1/8/JogWheel" << "SetMasterVolume" << "" << 127 << "79.5";
    // 40.25 + 2 * 2 = 44.25, counted from the preview input because the shortcut names none.
    QTest::newRow("jog volume") << "MIDI/CC/1/8/JogWheel2X" << "SetVolume" << "" << 2 << "44.25";
    // Other functions have no current value to step from, so they get the steps themselves, 1 * 10
    // = 10. This replaces the shortcut's own "x", unlike the plain controller in the first row.
    QTest::newRow("jog other") << "MIDI/CC/1/8/JogWheel10X" << "Cut" << "x" << 1 << "10";
}

void ControlHubTest::controlChangeValues()
{
    QFETCH(QString, key);
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(int, control);
    QFETCH(QString, sent);
    HubDesk desk;
    // The fader sits at 250 for steps up and at 2 for steps down.
    desk.state().fader = control == 3 ? 250 : 2;
    desk.state().masterVolume = 80.5;
    desk.item(desk.b).volume = 40.25;  // the preview input
    desk.shortcut(key, function, QString(), value);
    // Takes channel and number from the row's key, so the message matches it without repeating
    // them. The JogWheel suffix belongs to the shortcut alone; a MIDI message carries nothing like
    // it.
    const midi::KeySpec spec = [&key] {
        midi::KeySpec s;
        midi::parseKey(key, &s);
        return s;
    }();
    QCOMPARE(desk.hub->handleMidi(QString(), cc(spec.channel, spec.number, control)), 1);
    // The input stays empty even where the hub read the preview input's volume to work out the
    // value.
    QCOMPARE(desk.calls, (QList<Call>{{function, "", sent}}));
}

// While a learner is armed, the next press goes to it and runs no shortcut, so handleMidi and
// handleGamepad return 0 even for keys that have one.
void ControlHubTest::learning()
{
    HubDesk desk;
    desk.shortcut(QStringLiteral("MIDI/Note/2/40"), QStringLiteral("Cut"));
    desk.shortcut(QStringLiteral("Joystick/1/A"), QStringLiteral("Cut"));
    QStringList learned;
    desk.hub->learnNext([&learned](const QString& key) { learned.append(key); });
    // A release neither teaches the key nor uses up the learner.
    QCOMPARE(desk.hub->handleMidi(QString(), noteOff(2, 40)), 0);
    QVERIFY(learned.isEmpty());
    QCOMPARE(desk.hub->handleMidi(QString(), note(2, 40)), 0);
    QCOMPARE(learned, QStringList{QStringLiteral("MIDI/Note/2/40")});
    QVERIFY(desk.calls.isEmpty());
    // Learning ended: the key runs its shortcut again.
    QCOMPARE(desk.hub->handleMidi(QString(), note(2, 40)), 1);

    // A game pad release does not end learning; a press does. The learner
    // may arm learning again.
    desk.hub->learnNext([&](const QString& key) {
        learned.append(key);
        // Arms a new learner from inside the running one. The hub must have let go of the old
        // learner before calling it; clearing it afterwards would drop this one.
        desk.hub->learnNext([&learned](const QString& again) { learned.append(QStringLiteral("again ") + again); });
    });
    QCOMPARE(desk.hub->handleGamepad({QStringLiteral("Joystick/1/A"), false, 0}), 0);
    QCOMPARE(desk.hub->handleGamepad({QStringLiteral("Joystick/1/A"), true, 1}), 0);
    QCOMPARE(desk.hub->handleMidi(QString(), cc(1, 3, 9)), 0);
    // The controller's key holds channel and number only; its value 9 is no part of it.
    QCOMPARE(learned, (QStringList{"MIDI/Note/2/40", "Joystick/1/A", "again MIDI/CC/1/3"}));
    // The single Cut is from the press after the first learning ended; the learned presses added
    // none.
    QCOMPARE(desk.calls.size(), 1);

    // An empty learner cancels.
    desk.hub->learnNext([&learned](const QString& key) { learned.append(key); });
    desk.hub->learnNext({});
    QCOMPARE(desk.hub->handleGamepad({QStringLiteral("Joystick/1/A"), true, 1}), 1);
    QCOMPARE(learned.size(), 3);
}

// The shortcut sits on channel 1, number 0, the same numbers both messages carry, so only their
// type keeps them from matching. They are still reported through midiMessage, but the armed
// learner ignores them.
void ControlHubTest::otherMessages()
{
    HubDesk desk;
    desk.shortcut(QStringLiteral("MIDI/Note/1/0"), QStringLiteral("Cut"));
    QStringList learned;
    desk.hub->learnNext([&learned](const QString& key) { learned.append(key); });
    QSignalSpy messages(desk.hub.get(), &ControlHub::midiMessage);
    QCOMPARE(desk.hub->handleMidi(QStringLiteral("Pad In"), Message{midi::ProgramChange, 1, 0, 0}), 0);
    QCOMPARE(desk.hub->handleMidi(QStringLiteral("Pad In"), Message{midi::PitchBend, 1, 0, 8192}), 0);
    QCOMPARE(messages.size(), 2);
    QVERIFY(learned.isEmpty());
    QVERIFY(desk.calls.isEmpty());
}

void ControlHubTest::gamepadSticks()
{
    HubDesk desk;
    // Spelled in lower case, unlike the other game pad keys here, to show that case does not
    // matter when keys are matched.
    desk.shortcut(QStringLiteral("joystick/1/leftleft"), QStringLiteral("PTZMoveLeft"), desk.a.toString());
    desk.shortcut(QStringLiteral("Joystick/1/B"), QStringLiteral("Cut"));
    gamepad::PadState rest;
    rest.connected = true;
    gamepad::PadState held = rest;
    held.leftX = -0.55;
    gamepad::PadState further = rest;
    further.leftX = -0.7;
    gamepad::PadState small = rest;
    // Not quite centred, yet it counts as let go: a stick at rest need not read exactly 0.
    small.leftX = -0.1;
    int ran = 0;
    // Three steps of one gesture: push, push further, let go. diff turns each pair of states into
    // events, as polling would.
    for (const auto& [before, after] : {std::pair{rest, held}, std::pair{held, further}, std::pair{further, small}}) {
        for (const gamepad::Event& event : gamepad::diff(1, before, after))
            ran += desk.hub->handleGamepad(event);
    }
    // The push and the further push each ran the shortcut; the stop on release is not counted as a
    // run.
    QCOMPARE(ran, 2);
    // Each move shifts the test device by speed times 100, so pan goes to -55 and then, with
    // another -70, to -125.
    QCOMPARE(desk.ptzLog(), (QList<QByteArray>{"PTZMoveLeft", "PTZMoveLeft", "PTZMoveStop"}));
    // The speed followed the stick: 0.55, then 0.7.
    QCOMPARE(desk.hub->ptzPosition(desk.a).pan, -125);
    // A button on a function that is no PTZ one runs with an empty value.
    QCOMPARE(desk.hub->handleGamepad({QStringLiteral("Joystick/1/B"), true, 1}), 1);
    QCOMPARE(desk.calls, (QList<Call>{{"Cut", "", ""}}));
}

// Changes are gathered by a 40 ms timer, and an update then asks for each rule's value but sends
// only what differs from last time. The stages build on each other: the hub remembers the last
// values, and some counters run on.
void ControlHubTest::activatorFeedback()
{
    HubDesk desk;
    QTimer* timer = desk.hub->findChild<QTimer*>(QStringLiteral("activatorFeedback"));
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 40);
    // No rules: state changes start nothing.
    desk.engine.changed(true);
    QVERIFY(!timer->isActive());

    desk.area->setActivators({desk.rule()});
    // The new list is refreshed in full, to both default devices.
    const QList<Message> on = midi::activatorMessages("Note", 1, 10, 10, "Button LED", 1);
    const QList<Message> off = midi::activatorMessages("Note", 1, 10, 10, "Button LED", 0);
    // Guards the size checks below: with empty lists they would hold without anything being sent.
    QVERIFY(!on.isEmpty() && on != off);
    QCOMPARE(desk.queries, QStringList{QStringLiteral("Input 1")});
    QCOMPARE(desk.midi->sent.size(), 2 * on.size());
    QCOMPARE(desk.midi->sent.first(), (std::pair{QStringLiteral("Pad Out"), on.first()}));
    QCOMPARE(desk.midi->sent.last().first, QStringLiteral("Lights"));
    // Lets any update still pending finish before the notes are cleared, so that it is not counted
    // in the next stage.
    QTRY_VERIFY(!timer->isActive());
    desk.midi->sent.clear();
    desk.queries.clear();

    // Two changes 10 ms apart: one update after 40 ms; nothing changed, so nothing is sent.
    desk.engine.changed(true);
    QVERIFY(timer->isActive());
    // Shorter than the 40 ms interval, so the second change falls into the wait that is already
    // running.
    QTest::qWait(10);
    desk.engine.changed(true);
    QTRY_VERIFY(!timer->isActive());
    QCOMPARE(desk.queries.size(), 1);
    QVERIFY(desk.midi->sent.isEmpty());

    // A changed value goes out once; meters changes count too.
    desk.answer = QStringLiteral("ACTS OK Input 1 0");
    emit desk.engine.metersChanged();
    desk.engine.changed(true);
    QTRY_VERIFY(!timer->isActive());
    // Not cleared since the stage before: one query then and one now, although two signals
    // arrived.
    QCOMPARE(desk.queries.size(), 2);
    QCOMPARE(desk.midi->sent.size(), 2 * off.size());
    QCOMPARE(desk.midi->sent.first().second, off.first());
    desk.midi->sent.clear();

    // A refresh sends everything, changed or not; so does ActivatorRefresh.
    desk.hub->activatorRefresh();
    QCOMPARE(desk.midi->sent.size(), 2 * off.size());
    QVERIFY(desk.call(QStringLiteral("ActivatorRefresh")).ok);
    // Cumulative: the direct refresh and the one through the engine sent two devices' worth each.
    QCOMPARE(desk.midi->sent.size(), 4 * off.size());

    // An error answer shows as 0 (lights off).
    desk.midi->sent.clear();
    desk.answer = QStringLiteral("ACTS ER Input 1 not found");
    // Forced updates return the full list every time, so the second call below gives the same
    // messages although nothing changed between them.
    QCOMPARE(desk.hub->activatorUpdate(true).size(), 2 * off.size());
    QCOMPARE(desk.hub->activatorUpdate(true).first().second, off.first());
}

// Every rule has its own note, 10 to 15, so the note number in a message tells which rule sent it.
void ControlHubTest::activatorRules()
{
    HubDesk desk;
    ActivatorDef none = desk.rule(QStringLiteral("None"), 10);
    ActivatorDef fallback = desk.rule(QStringLiteral("Default"), 11);
    // A device of its own replaces the two default ones, so this rule gives one message where the
    // others give two.
    fallback.device = QStringLiteral("Own");
    ActivatorDef byNumber = desk.rule(QStringLiteral("Input"), 12);
    byNumber.input = QStringLiteral("3");
    byNumber.inputByNumber = true;
    ActivatorDef gone = desk.rule(QStringLiteral("Input"), 13);
    // A fresh id that belongs to no input.
    gone.input = QUuid::createUuid().toString();
    ActivatorDef notNumber = desk.rule(QStringLiteral("Input"), 14);
    notNumber.input = QStringLiteral("x");
    notNumber.inputByNumber = true;
    // Still carries input a from rule(), but its query is the bare event name, "Recording".
    ActivatorDef global = desk.rule(QStringLiteral("Recording"), 15);
    desk.area->setActivators({none, fallback, byNumber, gone, notNumber, global});
    // "None" asks and sends nothing; "Default" asks nothing and shows 0 on
    // its own device; an input that is gone or no number shows 0 unasked.
    QCOMPARE(desk.queries, (QStringList{"Input 3", "Recording"}));
    const QList<ControlHub::Feedback> feedback = desk.hub->activatorUpdate(true);
    const QList<Message> off = midi::activatorMessages("Note", 1, 10, 10, "Button LED", 0);
    const QList<Message> on = midi::activatorMessages("Note", 1, 10, 10, "Button LED", 1);
    // One message per rule and device, which the expected lists below rely on.
    QCOMPARE(off.size(), 1);
    QList<std::pair<QString, int>> shown;  // device, note number
    QList<int> values;
    for (const ControlHub::Feedback& f : feedback) {
        shown.append({f.first, f.second.number});
        values.append(f.second.value);
    }
    // Shown values are read from built messages, so the test does not depend on which velocities
    // the "Button LED" style uses.
    const int o = off.first().value;
    const int l = on.first().value;
    QCOMPARE(shown, (QList<std::pair<QString, int>>{{"Own", 11}, {"Pad Out", 12}, {"Lights", 12}, {"Pad Out", 13},
                                                  {"Lights", 13}, {"Pad Out", 14}, {"Lights", 14}, {"Pad Out", 15},
                                                  {"Lights", 15}}));
    // Note 12 shows on although it asked about input 3, because the canned answer ends in 1 for
    // every question. Nine values: one for "Own" and two for each of the four rules after it.
    QCOMPARE(values, (QList<int>{o, l, l, o, o, o, o, l, l}));
    // Without a change an ordinary update sends nothing.
    QVERIFY(desk.hub->activatorUpdate(false).isEmpty());
}

// Runs with a core application only: the timers need an event loop, but nothing here needs a
// display.
QTEST_GUILESS_MAIN(ControlHubTest)
#include "tst_controlhub.moc"
