// Position properties, crops and picture switches, and the layer functions:
// every check and message, which of a bad input and a bad value is reported,
// what a call changes and raises, the pixel properties on the output frame,
// Reset with and without a template position, the layer named by the first
// dynamic value, layer positions JSON, and the animated swaps on the engine's
// manual clock.
#include "engine/tests/enginefixture.h"
#include "video/cpupictures.h"
#include "video/layerpositions.h"
#include "video/positionmath.h"
#include "video/tests/fakeframesource.h"
#include "video/tests/videocalls.h"
#include "video/videoarea.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace tolv;
using test::Check;
using test::Desk;
using test::kNoCheck;
using test::kNothing;
using test::Setup;
using test::videoOf;

namespace {

// Registers a factory list with one entry that builds a VideoArea. QTest calls initMain before it
// creates the application object, so the list is in place before a test slot constructs a Desk.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<video::VideoArea>(context); }});
}

// B is the preview input, the target of calls with an empty Input.
VideoPosition& own(Desk& d)
{
    return d.item(d.b).video.position;
}
// Takes the one-based layer number that the function values use, so layer(d, 3) is layers[2]. n
// must be at least 1: for 0 the cast of -1 to std::size_t would give a huge index.
VideoLayer& layer(Desk& d, int n)
{
    return d.item(d.b).video.layers[std::size_t(n - 1)];
}

// Starts from the default layer position, so fields other than zoom and pan equal what a reset
// layer holds and whole positions can be compared. One zoom value serves both axes.
VideoPosition at(double zoom, double panX, double panY)
{
    VideoPosition p = video::defaultLayerPosition();
    p.zoomX = p.zoomY = zoom;
    p.panX = panX;
    p.panY = panY;
    return p;
}

// Hands out the area's own list by reference, so tests can append to it as well as count it. The
// layer field of an entry counts from 0, unlike the numbers passed to layer().
QList<LayerAnimation>& animations(Desk& d)
{
    return d.engine.area<video::VideoArea>()->layerAnimations();
}

// C's own position and its layer 3, and B's own source rotation, for pasting.
const Setup kPasteSources = [](Desk& d) {
    // C gets a crop and a source rotation of 90, and its layer 3 gets a border. These are the
    // fields that a paste treats differently depending on whether the target is the own position
    // or a layer.
    VideoPosition& c = d.item(d.c).video.position;
    c = at(0.5, 0.25, -0.25);
    c.crop = true;
    c.sourceRotation = 90;
    VideoPosition& c3 = d.item(d.c).video.layers[2].position;
    c3 = at(0.3, -1.0, 1.0);
    c3.border = true;
    c3.borderThickness = 4.0;
    // B's 180 differs from C's 90 and from 0, so a paste that keeps, copies or clears the rotation
    // gives three distinct results.
    own(d).sourceRotation = 180;
};

} // namespace

// calls_data fills a table and calls runs once per row with a fresh Desk, so no row sees another
// row's changes. The remaining slots cover what one call per row cannot show: sequences of calls,
// drawn pixels and the passing of time.
class LayerFunctionsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void fourReals();
    void calls_data();
    void calls();
    void switchesReachThePicture();
    void rotate90GoesRound();
    void layerOnOffTwice();
    void setLayerAnimated();
    void setLayerAnimatedWithoutMove();
    void swapLayerAnimated();
};

// Checks the parser for four comma-separated numbers on its own, without an engine call.
void LayerFunctionsTest::fourReals()
{
    // Blanks around a part, a sign and an exponent are accepted, so "3e1" reads as 30. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(video::parseFourReals(QStringLiteral(" 1, -2.5 ,3e1,0 ")), (std::array<double, 4>{1, -2.5, 30, 0}));
    // "inf" is a spelling that Qt's own number parsing accepts, yet here it has to be refused.
    // "0,5,1,2,3" shows why a decimal comma cannot work in this list: it makes five parts.
    for (const char* text : {"1,2,3", "1,2,3,4,5", "1,,3,4", "1,2,3,inf", "0,5,1,2,3", "a,b,c,d", ""})
        QVERIFY2(!video::parseFourReals(QLatin1String(text)), text);
}

// Each row: the production change before the call, the call, its answer and
// what it changed. Desk: A on programme, B in preview, C.
void LayerFunctionsTest::calls_data()
{
    test::addVideoCallColumns();
    // The arguments run: row name, setup, function name, Input, Value, expected message, check. An
    // empty message stands for a call that succeeds; rows that expect a message pass kNoCheck.
    const auto& row = test::addVideoCallRow;
    const auto zoomIs = [](double x, double y) {
        // x and y are captured by copy because the check runs later, after calls_data has
        // returned.
        return Check([x, y](Desk& d) {
            QCOMPARE(own(d).zoomX, x);
            QCOMPARE(own(d).zoomY, y);
        });
    };

    // The input's own zoom, pan and crop.
    row(
        "zoom 0 is full size", [](Desk& d) { own(d).zoomX = own(d).zoomY = 2; }, "SetZoom", "", "0", "", zoomIs(1, 1));
    // The upper bound itself is allowed; the next row goes just past it with 5.01.
    row("zoom 5", kNothing, "SetZoom", "", "5", "", zoomIs(5, 5));
    row("zoom above 5", kNothing, "SetZoom", "", "5.01", "Zoom must be 0 to 5.", kNoCheck);
    row("pan at its bounds", kNothing, "SetPanX", "", "-2", "", [](Desk& d) { QCOMPARE(own(d).panX, -2.0); });
    // In a function that takes a single number a comma can serve as the decimal sign, so "1,5" is
    // 1.5. The next row reads "2,5" as 2.5, which is past the bound of 2, rather than as
    // malformed.
    row("pan with a decimal comma", kNothing, "SetPanY", "C", "1,5", "",
        [](Desk& d) { QCOMPARE(d.item(d.c).video.position.panY, 1.5); });
    row("pan 2,5 names the property", kNothing, "SetPanX", "", "2,5", "PanX must be -2 to 2.", kNoCheck);
    // Both parts are wrong here, since 9 is out of range too. The missing input wins, so this
    // function looks up the input before it judges the value.
    row("input before value", kNothing, "SetPanX", "99", "9", "Input not found: 99", kNoCheck);
    row(
        "own crop edge keeps the switch off", [](Desk& d) { own(d).crop = false; }, "SetCropX1", "", "0.25", "",
        [](Desk& d) {
            // On the own position a new edge is stored without turning the crop on. A layer
            // behaves the other way, as the row for CropX1 of layer 3 shows.
            QCOMPARE(own(d).cropX1, 0.25);
            QVERIFY(!own(d).crop);
        });
    row("crop edge range", kNothing, "SetCropY2", "", "1.5", "CropY2 must be 0 to 1.", kNoCheck);
    row(
        "crop rectangle with blanks", [](Desk& d) { own(d).crop = false; }, "SetCrop", "", "0.1, 0.2 ,0.9,1", "",
        [](Desk& d) {
            // cropRect gives the whole picture while the switch is off, so the stored edges have
            // to be read one by one below.
            QCOMPARE(own(d).cropRect(), QRectF(0, 0, 1, 1)); // still off
            QCOMPARE(own(d).cropX1, 0.1);
            QCOMPARE(own(d).cropY1, 0.2);
            QCOMPARE(own(d).cropX2, 0.9);
            QCOMPARE(own(d).cropY2, 1.0);
        });
    // Edges are stored as given, with no swap into order: X1 stays 0.8 although X2 is 0.2.
    row("crop edges unordered", kNothing, "SetCrop", "", "0.8,0,0.2,1", "", [](Desk& d) {
        QCOMPARE(own(d).cropX1, 0.8);
        QCOMPARE(own(d).cropX2, 0.2);
    });
    // One message covers a wrong number of parts, an empty part and an edge outside 0 to 1. It is
    // shared with the layer crop rows further down.
    const char* const cropMessage = "Value must be X1,Y1,X2,Y2 (each 0 to 1).";
    row("crop of three", kNothing, "SetCrop", "", "0,0,1", cropMessage, kNoCheck);
    row("crop of five", kNothing, "SetCrop", "", "0,0,1,1,1", cropMessage, kNoCheck);
    row("crop with an empty part", kNothing, "SetCrop", "", "0,,1,1", cropMessage, kNoCheck);
    row("crop out of range", kNothing, "SetCrop", "", "0,0,1.5,1", cropMessage, kNoCheck);
    // With commas as separators "0,5" becomes two parts, so this value has five and fails on the
    // count.
    row("crop with decimal commas", kNothing, "SetCrop", "", "0,5,0,1,1", cropMessage, kNoCheck);

    // Picture switches of the input item.
    row("mirror on", kNothing, "MirrorOn", "", "", "", [](Desk& d) { QVERIFY(d.item(d.b).mirror); });
    // Turning on a switch that is already on still succeeds and leaves it on; it does not toggle.
    row(
        "mirror on again", [](Desk& d) { d.item(d.b).mirror = true; }, "MirrorOn", "", "", "",
        [](Desk& d) { QVERIFY(d.item(d.b).mirror); });
    // The lower-case name finds the function as well, and Input -1 addresses the programme input,
    // which is A.
    row(
        "mirror off", [](Desk& d) { d.item(d.a).mirror = true; }, "mirroroff", "-1", "", "",
        [](Desk& d) { QVERIFY(!d.item(d.a).mirror); });
    row("sharpen on", kNothing, "SharpenOn", "", "", "", [](Desk& d) { QVERIFY(d.item(d.b).sharpen); });
    row(
        "sharpen off", [](Desk& d) { d.item(d.b).sharpen = true; }, "SharpenOff", "", "", "",
        [](Desk& d) { QVERIFY(!d.item(d.b).sharpen); });
    row("deinterlace on", kNothing, "DeinterlaceOn", "", "", "",
        [](Desk& d) { QVERIFY(d.item(d.b).deinterlaceBlend); });
    row(
        "deinterlace off", [](Desk& d) { d.item(d.b).deinterlaceBlend = true; }, "DeinterlaceOff", "", "", "",
        [](Desk& d) { QVERIFY(!d.item(d.b).deinterlaceBlend); });
    row("switch of a missing input", kNothing, "SharpenOn", "Nobody", "", "Input not found: Nobody", kNoCheck);

    // Every property through SetInputPosition; 0 is the input's own position.
    row("zoom x 0 stays 0", kNothing, "SetInputPosition", "", "0,ZoomX,0", "", zoomIs(0, 1));
    // The message repeats the property name as the caller typed it, in lower case here. The row
    // above differs from SetZoom: ZoomX 0 is stored as 0, while SetZoom turns 0 into full size.
    row("zoom y as written", kNothing, "SetInputPosition", "", "3,zoomy,6", "zoomy must be 0 to 5.", kNoCheck);
    row("rotate z", kNothing, "SetInputPosition", "", "0,RotateZ,-360", "",
        [](Desk& d) { QCOMPARE(own(d).rotateZ, -360.0); });
    // Rotate is a second name for RotateZ.
    row("rotate is z", kNothing, "SetInputPosition", "", "2,Rotate,45", "",
        [](Desk& d) { QCOMPARE(layer(d, 2).position.rotateZ, 45.0); });
    row("rotate range", kNothing, "SetInputPosition", "", "1,RotateX,361", "RotateX must be -360 to 360 degrees.",
        kNoCheck);
    // Setting one edge of a layer is enough to make the crop take effect, with no separate Crop
    // call.
    row("layer crop edge switches the crop on", kNothing, "SetInputPosition", "", "3,CropX1,0.2", "", [](Desk& d) {
        QCOMPARE(layer(d, 3).position.cropX1, 0.2);
        QVERIFY(layer(d, 3).position.crop);
    });
    row("crop switch", kNothing, "SetInputPosition", "", "0,crop,Off", "", [](Desk& d) { QVERIFY(!own(d).crop); });
    row("crop switch truth", kNothing, "SetInputPosition", "", "0,Crop,maybe", "Crop must be True or False.", kNoCheck);
    row("source rotation", kNothing, "SetInputPosition", "", "0,SourceRotation,270", "",
        [](Desk& d) { QCOMPARE(own(d).sourceRotation, 270); });
    // 450 is not wrapped round to 90; the four listed angles are the accepted values.
    row("source rotation 450", kNothing, "SetInputPosition", "", "0,SourceRotation,450",
        "SourceRotation must be 0, 90, 180 or 270.", kNoCheck);
    row("source rotation 45", kNothing, "SetInputPosition", "", "0,SourceRotation,45",
        "SourceRotation must be 0, 90, 180 or 270.", kNoCheck);
    // Source rotation exists for position 0 alone, so a layer is refused even with a valid angle.
    // Rotate90, which needs no value, meets the same refusal.
    row("source rotation of a layer", kNothing, "SetInputPosition", "", "2,SourceRotation,90",
        "Source rotation belongs to the Main position.", kNoCheck);
    row("rotate 90 of a layer", kNothing, "SetInputPosition", "", "2,Rotate90",
        "Source rotation belongs to the Main position.", kNoCheck);
    row("border of the own position", kNothing, "SetInputPosition", "", "0,Border,True",
        "Borders belong to layers 1-10.", kNoCheck);
    row("border of a layer", kNothing, "SetInputPosition", "", "4,border,on", "",
        [](Desk& d) { QVERIFY(layer(d, 4).position.border); });
    row("border truth", kNothing, "SetInputPosition", "", "4,Border,x", "Border must be True or False.", kNoCheck);
    // The eight digits are read alpha first: 80 is alpha 128, ff is red 255, then green 0 and blue
    // 0.
    row("border colour keeps alpha", kNothing, "SetInputPosition", "", "4,BorderColour,80ff0000", "",
        [](Desk& d) { QCOMPARE(layer(d, 4).position.borderColour, QColor(255, 0, 0, 128)); });
    row("border color", kNothing, "SetInputPosition", "", "4,BorderColor,nope", "Invalid colour: nope", kNoCheck);
    row("border thickness", kNothing, "SetInputPosition", "", "4,BorderThickness,1000", "",
        [](Desk& d) { QCOMPARE(layer(d, 4).position.borderThickness, 1000.0); });
    row("border radius range", kNothing, "SetInputPosition", "", "4,BorderRadius,-1",
        "BorderRadius must be 0 to 1000 pixels.", kNoCheck);
    // At 1920 wide, 960 gives zoom 0.5. A centred picture would then start at 480, so the pan has
    // to move it 480 to the left. Pan 1 is half the output width, 960, which makes that -0.5.
    row("width keeps the left edge", kNothing, "SetInputPosition", "", "0,Width,960", "", [](Desk& d) {
        QCOMPARE(own(d).zoomX, 0.5);
        QCOMPARE(own(d).panX, -0.5);
        QCOMPARE(video::pixelRect(own(d), 1920, 1080), QRectF(0, 0, 960, 1080));
    });
    // Pixel positions may lie partly outside the output frame; the size stays untouched when Y
    // changes.
    row("x and y in pixels", kNothing, "SetInputPosition", "", "2,Y,-270", "",
        [](Desk& d) { QCOMPARE(video::pixelRect(layer(d, 2).position, 1920, 1080), QRectF(0, -270, 1920, 1080)); });
    row("pixel range", kNothing, "SetInputPosition", "", "0,X,4097", "X must be -4096 to 4096 pixels.", kNoCheck);
    row(
        "reset of the own position",
        [](Desk& d) {
            // Zoom, pan and source rotation all differ from the default beforehand, so the
            // comparison shows that Reset clears the rotation too.
            own(d) = at(0.5, 1, 1);
            own(d).sourceRotation = 90;
        },
        "SetInputPosition", "", "0,Reset", "", [](Desk& d) { QCOMPARE(own(d), VideoPosition()); });
    row(
        "reset of a layer without template", [](Desk& d) { layer(d, 5).position = at(0.5, 1, 1); }, "SetInputPosition",
        "", "5,Reset,ignored", "",
        [](Desk& d) {
            // Without a template a layer goes back to the default layer position. Text after
            // Reset, "ignored" in this row, has no effect.
            QCOMPARE(layer(d, 5).position, video::defaultLayerPosition());
            QVERIFY(!layer(d, 5).position.crop);
        });
    row(
        "reset of a layer to its template",
        [](Desk& d) {
            // With a template present, Reset goes to that position instead of the default, and the
            // template differs from both the default and the current position so the two outcomes
            // cannot be confused.
            layer(d, 5).templatePosition = at(0.4, 0.55, -0.55);
            layer(d, 5).position = at(0.5, 1, 1);
        },
        "SetInputPosition", "", "5,Reset", "", [](Desk& d) { QCOMPARE(layer(d, 5).position, at(0.4, 0.55, -0.55)); });
    row("unknown property", kNothing, "SetInputPosition", "", "0,Bogus,1", "Unknown position property: Bogus",
        kNoCheck);
    // A missing value is reported with the same range message as a bad one.
    row("property without a value", kNothing, "SetInputPosition", "", "0,Zoom", "Zoom must be 0 to 5.", kNoCheck);
    // Three checks run in order for this value: the position number, then the input, then the
    // property with its value. The last two rows of this group pin that order by giving two faults
    // at once.
    const char* const positionMessage = "Value must be \"<0-10>,<Property>,<value>\" (0 = Main).";
    row("position number 11", kNothing, "SetInputPosition", "", "11,Zoom,1", positionMessage, kNoCheck);
    row("position without a comma", kNothing, "SetInputPosition", "", "Zoom", positionMessage, kNoCheck);
    row("position number before input", kNothing, "SetInputPosition", "99", "x,Zoom,1", positionMessage, kNoCheck);
    row("position input before property", kNothing, "SetInputPosition", "99", "0,Zoom,9", "Input not found: 99",
        kNoCheck);

    // Pasting positions.
    row("paste a layer onto the own position", kPasteSources, "PasteInputPosition", "", "0,C,3", "", [](Desk& d) {
        // Borders belong to layers, so the own position takes the rest of C's layer 3 but no
        // border. It also keeps its own source rotation of 180 instead of taking one from the
        // layer.
        VideoPosition expected = d.item(d.c).video.layers[2].position;
        expected.border = false;
        expected.sourceRotation = 180;
        QCOMPARE(own(d), expected);
    });
    row("paste the own position onto a layer", kPasteSources, "PasteInputPosition", "", "2,C,0", "", [](Desk& d) {
        VideoPosition expected = d.item(d.c).video.position;
        // A layer has no source rotation, so C's 90 is dropped while zoom, pan and crop come
        // across.
        expected.sourceRotation = 0;
        QCOMPARE(layer(d, 2).position, expected);
    });
    // Between two own positions nothing is filtered: B's 180 gives way to C's 90. The source is
    // named by its number, 3, instead of by name.
    row("paste own onto own", kPasteSources, "PasteInputPosition", "", "0,3,0", "",
        [](Desk& d) { QCOMPARE(own(d), d.item(d.c).video.position); });
    // Source input 0 means the preview, so B is both source and target: layer 2 is copied onto
    // layer 1.
    row(
        "paste onto itself", [](Desk& d) { layer(d, 2).position = at(0.5, 1, 0); }, "PasteInputPosition", "", "1,0,2",
        "", [](Desk& d) { QCOMPARE(layer(d, 1).position, at(0.5, 1, 0)); });
    // The form and both numbers are checked first, then the source input, then the target input.
    // The row with Nobody and 99 has both inputs missing and reports the source.
    const char* const pasteMessage = "Value must be \"<target 0-10>,<source input>,<source 0-10>\".";
    row("paste of two parts", kNothing, "PasteInputPosition", "", "0,C", pasteMessage, kNoCheck);
    row("paste of four parts", kNothing, "PasteInputPosition", "", "0,C,1,2", pasteMessage, kNoCheck);
    row("paste target 11", kNothing, "PasteInputPosition", "", "11,C,0", pasteMessage, kNoCheck);
    row("paste source x", kNothing, "PasteInputPosition", "", "0,C,x", pasteMessage, kNoCheck);
    row("paste source before target", kNothing, "PasteInputPosition", "99", "0,Nobody,1", "Input not found: Nobody",
        kNoCheck);
    row("paste target missing", kNothing, "PasteInputPosition", "99", "0,C,1", "Input not found: 99", kNoCheck);

    // Which input a layer shows.
    const Setup shown = [](Desk& d) {
        // The layer starts hidden and moved, so the check below can tell that clearing removes the
        // input and leaves visibility and position alone.
        layer(d, 1).input = d.c;
        layer(d, 1).visible = false;
        layer(d, 1).position = at(0.5, 0, 0);
    };
    const Check cleared = [](Desk& d) {
        QVERIFY(layer(d, 1).input.isNull());
        QVERIFY(!layer(d, 1).visible);
        QCOMPARE(layer(d, 1).position, at(0.5, 0, 0));
    };
    row("set layer", kNothing, "SetLayer", "", " 1 , C ", "", [](Desk& d) {
        QCOMPARE(layer(d, 1).input, d.c);
        QVERIFY(layer(d, 1).visible);
    });
    // An input may show itself in one of its own layers: number 2 is B, the target.
    row("set layer to the input itself", kNothing, "SetMultiViewOverlay", "", "10,2", "",
        [](Desk& d) { QCOMPARE(layer(d, 10).input, d.b); });
    row("layer number only clears", shown, "SetLayer", "", "1", "", cleared);
    row("layer None clears", shown, "SetLayer", "", "1,none", "", cleared);
    // For SetLayer and its other name, 0 clears the layer. SetLayerDynamic reads the same 0 as the
    // preview input.
    row("layer 0 clears", shown, "SetMultiViewOverlay", "", "1,0", "", cleared);
    row("layer empty clears", shown, "SetLayer", "", "1,", "", cleared);
    row("layer 11", kNothing, "SetLayer", "", "11,C", "Value must be \"<layer 1-10>,<input>\".", kNoCheck);
    row("layer input missing", kNothing, "SetLayer", "", "1,Nobody", "Input not found: Nobody", kNoCheck);
    // The input named inside the value is looked up before the target, as with pasting.
    row("layer input before target", kNothing, "SetLayer", "99", "1,Nobody", "Input not found: Nobody", kNoCheck);
    row("layer target missing", kNothing, "SetLayer", "99", "1,C", "Input not found: 99", kNoCheck);
    row("layer off", kNothing, "LayerOff", "", "3", "", [](Desk& d) { QVERIFY(!layer(d, 3).visible); });
    row(
        "layer on when empty", [](Desk& d) { layer(d, 10).visible = false; }, "MultiViewOverlayOn", "", " 10 ", "",
        [](Desk& d) { QVERIFY(layer(d, 10).visible); });
    // A layer starts out visible, so one toggle on an untouched Desk hides it.
    row("layer toggle", kNothing, "MultiViewOverlay", "", "1", "", [](Desk& d) { QVERIFY(!layer(d, 1).visible); });
    // The layer number is checked before the input, so 99 is not what gets reported.
    row("layer on 0", kNothing, "LayerOn", "99", "0", "Value must be a layer number 1-10.", kNoCheck);
    row(
        "move layer exchanges everything",
        [](Desk& d) {
            // The two layers differ in input, visibility, position and template, so a field that
            // failed to travel would show up. The animated swaps differ here: they leave position
            // and template with the layer.
            layer(d, 2) = VideoLayer{d.c, false, at(0.5, 1, 0), at(0.4, 0, 0)};
            layer(d, 5) = VideoLayer{d.a, true, at(0.3, 0, 1), std::nullopt};
        },
        "MoveMultiViewOverlay", "", "2,5", "",
        [](Desk& d) {
            QCOMPARE(layer(d, 5), (VideoLayer{d.c, false, at(0.5, 1, 0), at(0.4, 0, 0)}));
            QCOMPARE(layer(d, 2), (VideoLayer{d.a, true, at(0.3, 0, 1), std::nullopt}));
        });
    row("move layer onto itself", shown, "MoveLayer", "", "1,1", "", [](Desk& d) { QCOMPARE(layer(d, 1).input, d.c); });
    row("move layer without a comma", kNothing, "MoveLayer", "", "2", "Value must be \"<from 1-10>,<to 1-10>\".",
        kNoCheck);
    row("move layer 0", kNothing, "MoveLayer", "", "0,5", "Value must be \"<from 1-10>,<to 1-10>\".", kNoCheck);

    // The per-layer property names.
    row("layer zoom", kNothing, "SetLayer3Zoom", "", "0.5", "",
        [](Desk& d) { QCOMPARE(layer(d, 3).position.zoomX, 0.5); });
    // The name is matched without regard to case, and 10 has to be read as a whole number, not as
    // layer 1 followed by a 0.
    row("layer 10 pan", kNothing, "setlayer10pany", "", "-1", "",
        [](Desk& d) { QCOMPARE(layer(d, 10).position.panY, -1.0); });
    // The message uses the part of the name after the layer number, as SetInputPosition would.
    row("layer pan range names the suffix", kNothing, "SetLayer1PanX", "", "3", "PanX must be -2 to 2.", kNoCheck);
    row("layer crop edge", kNothing, "SetLayer3CropY2", "", "0.5", "", [](Desk& d) {
        QVERIFY(layer(d, 3).position.crop);
        QCOMPARE(layer(d, 3).position.cropY2, 0.5);
    });
    // 480 of 1920 output pixels is a zoom of 0.25.
    row("layer width in pixels", kNothing, "SetLayer2Width", "", "480", "",
        [](Desk& d) { QCOMPARE(layer(d, 2).position.zoomX, 0.25); });
    row("layer crop", kNothing, "SetLayer1Crop", "", "0.1,0,0.9,1", "", [](Desk& d) {
        const VideoPosition& p = layer(d, 1).position;
        QVERIFY(p.crop);
        // Unlike SetCrop on the own position, this turns the crop on, so cropRect returns the
        // stored edges. Its width is X2 minus X1: 0.9 - 0.1 = 0.8.
        QCOMPARE(p.cropRect(), QRectF(0.1, 0, 0.8, 1));
    });
    row("layer crop out of range", kNothing, "SetLayer1Crop", "", "0.1,0,1.2,1", cropMessage, kNoCheck);
    // For the crop the input is checked before the value. The rectangle rows below pin the
    // opposite order: there a bad value is reported although the input is missing too.
    row("layer crop input first", kNothing, "SetLayer1Crop", "99", "0.1", "Input not found: 99", kNoCheck);
    // The rectangle is the upper right quarter. Its centre, 1440,270, lies 480 right of and 270
    // above the middle of a 1920x1080 frame, each half of half the frame, so both pans are 0.5. A
    // positive pan Y therefore means up.
    row("layer rectangle", kNothing, "SetLayer1Rectangle", "", "960,0,960,540", "", [](Desk& d) {
        const VideoPosition& p = layer(d, 1).position;
        QCOMPARE(p.zoomX, 0.5);
        QCOMPARE(p.zoomY, 0.5);
        QCOMPARE(p.panX, 0.5);
        QCOMPARE(p.panY, 0.5);
    });
    row("layer rectangle value first", kNothing, "SetLayer1Rectangle", "99", "960,0,960",
        "Value must be X,Y,Width,Height in pixels.", kNoCheck);
    row("layer rectangle input", kNothing, "SetLayer1Rectangle", "99", "0,0,1,1", "Input not found: 99", kNoCheck);

    // The layer named by the first dynamic value.
    const Setup dynamic4
        = [](Desk& d) { QVERIFY(d.call(QStringLiteral("SetDynamicValue1"), {}, QStringLiteral(" 4")).ok); };
    const Setup dynamic12
        = [](Desk& d) { QVERIFY(d.call(QStringLiteral("SetDynamicValue1"), {}, QStringLiteral("12")).ok); };
    // An unset value and a number outside 1 to 10 give the same message. It comes before any
    // complaint about the input or the value, as the row with 99 and "bad" shows.
    const char* const dynamicMessage = "DynamicValue1 must hold a layer number 1-10.";
    row("dynamic zoom", dynamic4, "SetLayerDynamicZoom", "", "0.5", "",
        [](Desk& d) { QCOMPARE(layer(d, 4).position.zoomY, 0.5); });
    row("dynamic rectangle", dynamic4, "SetLayerDynamicRectangle", "", "0,0,960,540", "",
        [](Desk& d) { QCOMPARE(video::pixelRect(layer(d, 4).position, 1920, 1080), QRectF(0, 0, 960, 540)); });
    row("dynamic 12 whatever the value", dynamic12, "SetLayerDynamicCrop", "99", "bad", dynamicMessage, kNoCheck);
    row("dynamic unset", kNothing, "SetLayerDynamicX", "", "1", dynamicMessage, kNoCheck);
    // The call targets C, yet 0 resolves to B, the preview, and not to the target. layers[3] is
    // layer 4.
    row("dynamic layer 0 is the preview", dynamic4, "SetLayerDynamic", "C", "0", "",
        [](Desk& d) { QCOMPARE(d.item(d.c).video.layers[3].input, d.b); });
    row(
        "dynamic layer none",
        [dynamic4](Desk& d) {
            // The layer must show something beforehand, or clearing it would prove nothing.
            dynamic4(d);
            layer(d, 4).input = d.c;
        },
        "SetLayerDynamic", "", " None ", "", [](Desk& d) { QVERIFY(layer(d, 4).input.isNull()); });
    row("dynamic layer 12", dynamic12, "SetLayerDynamic", "", "C", dynamicMessage, kNoCheck);
    row("dynamic layer input missing", dynamic4, "SetLayerDynamic", "", "Nobody", "Input not found: Nobody", kNoCheck);

    // Layer positions JSON.
    const Setup arranged = [](Desk& d) {
        for (int n = 1; n <= kVideoLayers; ++n) {
            // Each field except the input has a value other than the expected result, so a layer
            // that the call skipped would be noticed.
            layer(d, n) = VideoLayer{d.c, false, at(0.5, 1, 1), at(0.2, 0, 0)};
        }
    };
    // Layers missing from the list are reset too: visible, default position, no template. What
    // they show stays, here C.
    row("positions of an empty list", arranged, "SetLayerPositions", "", "[]", "", [](Desk& d) {
        for (int n = 1; n <= kVideoLayers; ++n)
            QCOMPARE(layer(d, n), (VideoLayer{d.c, true, video::defaultLayerPosition(), std::nullopt}));
    });
    // The later entry for layer 2 wins, so the zoom ends at 0.25, not 0.5. The position is also
    // stored as the template, which makes it the place a later Reset returns to.
    row("positions, a layer twice", arranged, "SetLayerPositions", "",
        R"([{"layer":2,"zoomX":0.5,"zoomY":0.5},{"layer":7,"panX":1},{"layer":2,"zoomX":0.25,"zoomY":0.25}])", "",
        [](Desk& d) {
            QCOMPARE(layer(d, 2).position, at(0.25, 0, 0));
            QCOMPARE(layer(d, 2).templatePosition, std::optional(at(0.25, 0, 0)));
            QCOMPARE(layer(d, 7).position.panX, 1.0);
            QCOMPARE(layer(d, 1), (VideoLayer{d.c, true, video::defaultLayerPosition(), std::nullopt}));
        });
    // "{}" parses without a fault but is an object, so the parser's own text in the brackets says
    // that no error occurred. The value is judged before the missing input 99.
    row("positions not an array", kNothing, "SetLayerPositions", "99", "{}",
        "Layer positions must be a JSON array (no error occurred).", kNoCheck);
    row("positions layer 11", kNothing, "SetLayerPositions", "", R"([{"layer":11}])", "Layer numbers must be 1-10.",
        kNoCheck);
}

// A success raises the render and state revisions by one each and emits
// stateChanged once; a failure changes no input and raises nothing.
void LayerFunctionsTest::calls()
{
    Desk d;
    test::runVideoCall(d);
    // None of the calls in the table is animated, so a leftover entry would mean that a plain call
    // had started a movement.
    QVERIFY(animations(d).isEmpty());
}

// The programme input's picture as the CPU path draws it: deinterlacing
// blends its lines, sharpening deepens the dark side of an edge.
void LayerFunctionsTest::switchesReachThePicture()
{
    Desk d;
    test::FakeFrameSource frames;
    video::CpuPictures pictures(frames);
    // Takes a new scene on each use, because the switches travel in the scene's looks and one
    // taken before a call would not show its effect.
    const auto programme = [&](QSize size) {
        const Scene scene = d.engine.programScene();
        return pictures.pictureOrSource(d.a, scene.looks, scene.mirrored, size);
    };

    QImage lines(32, 16, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < lines.height(); ++y) {
        for (int x = 0; x < lines.width(); ++x)
            lines.setPixel(x, y, y % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    frames.set(d.a, lines);
    QCOMPARE(programme(lines.size()).pixel(5, 4), qRgb(255, 255, 255));
    QVERIFY(d.call(QStringLiteral("DeinterlaceOn"), QStringLiteral("-1")).ok);
    // The tolerance of 2 leaves room for rounding in the blend.
    COMPARE_PIXEL_WITHIN(programme(lines.size()).pixel(5, 4), qRgb(128, 128, 128), 2);
    QVERIFY(d.call(QStringLiteral("DeinterlaceOff"), QStringLiteral("-1")).ok);
    QCOMPARE(programme(lines.size()).pixel(5, 4), qRgb(255, 255, 255));

    QImage edge(32, 16, QImage::Format_ARGB32_Premultiplied);
    // Columns 0 to 15 are 100 and columns 16 to 31 are 150, so column 15 is the last dark one
    // before the edge.
    edge.fill(qRgb(100, 100, 100));
    for (int y = 0; y < edge.height(); ++y) {
        for (int x = 16; x < edge.width(); ++x)
            edge.setPixel(x, y, qRgb(150, 150, 150));
    }
    frames.set(d.a, edge);
    QCOMPARE(programme(edge.size()).pixel(15, 8), qRgb(100, 100, 100));
    QVERIFY(d.call(QStringLiteral("SharpenOn"), QStringLiteral("-1")).ok);
    // Sharpening has to push the dark side clearly below 100, while column 3, far from the edge,
    // must keep its exact value.
    QVERIFY(qRed(programme(edge.size()).pixel(15, 8)) < 95);
    QCOMPARE(programme(edge.size()).pixel(3, 8), qRgb(100, 100, 100));
}

void LayerFunctionsTest::rotate90GoesRound()
{
    Desk d;
    // Starts from 0 and adds a quarter turn per call; the fourth call goes from 270 back to 0
    // instead of reaching 360.
    for (const int expected : {90, 180, 270, 0}) {
        QVERIFY(d.call(QStringLiteral("SetInputPosition"), QString(), QStringLiteral("0,Rotate90")).ok);
        QCOMPARE(own(d).sourceRotation, expected);
    }
}

void LayerFunctionsTest::layerOnOffTwice()
{
    Desk d;
    layer(d, 6).visible = false;
    QVERIFY(d.call(QStringLiteral("LayerOnOff"), QString(), QStringLiteral("6")).ok);
    QVERIFY(layer(d, 6).visible);
    QVERIFY(d.call(QStringLiteral("LayerOnOff"), QString(), QStringLiteral("6")).ok);
    QVERIFY(!layer(d, 6).visible);
}

// C shown in layer 2 moves over into layer 4 in 500 ms: the two layers
// exchange what they show, and each picture travels from the place it was
// shown to its new layer's position, in a straight line at constant speed.
void LayerFunctionsTest::setLayerAnimated()
{
    Desk d;
    // The two places mirror each other about the centre, so the halfway point has pan 0 on both
    // axes.
    const VideoPosition p2 = at(0.5, -0.5, 0.5);
    const VideoPosition p4 = at(0.5, 0.5, -0.5);
    layer(d, 2) = VideoLayer{d.c, true, p2, std::nullopt};
    layer(d, 4) = VideoLayer{d.a, false, p4, std::nullopt};
    // An animation of another input stays.
    LayerAnimation other;
    // Belongs to A while the call below targets B. Its long duration keeps it from ending at the
    // ticks used here, so its loss could only come from the call.
    other.input = d.a;
    other.layer = 1;
    other.duration = 100000;
    animations(d).append(other);

    d.clock->set(1000);
    QVERIFY(d.call(QStringLiteral("SetLayerAnimated"), QString(), QStringLiteral("4,C,500")).ok);
    // Input and visibility move together: layer 4 was hidden and becomes visible because C was
    // visible. Each layer keeps its own position, which is where its new picture travels to.
    QCOMPARE(layer(d, 4), (VideoLayer{d.c, true, p4, std::nullopt}));
    QCOMPARE(layer(d, 2), (VideoLayer{d.a, false, p2, std::nullopt}));
    QCOMPARE(animations(d).size(), 3);
    // Refers into the list itself, so it must not be used after the ticks below, which remove
    // entries. Entry 0 is A's animation; the two new ones follow, the named layer first.
    const LayerAnimation& toFour = animations(d).at(1);
    QCOMPARE(toFour.input, d.b);
    // Index 3 is layer 4.
    QCOMPARE(toFour.layer, 3);
    QCOMPARE(toFour.from, p2);
    QCOMPARE(toFour.start, 1000);
    QCOMPARE(toFour.duration, 500);
    QCOMPARE(toFour.curve, LayerCurve::Linear);
    QCOMPARE(toFour.delay, 0);
    QCOMPARE(toFour.morphPoint, QPointF(-1, -1));
    QCOMPARE(toFour.fromOpacity, 1.0);
    QCOMPARE(animations(d).at(2).layer, 1);
    QCOMPARE(animations(d).at(2).from, p4);

    // Halfway, on the engine clock, the look shows C halfway between the two places.
    d.tickAt(1250);
    // 250 of 500 ms have passed, which is 0.5. The layer's stored position is already p4; the
    // movement shows up in the look alone.
    InputLook look = d.engine.previewScene().looks.value(d.b);
    QCOMPARE(look.layers[3].position, video::lerp(p2, p4, 0.5));
    QCOMPARE(look.layers[3].position.panX, 0.0);
    QCOMPARE(look.layers[1].position, video::lerp(p4, p2, 0.5));

    // At the end the animations are gone and the layers sit at their own places.
    d.tickAt(1500);
    // The end time counts as finished: 1000 + 500 is exactly this tick. A's animation is the one
    // that remains.
    QCOMPARE(animations(d).size(), 1);
    look = d.engine.previewScene().looks.value(d.b);
    QCOMPARE(look.layers[3].position, p4);
    QCOMPARE(look.layers[1].position, p2);

    // Shown in layers 2 and 6, the input moves over from the higher one.
    layer(d, 6).input = d.c;
    // Layer 4 still holds C from the first move as well, so three layers show it and 6 is the
    // highest of them.
    layer(d, 2).input = d.c;
    QVERIFY(d.call(QStringLiteral("SetLayerAnimated"), QString(), QStringLiteral("1,C,200")).ok);
    QCOMPARE(layer(d, 1).input, d.c);
    // Layer 1 was empty, and the exchange passes that emptiness on to layer 6. Layers 2 and 4 are
    // not involved.
    QVERIFY(layer(d, 6).input.isNull());
    QCOMPARE(layer(d, 2).input, d.c);
    QCOMPARE(animations(d).size(), 3);
    QCOMPARE(animations(d).at(1).layer, 0);
    QCOMPARE(animations(d).at(2).layer, 5);
}

void LayerFunctionsTest::setLayerAnimatedWithoutMove()
{
    Desk d;
    // Shown nowhere else: the layer simply shows it, no animation.
    layer(d, 4).visible = false;
    QVERIFY(d.call(QStringLiteral("SetLayerAnimated"), QString(), QStringLiteral("4,C,500")).ok);
    QCOMPARE(layer(d, 4).input, d.c);
    // Setting the input does not make a hidden layer visible.
    QVERIFY(!layer(d, 4).visible);
    // Already shown only there: nothing moves.
    QVERIFY(d.call(QStringLiteral("SetLayerAnimated"), QString(), QStringLiteral("4,3,500")).ok);
    QCOMPARE(layer(d, 4).input, d.c);
    QVERIFY(animations(d).isEmpty());
    // 0 ms: the exchange at once.
    layer(d, 7).input = d.a;
    // A is found in layer 7, so layer 4's C goes there. A duration of 0 is valid and adds no entry
    // to the list.
    QVERIFY(d.call(QStringLiteral("SetLayerAnimated"), QString(), QStringLiteral("4,A,0")).ok);
    QCOMPARE(layer(d, 4).input, d.a);
    QCOMPARE(layer(d, 7).input, d.c);
    QVERIFY(animations(d).isEmpty());

    // Holds a full copy of B's video state, so the comparison at the end shows that no failed call
    // below changed any of it.
    const InputVideo before = d.item(d.b).video;
    const QString message = QStringLiteral("Value must be \"<layer 1-10>,<input>,<ms>\".");
    // Each value is bad in its own way: a negative time, a missing part, a layer above 10, a part
    // too many, a time that is no number. Input 99 is missing as well, yet the value is reported
    // first.
    for (const char* value : {"4,C,-1", "4,C", "11,C,5", "4,C,5,6", "4,C,soon"})
        QCOMPARE(d.call(QStringLiteral("SetLayerAnimated"), QStringLiteral("99"), QLatin1String(value)).message,
                 message);
    // With a well-formed value the input named in it comes next, and the target last.
    QCOMPARE(d.call(QStringLiteral("SetLayerAnimated"), QStringLiteral("99"), QStringLiteral("4,Nobody,5")).message,
             QStringLiteral("Input not found: Nobody"));
    QCOMPARE(d.call(QStringLiteral("SetLayerAnimated"), QStringLiteral("99"), QStringLiteral("4,C,5")).message,
             QStringLiteral("Input not found: 99"));
    QCOMPARE(d.item(d.b).video, before);
}

void LayerFunctionsTest::swapLayerAnimated()
{
    Desk d;
    const VideoPosition p2 = at(0.5, -0.5, 0.5);
    const VideoPosition p5 = at(0.3, 0.5, -0.5);
    layer(d, 2) = VideoLayer{d.c, true, p2, std::nullopt};
    // Layer 5 has a template and layer 2 has none, so the checks below can tell that the template
    // stays with its layer.
    layer(d, 5) = VideoLayer{d.a, false, p5, p5};

    // 0 ms: what they show and their visibility change places, the positions stay.
    QVERIFY(d.call(QStringLiteral("SwapLayerAnimated"), QString(), QStringLiteral("2,5,0")).ok);
    QCOMPARE(layer(d, 2), (VideoLayer{d.a, false, p2, std::nullopt}));
    QCOMPARE(layer(d, 5), (VideoLayer{d.c, true, p5, p5}));
    QVERIFY(animations(d).isEmpty());

    // A second swap of the same layers replaces the running animations.
    d.clock->set(100);
    QVERIFY(d.call(QStringLiteral("SwapLayerAnimated"), QString(), QStringLiteral("5,2,400")).ok);
    QCOMPARE(animations(d).size(), 2);
    d.clock->set(200);
    QVERIFY(d.call(QStringLiteral("SwapLayerAnimated"), QString(), QStringLiteral("2,5,400")).ok);
    // Without the replacement there would be four entries, two per swap.
    QCOMPARE(animations(d).size(), 2);
    QCOMPARE(animations(d).at(0).start, 200);
    QCOMPARE(animations(d).at(0).layer, 1);
    // The entry for layer 2 starts at layer 5's resting position. At 200 the first swap is 100 of
    // its 400 ms along, so its picture there was only a quarter of the way to p5; the new movement
    // does not start from that point.
    QCOMPARE(animations(d).at(0).from, p5);

    // MoveLayer leaves them running.
    QVERIFY(d.call(QStringLiteral("MoveLayer"), QString(), QStringLiteral("2,5")).ok);
    QCOMPARE(animations(d).size(), 2);

    // The same layer twice changes nothing.
    const InputVideo before = d.item(d.b).video;
    // The call still succeeds, and the two running animations of the other layers stay as well.
    QVERIFY(d.call(QStringLiteral("SwapLayerAnimated"), QString(), QStringLiteral("3,3,100")).ok);
    QCOMPARE(d.item(d.b).video, before);
    QCOMPARE(animations(d).size(), 2);
    const QString message = QStringLiteral("Value must be \"<layer 1-10>,<layer 1-10>,<ms>\".");
    // A time is required, negative times are refused, and 0 is no layer number here.
    for (const char* value : {"2,5", "2,11,5", "2,5,-5", "0,5,1"})
        QCOMPARE(d.call(QStringLiteral("SwapLayerAnimated"), QStringLiteral("99"), QLatin1String(value)).message,
                 message);
    QCOMPARE(d.call(QStringLiteral("SwapLayerAnimated"), QStringLiteral("99"), QStringLiteral("2,5,5")).message,
             QStringLiteral("Input not found: 99"));
}

// Runs with a QCoreApplication, so no display is needed; the pictures are QImage objects drawn on
// the CPU. The moc include below is needed because the Q_OBJECT class is declared in a source
// file.
QTEST_GUILESS_MAIN(LayerFunctionsTest)
#include "tst_layerfunctions.moc"
