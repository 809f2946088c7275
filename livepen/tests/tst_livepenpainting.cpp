// Stroke painting: dots of one-point strokes, strokes that paint nothing,
// clips, the even opacity of translucent layered strokes, shape ends and
// corners, the highlighter's look, the laser's fading and layers on a device
// with a pixel ratio of 2.
#include "livepen/document.h"
#include "livepen/painting.h"

#include <QPainter>
#include <QPicture>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace tolv;
using namespace tolv::livepen;

namespace {

const Geometry kFrame{1920, 1080, 0, 0};

Stroke stroke(Tool tool, const QList<QPointF>& pixels, float width = 6, QColor colour = QColor(255, 0, 0))
{
    Stroke s;
    s.id = 1;
    s.tool = tool;
    s.colour = colour;
    s.width = width;
    s.smoothing = false;
    for (const QPointF& p : pixels)
        s.points.append({float(p.x() / kFrame.width), float(p.y() / kFrame.height), -1, 0});
    return s;
}

QImage blank(QSize size = QSize(1920, 1080))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage render(const Stroke& s, qint64 now = 0, const QRectF& clip = QRectF(), QSize size = QSize(1920, 1080))
{
    QImage image = blank(size);
    QPainter painter(&image);
    paintStroke(painter, s, Geometry{double(size.width()), double(size.height()), 0, 0}, now, clip);
    return image;
}

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

bool transparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != 0)
                return false;
    }
    return true;
}

int maxAlpha(const QImage& image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, alphaAt(image, x, y));
    return most;
}

// Pixels (inside rect) where the two pictures differ.
int differences(const QImage& a, const QImage& b, const QRect& rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// A wandering freehand line with uneven spacing: runs of short steps and
// sudden long jumps, as a fast hand gives.
QList<QPointF> wander(quint32 seed, int count, QPointF start)
{
    QRandomGenerator random(seed);
    QList<QPointF> out;
    QPointF p = start;
    for (int i = 0; i < count; ++i) {
        const double step = random.bounded(8) == 0 ? 40 + random.bounded(80.0) : 0.8 + random.bounded(4.0);
        const double angle = random.bounded(2 * M_PI);
        p += QPointF(std::cos(angle), std::sin(angle)) * step;
        p.setX(std::clamp(p.x(), 20.0, 620.0));
        p.setY(std::clamp(p.y(), 20.0, 460.0));
        out.append(p);
    }
    return out;
}

} // namespace

Q_DECLARE_METATYPE(tolv::livepen::Stroke)

class LivePenPaintingTest : public QObject {
    Q_OBJECT

private slots:
    void dots_data();
    void dots();
    void paintsNothing_data();
    void paintsNothing();
    void painterStateKept();
    void clips();
    void clippedPaintMatchesWhole_data();
    void clippedPaintMatchesWhole();
    void translucentLayerIsEven_data();
    void translucentLayerIsEven();
    void shapeEndsAndCorners();
    void highlighter();
    void laserFades();
    void layerAtPixelRatioTwo();
    void documentOrder();
};

void LivePenPaintingTest::dots_data()
{
    QTest::addColumn<Stroke>("s");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<int>("alpha");

    QTest::newRow("pen") << stroke(Tool::Pen, {{500, 500}}, 20) << 20.0 << 255;
    QTest::newRow("highlighter") << stroke(Tool::Highlighter, {{500, 500}}, 10) << 30.0 << 107;
    Stroke pressed = stroke(Tool::Pen, {{500, 500}}, 20);
    pressed.pressure = true;
    pressed.points[0].pressure = 1;
    QTest::newRow("pressure, full") << pressed << 30.0 << 255;
    pressed.points[0].pressure = 0;
    QTest::newRow("pressure, none") << pressed << 5.0 << 255;
    Stroke smooth = stroke(Tool::Pen, {{500, 500}}, 20);
    smooth.smoothing = true;
    QTest::newRow("smoothed pen") << smooth << 20.0 << 255;
}

void LivePenPaintingTest::dots()
{
    QFETCH(Stroke, s);
    QFETCH(double, diameter);
    QFETCH(int, alpha);
    const QImage image = render(s);
    const double r = diameter / 2;
    QVERIFY(qAbs(alphaAt(image, 500, 500) - alpha) <= 1);
    // Round: filled a pixel inside the rim, empty just outside it and in the
    // corner of the square around it.
    QVERIFY(alphaAt(image, 500 + int(r) - 2, 500) > 0);
    QVERIFY(alphaAt(image, 500, 500 - int(r) + 1) > 0);
    QCOMPARE(alphaAt(image, 500 + int(std::ceil(r)) + 1, 500), 0);
    QCOMPARE(alphaAt(image, 500 + int(r * 0.8), 500 + int(r * 0.8)), 0);
}

void LivePenPaintingTest::paintsNothing_data()
{
    QTest::addColumn<Stroke>("s");
    QTest::addColumn<qint64>("now");

    QTest::newRow("eraser") << stroke(Tool::Eraser, {{100, 100}, {300, 300}}) << qint64(0);
    QTest::newRow("no points") << stroke(Tool::Pen, {}) << qint64(0);
    Stroke faded = stroke(Tool::Pen, {{100, 100}, {300, 300}});
    faded.finished = true;
    faded.end = 1000;
    faded.fade = 3000;
    QTest::newRow("faded out") << faded << qint64(4500);
    Stroke laser = stroke(Tool::Laser, {{100, 100}, {300, 300}});
    laser.finished = true;
    laser.start = 0;
    laser.end = 100;
    QTest::newRow("dead laser") << laser << qint64(1000);
}

void LivePenPaintingTest::paintsNothing()
{
    QFETCH(Stroke, s);
    QFETCH(qint64, now);
    // A picture records every call a painter makes, state changes included.
    QPicture untouched;
    {
        QPainter painter(&untouched);
    }
    QPicture picture;
    {
        QPainter painter(&picture);
        paintStroke(painter, s, kFrame, now);
    }
    QCOMPARE(picture.size(), untouched.size());
    QVERIFY(transparent(render(s, now)));
}

void LivePenPaintingTest::painterStateKept()
{
    QImage image = blank(QSize(400, 400));
    QPainter painter(&image);
    const QPen pen(Qt::blue, 3, Qt::DashLine, Qt::FlatCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::green);
    painter.setOpacity(0.7);
    painter.setRenderHint(QPainter::Antialiasing, false);
    Stroke pressed = stroke(Tool::Pen, {{50, 50}, {150, 90}, {250, 60}}, 8, QColor(0, 0, 255, 128));
    pressed.pressure = true;
    for (Point& p : pressed.points)
        p.pressure = 0.5;
    const QList<Stroke> strokes{stroke(Tool::Pen, {{50, 50}, {150, 150}}), stroke(Tool::Laser, {{50, 50}, {150, 150}}),
                                stroke(Tool::Arrow, {{50, 50}, {150, 150}}, 6, QColor(0, 0, 0, 100)), pressed};
    for (const Stroke& s : strokes) {
        paintStroke(painter, s, Geometry{400, 400, 0, 0}, 0);
        QCOMPARE(painter.pen(), pen);
        QCOMPARE(painter.brush(), QBrush(Qt::green));
        QCOMPARE(painter.opacity(), 0.7);
        QVERIFY(!painter.testRenderHint(QPainter::Antialiasing));
    }
    painter.end();
    QVERIFY(!transparent(image));
}

void LivePenPaintingTest::clips()
{
    const Stroke s = stroke(Tool::Pen, {{100, 100}, {400, 300}, {700, 120}}, 10);
    const QImage whole = render(s);
    QVERIFY(!transparent(whole));
    // Zero and negative sizes mean no clip.
    QCOMPARE(render(s, 0, QRectF(500, 500, 0, 100)), whole);
    QCOMPARE(render(s, 0, QRectF(500, 500, 100, -5)), whole);
    QCOMPARE(render(s, 0, QRectF()), whole);
    // A clip that misses the stroke's bounds paints nothing.
    QVERIFY(transparent(render(s, 0, QRectF(1000, 700, 300, 300))));
    // The clip only saves work; the painter is not clipped, so the part that
    // touches it is painted whole.
    const QImage part = render(s, 0, QRectF(380, 280, 40, 40));
    QCOMPARE(alphaAt(part, 400, 300), 255);
    QVERIFY(alphaAt(part, 360, 270) > 0);
}

void LivePenPaintingTest::clippedPaintMatchesWhole_data()
{
    QTest::addColumn<Stroke>("s");
    QTest::addColumn<qint64>("now");

    Stroke smooth = stroke(Tool::Pen, {}, 8);
    smooth.smoothing = true;
    const auto place = [](Stroke s, const QList<QPointF>& pixels) {
        for (const QPointF& p : pixels)
            s.points.append({float(p.x() / 640), float(p.y() / 480), -1, 0});
        return s;
    };
    QTest::newRow("smoothed pen") << place(smooth, wander(1, 120, {300, 200})) << qint64(0);
    // A short segment after a long one bends far beyond its own chord.
    QTest::newRow("short after long") << place(smooth, {{100, 300}, {300, 100}, {303, 100}, {303, 106}}) << qint64(0);
    QTest::newRow("straight pen") << place(stroke(Tool::Pen, {}, 8), wander(2, 120, {300, 200})) << qint64(0);
    Stroke highlighter = stroke(Tool::Highlighter, {}, 5, QColor(255, 230, 46));
    highlighter.smoothing = true;
    QTest::newRow("highlighter") << place(highlighter, wander(3, 80, {300, 200})) << qint64(0);
    Stroke pressed = place(smooth, wander(4, 120, {300, 200}));
    pressed.pressure = true;
    for (int i = 0; i < pressed.points.size(); ++i)
        pressed.points[i].pressure = float((i % 10) / 9.0);
    QTest::newRow("pressure") << pressed << qint64(0);
    pressed.colour.setAlphaF(0.5f);
    QTest::newRow("translucent pressure") << pressed << qint64(0);
    Stroke laser = place(stroke(Tool::Laser, {}, 12), wander(5, 60, {300, 200}));
    for (int i = 0; i < laser.points.size(); ++i)
        laser.points[i].t = 20 * i;
    QTest::newRow("laser") << laser << qint64(1000);
}

void LivePenPaintingTest::clippedPaintMatchesWhole()
{
    QFETCH(Stroke, s);
    QFETCH(qint64, now);
    const QSize size(640, 480);
    const QImage whole = render(s, now, QRectF(), size);
    QRandomGenerator random(7);
    QList<QRect> clips{QRect(312, 72, 16, 16), QRect(306, 80, 10, 10)};
    for (int i = 0; i < 60; ++i)
        clips.append(QRect(random.bounded(600), random.bounded(440), 4 + random.bounded(60), 4 + random.bounded(60)));
    for (const QRect& clip : clips) {
        QImage part = blank(size);
        QPainter painter(&part);
        painter.setClipRect(clip);
        paintStroke(painter, s, Geometry{640, 480, 0, 0}, now, QRectF(clip));
        painter.end();
        QVERIFY2(differences(part, whole, clip & QRect(QPoint(0, 0), size)) == 0,
                 qPrintable(QStringLiteral("clip %1,%2 %3x%4").arg(clip.x()).arg(clip.y()).arg(clip.width()).arg(clip.height())));
    }
}

void LivePenPaintingTest::translucentLayerIsEven_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<double>("alpha");

    QTest::newRow("half alpha colour") << QColor(0, 160, 255, 128) << qint64(0) << 128 / 255.0;
    QTest::newRow("half-way through its fade") << QColor(0, 160, 255) << qint64(1000 + 3000 + 250) << 0.5;
    QTest::newRow("opaque") << QColor(0, 160, 255) << qint64(0) << 1.0;
}

void LivePenPaintingTest::translucentLayerIsEven()
{
    QFETCH(QColor, colour);
    QFETCH(qint64, now);
    QFETCH(double, alpha);
    // A pressure stroke that loops over itself, drawn as many short lines
    // that overlap.
    QList<QPointF> loop;
    for (int i = 0; i <= 60; ++i)
        loop.append(QPointF(300 + 120 * std::cos(i * 0.2), 300 + 80 * std::sin(i * 0.3)));
    Stroke s = stroke(Tool::Pen, loop, 14, colour);
    s.pressure = true;
    s.smoothing = true;
    for (int i = 0; i < s.points.size(); ++i)
        s.points[i].pressure = float(0.4 + 0.6 * (i % 5) / 4.0);
    s.finished = true;
    s.end = 1000;
    s.fade = 3000;

    const QImage painted = render(s, now, QRectF(), QSize(640, 480));
    // The single-layer render: the same stroke opaque, laid down once.
    Stroke solid = s;
    solid.colour.setAlphaF(1);
    solid.fade = 0;
    const QImage layer = render(solid, 0, QRectF(), QSize(640, 480));
    QImage expected = blank(QSize(640, 480));
    {
        QPainter painter(&expected);
        if (alpha < 0.999)
            painter.setOpacity(alpha);
        painter.drawImage(0, 0, layer);
    }
    QCOMPARE(differences(painted, expected, painted.rect()), 0);
    QVERIFY(qAbs(maxAlpha(painted) - int(std::lround(alpha * 255))) <= 1);
}

void LivePenPaintingTest::shapeEndsAndCorners()
{
    // Rectangle corners are mitred: the outer corner pixel is filled.
    const QImage box = render(stroke(Tool::Rectangle, {{200, 200}, {400, 300}}, 16));
    QCOMPARE(alphaAt(box, 193, 193), 255);
    QCOMPARE(alphaAt(box, 300, 200), 255);
    QCOMPARE(alphaAt(box, 300, 250), 0);
    // Line and arrow shafts end round: the end reaches w/2 along the line
    // but not into the corner of the square cap.
    const QImage line = render(stroke(Tool::Line, {{200, 500}, {400, 500}}, 16));
    QVERIFY(alphaAt(line, 406, 500) > 200);
    QCOMPARE(alphaAt(line, 406, 507), 0);
    const QImage arrow = render(stroke(Tool::Arrow, {{200, 700}, {400, 700}}, 16));
    QVERIFY(alphaAt(arrow, 194, 700) > 200);
    QCOMPARE(alphaAt(arrow, 194, 707), 0);
    QCOMPARE(alphaAt(arrow, 390, 700), 255);  // the head, near its tip
    // An arrow whose ends coincide is a round dot of its width; one shorter
    // than a pixel has no head, only its shaft.
    const QImage dot = render(stroke(Tool::Arrow, {{600, 600}, {600, 600}}, 16));
    QCOMPARE(alphaAt(dot, 600, 600), 255);
    QVERIFY(alphaAt(dot, 606, 600) > 0);
    QCOMPARE(alphaAt(dot, 606, 606), 0);
    QCOMPARE(alphaAt(dot, 610, 600), 0);
    const QImage tiny = render(stroke(Tool::Arrow, {{600, 600}, {600.5, 600}}, 16));
    QCOMPARE(alphaAt(tiny, 600, 600), 255);
    QCOMPARE(alphaAt(tiny, 610, 600), 0);
    QCOMPARE(alphaAt(tiny, 600, 610), 0);
    // The same points with a zero-length line: a dot too.
    QCOMPARE(render(stroke(Tool::Line, {{600, 600}, {600, 600}}, 16)), dot);
}

void LivePenPaintingTest::highlighter()
{
    // Three times the width, at 0.42 of the colour's alpha.
    const QImage opaque = render(stroke(Tool::Highlighter, {{200, 500}, {800, 500}}, 10));
    QVERIFY(qAbs(alphaAt(opaque, 500, 500) - 107) <= 1);
    int rows = 0;
    for (int y = 450; y < 550; ++y)
        rows += alphaAt(opaque, 500, y) > 53;
    QVERIFY2(rows >= 29 && rows <= 31, qPrintable(QString::number(rows)));
    const QImage translucent = render(stroke(Tool::Highlighter, {{200, 500}, {800, 500}}, 10, QColor(255, 0, 0, 128)));
    QVERIFY(qAbs(alphaAt(translucent, 500, 500) - 54) <= 1);
}

void LivePenPaintingTest::laserFades()
{
    Stroke laser = stroke(Tool::Laser, {{100, 500}, {300, 500}, {500, 500}}, 10, QColor(255, 0, 0));
    laser.start = 10000;
    laser.points[0].t = 0;
    laser.points[1].t = 100;
    laser.points[2].t = 800;

    // Being drawn: the head at full strength, white at its centre.
    const QImage drawing = render(laser, 10000 + 1000);
    QCOMPARE(alphaAt(drawing, 500, 500), 255);
    QVERIFY(qGreen(drawing.pixel(500, 500)) >= 200);
    // A segment goes 900 ms after its newer point: the first one (point at
    // 100 ms) has gone, the second (800 ms) is still there.
    QCOMPARE(alphaAt(drawing, 200, 500), 0);
    QVERIFY(alphaAt(drawing, 400, 500) > 0);

    // Finished at 10,900: the head fades from the later of its end and its
    // last point and is gone 900 ms after.
    laser.finished = true;
    laser.end = 10900;
    const int fresh = alphaAt(render(laser, 10900), 500, 490);
    QVERIFY(fresh > 150);
    QVERIFY(qAbs(alphaAt(render(laser, 10900 + 450), 500, 490) - fresh / 2) <= 3);
    QVERIFY(!transparent(render(laser, 10900 + 850)));
    QVERIFY(transparent(render(laser, 10900 + 900)));
    // An end earlier than the last point: the point counts.
    laser.end = 10700;
    QVERIFY(!transparent(render(laser, 10800 + 850)));
    QVERIFY(transparent(render(laser, 10800 + 900)));
}

void LivePenPaintingTest::layerAtPixelRatioTwo()
{
    // A translucent pressure stroke on a device of ratio 2: its layer has
    // the device's pixels, so the result is the opaque stroke drawn at full
    // resolution, laid down once at the stroke's alpha.
    QList<QPointF> points;
    for (int i = 0; i <= 30; ++i)
        points.append(QPointF(100 + 6 * i, 120 + 50 * std::sin(i * 0.25)));
    Stroke s = stroke(Tool::Pen, {}, 20, QColor(40, 200, 90, 128));
    s.pressure = true;
    for (int i = 0; i < points.size(); ++i)
        s.points.append({float(points[i].x() / 320), float(points[i].y() / 240), float(0.3 + 0.02 * i), 0});

    const auto paintAtTwo = [](const Stroke& st) {
        QImage image(640, 480, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintStroke(painter, st, Geometry{320, 240, 0, 0}, 0);
        return image;
    };
    const QImage painted = paintAtTwo(s);
    Stroke solid = s;
    solid.colour.setAlphaF(1);
    const QImage layer = paintAtTwo(solid);
    QImage expected(640, 480, QImage::Format_ARGB32_Premultiplied);
    expected.setDevicePixelRatio(2);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.setOpacity(128 / 255.0);
        painter.drawImage(QPointF(0, 0), layer);
    }
    QCOMPARE(differences(painted, expected, painted.rect()), 0);
    // The stroke sits where the points say, in logical pixels.
    QVERIFY(alphaAt(painted, 2 * 100, 2 * 120) > 100);
}

void LivePenPaintingTest::documentOrder()
{
    Document document;
    document.strokes.append(stroke(Tool::Pen, {{100, 100}, {300, 100}}, 20, QColor(255, 0, 0)));
    document.strokes.append(stroke(Tool::Pen, {{200, 50}, {200, 150}}, 20, QColor(0, 0, 255)));
    QImage image = blank();
    {
        QPainter painter(&image);
        paintDocument(painter, document, kFrame, 0);
    }
    QCOMPARE(image.pixel(200, 100), qRgba(0, 0, 255, 255));
    QCOMPARE(image.pixel(120, 100), qRgba(255, 0, 0, 255));
    QImage empty = blank();
    {
        QPainter painter(&empty);
        paintDocument(painter, Document(), kFrame, 0);
    }
    QVERIFY(transparent(empty));
}

QTEST_MAIN(LivePenPaintingTest)
#include "tst_livepenpainting.moc"
