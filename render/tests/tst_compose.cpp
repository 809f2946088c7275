/*
 * Checks how a scene becomes a list of draw items: which pictures are drawn, in what order, and
 * with which corners, crop, clip, opacity and blend. No pixel is drawn; the tests compare lists of
 * plain values. Expected lists are written with the small builder It, compared by same() within a
 * tolerance, and printed by text() when they differ. Most tests fill a Scene and pass it to
 * compose, while some call effect directly to reach a single effect without the rest of the scene.
 * The last tests cover Scene itself: its equality, its defaults and the scene derived for a mix.
 */
#include "engine/model/effects.h"
#include "render/compose.h"

#include <QRegularExpression>
#include <QSet>

#include <QTest>

#include <cmath>
#include <functional>
#include <numbers>

using tolv::Scene;
using tolv::SceneLayer;
using tolv::SceneMix;
using tolv::fx::DrawItem;

using Items = QList<DrawItem>;
using SceneChange = std::function<void(Scene&)>;
// Test table columns pass their values through Qt's meta-type system, which has to know these
// types. The macro must stand outside any namespace, hence the full names. Items needs no line of
// its own, as Qt handles a QList of a known type.
Q_DECLARE_METATYPE(tolv::fx::DrawItem)
Q_DECLARE_METATYPE(tolv::SceneLayer)
Q_DECLARE_METATYPE(SceneChange)

namespace {

// Fixed ids let text() print a picture as A or B, so that a failure message can be read.
const QUuid A(QStringLiteral("{aaaaaaaa-0000-4000-8000-000000000001}"));
const QUuid B(QStringLiteral("{bbbbbbbb-0000-4000-8000-000000000002}"));
constexpr double kWide = 16.0 / 9.0;

// Builds an expected draw item; converts to DrawItem.
struct It {
    // A fresh item is the whole picture over the whole frame, opaque, in normal blend and without
    // a clip. Expected lists lean on these defaults and name only what differs, so a change of
    // default in DrawItem shows up across the tables.
    DrawItem item;

    explicit It(const QUuid& input) { item.input = input; }
    // A plain colour is an item with a null input; borders and the fade to black are expected in
    // this form.
    static It fill(const QColor& colour)
    {
        It it{QUuid()};
        it.item.colour = colour;
        return it;
    }
    // Takes two opposite corners, as fractions of the frame with y growing downwards, and lists
    // them top left, top right, bottom right, bottom left. The third coordinate is the perspective
    // weight, 1 for a flat picture.
    It& quad(double x0, double y0, double x1, double y1)
    {
        item.corners = {QVector3D(x0, y0, 1), QVector3D(x1, y0, 1), QVector3D(x1, y1, 1), QVector3D(x0, y1, 1)};
        return *this;
    }
    // For corners in perspective: x and y are already multiplied by the weight in z, so the point
    // on the frame is (x / z, y / z).
    It& corners(std::array<QVector3D, 4> c)
    {
        item.corners = c;
        return *this;
    }
    It& opacity(double o)
    {
        item.opacity = float(o);
        return *this;
    }
    It& additive()
    {
        item.blend = DrawItem::Additive;
        return *this;
    }
    // Takes a position and a size, unlike quad: the top right quarter is clip(0.5, 0, 0.5, 0.5)
    // but quad(0.5, 0, 1, 0.5).
    It& clip(double x, double y, double w, double h)
    {
        item.clip = QRectF(x, y, w, h);
        return *this;
    }
    It& source(const QRectF& r)
    {
        item.source = r;
        return *this;
    }
    // The conversion is implicit so that a braced list of It values can initialise Items directly.
    operator DrawItem() const { return item; }
};

// Corners given as pixels of a 1920 x 1080 frame, compared after projection.
std::array<QVector3D, 4> px(QPointF a, QPointF b, QPointF c, QPointF d)
{
    // The weight is set to 1 whatever the real one is, so these corners suit only the projected
    // comparison.
    const auto n = [](QPointF p) { return QVector3D(p.x() / 1920.0, p.y() / 1080.0, 1); };
    return {n(a), n(b), n(c), n(d)};
}

// The tolerance is about a fifth of a pixel on a frame 1920 wide. A NaN is near nothing, since its
// comparison is false, so it cannot pass as a match.
bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-4;
}

bool nearRect(const QRectF& a, const QRectF& b)
{
    return near(a.x(), b.x()) && near(a.y(), b.y()) && near(a.width(), b.width())
        && near(a.height(), b.height());
}

// Prints the fields that same() compares, with a fill shown by its colour name and the blend by
// its enum number.
QString text(const DrawItem& d)
{
    QString s = d.input == A ? QStringLiteral("A") : d.input == B ? QStringLiteral("B") : d.input.isNull() ? d.colour.name() : d.input.toString();
    for (const QVector3D& c : d.corners)
        s += QStringLiteral(" (%1,%2,%3)").arg(c.x()).arg(c.y()).arg(c.z());
    s += QStringLiteral(" src(%1,%2,%3,%4)").arg(d.source.x()).arg(d.source.y()).arg(d.source.width()).arg(d.source.height());
    s += QStringLiteral(" op %1 blend %2").arg(d.opacity).arg(d.blend);
    if (d.hasClip())
        s += QStringLiteral(" clip(%1,%2,%3,%4)").arg(d.clip.x()).arg(d.clip.y()).arg(d.clip.width()).arg(d.clip.height());
    return s;
}

QString text(const Items& items)
{
    QStringList lines;
    for (const DrawItem& d : items)
        lines << text(d);
    return QLatin1String("\n    ") + lines.join(QLatin1String("\n    "));
}

// Field-by-field comparison with a tolerance for the float corners. With
// `projected` the corners are compared as points on the frame (x / w, y / w).
bool same(const Items& got, const Items& want, bool projected)
{
    // The count is settled first; the loop then indexes both lists without further checks.
    if (got.size() != want.size())
        return false;
    for (int i = 0; i < got.size(); ++i) {
        const DrawItem& g = got[i];
        const DrawItem& w = want[i];
        // Ids, colours and blend must be equal exactly, while opacity and rectangles may differ
        // within the tolerance. The clip rectangles are compared only when both items have one.
        if (g.input != w.input || g.colour != w.colour || g.blend != w.blend
            || !near(g.opacity, w.opacity) || !nearRect(g.source, w.source)
            || g.hasClip() != w.hasClip() || (g.hasClip() && !nearRect(g.clip, w.clip)))
            return false;
        for (int c = 0; c < 4; ++c) {
            const QVector3D a = g.corners[c], b = w.corners[c];
            if (projected) {
                // The weight must be positive before it divides; written as a negation, the test
                // also refuses NaN. Projected, (1, 1, 2) and (0.5, 0.5, 1) are the same point.
                if (!(a.z() > 0) || !near(a.x() / a.z(), b.x() / b.z()) || !near(a.y() / a.z(), b.y() / b.z()))
                    return false;
            } else if (!near(a.x(), b.x()) || !near(a.y(), b.y()) || !near(a.z(), b.z())) {
                // Without projection the weights count too. Two quadrilaterals with the same
                // outline but other weights spread the picture differently inside it, and the
                // outline alone would not show that.
                return false;
            }
        }
    }
    return true;
}

// This is a macro so that QVERIFY2 reports the calling line and leaves the calling test. Its
// arguments are evaluated more than once, and a braced list with commas in it must be put in
// parentheses.
#define COMPARE_ITEMS(got, want, projected)                                                        \
    QVERIFY2(same(got, want, projected),                                                           \
             qPrintable(QStringLiteral("got:") + text(got) + QStringLiteral("\nwant:") + text(want)))

} // namespace

// The slots share no state: each builds its own scene, so they can be run alone or in another
// order.
class TestCompose : public QObject {
    Q_OBJECT

private slots:
    void everyEffectHasADrawFunction();
    void unknownNameFadesAndIsLoggedOnce();
    void transitions_data();
    void transitions();
    void layers_data();
    void layers();
    void sceneOrder();
    void mirroring();
    void fadeToBlack_data();
    void fadeToBlack();
    void flyCornersAreProjective();
    void cubeFaceTurnsAway();
    void project_data();
    void project();
    void sceneEqualitySeesEveryMember_data();
    void sceneEqualitySeesEveryMember();
    void sceneDefaultsAndLooks();
    void mixSceneOfAMixInput();
};

// The programme bus during a transition from A to B: effect by progress with
// the expected draw items (output 16:9).
// The draw table and the engine's effect table name the same effects, and
// each draws something of both pictures at some point of its way (a draw
// function that draws nothing, or only one side, is a missing one).
void TestCompose::everyEffectHasADrawFunction()
{
    const QStringList drawn = tolv::fx::drawnEffects();
    const QStringList listed = tolv::effects::all();
    const QSet<QString> drawnNames(drawn.begin(), drawn.end());
    const QSet<QString> listedNames(listed.begin(), listed.end());
    // By name: the effect a new row of the table left without its draw
    // function, or a draw function whose effect is gone.
    QStringList withoutDraw = (listedNames - drawnNames).values();
    // QSet has no fixed order; sorting keeps the message the same from run to run.
    withoutDraw.sort();
    QVERIFY2(withoutDraw.isEmpty(), qPrintable(QStringLiteral("no draw function in kDraws for the effect: ")
                                               + withoutDraw.join(QStringLiteral(", "))));
    QStringList withoutEffect = (drawnNames - listedNames).values();
    withoutEffect.sort();
    QVERIFY2(withoutEffect.isEmpty(), qPrintable(QStringLiteral("a draw function of no effect of the table: ")
                                                 + withoutEffect.join(QStringLiteral(", "))));
    // The sets hide a name that is listed twice, so the list's length is compared with the number
    // of distinct names.
    QCOMPARE(drawn.count(), drawnNames.size());

    for (const QString& name : tolv::effects::all()) {
        bool from = false, to = false;
        // Points on both sides of the middle are needed: Zoom, for one, draws only the old picture
        // at 0.25 and only the new one at 0.75.
        for (const double p : {0.0, 0.25, 0.75, 1.0}) {
            for (const DrawItem& item : tolv::fx::effect(name, p, A, B, QRectF(0, 0, 1, 1), QRectF(0, 0, 1, 1), kWide)) {
                from = from || item.input == A;
                to = to || item.input == B;
            }
        }
        QVERIFY2(from, qPrintable(name));
        // Cut is excused because it keeps the old picture for the whole of its progress, 1
        // included.
        QVERIFY2(to || name == QLatin1String("Cut"), qPrintable(name));
    }
}

// A name no table knows draws what "Fade" draws; the log says so once.
void TestCompose::unknownNameFadesAndIsLoggedOnce()
{
    const QString name = QStringLiteral("NoSuchEffectHere");
    // The two calls together mean exactly once: ignoreMessage expects the warning and uses up one
    // occurrence, and failOnWarning fails the test on a further one. The name must stay unused
    // elsewhere in this program, or the one message could already have been spent.
    QTest::ignoreMessage(QtWarningMsg, "Unknown transition effect \"NoSuchEffectHere\": drawn as Fade");
    QTest::failOnWarning(QRegularExpression(QStringLiteral("NoSuchEffectHere")));
    const QRectF unit(0, 0, 1, 1);
    const QRectF box(0.25, 0.25, 0.5, 0.5);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tolv::fx::effect(name, 0.4, A, B, unit, unit, kWide),
                 tolv::fx::effect(QStringLiteral("Fade"), 0.4, A, B, unit, unit, kWide));
        // The second pair has no old picture and a smaller box, so the fallback is also checked in
        // the form an overlay uses.
        QCOMPARE(tolv::fx::effect(name, 0.4, QUuid(), B, box, unit, kWide),
                 tolv::fx::effect(QStringLiteral("Fade"), 0.4, QUuid(), B, box, unit, kWide));
    }
}

void TestCompose::transitions_data()
{
    QTest::addColumn<QString>("effect");
    QTest::addColumn<double>("progress");
    QTest::addColumn<Items>("expected");
    QTest::addColumn<bool>("projected");

    // Rows compare the weights as well unless they ask for projection.
    const auto row = [](const char* name, const char* effect, double p, const Items& items, bool projected = false) {
        QTest::newRow(name) << QString::fromLatin1(effect) << p << items << projected;
    };
    const It a(A), b(B);

    row("Cut 0.5 shows the base until the end", "Cut", 0.5, {a});
    row("Cut 1", "Cut", 1.0, {a});
    row("Stinger3 0.5", "Stinger3", 0.5, {a});
    // The digit after Stinger is free, but the row for stinger1 further down shows that the prefix
    // is matched with its case.
    row("Stinger9 counts as stinger", "Stinger9", 0.5, {a});
    // At or below 0 the effect is not consulted at all: the base comes without the clip a wipe
    // would give it.
    row("progress 0 is a cut", "Wipe", 0.0, {a});
    row("negative progress is a cut", "Fade", -0.5, {a});

    // The two opacities sum to 1 and the new picture is added, so where both pictures are alike
    // the brightness holds: 0.75 + 0.25 = 1.
    row("Fade 0.25", "Fade", 0.25, {It(a).opacity(0.75), It(b).opacity(0.25).additive()});
    row("Fade 0.5 adds two halves", "Fade", 0.5, {It(a).opacity(0.5), It(b).opacity(0.5).additive()});
    // The old picture stays in the list at opacity 0; leaving it out would change the count and
    // fail the row.
    row("Fade 1", "Fade", 1.0, {It(a).opacity(0), It(b).additive()});
    row("Fade above 1 clamps", "Fade", 1.5, {It(a).opacity(0), It(b).additive()});
    row("Merge 0.5", "Merge", 0.5, {It(a).opacity(0.5), It(b).opacity(0.5).additive()});
    row("unknown name fades", "Dissolve", 0.3, {It(a).opacity(0.7), It(b).opacity(0.3).additive()});
    row("case differs: fades", "wipe", 0.3, {It(a).opacity(0.7), It(b).opacity(0.3).additive()});
    row("stinger in lower case fades", "stinger1", 0.3, {It(a).opacity(0.7), It(b).opacity(0.3).additive()});
    // Here the new picture is blended normally, so it also dims the old one beneath: at 0.5 the
    // result is 0.5 of B and 0.5 * 0.5 = 0.25 of A, darker than Fade half way.
    row("AlphaFade 0.5", "AlphaFade", 0.5, {It(a).opacity(0.5), It(b).opacity(0.5)});
    row("AlphaFade 0.8", "AlphaFade", 0.8, {It(a).opacity(0.2), It(b).opacity(0.8)});

    // Both pictures scale about the centre, the old one by 1 + p and the new one by 2 - p. At 0.2
    // these are 1.2 and 1.8, which reach 0.1 and 0.4 beyond each edge.
    row("CrossZoom 0.2", "CrossZoom", 0.2,
        {It(a).quad(-0.1, -0.1, 1.1, 1.1).opacity(0.8), It(b).quad(-0.4, -0.4, 1.4, 1.4).opacity(0.2).additive()});
    row("CrossZoom 1", "CrossZoom", 1.0,
        {It(a).quad(-0.5, -0.5, 1.5, 1.5).opacity(0), It(b).additive()});

    // The old picture has the scale 1 - 2p up to the middle, then the new one 2p - 1. At 0.25 and
    // at 0.75 that is one half, so the picture spans 0.25 to 0.75.
    row("Zoom 0.25 shrinks the old", "Zoom", 0.25, {It(a).quad(0.25, 0.25, 0.75, 0.75)});
    row("Zoom 0.5 new has no size", "Zoom", 0.5, {It(b).quad(0.5, 0.5, 0.5, 0.5)});
    row("Zoom 0.75 grows the new", "Zoom", 0.75, {It(b).quad(0.25, 0.25, 0.75, 0.75)});
    row("Zoom 1", "Zoom", 1.0, {b});

    // A wipe moves only the clips; both pictures keep their full corners, so nothing slides or
    // stretches. The two clips meet at p without overlapping.
    row("Wipe 0.25", "Wipe", 0.25, {It(a).clip(0.25, 0, 0.75, 1), It(b).clip(0, 0, 0.25, 1)});
    row("Wipe 1", "Wipe", 1.0, {It(a).clip(1, 0, 0, 1), It(b).clip(0, 0, 1, 1)});
    row("WipeReverse 0.25", "WipeReverse", 0.25, {It(a).clip(0, 0, 0.75, 1), It(b).clip(0.75, 0, 0.25, 1)});
    row("VerticalWipe 0.25", "VerticalWipe", 0.25, {It(a).clip(0, 0.25, 1, 0.75), It(b).clip(0, 0, 1, 0.25)});
    row("VerticalWipeReverse 0.25", "VerticalWipeReverse", 0.25,
        {It(a).clip(0, 0, 1, 0.75), It(b).clip(0, 0.75, 1, 0.25)});
    // The opening is centred and p wide, from 0.25 to 0.75 at one half. The old picture needs two
    // items because an item carries a single clip rectangle.
    row("BarnDoor 0.5", "BarnDoor", 0.5,
        {It(a).clip(0, 0, 0.25, 1), It(a).clip(0.75, 0, 0.25, 1), It(b).clip(0.25, 0, 0.5, 1)});
    row("BarnDoor 1", "BarnDoor", 1.0,
        {It(a).clip(0, 0, 0, 1), It(a).clip(1, 0, 0, 1), It(b).clip(0, 0, 1, 1)});
    row("RollerDoor 0.5", "RollerDoor", 0.5,
        {It(a).clip(0, 0, 1, 0.25), It(a).clip(0, 0.75, 1, 0.25), It(b).clip(0, 0.25, 1, 0.5)});

    // The new picture is shifted by p - 1, here -0.75, over an old one that stays whole and still.
    row("Slide 0.25", "Slide", 0.25, {a, It(b).quad(-0.75, 0, 0.25, 1)});
    row("SlideReverse 0.25", "SlideReverse", 0.25, {a, It(b).quad(0.75, 0, 1.75, 1)});
    row("VerticalSlide 0.25", "VerticalSlide", 0.25, {a, It(b).quad(0, -0.75, 1, 0.25)});
    row("VerticalSlideReverse 0.25", "VerticalSlideReverse", 0.25, {a, It(b).quad(0, 0.75, 1, 1.75)});
    row("Slide 1", "Slide", 1.0, {a, b});

    // The progress is just above 0 on purpose: at 0 the scene would count as a cut and the
    // effect's own empty start would not be reached.
    row("Fly 0 has no area", "Fly", 0.0001, {a});
    // Only the places on the frame are known here, in pixels, and not the weights, so the row is
    // compared after projection.
    row("Fly at a keyframe", "Fly", 0.502,
        {a, It(b).corners(px({-160, -165}, {860, 109.3}, {860, 540.3}, {-160, 544}))}, true);
    row("Fly 1 fills the frame", "Fly", 1.0, {a, b});
    row("FlyRotate 0 has no area", "FlyRotate", 0.0001, {a});
    row("FlyRotate at a keyframe", "FlyRotate", 0.2,
        {a, It(b).corners(px({753, 73}, {1168, 73}, {1138, 138}, {782, 138}))}, true);
    row("FlyRotate between keyframes", "FlyRotate", 0.25,
        {a, It(b).corners({QVector3D(0.361040, 0.069862, 1), QVector3D(0.639226, 0.069862, 1),
                           QVector3D(0.613388, 0.169535, 1), QVector3D(0.386612, 0.169535, 1)})},
        true);

    row("Cube 0.25", "Cube", 0.25,
        {It(a).corners({QVector3D(-0.063491, 0.165911, 0.873017), QVector3D(0.936509, 0.165911, 0.873017),
                        QVector3D(1.095021, 1.248303, 1.190043), QVector3D(0.095021, 1.248303, 1.190043)}),
         It(b).corners({QVector3D(0.319192, 0.165911, 1.638384), QVector3D(1.319192, 0.165911, 1.638384),
                        QVector3D(0.936509, 0.165911, 0.873017), QVector3D(-0.063491, 0.165911, 0.873017)})});
    // Half way the cube stands on edge towards the viewer. The shared edge has y / weight =
    // 0.414214 / 0.828427 = 0.5, the middle of the frame, with the old face below it and the new
    // one above. The far edges have the weight 1.414214 and land on the bottom and top of the
    // frame.
    row("Cube 0.5", "Cube", 0.5,
        {It(a).corners({QVector3D(-0.085786, 0.414214, 0.828427), QVector3D(0.914214, 0.414214, 0.828427),
                        QVector3D(1.207107, 1.414214, 1.414214), QVector3D(0.207107, 1.414214, 1.414214)}),
         It(b).corners({QVector3D(0.207107, 0, 1.414214), QVector3D(1.207107, 0, 1.414214),
                        QVector3D(0.914214, 0.414214, 0.828427), QVector3D(-0.085786, 0.414214, 0.828427)})});
    row("Cube 1 shows the top face only", "Cube", 1.0, {b});
    row("CubeZoom 0.25", "CubeZoom", 0.25,
        {It(a).corners({QVector3D(0.175099, 0.131365, 1.262730), QVector3D(1.295161, 0.254956, 1.509911),
                        QVector3D(1.295161, 1.254956, 1.509911), QVector3D(0.175099, 1.131365, 1.262730)})});
    // The turn is about a vertical axis, so the faces share a side edge: 0.699858 / 1.399716 = 0.5
    // puts it at the middle of the width, the old face to its right and the new one to its left.
    row("CubeZoom 0.5 turned by 45 degrees", "CubeZoom", 0.5,
        {It(a).corners({QVector3D(0.699858, 0.199858, 1.399716), QVector3D(2.448104, 1.240997, 3.481994),
                        QVector3D(2.448104, 2.240997, 3.481994), QVector3D(0.699858, 1.199858, 1.399716)}),
         It(b).corners({QVector3D(1.033890, 1.240997, 3.481994), QVector3D(0.699858, 0.199858, 1.399716),
                        QVector3D(0.699858, 1.199858, 1.399716), QVector3D(1.033890, 2.240997, 3.481994)})});
    row("CubeZoom 0.75", "CubeZoom", 0.75,
        {It(b).corners({QVector3D(0.214751, 0.254956, 1.509911), QVector3D(1.087631, 0.131365, 1.262730),
                        QVector3D(1.087631, 1.131365, 1.262730), QVector3D(0.214751, 1.254956, 1.509911)})});
    row("CubeZoom 1 shows the side face only", "CubeZoom", 1.0, {b});
}

// The effect is reached through compose with a whole scene, so the rules for progress at or below
// 0 and above 1 are tested along with it.
void TestCompose::transitions()
{
    QFETCH(QString, effect);
    QFETCH(double, progress);
    QFETCH(Items, expected);
    QFETCH(bool, projected);
    Scene scene;
    scene.base = A;
    scene.target = B;
    scene.effect = effect;
    scene.progress = progress;
    const Items got = tolv::fx::compose(scene, kWide);
    COMPARE_ITEMS(got, expected, projected);
}

// One overlay layer of B over nothing (null base): effect, progress, placement
// rectangle, crop and border, with the expected items.
void TestCompose::layers_data()
{
    QTest::addColumn<SceneLayer>("layer");
    QTest::addColumn<Items>("expected");
    QTest::addColumn<bool>("projected");

    // A layer made here shows B on channel 1, uncropped unless a crop is given; rect says where it
    // goes in the frame, crop which part of the picture it shows.
    const auto make = [](const char* effect, double progress, QRectF rect, QRectF crop = QRectF(0, 0, 1, 1)) {
        SceneLayer l;
        l.channel = 1;
        l.input = B;
        l.effect = QString::fromLatin1(effect);
        l.progress = progress;
        l.rect = rect;
        l.crop = crop;
        return l;
    };
    const auto row = [](const char* name, const SceneLayer& l, const Items& items, bool projected = false) {
        QTest::newRow(name) << l << items << projected;
    };
    const QRectF corner(0.5, 0, 0.5, 0.5);
    const QRectF crop(0.1, 0.2, 0.8, 0.6);
    const QRectF unit(0, 0, 1, 1);

    // Each rectangle has its own job: the placement becomes both corners and clip, the crop
    // becomes the source.
    row("Cut into a corner with crop", make("Cut", 1, corner, crop),
        {It(B).quad(0.5, 0, 1, 0.5).source(crop).clip(0.5, 0, 0.5, 0.5)});
    row("full frame is not clipped", make("Cut", 1, unit, crop), {It(B).source(crop)});
    // An overlay has no old picture fading out with it. Added to what lies below, it would only
    // brighten it, so it is mixed in with normal blend.
    row("Fade in: normal blend", make("Fade", 0.5, QRectF(0.25, 0.25, 0.5, 0.5)),
        {It(B).quad(0.25, 0.25, 0.75, 0.75).opacity(0.5).clip(0.25, 0.25, 0.5, 0.5)});
    // In a transition the same effect name shows only the base; a layer shows its picture whole,
    // at any progress above 0.
    row("Stinger shows at once", make("Stinger2", 0.3, unit), {It(B)});
    row("Zoom before half shows nothing", make("Zoom", 0.4, corner), {});
    row("Zoom 0.75 grows inside the rectangle", make("Zoom", 0.75, QRectF(0, 0, 0.5, 0.5)),
        {It(B).quad(0.125, 0.125, 0.375, 0.375).clip(0, 0, 0.5, 0.5)});
    // The wipe is measured inside the rectangle: half of its width of 0.5 is 0.25, counted from
    // its left edge at 0.5.
    row("Wipe reveals from the rectangle's left edge", make("Wipe", 0.5, QRectF(0.5, 0.5, 0.5, 0.5)),
        {It(B).quad(0.5, 0.5, 1, 1).clip(0.5, 0.5, 0.25, 0.5)});
    // The shift is scaled by the rectangle too: -0.5 * 0.5 = -0.25 moves the left edge from 0.5 to
    // 0.25. The clip hides the part outside.
    row("Slide is clipped to the rectangle", make("Slide", 0.5, corner),
        {It(B).quad(0.25, 0, 0.75, 0.5).clip(0.5, 0, 0.5, 0.5)});
    // The path in the full frame is mapped into the rectangle, so -160 pixels become 0.5 - 0.5 *
    // 160 / 1920 = 0.458, left of it. No clip is expected, or the flight would be cut off there.
    row("Fly may leave the rectangle", make("Fly", 0.502, QRectF(0.5, 0.5, 0.5, 0.5)),
        {It(B).corners({QVector3D(0.5 - 0.5 * 160 / 1920.0, 0.5 - 0.5 * 165 / 1080.0, 1),
                        QVector3D(0.5 + 0.5 * 860 / 1920.0, 0.5 + 0.5 * 109.3 / 1080.0, 1),
                        QVector3D(0.5 + 0.5 * 860 / 1920.0, 0.5 + 0.5 * 540.3 / 1080.0, 1),
                        QVector3D(0.5 - 0.5 * 160 / 1920.0, 0.5 + 0.5 * 544 / 1080.0, 1)})},
        true);
    row("Cube 1 in a rectangle, unclipped", make("Cube", 1, QRectF(0, 0, 0.5, 0.5), crop),
        {It(B).quad(0, 0, 0.5, 0.5).source(crop)});

    // The rows below reuse this one layer. A row keeps a copy, but a change made here carries on
    // to the next rows until it is set back.
    SceneLayer bordered = make("Fade", 0.5, corner);
    bordered.borderWidth = 10;
    bordered.borderColour = Qt::red;
    // Border widths are pixels of a frame 1080 high. The width of that frame follows from the
    // aspect, 16/9 * 1080 = 1920, so dx = 10 / 1920 and dy = 10 / 1080 look equally wide on
    // screen.
    const double dx = 10 / (kWide * 1080), dy = 10 / 1080.0;
    // The border is one filled rectangle drawn first, larger than the picture that then covers its
    // middle. It fades with the picture and has no clip, as it lies outside the placement.
    row("border under the picture", bordered,
        {It::fill(Qt::red).quad(0.5 - dx, -dy, 1 + dx, 0.5 + dy).opacity(0.5),
         It(B).quad(0.5, 0, 1, 0.5).opacity(0.5).clip(0.5, 0, 0.5, 0.5)});
    bordered.progress = 3;
    row("progress above 1 clamps", bordered,
        {It::fill(Qt::red).quad(0.5 - dx, -dy, 1 + dx, 0.5 + dy), It(B).quad(0.5, 0, 1, 0.5).clip(0.5, 0, 0.5, 0.5)});
    bordered.borderColour = QColor();
    bordered.progress = 1;
    // The item keeps the invalid colour as it is; colours are compared exactly, so Qt::black would
    // not match here.
    row("border without colour fills black", bordered,
        {It::fill(QColor()).quad(0.5 - dx, -dy, 1 + dx, 0.5 + dy), It(B).quad(0.5, 0, 1, 0.5).clip(0.5, 0, 0.5, 0.5)});
    bordered.rect = unit;
    row("no border at full frame", bordered, {It(B)});
    bordered.rect = corner;
    bordered.progress = 0;
    row("progress 0: nothing, not even the border", bordered, {});
    // Progress goes back to 1 so that the missing input is the only reason left for drawing
    // nothing.
    bordered.progress = 1;
    bordered.input = QUuid();
    row("no input: nothing, not even the border", bordered, {});
}

// The base is null, so the items that come out belong to the layer alone.
void TestCompose::layers()
{
    QFETCH(SceneLayer, layer);
    QFETCH(Items, expected);
    QFETCH(bool, projected);
    Scene scene;
    scene.layers = {layer};
    const Items got = tolv::fx::compose(scene, kWide);
    COMPARE_ITEMS(got, expected, projected);
}

void TestCompose::sceneOrder()
{
    Scene scene;
    QVERIFY(tolv::fx::compose(scene, kWide).isEmpty());

    // Nothing on the base, a transition from nothing: the new picture over black.
    scene.target = B;
    scene.effect = QStringLiteral("Fade");
    scene.progress = 0.4;
    // A null base gives no item of its own, and the new picture fades in with normal blend, as an
    // overlay does.
    COMPARE_ITEMS(tolv::fx::compose(scene, kWide), (Items{It(B).opacity(0.4)}), false);

    // Base, then the layers in list order, then the black fade.
    scene = Scene();
    // The scene starts afresh; otherwise the target and progress from above would still make a
    // transition.
    scene.base = A;
    SceneLayer first;
    first.input = B;
    first.progress = 1;
    first.effect = QStringLiteral("Cut");
    first.rect = QRectF(0, 0, 0.5, 0.5);
    SceneLayer second = first;
    second.input = A;
    second.rect = QRectF(0.5, 0.5, 0.5, 0.5);
    scene.layers = {first, second};
    scene.fadeToBlack = 0.25;
    // List order is drawing order: the second layer lies over the first, and the black comes last
    // so that it dims the layers as well as the base.
    COMPARE_ITEMS(tolv::fx::compose(scene, kWide),
                  (Items{It(A), It(B).quad(0, 0, 0.5, 0.5).clip(0, 0, 0.5, 0.5),
                         It(A).quad(0.5, 0.5, 1, 1).clip(0.5, 0.5, 0.5, 0.5), It::fill(Qt::black).opacity(0.25)}),
                  false);
}

void TestCompose::mirroring()
{
    Scene scene;
    scene.base = A;
    scene.target = B;
    scene.effect = QStringLiteral("Slide");
    scene.progress = 0.25;
    SceneLayer layer;
    layer.input = A;
    layer.progress = 1;
    layer.effect = QStringLiteral("Cut");
    layer.rect = QRectF(0.5, 0, 0.5, 0.5);
    layer.crop = QRectF(0.1, 0, 0.5, 1);
    layer.borderWidth = 4;
    layer.borderColour = Qt::yellow;
    scene.layers = {layer};
    // Mirroring belongs to the input, not to a place in the scene: A is turned both as base and as
    // layer, while B slides in unturned.
    scene.mirrored = {A};

    // With the aspect 1 the frame counts as 1080 by 1080, so one border value serves both
    // directions.
    const Items got = tolv::fx::compose(scene, 1.0);
    const double d = 4 / 1080.0;
    // Mirrored items have their left and right corners exchanged. The crop is flipped to match, 1
    // - (0.1 + 0.5) = 0.4, so it still cuts the same part of the picture as seen; clip and border
    // stay put.
    const Items want{
        It(A).corners({QVector3D(1, 0, 1), QVector3D(0, 0, 1), QVector3D(0, 1, 1), QVector3D(1, 1, 1)}),
        It(B).quad(-0.75, 0, 0.25, 1),
        It::fill(Qt::yellow).quad(0.5 - d, -d, 1 + d, 0.5 + d),
        It(A).corners({QVector3D(1, 0, 1), QVector3D(0.5, 0, 1), QVector3D(0.5, 0.5, 1), QVector3D(1, 0.5, 1)})
            .source(QRectF(0.4, 0, 0.5, 1))
            .clip(0.5, 0, 0.5, 0.5),
    };
    COMPARE_ITEMS(got, want, false);
}

void TestCompose::fadeToBlack_data()
{
    // The count includes the base, so 1 means that no black item was made. Levels are clamped to
    // the range from 0 to 1.
    QTest::addColumn<double>("level");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("opacity");
    QTest::newRow("off") << 0.0 << 1 << 0.0;
    QTest::newRow("negative") << -1.0 << 1 << 0.0;
    QTest::newRow("half") << 0.5 << 2 << 0.5;
    QTest::newRow("2 draws fully") << 2.0 << 2 << 1.0;
}

void TestCompose::fadeToBlack()
{
    QFETCH(double, level);
    QFETCH(int, count);
    QFETCH(double, opacity);
    Scene scene;
    scene.base = A;
    scene.fadeToBlack = level;
    const Items got = tolv::fx::compose(scene, kWide);
    QCOMPARE(got.size(), count);
    // With a count of 1 the last item is the base, which has nothing to say about the black.
    if (count == 2)
        COMPARE_ITEMS(Items{got.last()}, Items{It::fill(Qt::black).opacity(opacity)}, false);
}

// The Fly corners carry the weights of a square-to-quadrilateral homography:
// then the corners' homogeneous coordinates are affine in the picture
// coordinates, which holds when C0 - C1 + C2 - C3 vanishes.
void TestCompose::flyCornersAreProjective()
{
    for (const char* name : {"Fly", "FlyRotate"}) {
        // At the start the quadrilateral has no area: no item.
        QVERIFY(tolv::fx::effect(QString::fromLatin1(name), 0.0, QUuid(), B, QRectF(0, 0, 1, 1),
                                 QRectF(0, 0, 1, 1), kWide)
                    .isEmpty());
        for (int i = 1; i <= 100; ++i) {
            const double p = i / 100.0;
            const Items items = tolv::fx::effect(QString::fromLatin1(name), p, QUuid(), B, QRectF(0, 0, 1, 1),
                                                 QRectF(0, 0, 1, 1), kWide);
            QCOMPARE(items.size(), 1);
            const auto& c = items[0].corners;
            // A flat parallelogram passes with equal weights. The FlyRotate outline at 0.2 does
            // not: its x values give 753 - 1168 + 1138 - 782 = -59 pixels, so only fitting weights
            // bring the sum to zero.
            const QVector3D s = c[0] - c[1] + c[2] - c[3];
            QVERIFY2(s.length() < 1e-4, qPrintable(QStringLiteral("%1 at %2").arg(name).arg(p)));
            // A weight of 0 or less would put a corner at or behind the eye, where dividing by it
            // gives no usable point.
            for (const QVector3D& v : c)
                QVERIFY(v.z() > 0);
            QVERIFY(!items[0].hasClip());
        }
    }
}

// The front face of the cube leaves once cos(theta) <= 0.5 / D, D = F + 0.5.
void TestCompose::cubeFaceTurnsAway()
{
    // From this distance a face of height 1 fills a view of 45 degrees, f = 1.2071. With D =
    // 1.7071 the limit is acos(0.2929) = 73 degrees, a progress of about 0.811 on the way to 90.
    const double f = 0.5 / std::tan(std::numbers::pi / 8);
    const double limit = std::acos(0.5 / (f + 0.5)) / (std::numbers::pi / 2);
    // Returns the inputs in drawing order, so the comparisons below also fix the old face before
    // the new one.
    const auto inputs = [](double p) {
        QList<QUuid> keys;
        for (const DrawItem& d : tolv::fx::effect(QStringLiteral("Cube"), p, A, B, QRectF(0, 0, 1, 1),
                                                  QRectF(0, 0, 1, 1), kWide))
            keys << d.input;
        return keys;
    };
    QCOMPARE(inputs(0.0), QList<QUuid>{A});
    // The margin of 0.002 is about 0.2 degrees of turn, enough to stay clear of rounding at the
    // limit itself.
    QCOMPARE(inputs(limit - 0.002), (QList<QUuid>{A, B}));
    QCOMPARE(inputs(limit + 0.002), QList<QUuid>{B});
}

void TestCompose::project_data()
{
    QTest::addColumn<QVector3D>("corner");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("point");
    QTest::newRow("flat") << QVector3D(0.5, 0.25, 1) << QSizeF(1920, 1080) << QPointF(960, 270);
    // The weight divides before the size multiplies: 1 / 2 * 1920 = 960 and 1 / 2 * 1080 = 540.
    QTest::newRow("weighted") << QVector3D(1, 1, 2) << QSizeF(1920, 1080) << QPointF(960, 540);
    QTest::newRow("zero weight counts as 1") << QVector3D(0.5, 0.5, 0) << QSizeF(100, 50) << QPointF(50, 25);
}

void TestCompose::project()
{
    QFETCH(QVector3D, corner);
    QFETCH(QSizeF, size);
    QFETCH(QPointF, point);
    QCOMPARE(tolv::fx::project(corner, size), point);
}

// Every member of a scene, and of its layers, mixes and looks, takes part in
// equality: the render engine draws again only when a scene differs.
void TestCompose::sceneEqualitySeesEveryMember_data()
{
    // The column holds a function that changes one thing in the scene. Nothing finds new members
    // by itself: one added to Scene or its parts needs a row here.
    QTest::addColumn<SceneChange>("change");
    const auto row = [](const char* name, SceneChange c) { QTest::newRow(name) << c; };
    row("base", [](Scene& s) { s.base = B; });
    row("target", [](Scene& s) { s.target = A; });
    row("progress", [](Scene& s) { s.progress = 0.5; });
    row("effect", [](Scene& s) { s.effect = QStringLiteral("Cube"); });
    row("layers added", [](Scene& s) { s.layers.append(SceneLayer()); });
    // The rows that index [0] or [A] rely on the scene that the test fills beforehand with one
    // layer, look, mix and mix layer.
    row("layer channel", [](Scene& s) { s.layers[0].channel = 3; });
    row("layer input", [](Scene& s) { s.layers[0].input = B; });
    row("layer progress", [](Scene& s) { s.layers[0].progress = 0.2; });
    row("layer effect", [](Scene& s) { s.layers[0].effect = QStringLiteral("Wipe"); });
    row("layer rect", [](Scene& s) { s.layers[0].rect = QRectF(0, 0, 0.5, 1); });
    row("layer crop", [](Scene& s) { s.layers[0].crop = QRectF(0.1, 0, 0.9, 1); });
    row("layer border colour", [](Scene& s) { s.layers[0].borderColour = Qt::white; });
    row("layer border width", [](Scene& s) { s.layers[0].borderWidth = 1; });
    row("fadeToBlack", [](Scene& s) { s.fadeToBlack = 0.1; });
    row("mirrored", [](Scene& s) { s.mirrored.append(A); });
    // An entry with the default look is drawn like no entry, yet it counts as a difference:
    // equality compares what is stored, not what would be drawn.
    row("looks added", [](Scene& s) { s.looks.insert(B, tolv::InputLook()); });
    row("look field", [](Scene& s) { s.looks[A].layers[5].position.borderRadius = 2; });
    // The number of looks and the look itself stay the same here; only the key tells the scenes
    // apart.
    row("look under another key", [](Scene& s) { s.looks.insert(B, s.looks.take(A)); });
    row("mixes added", [](Scene& s) { s.mixes.append(SceneMix()); });
    row("mix input", [](Scene& s) { s.mixes[0].input = B; });
    row("mix base", [](Scene& s) { s.mixes[0].base = B; });
    row("mix target", [](Scene& s) { s.mixes[0].target = B; });
    row("mix progress", [](Scene& s) { s.mixes[0].progress = 0.3; });
    row("mix effect", [](Scene& s) { s.mixes[0].effect = QStringLiteral("Fade"); });
    row("mixLayers added", [](Scene& s) { s.mixLayers.insert(B, {}); });
    row("mixLayers layer", [](Scene& s) { s.mixLayers[A][0].progress = 0.9; });
    row("heldChannels", [](Scene& s) { s.heldChannels.append(1); });
    row("protectedPlayers", [](Scene& s) { s.protectedPlayers.append(A); });
}

void TestCompose::sceneEqualitySeesEveryMember()
{
    QFETCH(SceneChange, change);
    Scene base;
    base.layers = {SceneLayer()};
    base.looks.insert(A, tolv::InputLook());
    base.mixes = {SceneMix()};
    base.mixLayers.insert(A, {SceneLayer()});
    Scene changed = base;
    // Equality is checked before the change as well, so that the difference afterwards can come
    // only from the row's change.
    QVERIFY(changed == base);
    change(changed);
    QVERIFY(!(changed == base));
}

void TestCompose::sceneDefaultsAndLooks()
{
    const Scene scene;
    QVERIFY(scene.base.isNull() && scene.target.isNull());
    QCOMPARE(scene.progress, 0.0);
    QCOMPARE(scene.fadeToBlack, 0.0);
    QVERIFY(scene.effect.isEmpty() && scene.layers.isEmpty() && scene.looks.isEmpty() && scene.mixes.isEmpty());
    const SceneLayer layer;
    QCOMPARE(layer.rect, QRectF(0, 0, 1, 1));
    QCOMPARE(layer.crop, QRectF(0, 0, 1, 1));
    QVERIFY(!layer.borderColour.isValid());
    QCOMPARE(layer.borderWidth, 0.0);

    // A key without a look is drawn with the default look.
    Scene withLook;
    tolv::InputLook look;
    look.sharpen = true;
    withLook.looks.insert(A, look);
    QVERIFY(withLook.lookOf(A).sharpen);
    // Looking up an unknown key must not take over the sharpened look of A.
    QVERIFY(withLook.lookOf(B) == tolv::InputLook());
}

void TestCompose::mixSceneOfAMixInput()
{
    const QUuid mix = QUuid::createUuid(), other = QUuid::createUuid();
    Scene programme;
    programme.base = other;
    programme.fadeToBlack = 0.5;
    programme.mirrored = {A};
    programme.looks.insert(A, tolv::InputLook());
    SceneLayer own;
    own.input = B;
    programme.mixLayers.insert(mix, {own});
    // The layers of another mix are there to be left out, so that picking the wrong key is
    // noticed.
    programme.mixLayers.insert(other, {SceneLayer()});
    // The fields are filled by position: input, base, target, progress, effect. Swapping A and B
    // here would reverse the transition.
    const SceneMix entry{mix, A, B, 0.25, QStringLiteral("Wipe")};
    programme.mixes = {entry};

    // Only the transition, the mix's own layers and the mirrored inputs are carried over. The
    // looks and the fade to black set on the programme stay at their defaults here, and Scene
    // equality would notice either of them.
    Scene expected;
    expected.base = A;
    expected.target = B;
    expected.progress = 0.25;
    expected.effect = QStringLiteral("Wipe");
    expected.layers = {own};
    expected.mirrored = {A};
    QCOMPARE(tolv::fx::mixScene(programme, entry), expected);
    // A Mix input without layers of its own has none.
    const SceneMix bare{QUuid::createUuid(), A, QUuid(), 0.0, QString()};
    QVERIFY(tolv::fx::mixScene(programme, bare).layers.isEmpty());
}

// No application object is made: composing works on plain values and needs neither an event loop
// nor a display.
QTEST_APPLESS_MAIN(TestCompose)
#include "tst_compose.moc"
