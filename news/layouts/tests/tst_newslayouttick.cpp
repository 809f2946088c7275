// A layout on air, on a manual clock: LayoutSet, LayoutClear and
// SetLayerPositions on layout inputs, the frame tick (name tags and their
// rules and fades, borders, the AI camera's box matching, records of gone
// inputs), the layout's slots in the scenes and its pixels on the programme.
#include "engine/areacontext.h"
#include "engine/model/aicamera.h"
#include "engine/settings/settings.h"
#include "engine/tests/enginefixture.h"
#include "i18n/fonts.h"
#include "news/core/newsarea.h"
#include "news/layouts/layoutarea.h"
#include "news/layouts/layoutedit.h"
#include "render/cpucompositor.h"
#include "video/layerpositions.h"
#include "video/positionmath.h"
#include "video/tests/fakeframesource.h"
#include "video/videoarea.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace tolv;
using namespace tolv::news;

namespace {

// Stands in for the AI camera: records every AICameraMatchBox it is sent.
QList<FunctionCall> gMatchCalls;

// The lambda it registers captures nothing and writes to a global list, so the recorded calls
// outlive the desk that made them. A test that counts calls has to clear the list first, as
// cameraMatching does.
class MatchRecorder final : public Area {
public:
    explicit MatchRecorder(AreaContext&) {}
    QString name() const override { return QStringLiteral("matchrecorder"); }
    void registerFunctions(FunctionTable& table) override
    {
        table.add(FunctionGroup::Ai, QStringLiteral("AICameraMatchBox"), [](const FunctionCall& call) {
            gMatchCalls.append(call);
            return FunctionResult::success();
        });
    }
};

// installAreas takes factories, so an engine builds its areas from its own AreaContext. LayoutArea
// is listed last: layerPositions expects an earlier SetLayerPositions handler to go on answering
// for plain inputs and for values it refuses.
void installTestAreas()
{
    installAreas({
        [](AreaContext& c) { return std::make_unique<video::VideoArea>(c); },
        [](AreaContext& c) { return std::make_unique<MatchRecorder>(c); },
        [](AreaContext& c) { return std::make_unique<NewsArea>(c); },
        [](AreaContext& c) { return std::make_unique<LayoutArea>(c); },
    });
}

// Version 5 UUIDs depend only on a namespace and a name, so the tests can work out the keys
// LayoutArea derives. This value has to equal the namespace used there; a changed digit makes
// every derived-key comparison fail.
const QUuid kNamespace(QStringLiteral("{7c2d4e61-9b3a-4f50-8e17-2a6b5d9c3f21}"));

// Gives the key without braces, both for addressing an input in a function call and as part of the
// names hashed into derived keys. There the format matters: the same key with braces would hash to
// another UUID.
QString bare(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// Inputs A, B, C (A on programme, B in preview) with the layout functions.
struct Desk : test::Desk {
    LayoutArea& layout() { return *layoutAreaOf(engine); }
    NewsArea& news() { return *newsAreaOf(engine); }
    QList<LayerAnimation>& animations() { return *layout().layerAnimations(); }
    LayoutInputState& record(const QUuid& key) { return layout().runtime().stateFor(key); }
    // Adds an input through AddInput and answers its key, or a null key with a warning when the
    // call is refused. lastAddedKey is read only after success, so the key of an earlier input is
    // not mistaken for the new one.
    QUuid addLayout(const QString& value)
    {
        const FunctionResult r = call(QStringLiteral("AddInput"), QString(), value);
        if (!r.ok)
            qWarning() << r.message;
        return r.ok ? engine.lastAddedKey() : QUuid();
    }
    // A colour input; its pictures are painted that colour.
    QUuid colour(const QString& name)
    {
        // The name goes both to AddInput and to QColor::fromString, so it has to be one that Qt
        // can parse as well.
        if (!call(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|") + name).ok)
            return QUuid();
        colours.insert(engine.lastAddedKey(), QColor::fromString(name));
        return engine.lastAddedKey();
    }
    // Filled by colour() and read by programme(), which paints one full-frame picture per entry.
    // An input added any other way gets no picture there.
    QHash<QUuid, QColor> colours;
    // A person assigned to an input by the news functions.
    void person(const QString& id, const QString& name, const QUuid& input)
    {
        // A failing QVERIFY returns from this helper only, and the calling test runs on with the
        // failure recorded. The id and name are put into the JSON unescaped, so they must not hold
        // quotes or backslashes.
        QVERIFY(call(QStringLiteral("PersonAdd"), QString(),
                     QStringLiteral("{\"id\":\"%1\",\"name\":\"%2\",\"title\":\"기자\"}").arg(id, name))
                    .ok);
        QVERIFY(call(QStringLiteral("PersonAssign"), bare(input), id).ok);
    }
    // Answers the layout as XML, and an empty string once the input has no layout. Box numbers in
    // it start at 1, while the box and slot indexes of the other helpers start at 0.
    QString xml(const QUuid& key) { return layout().layoutInputXml(item(key)); }
    // Finds the drawn tag of a box, or nullptr when none is drawn, which is how the tests tell
    // that a tag has gone. The pointer leads into the record's own list, so fetch it again after
    // each tick instead of keeping it.
    const NameTagDraw* tag(const QUuid& key, int box)
    {
        const QList<NameTagDraw>& tags = record(key).draw.tags;
        const auto it = std::find_if(tags.cbegin(), tags.cend(), [box](const NameTagDraw& t) { return t.box == box; });
        return it == tags.cend() ? nullptr : &*it;
    }
    // Frames every 20 ms after from, up to and including to.
    void run(qint64 from, qint64 to)
    {
        // The frame at from is not ticked, so runs can follow one another without repeating a
        // moment. The last frame falls exactly on to, even off the 20 ms grid: run(2600, 2650)
        // ticks at 2620, 2640 and 2650.
        for (qint64 t = from + 20; t < to; t += 20)
            tickAt(t);
        tickAt(to);
    }
    // Slot i of the layers holds box i of a layout. The rectangle is in pixels of a 1920 x 1080
    // frame, so it can be held against points of the picture from programme().
    QRectF rectOf(const QUuid& key, int slot) { return positionRect(item(key).video.layers[std::size_t(slot)].position); }
};

// The tolerance is absolute, so it also works around 0. The default suits fractions of a fade;
// rectangles worked back from a layer's zoom and position need the looser 0.01.
bool near(double a, double b, double tolerance = 1e-9)
{
    return std::abs(a - b) <= tolerance;
}

// The programme of a desk as pixels, with each colour input painted its colour.
QImage programme(Desk& desk, qint64 ms)
{
    test::FakeFrameSource frames;
    for (auto it = desk.colours.cbegin(); it != desk.colours.cend(); ++it) {
        QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        picture.fill(it.value());
        frames.set(it.key(), picture);
    }
    CpuCompositor compositor(frames, QSize(1920, 1080));
    // The tick comes before the scene is taken, so that the layouts' records and drawings belong
    // to the moment being rendered.
    desk.tickAt(ms);
    compositor.render(desk.engine.programScene(), Scene(), ms, ms * 1000000);
    compositor.finishFrame();
    return *compositor.busImage(Bus::Programme);
}

// toPoint rounds to the nearest pixel, and the point has to lie inside the image. QColor built
// from a pixel value drops the alpha, so the comparisons are about red, green and blue alone.
QColor at(const QImage& image, QPointF p)
{
    return QColor(image.pixel(p.toPoint()));
}

} // namespace

// Tests that need an engine build a Desk of their own, so no inputs, clock or records carry over;
// gMatchCalls is the one thing shared. Time moves only when a test sets the clock or ticks, so
// fades can be checked at exact milliseconds.
class NewsLayoutTickTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase();
    void refusals_data();
    void refusals();
    void setCarriesLayers();
    void setSwitchesPreset();
    void clearKeepsBoxes();
    void layerPositions();
    void tagRules_data();
    void tagRules();
    void tagReveal();
    void moveHidesTag();
    void guestName();
    void bordersFollowTheme();
    void cameraMatching();
    void deletedRecord();
    void pictureKeys();
    void slotBudget_data();
    void slotBudget();
    void backgroundsWithoutSource();
    void growEntry();
    void guidesInPreviewOnly();
};

void NewsLayoutTickTest::initTestCase()
{
    // Name tags are laid out and drawn with text, so the fonts have to be there before any frame.
    // When initTestCase fails, Qt Test runs none of the other tests.
    QVERIFY(fonts::ensureBundled());
}

// Each row is a call that must fail, with its exact message. The rows cover a missing layout, a
// malformed value, a duration out of range, an unknown preset and an unknown input.
void NewsLayoutTickTest::refusals_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("message");
    QTest::newRow("clear without layout") << "LayoutClear" << "1" << "" << ""
                                          << "Input 1 has no news layout (LayoutSet gives it one).";
    // The lower-case name shows that functions are found whatever their case. The empty input
    // stands for the preview, which is B, hence number 2 in the message.
    QTest::newRow("clear preview without layout") << "layoutclear" << "" << "" << ""
                                                  << "Input 2 has no news layout (LayoutSet gives it one).";
    // A trailing comma is not the same as leaving the style out: the empty field after it is
    // refused.
    QTest::newRow("empty style") << "LayoutSet" << "1" << "pm30," << ""
                                 << "Value must be <preset>[,bleed|card|margins[,standard|tall|auto]].";
    // Preset and style are valid here; it is the third field, wide, that is none of standard, tall
    // and auto.
    QTest::newRow("unknown style") << "LayoutSet" << "1" << "t11,margins,wide" << ""
                                   << "Value must be <preset>[,bleed|card|margins[,standard|tall|auto]].";
    // One more than the largest duration allowed, so the row pins the upper end of the range.
    QTest::newRow("long duration") << "LayoutSet" << "1" << "pm30" << "10001" << "Duration must be 0-10000 ms.";
    QTest::newRow("unknown preset")
        << "LayoutSet" << "1" << "g33,card" << ""
        << "Value must be a layout preset: single, pm30, pm40, mp70, mp60, t11, t111, t1111, g22, pip, remote11, "
           "remote12.";
    QTest::newRow("no such input") << "LayoutSet" << "99" << "pm30" << "" << "Input not found: 99";
}

void NewsLayoutTickTest::refusals()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QString, duration);
    QFETCH(QString, message);
    Desk desk;
    // A full copy of input A, so that a refused call which had already changed a layer, a title or
    // a layout setting would show up in the comparison below.
    const InputItem before = desk.item(desk.a);
    // The revision tells others that the news data changed, so a refused call must leave it alone
    // too.
    const qint64 revision = desk.news().newsRevision();
    const FunctionResult r = desk.call(function, input, value, duration);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    QVERIFY(desk.item(desk.a) == before);
    QCOMPARE(desk.news().newsRevision(), revision);
}

void NewsLayoutTickTest::setCarriesLayers()
{
    // A plain input whose layers 1 to 4 show four inputs and layer 5 a
    // deleted one, given a two-box layout.
    Desk desk;
    const QUuid d[4] = {desk.add("D1"), desk.add("D2"), desk.add("D3"), desk.add("D4")};
    InputItem& a = desk.item(desk.a);
    for (int i = 0; i < 4; ++i)
        a.video.layers[std::size_t(i)].input = d[i];
    // A fresh random key matches no input on the desk, which is how a layer looks after its input
    // has been deleted.
    a.video.layers[4].input = QUuid::createUuid();
    // Read after the setup, so the check for exactly one step further on covers the LayoutSet call
    // alone.
    const qint64 revision = desk.news().newsRevision();

    // Spaces around the preset and its case do not matter: " T11 " is stored as t11.
    QVERIFY(desk.call("LayoutSet", "1", " T11 ", "0").ok);
    const LayoutSettings& layout = desk.item(desk.a).news.layout;
    QCOMPARE(layout.preset, QStringLiteral("t11"));
    QCOMPARE(layout.boxes.size(), 2);
    // The inputs move into the boxes in layer order. t11 has two boxes, so D1 and D2 take slots 0
    // and 1 and slot 2 is emptied.
    QCOMPARE(desk.item(desk.a).video.layers[0].input, d[0]);
    QCOMPARE(desk.item(desk.a).video.layers[1].input, d[1]);
    QVERIFY(desk.item(desk.a).video.layers[2].input.isNull());
    // Inputs without a box are not lost: D3 and D4 wait in the people list behind the two shown.
    // The list ends there, so the deleted key of the fifth layer was dropped and not carried
    // along.
    QCOMPARE(layout.people.mid(2), (QList<QUuid>{d[2], d[3]}));
    QCOMPARE(desk.item(desk.a).title, QStringLiteral("A")); // a plain input keeps its title
    QCOMPARE(desk.news().newsRevision(), revision + 1);
    QVERIFY(desk.animations().isEmpty()); // Duration 0 jumps

    // An empty Duration takes the layout's own 600 ms: the boxes move.
    QVERIFY(desk.call("LayoutSet", "1", "t11,card").ok);
    QCOMPARE(desk.item(desk.a).news.layout.style, BoxStyle::Card);
    QVERIFY(!desk.animations().isEmpty());
    QCOMPARE(desk.animations().first().duration, 600);
}

void NewsLayoutTickTest::setSwitchesPreset()
{
    Desk desk;
    const QUuid green = desk.colour("green");
    const QUuid red = desk.colour("red");
    const QUuid blue = desk.colour("blue");
    // The background and both boxes get different colours, so one pixel is enough to tell which of
    // the three is on top at a point.
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Style=card|Background=studio,%1|Box1=%2|Box2=%3")
                                         .arg(bare(green), bare(red), bare(blue)));
    QVERIFY(!key.isNull());
    // Written straight into the state, so the layout is on the programme at once and no transition
    // mixes into the pixels.
    desk.state().program = key;

    // Green outside the card boxes, the boxes' inputs inside them.
    QImage picture = programme(desk, 40);
    const QPointF corner(4, 4);
    // Makes sure the corner lies outside both boxes; without this the colour found there would say
    // nothing about the background.
    QVERIFY(!desk.rectOf(key, 0).contains(corner) && !desk.rectOf(key, 1).contains(corner));
    // The expected value comes from the map because the colour name green is #008000, while
    // Qt::green is #00ff00. For red and blue the names and the Qt constants agree.
    QCOMPARE(at(picture, corner), desk.colours.value(green));
    QCOMPARE(at(picture, desk.rectOf(key, 0).center()), QColor(Qt::red));
    QCOMPARE(at(picture, desk.rectOf(key, 1).center()), QColor(Qt::blue));

    // To the four card boxes at once; the automatic title follows.
    QVERIFY(desk.call("LayoutSet", bare(key), "g22,card", "0").ok);
    QVERIFY(desk.animations().isEmpty());
    QCOMPARE(desk.item(key).title, layoutTitle(QStringLiteral("g22")));
    const QString xml = desk.xml(key);
    QVERIFY2(xml.startsWith(QStringLiteral("<layout preset=\"g22\"")) && xml.contains(" style=\"card\""),
             qPrintable(xml));
    // The space after box keeps closing tags and longer element names out of the count.
    QCOMPARE(xml.count(QStringLiteral("<box ")), 4);
    QVERIFY(xml.contains(QStringLiteral("<box number=\"1\" role=\"person\" input=\"%1\"").arg(desk.engine.numberOf(red))));
    QVERIFY(xml.contains(QStringLiteral("<box number=\"2\" role=\"person\" input=\"%1\"").arg(desk.engine.numberOf(blue))));
    // The XML gives inputs by number, and 0 marks an empty box. Red and blue stayed in boxes 1 and
    // 2, and the two boxes g22 adds have nothing to show yet.
    QVERIFY(xml.contains(QStringLiteral("<box number=\"3\" role=\"person\" input=\"0\"")));
    QVERIFY(xml.contains(QStringLiteral("<box number=\"4\" role=\"person\" input=\"0\"")));
    const QList<QRectF> cards = presetRects(QStringLiteral("g22"), BoxStyle::Card, 8, MarginsProfile::Auto);
    // The layer stores zoom and position, not the rectangle itself, so the values worked back from
    // it are compared within a hundredth of a pixel.
    for (int i = 0; i < 4; ++i)
        QVERIFY(near(desk.rectOf(key, i).x(), cards.at(i).x(), 0.01) && near(desk.rectOf(key, i).width(), cards.at(i).width(), 0.01));
    // The empty box shows the background.
    picture = programme(desk, 80);
    QCOMPARE(at(picture, cards.at(2).center()), desk.colours.value(green));
    QCOMPARE(at(picture, cards.at(0).center()), QColor(Qt::red));

    // Without a style the layout keeps card; margins alone is margins, auto.
    desk.item(key).title = QStringLiteral("Studio");
    // The title was changed by hand just before, so this time it stays; the automatic title above
    // was replaced with the preset. LayoutSet must not overwrite a name somebody gave.
    QVERIFY(desk.call("LayoutSet", bare(key), "pm30", "0").ok);
    QCOMPARE(desk.item(key).news.layout.style, BoxStyle::Card);
    QCOMPARE(desk.item(key).title, QStringLiteral("Studio"));
    QVERIFY(desk.call("LayoutSet", bare(key), "pm30, Margins ", "0").ok);
    QCOMPARE(desk.item(key).news.layout.style, BoxStyle::Margins);
    QCOMPARE(desk.item(key).news.layout.marginsProfile, MarginsProfile::Auto);
}

void NewsLayoutTickTest::clearKeepsBoxes()
{
    // A blur background over a red first box is red outside the boxes.
    Desk desk;
    const QUuid red = desk.colour("red");
    const QUuid blue = desk.colour("blue");
    const QUuid key =
        desk.addLayout(QStringLiteral("Layout|t11|Background=blur|Box1=%1|Box2=%2").arg(bare(red), bare(blue)));
    desk.state().program = key;
    const QPointF between(960, 540);
    // The middle of the frame falls between the two boxes, so the colour found there can only come
    // from the background.
    QVERIFY(!desk.rectOf(key, 0).contains(between) && !desk.rectOf(key, 1).contains(between));
    QImage picture = programme(desk, 40);
    // A blur of one flat colour is that same colour, which allows an exact comparison. Red and not
    // blue shows that the first box is the one being blurred.
    QCOMPARE(at(picture, between), QColor(Qt::red));

    // Moving boxes stop at once; the boxes still show, the background is gone.
    desk.clock->set(100);
    QVERIFY(desk.call("LayoutSet", bare(key), "t11,card").ok);
    QVERIFY(!desk.animations().isEmpty());
    // A copy taken during the move. The layers already hold the places the boxes are heading for,
    // and the animations only describe the way there, so dropping the animations leaves the boxes
    // at their targets.
    const VideoLayers layers = desk.item(key).video.layers;
    QVERIFY(desk.call("LayoutClear", bare(key)).ok);
    QVERIFY(desk.item(key).news.layout.preset.isEmpty());
    QVERIFY(desk.animations().isEmpty());
    // LayoutClear removes the record itself; no tick has run since the call that could have swept
    // it away.
    QVERIFY(!desk.layout().runtime().states.contains(key));
    QVERIFY(desk.item(key).video.layers == layers);
    QVERIFY(desk.xml(key).isEmpty());
    picture = programme(desk, 120);
    QCOMPARE(at(picture, desk.rectOf(key, 0).center()), QColor(Qt::red));
    QCOMPARE(at(picture, desk.rectOf(key, 1).center()), QColor(Qt::blue));
    // Black where the blurred red was: the layers stay, but the background belonged to the layout
    // and went with it.
    QCOMPARE(at(picture, QPointF(4, 4)), QColor(Qt::black));
    const FunctionResult again = desk.call("LayoutClear", bare(key));
    QCOMPARE(again.message,
             QStringLiteral("Input %1 has no news layout (LayoutSet gives it one).").arg(desk.engine.numberOf(key)));
}

void NewsLayoutTickTest::layerPositions()
{
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Style=card|Box1=1|Box2=2"));
    // The boxes take their bleed places over 600 ms from 1000.
    desk.clock->set(1000);
    QVERIFY(desk.call("LayoutSet", bare(key), "t11,bleed").ok);
    QCOMPARE(desk.animations().size(), 2);
    // These are the bleed places already, although the boxes have not begun to move on screen. The
    // move is the difference between them and each animation's start.
    const VideoLayers stored = desk.item(key).video.layers;
    const qint64 revision = desk.news().newsRevision();

    // A failing call keeps the layout and answers the earlier message.
    desk.clock->set(1300);
    // An object and not an array, so the earlier handler refuses it. The layout may be given up
    // only after that handler has succeeded, which is why preset and animations are checked again
    // below.
    FunctionResult r = desk.call("SetLayerPositions", bare(key), "{}");
    QCOMPARE(r.message, QStringLiteral("Layer positions must be a JSON array (no error occurred)."));
    QCOMPARE(desk.item(key).news.layout.preset, QStringLiteral("t11"));
    QCOMPARE(desk.animations().size(), 2);

    // On screen now: half-way through the moves.
    VideoPosition shown0 = video::animatedPosition(desk.animations().at(0), stored[0].position, 1300);
    // The order of the animations is not relied on: when the first one is for the other layer, the
    // second is taken.
    if (desk.animations().at(0).layer != 0)
        shown0 = video::animatedPosition(desk.animations().at(1), stored[0].position, 1300);
    // If layer 1 were already at its target by 1300, the check of glide.from further down would
    // prove nothing.
    QVERIFY(!(shown0 == stored[0].position));
    // Layer 2 keeps its position, layer 1 goes to a quarter of the frame.
    const QString positions = QStringLiteral("[{\"layer\":1,\"zoomX\":0.5,\"zoomY\":0.5},")
        + video::positionsToJson({{2, stored[1].position}}).mid(1);
    // With its animation gone, layer 2 is on screen exactly where it is stored, and the call hands
    // it that same position, so it has no way to go. In the JSON above, mid(1) drops the opening
    // bracket of the second array so that both entries form one.
    desk.animations().removeIf([](const LayerAnimation& a) { return a.layer == 1; });
    r = desk.call("SetLayerPositions", bare(key), positions);
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(desk.item(key).news.layout.preset.isEmpty());
    QVERIFY(desk.xml(key).isEmpty());
    QVERIFY(!desk.layout().runtime().states.contains(key));
    QCOMPARE(desk.news().newsRevision(), revision + 1);
    // One animation is left, for layer index 0, which the function calls layer 1. Layer 2 did not
    // change its place and gets none.
    QCOMPARE(desk.animations().size(), 1);
    const LayerAnimation& glide = desk.animations().first();
    QCOMPARE(glide.layer, 0);
    // The glide starts from the place shown at 1300, not from the stored target of the interrupted
    // move, so the picture does not jump. It starts at the current clock and takes the layout's
    // own 600 ms.
    QVERIFY(glide.from == shown0);
    QCOMPARE(glide.start, qint64(1300));
    QCOMPARE(glide.duration, 600);
    QCOMPARE(glide.curve, LayerCurve::EaseInOut);
    QCOMPARE(glide.batch, qint64(0));
    QCOMPARE(glide.fromOpacity, 1.0);
    QCOMPARE(desk.call("LayoutClear", bare(key)).ok, false);

    // A layout of duration 0 jumps; a hidden layer and a plain input get
    // the earlier handler alone.
    const QUuid still = desk.addLayout(QStringLiteral("Layout|t11|Box1=1|Box2=2|Duration=0"));
    QVERIFY(desk.call("SetLayerPositions", bare(still), "[{\"layer\":1,\"zoomX\":0.5,\"zoomY\":0.5}]").ok);
    QVERIFY(desk.item(still).news.layout.preset.isEmpty());
    // Still the one glide from before: the clock has not moved since, and this layout added
    // nothing to it.
    QCOMPARE(desk.animations().size(), 1);
    QVERIFY(desk.call("SetLayerPositions", "3", "[{\"layer\":1,\"zoomX\":0.5,\"zoomY\":0.5}]").ok);
    QCOMPARE(desk.item(desk.c).video.layers[0].position.zoomX, 0.5);
    QCOMPARE(desk.call("SetLayerPositions", "3", "[{\"layer\":11}]").message,
             QStringLiteral("Layer numbers must be 1-10."));
    QCOMPARE(desk.animations().size(), 1);
    // A hidden layer and a layer whose input was deleted do not glide.
    const QUuid gone = desk.add(QStringLiteral("Gone"));
    const QUuid third = desk.addLayout(QStringLiteral("Layout|t11|Box1=%1|Box2=2").arg(bare(gone)));
    // Emptied so that the last check speaks of the coming call alone.
    desk.animations().clear();
    desk.item(third).video.layers[1].visible = false;
    // Taken out of the list directly, so layer 1 of the layout goes on naming a key that no input
    // has. Layer 2 was hidden the line before, and neither may glide, although the layout is still
    // given up.
    desk.state().inputs.removeIf([&gone](const InputItem& i) { return i.key == gone; });
    QVERIFY(desk.call("SetLayerPositions", bare(third),
                      "[{\"layer\":1,\"zoomX\":0.5,\"zoomY\":0.5},{\"layer\":2,\"zoomX\":0.5,\"zoomY\":0.5}]")
                .ok);
    QVERIFY(desk.item(third).news.layout.preset.isEmpty());
    QVERIFY(desk.animations().isEmpty());
}

// The rows set a tag rule and the number of filled boxes against being on air. Under auto, one
// person's tag times out and two people's tags stay. The timed rule counts only on air: the same
// layout in preview keeps its tag.
void NewsLayoutTickTest::tagRules_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("onAir");
    QTest::addColumn<bool>("timesOut");
    QTest::newRow("auto, one person, on air") << "Layout|t11|Box1=1" << true << true;
    QTest::newRow("auto, two people") << "Layout|t11|Box1=1|Box2=2" << true << false;
    QTest::newRow("timed, on air") << "Layout|t11|Box1=1|Box2=2|TagRule=timed" << true << true;
    QTest::newRow("timed, preview only") << "Layout|t11|Box1=1|Box2=2|TagRule=timed" << false << false;
    QTest::newRow("always") << "Layout|t11|Box1=1|TagRule=always" << true << false;
}

void NewsLayoutTickTest::tagRules()
{
    QFETCH(QString, value);
    QFETCH(bool, onAir);
    QFETCH(bool, timesOut);
    Desk desk;
    // Only A has a person. Box 2 holds either nothing or B, which has no name to show, so exactly
    // one tag is expected in every row.
    desk.person(QStringLiteral("kim"), QStringLiteral("김기자"), desk.a);
    const QUuid key = desk.addLayout(value);
    if (onAir)
        desk.state().program = key;
    else
        desk.state().preview = key;

    desk.tickAt(1000);
    // A tag needs 320 ms to come in fully, the text being last from 120 ms over 200. By 1400 it
    // stands still at full opacity and the record no longer counts as animating.
    desk.run(1000, 1400);
    const QString xml = desk.xml(key);
    QVERIFY(xml.contains(QStringLiteral("<box number=\"1\" role=\"person\" input=\"1\"")));
    QVERIFY2(xml.contains(QStringLiteral("personName=\"김기자\" nameTag=\"True\" tagShown=\"True\"")), qPrintable(xml));
    QCOMPARE(xml.count(QStringLiteral("tagShown=\"True\"")), 1);
    QVERIFY(xml.contains(QStringLiteral("<box number=\"2\"")) && xml.contains(QStringLiteral("tagShown=\"False\"")));
    QVERIFY(desk.item(key).news.layout.boxStates.value(0).nameTagOn);
    QVERIFY(!desk.item(key).news.layout.boxStates.value(1).nameTagOn);
    const NameTagDraw* tag = desk.tag(key, 0);
    QVERIFY(tag);
    QCOMPARE(tag->tag.name, QStringLiteral("김기자"));
    QCOMPARE(tag->opacity, 1.0);
    QCOMPARE(desk.record(key).draw.tagBounds, tag->rect);
    QVERIFY(desk.item(key).news.layout.boxes.at(0).rect.contains(tag->rect.center()));
    QVERIFY(!desk.record(key).draw.animating);

    // 8 s after the layout came on: under a timing rule the tag fades out
    // over 160 ms.
    desk.run(1400, 8980);
    QVERIFY(desk.tag(key, 0) && desk.tag(key, 0)->opacity == 1.0);
    // At 9080 the fade is 80 ms into its 160, so the opacity must lie strictly between 0 and 1.
    desk.run(8980, 9080);
    if (!timesOut) {
        QVERIFY(desk.tag(key, 0) && desk.tag(key, 0)->opacity == 1.0);
        desk.run(9080, 20000);
        QVERIFY(desk.xml(key).contains(QStringLiteral("tagShown=\"True\"")));
        return;
    }
    QVERIFY(desk.tag(key, 0));
    QVERIFY(desk.tag(key, 0)->opacity > 0.0 && desk.tag(key, 0)->opacity < 1.0);
    // The box state turns off when the fade begins, not when it ends: the tag is still being drawn
    // at this moment.
    QVERIFY(!desk.item(key).news.layout.boxStates.value(0).nameTagOn);
    desk.run(9080, 9160);
    // At 9160 the fade is over and the tag leaves the list altogether, instead of staying there at
    // opacity 0. That also empties the bounds.
    QVERIFY(!desk.tag(key, 0));
    QVERIFY(!desk.xml(key).contains(QStringLiteral("tagShown=\"True\"")));
    QVERIFY(desk.record(key).draw.tagBounds.isEmpty());
}

void NewsLayoutTickTest::tagReveal()
{
    // A tag comes in: the bar over 160 ms, the panel over 240, the text
    // from 120 ms over 200.
    Desk desk;
    desk.person(QStringLiteral("kim"), QStringLiteral("김기자"), desk.a);
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Box1=1|Box2=2"));
    desk.state().preview = key;
    desk.tickAt(1000);
    const NameTagTimer& timer = desk.record(key).tagTimers[0];
    QVERIFY(timer.on);
    QCOMPARE(timer.since, qint64(1000));
    QCOMPARE(desk.tag(key, 0)->barReveal, 0.0);
    // 80 ms in: the bar is at 80/160 = 0.5 and the panel at 80/240, a third. The text does not
    // start before 120 ms, so it is still at 0.
    desk.tickAt(1080);
    QVERIFY(near(desk.tag(key, 0)->barReveal, 0.5));
    QVERIFY(near(desk.tag(key, 0)->panelReveal, 80.0 / 240.0));
    QCOMPARE(desk.tag(key, 0)->textReveal, 0.0);
    // 220 ms in: the text has run 100 of its 200 ms, so it is at 0.5. The ticks jump from 1080 to
    // 1220, which shows that the reveals depend on the time and not on the number of frames.
    desk.tickAt(1220);
    QVERIFY(near(desk.tag(key, 0)->textReveal, 0.5));
    QVERIFY(desk.record(key).draw.animating);
    desk.tickAt(1320);
    QVERIFY(near(desk.tag(key, 0)->textReveal, 1.0));
    QVERIFY(!desk.record(key).draw.animating);
    // Nothing moves: the next frame keeps the drawing as it is.
    bool moved = false;
    // Called directly to read the moved flag. Once everything is in place it must stay false, so
    // that a still layout is not drawn again every frame.
    desk.layout().tickLayout(1340, &moved);
    QVERIFY(!moved);
}

void NewsLayoutTickTest::moveHidesTag()
{
    Desk desk;
    desk.person(QStringLiteral("kim"), QStringLiteral("김기자"), desk.a);
    desk.person(QStringLiteral("lee"), QStringLiteral("이기자"), desk.b);
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Box1=1|Box2=2"));
    desk.state().program = key;
    desk.tickAt(1000);
    // Two people under the auto rule have no time limit, so only the move below can take these
    // tags away.
    desk.run(1000, 1980);
    QVERIFY(desk.tag(key, 0) && desk.tag(key, 1));
    QCOMPARE(desk.tag(key, 0)->opacity, 1.0);

    // The boxes trade places over 600 ms: both tags leave at once in 120 ms.
    desk.clock->set(2000);
    // A changed copy is handed to placeLayout, which needs the old settings still on the item to
    // know where each picture comes from.
    LayoutSettings swapped = desk.item(key).news.layout;
    swapped.people = {desk.b, desk.a};
    desk.layout().placeLayout(desk.item(key), swapped, 600, -1);
    desk.tickAt(2000);
    const NameTagTimer& timer = desk.record(key).tagTimers[0];
    QVERIFY(!timer.on);
    // Leaving for a move takes 120 ms, not the 160 of a tag whose time is up. hiddenByMove records
    // the reason, so that the tag can come back when the boxes stand still.
    QCOMPARE(timer.outMs, 120);
    QVERIFY(desk.record(key).hiddenByMove[0]);
    desk.run(2000, 2060);
    QVERIFY(desk.tag(key, 0) && desk.tag(key, 0)->opacity < 1.0);
    desk.run(2060, 2120);
    QVERIFY(!desk.tag(key, 0));

    // When the move ends they come back in 200 ms: k' = 0.625.
    desk.run(2120, 2600);
    QVERIFY(timer.on);
    QCOMPARE(timer.since, qint64(2600));
    QCOMPARE(timer.inMs, 200);
    // The whole entry of 320 ms is pressed into 200, a factor of 200/320 = 0.625. The bar then
    // takes 100 ms, the panel 150, and the text waits 75 and takes 125. At 50 ms this gives 0.5,
    // 50/150 and 0.
    desk.run(2600, 2650);
    const NameTagDraw* tag = desk.tag(key, 0);
    QVERIFY(tag);
    // Box 1 now shows B, so the returning tag carries the name of B's person. Tags follow the
    // input in the box, not the box.
    QCOMPARE(tag->tag.name, QStringLiteral("이기자"));
    QVERIFY(near(tag->barReveal, 0.5));
    QVERIFY(near(tag->panelReveal, 50.0 / 150.0));
    QCOMPARE(tag->textReveal, 0.0);
    // 100 ms in: the bar has finished and the text has run 100 - 75 = 25 of its 125 ms.
    desk.run(2650, 2700);
    QVERIFY(near(desk.tag(key, 0)->barReveal, 1.0));
    QVERIFY(near(desk.tag(key, 0)->textReveal, 25.0 / 125.0));
    desk.run(2700, 2800);
    QVERIFY(near(desk.tag(key, 0)->textReveal, 1.0));
    QVERIFY(!desk.record(key).draw.animating);
}

void NewsLayoutTickTest::guestName()
{
    Desk desk;
    const QUuid guest = desk.add(QStringLiteral("Call"), InputType::VideoCall);
    desk.item(guest).call.runtime.guest = QStringLiteral("  Alexandra Konstantinopoulou "); // 27 after trimming
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Box1=%1").arg(bare(guest)));
    desk.state().program = key;
    desk.tickAt(500);
    desk.run(500, 900);
    const NameTagDraw* tag = desk.tag(key, 0);
    QVERIFY(tag);
    // The guest's own name is used because no person is assigned to the call. It is trimmed first
    // and then cut to ten characters; the cut falls right after the space, which is kept.
    QCOMPARE(tag->tag.name, QStringLiteral("Alexandra "));
    // A guest is not one of the assigned people, so the record remembers no person for the box
    // even though a tag is drawn.
    QVERIFY(desk.record(key).lastPersons[0].isEmpty());
}

void NewsLayoutTickTest::bordersFollowTheme()
{
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Style=card|Box1=1|Box2=2"));
    // Only the first box gets a border; the second shows below that a box without one stays fully
    // transparent.
    desk.item(key).news.layout.boxes[0].border = true;
    desk.tickAt(100); // the first frame only learns the theme
    const QColor before = desk.item(key).video.layers[0].position.borderColour;
    QVERIFY(before != QColor(QStringLiteral("#ff00aa")));
    desk.tickAt(200);
    // Taken after a second, quiet frame, so that the rise checked at the end comes from the new
    // accent.
    const quint64 revision = desk.engine.renderRevision();

    desk.news().mutableProduction().accent = QColor(QStringLiteral("#ff00aa"));
    desk.tickAt(300);
    const VideoPosition& bordered = desk.item(key).video.layers[0].position;
    QCOMPARE(bordered.borderColour, QColor(QStringLiteral("#ff00aa")));
    // The stored radius is divided by the zoom because it is scaled along with the layer: at a
    // zoom of 0.5 the layer holds twice the theme's radius, and it looks the same on screen
    // whatever the size of the box.
    QVERIFY(near(bordered.borderRadius, newsTheme(desk.engine).radius / bordered.zoomX));
    QCOMPARE(desk.item(key).video.layers[1].position.borderColour, QColor(0, 0, 0, 0));
    QVERIFY(desk.engine.renderRevision() > revision);
}

void NewsLayoutTickTest::cameraMatching()
{
    // One camera in an on-air layout and in a preview layout.
    Desk desk;
    const QUuid camera = desk.add(QStringLiteral("Cam"), InputType::Camera);
    desk.item(camera).category = 7; // AI Track: active without the switch
    const QUuid onAir = desk.addLayout(QStringLiteral("Layout|t11|Box1=%1").arg(bare(camera)));
    const QUuid waiting = desk.addLayout(QStringLiteral("Layout|pm30|Box1=%1").arg(bare(camera)));
    desk.state().preview = waiting;
    desk.state().program = onAir;
    gMatchCalls.clear();
    desk.tickAt(100);
    // Two layouts show the camera, but it can be framed for one box at a time. The layout on the
    // programme wins over the one in preview.
    QCOMPARE(gMatchCalls.size(), 1);
    const FunctionCall call = gMatchCalls.first();
    QCOMPARE(call.input, bare(onAir));
    QCOMPARE(call.origin, Origin::Automatic);
    // The value is the box number, counted from 1, followed by four numbers with exactly three
    // decimals each. Those four go into targetForOutput below in the same order.
    const QStringList parts = call.value.split(u',');
    QCOMPARE(parts.size(), 5);
    QCOMPARE(parts.at(0), QStringLiteral("1"));
    for (int p = 1; p < 5; ++p)
        QVERIFY2(parts.at(p).section(u'.', 1).size() == 3, qPrintable(call.value));

    // The camera frames itself as asked; then a steady layout sends nothing.
    const VideoPosition& position = desk.item(onAir).video.layers[0].position;
    // Turns the request, given in terms of the box, into the targets the camera keeps for its own
    // frame. Storing them plays the part of the real camera obeying.
    const aicam::SizeTarget target = aicam::targetForOutput(position, QSizeF(1920, 1080), parts.at(1).toDouble(),
                                                            parts.at(2).toDouble(), parts.at(3).toDouble(),
                                                            parts.at(4).toDouble());
    AiCameraSettings& ai = desk.item(camera).aiCamera;
    ai.shot = AiShot::Custom;
    ai.targetHead = target.head;
    ai.targetEyeLine = target.eyeLine;
    ai.targetCentreX = target.centreX;
    ai.targetLookRoom = target.lookRoom;
    ai.targetLookSide = target.lookSide;
    // Two more frames with the camera already framed as asked: a request is sent only while the
    // settings differ from what the box needs, not on every tick.
    desk.tickAt(200);
    desk.tickAt(300);
    QCOMPARE(gMatchCalls.size(), 1);

    // Not in the AI Track category and not switched on: never asked.
    ai.shot = AiShot::Bust;
    desk.item(camera).category = 0;
    desk.tickAt(400);
    QCOMPARE(gMatchCalls.size(), 1);
    ai.enabled = true;
    desk.tickAt(500);
    QCOMPARE(gMatchCalls.size(), 2);
    QCOMPARE(gMatchCalls.last().input, bare(onAir));
}

void NewsLayoutTickTest::deletedRecord()
{
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Box1=1|Box2=2"));
    const QUuid other = desk.addLayout(QStringLiteral("Layout|t11|Box1=1|Box2=2"));
    desk.tickAt(100);
    QVERIFY(desk.layout().runtime().states.contains(key));
    // Both changes go past the functions: one layout input vanishes from the list and the other
    // merely loses its settings. It is left to the next tick to find and drop both records.
    desk.state().inputs.removeIf([&key](const InputItem& i) { return i.key == key; });
    desk.item(other).news.layout = LayoutSettings();
    desk.tickAt(140);
    QVERIFY(!desk.layout().runtime().states.contains(key));
    QVERIFY(!desk.layout().runtime().states.contains(other));
}

void NewsLayoutTickTest::pictureKeys()
{
    const QUuid k = QUuid::createUuid();
    const QUuid tags = LayoutArea::layoutPictureKey(k, LayoutPart::Tags);
    QCOMPARE(LayoutArea::layoutPictureKey(k, LayoutPart::Tags), tags);
    // Pins the name that is hashed: the part, a slash and the layout's key without braces.
    // Changing it would give every layout new picture keys.
    QCOMPARE(tags, QUuid::createUuidV5(kNamespace, (QStringLiteral("tags/") + bare(k)).toUtf8()));
    QVERIFY(tags != LayoutArea::layoutPictureKey(k, LayoutPart::Guides));
    QVERIFY(tags != LayoutArea::layoutPictureKey(QUuid::createUuid(), LayoutPart::Tags));
    // A value outside the known parts gives a null key, so it cannot collide with the key of a
    // real picture.
    QVERIFY(LayoutArea::layoutPictureKey(k, LayoutPart(7)).isNull());
    QCOMPARE(LayoutArea::emptySourceKey(), QUuid(QStringLiteral("{7c2d4e61-9b3a-4f50-8e17-2a6b5d9c3f22}")));
}

// The order of filling is not the order of importance. With 8 boxes and a background one slot is
// left, and the tags take it ahead of the leaving picture. With 6 boxes three are left: one for
// the tags and two for the newest of the three leaving pictures.
void NewsLayoutTickTest::slotBudget_data()
{
    // What the slots hold; the ten are filled in the order background,
    // boxes, leaving pictures, name tags.
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("leaving");
    QTest::addColumn<bool>("background");
    QTest::addColumn<int>("leavingKept");
    QTest::addColumn<bool>("tags");
    // Ten boxes take every slot, so even the background has to give way.
    QTest::newRow("10 boxes, background, 2 leaving") << 10 << 2 << false << 0 << false;
    QTest::newRow("9 boxes, background, tags, 1 leaving") << 9 << 1 << true << 0 << false;
    QTest::newRow("8 boxes, background, tags, 1 leaving") << 8 << 1 << true << 0 << true;
    QTest::newRow("6 boxes, background, tags, 3 leaving") << 6 << 3 << true << 2 << true;
}

void NewsLayoutTickTest::slotBudget()
{
    QFETCH(int, boxes);
    QFETCH(int, leaving);
    QFETCH(bool, background);
    QFETCH(int, leavingKept);
    QFETCH(bool, tags);
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("Layout|pm30|Box1=1"));
    InputItem& item = desk.item(key);
    QCOMPARE(item.news.layout.background, LayoutBackground::Graphic);
    // Writing the layers directly allows any number of boxes, whatever the preset has. The
    // remaining layers are visible but name no input, so they must not take up a slot.
    for (int i = 0; i < kVideoLayers; ++i) {
        VideoLayer& layer = item.video.layers[std::size_t(i)];
        layer.input = i < boxes ? desk.c : QUuid();
        layer.visible = true;
    }
    LayoutInputState& st = desk.record(key);
    for (int j = 0; j < leaving; ++j)
        st.leaving.append(LeavingBox{desk.b, VideoPosition(), VideoPosition(), 0, 1000, true, LayerCurve::EaseIn});
    NameTagDraw tag;
    // The half pixel is deliberate: the tag spans 100.5 to 400.5, and the slot has to cover it
    // from 100 to 401, which makes 301 pixels.
    tag.rect = QRectF(100.5, 900, 300, 60);
    tag.opacity = 1.0;
    st.draw.tags = {tag};
    st.draw.tagBounds = tag.rect;

    Scene scene;
    // 500 falls inside the span from 0 to 1000 given to the leaving pictures, so each is partly
    // faded. No tick runs in this test, since one would work out the record anew and replace what
    // was put into it.
    desk.clock->set(500);
    desk.layout().addLayoutToScene(scene);
    const VideoLayers& out = scene.looks.value(key).layers;
    // Counts through the slots in the order they are filled, so a missing or extra entry shifts
    // everything after it and fails the comparisons that follow.
    std::size_t n = 0;
    if (background)
        QCOMPARE(out[n++].input, LayoutArea::layoutPictureKey(key, LayoutPart::Graphic));
    for (int i = 0; i < boxes; ++i)
        QCOMPARE(out[n++].input, desk.c);
    // With three leaving and two kept, j runs over 1 and 2 and entry 0 is dropped. The key uses
    // the place in the list of leaving pictures, not the slot.
    for (int j = leaving - leavingKept; j < leaving; ++j) {
        // The newest leaving pictures stay, each fading through a look of its own.
        const QUuid leaveKey = QUuid::createUuidV5(
            kNamespace, (QStringLiteral("leave%1/").arg(j) + bare(desk.b) + u'/' + bare(key)).toUtf8());
        QCOMPARE(out[n++].input, leaveKey);
        QCOMPARE(scene.looks.value(leaveKey).liveVirtualSource, desk.b);
        QVERIFY(scene.looks.value(leaveKey).adjust.alpha < 255);
    }
    if (tags) {
        // The tags' slot covers the whole pixels of their bounds.
        QCOMPARE(out[n].input, LayoutArea::layoutPictureKey(key, LayoutPart::Tags));
        QCOMPARE(video::pixelRect(out[n].position, 1920, 1080), QRectF(100, 900, 301, 60));
        ++n;
    }
    for (; n < out.size(); ++n)
        QVERIFY(out[n].input.isNull());
}

void NewsLayoutTickTest::backgroundsWithoutSource()
{
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("Layout|pm30|Box1=1|Box2=2|Background=blur"));
    Scene scene;
    desk.layout().addLayoutToScene(scene);
    // The blur source is the first box's input: blurred, with the tint above.
    const QUuid blurbg = QUuid::createUuidV5(kNamespace, (QStringLiteral("bg-blurbg/") + bare(key)).toUtf8());
    const QUuid blur = QUuid::createUuidV5(kNamespace, (QStringLiteral("bg-blur/") + bare(key)).toUtf8());
    InputLook look = scene.looks.value(key);
    // The background takes one slot but is built from nested looks: bg-blurbg shows the empty
    // source and carries two layers, the blurred input and the tint over it.
    QCOMPARE(look.layers[0].input, blurbg);
    QCOMPARE(scene.looks.value(blurbg).liveVirtualSource, LayoutArea::emptySourceKey());
    QCOMPARE(scene.looks.value(blurbg).layers[0].input, blur);
    QCOMPARE(scene.looks.value(blur).liveVirtualSource, desk.b); // pm30's material box shows input 2
    QCOMPARE(scene.looks.value(blur).effects.last().type, InputEffectType::GaussianBlur);
    QCOMPARE(scene.looks.value(blur).effects.last().strength, 0.6);
    QCOMPARE(scene.looks.value(scene.looks.value(blurbg).layers[1].input).liveVirtualSource,
             LayoutArea::layoutPictureKey(key, LayoutPart::Tint));

    // Every box and material entry names a deleted input: no background.
    desk.state().inputs.removeIf([&desk](const InputItem& i) { return i.key == desk.a || i.key == desk.b; });
    // addLayoutToScene adds to the scene it is given, so each case starts from an empty one;
    // otherwise looks from the case before could satisfy the checks.
    scene = Scene();
    desk.layout().addLayoutToScene(scene);
    look = scene.looks.value(key);
    // The boxes still name the deleted inputs, but none of them reaches the scene, and with
    // nothing to blur the background slot is left out too.
    QVERIFY(std::all_of(look.layers.cbegin(), look.layers.cend(), [](const VideoLayer& l) { return l.input.isNull(); }));

    // A studio background naming the layout itself shows nothing.
    desk.item(key).news.layout.background = LayoutBackground::Studio;
    desk.item(key).news.layout.backgroundInput = key;
    desk.item(key).video.layers[0].input = desk.c;
    scene = Scene();
    desk.layout().addLayoutToScene(scene);
    // A layout used as its own background would contain itself without end. It is left out
    // instead, and the box moves up into slot 0.
    QCOMPARE(scene.looks.value(key).layers[0].input, desk.c);
    desk.item(key).news.layout.backgroundInput = desk.c;
    scene = Scene();
    desk.layout().addLayoutToScene(scene);
    // With a real background input, slot 0 is a look derived from C and the box follows in slot 1.
    // Both come from the same input under different keys.
    QCOMPARE(scene.looks.value(scene.looks.value(key).layers[0].input).liveVirtualSource, desk.c);
    QCOMPARE(scene.looks.value(key).layers[1].input, desk.c);
}

void NewsLayoutTickTest::growEntry()
{
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11"));
    desk.clock->set(1000);
    LayoutSettings next = desk.item(key).news.layout;
    // Box 1 goes from empty to filled. There is no earlier place on screen to move from, so the
    // picture enters with a fade that starts at 0.
    next.people = {desk.a};
    desk.layout().placeLayout(desk.item(key), next, 600, -1);
    const auto entry = std::find_if(desk.animations().cbegin(), desk.animations().cend(),
                                    [](const LayerAnimation& a) { return a.layer == 0; });
    QVERIFY(entry != desk.animations().cend());
    // Copied, since the search below asks it for many moments and a pointer into the list would
    // hang on the list staying unchanged.
    const LayerAnimation grow = *entry;
    QCOMPARE(grow.fromOpacity, 0.0);
    // The first moment of the fade at which half of the picture shows.
    qint64 t = 1000;
    // Searching the moment keeps the test free of the shape of the curve. If half were never
    // reached, the loop would still stop at 1600, the end of the entry.
    while (t < 1600 && video::animatedOpacity(grow, t) < 0.5)
        ++t;
    const double opacity = video::animatedOpacity(grow, t);
    QVERIFY(opacity >= 0.5 && opacity < 0.52);
    desk.clock->set(t);
    Scene scene;
    desk.layout().addLayoutToScene(scene);
    // The name holds both the input and the layout, so the same input entering another layout
    // fades through a look of its own. While it fades, the box's slot shows this look and not the
    // input.
    const QUuid derived =
        QUuid::createUuidV5(kNamespace, (QStringLiteral("enter0/") + bare(desk.a) + u'/' + bare(key)).toUtf8());
    const InputLook look = scene.looks.value(key);
    // t11's solid background below the entering box.
    QCOMPARE(look.layers[0].input, LayoutArea::layoutPictureKey(key, LayoutPart::Solid));
    QCOMPARE(look.layers[1].input, derived);
    QCOMPARE(scene.looks.value(derived).liveVirtualSource, desk.a);
    // The opacity becomes an alpha from 0 to 255 by rounding, not by cutting off: 0.51 gives
    // 130.05 and so 130.
    QCOMPARE(scene.looks.value(derived).adjust.alpha, int(std::lround(255 * opacity)));
    // Once in, the box shows its input itself.
    desk.clock->set(1600);
    scene = Scene();
    desk.layout().addLayoutToScene(scene);
    QCOMPARE(scene.looks.value(key).layers[1].input, desk.a);
}

void NewsLayoutTickTest::guidesInPreviewOnly()
{
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Box1=1|Box2=2"));
    // The same layout is on both buses, so a difference between the two scenes can only come from
    // the bus.
    desk.state().program = key;
    desk.state().preview = key;
    const QUuid guides = LayoutArea::layoutPictureKey(key, LayoutPart::Guides);
    // Guides count only as a finished cut over the whole frame: a layer still in transition, or
    // one covering part of the picture, does not satisfy this.
    auto hasGuides = [&guides](const Scene& s) {
        return std::any_of(s.layers.cbegin(), s.layers.cend(), [&guides](const SceneLayer& l) {
            return l.input == guides && l.progress == 1.0 && l.effect == QLatin1String("Cut") && l.rect == QRectF(0, 0, 1, 1);
        });
    };
    desk.tickAt(100);
    QVERIFY(!hasGuides(desk.engine.previewScene()));
    // The switch works without another tick: the next preview scene already holds the guides.
    desk.layout().runtime().sizeGuides = true;
    QVERIFY(hasGuides(desk.engine.previewScene()));
    QVERIFY(!hasGuides(desk.engine.programScene()));
    desk.state().preview = desk.a;
    // With a plain input in preview the guides disappear, although the switch is still on and the
    // layout is still on the programme.
    QVERIFY(!hasGuides(desk.engine.previewScene()));
}

// QTEST_MAIN calls the static initMain before it creates the application, so the areas are
// installed before any engine exists. The moc file is included below because the Q_OBJECT class is
// declared in a source file and not in a header.
QTEST_MAIN(NewsLayoutTickTest)
#include "tst_newslayouttick.moc"
