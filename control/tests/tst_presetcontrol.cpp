// The control elements of preset files: what a new production writes, a
// write-read round trip of every record, the read rules (defaults, clamps,
// dropped elements), and the engine's side: the preset's scripts and
// activators before the earlier own ones, play lists taken, a running list
// stopped.
#include "control/controlarea.h"
#include "control/presetcontrol.h"
#include "engine/preset/presetdata.h"
#include "engine/preset/presetxml.h"
#include "engine/tests/enginefixture.h"

#include <QRegularExpression>
#include <QTest>

using namespace tolv;

namespace {

// Registers the control area as the one area these tests run with. engineTakesThePreset later
// fetches it back through engine.area, which would give nothing had this not run before its engine
// was made.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<control::ControlArea>(context); }});
}

// Handed by pointer to both the writer and the reader, so the two sides agree on the control
// elements. It is const and shared by every test here.
const control::PresetSection kSection;

QByteArray written(const PresetData& data)
{
    return preset::write(data, {&kSection});
}

// Calls qVerify directly because the QVERIFY macro returns without a value, which a function with
// a result can't do. A failed read is recorded and an empty preset comes back; the caller then
// runs on, so a caller that indexes into inputs should check their number first.
PresetData readBack(const QByteArray& bytes)
{
    PresetData data;
    QString error;
    if (!QTest::qVerify(preset::read(bytes, &data, &error, {&kSection}), "read", qPrintable(error), __FILE__,
                        __LINE__))
        return PresetData();
    return data;
}

// A preset whose inputs element holds one Colour input with the given
// elements, followed by the given production elements.
QByteArray presetWith(const QString& inputElements, const QString& production = QString())
{
    // An empty preset goes through the real writer to get the surrounding document, so the tests
    // need not spell out the root element and the other sections.
    const QByteArray frame = written(PresetData());
    QString text = QString::fromUtf8(frame);
    // The two-argument form of arg fills both places in one pass, so a percent sign in the given
    // elements is not taken for a place of its own. The key is new on each call, which means a
    // test can't foresee it.
    const QString input = QStringLiteral("<inputs><input type=\"Colour\" key=\"%1\" title=\"C\">%2</input></inputs>")
                              .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), inputElements);
    // Matches the empty inputs element in its short and its long form. The dot has to match line
    // breaks as well, because the writer spreads a filled element over several lines. In the
    // replacement text a backslash before a digit would be read as a captured group.
    text.replace(QRegularExpression(QStringLiteral("<inputs\\s*/>|<inputs>.*</inputs>"),
                                    QRegularExpression::DotMatchesEverythingOption),
                 input);
    // The production's own control sections go, the test's come in their place.
    text.replace(QRegularExpression(QStringLiteral("<scripts\\s*/>.*</playLists>"),
                                    QRegularExpression::DotMatchesEverythingOption),
                 production);
    return text.toUtf8();
}

} // namespace

// The slots need no shared fixture: each one builds its own preset data or its own engine, so they
// can run in any order.
class PresetControlTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void newProductionWritesEmptySections();
    void defaultsWriteNothing();
    void roundTrip();
    // Qt Test pairs this with readRules by the _data suffix and runs readRules once for each row.
    // Renaming one without the other breaks the pairing.
    void readRules_data();
    void readRules();
    void productionSections();
    void engineTakesThePreset();
};

void PresetControlTest::newProductionWritesEmptySections()
{
    test::Rig rig;
    rig.engine.newProduction();
    const QString text = QString::fromUtf8(rig.engine.presetContent());
    // indexOf gives -1 for a section that is missing, so the comparisons of positions below check
    // presence and order together.
    const qsizetype scripts = text.indexOf(QLatin1String("<scripts/>"));
    const qsizetype activators = text.indexOf(QLatin1String("<activators/>"));
    // The literal holds the line breaks, the indentation and the order of the attributes, so a
    // change in the writer's layout fails here as well as a change in content.
    const qsizetype lists = text.indexOf(
        QLatin1String("<playLists>\n  <playList name=\"Default\" loop=\"False\" beginFromSelected=\"False\" "
                      "clearOverlays=\"False\" manual=\"False\"/>\n </playLists>"));
    QVERIFY2(scripts > text.indexOf(QLatin1String("<shortcuts")), qPrintable(text));
    QVERIFY2(scripts > 0 && activators > scripts && lists > activators, qPrintable(text));
    // Searched without the closing bracket, so the element is found whatever attributes follow its
    // name.
    QVERIFY(!text.contains(QLatin1String("<trigger")));
    QVERIFY(!text.contains(QLatin1String("<tally")));
    QVERIFY(!text.contains(QLatin1String("<ptz")));
}

// Checks that per-input elements are left out while their fields are at the defaults, and that a
// single changed field brings back the element with its other attributes written out too.
void PresetControlTest::defaultsWriteNothing()
{
    PresetData data;
    InputItem item;
    item.key = QUuid::createUuid();
    item.type = InputType::Colour;
    data.inputs = {item};
    const QByteArray bytes = written(data);
    QVERIFY(!bytes.contains("<trigger"));
    QVERIFY(!bytes.contains("<tally"));
    QVERIFY(!bytes.contains("<ptz"));

    // One field off its default is enough for its element.
    data.inputs[0].tallyNumber = 2;
    data.inputs[0].ptzZoomSpeed = 0.25;
    const QByteArray changed = written(data);
    // The port is still empty yet is written beside the number. The same holds for ptz below:
    // device None and speed 0.5 are defaults, and the pan, tilt and zoom attributes stay away
    // because no position is stored.
    QVERIFY(changed.contains("<tally comPort=\"\" number=\"2\"/>"));
    QVERIFY(changed.contains("<ptz device=\"None\" address=\"\" speed=\"0.5\" zoomSpeed=\"0.25\" "
                             "alwaysShowPreviewImage=\"False\"/>"));
}

void PresetControlTest::roundTrip()
{
    PresetData data;
    InputItem cam;
    cam.key = QUuid::createUuid();
    cam.type = InputType::Camera;
    cam.title = QStringLiteral("Cam");
    // Leaves delay, duration, mix and enabled unset, so the text check further down also pins
    // their defaults: 0, 500, 1 and True.
    InputTrigger t1;
    t1.event = QStringLiteral("OnOverlayIn");
    t1.function = QStringLiteral("OverlayInput1In");
    t1.input = QStringLiteral("3");
    InputTrigger t2;
    t2.event = QStringLiteral("OnPlaybackTime");
    // A quote, angle brackets and an ampersand all need escaping inside an XML attribute; the
    // comparison after reading proves that they come back unchanged.
    t2.value = QStringLiteral("a\"b<c>&d");
    t2.delay = 250;
    t2.mix = 3;
    t2.enabled = false;
    t2.time = 1500;
    t2.fromNetwork = true;
    cam.triggers = {t1, t2};
    cam.tallyPort = QStringLiteral("/dev/ttyUSB0");
    cam.tallyNumber = 12;
    cam.ptzDevice = QStringLiteral("Sony VISCA over IP");
    cam.ptzAddress = QStringLiteral("192.168.0.90");
    cam.ptzSpeed = 0.3;
    cam.ptzZoomSpeed = 1.0;
    cam.ptzAlwaysShowPreviewImage = true;
    // Starts as a copy of the first camera, so it must get a key of its own. Its triggers are
    // cleared to keep the counts and positions in the text checks below tied to the first camera.
    InputItem virtualCam = cam;
    virtualCam.key = QUuid::createUuid();
    virtualCam.triggers.clear();
    virtualCam.ptzVirtualOf = cam.key;
    // A negative pan and a zoom of 0 are real values here: the valid flag, not a nonzero number,
    // says that a position is stored.
    virtualCam.ptzPosition = PtzPosition{true, -1200, 340, 0};
    data.inputs = {cam, virtualCam};

    control::ControlPart part;
    ScriptDef script;
    script.name = QStringLiteral("Intro");
    // An XML reader turns raw line breaks and tabs in an attribute into spaces. The mixed line
    // endings, the tab and the Korean text therefore show that the code comes through the encoding
    // byte for byte.
    script.code = QStringLiteral("API.Function('Cut');\n// 시작 \"now\"\r\n\ttab");
    // Reading marks scripts as the preset's, so the mark is set here to give the part written and
    // the part read back the same value.
    script.fromPreset = true;
    ScriptDef lines;
    lines.name = QStringLiteral("Lines");
    lines.language = QStringLiteral("WebScripting");
    lines.fromPreset = true;
    part.scripts = {script, lines};
    ActivatorDef activator;
    activator.event = QStringLiteral("Overlay2");
    activator.input = QStringLiteral("2");
    activator.inputByNumber = true;
    activator.channel = 9;
    activator.noteFrom = 36;
    activator.noteTo = 40;
    activator.device = QStringLiteral("APC mini");
    activator.fromPreset = true;
    part.activators = {activator};
    PlayList news;
    news.name = QStringLiteral("News");
    news.loop = true;
    news.manual = true;
    PlayListItem item;
    item.input = cam.key;
    item.startEnabled = false;
    // Larger than 32 bits can hold (the unsigned limit is 4294967295), so a start narrowed to an
    // int anywhere on the way would come back changed.
    item.start = 5000000000LL;
    item.duration = 2000;
    item.transition = QStringLiteral("Wipe");
    // Zero differs from the default of 500, so it has to be written and read as a real value and
    // not be taken for a missing one.
    item.transitionDuration = 0;
    item.display = QStringLiteral("Overlay4");
    // The second item is left wholly at its defaults. Its null input is expected as an empty
    // attribute in the text check below.
    news.items = {item, PlayListItem()};
    part.playLists = {PlayList(), news};
    // Puts the part into the preset data, where the section finds it when writing. It has to come
    // before written().
    control::setControlPart(data, part);

    const QByteArray bytes = written(data);
    QVERIFY2(bytes.contains("<trigger event=\"OnOverlayIn\" function=\"OverlayInput1In\" input=\"3\" duration=\"500\" "
                            "delay=\"0\" value=\"\" mix=\"1\" enabled=\"True\"/>"),
             bytes.constData());
    // Time and fromNetwork follow enabled only where they are off their defaults; the first
    // trigger's element, checked above, ends at enabled.
    QVERIFY(bytes.contains("enabled=\"False\" time=\"1500\" fromNetwork=\"True\"/>"));
    // One occurrence in the whole file: the second trigger of the first camera. The other trigger
    // leaves the attribute out, and the virtual camera has no triggers.
    QCOMPARE(bytes.count("fromNetwork"), 1);
    QVERIFY(bytes.contains("<playListItem input=\"\" startEnabled=\"True\" start=\"0\" duration=\"0\" "
                           "transition=\"Cut\" transitionDuration=\"500\" display=\"Normal\"/>"));
    QVERIFY(!bytes.contains("시작"));  // the code is Base64
    // The first match lies in the first camera, the one input with triggers, so the order checked
    // next is the order inside that input.
    const qsizetype trigger = bytes.indexOf("<trigger");
    QVERIFY(trigger < bytes.indexOf("<tally") && bytes.indexOf("<tally") < bytes.indexOf("<ptz"));

    const PresetData back = readBack(bytes);
    QCOMPARE(back.inputs.size(), 2);
    QCOMPARE(back.inputs[0].triggers, cam.triggers);
    QCOMPARE(back.inputs[0].tallyPort, cam.tallyPort);
    QCOMPARE(back.inputs[0].tallyNumber, 12);
    QCOMPARE(back.inputs[0].ptzDevice, cam.ptzDevice);
    QCOMPARE(back.inputs[0].ptzAddress, cam.ptzAddress);
    QCOMPARE(back.inputs[0].ptzSpeed, 0.3);
    QCOMPARE(back.inputs[0].ptzZoomSpeed, 1.0);
    QVERIFY(back.inputs[0].ptzAlwaysShowPreviewImage);
    // The first camera had no position and must not gain one from reading, for instance a valid
    // 0,0,0.
    QVERIFY(!back.inputs[0].ptzPosition.valid);
    QCOMPARE(back.inputs[1].ptzVirtualOf, cam.key);
    QCOMPARE(back.inputs[1].ptzPosition, virtualCam.ptzPosition);
    // Compares scripts, activators and play lists in one go, including their order.
    QCOMPARE(control::controlPart(back), part);
}

void PresetControlTest::readRules_data()
{
    QTest::addColumn<QString>("elements");
    // The first word also tells readRules which part of the input to describe: triggers, tally or
    // ptz. Any other text is taken as the description of a single trigger that was kept.
    QTest::addColumn<QString>("expected");  // what the input reads as, in a few words

    QTest::newRow("no event: dropped") << "<trigger function=\"Cut\"/>" << "triggers 0";
    QTest::newRow("not a trigger event: dropped") << "<trigger event=\"OnSunrise\"/>" << "triggers 0";
    // The event is trimmed, matched without regard to case and given its present name. The missing
    // function reads as Fade; 45000 comes down to 30000, mix 0 goes up to 1, and the negative
    // duration and time become 0.
    QTest::newRow("older name, clamps and defaults")
        << "<trigger event=\" onvideocallconnected\" delay=\"45000\" mix=\"0\" duration=\"-3\" time=\"-1\" "
           "enabled=\"no\"/>"
        << "OnCallConnected Fade delay 30000 mix 1 duration 0 time 0 enabled 0";
    // An empty function stays empty, unlike a missing one, hence the two spaces in the expected
    // text. An empty enabled counts as true, and the unreadable duration falls back to 500 instead
    // of being clamped.
    QTest::newRow("empty attributes") << "<trigger event=\"OnCompletion\" function=\"\" enabled=\"\" duration=\"x\"/>"
                                      << "OnCompletion  delay 0 mix 1 duration 500 time 0 enabled 1";
    QTest::newRow("tally number below 1") << "<tally comPort=\"COM3\" number=\"0\"/>" << "tally COM3 1";
    // Out of range and unreadable are treated differently: 1.7 is clamped to 1, while abc gives
    // the default 0.5.
    QTest::newRow("ptz speeds clamped and unreadable")
        << "<ptz device=\"Test PTZ\" speed=\"1.7\" zoomSpeed=\"abc\"/>" << "ptz Test PTZ 1 0.5 invalid";
    // Device names are matched exactly, unlike trigger events, so this one reads as None. The
    // speed is still taken from the element: -2 becomes 0.
    QTest::newRow("ptz device in another case") << "<ptz device=\"test ptz\" speed=\"-2\"/>"
                                                << "ptz None 0 0.5 invalid";
    // Pan decides whether there is a position at all. Tilt 5 and zoom 6 are dropped without it,
    // while in the next row pan alone is enough and the other two read as 0.
    QTest::newRow("ptz position without pan") << "<ptz tilt=\"5\" zoom=\"6\"/>" << "ptz None 0.5 0.5 invalid";
    QTest::newRow("ptz position with pan only") << "<ptz pan=\"-7\"/>" << "ptz None 0.5 0.5 -7,0,0";
}

void PresetControlTest::readRules()
{
    QFETCH(QString, elements);
    QFETCH(QString, expected);

    const PresetData data = readBack(presetWith(elements));
    // Has to come before the index below, since a failed read gives a preset without inputs.
    QCOMPARE(data.inputs.size(), 1);
    const InputItem& i = data.inputs[0];
    // Stays empty if no branch applies, for example when a trigger that should be kept was
    // dropped. The comparison at the end then fails instead of the index going out of range.
    QString seen;
    if (expected.startsWith(QLatin1String("triggers"))) {
        seen = QStringLiteral("triggers %1").arg(i.triggers.size());
    } else if (expected.startsWith(QLatin1String("tally"))) {
        seen = QStringLiteral("tally %1 %2").arg(i.tallyPort).arg(i.tallyNumber);
    } else if (expected.startsWith(QLatin1String("ptz"))) {
        const PtzPosition& p = i.ptzPosition;
        // Numbers are formatted in their shortest form, so a speed of 1.0 appears as 1 in the
        // expected texts.
        seen = QStringLiteral("ptz %1 %2 %3 %4")
                   .arg(i.ptzDevice)
                   .arg(i.ptzSpeed)
                   .arg(i.ptzZoomSpeed)
                   .arg(p.valid ? QStringLiteral("%1,%2,%3").arg(p.pan).arg(p.tilt).arg(p.zoom)
                                : QStringLiteral("invalid"));
    } else if (i.triggers.size() == 1) {
        const InputTrigger& t = i.triggers[0];
        seen = QStringLiteral("%1 %2 delay %3 mix %4 duration %5 time %6 enabled %7")
                   .arg(t.event, t.function)
                   .arg(t.delay)
                   .arg(t.mix)
                   .arg(t.duration)
                   .arg(t.time)
                   .arg(int(t.enabled));
    }
    QCOMPARE(seen, expected);
}

void PresetControlTest::productionSections()
{
    // Without control sections: one empty Default list, no scripts.
    const control::ControlPart none = control::controlPart(readBack(presetWith(QString())));
    // The part read from a file without these sections equals a default-built one, so the single
    // Default list comes from the type's own defaults.
    QCOMPARE(none, control::ControlPart());

    // An empty playLists section leaves no list in the data.
    QVERIFY(control::controlPart(readBack(presetWith(QString(), QStringLiteral("<playLists/>")))).playLists.isEmpty());

    // Place 1 is the script code and place 2 the item's key. Play list items stand beside their
    // list, not inside it, so an item belongs to the playList element read last before it.
    const QString production = QStringLiteral(
        "<trigger event=\"OnCompletion\"/><tally number=\"4\"/><ptz device=\"Test PTZ\"/>"
        "<scripts><script code=\"%1\"/><script name=\"\" code=\"eA==\"/><script name=\"Bad\" code=\"!!\"/></scripts>"
        "<activators><activator channel=\"0\" noteFrom=\"200\"/></activators>"
        "<playListItem input=\"{%2}\" start=\"-20\" duration=\"abc\" transition=\"wipe\" transitionDuration=\"-1\" "
        "display=\"Overlay99\" startEnabled=\"false\"/>"
        "<playLists><playList name=\"A\" loop=\"TRUE\"/><playListItem input=\"nokey\"/>"
        "<playList/><playListItem start=\"12\"/></playLists>");
    const QUuid key = QUuid::createUuid();
    const QByteArray code = QStringLiteral("x = 1; // 한").toUtf8().toBase64();
    const PresetData data = readBack(
        presetWith(QString(), production.arg(QString::fromLatin1(code), key.toString(QUuid::WithoutBraces))));
    const control::ControlPart part = control::controlPart(data);

    // Two of three remain. A missing name is filled in as Script1, an empty name drops the script,
    // and a script whose code is not valid Base64 is kept under its name.
    QCOMPARE(part.scripts.size(), 2);
    QCOMPARE(part.scripts[0].name, QStringLiteral("Script1"));
    QCOMPARE(part.scripts[0].language, QStringLiteral("JavaScript"));
    QCOMPARE(part.scripts[0].code, QStringLiteral("x = 1; // 한"));
    QVERIFY(part.scripts[0].fromPreset);
    QCOMPARE(part.scripts[1].name, QStringLiteral("Bad"));
    QCOMPARE(part.activators.size(), 1);
    QCOMPARE(part.activators[0].channel, 1);
    // Clamped from 200 to the top of the range. The file gives no noteTo, and it reads as 127 too,
    // so the range stays in order.
    QCOMPARE(part.activators[0].noteFrom, 127);
    QCOMPARE(part.activators[0].noteTo, 127);
    QCOMPARE(part.activators[0].event, QStringLiteral("Input"));
    QVERIFY(part.activators[0].fromPreset);

    // The item before the section joined the Default list, which the section replaced.
    QCOMPARE(part.playLists.size(), 2);
    QCOMPARE(part.playLists[0].name, QStringLiteral("A"));
    // True and false are read without regard to case: TRUE here, and false in lower case for
    // startEnabled further down.
    QVERIFY(part.playLists[0].loop);
    QCOMPARE(part.playLists[0].items.size(), 1);
    // An input that is not a key leaves the item in place with a null input; the item is not
    // dropped.
    QVERIFY(part.playLists[0].items[0].input.isNull());
    QCOMPARE(part.playLists[1].name, QStringLiteral("Default"));
    QCOMPARE(part.playLists[1].items.size(), 1);
    QCOMPARE(part.playLists[1].items[0].start, 12);

    // Outside an input, trigger, tally and ptz are taken and change nothing.
    QCOMPARE(data.inputs[0].triggers.size(), 0);
    QCOMPARE(data.inputs[0].tallyNumber, 1);
    QCOMPARE(data.inputs[0].ptzDevice, QStringLiteral("None"));

    // Item attributes: clamps and texts taken unchanged.
    const PresetData early = readBack(presetWith(QString(), production.section(QStringLiteral("<playLists>"), 0, 0)
                                                                .arg(QString::fromLatin1(code),
                                                                     key.toString(QUuid::WithoutBraces))));
    // This preset was cut off before its playLists section, so nothing replaced the Default list
    // and the early item can still be seen on it.
    const QList<PlayList> lists = control::controlPart(early).playLists;
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists[0].items.size(), 1);
    const PlayListItem& item = lists[0].items[0];
    QCOMPARE(item.input, key);
    QCOMPARE(item.start, 0);
    // Unreadable text gives 0 here, and the negative transition duration below gives 0 as well,
    // not its default of 500.
    QCOMPARE(item.duration, 0);
    // Kept in lower case as it stands in the file. Like the display Overlay99 below, it is not
    // checked against known names on reading.
    QCOMPARE(item.transition, QStringLiteral("wipe"));
    QCOMPARE(item.transitionDuration, 0);
    QCOMPARE(item.display, QStringLiteral("Overlay99"));
    QVERIFY(!item.startEnabled);
}

void PresetControlTest::engineTakesThePreset()
{
    test::Desk desk;
    auto* area = desk.engine.area<control::ControlArea>();
    QVERIFY(area);
    // Two scripts that differ in their mark: this one is the operator's and must outlast every
    // load, the other belongs to the old preset and must go with it.
    ScriptDef own;
    own.name = QStringLiteral("Own");
    ScriptDef old;
    old.name = QStringLiteral("OldShow");
    old.fromPreset = true;
    area->setScripts({own, old});
    ActivatorDef ownActivator;
    ownActivator.device = QStringLiteral("Own");
    area->setActivators({ownActivator});
    int scriptSignals = 0;
    // Connected after the scripts were set above, so the count covers what loading does.
    connect(&desk.engine, &Engine::scriptsChanged, this, [&scriptSignals] { ++scriptSignals; });

    // A list runs with an overlay item on air.
    QVERIFY(desk.call(QStringLiteral("PlayListAddItem"), QStringLiteral("A")).ok);
    QVERIFY(desk.call(QStringLiteral("PlayListSetItem"), QString(), QStringLiteral("0|Display=Overlay2")).ok);
    QVERIFY(desk.call(QStringLiteral("StartPlayList")).ok);
    // Needed for the checks after loading: without a running list, finding it stopped would prove
    // nothing.
    QVERIFY(desk.state().playListRunning);

    // The production's own entries go into the preset, and all its play lists.
    PresetData saved = desk.engine.presetData();
    control::ControlPart part = control::controlPart(saved);
    // The operator's own script and activator lack the preset mark and so stay out of the saved
    // file.
    QCOMPARE(part.scripts, QList<ScriptDef>{old});
    QVERIFY(part.activators.isEmpty());
    QCOMPARE(part.playLists, desk.state().playLists);

    ScriptDef show;
    show.name = QStringLiteral("Show");
    ActivatorDef showActivator;
    showActivator.device = QStringLiteral("Show");
    PlayList news;
    news.name = QStringLiteral("News");
    part.scripts = {show};
    part.activators = {showActivator};
    part.playLists = {news};
    control::setControlPart(saved, part);
    // The show script and activator were not marked by hand. Loading has to mark them, or a later
    // load could not tell them from the operator's.
    desk.engine.loadPresetData(saved, QString());

    QCOMPARE(area->scripts().size(), 2);
    QCOMPARE(area->scripts()[0].name, QStringLiteral("Show"));
    QVERIFY(area->scripts()[0].fromPreset);
    QCOMPARE(area->scripts()[1], own);
    QCOMPARE(area->activators().size(), 2);
    QCOMPARE(area->activators()[0].device, QStringLiteral("Show"));
    QVERIFY(area->activators()[0].fromPreset);
    QCOMPARE(area->activators()[1], ownActivator);
    // One signal for the whole load, although an old script left and a new one came in.
    QCOMPARE(scriptSignals, 1);
    const SwitcherState& s = desk.state();
    QVERIFY(!s.playListRunning);
    // The running item and the overlay it held are both reset, so no index into the replaced list
    // is left behind.
    QCOMPARE(s.onAirItem, -1);
    QCOMPARE(s.playListOverlay, -1);
    QCOMPARE(s.playLists, QList<PlayList>{news});

    // A preset a caller on the network opened brings no scripts or
    // activators of its own (its play lists it does); the operator's stay.
    PresetData held = saved;
    held.elsewhereOnly = true;
    desk.engine.loadPresetData(held, QString());
    // The Show script from the load before is gone as well: the held preset clears the earlier
    // preset's entries although it adds none.
    QCOMPARE(area->scripts(), QList<ScriptDef>{own});
    QCOMPARE(area->activators(), QList<ActivatorDef>{ownActivator});
    QCOMPARE(desk.state().playLists, QList<PlayList>{news});

    // A preset with no list keeps a fresh Default; a new production drops the preset's scripts.
    part.playLists.clear();
    control::setControlPart(saved, part);
    desk.engine.loadPresetData(saved, QString());
    // The part still carries the Show script here, so the load brings it back, and the new
    // production below has something to drop.
    QCOMPARE(desk.state().playLists, QList<PlayList>{PlayList()});
    desk.engine.newProduction();
    QCOMPARE(area->scripts(), QList<ScriptDef>{own});
}

// Runs the slots under an application without a GUI and calls initMain before that application is
// created. The moc include after it is needed because the class with Q_OBJECT is declared in this
// source file.
QTEST_GUILESS_MAIN(PresetControlTest)
#include "tst_presetcontrol.moc"
