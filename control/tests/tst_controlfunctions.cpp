// The control and PTZ functions: their refusals in order, scripts (preset
// before settings, dynamic code refused from the APIs, also inside a trigger
// the APIs add or edit), key presses, editing triggers, tally and PTZ
// settings, motion with its speeds, and PTZ virtual inputs.
#include "control/controldefs.h"
#include "control/controlfunctions.h"
#include "control/presetcontrol.h"
#include "control/tests/controlfixture.h"
#include "engine/model/switcherstate.h"
#include "engine/preset/presetdata.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;

namespace {

// Installs a factory list holding the control area alone. ControlDesk looks that area up while it
// is being constructed, so this has to run before the first desk is made.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<control::ControlArea>(context); }});
}

using test::ControlDesk;

// The desk with a camera input "Cam" (Sony CGI PTZ) in preview.
struct CameraDesk : ControlDesk {
    // Added after the base desk has made A, B and C, so Cam is input number 4; the expected
    // messages and the calls with "4" or "5" as input depend on that order.
    QUuid cam = add(QStringLiteral("Cam"));
    test::FakeDevices devices;
    test::FakeRunner runner;

    // Makes Cam the preview input, which is what functions called with an empty Input act on. Its
    // speed of 0.3 differs from the default 0.5, so a copied speed can be told from a reset one.
    CameraDesk()
    {
        item(cam).ptzDevice = QStringLiteral("Sony CGI PTZ");
        item(cam).ptzSpeed = 0.3;
        state().preview = cam;
        engine.setControlDevices(&devices);
        engine.setScriptRunner(&runner);
    }
    // The fakes are members and are destroyed before the engine, which belongs to the base. The
    // engine must let go of both pointers here, while they are still valid.
    ~CameraDesk()
    {
        engine.setControlDevices(nullptr);
        engine.setScriptRunner(nullptr);
    }
    // Calls with a chosen origin. The desk's plain call() counts as coming from the API, as the
    // ScriptStartDynamic row of refusals_data shows, so tests of what the windows or a trigger may
    // do need this one.
    FunctionResult as(Origin origin, const QString& function, const QString& input, const QString& value)
    {
        return engine.dispatch(function, input, value, QString(), QString(), QString(), origin);
    }
};

ScriptDef script(const QString& name, const QString& code, bool fromPreset)
{
    ScriptDef s;
    s.name = name;
    s.code = code;
    s.fromPreset = fromPreset;
    return s;
}

} // namespace

class ControlFunctionsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void refusals_data();
    void refusals();
    void withoutServices_data();
    void withoutServices();
    void scripts();
    void settingsScriptsBesidePresetScripts();
    void dynamicScripts();
    void dynamicScriptTriggersFromTheApis_data();
    void dynamicScriptTriggersFromTheApis();
    void keyPress();
    void editingTriggers();
    void controlProperties_data();
    void controlProperties();
    void motion_data();
    void motion();
    void virtualInputs();
    void virtualInputOfAClosedCamera();
};

// The rows rely on the desk that refusals() sets up: A is input 1 with exactly two triggers, rows
// 0 and 1, B is input 2, Cam is input 4, and one script is named "Show". Changing that set-up
// changes which row fails for which reason.
void ControlFunctionsTest::refusals_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    const QString editForm = QStringLiteral("Value must be \"<row>|<trigger>\".");
    const QString moveForm = QStringLiteral("Value must be \"<row>,<-1|1>\".");
    const QString propertyForm = QStringLiteral("Value must be \"property,value\".");
    QTest::newRow("start: no name") << "ScriptStart" << "" << " " << "Value (script name) is required.";
    // Script names are matched exactly: "show" doesn't find the script "Show".
    QTest::newRow("start: case counts") << "ScriptStart" << "" << "show" << "Script not found: show";
    QTest::newRow("stop: no name") << "ScriptStop" << "" << "" << "Value (script name) is required.";
    QTest::newRow("dynamic from the API") << "ScriptStartDynamic" << "" << "Function=Cut"
                                          << "ScriptStartDynamic is disabled from the API for security.";
    QTest::newRow("key: none") << "KeyPress" << "" << "  " << "Value (key) is required.";
    QTest::newRow("key: unused") << "KeyPress" << "" << "F9" << "No shortcut uses the key F9.";
    QTest::newRow("add: unknown event") << "TriggerAdd" << "" << "Trigger=OnNothing" << "Unknown trigger: OnNothing";
    // Both the input and the query are wrong here; the query's message must win, so the query is
    // read before the input is looked up. The next row has an empty query, which is valid, and so
    // gets as far as the input.
    QTest::newRow("add: query before input") << "TriggerAdd" << "Nobody" << "Mix=0" << "Invalid trigger Mix: 0";
    QTest::newRow("add: unknown input") << "TriggerAdd" << "Nobody" << "" << "Input not found: Nobody";
    QTest::newRow("edit: no bar") << "TriggerEdit" << "A" << "0" << editForm;
    QTest::newRow("edit: row no number") << "TriggerEdit" << "A" << "x|Function=Cut" << editForm;
    QTest::newRow("edit: blank function") << "TriggerEdit" << "A" << "0|Function=%20"
                                          << "Trigger Function is required.";
    QTest::newRow("edit: row missing") << "TriggerEdit" << "A" << "2|Function=Cut" << "Trigger row 2 does not exist.";
    QTest::newRow("remove: no number") << "TriggerRemove" << "A" << "first"
                                       << "Value must be the trigger row (from 0).";
    QTest::newRow("remove: row 5 of 2") << "TriggerRemove" << "A" << "5" << "Trigger row 5 does not exist.";
    QTest::newRow("remove: row -1") << "TriggerRemove" << "A" << "-1" << "Trigger row -1 does not exist.";
    // Row 0 moved by -1 would land on row -1. The matching row below moves row 1 by 1, to row 2 of
    // a list of two. Steps other than -1 and 1 are refused as a wrong form instead.
    QTest::newRow("move: up from the top") << "TriggerMove" << "A" << "0,-1" << "Trigger row cannot move there.";
    QTest::newRow("move: by two") << "TriggerMove" << "A" << "0,2" << moveForm;
    QTest::newRow("move: three parts") << "TriggerMove" << "A" << "0,1,1" << moveForm;
    QTest::newRow("move: down from the last") << "TriggerMove" << "A" << "1,1" << "Trigger row cannot move there.";
    QTest::newRow("property: no name") << "SetInputControlProperty" << "A" << ",5" << propertyForm;
    QTest::newRow("property: no comma") << "SetInputControlProperty" << "A" << "TallyNumber" << propertyForm;
    QTest::newRow("property: tally 0") << "SetInputControlProperty" << "A" << "TallyNumber,0"
                                       << "Tally number must be 1-1000.";
    // The name is accepted in any case and the blank before the number is ignored, so the refusal
    // comes from the range alone: 1001 is one past the limit.
    QTest::newRow("property: tally 1001") << "SetInputControlProperty" << "A" << "tallynumber, 1001"
                                          << "Tally number must be 1-1000.";
    QTest::newRow("property: device") << "SetInputControlProperty" << "A" << "PtzDevice,Robot"
                                      << "Unknown PTZ device type: Robot";
    QTest::newRow("property: speed") << "SetInputControlProperty" << "A" << "PtzSpeed,1.5" << "Speed must be 0-1.";
    // "nan" converts to a double, and both nan < 0 and nan > 1 are false. The range check
    // therefore has to be one that a value must pass, not one that looks for values outside.
    QTest::newRow("property: zoom speed nan") << "SetInputControlProperty" << "A" << "PtzZoomSpeed,nan"
                                              << "Speed must be 0-1.";
    QTest::newRow("property: unknown") << "SetInputControlProperty" << "A" << " Colour ,red"
                                       << "Unknown input control property: Colour";
    QTest::newRow("ptz: speed too high") << "PTZMoveLeft" << "Cam" << "1.5" << "Value must be a speed 0-1.";
    QTest::newRow("ptz: speed negative") << "PTZMoveLeft" << "Cam" << "-0.1" << "Value must be a speed 0-1.";
    QTest::newRow("ptz: speed a word") << "PTZZoomIn" << "Cam" << "fast" << "Value must be a speed 0-1.";
    QTest::newRow("ptz: no device") << "PTZMoveUp" << "A" << "" << "Input 1 has no PTZ device (Input Settings > PTZ).";
    // A is neither a camera nor a virtual input, so two refusals would fit; the missing device is
    // reported first.
    QTest::newRow("ptz: no device before virtual checks") << "PTZMoveToVirtualInputPosition" << "A" << ""
                                                          << "Input 1 has no PTZ device (Input Settings > PTZ).";
    QTest::newRow("ptz: create on no device") << "PTZCreateVirtualInput" << "B" << ""
                                              << "Input 2 has no PTZ device (Input Settings > PTZ).";
    QTest::newRow("ptz: camera is no virtual input") << "PTZMoveToVirtualInputPosition" << "Cam" << ""
                                                     << "Input 4 is not a PTZ virtual input.";
    QTest::newRow("ptz: update a camera") << "PTZUpdateVirtualInput" << "4" << ""
                                          << "Input 4 is not a PTZ virtual input.";
    // The index is checked in two steps: first against 0-100, whatever the camera has, then
    // against the camera's own virtual inputs. Index 0 passes the first step and fails the second,
    // because Cam has none yet.
    QTest::newRow("ptz: index 101") << "PTZMoveToVirtualInputPositionByIndex" << "Cam" << "101"
                                    << "Value must be the virtual input index 0-100.";
    QTest::newRow("ptz: index -1") << "PTZMoveToVirtualInputPositionByIndex" << "Cam" << "-1"
                                   << "Value must be the virtual input index 0-100.";
    QTest::newRow("ptz: index beyond") << "PTZMoveToVirtualInputPositionByIndex" << "Cam" << "0"
                                       << "Input 4 has no PTZ virtual input 0.";
    QTest::newRow("ptz: unknown input") << "PTZHome" << "9" << "" << "Input not found: 9";
}

// Each row gets a new desk, makes one call and then checks that the refusal left no trace: no
// changed input, no signal, and nothing passed to the runner or the devices.
void ControlFunctionsTest::refusals()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QString, message);

    CameraDesk desk;
    desk.area->setScripts({script(QStringLiteral("Show"), QStringLiteral("x"), false)});
    desk.trigger(desk.a, QStringLiteral("OnOverlayIn"), QStringLiteral("Cut"));
    desk.trigger(desk.a, QStringLiteral("OnCompletion"), QStringLiteral("Fade"));
    // Taken after the triggers are set up. The list is a copy, so a change to the engine's state
    // doesn't reach it and would show up in the comparison.
    const QList<InputItem> before = desk.state().inputs;
    // Created after the set-up, so the count covers the refused call alone.
    QSignalSpy inputsChanged(&desk.engine, &Engine::inputsChanged);

    const FunctionResult r = desk.call(function, input, value);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    // The sizes must match before the loop, which uses the old list's indexes on the current one.
    QCOMPARE(desk.state().inputs.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        QCOMPARE(desk.state().inputs[i].triggers, before[i].triggers);
        QCOMPARE(desk.state().inputs[i].tallyNumber, before[i].tallyNumber);
        QCOMPARE(desk.state().inputs[i].ptzDevice, before[i].ptzDevice);
        QCOMPARE(desk.state().inputs[i].ptzSpeed, before[i].ptzSpeed);
    }
    QCOMPARE(inputsChanged.count(), 0);
    QVERIFY(desk.runner.started.isEmpty());
    QVERIFY(desk.devices.commands.isEmpty());
    QVERIFY(desk.devices.moves.isEmpty());
}

void ControlFunctionsTest::withoutServices_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    const QString noScripts = QStringLiteral("Scripting is not available.");
    const QString noPtz = QStringLiteral("PTZ control is not available.");
    QTest::newRow("start") << "ScriptStart" << "" << "Show" << false << noScripts;
    // The script is looked up before the runner is, so an unknown name gets its own message even
    // when no runner is set.
    QTest::newRow("start: unknown first") << "ScriptStart" << "" << "Other" << false << "Script not found: Other";
    QTest::newRow("stop") << "ScriptStop" << "" << "Show" << false << noScripts;
    QTest::newRow("dynamic") << "ScriptStartDynamic" << "" << "x" << false << noScripts;
    // Stopping everything, stopping the dynamic script and refreshing the activators have nothing
    // to do without a service, and that counts as success. Starting, or stopping a named script,
    // does not.
    QTest::newRow("stop all") << "ScriptStopAll" << "" << "" << true << "Function completed successfully.";
    QTest::newRow("stop dynamic") << "ScriptStopDynamic" << "" << "" << true << "Function completed successfully.";
    QTest::newRow("activators") << "ActivatorRefresh" << "" << "" << true << "Function completed successfully.";
    QTest::newRow("move") << "PTZMoveUp" << "Cam" << "" << false << noPtz;
    QTest::newRow("create") << "PTZCreateVirtualInput" << "" << "" << false << noPtz;
    // "x" is no valid index, yet the message is about the missing service: the value isn't
    // examined until the devices are known to be there. The next row shows that the input's own
    // PTZ device is checked even earlier.
    QTest::newRow("by index, value unread") << "PTZMoveToVirtualInputPositionByIndex" << "Cam" << "x" << false << noPtz;
    QTest::newRow("no device first") << "PTZHome" << "A" << "" << false
                                     << "Input 1 has no PTZ device (Input Settings > PTZ).";
}

void ControlFunctionsTest::withoutServices()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    CameraDesk desk;
    desk.engine.setControlDevices(nullptr);
    desk.engine.setScriptRunner(nullptr);
    desk.area->setScripts({script(QStringLiteral("Show"), QStringLiteral("x"), false)});
    const qsizetype inputs = desk.state().inputs.size();
    // Sent as the operator, because ScriptStartDynamic from the API is refused on account of its
    // origin and the "dynamic" row would never reach the missing runner.
    const FunctionResult r = desk.engine.dispatch(function, input, value, QString(), QString(), QString(),
                                                  Origin::Operator);
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.message, message);
    QCOMPARE(desk.state().inputs.size(), inputs);
}

void ControlFunctionsTest::scripts()
{
    CameraDesk desk;
    // The preset's "Show" stands second in the list, so picking it proves that the preset flag
    // decides and not the position. The code "bad" makes the fake runner refuse to start.
    desk.area->setScripts({script(QStringLiteral("Show"), QStringLiteral("own"), false),
                           script(QStringLiteral("Show"), QStringLiteral("preset"), true),
                           script(QStringLiteral("Broken"), QStringLiteral("bad"), false)});
    QVERIFY(desk.call(QStringLiteral("ScriptStart"), QString(), QStringLiteral(" Show ")).ok);
    QCOMPARE(desk.runner.started.size(), 1);
    QCOMPARE(desk.runner.started[0].code, QStringLiteral("preset"));
    // The runner's error text must come back unchanged as the function's message.
    const FunctionResult broken = desk.call(QStringLiteral("ScriptStart"), QString(), QStringLiteral("Broken"));
    QVERIFY(!broken.ok);
    QCOMPARE(broken.message, QStringLiteral("Error Line 1: bad"));

    // The fake runner's stop() returns false, as for a script that isn't running, and the function
    // succeeds all the same: stopping an idle script is no error.
    const FunctionResult stopped = desk.call(QStringLiteral("ScriptStop"), QString(), QStringLiteral("Idle"));
    QVERIFY(stopped.ok);
    QCOMPARE(stopped.message, successMessage());
    // The dynamic script is stopped through the same runner call as the others, under the fixed
    // name "Dynamic".
    QVERIFY(desk.call(QStringLiteral("ScriptStopDynamic")).ok);
    QCOMPARE(desk.runner.stopped, (QStringList{"Idle", "Dynamic"}));
    QVERIFY(desk.call(QStringLiteral("ScriptStopAll")).ok);
    QCOMPARE(desk.runner.stopAlls, 1);
    QVERIFY(desk.call(QStringLiteral("ActivatorRefresh")).ok);
    QCOMPARE(desk.devices.refreshes, 1);
}

// takeSettingsLists replaces the entries that came from the settings and keeps those that came
// from the preset. Both kinds live in one list, told apart by fromPreset, and a name may appear
// once in each.
void ControlFunctionsTest::settingsScriptsBesidePresetScripts()
{
    CameraDesk desk;
    // The open production's script and an own one that the settings replace.
    desk.area->setScripts({script(QStringLiteral("Show"), QStringLiteral("preset"), true),
                           script(QStringLiteral("Gone"), QStringLiteral("old"), false)});
    ActivatorDef presetActivator;
    presetActivator.device = QStringLiteral("Preset");
    presetActivator.fromPreset = true;
    desk.area->setActivators({presetActivator});
    // The spies start after the lists are first set, so each must count one signal for the whole
    // replacement, however many entries change.
    QSignalSpy scriptsChanged(&desk.engine, &Engine::scriptsChanged);
    QSignalSpy activatorsChanged(&desk.engine, &Engine::activatorsChanged);

    Settings settings;
    settings.scripting.list = scriptsToJson({script(QStringLiteral("Show"), QStringLiteral("settings"), false),
                                             script(QStringLiteral("Warm"), QStringLiteral("w"), false)});
    ActivatorDef own;
    own.device = QStringLiteral("Surface");
    settings.activators.list = activatorsToJson({own});
    desk.area->takeSettingsLists(settings);
    QCOMPARE(scriptsChanged.count(), 1);
    QCOMPARE(activatorsChanged.count(), 1);

    QStringList codes;
    for (const ScriptDef& s : desk.area->scripts())
        codes << s.code;
    // "old" is gone because its script wasn't from the preset; "preset" stays in front and the two
    // settings scripts follow in their own order.
    QCOMPARE(codes, (QStringList{"preset", "settings", "w"}));
    QCOMPARE(desk.area->activators().size(), 2);
    QCOMPARE(desk.area->activators()[1].device, QStringLiteral("Surface"));

    // Two scripts are now named "Show" and the preset's is started, while "Warm", which exists in
    // the settings alone, is found as well.
    QVERIFY(desk.call(QStringLiteral("ScriptStart"), QString(), QStringLiteral("Show")).ok);
    QVERIFY(desk.call(QStringLiteral("ScriptStart"), QString(), QStringLiteral("Warm")).ok);
    QCOMPARE(desk.runner.started.size(), 2);
    QCOMPARE(desk.runner.started[0].code, QStringLiteral("preset"));
    QCOMPARE(desk.runner.started[1].code, QStringLiteral("w"));
    // Only the production's own entries go into a preset.
    QCOMPARE(control::controlPart(desk.engine.presetData()).scripts.size(), 1);
}

void ControlFunctionsTest::dynamicScripts()
{
    CameraDesk desk;
    // The language is worked out from the code. A first line of the form "function=" makes it a
    // line script in spite of the leading blanks and the lower case; "cut();" below is taken as
    // JavaScript, and a lone "Sleep 10" is a line script again.
    QVERIFY(desk.as(Origin::Operator, QStringLiteral("ScriptStartDynamic"), QString(),
                    QStringLiteral("  function=Cut\nSleep 100"))
                .ok);
    QVERIFY(desk.as(Origin::Operator, QStringLiteral("ScriptStartDynamic"), QString(), QStringLiteral("cut();")).ok);
    // Code made of blanks is refused before the runner is asked, which is why the count below
    // stays at 2.
    const FunctionResult blank = desk.as(Origin::Operator, QStringLiteral("ScriptStartDynamic"), QString(), " ");
    QCOMPARE(blank.message, QStringLiteral("Value (script code) is required."));
    QCOMPARE(desk.runner.started.size(), 2);
    QCOMPARE(desk.runner.started[0].name, QStringLiteral("Dynamic"));
    QCOMPARE(desk.runner.started[0].language, QStringLiteral("WebScripting"));
    QCOMPARE(desk.runner.started[0].code, QStringLiteral("  function=Cut\nSleep 100"));  // not trimmed
    QCOMPARE(desk.runner.started[1].language, QStringLiteral("JavaScript"));

    // From a trigger (the automatic origin) it runs.
    desk.trigger(desk.c, QStringLiteral("OnCompletion"), QStringLiteral("ScriptStartDynamic"),
                 QStringLiteral("Sleep 10"));
    // The end of the media raises OnCompletion on C. The trigger has no delay, so its call is made
    // before this returns and the clock needn't be moved on.
    desk.engine.reportMediaEnded(desk.c);
    QCOMPARE(desk.runner.started.size(), 3);
    QCOMPARE(desk.runner.started[2].language, QStringLiteral("WebScripting"));
    QVERIFY(desk.executed[0].result.ok);
}

// Each row is a call on input B, which has a single trigger in row 0 for the edits to replace.
// Refusal depends on both the origin and the function the trigger would run, looked for through
// nested trigger calls too.
void ControlFunctionsTest::dynamicScriptTriggersFromTheApis_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("refused");
    const QString add = QStringLiteral("Trigger=OnTransitionIn&Function=ScriptStartDynamic&Value=alert(1)");
    // Decoded, the function reads " scriptstartdynamic "; it must be recognised after trimming and
    // in any case, as the message expected for the API row shows.
    const QString edit = QStringLiteral("0|Function=%20scriptstartdynamic%20&Value=x");
    QTest::newRow("add from the API") << int(Origin::External) << "TriggerAdd" << add << true;
    QTest::newRow("edit from the API, any case and blanks") << int(Origin::External) << "TriggerEdit" << edit << true;
    // The refused name sits one level down. The outer value decodes to
    // "Trigger=OnCompletion&Function=ScriptStartDynamic&Value=x", which TriggerAdd would read as a
    // query of its own once the trigger fired, with the automatic origin that is allowed to run
    // it. So the check has to follow the value inwards.
    QTest::newRow("add from the API a trigger that adds one")
        << int(Origin::External) << "TriggerAdd"
        << "Function=TriggerAdd&Value=Trigger%3DOnCompletion%26Function%3DScriptStartDynamic%26Value%3Dx" << true;
    // The same through an edit: %7C decodes to the bar, giving "0|Function=ScriptStartDynamic".
    // The row number has to be split off before the inner query can be read.
    QTest::newRow("add from the API a trigger that edits one")
        << int(Origin::External) << "TriggerAdd" << "Function=triggeredit&Value=0%7CFunction%3DScriptStartDynamic"
        << true;
    // Nesting by itself is allowed; what counts is the function found at the inner level, here
    // Cut.
    QTest::newRow("add from the API a trigger that adds a harmless one")
        << int(Origin::External) << "TriggerAdd" << "Function=TriggerAdd&Value=Function%3DCut" << false;
    // The same query that the API is refused is accepted from the operator, and the next row
    // accepts the edit from a trigger.
    QTest::newRow("add from the windows") << int(Origin::Operator) << "TriggerAdd" << add << false;
    QTest::newRow("edit from a trigger") << int(Origin::Automatic) << "TriggerEdit" << edit << false;
    QTest::newRow("another function from the API") << int(Origin::External) << "TriggerAdd"
                                                   << "Function=ScriptStart&Value=Show" << false;
}

void ControlFunctionsTest::dynamicScriptTriggersFromTheApis()
{
    QFETCH(int, origin);
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(bool, refused);
    CameraDesk desk;
    desk.trigger(desk.b, QStringLiteral("OnCompletion"), QStringLiteral("Fade"));
    const QList<InputTrigger> before = desk.item(desk.b).triggers;
    const FunctionResult r = desk.as(Origin(origin), function, QStringLiteral("B"), value);
    QCOMPARE(r.ok, !refused);
    if (refused) {
        QCOMPARE(r.message, QStringLiteral("ScriptStartDynamic is disabled from the API for security."));
        QCOMPARE(desk.item(desk.b).triggers, before);
    } else {
        // Both an added and a replaced row make the list differ from the copy, so one check serves
        // both functions.
        QVERIFY(desk.item(desk.b).triggers != before);
    }
}

// KeyPress runs the function of the shortcut bound to the key. The blanks around " F2 " are
// trimmed, but the case counts, so "f2" finds no shortcut and the message repeats it as given.
void ControlFunctionsTest::keyPress()
{
    CameraDesk desk;
    Shortcut shortcut;
    shortcut.key = QStringLiteral("F2");
    shortcut.function = QStringLiteral("Probe");
    shortcut.value = QStringLiteral("pressed");
    desk.engine.setShortcuts({shortcut});
    const FunctionResult r = desk.call(QStringLiteral("KeyPress"), QString(), QStringLiteral(" F2 "));
    QVERIFY(r.ok);
    QCOMPARE(r.message, successMessage());
    // Proves that the shortcut's function ran exactly once and with the shortcut's own value, not
    // with the key that was passed in.
    QCOMPARE(desk.probes, QStringList{"pressed"});
    QCOMPARE(desk.call(QStringLiteral("KeyPress"), QString(), QStringLiteral("f2")).message,
             QStringLiteral("No shortcut uses the key f2."));
}

void ControlFunctionsTest::editingTriggers()
{
    CameraDesk desk;
    QSignalSpy inputsChanged(&desk.engine, &Engine::inputsChanged);
    // Empty Input: the preview input (Cam); empty Value: the default trigger.
    QVERIFY(desk.call(QStringLiteral("TriggerAdd")).ok);
    QCOMPARE(inputsChanged.count(), 1);
    QCOMPARE(desk.item(desk.cam).triggers, QList<InputTrigger>{InputTrigger()});
    QCOMPARE(triggers::toQuery(desk.item(desk.cam).triggers[0]),
             QStringLiteral("Trigger=OnCompletion&Function=Fade&Input=&Duration=500&Delay=0&Value=&Mix=1&Enabled=True"));

    // "2" is B by its number. The event comes out in the list's spelling, and the delay of 45000
    // is stored as 30000, the same reading triggers::fromQuery gives.
    QVERIFY(desk.call(QStringLiteral("TriggerAdd"), QStringLiteral("2"),
                      QStringLiteral("Trigger=onoverlayin&Function=Cut&Input=3&Delay=45000"))
                .ok);
    QVERIFY(desk.call(QStringLiteral("TriggerAdd"), QStringLiteral("2"), QStringLiteral("Function=Fade&Value=two")).ok);
    // A reference into B's stored item, so the checks below see what the functions change without
    // fetching it again. It holds as long as no input is added or removed in this test.
    QList<InputTrigger>& rows = desk.item(desk.b).triggers;
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].event, QStringLiteral("OnOverlayIn"));
    QCOMPARE(rows[0].delay, 30000);

    // An edit replaces the row whole: the event the query leaves out is the default.
    QVERIFY(desk.call(QStringLiteral("TriggerEdit"), QStringLiteral("B"), QStringLiteral(" 0 |Function=Cut")).ok);
    QCOMPARE(rows[0].event, QStringLiteral("OnCompletion"));
    QCOMPARE(rows[0].function, QStringLiteral("Cut"));
    QCOMPARE(rows[0].input, QString());

    // Row 1 moves up, so "two" comes first and Cut second; the next move takes row 0 down again
    // and restores the order.
    QVERIFY(desk.call(QStringLiteral("TriggerMove"), QStringLiteral("B"), QStringLiteral("1,-1")).ok);
    QCOMPARE(rows[0].value, QStringLiteral("two"));
    QCOMPARE(rows[1].function, QStringLiteral("Cut"));
    QVERIFY(desk.call(QStringLiteral("TriggerMove"), QStringLiteral("B"), QStringLiteral(" 0 , 1 ")).ok);
    QCOMPARE(rows[0].function, QStringLiteral("Cut"));

    QVERIFY(desk.call(QStringLiteral("TriggerRemove"), QStringLiteral("B"), QStringLiteral("0")).ok);
    QCOMPARE(rows.size(), 1);
    // Row 0 was Cut, so the row that remains must be the one with the value "two".
    QCOMPARE(rows[0].value, QStringLiteral("two"));

    // No preview input.
    desk.state().preview = QUuid();
    // With no preview, an empty Input has nothing to fall back on and the call is refused.
    const FunctionResult none = desk.call(QStringLiteral("TriggerAdd"));
    QCOMPARE(none.message, QStringLiteral("No input in Preview."));
}

// The value column is the function's "property,value" text, field is the key under which
// controlProperties() looks up the stored result, and stored is that result as text.
void ControlFunctionsTest::controlProperties_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::newRow("tally port") << "tallyport, COM3 " << "tallyPort" << "COM3";
    // The word "none" clears the port and isn't stored as its name.
    QTest::newRow("tally port none") << "TallyPort,none" << "tallyPort" << "";
    QTest::newRow("tally number") << "TallyNumber,1000" << "tallyNumber" << "1000";
    // The type is found in any case and stored as the device list spells it, so later comparisons
    // with the list's names can be exact.
    QTest::newRow("device as the list writes it") << "ptzdevice,sony cgi ptz" << "ptzDevice" << "Sony CGI PTZ";
    QTest::newRow("address as given") << "PtzAddress, 10.0.0.9:80 " << "ptzAddress" << "10.0.0.9:80";
    QTest::newRow("speed") << "PtzSpeed,0.25" << "ptzSpeed" << "0.25";
    QTest::newRow("zoom speed") << "PTZZOOMSPEED,1" << "ptzZoomSpeed" << "1";
    QTest::newRow("preview image true") << "PtzAlwaysShowPreviewImage,TRUE" << "ptzAlwaysShowPreviewImage" << "1";
    // Anything but "true" stores false, so "yes" switches the setting off.
    QTest::newRow("preview image other") << "PtzAlwaysShowPreviewImage,yes" << "ptzAlwaysShowPreviewImage" << "0";
}

void ControlFunctionsTest::controlProperties()
{
    QFETCH(QString, value);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    CameraDesk desk;
    // Both starting values differ from what the "none" and "yes" rows expect. Without them an
    // empty port or a 0 could pass although nothing was written.
    desk.item(desk.a).tallyPort = QStringLiteral("before");
    desk.item(desk.a).ptzAlwaysShowPreviewImage = true;
    QSignalSpy inputsChanged(&desk.engine, &Engine::inputsChanged);
    const FunctionResult r = desk.call(QStringLiteral("SetInputControlProperty"), QStringLiteral("A"), value);
    QVERIFY(r.ok);
    QCOMPARE(r.message, successMessage());
    QCOMPARE(inputsChanged.count(), 1);
    const InputItem& item = desk.item(desk.a);
    // Turns the fields into text so that one string column can check every type; the flag becomes
    // 1 or 0, and a speed of 0.25 becomes "0.25".
    const QHash<QString, QString> fields{
        {"tallyPort", item.tallyPort},
        {"tallyNumber", QString::number(item.tallyNumber)},
        {"ptzDevice", item.ptzDevice},
        {"ptzAddress", item.ptzAddress},
        {"ptzSpeed", QString::number(item.ptzSpeed)},
        {"ptzZoomSpeed", QString::number(item.ptzZoomSpeed)},
        {"ptzAlwaysShowPreviewImage", QString::number(int(item.ptzAlwaysShowPreviewImage))},
    };
    QCOMPARE(fields.value(field), stored);
}

// A blank value reaches the devices as -1, not as the camera's stored 0.3, which leaves the choice
// of its own speed to them. A caller can't send -1 by hand, since values outside 0-1 are refused.
void ControlFunctionsTest::motion_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("speed");
    QTest::newRow("left, own speed") << "PTZMoveLeft" << "" << " " << -1.0;
    QTest::newRow("zoom in, own speed") << "PTZZoomIn" << "Cam" << "" << -1.0;
    QTest::newRow("home, at 0.7") << "PTZHome" << "Cam" << " 0.7 " << 0.7;
    QTest::newRow("on a virtual input: its camera") << "PTZFocusAuto" << "V" << "1" << 1.0;
}

void ControlFunctionsTest::motion()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(double, speed);
    CameraDesk desk;
    // V gets no PTZ device of its own, just the link to Cam. The command sent to V must therefore
    // arrive with Cam's key.
    const QUuid v = desk.add(QStringLiteral("V"));
    desk.item(v).ptzVirtualOf = desk.cam;
    const FunctionResult r = desk.call(function, input, value);
    QVERIFY(r.ok);
    QCOMPARE(desk.devices.commands.size(), 1);
    QCOMPARE(desk.devices.commands[0].camera, desk.cam);
    // The function's name is passed on unchanged as the command's name.
    QCOMPARE(desk.devices.commands[0].name, function);
    QCOMPARE(desk.devices.commands[0].speed, speed);
}

void ControlFunctionsTest::virtualInputs()
{
    CameraDesk desk;
    // Four settings that differ from their defaults. The trigger, the tally number and the address
    // must not reach the virtual input, while the volume must.
    desk.trigger(desk.cam, QStringLiteral("OnCompletion"), QStringLiteral("Fade"));
    desk.item(desk.cam).tallyNumber = 7;
    desk.item(desk.cam).ptzAddress = QStringLiteral("10.0.0.9");
    desk.item(desk.cam).volume = 42;
    // Checks inside the lambda return from the lambda alone, so after a failure here the failure
    // is recorded but the test goes on to its next line.
    auto create = [&desk](const QString& input) {
        const FunctionResult r = desk.call(QStringLiteral("PTZCreateVirtualInput"), input);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.message, successMessage());
    };
    create(QString());  // the preview input, Cam
    desk.devices.position = PtzPosition{false, 1, 2, 3};  // stored as valid all the same
    create(QStringLiteral("Cam"));
    QCOMPARE(desk.state().inputs.size(), 6);
    // Copies, not references: the list grows again below and the stored items are changed, while
    // the later checks still need the keys and positions as they were created.
    const InputItem first = desk.state().inputs[4];
    const InputItem second = desk.state().inputs[5];
    QCOMPARE(first.title, QStringLiteral("Cam - PTZ 1"));
    QCOMPARE(second.title, QStringLiteral("Cam - PTZ 2"));
    // The new input becomes the last added one, so a caller can go on to address it.
    QCOMPARE(desk.engine.lastAddedKey(), second.key);
    QVERIFY(first.key != desk.cam && first.key != second.key);
    QCOMPARE(first.ptzVirtualOf, desk.cam);
    QCOMPARE(first.ptzPosition, (PtzPosition{true, 10, 20, 30}));
    QCOMPARE(second.ptzPosition, (PtzPosition{true, 1, 2, 3}));
    QCOMPARE(first.ptzDevice, QStringLiteral("Sony CGI PTZ"));
    QVERIFY(first.triggers.isEmpty());
    // The tally number 7, the address and the speed 0.3 are back at their defaults, 1, empty and
    // 0.5.
    QCOMPARE(first.tallyNumber, 1);
    QVERIFY(first.ptzAddress.isEmpty());
    QCOMPARE(first.ptzSpeed, 0.5);
    QCOMPARE(first.volume, 42.0);  // the camera's other settings copied
    QCOMPARE(first.type, desk.item(desk.cam).type);

    // Made from a virtual input: a copy of the camera, numbered on.
    create(QStringLiteral("Cam - PTZ 1"));
    QCOMPARE(desk.state().inputs[6].title, QStringLiteral("Cam - PTZ 3"));
    QCOMPARE(desk.state().inputs[6].ptzVirtualOf, desk.cam);

    // Moving by index goes in input-list order; by the input to its own position.
    QVERIFY(desk.call(QStringLiteral("PTZMoveToVirtualInputPositionByIndex"), QStringLiteral("Cam"), " 1").ok);
    QCOMPARE(desk.devices.moves.last().first, desk.cam);
    QCOMPARE(desk.devices.moves.last().second, second.ptzPosition);
    // Three virtual inputs exist, with indexes 0 to 2, so 3 is the first one beyond.
    QCOMPARE(desk.call(QStringLiteral("PTZMoveToVirtualInputPositionByIndex"), QStringLiteral("Cam"), "3").message,
             QStringLiteral("Input 4 has no PTZ virtual input 3."));
    // Number 5 is the first virtual input, right after the four inputs the desk starts with. The
    // move goes to that input's stored position.
    QVERIFY(desk.call(QStringLiteral("PTZMoveToVirtualInputPosition"), QStringLiteral("5")).ok);
    QCOMPARE(desk.devices.moves.last().second, first.ptzPosition);
    // A position never stored: the devices' refusal comes back.
    desk.item(first.key).ptzPosition = PtzPosition();
    QCOMPARE(desk.call(QStringLiteral("PTZMoveToVirtualInputPosition"), QStringLiteral("5")).message,
             QStringLiteral("The PTZ virtual input has no stored position."));

    // Update stores the camera's position now.
    desk.devices.position = PtzPosition{false, -5, 6, 7};
    // The devices report the position as not valid, as they did at the second creation, and it is
    // again stored as valid with the coordinates
    QVERIFY(desk.call(QStringLiteral("PTZUpdateVirtualInput"), QStringLiteral("5")).ok);
    QCOMPARE(desk.item(first.key).ptzPosition, (PtzPosition{true, -5, 6, 7}));

    // A camera name with place markers of its own keeps them.
    desk.item(desk.cam).title = QStringLiteral("Cam %1");
    // If the title and the number were filled in one after the other, the title's own %1 would be
    // taken for a place marker and replaced by the number. The number goes on to 4 although the
    // earlier inputs still carry the camera's old title.
    create(QStringLiteral("Cam %1"));
    QCOMPARE(desk.state().inputs.last().title, QStringLiteral("Cam %1 - PTZ 4"));
}

// Closing a camera leaves its virtual inputs in the list, so four inputs remain: A, B, C and the
// virtual one, whose link now leads nowhere. Each function that needs the camera has to notice
// this.
void ControlFunctionsTest::virtualInputOfAClosedCamera()
{
    CameraDesk desk;
    QVERIFY(desk.call(QStringLiteral("PTZCreateVirtualInput"), QStringLiteral("Cam")).ok);
    QVERIFY(desk.call(QStringLiteral("RemoveInput"), QStringLiteral("Cam")).ok);
    QCOMPARE(desk.state().inputs.size(), 4);
    // The value "0" is valid both as a speed and as an index, so a refusal can't be put down to
    // the value.
    for (const char* function : {"PTZMoveUp", "PTZCreateVirtualInput", "PTZUpdateVirtualInput",
                                 "PTZMoveToVirtualInputPosition", "PTZMoveToVirtualInputPositionByIndex"}) {
        const FunctionResult r = desk.call(QString::fromLatin1(function), QStringLiteral("Cam - PTZ 1"), "0");
        QCOMPARE(r.message, QStringLiteral("The camera input of this PTZ virtual input was closed."));
    }
    // The refused PTZCreateVirtualInput must not have added an input.
    QCOMPARE(desk.state().inputs.size(), 4);
}

QTEST_GUILESS_MAIN(ControlFunctionsTest)
#include "tst_controlfunctions.moc"
