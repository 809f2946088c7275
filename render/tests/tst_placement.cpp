/*
 * Checks the geometry that boxes a picture by aspect ratio and places it on the output frame, with
 * both axes running from 0 to 1 and y pointing down. Table rows hold a small change to a default
 * VideoPosition; the test applies it, places the quad, divides out the depth and compares four
 * corners and the source rectangle. Corner order carries meaning throughout: index 0 is the
 * source's top left, then top right, bottom right and bottom left, so a turn shows up as the same
 * points in another order.
 */
#include "video/placement.h"

#include <QTest>

#include <functional>

using tolv::VideoPosition;
using tolv::video::PlacedQuad;

using PositionChange = std::function<void(VideoPosition&)>;
using Points = QList<QPointF>;
// Lets a std::function be a cell of a QTest data table, which stores its values through the
// meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(PositionChange)

namespace {

// The corners as points on the frame.
Points onFrame(const PlacedQuad& q)
{
    // Corners are homogeneous: z holds the depth factor w, and x and y are already multiplied by
    // it, so dividing gives the visible point. A w above 1 is further away than the flat frame,
    // below 1 is nearer.
    Points out;
    for (const QVector3D& c : q.corners)
        out << QPointF(c.x() / c.z(), c.y() / c.z());
    return out;
}

// An absolute tolerance, because many expected coordinates are 0, where a relative comparison
// would reject even a tiny rounding error.
bool near(double a, double b, double tolerance = 1e-4)
{
    return std::abs(a - b) <= tolerance;
}

QString describe(const Points& points)
{
    QStringList parts;
    for (const QPointF& p : points)
        parts << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs each slot with the one of the same name plus "_data" and runs it once per row.
    void aspectBox_data();
    void aspectBox();
    void place_data();
    void place();
    void defaultPositionIsFlatFullFrame();
    void depthStopsInFrontOfTheCamera();
    void rotationsTurnTheRightWay();
};

void TestPlacement::aspectBox_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<QRectF>("box");
    // The box is centred and keeps full height: width (4/3) / (16/9) = 0.75, leaving 0.125 on
    // either side.
    QTest::newRow("4:3 in 16:9") << 1 << 16.0 / 9.0 << QRectF(0.125, 0, 0.75, 1);
    QTest::newRow("widescreen in 4:3") << 2 << 4.0 / 3.0 << QRectF(0, 0.125, 1, 0.75);
    QTest::newRow("anamorphic in 4:3") << 3 << 4.0 / 3.0 << QRectF(0, 0.125, 1, 0.75);
    QTest::newRow("any mode above 1 is 16:9") << 7 << 16.0 / 9.0 << QRectF(0, 0, 1, 1);
    QTest::newRow("source") << 0 << 2.0 << QRectF(0, 0, 1, 1);
    QTest::newRow("negative mode") << -1 << 2.0 << QRectF(0, 0, 1, 1);
    // An aspect of 0 can't be divided by; the full frame is expected instead.
    QTest::newRow("no aspect") << 1 << 0.0 << QRectF(0, 0, 1, 1);
    // Here the frame is narrower than the picture, so the width stays full and the height becomes
    // 1 / (4/3) = 0.75.
    QTest::newRow("4:3 in a square") << 1 << 1.0 << QRectF(0, 0.125, 1, 0.75);
}

void TestPlacement::aspectBox()
{
    QFETCH(int, mode);
    QFETCH(double, aspect);
    QFETCH(QRectF, box);
    QCOMPARE(tolv::video::aspectBox(mode, aspect), box);
}

// Corners on the frame (x / w, y / w) and the source rectangle for a position.
void TestPlacement::place_data()
{
    QTest::addColumn<PositionChange>("change");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<bool>("rotateSource");
    QTest::addColumn<QRectF>("source");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<Points>("corners");
    QTest::addColumn<QRectF>("placedSource");

    const QRectF unit(0, 0, 1, 1);
    const double wide = 16.0 / 9.0;
    const Points full{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // A 16:9 picture on its side fits the frame's height, so its width is 9/16 of that height, and
    // the height is itself 9/16 of the frame's width: 0.5625 * 0.5625 = 0.3164, centred from about
    // 0.342 to 0.658.
    const double lo = 0.5 - 0.5625 * 0.5625 / 2, hi = 0.5 + 0.5625 * 0.5625 / 2;
    const Points quarter{{hi, 0}, {hi, 1}, {lo, 1}, {lo, 0}};
    // The explicit PositionChange matters: a cell's type must match its column's, and a bare
    // lambda has a type of its own.
    const auto turn = [](int degrees) { return PositionChange([degrees](VideoPosition& p) { p.sourceRotation = degrees; }); };

    QTest::newRow("source rotation 90") << turn(90) << wide << true << unit << unit << quarter << unit;
    QTest::newRow("source rotation 450") << turn(450) << wide << true << unit << unit << quarter << unit;
    QTest::newRow("source rotation -90 is 270")
        << turn(-90) << wide << true << unit << unit << Points{{lo, 1}, {lo, 0}, {hi, 0}, {hi, 1}} << unit;
    QTest::newRow("source rotation 180")
        << turn(180) << wide << true << unit << unit << Points{{1, 1}, {0, 1}, {0, 0}, {1, 0}} << unit;
    QTest::newRow("source rotation ignored for layers") << turn(90) << wide << false << unit << unit << full << unit;
    QTest::newRow("crop keeps the rest in place")
        << PositionChange([](VideoPosition& p) { p.cropX1 = 0.25; }) << wide << true << unit << unit
        << Points{{0.25, 0}, {1, 0}, {1, 1}, {0.25, 1}} << QRectF(0.25, 0, 0.75, 1);
    // Crop values are fractions of the content rectangle, not of the whole source: the left edge
    // moves to 0.1 + 0.5 * 0.8 = 0.5, leaving width 0.4 and height 0.3.
    QTest::newRow("crop of a content rectangle")
        << PositionChange([](VideoPosition& p) { p.cropX1 = 0.5; p.cropY2 = 0.5; }) << wide << true
        << QRectF(0.1, 0.2, 0.8, 0.6) << unit << Points{{0.5, 0}, {1, 0}, {1, 0.5}, {0.5, 0.5}}
        << QRectF(0.5, 0.2, 0.4, 0.3);
    QTest::newRow("crop switched off")
        << PositionChange([](VideoPosition& p) { p.crop = false; p.cropX1 = 0.25; }) << wide << true << unit
        << unit << full << unit;
    // A pan of 1 moves the centre by half a frame, and positive panY goes up. The centre lands on
    // (0.5 - 0.25, 0.5 - 0.25), and the zooms give a size of 0.5 by 0.25 around it.
    QTest::newRow("zoom and pan")
        << PositionChange([](VideoPosition& p) { p.zoomX = 0.5; p.zoomY = 0.25; p.panX = -0.5; p.panY = 0.5; })
        << wide << true << unit << unit << Points{{0, 0.125}, {0.5, 0.125}, {0.5, 0.375}, {0, 0.375}} << unit;
    QTest::newRow("zoom 0 collapses onto the centre")
        << PositionChange([](VideoPosition& p) { p.zoomX = p.zoomY = 0; p.panX = 0.5; })
        << wide << true << unit << unit << Points{{0.75, 0.5}, {0.75, 0.5}, {0.75, 0.5}, {0.75, 0.5}} << unit;
    QTest::newRow("pillar-box frame")
        << PositionChange([](VideoPosition&) {}) << wide << true << unit << QRectF(0.125, 0, 0.75, 1)
        << Points{{0.125, 0}, {0.875, 0}, {0.875, 1}, {0.125, 1}} << unit;
    QTest::newRow("rotateZ 90 turns counter-clockwise in a square frame")
        << PositionChange([](VideoPosition& p) { p.rotateZ = 90; }) << 1.0 << true << unit << unit
        << Points{{0, 1}, {0, 0}, {1, 0}, {1, 1}} << unit;
    // At zoom 0.5 the picture spans 0.25 to 0.75, and origin 1 puts the pivot on its left edge at
    // x = 0.25. Half a turn swings the right edge from 0.75 to -0.25, so corners may lie outside
    // the frame.
    QTest::newRow("rotateZ 180 about an origin at the left edge")
        << PositionChange([](VideoPosition& p) { p.rotateZ = 180; p.zoomX = p.zoomY = 0.5; p.rotateOriginX = 1; })
        << 1.0 << true << unit << unit << Points{{0.25, 0.75}, {-0.25, 0.75}, {-0.25, 0.25}, {0.25, 0.25}} << unit;
}

void TestPlacement::place()
{
    QFETCH(PositionChange, change);
    QFETCH(double, aspect);
    QFETCH(bool, rotateSource);
    QFETCH(QRectF, source);
    QFETCH(QRectF, frame);
    QFETCH(Points, corners);
    QFETCH(QRectF, placedSource);

    VideoPosition position;
    change(position);
    const PlacedQuad q = tolv::video::place(position, aspect, rotateSource, source, frame);
    const Points got = onFrame(q);
    // Results are gathered before the check so that a failing row prints all four corners, not
    // just the first wrong one.
    bool same = true;
    for (int i = 0; i < 4; ++i)
        same = same && near(got[i].x(), corners[i].x()) && near(got[i].y(), corners[i].y());
    QVERIFY2(same, qPrintable(describe(got) + QStringLiteral(" expected ") + describe(corners)));
    QCOMPARE(q.source, placedSource);
}

void TestPlacement::defaultPositionIsFlatFullFrame()
{
    const QRectF unit(0, 0, 1, 1);
    // The aspect must cancel out when nothing is rotated, and a depth of exactly 1 means no
    // perspective.
    for (double aspect : {16.0 / 9.0, 1.0, 0.5, 2.4}) {
        const PlacedQuad q = tolv::video::place(VideoPosition(), aspect, true, unit, unit);
        QCOMPARE(q.corners[0], QVector3D(0, 0, 1));
        QCOMPARE(q.corners[1], QVector3D(1, 0, 1));
        QCOMPARE(q.corners[2], QVector3D(1, 1, 1));
        QCOMPARE(q.corners[3], QVector3D(0, 1, 1));
        QCOMPARE(q.source, unit);
    }
}

// A big picture tilted back by 90 degrees swings its bottom edge through the
// camera; the depth factor stops at 0.05 instead of turning negative.
void TestPlacement::depthStopsInFrontOfTheCamera()
{
    VideoPosition p;
    p.zoomX = p.zoomY = 4;
    p.rotateX = 90;
    const QRectF unit(0, 0, 1, 1);
    const PlacedQuad q = tolv::video::place(p, 16.0 / 9.0, true, unit, unit);
    // Corners 2 and 3 are the bottom edge, which reaches the limit; the top edge swings away, so
    // its depth exceeds 1.
    QCOMPARE(q.corners[2].z(), 0.05f);
    QCOMPARE(q.corners[3].z(), 0.05f);
    QVERIFY(q.corners[0].z() > 1.0f);
}

void TestPlacement::rotationsTurnTheRightWay()
{
    const QRectF unit(0, 0, 1, 1);
    const double aspect = 16.0 / 9.0;
    // Positive rotateY brings the right edge towards the viewer: it grows.
    VideoPosition y;
    y.zoomX = y.zoomY = 0.5;
    y.rotateY = 30;
    const Points ry = onFrame(tolv::video::place(y, aspect, true, unit, unit));
    // Compares the height of the right edge (corners 1 and 2) with that of the left edge (corners
    // 0 and 3).
    QVERIFY(ry[2].y() - ry[1].y() > ry[3].y() - ry[0].y());
    // Positive rotateX brings the bottom edge towards the viewer: it widens.
    VideoPosition x;
    x.zoomX = x.zoomY = 0.5;
    x.rotateX = 30;
    const Points rx = onFrame(tolv::video::place(x, aspect, true, unit, unit));
    QVERIFY(rx[2].x() - rx[3].x() > rx[1].x() - rx[0].x());
    // The first corner always shows the source's top-left corner.
    VideoPosition z;
    z.rotateZ = 180;
    const Points rz = onFrame(tolv::video::place(z, aspect, true, unit, unit));
    // After half a turn the source's top left sits at the frame's bottom right, (1, 1).
    QVERIFY(near(rz[0].x(), 1) && near(rz[0].y(), 1));
}

// No application object is created, as the tests are plain arithmetic without events or a window.
QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
