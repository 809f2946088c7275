// The live pen functions on an engine with a manual clock: AddInput of live
// pen inputs with their options and refusals, the one rule that finds the
// target input, drawing whole strokes from text, the tool, colour, laser,
// width, fade and switch functions, backgrounds, freezing and live video,
// drawing mode and the window toggle, and drawings kept while a removal can
// be undone; an untrusted caller's strokes bounded as a hand draws.
#include "livepen/tests/studio.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::livepen;

namespace {

// The test production, with its functions called by name.
struct Studio : livepen::test::Studio {
    using livepen::test::Studio::Studio;

    // Null until something has created a drawing for this key: find() only looks it up, while
    // document(), used in the last test, makes one.
    std::shared_ptr<Document> drawing(const QUuid& key) { return runtime().find(key); }
    std::shared_ptr<Document> drawing() { return drawing(board); }

    // Goes through the engine's dispatch with plain text, so each call also covers the name
    // lookup, the choice of the target input and the parsing of the Value. The refusal text comes
    // back in the result's message.
    FunctionResult call(const QString& function, const QString& input = QString(), const QString& value = QString())
    {
        return engine.dispatch(function, input, value);
    }
    // A function on the board.
    FunctionResult onBoard(const QString& function, const QString& value = QString())
    {
        // Input numbers are positions in the list counted from 1. The studio starts with the
        // camera as 1, the colour as 2 and the board as 3, so "3" means the board only while
        // nothing before it is removed and it is still in the list.
        return call(function, QStringLiteral("3"), value);
    }
    // The keys in list order. Tests compare this list before and after a call, which shows an
    // added input, a changed order and a refusal that left something behind.
    QList<QUuid> keys() const
    {
        QList<QUuid> list;
        for (const InputItem& input : engine.state().inputs)
            list.append(input.key);
        return list;
    }
};

} // namespace

// Each test function builds its own studio or rig, so no strokes, pen settings or undo steps pass
// from one to the next, and a function with a _data partner starts afresh for each row. Calls go
// in as text through the engine; results are read back from the pen settings, the drawing and the
// signals of the engine and the runtime.
class LivePenFunctionsTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::livepen::test::installStudioAreas(); }

private slots:
    void registeredWithoutTransitionFlag();
    void addsLivePenInputs_data();
    void addsLivePenInputs();
    void addInputTakesTheSettingsSwitches();
    void addInputRefusals_data();
    void addInputRefusals();
    void otherKindsPassOn();
    void findsTheTarget();
    void draws_data();
    void draws();
    void drawLeavesTheInputsPen();
    void untrustedStrokesAreBounded_data();
    void untrustedStrokesAreBounded();
    void undoRedoAndClear();
    void toolsReturnToTheLastTool();
    void laser_data();
    void laser();
    void width_data();
    void width();
    void fadeAndSwitches();
    void background();
    void freezeRefusals();
    void freezesAPicture();
    void freezeToggle();
    void drawingModeSignals();
    void windowToggle();
    void removedDrawingKeptForUndo();
};

void LivePenFunctionsTest::registeredWithoutTransitionFlag()
{
    const Studio s;
    // AddInput stands first and the live pen functions follow in the order in which they must be
    // registered. A new function goes in its place here, since the comparison below is by order as
    // well as by name.
    const QStringList names{"AddInput",           "LivePenClear",        "LivePenUndo",       "LivePenRedo",
                            "LivePenDraw",        "LivePenTool",         "LivePenLaser",      "LivePenColour",
                            "LivePenColor",       "LivePenWidth",        "LivePenFade",       "LivePenPressure",
                            "LivePenSmoothing",   "LivePenSaveDrawing",  "LivePenBackground", "LivePenFreeze",
                            "LivePenLive",        "LivePenFreezeToggle", "LivePenDrawingOn",  "LivePenDrawingOff",
                            "LivePenDrawingOnOff", "LivePenWindowShowHide"};
    QCOMPARE(s.engine.registrationErrors(), QStringList());
    const QStringList all = s.engine.functionNames();
    // The 21 names after AddInput must stand together, starting at LivePenClear. AddInput is left
    // out of this comparison and only looked up by name below, so its own place in the registry is
    // free.
    const qsizetype first = all.indexOf(QStringLiteral("LivePenClear"));
    QCOMPARE(all.mid(first, names.size() - 1), names.mid(1));
    for (const QString& name : names) {
        // The registry is searched with the lower-case name, and the entry found must still carry
        // the spelling listed above.
        const FunctionEntry* entry = s.engine.findRegistryEntry(name.toLower());
        QVERIFY2(entry, qPrintable(name));
        QCOMPARE(entry->name, name);
        QVERIFY2(!entry->transition, qPrintable(name));
    }
}

void LivePenFunctionsTest::addsLivePenInputs_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("fade");
    QTest::addColumn<bool>("saveDrawing");
    // Held as a number because the keys are made anew for each studio; the test turns it into a
    // key once the studio exists.
    QTest::addColumn<int>("background");  // input number, 0 = none

    const QColor red(255, 59, 71);
    // The title an input gets when the Value gives none.
    const QString name = displayName();
    QTest::newRow("Telestrator") << "Telestrator" << name << red << 6.0 << 0 << false << 0;
    QTest::newRow("livepen") << " livepen " << name << red << 6.0 << 0 << false << 0;
    // Option names are matched in any case, as "colour" shows. A colour of one digit is a palette
    // number counted from 1, so 3 is palette().at(2), and Background=2 is the second input of the
    // list.
    QTest::newRow("every option") << "LivePen|Title=Board|colour=3|Width=12|Fade=5|SaveDrawing=On|Background=2"
                                  << "Board" << palette().at(2) << 12.0 << 5 << true << 2;
    // The empty part between the two bars is skipped, and Title without a value keeps the default
    // title instead of setting an empty one. SaveDrawing without a value is refused, as a row of
    // the refusals shows.
    QTest::newRow("empty part and value") << "Telestrator||Title" << name << red << 6.0 << 0 << false << 0;
    QTest::newRow("Background=None") << "Telestrator|Background=None" << name << red << 6.0 << 0 << false << 0;
    // Spaces around the bars and the equals signs are trimmed, Name stands for Title and Color for
    // Colour. The hexadecimal parts 10, 20 and 30 are 16, 32 and 48, and 0 counts as False.
    QTest::newRow("spaces, Name, Color")
        << "TELESTRATOR | name = Wall | Color = #102030 | width = 1.5 | SAVEDRAWING=0" << "Wall" << QColor(16, 32, 48)
        << 1.5 << 0 << false << 0;
}

void LivePenFunctionsTest::addsLivePenInputs()
{
    QFETCH(QString, value);
    Studio s;
    // Both places are filled first, because an input added to an empty production would take them,
    // as the next test shows.
    s.state().program = s.camera;
    s.state().preview = s.colour;
    const QList<QUuid> before = s.keys();
    QSignalSpy inputs(&s.engine, &Engine::inputsChanged);
    const FunctionResult result = s.call(QStringLiteral("AddInput"), QString(), value);
    QVERIFY2(result.ok, qPrintable(result.message));
    // One announcement for the whole addition, however many options the Value sets.
    QCOMPARE(inputs.size(), 1);
    const QList<QUuid> after = s.keys();
    QCOMPARE(after.size(), before.size() + 1);
    // The new input goes to the end, so the numbers of the inputs already there do not shift.
    QCOMPARE(after.mid(0, before.size()), before);
    const QUuid key = after.last();
    QCOMPARE(s.engine.lastAddedKey(), key);
    QVERIFY(!s.runtime().find(key));  // no drawing until something asks for one

    const InputItem& item = s.item(key);
    QCOMPARE(item.type, InputType::LivePen);
    QTEST(item.title, "title");
    QTEST(item.livePen.colour, "colour");
    QTEST(item.livePen.width, "width");
    QTEST(int(item.livePen.fade), "fade");
    QTEST(item.livePen.saveDrawing, "saveDrawing");
    // Number 2 becomes before.at(1). The list from before the call is used, and 0 stands for a
    // null key.
    QFETCH(int, background);
    QCOMPARE(item.livePen.background, background ? before.at(background - 1) : QUuid());
    // Without a Tool option both the tool and the tool to return to start as the pen.
    QCOMPARE(item.livePen.tool, Tool::Pen);
    QCOMPARE(item.livePen.lastTool, Tool::Pen);
    QVERIFY(item.livePen.pressure && item.livePen.smoothing && !item.livePen.frozen);
    // Programme and preview are taken: they stay.
    QCOMPARE(s.engine.state().program, s.camera);
    QCOMPARE(s.engine.state().preview, s.colour);
}

void LivePenFunctionsTest::addInputTakesTheSettingsSwitches()
{
    tolv::Settings settings;
    // Two of the four switches are off and two are on, so a value that is the same for every new
    // input could not pass the check below.
    settings.options.autoPlayActive = false;
    settings.options.autoRestartActive = true;
    settings.options.autoPausePreview = true;
    settings.audio.autoMixing = false;
    // A plain rig starts with no inputs, unlike the studio, so the input added here is the first
    // of its production.
    tolv::test::Rig rig(settings);
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Telestrator|Tool=Laser")).ok);
    const QUuid key = rig.engine.lastAddedKey();
    const InputItem& item = rig.item(key);
    // Each setting must arrive in its own field: 'auto play' and 'auto mixing' off, 'auto restart'
    // and 'auto pause' on.
    QVERIFY(!item.autoPlay && item.autoRestart && item.autoPause && !item.audioAuto);
    // Tool sets only the tool.
    QCOMPARE(item.livePen.tool, Tool::Laser);
    // AddInput writes the tool alone, so lastTool keeps the pen and switching the laser off later
    // has a drawing tool to go back to.
    QCOMPARE(item.livePen.lastTool, Tool::Pen);
    // In an empty production the input goes on programme and preview.
    QCOMPARE(rig.engine.state().program, key);
    QCOMPARE(rig.engine.state().preview, key);
}

// Each row gives a Value with one bad part and the exact message. The ranges are tested one step
// outside their ends, 0 and 65 for the width and -1 and 61 for the fade.
void LivePenFunctionsTest::addInputRefusals_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("width 0") << "Telestrator|Width=0" << "Width must be 1-64.";
    QTest::newRow("width 65") << "Telestrator|Width=65" << "Width must be 1-64.";
    QTest::newRow("width abc") << "Telestrator|Width=abc" << "Width must be 1-64.";
    QTest::newRow("fade 61") << "Telestrator|Fade=61" << "Fade must be 0-60 seconds.";
    QTest::newRow("fade -1") << "Telestrator|Fade=-1" << "Fade must be 0-60 seconds.";
    // The fade is in whole seconds, so a fraction is refused, not rounded.
    QTest::newRow("fade 2.5") << "Telestrator|Fade=2.5" << "Fade must be 0-60 seconds.";
    QTest::newRow("SaveDrawing") << "Telestrator|SaveDrawing" << "SaveDrawing must be True or False.";
    // A switch takes True, On or 1 and False, Off or 0 in any case; "yes" is not among them.
    QTest::newRow("SaveDrawing=yes") << "Telestrator|SaveDrawing=yes" << "SaveDrawing must be True or False.";
    QTest::newRow("Foo=1") << "Telestrator|Foo=1" << "Unknown Telestrator option: Foo";
    QTest::newRow("tool") << "Telestrator|Tool=Brush" << "Unknown tool: Brush";
    // A palette number goes from 1 to 9, so 10 is neither a number of the palette nor a colour.
    QTest::newRow("colour") << "Telestrator|Colour=10" << "Invalid colour: 10";
    QTest::newRow("background") << "Telestrator|Background=9" << "Input not found: 9";
    // The title before the bad width is valid, so this row shows that a later failure leaves no
    // half-made input in the list.
    QTest::newRow("after a good option") << "LivePen|Title=Board|Width=65" << "Width must be 1-64.";
}

void LivePenFunctionsTest::addInputRefusals()
{
    QFETCH(QString, value);
    Studio s;
    const QList<QUuid> before = s.keys();
    QSignalSpy inputs(&s.engine, &Engine::inputsChanged);
    const FunctionResult result = s.call(QStringLiteral("AddInput"), QString(), value);
    QVERIFY(!result.ok);
    QTEST(result.message, "message");
    // A refusal must come before anything is added: the list is the same, no signal went out and
    // the engine names no added input. The studio's own three inputs do not count as added.
    QCOMPARE(s.keys(), before);
    QCOMPARE(inputs.size(), 0);
    QVERIFY(s.engine.lastAddedKey().isNull());
}

void LivePenFunctionsTest::otherKindsPassOn()
{
    Studio s;
    // AddInput is shared with the other kinds of input. A Value whose kind is not a live pen one
    // must reach the engine's own handling unchanged, with its own options.
    const FunctionResult colour = s.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#c03070"));
    QVERIFY2(colour.ok, qPrintable(colour.message));
    QCOMPARE(s.item(s.engine.lastAddedKey()).type, InputType::Colour);
    QCOMPARE(s.item(s.engine.lastAddedKey()).colour, QColor(0xc0, 0x30, 0x70));
    // The kind is matched as a whole word, so one letter too many is not taken for a Telestrator,
    // and the refusal comes from the engine's general AddInput.
    const FunctionResult unknown = s.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Telestrators|x"));
    QVERIFY(!unknown.ok);
    QCOMPARE(unknown.message, QStringLiteral("Input type not supported yet: Telestrators"));
    // The studio's three inputs and the colour; the unknown kind added nothing.
    QCOMPARE(s.keys().size(), 4);
}

void LivePenFunctionsTest::findsTheTarget()
{
    Studio s;
    // Becomes input 4, and the next one input 5, both behind the board in the list.
    const QUuid second = s.add(QStringLiteral("Second"), InputType::LivePen);
    const QUuid third = s.add(QStringLiteral("Third"), InputType::LivePen);
    // The target is the input whose fade the call sets.
    const auto target = [&s](const QString& input) -> QUuid {
        // Every fade goes back to 0 first, so a 7 left by an earlier call cannot be mistaken for
        // the answer of this one.
        for (InputItem& item : s.state().inputs)
            item.livePen.fade = 0;
        // 7 lies inside the range 0 to 60, so a refusal can only be about the target; it is
        // returned as a null key, which equals none of the expected ones.
        if (!s.call(QStringLiteral("LivePenFade"), input, QStringLiteral("7")).ok)
            return QUuid();
        for (const InputItem& item : s.engine.state().inputs) {
            if (item.livePen.fade == 7)
                return item.key;
        }
        return QUuid();
    };

    // Preview a camera, programme a live pen input, overlay 3 on air with another.
    s.state().preview = s.camera;
    // The preview holds a camera and is passed over. The programme then wins over the overlay,
    // although that one is on air with a live pen input too.
    s.state().program = second;
    s.state().overlays[2].key = third;
    s.state().overlays[2].state = OverlayChannel::On;
    QCOMPARE(target(QString()), second);
    // A live pen input on preview comes first.
    s.state().preview = third;
    QCOMPARE(target(QString()), third);
    // Then the overlay channels on air, from 16 down; one only loaded on preview does not count.
    s.state().preview = s.camera;
    s.state().program = s.colour;
    // Now channel 1 is on air with Second, channel 3 with Third, and channel 6 holds the board on
    // preview only. Counting down, 6 is skipped and 3 comes before 1, so the answer is Third.
    s.state().overlays[0].key = second;
    s.state().overlays[0].state = OverlayChannel::On;
    s.state().overlays[5].key = s.board;
    s.state().overlays[5].state = OverlayChannel::Preview;
    QCOMPARE(target(QString()), third);
    // With channel 3 off the search goes on down to channel 1. Its key is still set, so it is the
    // state and not the key that decides.
    s.state().overlays[2].state = OverlayChannel::Off;
    QCOMPARE(target(QString()), second);
    // Then the first live pen input of the list.
    s.state().overlays[0].state = OverlayChannel::Off;
    // The board is input 3, ahead of Second at 4 and Third at 5.
    QCOMPARE(target(QString()), s.board);
    // A named input.
    QCOMPARE(target(QStringLiteral("Third")), third);
    // An input can be named by title, by number with spaces around it, or by the text of its key.
    QCOMPARE(target(QStringLiteral(" 4 ")), second);
    QCOMPARE(target(third.toString()), third);

    // The Value is a valid fade, so the refusal is about the input alone, and the message repeats
    // the number without its spaces.
    const FunctionResult camera = s.call(QStringLiteral("LivePenFade"), QStringLiteral(" 1 "), QStringLiteral("7"));
    QCOMPARE(camera.message, QStringLiteral("Input 1 is not a Telestrator (Live Pen) input."));
    const FunctionResult missing = s.call(QStringLiteral("LivePenFade"), QStringLiteral("Nobody"), QStringLiteral("7"));
    QCOMPARE(missing.message, QStringLiteral("Input not found: Nobody"));
    // The target comes before the function's own checks.
    QCOMPARE(s.call(QStringLiteral("LivePenFade"), QStringLiteral("1"), QStringLiteral("99")).message,
             QStringLiteral("Input 1 is not a Telestrator (Live Pen) input."));

    tolv::test::Rig empty;
    empty.add(QStringLiteral("Camera"), InputType::Camera);
    // LivePenClear needs no Value, so the lack of a live pen input is the only thing left to
    // refuse.
    const FunctionResult none = empty.engine.dispatch(QStringLiteral("LivePenClear"));
    QVERIFY(!none.ok);
    QCOMPARE(none.message, QStringLiteral("There is no Telestrator (Live Pen) input."));
}

void LivePenFunctionsTest::draws_data()
{
    // The Value is "Tool;Colour;Width" followed by the points; an empty field takes the setting of
    // the input. For a refused row the last two columns are fillers that the test does not read.
    QTest::addColumn<QString>("value");
    QTest::addColumn<Tool>("inputTool");
    QTest::addColumn<QString>("message");  // empty for success
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<QList<Point>>("points");

    const QString pattern = QStringLiteral("Value must be \"Tool;Colour;Width;x,y;x,y;...\".");
    const QString notEraser = QStringLiteral("LivePenDraw draws strokes and shapes (not the eraser or the laser).");
    const QList<Point> none;
    // A line keeps the first and the last point, so the middle one of the three is dropped. The
    // third number of a point is its pressure, and -1 means that none was given.
    QTest::newRow("line of three points") << "Line;;;0.1,0.1;0.5,0.5;0.9,0.9" << Tool::Pen << QString() << Tool::Line
                                          << QList<Point>{{0.1f, 0.1f, -1, 0}, {0.9f, 0.9f, -1, 0}};
    // A shape needs two points, while a pen stroke needs at least one.
    QTest::newRow("line of one point") << "Line;;;0.5,0.5" << Tool::Pen << "Not enough points for Line." << Tool::Pen
                                       << none;
    // The empty parts at the end are skipped, which leaves a stroke of no points. The row after
    // next... "pattern" differs: it stops after the width and has no place for points at all.
    QTest::newRow("pen without points") << "Pen;;;;" << Tool::Pen << "Not enough points for Pen." << Tool::Pen << none;
    QTest::newRow("pattern") << "Pen;red;4" << Tool::Pen << pattern << Tool::Pen << none;
    QTest::newRow("eraser") << "Eraser;;;0.1,0.1" << Tool::Pen << notEraser << Tool::Pen << none;
    QTest::newRow("laser") << " laser ;;;0.1,0.1" << Tool::Pen << notEraser << Tool::Pen << none;
    // The empty tool field takes the tool of the input, here the laser, so the refusal holds for a
    // tool that the Value does not name.
    QTest::newRow("input's tool laser") << ";;;0.1,0.1" << Tool::Laser << notEraser << Tool::Pen << none;
    QTest::newRow("invalid point") << "Pen;;;2,0.5" << Tool::Pen << "Invalid point: 2,0.5 (x,y[,pressure], 0..1)"
                                   << Tool::Pen << none;
    QTest::newRow("one field") << "Pen;;;0.5" << Tool::Pen << "Invalid point: 0.5 (x,y[,pressure], 0..1)"
                               << Tool::Pen << none;
    QTest::newRow("four fields") << "Pen;;;0.5,0.5,1,1" << Tool::Pen
                                 << "Invalid point: 0.5,0.5,1,1 (x,y[,pressure], 0..1)" << Tool::Pen << none;
    QTest::newRow("pressure not a number") << "Pen;;;0.5,0.5,hard" << Tool::Pen
                                           << "Invalid point: 0.5,0.5,hard (x,y[,pressure], 0..1)" << Tool::Pen << none;
    // Pressure belongs to each point and is not carried on to the next: 0.7 for the first, -1 for
    // the second. The empty part between them is skipped.
    QTest::newRow("pressure on the first point only")
        << "Pen;;;0.1,0.2,0.7;;0.3,0.4" << Tool::Pen << QString() << Tool::Pen
        << QList<Point>{{0.1f, 0.2f, 0.7f, 0}, {0.3f, 0.4f, -1, 0}};
    // Points may lie off the picture by up to half its size, from -0.5 to 1.5 with both ends
    // included, and spaces around the numbers are dropped.
    QTest::newRow("edges of the range") << "Highlighter;;;-0.5,1.5; 1.5 , -0.5 " << Tool::Pen << QString()
                                        << Tool::Highlighter
                                        << QList<Point>{{-0.5f, 1.5f, -1, 0}, {1.5f, -0.5f, -1, 0}};
    QTest::newRow("unknown tool") << "Brush;;;0.1,0.1" << Tool::Pen << "Unknown tool: Brush" << Tool::Pen << none;
    QTest::newRow("invalid colour") << "Pen;mauve;;0.1,0.1" << Tool::Pen << "Invalid colour: mauve" << Tool::Pen
                                    << none;
    QTest::newRow("width 65") << "Pen;;65;0.1,0.1" << Tool::Pen << "Width must be 1-64." << Tool::Pen << none;
    // A rectangle keeps two corners like the line: the first point and the last, without the one
    // at 0.4,0.4.
    QTest::newRow("the input's tool") << ";;;0.2,0.2;0.4,0.4;0.8,0.3" << Tool::Rectangle << QString()
                                      << Tool::Rectangle
                                      << QList<Point>{{0.2f, 0.2f, -1, 0}, {0.8f, 0.3f, -1, 0}};
}

void LivePenFunctionsTest::draws()
{
    QFETCH(QString, value);
    QFETCH(Tool, inputTool);
    QFETCH(QString, message);
    Studio s;
    // Set directly on the input, without LivePenTool, so that the row's tool is in place and no
    // signal is counted yet.
    s.pen().tool = inputTool;
    s.pen().pressure = true;
    // The stroke takes its start from this clock, so the exact value can be checked below.
    s.clock->set(5000);
    QSignalSpy changed(&s.runtime(), &Runtime::changed);
    const FunctionResult result = s.onBoard(QStringLiteral("LivePenDraw"), value);
    QCOMPARE(result.message, message.isEmpty() ? QStringLiteral("Function completed successfully.") : message);
    QCOMPARE(result.ok, message.isEmpty());
    const std::shared_ptr<Document> drawing = s.drawing();
    if (!result.ok) {
        // A refusal may or may not have created the drawing; what counts is that no stroke is in
        // it and nobody was told of a change.
        QVERIFY(!drawing || drawing->strokes.isEmpty());
        QCOMPARE(changed.size(), 0);
        return;
    }
    // The whole stroke is announced once, not point by point, and the signal carries the key of
    // the input.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<QUuid>(), s.board);
    QCOMPARE(drawing->strokes.size(), 1);
    const Stroke& stroke = drawing->strokes.constFirst();
    QTEST(stroke.tool, "tool");
    QTEST(stroke.points, "points");
    // A stroke from text arrives complete, so it is closed at once and needs no later call to end
    // it.
    QVERIFY(stroke.finished);
    QCOMPARE(stroke.start, 5000);
    QCOMPARE(drawing->aspect, 16.0 / 9.0);
    // One undo step for the stroke, whatever its number of points.
    QCOMPARE(drawing->undoStack.size(), 1);
}

void LivePenFunctionsTest::drawLeavesTheInputsPen()
{
    tolv::Settings settings;
    // A square output, so that its aspect of 1 cannot be confused with the 16:9 of the test above.
    settings.display.outputSize = QSize(1080, 1080);
    Studio s(settings);
    const livepen::Settings before = s.pen();
    // Tool, colour and width are all given in the Value. They go into the stroke alone, and the
    // input's pen is compared as a whole with the copy taken before.
    QVERIFY(s.onBoard(QStringLiteral("LivePenDraw"), QStringLiteral("Arrow;2;20;0.1,0.1;0.6,0.6")).ok);
    QCOMPARE(s.pen(), before);
    const Stroke& stroke = s.drawing()->strokes.constFirst();
    QCOMPARE(stroke.colour, palette().at(1));
    QCOMPARE(stroke.width, 20.0f);
    // The drawing takes the output's aspect.
    QCOMPARE(s.drawing()->aspect, 1.0);
}

namespace {

// The Value of a LivePenDraw stroke: "pen N", N points close together (a
// hand's stroke, some 4 pixels of length a point); "zigzag N", N points
// from edge to edge (some 1,700 pixels a point); "line N", a line given
// by that zigzag.
QString strokeValue(const QString& kind)
{
    // The word before the space picks the form and the number after it the count of points.
    const QString shape = kind.section(QLatin1Char(' '), 0, 0);
    const int count = kind.section(QLatin1Char(' '), 1, 1).toInt();
    // The two empty parts are the colour and the width, left to the input. With one point the
    // result reads "Pen;;;0.3000,0.2000".
    QStringList parts{shape == QLatin1String("line") ? QStringLiteral("Line") : QStringLiteral("Pen"), QString(),
                      QString()};
    for (int i = 0; i < count; ++i) {
        // A pen stroke runs in rows of 100 points. Point 250 is the 50th step of the third row: x
        // is 0.3 + 0.1 = 0.4 and y is 0.2 + 0.01 = 0.21. The other forms jump between 0.05 for
        // even and 0.95 for odd points.
        const double x = shape == QLatin1String("pen") ? 0.3 + 0.002 * (i % 100) : (i % 2 ? 0.95 : 0.05);
        const double y = shape == QLatin1String("pen") ? 0.2 + 0.005 * (i / 100) : 0.5;
        // Four fixed decimals keep neighbouring points apart, since they differ by 0.002.
        parts << QStringLiteral("%1,%2").arg(x, 0, 'f', 4).arg(y, 0, 'f', 4);
    }
    return parts.join(QLatin1Char(';'));
}

} // namespace

void LivePenFunctionsTest::untrustedStrokesAreBounded_data()
{
    // Steps "<peer> <ms later> <stroke>", the peer "-" a trusted caller;
    // each step's message, empty for success.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("messages");
    const QString full = InkBounds::strokeFullText();
    const QString longer = InkBounds::strokeLongText();
    const QString fast = InkBounds::tooFastText();
    QTest::newRow("a hand's stroke") << QStringList{"10.0.0.2 0 pen 3000"} << QStringList{""};
    // One point over the limit of 10,000. Its length stays within the other limit: a row is some
    // 400 pixels forward and as much back, about 80,000 for 100 rows, so the count alone is the
    // reason for the refusal.
    QTest::newRow("10,001 points") << QStringList{"10.0.0.2 0 pen 10001"} << QStringList{full};
    // 99 jumps of some 1,700 pixels make about 168,000, well over the 100,000 allowed, with only
    // 100 points.
    QTest::newRow("a zigzag across the picture") << QStringList{"10.0.0.2 0 zigzag 100"} << QStringList{longer};
    // The same zigzag as in the row above, but a line keeps only two of its points, so the length
    // of the path given does not count.
    QTest::newRow("a shape's points are no ink") << QStringList{"10.0.0.2 0 line 100"} << QStringList{""};
    // The second stroke comes at the same moment and is refused. 1,500 ms at 2,000 points a second
    // are worth 3,000 points, just what the third stroke needs.
    QTest::newRow("faster than a hand") << QStringList{"10.0.0.2 0 pen 3000", "10.0.0.2 0 pen 3000",
                                                       "10.0.0.2 1500 pen 3000"}
                                        << QStringList{"", fast, ""};
    // The second peer has drawn nothing yet and is still refused, so the points of all untrusted
    // peers are counted together as well. 500 ms later 1,000 points of that pace are free again
    // and its stroke passes.
    QTest::newRow("every peer within the pace of all")
        << QStringList{"10.0.0.2 0 pen 3000", "10.0.0.3 0 pen 3000", "10.0.0.3 500 pen 3000"}
        << QStringList{"", fast, ""};
    // Both refusals are about the stroke itself and take nothing from the pace, so 4,000 points
    // pass at the same moment.
    QTest::newRow("a refused stroke costs no pace")
        << QStringList{"10.0.0.2 0 pen 10001", "10.0.0.2 0 zigzag 100", "10.0.0.2 0 pen 4000"}
        << QStringList{full, longer, ""};
    // A trusted caller meets none of the three limits. Its points are not counted against the
    // others either: the untrusted stroke at the end still passes.
    QTest::newRow("trusted callers as before")
        << QStringList{"- 0 pen 10001", "- 0 zigzag 100", "- 0 pen 4000", "10.0.0.2 0 pen 4000"}
        << QStringList{"", "", "", ""};
}

void LivePenFunctionsTest::untrustedStrokesAreBounded()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, messages);
    // The pages' words.
    QCOMPARE(InkBounds::strokeFullText(), QStringLiteral("The stroke is full: at most 10000 points a stroke."));
    // The rows take their messages from these same functions, so only the literal words here would
    // show a change of wording.
    QCOMPARE(InkBounds::strokeLongText(), QStringLiteral("The stroke is full: at most 100000 pixels long."));
    QCOMPARE(InkBounds::tooFastText(), QStringLiteral("Too many points: at most 2000 a second."));
    Studio s;
    s.clock->set(5000);
    qsizetype drawn = 0;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QStringList step = steps.at(i).split(QLatin1Char(' '));
        // The milliseconds of a step count from the step before, not from the start.
        s.clock->set(s.clock->now() + step.at(1).toInt());
        FunctionCall call;
        // The call is built by hand, because the studio's helper has no place for the peer and the
        // trust that the limits depend on.
        call.function = QStringLiteral("LivePenDraw");
        call.input = QStringLiteral("3");
        call.value = strokeValue(step.mid(2).join(QLatin1Char(' ')));
        // The flag is what marks a caller as untrusted. A trusted call leaves the peer empty.
        call.untrustedPeer = step.at(0) != QLatin1String("-");
        call.peer = call.untrustedPeer ? step.at(0) : QString();
        const FunctionResult result = s.engine.dispatch(call);
        const QString& message = messages.at(i);
        QCOMPARE(result.message, message.isEmpty() ? QStringLiteral("Function completed successfully.") : message);
        QCOMPARE(result.ok, message.isEmpty());
        // A refused stroke leaves the drawing as it was.
        drawn += result.ok;
        // The drawing must exist by now even when the first stroke of the row was refused, since
        // it is read without a check for null. The count grows by one for each accepted stroke
        // only.
        QCOMPARE(s.drawing()->strokes.size(), drawn);
    }
}

void LivePenFunctionsTest::undoRedoAndClear()
{
    Studio s;
    // With nothing drawn yet, undo and redo are refused with a message of their own, while
    // clearing an empty drawing succeeds and ignores its Value.
    QCOMPARE(s.onBoard(QStringLiteral("LivePenUndo")).message, QStringLiteral("Nothing to undo."));
    QCOMPARE(s.onBoard(QStringLiteral("LivePenRedo")).message, QStringLiteral("Nothing to redo."));
    QVERIFY(s.onBoard(QStringLiteral("LivePenClear"), QStringLiteral("ignored")).ok);
    QVERIFY(s.onBoard(QStringLiteral("LivePenDraw"), QStringLiteral("Pen;;;0.1,0.1;0.2,0.2")).ok);
    QVERIFY(s.onBoard(QStringLiteral("LivePenDraw"), QStringLiteral("Pen;;;0.5,0.1;0.6,0.2")).ok);

    // The spies start after the two strokes, so their counts cover only the five calls that
    // follow.
    QSignalSpy state(&s.engine, &Engine::stateChanged);
    QSignalSpy changed(&s.runtime(), &Runtime::changed);
    // Clearing is a step like a stroke. The count of strokes goes 2, 0 by the clear, 2 and 1 by
    // the undos, then 2 and 0 by the redos, the last of which clears again.
    QVERIFY(s.onBoard(QStringLiteral("LivePenClear")).ok);
    QCOMPARE(s.drawing()->strokeCount(), 0);
    QVERIFY(s.onBoard(QStringLiteral("LivePenUndo")).ok);
    QCOMPARE(s.drawing()->strokeCount(), 2);
    QVERIFY(s.onBoard(QStringLiteral("LivePenUndo")).ok);
    QCOMPARE(s.drawing()->strokeCount(), 1);
    QVERIFY(s.onBoard(QStringLiteral("LivePenRedo")).ok);
    QCOMPARE(s.drawing()->strokeCount(), 2);
    QVERIFY(s.onBoard(QStringLiteral("LivePenRedo")).ok);
    QCOMPARE(s.drawing()->strokeCount(), 0);
    QCOMPARE(changed.size(), 5);
    // The engine may announce its state more often than once a call, so this is a lower bound,
    // while the runtime's signal is counted exactly.
    QVERIFY(state.size() >= 5);
    // A refusal announces nothing.
    QCOMPARE(s.onBoard(QStringLiteral("LivePenRedo")).message, QStringLiteral("Nothing to redo."));
    QCOMPARE(changed.size(), 5);
}

void LivePenFunctionsTest::toolsReturnToTheLastTool()
{
    Studio s;
    // "circle" is another name for the ellipse. A drawing tool is stored in lastTool as well as in
    // tool.
    QVERIFY(s.onBoard(QStringLiteral("LivePenTool"), QStringLiteral("circle")).ok);
    QCOMPARE(s.pen().tool, Tool::Ellipse);
    QCOMPARE(s.pen().lastTool, Tool::Ellipse);
    QVERIFY(s.onBoard(QStringLiteral("LivePenTool"), QStringLiteral("Eraser")).ok);
    QCOMPARE(s.pen().tool, Tool::Eraser);
    // The eraser is not stored as the last tool, so the ellipse stays there to return to.
    QCOMPARE(s.pen().lastTool, Tool::Ellipse);
    // Choosing a colour makes sense only for a tool that draws, so it also leaves the eraser for
    // lastTool.
    QVERIFY(s.onBoard(QStringLiteral("LivePenColour"), QStringLiteral("2")).ok);
    QCOMPARE(s.pen().colour, palette().at(1));
    QCOMPARE(s.pen().tool, Tool::Ellipse);
    // The colour alone leaves a drawing tool as it is.
    QVERIFY(s.onBoard(QStringLiteral("LivePenColor"), QStringLiteral("#00ff00")).ok);
    QCOMPARE(s.pen().colour, QColor(0, 255, 0));
    QCOMPARE(s.pen().tool, Tool::Ellipse);

    QCOMPARE(s.onBoard(QStringLiteral("LivePenTool"), QStringLiteral("Brush")).message,
             QStringLiteral("Value must be Pen, Highlighter, Arrow, Line, Ellipse, Rectangle, Eraser or Laser."));
    QCOMPARE(s.onBoard(QStringLiteral("LivePenColour"), QStringLiteral("10")).message,
             QStringLiteral("Value must be #RRGGBB, a palette number 1-9 or a palette name."));
    // Neither refused Value may touch the pen, so tool and colour are those from before the two
    // calls.
    QCOMPARE(s.pen().tool, Tool::Ellipse);
    QCOMPARE(s.pen().colour, QColor(0, 255, 0));
}

void LivePenFunctionsTest::laser_data()
{
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<Tool>("lastTool");
    QTest::addColumn<QString>("value");
    QTest::addColumn<Tool>("newTool");
    QTest::addColumn<Tool>("newLastTool");

    // Turning the laser on stores the drawing tool in use as the last tool: the arrow replaces the
    // pen.
    QTest::newRow("on from a drawing tool") << Tool::Arrow << Tool::Pen << "True" << Tool::Laser << Tool::Arrow;
    QTest::newRow("toggle on") << Tool::Arrow << Tool::Pen << "" << Tool::Laser << Tool::Arrow;
    // The eraser is no tool to return to, so the line stored before it is kept.
    QTest::newRow("on from the eraser") << Tool::Eraser << Tool::Line << "on" << Tool::Laser << Tool::Line;
    // Already on: the laser must not be stored as its own last tool, or turning it off would have
    // nothing to go back to.
    QTest::newRow("on while on") << Tool::Laser << Tool::Line << "1" << Tool::Laser << Tool::Line;
    // A Value of spaces counts as empty and toggles.
    QTest::newRow("toggle off") << Tool::Laser << Tool::Line << " " << Tool::Line << Tool::Line;
    // With the laser itself as last tool there is no drawing tool to restore, so the pen is taken,
    // and lastTool stays as it was.
    QTest::newRow("off to Pen when lastTool is the laser") << Tool::Laser << Tool::Laser << "False" << Tool::Pen
                                                           << Tool::Laser;
    // Turning off a laser that is not on must not take the eraser away.
    QTest::newRow("off while off") << Tool::Eraser << Tool::Line << "OFF" << Tool::Eraser << Tool::Line;
}

void LivePenFunctionsTest::laser()
{
    QFETCH(Tool, tool);
    QFETCH(Tool, lastTool);
    QFETCH(QString, value);
    Studio s;
    s.pen().tool = tool;
    s.pen().lastTool = lastTool;
    QSignalSpy changed(&s.runtime(), &Runtime::changed);
    QVERIFY(s.onBoard(QStringLiteral("LivePenLaser"), value).ok);
    QTEST(s.pen().tool, "newTool");
    QTEST(s.pen().lastTool, "newLastTool");
    // One signal for each accepted call, also in the rows where tool and lastTool stay the same.
    QCOMPARE(changed.size(), 1);

    QCOMPARE(s.onBoard(QStringLiteral("LivePenLaser"), QStringLiteral("maybe")).message,
             QStringLiteral("Value must be True or False (empty = toggle)."));
}

void LivePenFunctionsTest::width_data()
{
    QTest::addColumn<QString>("value");
    // 0 can mark a refusal because no accepted Value gives a width below 1.
    QTest::addColumn<double>("width");  // 0: refused
    // The pen starts at 6 and a sign makes the Value a step: +2 gives 8. -10 would give -4 and is
    // held at 1, so a negative number is never read as a width.
    QTest::newRow("+2") << "+2" << 8.0;
    QTest::newRow("-10") << "-10" << 1.0;
    QTest::newRow("-2.5") << " -2.5 " << 3.5;
    // Here a width outside the range is held at its end, 64 or 1, whereas AddInput and LivePenDraw
    // refuse it.
    QTest::newRow("100") << "100" << 64.0;
    QTest::newRow("12.5") << "12.5" << 12.5;
    QTest::newRow("0") << "0" << 1.0;
    QTest::newRow("abc") << "abc" << 0.0;
    // Infinity parses as a number but is refused, not held at 64, with a sign or without.
    QTest::newRow("inf") << "inf" << 0.0;
    QTest::newRow("+inf") << "+inf" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void LivePenFunctionsTest::width()
{
    QFETCH(QString, value);
    QFETCH(double, width);
    Studio s;
    const FunctionResult result = s.onBoard(QStringLiteral("LivePenWidth"), value);
    if (width == 0) {
        QCOMPARE(result.message, QStringLiteral("Value must be a width 1-64 or +n / -n."));
        // The refused Value leaves the width at the starting 6.
        QCOMPARE(s.pen().width, 6.0);
    } else {
        QVERIFY(result.ok);
        QCOMPARE(s.pen().width, width);
    }
}

void LivePenFunctionsTest::fadeAndSwitches()
{
    Studio s;
    QVERIFY(s.onBoard(QStringLiteral("LivePenFade"), QStringLiteral(" 60 ")).ok);
    QCOMPARE(s.pen().fade, 60);
    // Both ends of the range are overstepped by one; a fraction, a word and an empty Value are
    // refused as well, since the fade has no toggle.
    for (const char* bad : {"61", "-1", "2.5", "x", ""}) {
        QCOMPARE(s.onBoard(QStringLiteral("LivePenFade"), QLatin1String(bad)).message,
                 QStringLiteral("Value must be 0-60 seconds (0 = off)."));
    }
    QCOMPARE(s.pen().fade, 60);

    // The three switches follow the same rules, so each is listed with its function and its field,
    // and one loop tests them all. Another switch needs only another row.
    const struct {
        const char* function;
        bool livepen::Settings::*field;
    } switches[] = {{"LivePenPressure", &livepen::Settings::pressure},
                    {"LivePenSmoothing", &livepen::Settings::smoothing},
                    {"LivePenSaveDrawing", &livepen::Settings::saveDrawing}};
    for (const auto& entry : switches) {
        const QString function = QLatin1String(entry.function);
        // Read, not assumed, since the switches need not start alike; the empty Value must then
        // give the opposite.
        const bool start = s.pen().*entry.field;
        QVERIFY(s.onBoard(function).ok);
        QCOMPARE(s.pen().*entry.field, !start);
        QVERIFY(s.onBoard(function, QStringLiteral("ON")).ok);
        QVERIFY(s.pen().*entry.field);
        QVERIFY(s.onBoard(function, QStringLiteral("0")).ok);
        QVERIFY(!(s.pen().*entry.field));
        QCOMPARE(s.onBoard(function, QStringLiteral("yes")).message,
                 QStringLiteral("Value must be True or False (empty = toggle)."));
        // The switch was off before the refused Value and must still be off, so "yes" is neither
        // taken as True nor as a toggle.
        QVERIFY(!(s.pen().*entry.field));
    }
}

void LivePenFunctionsTest::background()
{
    Studio s;
    QVERIFY(s.onBoard(QStringLiteral("LivePenBackground"), QStringLiteral("Colour")).ok);
    QCOMPARE(s.pen().background, s.colour);
    // The input named is the board itself. This refusal and the next leave the background set
    // above in place.
    QCOMPARE(s.onBoard(QStringLiteral("LivePenBackground"), QStringLiteral("3")).message,
             QStringLiteral("A Telestrator input cannot be its own background."));
    QCOMPARE(s.onBoard(QStringLiteral("LivePenBackground"), QStringLiteral("7")).message,
             QStringLiteral("Input not found: 7"));
    QCOMPARE(s.pen().background, s.colour);
    QVERIFY(s.onBoard(QStringLiteral("LivePenBackground"), QStringLiteral("none")).ok);
    QVERIFY(s.pen().background.isNull());
    // A background is set again first, so that the empty Value has something to remove; it works
    // like "none".
    QVERIFY(s.onBoard(QStringLiteral("LivePenBackground"), QStringLiteral("1")).ok);
    QVERIFY(s.onBoard(QStringLiteral("LivePenBackground")).ok);
    QVERIFY(s.pen().background.isNull());
}

void LivePenFunctionsTest::freezeRefusals()
{
    Studio s;
    // With the board itself on programme and no background set, an empty Value finds no input to
    // freeze, because an input never freezes itself.
    s.state().program = s.board;
    const FunctionResult nothing = s.onBoard(QStringLiteral("LivePenFreeze"));
    QCOMPARE(nothing.message, QStringLiteral("Value must name the input to freeze."));
    // Naming the board outright gives a message of its own, unlike the case above where it is
    // passed over.
    QCOMPARE(s.onBoard(QStringLiteral("LivePenFreeze"), QStringLiteral("Board")).message,
             QStringLiteral("A Telestrator input cannot freeze itself."));
    QCOMPARE(s.onBoard(QStringLiteral("LivePenFreeze"), QStringLiteral("9")).message,
             QStringLiteral("Input not found: 9"));
    // Neither a frame grabber nor a picture provider: no picture.
    const FunctionResult noPicture = s.onBoard(QStringLiteral("LivePenFreeze"), QStringLiteral("2"));
    QCOMPARE(noPicture.message, QStringLiteral("Input 2 has no picture to freeze."));
    // The provider's null picture is no picture either.
    s.area().setPictureProvider([](const QUuid&) { return QImage(); });
    // The empty Value now means the background, so the message is about input 1 although the call
    // names no input.
    s.pen().background = s.camera;
    QCOMPARE(s.onBoard(QStringLiteral("LivePenFreeze")).message, QStringLiteral("Input 1 has no picture to freeze."));
    // A failed freeze must leave the input live: neither the flag nor a picture may be set.
    QVERIFY(!s.pen().frozen);
    QVERIFY(!s.drawing() || s.drawing()->frozen.isNull());
}

void LivePenFunctionsTest::freezesAPicture()
{
    tolv::Settings settings;
    settings.display.outputSize = QSize(64, 36);
    Studio s(settings);
    // A square picture for an output of 64 by 36, so that scaling with and without the aspect
    // gives different sizes.
    QImage cameraPicture(32, 32, QImage::Format_RGB32);
    cameraPicture.fill(QColor(10, 200, 30));
    QImage colourPicture(64, 36, QImage::Format_RGB32);
    colourPicture.fill(QColor(200, 20, 40));
    // Notes each key the provider is asked for, which shows the input chosen and whether the
    // provider was needed at all.
    QList<QUuid> asked;
    s.area().setPictureProvider([&](const QUuid& key) {
        asked.append(key);
        return key == s.camera ? cameraPicture : key == s.colour ? colourPicture : QImage();
    });

    // Empty Value: the background when it exists, else programme, else preview (never the input itself).
    s.state().program = s.board;
    s.state().preview = s.camera;
    QSignalSpy changed(&s.runtime(), &Runtime::changed);
    QVERIFY(s.onBoard(QStringLiteral("LivePenFreeze")).ok);
    // The programme is the board itself and is passed over, so the camera on preview is asked for,
    // and only once.
    QCOMPARE(asked, QList<QUuid>{s.camera});
    QVERIFY(s.pen().frozen);
    QCOMPARE(s.pen().freezeSource, s.camera);
    // Refers to the image inside the drawing, not to a copy, so the checks on it have to come
    // before the next freeze replaces it.
    const QImage& frozen = s.drawing()->frozen;
    // Scaled to the output size, aspect ignored, premultiplied.
    QCOMPARE(frozen.size(), QSize(64, 36));
    QCOMPARE(frozen.format(), QImage::Format_ARGB32_Premultiplied);
    // With its aspect kept the picture would be 36 by 36, and x = 40 would lie outside it.
    QCOMPARE(frozen.pixelColor(40, 20), QColor(10, 200, 30));
    QCOMPARE(changed.size(), 1);

    // The background goes before programme and preview, although the camera is still on preview.
    // The input is already frozen here, and the new picture simply replaces the old one.
    s.pen().background = s.colour;
    QVERIFY(s.onBoard(QStringLiteral("LivePenFreeze")).ok);
    QCOMPARE(s.pen().freezeSource, s.colour);
    QCOMPARE(s.drawing()->frozen.pixelColor(3, 3), QColor(200, 20, 40));
    // A background that no longer exists gives way to the programme.
    s.pen().background = QUuid::createUuid();
    s.state().program = s.colour;
    QVERIFY(s.onBoard(QStringLiteral("LivePenFreeze")).ok);
    QCOMPARE(s.pen().freezeSource, s.colour);

    // The runtime's frame grabber comes first; the provider only when it gives nothing.
    asked.clear();
    QImage grabbed(64, 36, QImage::Format_ARGB32_Premultiplied);
    grabbed.fill(QColor(0, 0, 255));
    // Gives a picture for the camera only, so the two calls below take the two ways: the grabber
    // alone, then the provider after a null picture.
    s.runtime().frameGrabber = [&](const QUuid& key) { return key == s.camera ? grabbed : QImage(); };
    QVERIFY(s.onBoard(QStringLiteral("LivePenFreeze"), QStringLiteral("Camera")).ok);
    // The provider was not asked at all, and the blue of the grabber's picture shows where the
    // frame came from.
    QVERIFY(asked.isEmpty());
    QCOMPARE(s.drawing()->frozen.pixelColor(3, 3), QColor(0, 0, 255));
    QVERIFY(s.onBoard(QStringLiteral("LivePenFreeze"), QStringLiteral("2")).ok);
    QCOMPARE(asked, QList<QUuid>{s.colour});
    QCOMPARE(s.drawing()->frozen.pixelColor(3, 3), QColor(200, 20, 40));

    // Live: the picture goes, freezeSource stays.
    QVERIFY(s.onBoard(QStringLiteral("LivePenLive"), QStringLiteral("anything")).ok);
    QVERIFY(!s.pen().frozen);
    QVERIFY(s.drawing()->frozen.isNull());
    // The source is kept for reference after going live, while the flag and the picture are
    // cleared together.
    QCOMPARE(s.pen().freezeSource, s.colour);
    // Going live again when nothing is frozen succeeds and is no refusal.
    QVERIFY(s.onBoard(QStringLiteral("LivePenLive")).ok);
}

void LivePenFunctionsTest::freezeToggle()
{
    Studio s;
    QImage picture(16, 9, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Gives a picture for any key, so a refusal below can only come from the Value.
    s.area().setPictureProvider([&](const QUuid&) { return picture; });
    QVERIFY(s.onBoard(QStringLiteral("LivePenFreezeToggle"), QStringLiteral("1")).ok);
    QVERIFY(s.pen().frozen);
    QCOMPARE(s.pen().freezeSource, s.camera);
    QVERIFY(!s.drawing()->frozen.isNull());
    // Frozen: back to live whatever the Value.
    QVERIFY(s.onBoard(QStringLiteral("LivePenFreezeToggle"), QStringLiteral("Nobody")).ok);
    // "Nobody" names no input and would have been refused by a freeze, so the success shows that
    // the Value is not looked up on the way back to live.
    QVERIFY(!s.pen().frozen);
    QVERIFY(s.drawing()->frozen.isNull());
    // Not frozen: exactly LivePenFreeze with the Value, refusals included.
    QCOMPARE(s.onBoard(QStringLiteral("LivePenFreezeToggle"), QStringLiteral("Nobody")).message,
             QStringLiteral("Input not found: Nobody"));
    QVERIFY(!s.pen().frozen);
}

void LivePenFunctionsTest::drawingModeSignals()
{
    Studio s;
    QSignalSpy modes(&s.runtime(), &Runtime::drawingModeChanged);
    QSignalSpy changed(&s.runtime(), &Runtime::changed);
    QSignalSpy state(&s.engine, &Engine::stateChanged);
    // The toggle works on the mode held by the runtime, which starts off: the first call turns it
    // on, the second off, each with one signal that carries the key and the new mode.
    QVERIFY(s.onBoard(QStringLiteral("LivePenDrawingOnOff")).ok);
    QVERIFY(s.runtime().inDrawingMode(s.board));
    QVERIFY(s.onBoard(QStringLiteral("LivePenDrawingOnOff")).ok);
    QVERIFY(!s.runtime().inDrawingMode(s.board));
    QCOMPARE(modes.size(), 2);
    QCOMPARE(modes.at(0), (QVariantList{QVariant::fromValue(s.board), true}));
    QCOMPARE(modes.at(1), (QVariantList{QVariant::fromValue(s.board), false}));

    // The second On and the second Off succeed without a signal, so the total goes from 2 to 3 and
    // then to 4.
    QVERIFY(s.onBoard(QStringLiteral("LivePenDrawingOn")).ok);
    QVERIFY(s.onBoard(QStringLiteral("LivePenDrawingOn")).ok);
    QCOMPARE(modes.size(), 3);
    QVERIFY(s.onBoard(QStringLiteral("LivePenDrawingOff")).ok);
    QVERIFY(s.onBoard(QStringLiteral("LivePenDrawingOff")).ok);
    QCOMPARE(modes.size(), 4);
    // Drawing mode is no part of the drawing, so nothing needs to be painted again.
    QCOMPARE(changed.size(), 0);
    // All six calls announce the engine's state, also the two that changed nothing.
    QVERIFY(state.size() >= 6);
}

void LivePenFunctionsTest::windowToggle()
{
    Studio s;
    QSignalSpy toggles(&s.runtime(), &Runtime::windowToggleRequested);
    QSignalSpy changed(&s.runtime(), &Runtime::changed);
    // Called without an input, so the common rule picks the target, here the board. The function
    // only asks for the toggle by a signal with that key.
    QVERIFY(s.call(QStringLiteral("LivePenWindowShowHide")).ok);
    QCOMPARE(toggles.size(), 1);
    QCOMPARE(toggles.at(0).at(0).value<QUuid>(), s.board);
    QCOMPARE(changed.size(), 0);
    // Asking for the window must not create a drawing.
    QVERIFY(!s.runtime().find(s.board));
}

void LivePenFunctionsTest::removedDrawingKeptForUndo()
{
    Studio s;
    QVERIFY(s.onBoard(QStringLiteral("LivePenDraw"), QStringLiteral("Pen;;;0.1,0.1;0.2,0.2")).ok);
    QVERIFY(s.onBoard(QStringLiteral("LivePenDrawingOn")).ok);
    // Kept to compare pointers: after a removal and its undo it must be the same document, with
    // its strokes and its undo steps, not a copy.
    const std::shared_ptr<Document> drawing = s.drawing();

    QVERIFY(s.call(QStringLiteral("RemoveInput"), QStringLiteral("3")).ok);
    QCOMPARE(s.drawing(), drawing);
    // The engine's own Undo, which brings the input back, not LivePenUndo, which works on strokes.
    QVERIFY(s.call(QStringLiteral("Undo")).ok);
    QCOMPARE(s.drawing(), drawing);
    QCOMPARE(drawing->strokeCount(), 1);
    QCOMPARE(drawing->undoStack.size(), 1);
    QVERIFY(s.runtime().inDrawingMode(s.board));

    // Once the removal leaves the undo list, the drawing goes with its drawing mode.
    QSignalSpy modes(&s.runtime(), &Runtime::drawingModeChanged);
    // The board's removal is the oldest entry of the undo list from here on.
    QVERIFY(s.call(QStringLiteral("RemoveInput"), QStringLiteral("3")).ok);
    // Each round puts one more removal on the list. After kUndoLimit - 1 rounds the list is full
    // with the board's removal still in it, so the drawing must be there after each round.
    for (int i = 0; i < Engine::kUndoLimit - 1; ++i) {
        // With the board gone the list holds two inputs, so the spare becomes input 3 and is the
        // one removed next. The count holds only while adding it takes no undo step.
        s.add(QStringLiteral("Spare"));
        QVERIFY(s.call(QStringLiteral("RemoveInput"), QStringLiteral("3")).ok);
        QVERIFY(s.drawing(s.board));
    }
    // One removal more than the list can hold pushes out the board's, and with it the last way to
    // bring the input back.
    s.add(QStringLiteral("Spare"));
    QVERIFY(s.call(QStringLiteral("RemoveInput"), QStringLiteral("3")).ok);
    // The test still holds its own pointer to the document, so this shows that the runtime has let
    // go of it, not that it is destroyed.
    QVERIFY(!s.drawing(s.board));
    // No signal came while the removal could still be undone; the mode ends once, together with
    // the drawing.
    QCOMPARE(modes.size(), 1);
    QCOMPARE(modes.at(0), (QVariantList{QVariant::fromValue(s.board), false}));

    // A drawing of a live pen input in the list stays; one of no input goes.
    const QUuid other = s.add(QStringLiteral("Other"), InputType::LivePen);
    // document() creates the drawing when there is none, so both keys have one before the cleanup.
    s.runtime().document(other);
    const QUuid stray = QUuid::createUuid();
    s.runtime().document(stray);
    // Announces a change of the inputs, on which the runtime drops the drawings that belong to no
    // input and to no removal that can be undone.
    s.engine.inputsDirty();
    QVERIFY(s.drawing(other));
    QVERIFY(!s.drawing(stray));
}

// Runs without a GUI application, which is enough for QImage and signals. The .moc include has to
// follow because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(LivePenFunctionsTest)
#include "tst_livepenfunctions.moc"
