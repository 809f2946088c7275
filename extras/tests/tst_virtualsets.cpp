// The virtual sets: the built-in table, the shot geometry and the eased
// views between shots, the camera moves on a manual clock, the functions of
// set inputs, and the pixels of the three painted looks and their previews.
#include "engine/tests/enginefixture.h"
#include "extras/extrasarea.h"
#include "extras/virtualsetfunctions.h"
#include "extras/virtualsets.h"
#include "render/virtualsetbackground.h"
#include "video/videoarea.h"

#include <QTest>

#include <cmath>

using namespace tolv;
using test::Rig;

namespace {

// The extras factory has to be in the list because Desk::moves() asks the engine for the
// ExtrasArea.
void installTestAreas()
{
    installAreas({[](AreaContext& c) { return std::make_unique<video::VideoArea>(c); },
                  [](AreaContext& c) { return std::make_unique<extras::ExtrasArea>(c); }});
}

// The id must be in the built-in table: find() answers null for an unknown one, and the result is
// dereferenced here without a check.
const VirtualSetDef& set(const char* id)
{
    return *virtualsets::find(QLatin1String(id));
}

// Looks a layer up by its exact name, case included. An unknown name yields a default layer
// instead of ending the test.
const VirtualSetLayer& layerOf(const VirtualSetDef& def, const char* name)
{
    for (const VirtualSetLayer& layer : def.layers) {
        if (layer.name == QLatin1String(name))
            return layer;
    }
    // Static, so that the reference handed out still refers to a living object after the return.
    static const VirtualSetLayer none;
    return none;
}

// The placed rectangle of a position; the pans are single precision.
void compareBox(const VideoPosition& p, const QRectF& expected)
{
    const QRectF box = p.box();
    // The offsets carry the rounding of the pans, hence 1e-6; the sizes are held to 1e-9. A failed
    // QVERIFY2 returns from this helper alone, so the calling test is marked as failed but runs
    // on.
    QVERIFY2(std::abs(box.x() - expected.x()) < 1e-6 && std::abs(box.y() - expected.y()) < 1e-6
                 && std::abs(box.width() - expected.width()) < 1e-9
                 && std::abs(box.height() - expected.height()) < 1e-9,
             qPrintable(QStringLiteral("(%1, %2, %3, %4)").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
}

QColor pixel(const QImage& image, int x, int y)
{
    // fromRgba keeps the alpha, so comparing the result with QColor(r, g, b) also demands a fully
    // opaque pixel.
    return QColor::fromRgba(image.pixel(x, y));
}

// A rig with short forms for set inputs. Calls that leave the input empty expect to reach the set
// the test added first.
struct Desk : Rig {
    FunctionResult call(const QString& function, const QString& input = QString(), const QString& value = QString())
    {
        return engine.dispatch(function, input, value);
    }
    // Adds a set input and answers it (until the input list changes).
    InputItem& addSet(const QString& id)
    {
        // An empty id leaves "VirtualSet|", which makes the default set, tolv.studio.
        const FunctionResult r = call(QStringLiteral("AddInput"), QString(), QStringLiteral("VirtualSet|") + id);
        // Warned about instead of verified: QVERIFY returns without a value, which a function
        // answering a reference cannot do.
        if (!r.ok)
            qWarning("AddInput: %s", qPrintable(r.message));
        return item(engine.lastAddedKey());
    }
    const extras::VirtualSetMoves& moves() { return engine.area<extras::ExtrasArea>()->virtualSetMoves(); }
};

} // namespace

// The tests build their own Rig or Desk, so no inputs, moves or clock times pass from one to the
// next; what they share is the installed areas and the built-in table.
class VirtualSetsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void table();
    // Qt Test pairs a _data slot with the test of the same name and runs that test once per row;
    // the _data slot is not a test itself.
    void find_data();
    void find();
    void speeds_data();
    void speeds();
    void zoomOneShowsTheTable();
    void shotGeometry();
    void blendHalfway();
    void addInput_data();
    void addInput();
    void cutShots();
    void easedMoveRestartsFromTheView();
    void selectIndexRefusals_data();
    void selectIndexRefusals();
    void properties_data();
    void properties();
    void hiddenLayers();
    void layerInputs();
    void newsPixels();
    void studioAndRoundPixels();
    void previews();
    void narrowPictures();
};

// Pins the order of the sets, layers and shots, because the other tests reach shots and layers by
// index.
void VirtualSetsTest::table()
{
    const QList<VirtualSetDef>& sets = virtualsets::builtIn();
    QCOMPARE(sets.size(), 3);
    QCOMPARE(sets.at(0).id, QStringLiteral("tolv.studio"));
    QCOMPARE(sets.at(1).style, QStringLiteral("news"));
    QCOMPARE(sets.at(2).name, QStringLiteral("원형 무대"));
    // The order of the dynamic layers is the order of an input's video layers: Screen is video
    // layer 0 and Talent video layer 1 in the studio.
    QCOMPARE(sets.at(0).dynamicLayers(), (QStringList{"Screen", "Talent"}));
    QCOMPARE(sets.at(2).dynamicLayers(), (QStringList{"Screen 1", "Screen 2", "Talent"}));
    // The refusal messages name the range 1-4, which holds as long as the sets have four shots.
    for (const VirtualSetDef& def : sets)
        QCOMPARE(def.shots.size(), 4);
    QCOMPARE(sets.at(1).shots.at(2).name, QStringLiteral("화면"));
    QCOMPARE(sets.at(0).shots.at(1).zoom, 1.6);
}

void VirtualSetsTest::find_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("found"); // empty: none
    // Ids are matched without regard to case or surrounding blanks.
    QTest::newRow("news in capitals, with blanks") << "  TOLV.NEWS " << "tolv.news";
    QTest::newRow("round") << "tolv.round" << "tolv.round";
    QTest::newRow("unknown") << "tolv.moon" << "";
    // An empty id finds nothing here; the default of tolv.studio comes with AddInput, see
    // addInput_data.
    QTest::newRow("empty") << "" << "";
}

void VirtualSetsTest::find()
{
    QFETCH(QString, id);
    QFETCH(QString, found);
    const VirtualSetDef* def = virtualsets::find(id);
    // A null result is folded into an empty string, so one column covers both the found and the
    // not-found rows.
    QCOMPARE(def ? def->id : QString(), found);
}

void VirtualSetsTest::speeds_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("ms");
    QTest::newRow("F") << "F" << 1000;
    QTest::newRow("m with blanks") << " m " << 2000;
    QTest::newRow("S") << "S" << 4000;
    // 0 is a valid answer, the cut, and a refused word is -1. A caller has to test for a negative
    // value, not for zero.
    QTest::newRow("C") << "c" << 0;
    QTest::newRow("two letters") << "SS" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("X") << "X" << -1;
}

void VirtualSetsTest::speeds()
{
    QFETCH(QString, word);
    QFETCH(int, ms);
    QCOMPARE(virtualsets::speedMs(word), ms);
}

void VirtualSetsTest::zoomOneShowsTheTable()
{
    // At zoom 1 the centre clamps to the middle wherever it is asked for.
    for (const VirtualSetShot& shot : {VirtualSetShot{QString(), 0.1, 0.9, 1.0}, VirtualSetShot{QString(), 0.5, 0.5, 0.3}}) {
        // The view spans 1/zoom of the set, so its centre may lie between 0.5/zoom and 1 -
        // 0.5/zoom. At zoom 1 that leaves 0.5 alone, and (0.1, 0.9) becomes (0.5, 0.5). Zoom 0.3
        // is raised to 1 and gives the same boxes.
        const VirtualSetLayer& screen = layerOf(set("tolv.studio"), "Screen");
        compareBox(virtualsets::layerPosition(screen, shot), QRectF(0.07, 0.17, 0.36, 0.36));
        compareBox(virtualsets::basePosition(shot), QRectF(0.0, 0.0, 1.0, 1.0));
    }
}

// A table coordinate lands at (value - centre) * zoom + 0.5, and sizes are multiplied by the zoom.
void VirtualSetsTest::shotGeometry()
{
    const VirtualSetDef& studio = set("tolv.studio");
    const VirtualSetShot presenter = studio.shots.at(1);
    const VideoPosition base = virtualsets::basePosition(presenter);
    QCOMPARE(base.zoomX, 1.6);
    QCOMPARE(base.zoomY, 1.6);
    // The base has its crop switched on although the rectangle is the whole picture, so the flag
    // alone does not mean that something is cut away.
    QVERIFY(base.crop);
    QCOMPARE(base.cropRect(), QRectF(0.0, 0.0, 1.0, 1.0));
    const VideoPosition screen = virtualsets::layerPosition(layerOf(studio, "Screen"), presenter);
    // The shot's centre (0.64, 0.46) lies within 0.3125 to 0.6875, the range for zoom 1.6, and is
    // used as it is. The left edge becomes -0.57 * 1.6 + 0.5 = -0.412, outside the picture, and
    // the width 0.36 * 1.6 = 0.576.
    compareBox(screen, QRectF((0.07 - 0.64) * 1.6 + 0.5, (0.17 - 0.46) * 1.6 + 0.5, 0.576, 0.576));
    QVERIFY(!screen.crop);

    // Zoom 7 is zoom 5, the centre kept inside the set.
    const VirtualSetShot seven{QString(), 0.95, 0.02, 7.0};
    const VirtualSetShot five{QString(), 0.95, 0.02, 5.0};
    QCOMPARE(virtualsets::layerPosition(layerOf(studio, "Screen"), seven),
             virtualsets::layerPosition(layerOf(studio, "Screen"), five));
    // At zoom 5 the centre may lie between 0.1 and 0.9, so (0.95, 0.02) becomes (0.9, 0.1). The
    // box starts at (-4, 0) and is 5 wide: its right edge meets the picture's at 1 and its top
    // edge at 0.
    compareBox(virtualsets::basePosition(seven), QRectF((0.0 - 0.9) * 5 + 0.5, (0.0 - 0.1) * 5 + 0.5, 5.0, 5.0));

    // The news Talent crops its picture; every other layer shows it whole.
    const VirtualSetDef& news = set("tolv.news");
    for (const VirtualSetShot& shot : news.shots) {
        const VideoPosition talent = virtualsets::layerPosition(layerOf(news, "Talent"), shot);
        QVERIFY(talent.crop);
        // The crop is in parts of the layer's own picture: the top 74 percent stays in all four
        // shots, whatever the zoom.
        QCOMPARE(talent.cropRect(), QRectF(0.0, 0.0, 1.0, 0.74));
        QVERIFY(!virtualsets::layerPosition(layerOf(news, "Screen"), shot).crop);
    }
}

void VirtualSetsTest::blendHalfway()
{
    const VirtualSetShot a{QStringLiteral("a"), 0.4, 0.45, 1.5};
    const VirtualSetShot b{QStringLiteral("b"), 0.6, 0.55, 3.0};
    // blend() eases the progress itself. 0.5 is a fixed point of the easing (3 * 0.25 - 2 * 0.125
    // = 0.5), so the plain middle can be expected here.
    const VirtualSetShot half = virtualsets::blend(a, b, 0.5);
    // The name does not blend: it is the first shot's below 0.5 and the second's from 0.5 on.
    QCOMPARE(half.name, QStringLiteral("b"));
    QVERIFY(std::abs(half.x - 0.5) < 1e-12);
    QVERIFY(std::abs(half.y - 0.5) < 1e-12);
    // Zoom blends by ratio, not by difference: halfway from 1.5 to 3 is the square root of 4.5,
    // about 2.12, and not 2.25.
    QVERIFY(std::abs(half.zoom - std::sqrt(1.5 * 3.0)) < 1e-12);
    QCOMPARE(virtualsets::blend(a, b, 0.49).name, QStringLiteral("a"));
    // Progress outside 0 to 1 is held at the ends: -1 gives the first shot's values and 2 the
    // second's.
    QCOMPARE(virtualsets::blend(a, b, -1.0).zoom, 1.5);
    QCOMPARE(virtualsets::blend(a, b, 2.0).x, 0.6);
    // Each centre is kept inside the set for its own zoom first.
    const VirtualSetShot wide{QString(), 0.0, 0.0, 1.0};
    // Both centres are (0, 0) at zoom 1 and become 0.5 before blending; without that step the
    // answer would be 0.
    QCOMPARE(virtualsets::blend(wide, wide, 0.3).x, 0.5);
}

void VirtualSetsTest::addInput_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("id");
    QTest::newRow("any case, no id") << "virtualset|" << "" << "tolv.studio";
    // The bar may be missing altogether, with the same result as an empty id after it.
    QTest::newRow("no bar") << "VIRTUALSET" << "" << "tolv.studio";
    QTest::newRow("news, blanks and capitals") << "VirtualSet|  TOLV.NEWS " << "" << "tolv.news";
    QTest::newRow("no such set") << "VirtualSet|tolv.moon" << "Virtual set not found: tolv.moon" << "";
}

void VirtualSetsTest::addInput()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, id);
    Settings settings;
    settings.options.autoPlayActive = false;
    Rig rig(settings);
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    // An accepted call carries a message too, the common success text, so both kinds of row are
    // compared the same way.
    QCOMPARE(r.message, message.isEmpty() ? successMessage() : message);
    if (!message.isEmpty()) {
        // A refused AddInput leaves no half-made input behind.
        QVERIFY(rig.state().inputs.isEmpty());
        return;
    }
    QCOMPARE(rig.state().inputs.size(), 1);
    const InputItem& item = rig.state().inputs.first();
    const VirtualSetDef& def = *virtualsets::find(id);
    QCOMPARE(item.type, InputType::VirtualSet);
    QCOMPARE(item.virtualSet, id);
    QCOMPARE(item.title, def.name);
    // Shot numbers count from 1 and def.shots from 0, so shot 1 is shots.first().
    QCOMPARE(item.virtualShot, 1);
    QCOMPARE(item.virtualSpeed, QStringLiteral("S"));
    QVERIFY(!item.autoPlay);
    QCOMPARE(item.video.position, virtualsets::basePosition(def.shots.first()));
    // Video layers count the dynamic layers, while def.layers counts the painted ones as well:
    // video layer 0 is def layer 1, and in the studio video layer 1 is def layer 3.
    QCOMPARE(item.video.layers[0].position, virtualsets::layerPosition(def.layers.at(1), def.shots.first()));
    QCOMPARE(rig.engine.lastAddedKey(), item.key);
    // The first input of an empty rig goes to both program and preview.
    QCOMPARE(rig.state().program, item.key);
    QCOMPARE(rig.state().preview, item.key);
}

void VirtualSetsTest::cutShots()
{
    Desk desk;
    InputItem& studio = desk.addSet(QStringLiteral("tolv.studio"));
    // A copy, not a reference: the calls below change the input in place, and the last check needs
    // its first state.
    const InputItem first = studio;
    QVERIFY(desk.call(QStringLiteral("SetVirtualSetProperty"), QStringLiteral("1"), QStringLiteral("Speed,c")).ok);
    QCOMPARE(studio.virtualSpeed, QStringLiteral("C"));
    QVERIFY(desk.call(QStringLiteral("SelectIndex"), QStringLiteral("1"), QStringLiteral("3")).ok);
    // At speed C the positions are written within the call itself, so no move is left running and
    // no tick is needed.
    QVERIFY(desk.moves().moves().isEmpty());
    QCOMPARE(studio.virtualShot, 3);
    const VirtualSetDef& def = set("tolv.studio");
    QCOMPARE(studio.video.position, virtualsets::basePosition(def.shots.at(2)));
    QCOMPARE(studio.video.layers[1].position, virtualsets::layerPosition(def.layers.at(3), def.shots.at(2)));
    QVERIFY(desk.call(QStringLiteral("SelectIndex"), QStringLiteral("1"), QStringLiteral("1")).ok);
    // Positions are worked out afresh from the table, so going to shot 3 and back leaves no
    // rounding behind in the video settings.
    QCOMPARE(studio.video, first.video);
}

void VirtualSetsTest::easedMoveRestartsFromTheView()
{
    Desk desk;
    // The clock is set by hand, so the times below are exact: the first move runs from 1000 and
    // would end at 3000.
    desk.clock->set(1000);
    InputItem& news = desk.addSet(QStringLiteral("tolv.news"));
    const VirtualSetDef& def = set("tolv.news");
    QVERIFY(desk.call(QStringLiteral("SetVirtualSetProperty"), QString(), QStringLiteral("Speed,M")).ok);
    QVERIFY(desk.call(QStringLiteral("SelectIndex"), QString(), QStringLiteral("2")).ok);
    QCOMPARE(desk.moves().moves().size(), 1);
    // A move only writes positions on the tick.
    QCOMPARE(news.video.position, virtualsets::basePosition(def.shots.at(0)));
    desk.tickAt(1500);
    // 500 of 2000 ms is a plain progress of 0.25. It goes in without easing, since blend() eases
    // it: 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    const VirtualSetShot view = virtualsets::blend(def.shots.at(0), def.shots.at(1), 0.25);
    QCOMPARE(news.video.position, virtualsets::basePosition(view));
    QVERIFY(desk.call(QStringLiteral("SelectIndex"), QString(), QStringLiteral("3")).ok);
    // The second selection replaces the running move of this input instead of adding one beside
    // it.
    QCOMPARE(desk.moves().moves().size(), 1);
    const extras::VirtualSetMoves::Move& move = desk.moves().moves().first();
    // The new move starts from the view on screen at that moment, not from shot 2, so the picture
    // does not jump.
    QCOMPARE(move.from.zoom, view.zoom);
    QCOMPARE(move.from.x, view.x);
    QCOMPARE(move.startMs, qint64(1500));
    // The full length for speed M applies again; the 500 ms already run are not taken off.
    QCOMPARE(move.durationMs, 2000);
    // The eased progress at 0.25 is 0.15625.
    QVERIFY(std::abs(view.x - (0.5 + 0.15625 * (0.42 - 0.5))) < 1e-12);
    // The move ends at 1500 + 2000 = 3500, so one millisecond earlier it is still listed.
    desk.tickAt(3499);
    QCOMPARE(desk.moves().moves().size(), 1);
    desk.tickAt(3500);
    QVERIFY(desk.moves().moves().isEmpty());
    // The last tick writes the exact position of the target shot and drops the move.
    QCOMPARE(news.video.position, virtualsets::basePosition(def.shots.at(2)));
    QCOMPARE(news.virtualShot, 3);
}

void VirtualSetsTest::selectIndexRefusals_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("5") << "5";
    QTest::newRow("0") << "0";
    QTest::newRow("not a number") << "two";
}

void VirtualSetsTest::selectIndexRefusals()
{
    QFETCH(QString, value);
    Desk desk;
    // The empty id gives tolv.studio, which has four shots, so 5 is the first number past the end
    // and 0 the last one before the start.
    InputItem& studio = desk.addSet(QString());
    const InputItem before = studio;
    QCOMPARE(desk.call(QStringLiteral("SelectIndex"), QStringLiteral("1"), value).message,
             QStringLiteral("Value must be a camera shot 1-4."));
    QCOMPARE(studio, before);
    // A set input whose set is unknown counts four shots too.
    studio.virtualSet = QStringLiteral("gone");
    // Shot 1 is within the range the message names, yet it is refused because the set "gone" is
    // not in the table.
    QCOMPARE(desk.call(QStringLiteral("SelectIndex"), QStringLiteral("1"), QStringLiteral("1")).message,
             QStringLiteral("Value must be a camera shot 1-4."));
}

void VirtualSetsTest::properties_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("studio has no desk") << "tolv.studio" << "Visible,Desk,False" << "This set has no layer Desk.";
    QTest::newRow("input on a picture") << "tolv.studio" << "Input,Frame,2"
                                        << "Layer Frame is a picture of the set (no input).";
    // The layer is looked up before the property word is judged: Screen exists, so this row gets
    // as far as the complaint about the word.
    QTest::newRow("other word") << "tolv.studio" << "Colour,Screen,red"
                                << "Value must be Speed / Shot / Input / Visible (see SetVirtualSetProperty).";
    // Without a comma the layer name is empty, so the layer message comes out with nothing before
    // its full stop.
    QTest::newRow("one word") << "tolv.studio" << "Zoom" << "This set has no layer .";
    QTest::newRow("speed alone") << "tolv.studio" << "Speed" << "Speed must be F, M, S or C.";
    QTest::newRow("bad speed") << "tolv.studio" << "Speed,Q" << "Speed must be F, M, S or C.";
    QTest::newRow("shot 5") << "tolv.round" << "Shot,5" << "Shot must be 1-4.";
    QTest::newRow("bad truth value") << "tolv.news" << "Visible,desk,maybe" << "Visible must be True or False.";
    // The set is the first input added, so source 1 is the input being changed.
    QTest::newRow("itself") << "tolv.news" << "Input,Screen,1" << "A Virtual Set cannot show itself.";
    QTest::newRow("missing source") << "tolv.news" << "Input,Screen,9" << "Input not found: 9";
}

void VirtualSetsTest::properties()
{
    QFETCH(QString, set);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Desk desk;
    // The key is kept, not the reference: adding the camera changes the input list, so the item is
    // looked up again afterwards.
    const QUuid key = desk.addSet(set).key;
    desk.add(QStringLiteral("Camera"));
    const InputItem& input = desk.item(key);
    const InputItem before = input;
    QCOMPARE(desk.call(QStringLiteral("SetVirtualSetProperty"), QStringLiteral("1"), value).message, message);
    QCOMPARE(input, before);
    // The type of the input is checked before the value: whatever is wrong with the value, input
    // 2, the camera, gets this one message.
    QCOMPARE(desk.call(QStringLiteral("SetVirtualSetProperty"), QStringLiteral("2"), value).message,
             QStringLiteral("Input 2 is not a Virtual Set."));
}

void VirtualSetsTest::hiddenLayers()
{
    Desk desk;
    InputItem& news = desk.addSet(QStringLiteral("tolv.news"));
    // Hidden twice on purpose: the name must be listed once, or a single showing would leave a
    // second entry behind.
    for (int i = 0; i < 2; ++i)
        QVERIFY(desk.call(QStringLiteral("SetVirtualSetProperty"), QString(), QStringLiteral("Visible,Desk,False")).ok);
    QCOMPARE(news.virtualHidden, QStringList{"Desk"});
    QVERIFY(desk.call(QStringLiteral("SetVirtualSetProperty"), QString(), QStringLiteral("Visible,frame,off")).ok);
    // The list keeps the table's spelling: "frame" is stored as "Frame".
    QCOMPARE(news.virtualHidden, (QStringList{"Desk", "Frame"}));
    QVERIFY(desk.call(QStringLiteral("SetVirtualSetProperty"), QString(), QStringLiteral("Visible, desk ,1")).ok);
    QCOMPARE(news.virtualHidden, QStringList{"Frame"});
    // A dynamic layer switches its video layer.
    QVERIFY(desk.call(QStringLiteral("SetVirtualSetProperty"), QString(), QStringLiteral("Visible,Talent,False")).ok);
    QVERIFY(!news.video.layers[1].visible);
    // Talent is switched off through its video layer's visible flag, so its name does not enter
    // the hidden list.
    QCOMPARE(news.virtualHidden, QStringList{"Frame"});
}

void VirtualSetsTest::layerInputs()
{
    Desk desk;
    const QUuid key = desk.addSet(QStringLiteral("tolv.studio")).key;
    // The comma in the title checks that the value is split at its first two commas, with all that
    // follows taken as the source.
    const QUuid camera = desk.add(QStringLiteral("Cam, left"));
    InputItem& studio = desk.item(key);
    QVERIFY(desk.call(QStringLiteral("SetVirtualSetProperty"), QString(), QStringLiteral("Input,talent,Cam, left")).ok);
    QCOMPARE(studio.video.layers[1].input, camera);
    for (const char* clear : {"Input,Screen,None", "Input,Screen,"}) {
        // Filled again in both rounds; otherwise the second would find the layer already empty and
        // pass without proving anything.
        studio.video.layers[0].input = camera;
        QVERIFY(desk.call(QStringLiteral("SetVirtualSetProperty"), QString(), QLatin1String(clear)).ok);
        QVERIFY(studio.video.layers[0].input.isNull());
    }
}

void VirtualSetsTest::newsPixels()
{
    const VirtualSetDef& news = set("tolv.news");
    const QImage picture = render::virtualSetBackground(news, QSize(1920, 1080), {});
    QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(pixel(picture, 0, 0), QColor(20, 34, 58));
    QCOMPARE(pixel(picture, 960, 870), QColor(45, 127, 249));
    QCOMPARE(pixel(picture, 1440, 324), QColor(8, 10, 14));
    // The floor at its bottom, beside the desk.
    QCOMPARE(pixel(picture, 1, 1079), QColor(12, 16, 24));

    // Hiding the desk must change the pixel on the desk and leave the one in the frame alone; the
    // next picture checks the reverse. Names match in any case.
    const QImage noDesk = render::virtualSetBackground(news, QSize(1920, 1080), {QStringLiteral("desk")});
    QVERIFY(pixel(noDesk, 960, 870) != QColor(45, 127, 249));
    QCOMPARE(pixel(noDesk, 1440, 324), QColor(8, 10, 14));
    const QImage noFrame = render::virtualSetBackground(news, QSize(1920, 1080), {QStringLiteral("Frame")});
    QVERIFY(pixel(noFrame, 1440, 324) != QColor(8, 10, 14));
    QCOMPARE(pixel(noFrame, 960, 870), QColor(45, 127, 249));
    // Hiding the background leaves the whole picture transparent, although neither the desk nor
    // the frame is hidden. The picture is small because all its pixels are read.
    const QImage none = render::virtualSetBackground(news, QSize(64, 36), {QStringLiteral("BACKGROUND")});
    for (int y = 0; y < none.height(); ++y) {
        for (int x = 0; x < none.width(); ++x)
            QCOMPARE(none.pixel(x, y), 0u);
    }
}

void VirtualSetsTest::studioAndRoundPixels()
{
    // The screen covers 0.07 to 0.43 across and 0.17 to 0.53 down, so its middle is (0.25, 0.35).
    const QImage studio = render::virtualSetBackground(set("tolv.studio"), QSize(1920, 1080), {});
    // The dark screen, the bezel beside it and the wall's top.
    QCOMPARE(pixel(studio, int(0.25 * 1920), int(0.35 * 1080)), QColor(8, 10, 14));
    // 0.07 * 1920 is 134.4, cut to 134, so column 129 lies just left of the screen.
    QCOMPARE(pixel(studio, int(0.07 * 1920) - 5, int(0.35 * 1080)), QColor(27, 31, 38));
    QCOMPARE(pixel(studio, 10, 0), QColor(15, 26, 46));
    const QImage round = render::virtualSetBackground(set("tolv.round"), QSize(1920, 1080), {});
    QCOMPARE(pixel(round, 5, 1075), QColor(7, 9, 16));
    // The two screens mirror each other about the middle: 0.21 and 0.79 are both 0.29 away from
    // 0.5.
    QCOMPARE(pixel(round, int(0.21 * 1920), int(0.35 * 1080)), QColor(8, 10, 14));
    QCOMPARE(pixel(round, int(0.79 * 1920), int(0.35 * 1080)), QColor(8, 10, 14));
    // The stage floor's centre.
    QCOMPARE(pixel(round, 960, int(0.81 * 1080)), QColor(58, 66, 85));
}

void VirtualSetsTest::previews()
{
    const QSize size(960, 540);
    const QImage studio = render::virtualSetPreview(set("tolv.studio"), size);
    // The screen's gradient runs from its top-left to its bottom-right corner.
    const QColor start = pixel(studio, int(0.07 * 960) + 1, int(0.17 * 540) + 1);
    // The sample lies a pixel inside the corner, where the gradient has already moved on a little,
    // hence the tolerance of 3.
    QVERIFY(std::abs(start.red() - 45) <= 3 && std::abs(start.blue() - 249) <= 3);
    const QColor end = pixel(studio, int(0.43 * 960) - 2, int(0.53 * 540) - 2);
    QVERIFY(std::abs(end.red() - 142) <= 3 && std::abs(end.green() - 77) <= 3);
    // The presenter's body at 0.64 W, in a light grey over the set.
    const QColor body = pixel(studio, int(0.64 * 960), int(0.75 * 540));
    QVERIFY(body.red() > 150 && body.green() > 150);
    // On the news desk the figure stands behind the desk.
    const QImage news = render::virtualSetPreview(set("tolv.news"), size);
    const QImage clean = render::virtualSetBackground(set("tolv.news"), size, {});
    // At 0.8 of the height the preview equals the background painted without a figure, so the desk
    // covers it; at 0.6, above the desk, the light grey shows.
    QCOMPARE(news.pixel(int(0.42 * 960), int(0.8 * 540)), clean.pixel(int(0.42 * 960), int(0.8 * 540)));
    QVERIFY(pixel(news, int(0.42 * 960), int(0.6 * 540)).red() > 150);
}

void VirtualSetsTest::narrowPictures()
{
    // Nothing to paint, and the skyline loop does not run away.
    QVERIFY(render::virtualSetBackground(set("tolv.news"), QSize(0, 200), {}).isNull());
    // One column is the narrowest picture that is painted, and its top has the same wall colour as
    // at full size.
    const QImage one = render::virtualSetBackground(set("tolv.news"), QSize(1, 200), {});
    QCOMPARE(one.size(), QSize(1, 200));
    QCOMPARE(pixel(one, 0, 0), QColor(20, 34, 58));
}

// Runs without a GUI application, as painting into a QImage needs no window. The class has
// Q_OBJECT in a .cpp file, so its moc output is included below.
QTEST_GUILESS_MAIN(VirtualSetsTest)
#include "tst_virtualsets.moc"
