// The layout area on a manual clock: the runtime records, placement (moves,
// entries, exits, borders, missing sources), the edit primitives, AddInput's
// layout inputs with their options and refusals, the state document's layout
// element and a layout input's pixels on the programme.
#include "engine/areacontext.h"
#include "engine/settings/settings.h"
#include "engine/tests/enginefixture.h"
#include "news/core/newsarea.h"
#include "news/layouts/layoutarea.h"
#include "news/layouts/layoutedit.h"
#include "render/cpucompositor.h"
#include "video/positionmath.h"
#include "video/tests/fakeframesource.h"
#include "video/videoarea.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace tolv;
using namespace tolv::news;

namespace {

// The video area (its layer animations), the news area and the layout area.
void installLayoutAreas()
{
    // The video area supplies the animation list the layout area works with. The news area stands
    // before the layout area, the order stateDocument expects of their elements.
    installAreas({
        [](AreaContext& c) { return std::make_unique<video::VideoArea>(c); },
        [](AreaContext& c) { return std::make_unique<NewsArea>(c); },
        [](AreaContext& c) { return std::make_unique<LayoutArea>(c); },
    });
}

void installTestAreas()
{
    installLayoutAreas();
}

const QString kDone = QStringLiteral("Function completed successfully.");

// Three inputs A, B and C (A on programme, B in preview) and a person "kim".
struct Desk : test::Desk {
    Desk()
    {
        Person kim;
        kim.id = QStringLiteral("kim");
        kim.name = QStringLiteral("김기자");
        newsAreaOf(engine)->mutableProduction().people = {kim};
    }
    LayoutArea& layout() { return *layoutAreaOf(engine); }
    QList<LayerAnimation>& animations() { return *layout().layerAnimations(); }
    // Adds a layout input by AddInput and answers its key.
    QUuid addLayout(const QString& value)
    {
        // A refusal leaves a warning with the engine's message in the test log and answers a null
        // key.
        const FunctionResult r = call(QStringLiteral("AddInput"), QString(), value);
        if (!r.ok)
            qWarning() << r.message;
        return r.ok ? engine.lastAddedKey() : QUuid();
    }
    LayoutInputState& record(const QUuid& key) { return layout().runtime().stateFor(key); }
    // Places the input's layout again at `at` ms with other people in its boxes.
    void placePeople(const QUuid& key, const QList<QUuid>& people, int ms, qint64 at)
    {
        // The clock has to be set first: starts and ends of the moves are counted from its time.
        clock->set(at);
        LayoutSettings next = item(key).news.layout;
        next.people = people;
        layout().placeLayout(item(key), next, ms, -1);
    }
};

bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

} // namespace

// Qt Test calls each private slot as a test. One with a partner ending in _data runs once for each
// row of that partner's table.
class NewsLayoutAreaTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void runtimeRecords();
    void swapMoves();
    void swapJumps();
    void materialStepFadesInPlace();
    void newLayoutSlots();
    void growEntry();
    void slideExit();
    void cardBorderAndMissingSource();
    void customFocusTravels();
    void boxNumbers_data();
    void boxNumbers();
    void primitives();
    void editLayoutRefusals();
    void addInputOptions_data();
    void addInputOptions();
    void addInputOtherTypes();
    void stateDocument();
    void programmePixels();
};

// Checks the values that stand for "nothing has happened yet", on an input that has no layout.
void NewsLayoutAreaTest::runtimeRecords()
{
    Desk desk;
    QVERIFY(!desk.layout().layoutSizeGuides());
    const LayoutDraw draw = desk.layout().layoutDraw(desk.a);
    QCOMPARE(draw.background, LayoutBackground::Graphic);
    QVERIFY(draw.tags.isEmpty());
    QCOMPARE(draw.tagBounds, QRectF());
    QVERIFY(!draw.colour.isValid());
    // swapMoves shows the use of this number: its animations carry 1 and the counter then stands
    // at 2.
    QCOMPARE(desk.layout().runtime().batch, qint64(1));

    const LayoutInputState& s = desk.record(desk.a);
    // -1 means no start. With 0, the background would count as fading since time 0 and a timed
    // tag's seconds would already run.
    QCOMPARE(s.tagsSince, qint64(-1));
    QCOMPARE(s.backgroundFadeStart, qint64(-1));
    QCOMPARE(s.tagOutAfterMoveMs, 120);
    QCOMPARE(s.tagInAfterMoveMs, 200);
    for (const NameTagTimer& t : s.tagTimers) {
        QVERIFY(!t.on);
        // A tag whose timer has no start is not drawn at all.
        QCOMPARE(t.since, qint64(-1));
        QCOMPARE(t.inMs, 320);
        QCOMPARE(t.outMs, 160);
    }
    for (const NameTagLayout& tag : s.tagLayouts) {
        QCOMPARE(tag.nameSize, 34);
        QCOMPARE(tag.titleSize, 24);
        QCOMPARE(tag.height, 60.0);
        QCOMPARE(tag.scale, 1.0);
    }
    // A box counts as moving while the clock is before its end, so 0 leaves it at rest.
    for (qint64 end : s.moveEnds)
        QCOMPARE(end, qint64(0));
}

// Two sources that change places are found again in the new arrangement and travel, so there is
// neither an exit nor an entry.
void NewsLayoutAreaTest::swapMoves()
{
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Box1=A|Box2=B"));
    QVERIFY(!key.isNull());
    InputItem& item = desk.item(key);
    // These settings sit on the item's own box 1, while the layout handed over below has them
    // cleared. Finding them on box 2 proves that they are taken from the item and follow the
    // source.
    item.news.layout.boxes[0].person = QStringLiteral("kim");
    item.news.layout.boxes[0].nameTag = false;

    desk.clock->set(1000);
    LayoutSettings swapped = item.news.layout;
    swapped.people = {desk.b, desk.a};
    swapped.boxes[0].person.clear();
    swapped.boxes[0].nameTag = true;
    desk.layout().placeLayout(item, swapped, 600, -1);

    QCOMPARE(item.video.layers[0].input, desk.b);
    QCOMPARE(item.video.layers[1].input, desk.a);
    // A takes its person and its name-tag switch to box 2.
    QCOMPARE(item.news.layout.boxes[1].person, QStringLiteral("kim"));
    QVERIFY(!item.news.layout.boxes[1].nameTag);
    QVERIFY(item.news.layout.boxes[0].person.isEmpty());
    // One move for each box. An opacity of 1 from the start tells a move from an entry, which
    // begins at 0.
    QCOMPARE(desk.animations().size(), 2);
    for (const LayerAnimation& a : desk.animations()) {
        QCOMPARE(a.duration, 600);
        QCOMPARE(a.curve, LayerCurve::EaseInOut);
        QCOMPARE(a.fromOpacity, 1.0);
        QCOMPARE(a.batch, qint64(1));
        QCOMPARE(a.input, key);
    }
    // The boxes of t11 keep their places, so the position of layer 1 is where B stood before it
    // came to box 1.
    QCOMPARE(desk.animations().at(0).from, desk.item(key).video.layers[1].position);
    const LayoutInputState& s = desk.record(key);
    QVERIFY(s.leaving.isEmpty());
    // 1000 + 600: the tag time starts when the move ends, so a timed tag loses none of its seconds
    // while the move hides it.
    QCOMPARE(s.tagsSince, qint64(1600));
    QCOMPARE(s.moveEnds[0], qint64(1600));
    QCOMPARE(s.moveEnds[1], qint64(1600));
    // The tag times follow the length of the move: 600 ms gives 120 here, and growEntry's 1200 ms
    // gives 240.
    QCOMPARE(s.tagOutAfterMoveMs, 120);
    QCOMPARE(desk.layout().runtime().batch, qint64(2));
}

// The second placement comes at 1100, in the middle of moves that would last until 1600.
void NewsLayoutAreaTest::swapJumps()
{
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Box1=A|Box2=B"));
    desk.placePeople(key, {desk.b, desk.a}, 600, 1000);
    // Placed again at once: the running moves end, nothing leaves.
    desk.placePeople(key, {desk.a, desk.b}, 0, 1100);
    QCOMPARE(desk.item(key).video.layers[0].input, desk.a);
    QVERIFY(desk.animations().isEmpty());
    const LayoutInputState& s = desk.record(key);
    QVERIFY(s.leaving.isEmpty());
    // An end left at 1600 would keep the tags hidden although the boxes already stand still.
    for (qint64 end : s.moveEnds)
        QCOMPARE(end, qint64(0));
    // The first placement took the counter from 1 to 2; one without a duration takes no new
    // number.
    QCOMPARE(desk.layout().runtime().batch, qint64(2));
}

// With 1 as the last argument, layer 1 changes its source in place: C is there at once and B fades
// out over it.
void NewsLayoutAreaTest::materialStepFadesInPlace()
{
    Desk desk;
    // pm30: a person box and a material box.
    const QUuid key = desk.addLayout(QStringLiteral("Layout|pm30|Box1=A|Box2=B"));
    InputItem& item = desk.item(key);
    desk.clock->set(500);
    LayoutSettings next = item.news.layout;
    // The people are left alone, so box 1 has no reason to move.
    next.material = {desk.c};
    desk.layout().placeLayout(item, next, 300, 1);

    QCOMPARE(item.video.layers[1].input, desk.c);
    QVERIFY(desk.animations().isEmpty()); // no entry for C, no move for A
    const LayoutInputState& s = desk.record(key);
    QCOMPARE(s.leaving.size(), 1);
    const LeavingBox& out = s.leaving.at(0);
    QCOMPARE(out.input, desk.b);
    QCOMPARE(out.durationMs, 300);
    QVERIFY(out.fade);
    QCOMPARE(out.curve, LayerCurve::EaseInOut);
    // Equal ends keep the old picture still while its opacity falls. It is stacked above the
    // boxes, so C appears from beneath it.
    QCOMPARE(out.from, out.to);
    QCOMPARE(out.start, qint64(500));
}

// A new layout fills its layers at once and without animation. Box 2 is left out on purpose, to
// see that an empty box keeps its place.
void NewsLayoutAreaTest::newLayoutSlots()
{
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("Layout|g22|Box1=A|Box3=C"));
    QVERIFY(!key.isNull());
    const InputItem& item = desk.item(key);
    QCOMPARE(item.news.layout.boxes.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // The template position is set for filled and empty boxes alike and starts out equal to
        // the current one.
        QVERIFY(item.video.layers[std::size_t(i)].templatePosition);
        QCOMPARE(*item.video.layers[std::size_t(i)].templatePosition, item.video.layers[std::size_t(i)].position);
    }
    QCOMPARE(item.video.layers[0].input, desk.a);
    QVERIFY(item.video.layers[1].input.isNull());
    QCOMPARE(item.video.layers[2].input, desk.c);
    // The six layers beyond the four boxes must be untouched defaults.
    for (int i = 4; i < 10; ++i)
        QCOMPARE(item.video.layers[std::size_t(i)], VideoLayer());
    QVERIFY(desk.animations().isEmpty());
    // There is a state for each box, also for the empty ones.
    QCOMPARE(item.news.layout.boxStates.size(), 4);
}

void NewsLayoutAreaTest::growEntry()
{
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Box1=A"));
    // Box 2 was empty, so B has no earlier place to travel from and enters instead.
    desk.placePeople(key, {desk.a, desk.b}, 1200, 2000);
    const InputItem& item = desk.item(key);
    // A stays where it was; B grows in.
    QCOMPARE(desk.animations().size(), 1);
    const LayerAnimation& a = desk.animations().at(0);
    QCOMPARE(a.layer, 1);
    // The entry waits 320 ms and runs 720, so it is complete at 1040, before the 1200 ms of the
    // whole placement are over.
    QCOMPARE(a.delay, 320);
    QCOMPARE(a.duration, 720);
    QCOMPARE(a.fromOpacity, 0.0);
    QCOMPARE(a.curve, LayerCurve::EaseOut);
    // Grows about its own centre from 92 percent of its size.
    QCOMPARE(a.from, video::scaledAboutCentre(item.video.layers[1].position, 0.92));
    const LayoutInputState& s = desk.record(key);
    // 2000 + 1200: the tag waits for the whole placement, not just for the entry's 1040 ms. Box 1
    // did not move, so its end stays 0 and its tag stays on.
    QCOMPARE(s.moveEnds[1], qint64(3200));
    QCOMPARE(s.moveEnds[0], qint64(0));
    QCOMPARE(s.tagOutAfterMoveMs, 240);
    QCOMPARE(s.tagInAfterMoveMs, 400);
}

void NewsLayoutAreaTest::slideExit()
{
    Desk desk;
    // Without a gap the left box is exactly half the frame, which the next check confirms before
    // the slide is measured.
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Gap=0|Box1=A|Box2=B"));
    InputItem& item = desk.item(key);
    QCOMPARE(positionRect(item.video.layers[0].position), QRectF(0, 0, 960, 1080));
    desk.clock->set(100);
    LayoutSettings next = item.news.layout;
    next.exit = LayoutExit::Slide;
    // The null key keeps B in box 2. A list with B alone would put it in box 1.
    next.people = {QUuid(), desk.b};
    desk.layout().placeLayout(item, next, 600, -1);
    const LayoutInputState& s = desk.record(key);
    QCOMPARE(s.leaving.size(), 1);
    const LeavingBox& out = s.leaving.at(0);
    QCOMPARE(out.input, desk.a);
    // The left box leaves to the left: just the horizontal pan changes.
    QVERIFY(near(out.to.panX, out.from.panX - 1.0));
    QVERIFY(near(out.to.panY, out.from.panY));
    // Exits have their own lengths, 320 ms for a slide and 240 for a shrink, both shorter than the
    // 600 ms asked for.
    QCOMPARE(out.durationMs, 320);
    // Without fade the picture is drawn opaque all the way, since its travel alone takes it away.
    QVERIFY(!out.fade);
    QCOMPARE(out.curve, LayerCurve::EaseIn);

    // Shrinking instead when the exit is not a slide.
    next.exit = LayoutExit::Shrink;
    next.people = {desk.a, desk.b};
    // Placing with 0 ms brings A back and ends the slide, so that entry 0 below is the shrink and
    // not the earlier exit.
    desk.layout().placeLayout(item, next, 0, -1);
    next.people = {QUuid(), desk.b};
    desk.layout().placeLayout(item, next, 600, -1);
    const LeavingBox& shrink = desk.record(key).leaving.at(0);
    // Unlike the slide, this exit stays where it is, shrinks to 96 percent and fades.
    QCOMPARE(shrink.to, video::scaledAboutCentre(shrink.from, 0.96));
    QCOMPARE(shrink.durationMs, 240);
    QVERIFY(shrink.fade);
}

void NewsLayoutAreaTest::cardBorderAndMissingSource()
{
    Desk desk;
    Settings settings = desk.engine.settings();
    // An output other than 1080 lines is needed here, or a radius stored without the scale would
    // pass as well.
    settings.display.outputSize = QSize(1280, 720);
    desk.engine.setSettings(settings);
    // A key that belongs to no input acts as a deleted source.
    const QUuid gone = QUuid::createUuid();
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Style=card|Box1=A"));
    InputItem& item = desk.item(key);
    LayoutSettings next = item.news.layout;
    next.people = {desk.a, gone};
    desk.layout().placeLayout(item, next, 0, -1);

    const VideoPosition& p = item.video.layers[0].position;
    // The border is switched on but has no thickness and no visible colour; what it carries is the
    // corner radius.
    QVERIFY(p.border);
    QCOMPARE(p.borderColour.alpha(), 0);
    QCOMPARE(p.borderThickness, 0.0);
    const double s = 720.0 / 1080.0;
    // The same rule as in tickLayout when the theme changes. A theme radius of 12 would give 8
    // divided by the zoom.
    QVERIFY(near(p.borderRadius, s * newsTheme(desk.engine).radius / p.zoomX));
    // The deleted source leaves its box empty.
    QVERIFY(item.video.layers[1].input.isNull());
    // The layer stays visible although it shows nothing, so the box is empty and not switched off.
    QVERIFY(item.video.layers[1].visible);
}

void NewsLayoutAreaTest::customFocusTravels()
{
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Box1=A|Box2=B"));
    InputItem& item = desk.item(key);
    // The item says Custom for box 1 and the new layout says Face, so the check below can tell
    // which of the two the moving source takes along.
    item.news.layout.boxes[0].focus = BoxFocus::Custom;
    item.news.layout.boxes[0].focusPoint = QPointF(0.3, 0.2);
    LayoutSettings next = item.news.layout;
    next.boxes[0].focus = BoxFocus::Face;
    next.people = {desk.b, desk.a};
    desk.layout().placeLayout(item, next, 600, -1);
    QCOMPARE(item.news.layout.boxes[1].focus, BoxFocus::Custom);
    QCOMPARE(item.news.layout.boxes[1].focusPoint, QPointF(0.3, 0.2));
    // The move of a cover picture turns about its focus point.
    const auto moved = std::find_if(desk.animations().cbegin(), desk.animations().cend(),
                                    [](const LayerAnimation& a) { return a.layer == 1; });
    QVERIFY(moved != desk.animations().cend());
    // The focus point is the one that came along with A, not the centre of the box.
    QCOMPARE(moved->morphPoint, QPointF(0.3, 0.2));
}

// 0 is the answer for "no such box", which is why the text "0" gives it too.
void NewsLayoutAreaTest::boxNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("number");
    QTest::newRow("spaces") << QStringLiteral(" 3 ") << 4 << 3;
    // The number has to exist in this layout: 3 is fine with four boxes but not with two.
    QTest::newRow("past the boxes") << QStringLiteral("3") << 2 << 0;
    QTest::newRow("past ten") << QStringLiteral("11") << 10 << 0;
    QTest::newRow("zero") << QStringLiteral("0") << 4 << 0;
    QTest::newRow("negative") << QStringLiteral("-1") << 4 << 0;
    QTest::newRow("word") << QStringLiteral("two") << 4 << 0;
    // A box beyond the tenth has no layer, so ten is the highest number even in a list of twelve.
    QTest::newRow("ten of twelve") << QStringLiteral("10") << 12 << 10;
}

void NewsLayoutAreaTest::boxNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(int, number);
    QCOMPARE(parseBoxNumber(text, count), number);
}

void NewsLayoutAreaTest::primitives()
{
    // Starts as true, so the first call has to write false to pass.
    bool out = true;
    // Toggle answers the opposite of the value given as current, in whatever case it is written.
    QVERIFY(parseOnOff(QStringLiteral("TOGGLE"), true, &out) && !out);
    // An empty text with the value off answers on.
    QVERIFY(parseOnOff(QString(), false, &out) && out);
    QVERIFY(parseOnOff(QStringLiteral(" Off "), true, &out) && !out);
    QVERIFY(!parseOnOff(QStringLiteral("yes"), false, &out));
    // The refused word must not have written to out.
    QVERIFY(!out);

    // The third material box of an empty material list.
    LayoutSettings layout;
    layout.boxes.resize(4);
    // Box 2 keeps the person role, so box 4 is the third material box and its source belongs at
    // index 2 of the material list. The two places before it are filled with null keys.
    for (int i : {0, 2, 3})
        layout.boxes[i].role = BoxRole::Material;
    const QUuid k = QUuid::createUuid();
    setBoxSource(layout, 3, k);
    QCOMPARE(layout.material, (QList<QUuid>{QUuid(), QUuid(), k}));
    // The list of people must stay empty, since box 4 is no person box.
    QVERIFY(layout.people.isEmpty());

    FunctionCall call;
    // Just the part before the comma is read as the box number.
    call.value = QStringLiteral("2,rest");
    QCOMPARE(boxNumberOfValue(call, layout), 2);

    // Durations.
    LayoutSettings fresh = newLayout(QStringLiteral("pm30"));
    call.duration = QString();
    // Without a duration in the call the layout's own applies, 600 for a new one.
    QCOMPARE(layoutDuration(call, fresh).value_or(-1), 600);
    call.duration = QStringLiteral("10000");
    QCOMPARE(layoutDuration(call, fresh).value_or(-1), 10000);
    // One past the limit, negative, a fraction and a word: each must be refused, not clamped.
    for (const char* bad : {"10001", "-5", "1.5", "soon"}) {
        call.duration = QString::fromLatin1(bad);
        QVERIFY2(!layoutDuration(call, fresh), bad);
    }

    // Rebuilding follows a kept default background and keeps an operator's.
    LayoutSettings graphic = newLayout(QStringLiteral("pm30"));
    QCOMPARE(graphic.background, LayoutBackground::Graphic);
    graphic.people = {k};
    // pm30 comes with the graphic background and t11 with the solid one. As it was still pm30's
    // default, it changes along with the preset. The preset's name is taken in whatever case and
    // stored in small letters.
    LayoutSettings rebuilt = rebuildLayout(graphic, QStringLiteral("T11"), BoxStyle::Card, 16);
    QCOMPARE(rebuilt.preset, QStringLiteral("t11"));
    QCOMPARE(rebuilt.background, LayoutBackground::Solid);
    QCOMPARE(rebuilt.style, BoxStyle::Card);
    QCOMPARE(rebuilt.gap, 16);
    QCOMPARE(rebuilt.boxes, presetBoxes(QStringLiteral("t11"), BoxStyle::Card, 16, MarginsProfile::Auto));
    // Rebuilding makes new boxes but keeps the sources.
    QCOMPARE(rebuilt.people, graphic.people);
    // None is not the default of pm30, so it counts as chosen and survives the change of preset.
    graphic.background = LayoutBackground::None;
    QCOMPARE(rebuildLayout(graphic, QStringLiteral("t11"), BoxStyle::Bleed, 8).background, LayoutBackground::None);

    QCOMPARE(layoutTitle(QStringLiteral("t11")), QStringLiteral("화면 구성 (1:1)"));

    // The live list and the effective layout over a deleted input.
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("Layout|g22|Box1=A|Box2=B|Box3=C|Box4=A"));
    InputItem& item = desk.item(key);
    const QUuid x = QUuid::createUuid();
    // The deleted key is left out and the rest keeps its order.
    boxListRef(item.news.layout, 0) = {desk.a, x, desk.b};
    QCOMPARE(liveBoxList(desk.layout().context(), item.news.layout, 0), (QList<QUuid>{desk.a, desk.b}));
    // The layers now differ from the stored people, one case for each: box 1 shows another live
    // input, box 2 is empty, box 3 names a deleted input and box 4 is unchanged.
    item.video.layers[2].input = x; // box 3's layer names a deleted input
    item.video.layers[1].input = QUuid();
    item.video.layers[0].input = desk.b;
    const LayoutSettings effective = effectiveLayout(desk.layout().context(), item);
    // Live and empty layers win over the stored people, which gives B and none for boxes 1 and 2.
    // A deleted input does not, so box 3 keeps the stored C.
    QCOMPARE(effective.people, (QList<QUuid>{desk.b, QUuid(), desk.c, desk.a}));
}

void NewsLayoutAreaTest::editLayoutRefusals()
{
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11"));
    int ran = 0;
    // Counts its runs, so the test can see that a refused call never reached it.
    const auto handler = [&ran](InputItem&) {
        ++ran;
        return FunctionResult::success();
    };
    FunctionCall call;
    // The preview (B, number 2) has no layout.
    FunctionResult r = desk.layout().editLayout(call, handler);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Input 2 has no news layout (LayoutSet gives it one)."));
    // No input has this number, so the refusal comes from finding the input and not from its
    // missing layout. The exact text is left open.
    call.input = QStringLiteral("99");
    r = desk.layout().editLayout(call, handler);
    QVERIFY(!r.ok);
    QVERIFY(!r.message.isEmpty());
    QCOMPARE(ran, 0);
    // The desk has three inputs, so the added layout is number 4.
    call.input = QStringLiteral("4");
    QVERIFY(desk.layout().editLayout(call, handler).ok);
    QCOMPARE(ran, 1);

    // Dropping a layout takes its record and animations, keeps its layers.
    InputItem& item = desk.item(key);
    // A grows into an empty box, which leaves an animation and a record for dropLayout to remove.
    desk.placePeople(key, {desk.a}, 600, 0);
    QVERIFY(!desk.animations().isEmpty());
    // A copy taken before the drop, to compare with afterwards.
    const VideoLayers layers = item.video.layers;
    desk.layout().dropLayout(item);
    QVERIFY(item.news.layout.preset.isEmpty());
    QVERIFY(desk.animations().isEmpty());
    QVERIFY(!desk.layout().runtime().states.contains(key));
    QCOMPARE(item.video.layers, layers);
}

void NewsLayoutAreaTest::addInputOptions_data()
{
    QTest::addColumn<QString>("value");
    // "*" stands for a refusal whose text is not checked.
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<QString>("check"); // what the new layout holds: "field=value"
    // Each row fills either message or check. UTF-8 is needed for the Korean title.
    auto ok = [](const char* name, const char* value, const char* check) {
        QTest::newRow(name) << QString::fromUtf8(value) << QString() << QString::fromUtf8(check);
    };
    auto fails = [](const char* name, const char* value, const char* message) {
        QTest::newRow(name) << QString::fromUtf8(value) << QString::fromUtf8(message) << QString();
    };
    // Without a preset name the layout becomes pm30.
    ok("alone", "Layout", "preset=pm30");
    ok("any case", "layout|PM30", "preset=pm30");
    ok("empty field", "Layout|pm30||Gap=16", "gap=16");
    ok("box none", "Layout|pm30|Box1=None", "box1=");
    // A box option with no equals sign empties the box, just like None.
    ok("box empty", "Layout|pm30|Box1", "box1=");
    // Number 0 means the preview, which is B on this desk.
    ok("box preview", "Layout|pm30|Box1=0", "box1=B");
    ok("later box wins", "Layout|pm30|Box1=2|Box1=3", "box1=C");
    ok("box by title", "Layout|t11|Box2=C", "box2=C");
    // Name tags are on and the divider is off in a new pm30, so the same word gives 0 here and 1
    // in the next row.
    ok("name tags toggle", "Layout|pm30|NameTags=toggle", "nameTags=0");
    ok("divider toggle", "Layout|pm30|Divider=toggle", "divider=1");
    // The numbers in this and the next rows are the enum values as integers, so reordering those
    // enums breaks them.
    ok("style margins", "Layout|t11|Style=margins,standard", "style=2");
    ok("framing", "Layout|pm30|Framing=cu", "framing=2");
    ok("tag rule", "Layout|pm30|TagRule=timed", "tagRule=2");
    ok("duration", "Layout|pm30|Duration=900", "duration=900");
    ok("studio", "Layout|pm30|Background=studio,3", "background=3");
    ok("solid", "Layout|pm30|Background=Solid", "background=4");
    // An empty title falls back to the one made from the preset.
    ok("empty title", "Layout|t11|Title=", "title=화면 구성 (1:1)");
    ok("title", "Layout|t11|Title=Talk", "title=Talk");
    // Name works like Title, and the spaces around both the word and its value are dropped.
    ok("name", "Layout|t11| Name = Desk ", "title=Desk");
    fails("unknown preset", "Layout|nosuch", "Unknown layout preset: nosuch");
    fails("box nine", "Layout|pm30|Box9=3", "Box number must be 1-2 for preset pm30.");
    // A word that starts with Box but has no valid number after it is refused as a box number, not
    // as an unknown option.
    fails("boxes", "Layout|pm30|Boxes=3", "Box number must be 1-2 for preset pm30.");
    fails("box input", "Layout|pm30|Box1=99", "*");
    fails("studio missing", "Layout|pm30|Background=studio", "Input parameter is required.");
    fails("background", "Layout|pm30|Background=photo",
          "Background must be graphic, blur, studio,<input>, solid or none.");
    fails("style", "Layout|pm30|Style=round", "Style must be bleed, card or margins[,standard|tall].");
    fails("gap", "Layout|pm30|Gap=5", "Gap must be 0, 4, 8 or 16.");
    // parseOnOff takes an empty text, as primitives shows, but this option does not.
    fails("name tags empty", "Layout|pm30|NameTags=", "NameTags must be On or Off.");
    fails("divider word", "Layout|pm30|Divider=maybe", "Divider must be On or Off.");
    fails("framing", "Layout|pm30|Framing=wide", "Framing must be MCU, MS or CU.");
    fails("tag rule", "Layout|pm30|TagRule=never", "TagRule must be auto, always or timed.");
    fails("duration", "Layout|pm30|Duration=-1", "Duration must be 0-10000 ms.");
    fails("unknown option", "Layout|pm30|Colour=red", "Unknown Layout option: Colour");
}

void NewsLayoutAreaTest::addInputOptions()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, check);
    Desk desk;
    // Taken before the call: a refused option must leave neither a new input nor a new news
    // revision behind.
    const qsizetype before = desk.state().inputs.size();
    const qint64 revision = newsAreaOf(desk.engine)->newsRevision();
    const FunctionResult r = desk.call(QStringLiteral("AddInput"), QString(), value);
    if (!message.isEmpty()) {
        QVERIFY(!r.ok);
        if (message != QLatin1String("*"))
            QCOMPARE(r.message, message);
        QCOMPARE(desk.state().inputs.size(), before);
        QCOMPARE(newsAreaOf(desk.engine)->newsRevision(), revision);
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(desk.state().inputs.size(), before + 1);
    // One step, however many options the text holds.
    QCOMPARE(newsAreaOf(desk.engine)->newsRevision(), revision + 1);
    const InputItem& item = desk.state().inputs.last();
    QCOMPARE(item.type, InputType::Blank);
    const LayoutSettings& layout = item.news.layout;
    const QString field = check.section(u'=', 0, 0);
    // Takes everything after the first equals sign, so a value may contain further ones.
    const QString want = check.section(u'=', 1);
    // An empty box gives an empty text, which is what the rows "box1=" expect.
    auto title = [&desk](const QUuid& key) { return key.isNull() ? QString() : desk.engine.input(key)->title; };
    QString got;
    if (field == QLatin1String("preset"))
        got = layout.preset;
    else if (field == QLatin1String("gap"))
        got = QString::number(layout.gap);
    else if (field == QLatin1String("box1"))
        got = title(item.video.layers[0].input);
    else if (field == QLatin1String("box2"))
        got = title(item.video.layers[1].input);
    else if (field == QLatin1String("nameTags"))
        got = QString::number(layout.nameTags);
    else if (field == QLatin1String("divider"))
        got = QString::number(layout.divider);
    else if (field == QLatin1String("style"))
        got = QString::number(int(layout.style));
    else if (field == QLatin1String("framing"))
        got = QString::number(int(layout.framing));
    else if (field == QLatin1String("tagRule"))
        got = QString::number(int(layout.tagRule));
    else if (field == QLatin1String("duration"))
        got = QString::number(layout.duration);
    else if (field == QLatin1String("background"))
        got = QString::number(int(layout.background));
    else if (field == QLatin1String("title"))
        got = item.title;
    // A field name that matches no branch leaves got empty and fails here unless its row expects
    // an empty text.
    QCOMPARE(got, want);
    // The style must also have reached the boxes, not just the setting.
    if (field == QLatin1String("style"))
        QCOMPARE(layout.boxes, presetBoxes(layout.preset, layout.style, layout.gap, layout.marginsProfile));
    // The row names input 3, which is C.
    if (field == QLatin1String("background") && layout.background == LayoutBackground::Studio)
        QCOMPARE(layout.backgroundInput, desk.c);
}

void NewsLayoutAreaTest::addInputOtherTypes()
{
    // The first layout input of an empty production goes on programme and preview.
    test::Rig rig;
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Layout|t11")).ok);
    QCOMPARE(rig.state().program, rig.engine.lastAddedKey());
    QCOMPARE(rig.state().preview, rig.engine.lastAddedKey());

    // Other type words answer as the engine's own AddInput.
    Desk desk;
    FunctionResult r = desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|red"));
    QVERIFY(r.ok);
    QCOMPARE(desk.state().inputs.last().type, InputType::Colour);
    QVERIFY(desk.state().inputs.last().news.layout.preset.isEmpty());
    // With no areas installed, bare has just the engine's own AddInput, whose answer serves as the
    // model. The areas must be put back before the test ends, because the tests after it need
    // them.
    installAreas({});
    test::Desk bare;
    const FunctionResult plain = bare.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Nosuch|x"));
    installLayoutAreas();
    r = desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Nosuch|x"));
    // Comparing the two answers avoids repeating the engine's text here.
    QCOMPARE(r.ok, plain.ok);
    QCOMPARE(r.message, plain.message);
}

void NewsLayoutAreaTest::stateDocument()
{
    Desk desk;
    // An input without a preset adds nothing to the document.
    QVERIFY(desk.layout().layoutInputXml(desk.item(desk.a)).isEmpty());
    const QUuid key = desk.addLayout(QStringLiteral("Layout|t11|Box1=1|Box2=2"));
    QVERIFY(!key.isNull());
    const QString xml = desk.layout().layoutInputXml(desk.item(key));
    // The gap of 8 is shared by the two halves: each box is 960 - 4 = 956 wide and the second
    // starts at 956 + 8 = 964, as checked further down.
    QVERIFY2(xml.startsWith(QStringLiteral(
                 "<layout preset=\"t11\" name=\"1:1\" style=\"bleed\" gap=\"8\" background=\"solid\" studio=\"0\" "
                 "framing=\"MCU\" nameTags=\"True\" tagRule=\"auto\" tagSeconds=\"8\" divider=\"False\" "
                 "duration=\"600\" sizeGuides=\"False\" materialFade=\"300\"><box number=\"1\" role=\"person\" "
                 "input=\"1\" key=\"")
                 + desk.a.toString(QUuid::WithoutBraces)
                 + QStringLiteral("\" person=\"\" personName=\"\" nameTag=\"True\" tagShown=\"False\" x=\"0\" "
                                  "y=\"0\" width=\"956\" height=\"1080\" eyeY=\"403\" head=\"229.2\"")),
             qPrintable(xml));
    QVERIFY(xml.contains(QStringLiteral("<box number=\"2\" role=\"person\" input=\"2\"")));
    QVERIFY(xml.contains(QStringLiteral("x=\"964\"")));
    QVERIFY(xml.endsWith(QStringLiteral(" /></layout>")));
    // These attributes appear just for the margins style, and a list just for a box that has one.
    QVERIFY(!xml.contains(QStringLiteral("marginsProfile")));
    QVERIFY(!xml.contains(QStringLiteral("list=")));

    // Margins attributes, a person override, a list with a deleted entry.
    InputItem& item = desk.item(key);
    item.news.layout.style = BoxStyle::Margins;
    item.news.layout.boxes[0].person = QStringLiteral("kim");
    // The middle key belongs to no input. The document counts live entries alone: C and B are
    // inputs 3 and 2, and box 2 shows B, the second of two.
    boxListRef(item.news.layout, 1) = {desk.c, QUuid::createUuid(), desk.b};
    const QString more = desk.layout().layoutInputXml(item);
    // Both values are written: the profile in effect and the one chosen, where auto has become
    // tall.
    QVERIFY(more.contains(QStringLiteral(" marginsProfile=\"tall\" marginsProfileChosen=\"auto\" materialFade=")));
    QVERIFY(more.contains(QStringLiteral("person=\"kim\" personName=\"김기자\"")));
    QVERIFY(more.contains(QStringLiteral(" list=\"3,2\" listIndex=\"2\" listCount=\"2\" />")));

    // The engine's state document carries it after the input's news element.
    QString children;
    // Asks the areas one after another for the children of this input, so their order decides the
    // order of the elements.
    for (Area* area : desk.layout().context().areas())
        area->writeState(StatePlace::InputChildren, &item, children);
    QVERIFY(children.contains(QStringLiteral("<newsGraphics")));
    QVERIFY(children.indexOf(QStringLiteral("<newsGraphics")) < children.indexOf(QStringLiteral("<layout ")));
}

void NewsLayoutAreaTest::programmePixels()
{
    // A red and a blue input side by side in a 1:1 layout on the programme.
    test::Rig rig;
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|red")).ok);
    const QUuid red = rig.engine.lastAddedKey();
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|blue")).ok);
    const QUuid blue = rig.engine.lastAddedKey();
    const FunctionResult r =
        rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Layout|t11|Box1=1|Box2=2"));
    QVERIFY(r.ok);
    QCOMPARE(r.message.isEmpty() ? successMessage() : r.message, kDone);
    const QUuid layout = rig.engine.lastAddedKey();
    QCOMPARE(rig.engine.input(layout)->title, QStringLiteral("화면 구성 (1:1)"));
    // Set directly, because the red input, added first, has taken the programme.
    rig.state().program = layout;

    test::FakeFrameSource frames;
    QImage redPicture(1920, 1080, QImage::Format_ARGB32_Premultiplied), bluePicture(redPicture.size(), redPicture.format());
    redPicture.fill(Qt::red);
    bluePicture.fill(Qt::blue);
    // The compositor gets its pictures by input key, so plain red and blue frames stand for the
    // two sources.
    frames.set(red, redPicture);
    frames.set(blue, bluePicture);
    CpuCompositor compositor(frames, QSize(1920, 1080));
    // The tick has to come before rendering, since it brings the layout's drawing state up to date
    // for this time.
    rig.tickAt(40);
    // 40 * 1000000 is the same 40 ms in nanoseconds.
    compositor.render(rig.engine.programScene(), Scene(), 40, 40 * 1000000);
    compositor.finishFrame();
    const QImage picture = *compositor.busImage(Bus::Programme);
    // 478 is the middle of the left box, 956 wide, and 1442 = 964 + 478 the middle of the right
    // one. Both lie far from the gap, so edges do not matter.
    QCOMPARE(QColor(picture.pixel(478, 540)), QColor(Qt::red));
    QCOMPARE(QColor(picture.pixel(1442, 540)), QColor(Qt::blue));
}

// Calls initMain before it creates the application. The class with Q_OBJECT is defined in a .cpp,
// so the .moc below must be included for its slots to be found.
QTEST_MAIN(NewsLayoutAreaTest)
#include "tst_newslayoutarea.moc"
