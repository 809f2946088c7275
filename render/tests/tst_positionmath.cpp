/*
 * Checks the arithmetic behind layer positions: blending two positions, easing curves, timed
 * animations and the conversion between a position and a pixel rectangle. Tables hold inputs with
 * worked-out results, and a row that needs an unusual position carries a small function that
 * make() applies to a fresh one. Each test builds its own values and shares nothing with the
 * others, so they can run alone or in any order.
 */
#include "video/positionmath.h"

#include <QTest>

#include <functional>

using tolv::LayerAnimation;
using tolv::LayerCurve;
using tolv::VideoPosition;
namespace video = tolv::video;

using PositionChange = std::function<void(VideoPosition&)>;
// Table columns store their values by meta type, so the function type and the curve enum are
// declared here before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(PositionChange)
Q_DECLARE_METATYPE(tolv::LayerCurve)

namespace {

// Starts from a default-constructed VideoPosition, whose crop switch is on: the visibleBox rows
// set crop edges without touching the switch and still expect them to apply.
VideoPosition make(PositionChange change)
{
    VideoPosition p;
    change(p);
    return p;
}

// Unlike make(), this starts from defaultLayerPosition(), where crop is off. A test that sets crop
// edges on the result has to set crop as well.
VideoPosition layer(double zoom, double panX, double panY)
{
    VideoPosition p = video::defaultLayerPosition();
    p.zoomX = p.zoomY = zoom;
    p.panX = panX;
    p.panY = panY;
    return p;
}

// The tolerance is absolute, so an edge at 0 and an edge at 1/3 are judged alike after divisions
// have left rounding errors.
bool nearRect(const QRectF& a, const QRectF& b)
{
    const double e = 1e-9;
    return qAbs(a.x() - b.x()) < e && qAbs(a.y() - b.y()) < e && qAbs(a.width() - b.width()) < e
        && qAbs(a.height() - b.height()) < e;
}

// The crop fields are edges and not sizes, so the rectangle is built from two corners. Comparing
// it checks all four edges at once.
QRectF cropEdges(const VideoPosition& p)
{
    return QRectF(QPointF(p.cropX1, p.cropY1), QPointF(p.cropX2, p.cropY2));
}

} // namespace

// Qt Test pairs the slots by name: it calls the slot ending in _data first to fill the table, then
// the plain slot once for each row. Renaming one of a pair separates the test from its rows.
class TestPositionMath : public QObject {
    Q_OBJECT

private slots:
    void lerpSwitchesHalfway_data();
    void lerpSwitchesHalfway();
    void lerpInterpolates();
    void morphEnds();
    void morphMovesTheWindow();
    void curves_data();
    void curves();
    void curvesAreMonotonic();
    void newsNumbers_data();
    void newsNumbers();
    void animation_data();
    void animation();
    void animationOpacity_data();
    void animationOpacity();
    void visibleBox_data();
    void visibleBox();
    void scaledAboutCentreKeepsTheVisibleCentre();
    void pixelRect_data();
    void pixelRect();
    void setPixelRect();
};

// The switch lies exactly at 0.5, which already belongs to b. Values outside 0 to 1 fall on the
// nearer side: -1 takes a, 3 takes b.
void TestPositionMath::lerpSwitchesHalfway_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<bool>("fromB");
    QTest::newRow("0.49 from a") << 0.49 << false;
    QTest::newRow("0.5 from b") << 0.5 << true;
    QTest::newRow("below 0 from a") << -1.0 << false;
    QTest::newRow("above 1 from b") << 3.0 << true;
}

// Source rotation and border colour are not interpolated; they switch.
void TestPositionMath::lerpSwitchesHalfway()
{
    QFETCH(double, t);
    QFETCH(bool, fromB);
    VideoPosition a, b;
    a.sourceRotation = 90;
    a.borderColour = Qt::red;
    b.sourceRotation = 180;
    b.borderColour = Qt::blue;
    const VideoPosition r = video::lerp(a, b, t);
    QCOMPARE(r.sourceRotation, fromB ? 180 : 90);
    QCOMPARE(r.borderColour, fromB ? QColor(Qt::blue) : QColor(Qt::red));
}

// The blocks below build on each other: a and b keep the values set earlier, so moving a block
// changes what the later ones start from.
void TestPositionMath::lerpInterpolates()
{
    // A position without crop and one cropped on the left meet halfway.
    VideoPosition a = video::defaultLayerPosition();
    VideoPosition b = a;
    b.crop = true;
    b.cropX1 = 0.25;
    // With crop off, a counts as the full window, so its left edge is 0 and the blend gives 0 +
    // 0.5 x 0.25 = 0.125. The result has crop on although a has not.
    VideoPosition r = video::lerp(a, b, 0.5);
    QVERIFY(r.crop);
    QCOMPARE(cropEdges(r), QRectF(QPointF(0.125, 0), QPointF(1, 1)));

    // Numbers move linearly and t is not clamped.
    a.zoomX = 1;
    a.rotateZ = 10;
    a.rotateOriginY = -1;
    b.zoomX = 0.5;
    b.rotateZ = 20;
    b.rotateOriginY = 1;
    // At t = 2 the values run past b: zoom 1 + 2 x (0.5 - 1) = 0, rotation 10 + 2 x 10 = 30,
    // origin -1 + 2 x 2 = 3.
    r = video::lerp(a, b, 2.0);
    QCOMPARE(r.zoomX, 0.0);
    QCOMPARE(r.rotateZ, 30.0);
    QCOMPARE(r.rotateOriginY, 3.0);

    // A border that is off counts as thickness 0, whatever its number says.
    a.border = false;
    a.borderThickness = 8;
    b.border = true;
    b.borderThickness = 2;
    b.borderRadius = 6;
    // Thickness runs from 0 to 2, so a quarter of the way is 0.5, and the radius reaches 0.25 x 6
    // = 1.5. The border is already on here; it does not wait for the halfway point as rotation and
    // colour do.
    r = video::lerp(a, b, 0.25);
    QCOMPARE(r.borderThickness, 0.5);
    QCOMPARE(r.borderRadius, 1.5);
    QVERIFY(r.border);
    b.border = false;
    // With both borders off the thickness is 0 at every t, although the stored numbers are still 8
    // and 2.
    r = video::lerp(a, b, 0.75);
    QCOMPARE(r.borderThickness, 0.0);
    QVERIFY(!r.border);
}

// At or beyond an end morph returns that position unchanged, so the comparison is exact. The crop
// switch shows this: a keeps crop off at t = 0, while a morph in between turns it on, as the next
// test expects.
void TestPositionMath::morphEnds()
{
    VideoPosition a = layer(0.5, 0.2, 0.1);  // crop switch off
    VideoPosition b = layer(1.0, 0.0, 0.0);
    b.crop = true;
    b.cropX2 = 0.5;
    const QPointF point(0.5, 0.5);
    QVERIFY(video::morph(a, b, 0.0, point) == a);
    QVERIFY(video::morph(a, b, -2.0, point) == a);
    QVERIFY(video::morph(a, b, 1.0, point) == b);
    QVERIFY(video::morph(a, b, 5.0, point) == b);
}

void TestPositionMath::morphMovesTheWindow()
{
    // Only the pan differs: zoom and crop edges stay, the box moves linearly.
    const VideoPosition a = layer(0.5, -0.5, 0.5);
    const VideoPosition b = layer(0.5, 0.5, -0.5);
    // A quarter of the way the pan is -0.5 + 0.25 x 1 = -0.25 across and 0.5 - 0.25 = 0.25 in
    // height. With equal zooms the off-centre point does not disturb this.
    VideoPosition r = video::morph(a, b, 0.25, QPointF(0.3, 0.7));
    QCOMPARE(r.zoomX, 0.5);
    QCOMPARE(r.zoomY, 0.5);
    QVERIFY(qAbs(r.panX - -0.25) < 1e-12);
    QVERIFY(qAbs(r.panY - 0.25) < 1e-12);
    QVERIFY(r.crop);
    QVERIFY(nearRect(cropEdges(r), QRectF(0, 0, 1, 1)));

    // The window slides from the left half of a full picture to the whole of
    // a doubled, cropped one while the box grows about its centre.
    VideoPosition left = layer(1.0, 0.0, 0.0);
    left.crop = true;
    left.cropX1 = 0.5;
    VideoPosition doubled = layer(2.0, 0.0, 0.0);
    doubled.crop = true;
    doubled.cropX1 = doubled.cropY1 = 0.25;
    doubled.cropX2 = doubled.cropY2 = 0.75;
    // The visible box starts at x 0.5 to 1 and ends at 0 to 1, so halfway it is 0.25 to 1. At zoom
    // 1.5 the whole picture spans -0.25 to 1.25, which puts the crop edges at 0.5 / 1.5 = 1/3 and
    // 1.25 / 1.5 = 5/6; in height they are 0.25 / 1.5 = 1/6 and 5/6.
    r = video::morph(left, doubled, 0.5, QPointF(0.5, 0.5));
    QCOMPARE(r.zoomX, 1.5);
    QVERIFY(qAbs(r.panX) < 1e-12 && qAbs(r.panY) < 1e-12);
    QVERIFY(nearRect(cropEdges(r), QRectF(QPointF(1.0 / 3, 1.0 / 6), QPointF(5.0 / 6, 5.0 / 6))));
    QVERIFY(nearRect(video::visibleBox(r), QRectF(0.25, 0, 0.75, 1)));
}

void TestPositionMath::curves_data()
{
    QTest::addColumn<LayerCurve>("curve");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("expected");
    // One entry gives the values at the quarter points; the loop adds the ends and the values
    // outside the range, which are the same for every curve. EaseIn is not EaseOut mirrored: 1 -
    // 0.630085 is far from 0.767284, so neither row can be derived from the other.
    const struct {
        const char* name;
        LayerCurve curve;
        double at25, at50, at75;
    } rows[] = {
        {"EaseInOut", LayerCurve::EaseInOut, 0.070797, 0.5, 0.929203},
        {"EaseOut", LayerCurve::EaseOut, 0.767284, 0.946079, 0.991108},
        {"EaseIn", LayerCurve::EaseIn, 0.098627, 0.324815, 0.630085},
        {"Linear", LayerCurve::Linear, 0.25, 0.5, 0.75},
        {"unknown value", LayerCurve(9), 0.25, 0.5, 0.75},
    };
    for (const auto& r : rows) {
        const QByteArray n(r.name);
        QTest::newRow(n + " 0") << r.curve << 0.0 << 0.0;
        QTest::newRow(n + " 0.25") << r.curve << 0.25 << r.at25;
        QTest::newRow(n + " 0.5") << r.curve << 0.5 << r.at50;
        QTest::newRow(n + " 0.75") << r.curve << 0.75 << r.at75;
        QTest::newRow(n + " 1") << r.curve << 1.0 << 1.0;
        // Unlike lerp, curveValue clamps: t = -0.5 gives 0 and t = 1.5 gives 1.
        QTest::newRow(n + " below 0") << r.curve << -0.5 << 0.0;
        QTest::newRow(n + " above 1") << r.curve << 1.5 << 1.0;
    }
}

void TestPositionMath::curves()
{
    QFETCH(LayerCurve, curve);
    QFETCH(double, t);
    QFETCH(double, expected);
    const double v = video::curveValue(curve, t);
    // The tolerance fits the six decimals of the table. On failure the value is printed with ten
    // digits.
    QVERIFY2(qAbs(v - expected) < 1e-6, qPrintable(QString::number(v, 'g', 10)));
}

void TestPositionMath::curvesAreMonotonic()
{
    for (LayerCurve c : {LayerCurve::EaseInOut, LayerCurve::EaseOut, LayerCurve::EaseIn}) {
        double last = 0.0;
        for (int i = 1; i <= 100; ++i) {
            const double v = video::curveValue(c, i / 100.0);
            // The small slack lets rounding in the curve's result pass, while a real step
            // backwards still fails.
            QVERIFY(v >= last - 1e-9);
            last = v;
        }
        // The ease in and out curve is point-symmetric about the middle.
        if (c == LayerCurve::EaseInOut)
            QVERIFY(qAbs(video::curveValue(c, 0.2) + video::curveValue(c, 0.8) - 1.0) < 1e-6);
    }
}

// The news graphics count their kinds differently; both reach one solver.
void TestPositionMath::newsNumbers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<LayerCurve>("curve");
    QTest::newRow("1 decelerates") << 1 << LayerCurve::EaseOut;
    QTest::newRow("2 accelerates") << 2 << LayerCurve::EaseIn;
    QTest::newRow("3 both") << 3 << LayerCurve::EaseInOut;
    // Kinds 0 and 4 lie just outside the known range of 1 to 3, and both fall back to the linear
    // curve.
    QTest::newRow("0 linear") << 0 << LayerCurve::Linear;
    QTest::newRow("4 linear") << 4 << LayerCurve::Linear;
}

void TestPositionMath::newsNumbers()
{
    QFETCH(int, kind);
    QFETCH(LayerCurve, curve);
    QCOMPARE(video::newsEaseCurve(kind), curve);
}

// Position of a layer moving from zoom 0 to zoom 1 (linear), sampled at
// several times; `done` is animationDone at that time.
void TestPositionMath::animation_data()
{
    // Elapsed counts from the animation's start, with the delay included. Progress is (elapsed -
    // delay) / duration, so the quarter row is (200 - 100) / 400 = 0.25.
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("delay");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("done");
    QTest::newRow("jump: before the delay") << 0 << 200 << qint64(199) << 0.0 << false;
    QTest::newRow("jump: at the delay") << 0 << 200 << qint64(200) << 1.0 << true;
    QTest::newRow("jump without delay") << 0 << 0 << qint64(0) << 1.0 << true;
    // The two answers are separate: at 60 ms the position still waits for the delay of 100 ms,
    // while the animation already counts as done, since 100 - 50 = 50 ms has passed.
    QTest::newRow("negative duration jumps") << -50 << 100 << qint64(60) << 0.0 << true;
    QTest::newRow("moving: during the delay") << 400 << 100 << qint64(50) << 0.0 << false;
    QTest::newRow("moving: quarter") << 400 << 100 << qint64(200) << 0.25 << false;
    QTest::newRow("moving: end") << 400 << 100 << qint64(500) << 1.0 << true;
    QTest::newRow("moving: after the end") << 400 << 100 << qint64(900) << 1.0 << true;
    QTest::newRow("before the start") << 400 << 0 << qint64(-100) << 0.0 << false;
}

void TestPositionMath::animation()
{
    QFETCH(int, duration);
    QFETCH(int, delay);
    QFETCH(qint64, elapsed);
    QFETCH(double, zoom);
    QFETCH(bool, done);
    LayerAnimation anim;
    // A start other than 0 shows whether both functions subtract it. The curve keeps its default,
    // which has to be linear for the quarter row to give 0.25.
    anim.start = 10'000;
    anim.duration = duration;
    anim.delay = delay;
    anim.from = layer(0.0, 0.0, 0.0);
    const VideoPosition current = layer(1.0, 0.0, 0.0);
    const VideoPosition at = video::animatedPosition(anim, current, anim.start + elapsed);
    QCOMPARE(at.zoomX, zoom);
    QCOMPARE(video::animationDone(anim, anim.start + elapsed), done);
}

// The opacity runs from the row's value to 1. The eased row therefore repeats the curve table's
// EaseOut value at 0.5.
void TestPositionMath::animationOpacity_data()
{
    QTest::addColumn<double>("fromOpacity");
    QTest::addColumn<LayerCurve>("curve");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<double>("opacity");
    QTest::newRow("fade in halfway") << 0.0 << LayerCurve::Linear << qint64(500) << 0.5;
    QTest::newRow("from 0.5 at the start") << 0.5 << LayerCurve::Linear << qint64(0) << 0.5;
    QTest::newRow("eased halfway") << 0.0 << LayerCurve::EaseOut << qint64(500) << 0.946079;
    QTest::newRow("opaque start") << 1.0 << LayerCurve::Linear << qint64(0) << 1.0;
    QTest::newRow("above 1 stays opaque") << 1.5 << LayerCurve::Linear << qint64(250) << 1.0;
    // The result is clamped, not the start: -1 + 0.25 x 2 = -0.5 becomes 0. Clamping the start to
    // 0 first would give 0.25 here.
    QTest::newRow("negative start clamps") << -1.0 << LayerCurve::Linear << qint64(250) << 0.0;
}

void TestPositionMath::animationOpacity()
{
    QFETCH(double, fromOpacity);
    QFETCH(LayerCurve, curve);
    QFETCH(qint64, elapsed);
    QFETCH(double, opacity);
    LayerAnimation anim;
    anim.start = 100;
    anim.duration = 1000;
    anim.curve = curve;
    anim.fromOpacity = fromOpacity;
    QVERIFY(qAbs(video::animatedOpacity(anim, anim.start + elapsed) - opacity) < 1e-6);
}

void TestPositionMath::visibleBox_data()
{
    QTest::addColumn<PositionChange>("change");
    QTest::addColumn<QRectF>("box");
    QTest::newRow("default") << PositionChange([](VideoPosition&) {}) << QRectF(0, 0, 1, 1);
    // Zoom 0.5 with pan 0.5 puts the picture at x 0.5 to 1 and y 0.25 to 0.75, because a pan of 1
    // is half the output. Cropping away the left and lower halves leaves 0.75 to 1 and 0.25 to
    // 0.5.
    QTest::newRow("cropped half box")
        << PositionChange([](VideoPosition& p) { p.zoomX = p.zoomY = 0.5; p.panX = 0.5; p.cropX1 = 0.5; p.cropY2 = 0.5; })
        << QRectF(0.75, 0.25, 0.25, 0.25);
    QTest::newRow("crop switched off")
        << PositionChange([](VideoPosition& p) { p.zoomX = p.zoomY = 0.5; p.crop = false; p.cropX1 = 0.5; })
        << QRectF(0.25, 0.25, 0.5, 0.5);
}

void TestPositionMath::visibleBox()
{
    QFETCH(PositionChange, change);
    QFETCH(QRectF, box);
    QCOMPARE(video::visibleBox(make(change)), box);
}

void TestPositionMath::scaledAboutCentreKeepsTheVisibleCentre()
{
    VideoPosition p;
    p.cropX1 = 0.5;  // the right half shows
    p.rotateZ = 12;
    // The visible half is centred at x 0.75. Halved, it spans 0.625 to 0.875, so the whole picture
    // spans 0.375 to 0.875 with its centre at 0.625, which is a pan of 2 x 0.625 - 1 = 0.25.
    const VideoPosition r = video::scaledAboutCentre(p, 0.5);
    QCOMPARE(r.zoomX, 0.5);
    QCOMPARE(r.zoomY, 0.5);
    QVERIFY(qAbs(r.panX - 0.25) < 1e-12);
    QVERIFY(qAbs(r.panY) < 1e-12);
    QVERIFY(nearRect(video::visibleBox(r), QRectF(0.625, 0.25, 0.25, 0.5)));
    QCOMPARE(r.cropX1, 0.5);
    QCOMPARE(r.rotateZ, 12.0);
}

void TestPositionMath::pixelRect_data()
{
    QTest::addColumn<PositionChange>("change");
    QTest::addColumn<QRectF>("pixels");
    QTest::newRow("default on 1080p") << PositionChange([](VideoPosition&) {}) << QRectF(0, 0, 1920, 1080);
    // A positive panY moves the picture up, while pixel y counts down from the top, so this row
    // ends at y = 0.
    QTest::newRow("top right quarter")
        << PositionChange([](VideoPosition& p) { p.zoomX = p.zoomY = 0.5; p.panX = p.panY = 0.5; })
        << QRectF(960, 0, 960, 540);
    // The left edge comes from the unrounded width: (1920 - 237.03703) / 2 = 841.48148, and only
    // then is it cut to three decimals.
    QTest::newRow("three decimals")
        << PositionChange([](VideoPosition& p) { p.zoomX = 0.123456789; p.zoomY = 1.0 / 3.0; })
        << QRectF(841.481, 360, 237.037, 360);
}

void TestPositionMath::pixelRect()
{
    QFETCH(PositionChange, change);
    QFETCH(QRectF, pixels);
    const QRectF r = video::pixelRect(make(change), 1920, 1080);
    QCOMPARE(r.x(), pixels.x());
    QCOMPARE(r.y(), pixels.y());
    QCOMPARE(r.width(), pixels.width());
    QCOMPARE(r.height(), pixels.height());
}

// This is the inverse of the top right quarter row above. Rotation is not described by a
// rectangle, so it has to survive the call.
void TestPositionMath::setPixelRect()
{
    VideoPosition p;
    p.rotateX = 5;
    video::setPixelRect(p, QRectF(960, 0, 960, 540), 1920, 1080);
    QCOMPARE(p.zoomX, 0.5);
    QCOMPARE(p.zoomY, 0.5);
    QCOMPARE(p.panX, 0.5);
    QCOMPARE(p.panY, 0.5);
    QCOMPARE(p.rotateX, 5.0);

    // The pan values are single-precision numbers.
    video::setPixelRect(p, QRectF(1, 7, 1, 3), 1920, 1080);
    // A double survives the trip through float only if it already holds a single-precision value.
    // The checks below therefore allow 1e-6 instead of exact equality.
    QCOMPARE(double(float(p.panX)), p.panX);
    QCOMPARE(double(float(p.panY)), p.panY);
    QVERIFY(qAbs(p.panX - (3.0 / 1920 - 1)) < 1e-6);
    QVERIFY(qAbs(p.panY - (1 - 3.0 / 1080 - 14.0 / 1080)) < 1e-6);

    const VideoPosition before = p;
    // An output width or height of 0 or less gives no scale to divide by, so the whole position
    // must stay as it was.
    video::setPixelRect(p, QRectF(0, 0, 100, 100), 0, 1080);
    QVERIFY(p == before);
    video::setPixelRect(p, QRectF(0, 0, 100, 100), 1920, -1);
    QVERIFY(p == before);
}

// Nothing here needs an event loop or an application object, so the test runs without one.
QTEST_APPLESS_MAIN(TestPositionMath)
#include "tst_positionmath.moc"
