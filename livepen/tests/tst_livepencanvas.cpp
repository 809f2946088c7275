// The live pen canvas: its size rule, the first frame, incremental repaints
// of growing, fading and laser strokes, baking, undo, a new frozen
// background, the grid of repaint rectangles, a scripted drawing session
// whose every frame must equal a fresh paint of the same drawing, and the
// frame step's canvas that paints big updates off the step.
#include "livepen/canvas.h"
#include "livepen/document.h"
#include "livepen/offclockcanvas.h"
#include "livepen/painting.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace tolv;
using namespace tolv::livepen;

namespace {

constexpr QSize kSize(960, 540);

Geometry geometryOf(QSize size)
{
    return Geometry{double(size.width()), double(size.height()), 0, 0};
}

// A fresh paint of the whole drawing at geometry, over its frozen background
// unless the strokes are to be alone.
QImage reference(const Document& document, QSize size, qint64 now, const Geometry& geometry, bool strokesOnly)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!document.frozen.isNull() && !strokesOnly)
        image = document.frozen.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paintDocument(painter, document, geometry, now);
    return image;
}

QImage reference(const Document& document, QSize size, qint64 now)
{
    return reference(document, size, now, geometryOf(size), false);
}

int channelDifference(QRgb a, QRgb b)
{
    return std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)),
                     qAbs(qAlpha(a) - qAlpha(b))});
}

// Empty when the canvas's frame equals a fresh paint pixel for pixel and
// differs from the frame before only inside the reported damage. Two kinds
// of pixels may round a channel differently by up to 2: those of a stroke in
// the middle of its fade-out, which is blended from its layer rather than
// painted with a lighter colour, and those of a laser's glow, whose gradient
// the painter steps from the start of each clipped span.
QString mismatch(const Canvas& canvas, const Document& document, qint64 now, const QImage& before, bool strokesOnly)
{
    const QImage& frame = canvas.frame();
    if (frame.size() != canvas.size())
        return QStringLiteral("frame of %1x%2").arg(frame.width()).arg(frame.height());
    const QImage expected = reference(document, canvas.size(), now, canvas.geometry(), strokesOnly);
    QList<QRect> fading;
    for (const Stroke& stroke : document.strokes) {
        const double opacity = strokeOpacity(stroke, now);
        const Geometry geometry = canvas.geometry();
        if (stroke.tool != Tool::Laser && stroke.fade > 0 && opacity > 0 && opacity < 1)
            fading.append(bounds(stroke, geometry, 0).toAlignedRect());
        if (stroke.tool == Tool::Laser && !stroke.points.isEmpty()) {
            const QPointF head = geometry.map(stroke.points.constLast());
            const double radius = kLaserHeadRadius * widthAt(stroke, 0, geometry) + 1;
            fading.append(QRectF(head - QPointF(radius, radius), head + QPointF(radius, radius)).toAlignedRect());
        }
    }
    QImage damaged(frame.size(), QImage::Format_Grayscale8);
    damaged.fill(0);
    for (const QRect& rect : canvas.damage())
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::fill_n(damaged.scanLine(y) + rect.left(), rect.width(), uchar(1));

    int wrong = 0;
    int undamaged = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < frame.height(); ++y) {
        const QRgb* got = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        const QRgb* want = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        const QRgb* old = before.isNull() ? nullptr : reinterpret_cast<const QRgb*>(before.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if (got[x] != want[x]) {
                const bool inFade = std::any_of(fading.cbegin(), fading.cend(),
                                                [&](const QRect& r) { return r.contains(x, y); });
                if (!inFade || channelDifference(got[x], want[x]) > 2) {
                    if (wrong++ == 0)
                        first = QPoint(x, y);
                }
            }
            if (old && old[x] != got[x] && !damaged.constScanLine(y)[x])
                ++undamaged;
        }
    }
    if (wrong)
        return QStringLiteral("%1 pixels differ from a fresh paint, the first at %2,%3")
            .arg(wrong).arg(first.x()).arg(first.y());
    if (undamaged)
        return QStringLiteral("%1 changed pixels outside the damage").arg(undamaged);
    if (canvas.damage().rectCount() > 16)
        return QStringLiteral("damage of %1 rectangles").arg(canvas.damage().rectCount());
    return QString();
}

Settings pen(Tool tool = Tool::Pen, QColor colour = QColor(255, 59, 71), double width = 6)
{
    Settings settings;
    settings.tool = tool;
    settings.colour = colour;
    settings.width = width;
    settings.pressure = false;
    return settings;
}

// One drawing, its canvas and the engine clock, ticking as the live pen
// source does: prune, then update.
struct Rig {
    Document document;
    Canvas canvas{kSize};
    qint64 now = 10000;
    QImage before;
    bool strokesOnly = false;
    int frames = 0;
    int composed = 0;

    bool tick(qint64 step = 17)
    {
        now += step;
        document.prune(now);
        const bool changed = canvas.update(document, now);
        ++frames;
        composed += changed;
        return changed;
    }
    QString check()
    {
        const QString problem = mismatch(canvas, document, now, before, strokesOnly);
        before = canvas.frame().copy();
        return problem;
    }
    // Draws a whole stroke through the pointer calls, a few points a frame,
    // checking every frame; the stroke's id.
    quint32 draw(const Settings& settings, const QList<QPointF>& points, int perTick, QString* problem,
                 bool finish = true, double pressure = -1)
    {
        const quint32 id = document.begin(settings, points.constFirst(), pressure, now, QString());
        for (qsizetype i = 1; i < points.size(); ++i) {
            document.extend(id, points.at(i), pressure < 0 ? -1 : 0.2 + 0.8 * double(i % 7) / 6, now);
            if (i % perTick == 0 || i + 1 == points.size()) {
                tick();
                if (problem->isEmpty())
                    *problem = check();
            }
        }
        if (finish) {
            document.end(id, now);
            tick();
            if (problem->isEmpty())
                *problem = check();
        }
        return id;
    }
    void idle(qint64 ms, QString* problem)
    {
        for (qint64 until = now + ms; now < until;) {
            tick();
            if (problem->isEmpty())
                *problem = check();
        }
    }
};

// Normalised points along a wavy path.
QList<QPointF> path(QPointF from, QPointF to, int count, double wave = 0.03, double phase = 0)
{
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const double u = double(i) / std::max(count - 1, 1);
        const QPointF p = from + (to - from) * u;
        points.append(p + QPointF(0, wave * std::sin(u * 12 + phase)));
    }
    return points;
}

bool isTransparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x])
                return false;
    }
    return true;
}

QRegion unionOf(const QList<QRect>& rects)
{
    QRegion region;
    for (const QRect& rect : rects)
        region += rect;
    return region;
}

} // namespace

class LivePenCanvasTest : public QObject {
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
    void emptyDocument();
    void growingStrokeRepaintsItsNewSegments();
    void fadingStrokeIsNeverBaked();
    void laserKeepsComposing();
    void undoRepaintsOnlyTheUndoneStroke();
    void newBackgroundRebuilds();
    void strokeBehindAFadingOneWaits();
    void simplify_data();
    void simplify();
    void scatteredStrokes();
    void updateWork();
    void cancelledUpdate();
    void offClockCanvas();
    void scriptedSession_data();
    void scriptedSession();
};

void LivePenCanvasTest::sizes_data()
{
    QTest::addColumn<QSize>("given");
    QTest::addColumn<QSize>("size");
    QTest::newRow("empty") << QSize(0, 0) << QSize(1920, 1080);
    QTest::newRow("negative width") << QSize(-4, 720) << QSize(1920, 1080);
    QTest::newRow("no height") << QSize(1280, 0) << QSize(1920, 1080);
    QTest::newRow("invalid") << QSize() << QSize(1920, 1080);
    QTest::newRow("valid") << QSize(1280, 720) << QSize(1280, 720);
}

void LivePenCanvasTest::sizes()
{
    QFETCH(QSize, given);
    QFETCH(QSize, size);
    Canvas canvas(given);
    QCOMPARE(canvas.size(), size);
    QVERIFY(canvas.frame().isNull());
    Document document;
    QVERIFY(canvas.update(document, 0));
    QCOMPARE(canvas.frame().size(), size);

    // A new size rebuilds at the next update; the same size changes nothing.
    canvas.setSize(given);
    QVERIFY(!canvas.update(document, 0));
    canvas.setSize(QSize(320, 180));
    QVERIFY(canvas.update(document, 0));
    QVERIFY(canvas.lastWork().rebuilt);
    QCOMPARE(canvas.frame().size(), QSize(320, 180));
    QCOMPARE(canvas.damage(), QRegion(0, 0, 320, 180));
}

void LivePenCanvasTest::emptyDocument()
{
    Canvas canvas(kSize);
    Document document;
    QVERIFY(canvas.update(document, 1000));
    QVERIFY(isTransparent(canvas.frame()));
    QCOMPARE(canvas.damage(), QRegion(QRect(QPoint(0, 0), kSize)));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!canvas.update(document, 1000 + 17 * i));
        QVERIFY(canvas.damage().isEmpty());
    }
    QVERIFY(isTransparent(canvas.frame()));
}

void LivePenCanvasTest::growingStrokeRepaintsItsNewSegments()
{
    Rig rig;
    rig.tick();
    const QList<QPointF> points = path({0.05, 0.5}, {0.95, 0.5}, 150);
    const quint32 id = rig.document.begin(pen(), points.constFirst(), -1, rig.now, QString());
    const Geometry geometry = geometryOf(kSize);
    const QPoint start = geometry.map(rig.document.strokes.constFirst().points.constFirst()).toPoint();
    QList<int> counts;
    for (int i = 1; i < points.size(); i += 3) {
        for (int k = i; k < std::min(i + 3, int(points.size())); ++k)
            rig.document.extend(id, points.at(k), -1, rig.now);
        QVERIFY(rig.tick());
        const Stroke& stroke = rig.document.strokes.constFirst();
        counts.append(int(stroke.points.size()));
        const QString problem = rig.check();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        if (counts.size() < 4)
            continue;
        // This buffer was last composed two updates ago: only what was
        // added since (from three points before its old end) is repainted.
        const int old = counts.at(counts.size() - 3);
        const QRect allowed = rig.canvas.pixels(bounds(stroke, geometry, std::max(old - 4, 0)));
        QVERIFY(!rig.canvas.lastWork().composed.isEmpty());
        for (const QRect& rect : rig.canvas.lastWork().composed) {
            QVERIFY2(allowed.contains(rect), qPrintable(QStringLiteral("%1 points").arg(stroke.points.size())));
            QVERIFY(!rect.contains(start));
        }
        QVERIFY(rig.canvas.damage().boundingRect().width() < kSize.width() / 4);
    }
    QVERIFY(rig.canvas.bakedIds().isEmpty());

    // The update after its end adds nothing, composes nothing and bakes it
    // from the frame just composed.
    rig.document.end(id, rig.now);
    QVERIFY(!rig.tick());
    QVERIFY(rig.canvas.damage().isEmpty());
    QCOMPARE(rig.canvas.bakedIds(), QList<quint32>{id});
    QCOMPARE(rig.canvas.lastWork().baked, 1);
    QCOMPARE(rig.canvas.lastWork().bakedByCopy, 1);
    QCOMPARE(rig.canvas.base(), reference(rig.document, kSize, rig.now));
    QVERIFY(!rig.tick());
}

void LivePenCanvasTest::fadingStrokeIsNeverBaked()
{
    Rig rig;
    rig.tick();
    Settings fading = pen();
    fading.fade = 3;
    QString problem;
    const quint32 id = rig.draw(fading, path({0.2, 0.3}, {0.7, 0.6}, 40), 4, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const qint64 end = rig.document.strokes.constFirst().end;
    QVERIFY(rig.canvas.bakedIds().isEmpty());

    // Until its fade time nothing changes.
    while (rig.now + 40 < end + 3000) {
        QVERIFY(!rig.tick(40));
        QVERIFY(rig.canvas.bakedIds().isEmpty());
    }
    QVERIFY(!rig.tick(end + 3000 - rig.now));
    rig.check();
    // Then one composed frame per update over 500 ms, each lighter.
    const QRect box = rig.canvas.pixels(bounds(rig.document.strokes.constFirst(), geometryOf(kSize), 0));
    int frames = 0;
    int lastAlpha = 256;
    while (rig.document.indexOf(id) >= 0) {
        QVERIFY(rig.tick(20));
        ++frames;
        QVERIFY(rig.canvas.bakedIds().isEmpty());
        QVERIFY(box.contains(rig.canvas.damage().boundingRect()));
        problem = rig.check();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        int most = 0;
        for (int x = box.left(); x <= box.right(); ++x)
            for (int y = box.top(); y <= box.bottom(); ++y)
                most = std::max(most, qAlpha(rig.canvas.frame().pixel(x, y)));
        QVERIFY(most < lastAlpha || most == 0);
        lastAlpha = most;
    }
    QVERIFY2(frames >= 24 && frames <= 27, qPrintable(QString::number(frames)));
    // Pruned: its area shows the base layer again.
    QVERIFY(isTransparent(rig.canvas.frame()));
    QVERIFY(!rig.tick());
}

void LivePenCanvasTest::laserKeepsComposing()
{
    Rig rig;
    rig.tick();
    QString problem;
    const quint32 id = rig.draw(pen(Tool::Laser, QColor(255, 0, 0), 12), path({0.2, 0.2}, {0.6, 0.4}, 20), 2,
                                &problem, false);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Held still: every update still composes (the trail ages).
    for (int i = 0; i < 10; ++i) {
        QVERIFY(rig.tick());
        problem = rig.check();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    rig.document.end(id, rig.now);
    int updates = 0;
    while (rig.document.indexOf(id) >= 0) {
        QVERIFY(rig.tick(30));
        ++updates;
        problem = rig.check();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    QVERIFY(updates <= 31);
    QVERIFY(isTransparent(rig.canvas.frame()));
    QVERIFY(!rig.tick());
    QVERIFY(rig.canvas.bakedIds().isEmpty());
}

void LivePenCanvasTest::undoRepaintsOnlyTheUndoneStroke()
{
    Rig rig;
    rig.tick();
    QString problem;
    const quint32 first = rig.draw(pen(), path({0.1, 0.2}, {0.4, 0.3}, 30), 5, &problem);
    const quint32 second = rig.draw(pen(Tool::Pen, QColor(32, 230, 255), 10), path({0.5, 0.6}, {0.9, 0.8}, 30), 5, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(rig.canvas.bakedIds(), (QList<quint32>{first, second}));
    const QRect box = rig.canvas.pixels(bounds(rig.document.strokes.constLast(), geometryOf(kSize), 0));

    QVERIFY(rig.document.undo());
    QVERIFY(rig.tick());
    const QList<QRect> rebaked = rig.canvas.lastWork().rebaked;
    QVERIFY(!rebaked.isEmpty());
    QVERIFY(rebaked.size() <= 24);
    for (const QRect& rect : rebaked)
        QVERIFY(box.contains(rect));
    QVERIFY(box.contains(rig.canvas.damage().boundingRect()));
    QCOMPARE(rig.canvas.bakedIds(), QList<quint32>{first});
    problem = rig.check();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(rig.canvas.base(), reference(rig.document, kSize, rig.now));

    // Redo brings it back into the base layer.
    QVERIFY(rig.document.redo());
    QVERIFY(rig.tick());
    problem = rig.check();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(rig.canvas.bakedIds(), (QList<quint32>{first, second}));
    QVERIFY(!rig.tick());
}

void LivePenCanvasTest::newBackgroundRebuilds()
{
    Rig rig;
    QString problem;
    rig.tick();
    rig.draw(pen(), path({0.1, 0.5}, {0.9, 0.5}, 30), 5, &problem);
    rig.draw(pen(Tool::Rectangle, QColor(255, 230, 46), 8), {{0.3, 0.3}, {0.6, 0.7}}, 1, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    for (const QColor colour : {QColor(20, 40, 200), QColor(200, 30, 30)}) {
        QImage picture(480, 270, QImage::Format_RGB32);
        picture.fill(colour);
        rig.document.setFrozen(picture);
        QVERIFY(rig.tick());
        QVERIFY(rig.canvas.lastWork().rebuilt);
        QCOMPARE(rig.canvas.damage(), QRegion(QRect(QPoint(0, 0), kSize)));
        rig.before = QImage();
        problem = rig.check();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(rig.canvas.frame().pixel(5, 5), colour.rgb());
        QVERIFY(!rig.tick());
    }
    rig.document.setFrozen(QImage());
    QVERIFY(rig.tick());
    rig.before = QImage();
    problem = rig.check();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(rig.canvas.frame().pixel(5, 5), 0u);
}

void LivePenCanvasTest::strokeBehindAFadingOneWaits()
{
    Rig rig;
    rig.tick();
    QString problem;
    Settings fading = pen();
    fading.fade = 3;
    const quint32 first = rig.draw(fading, path({0.1, 0.2}, {0.5, 0.2}, 20), 4, &problem);
    const quint32 second = rig.draw(pen(), path({0.1, 0.6}, {0.5, 0.6}, 20), 4, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(rig.canvas.bakedIds().isEmpty());
    rig.idle(3000, &problem);
    QVERIFY(rig.document.indexOf(first) >= 0);
    QVERIFY(rig.canvas.bakedIds().isEmpty());
    rig.idle(600, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(rig.document.indexOf(first), -1);
    QCOMPARE(rig.canvas.bakedIds(), QList<quint32>{second});
}

void LivePenCanvasTest::simplify_data()
{
    QTest::addColumn<QList<QRect>>("rects");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("count");  // -1: at most max

    QList<QRect> scattered;
    QRandomGenerator random(3);
    for (int i = 0; i < 25; ++i)
        scattered.append(QRect(360 * (i % 5) + random.bounded(200), 100 * (i / 5) + 5, 12, 9));
    QTest::newRow("25 scattered, 24") << scattered << 24 << -1;
    QTest::newRow("25 scattered, 16") << scattered << 16 << -1;
    QTest::newRow("25 scattered, 1") << scattered << 1 << 1;
    QTest::newRow("25 scattered, 25 kept") << scattered << 25 << 25;
    QTest::newRow("one") << QList<QRect>{QRect(5, 5, 100, 30)} << 24 << 1;
    QTest::newRow("none") << QList<QRect>{} << 24 << 0;
    QList<QRect> row;
    for (int i = 0; i < 60; ++i)
        row.append(QRect(i * 30, 0, 10, 10 + i % 3));
    QTest::newRow("a wide row") << row << 24 << -1;
}

void LivePenCanvasTest::simplify()
{
    QFETCH(QList<QRect>, rects);
    QFETCH(int, max);
    QFETCH(int, count);
    const Canvas canvas(QSize(1920, 1080));
    const QRegion region = unionOf(rects);
    const QList<QRect> out = canvas.simplify(region, max);
    if (count >= 0)
        QCOMPARE(out.size(), count);
    QVERIFY(out.size() <= max);
    // Together they cover the region, and each holds some of it.
    QVERIFY(region.subtracted(unionOf(out)).isEmpty());
    for (const QRect& rect : out)
        QVERIFY(region.intersects(rect));
    if (rects.size() > max && max > 1)
        QVERIFY(out.size() > 1);
}

void LivePenCanvasTest::scatteredStrokes()
{
    Rig rig;
    rig.tick();
    // Both frame buffers composed once, so the next repaint is of the dots alone.
    rig.document.addStroke(pen(), {{0.5f, 0.95f, -1, 0}}, rig.now);
    QVERIFY(rig.tick());
    rig.check();
    QRandomGenerator random(11);
    QRegion areas;
    for (int i = 0; i < 25; ++i) {
        const QList<Point> dot{{float(0.05 + 0.18 * (i % 5) + random.bounded(0.03)),
                                float(0.05 + 0.18 * (i / 5) + random.bounded(0.03)), -1, 0}};
        const quint32 id = rig.document.addStroke(pen(), dot, rig.now);
        QVERIFY(id);
        areas += rig.canvas.pixels(bounds(rig.document.strokes.constLast(), geometryOf(kSize), 0));
    }
    QVERIFY(areas.rectCount() >= 25);
    QVERIFY(rig.tick());
    QVERIFY(rig.canvas.lastWork().composed.size() <= 24);
    QVERIFY(rig.canvas.lastWork().composed.size() > 1);
    QVERIFY(rig.canvas.damage().rectCount() <= 16);
    QVERIFY(areas.subtracted(rig.canvas.damage()).isEmpty());
    const QString problem = rig.check();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(rig.canvas.bakedIds().size(), 26);
}

void LivePenCanvasTest::updateWork()
{
    Rig rig;
    QString problem;
    QList<qint64> points;
    for (int i = 0; i < 6; ++i) {
        const int count = 10 + 5 * i;
        rig.draw(pen(), path({0.1, 0.1 + 0.15 * i}, {0.3, 0.1 + 0.15 * i}, count, 0.01), count, &problem);
        points.append(rig.document.strokes.constLast().points.size());
    }
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    qint64 all = 0;
    for (qint64 n : points)
        all += n;
    QCOMPARE(rig.canvas.updateWork(rig.document), 0);

    // A new canvas, or a new size, paints everything; counting stops past the limit.
    Canvas fresh(kSize);
    QCOMPARE(fresh.updateWork(rig.document), all);
    QVERIFY(fresh.updateWork(rig.document, 5) > 5);
    QVERIFY(fresh.updateWork(rig.document, 5) < all);
    rig.canvas.setSize(QSize(640, 360));
    QCOMPARE(rig.canvas.updateWork(rig.document), all);
    rig.tick();
    QCOMPARE(rig.canvas.updateWork(rig.document), 0);

    // A growing stroke counts its new points, a new stroke all of its own.
    const quint32 open = rig.document.begin(pen(), {0.6, 0.5}, -1, rig.now, QString());
    QCOMPARE(rig.canvas.updateWork(rig.document), 1);
    rig.tick();
    for (int i = 1; i <= 4; ++i)
        rig.document.extend(open, {0.6 + 0.02 * i, 0.5}, -1, rig.now);
    QCOMPARE(rig.canvas.updateWork(rig.document), 4);
    rig.document.end(open, rig.now);
    rig.tick();
    QCOMPARE(rig.canvas.updateWork(rig.document), 0);

    // Undoing a baked stroke repaints what lies under it: nothing under the
    // short one on its own, every row under a stroke crossing them all.
    QVERIFY(rig.document.undo());
    QCOMPARE(rig.canvas.updateWork(rig.document), 0);
    rig.tick();
    QVERIFY(rig.document.redo());
    QCOMPARE(rig.canvas.updateWork(rig.document), 5);
    rig.tick();
    rig.draw(pen(), path({0.2, 0.05}, {0.2, 0.95}, 30, 0), 30, &problem);
    QVERIFY(rig.document.undo());
    QCOMPARE(rig.canvas.updateWork(rig.document), all);
    rig.tick();
    QCOMPARE(rig.canvas.updateWork(rig.document), 0);

    // Clearing paints nothing again; its undo brings back every stroke.
    QVERIFY(rig.document.clear());
    QCOMPARE(rig.canvas.updateWork(rig.document), 0);
    rig.tick();
    QVERIFY(rig.document.undo());
    QCOMPARE(rig.canvas.updateWork(rig.document), all + 5);
    rig.tick();
    QCOMPARE(rig.canvas.updateWork(rig.document), 0);
    rig.before = QImage();
    problem = rig.check();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void LivePenCanvasTest::scriptedSession_data()
{
    QTest::addColumn<bool>("placed");
    QTest::newRow("over the whole picture") << false;
    // As a drawing window keeps it: the strokes alone, the drawing at a
    // sub-pixel offset and size inside the picture.
    QTest::newRow("placed, strokes only") << true;
}

void LivePenCanvasTest::scriptedSession()
{
    QFETCH(bool, placed);
    Rig rig;
    if (placed) {
        rig.canvas.setSize(QSize(962, 542), Geometry{959.5, 539.7, 0.6, 1.3});
        rig.canvas.setStrokesOnly(true);
        rig.strokesOnly = true;
    }
    QString problem;
    QVERIFY(rig.tick());
    QVERIFY(isTransparent(rig.canvas.frame()));
    rig.check();

    // Pens, straight and smoothed, with and without pressure, translucent.
    Settings smooth = pen();
    const quint32 a = rig.draw(smooth, path({0.05, 0.1}, {0.6, 0.35}, 60, 0.05), 3, &problem);
    Settings straight = pen(Tool::Pen, QColor(77, 125, 255), 9);
    straight.smoothing = false;
    rig.draw(straight, path({0.1, 0.8}, {0.5, 0.2}, 40, 0.08, 1), 2, &problem);
    Settings pressure = pen(Tool::Pen, QColor(57, 255, 106, 150), 14);
    pressure.pressure = true;
    rig.draw(pressure, path({0.2, 0.5}, {0.8, 0.55}, 50, 0.1, 2), 4, &problem, true, 0.5);
    rig.draw(pen(Tool::Highlighter, QColor(255, 230, 46), 8), path({0.1, 0.45}, {0.9, 0.45}, 40, 0.02), 5, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Shapes dragged out over several frames.
    rig.draw(pen(Tool::Arrow, QColor(255, 159, 26), 7), path({0.7, 0.1}, {0.9, 0.3}, 12, 0.05), 1, &problem);
    rig.draw(pen(Tool::Arrow, QColor(255, 61, 224, 120), 7), path({0.3, 0.9}, {0.1, 0.6}, 8), 1, &problem);
    rig.draw(pen(Tool::Line, QColor(255, 255, 255), 5), path({0.6, 0.9}, {0.95, 0.7}, 8), 1, &problem);
    rig.draw(pen(Tool::Ellipse, QColor(32, 230, 255), 6), path({0.4, 0.4}, {0.65, 0.85}, 10, 0.04), 1, &problem);
    rig.draw(pen(Tool::Rectangle, QColor(0, 0, 0), 10), path({0.15, 0.15}, {0.35, 0.4}, 10, 0.04), 1, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // A fading stroke, a pen stroke behind it, and a wide laser sweeping
    // over both while the first fades out.
    Settings fading = pen(Tool::Pen, QColor(255, 59, 71), 12);
    fading.fade = 3;
    const quint32 faded = rig.draw(fading, path({0.1, 0.65}, {0.7, 0.7}, 40, 0.06), 4, &problem);
    rig.draw(pen(Tool::Pen, QColor(255, 255, 255), 4), path({0.5, 0.1}, {0.55, 0.9}, 30, 0.03), 3, &problem);
    rig.idle(2000, &problem);
    const quint32 laser = rig.draw(pen(Tool::Laser, QColor(255, 0, 0), 30), path({0.05, 0.6}, {0.95, 0.75}, 90, 0.1),
                                   1, &problem, false);
    rig.idle(400, &problem);
    rig.document.end(laser, rig.now);
    rig.idle(1200, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(rig.document.indexOf(faded), -1);
    QCOMPARE(rig.document.indexOf(laser), -1);

    // Undo, redo, erasing, a frozen picture, clearing and its undo.
    QVERIFY(rig.document.undo());
    rig.idle(34, &problem);
    QVERIFY(rig.document.undo());
    rig.idle(34, &problem);
    QVERIFY(rig.document.redo());
    rig.idle(34, &problem);
    Settings eraser = pen(Tool::Eraser, QColor(), 20);
    const quint32 rub = rig.document.begin(eraser, {0.05, 0.45}, -1, rig.now, QString());
    for (const QPointF& p : path({0.05, 0.45}, {0.95, 0.42}, 20, 0)) {
        rig.document.extend(rub, p, -1, rig.now);
        rig.idle(17, &problem);
    }
    rig.document.end(rub, rig.now);
    rig.idle(34, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QImage picture(640, 360, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    rig.document.setFrozen(picture);
    rig.before = QImage();
    rig.idle(17, &problem);
    rig.draw(smooth, path({0.3, 0.3}, {0.6, 0.5}, 30), 3, &problem);
    QVERIFY(rig.document.clear());
    rig.idle(34, &problem);
    QVERIFY(rig.document.undo());
    rig.idle(34, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(rig.document.indexOf(a) >= 0);

    // Most frames repainted only part of the picture and the idle ones none.
    QVERIFY(rig.composed < rig.frames);
}

// Pixels that differ between two frames outside the damage.
static int changedOutside(const QImage& before, const QImage& after, const QRegion& damage)
{
    int outside = 0;
    for (int y = 0; y < after.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < after.width(); ++x)
            outside += a[x] != b[x] && !damage.contains(QPoint(x, y));
    }
    return outside;
}

// A raised cancel flag ends an update before the next stroke: nothing of
// the drawing is painted; lowered again, a new canvas paints it whole.
void LivePenCanvasTest::cancelledUpdate()
{
    Rig rig;
    QString problem;
    for (int i = 0; i < 4; ++i)
        rig.draw(pen(), path({0.1, 0.2 + 0.2 * i}, {0.9, 0.2 + 0.2 * i}, 30), 30, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    std::atomic<bool> cancel{true};
    Canvas canvas(kSize);
    canvas.setCancel(&cancel);
    QVERIFY(!canvas.update(rig.document, rig.now));
    QVERIFY(canvas.frame().isNull());
    QVERIFY(isTransparent(canvas.base()));
    cancel = false;
    Canvas again(kSize);
    again.setCancel(&cancel);
    QVERIFY(again.update(rig.document, rig.now));
    QCOMPARE(again.frame(), reference(rig.document, kSize, rig.now));
}

// The frame step's canvas paints off the step: an update starts painting
// the drawing as it is and hands on nothing new; a later one hands on that
// picture (a fresh paint of the drawing as it was, its changes within the
// damage) and starts on what came since; while nothing changes nothing is
// painted, and a stroke of many thousand points far apart is painted off
// the step like any other.
void LivePenCanvasTest::offClockCanvas()
{
    Document document;
    OffClockCanvas canvas(kSize);
    qint64 now = 10000;
    const quint32 hand = document.begin(pen(), {0.1, 0.1}, -1, now, QString());
    for (const QPointF& point : path({0.1, 0.1}, {0.4, 0.2}, 60))
        document.extend(hand, point, -1, now);
    QVERIFY(!canvas.update(document, now));
    QVERIFY(canvas.busy());
    QVERIFY(canvas.frame().isNull());
    Document asItWas;
    asItWas.strokes = document.strokes;
    for (const QPointF& point : path({0.4, 0.2}, {0.45, 0.1}, 10))
        document.extend(hand, point, -1, now);

    const auto handed = [&] { return QTest::qWaitFor([&] { return canvas.update(document, now); }, 30000); };
    QVERIFY(handed());
    QCOMPARE(canvas.frame(), reference(asItWas, kSize, now));
    QVERIFY(canvas.busy());
    QImage before = canvas.frame().copy();
    QVERIFY(handed());
    QCOMPARE(canvas.frame(), reference(document, kSize, now));
    QCOMPARE(changedOutside(before, canvas.frame(), canvas.damage()), 0);
    QVERIFY(!canvas.busy());
    QVERIFY(!canvas.update(document, now));
    QVERIFY(!canvas.busy());
    QVERIFY(canvas.damage().isEmpty());

    // A finished stroke of 9,000 points across the whole picture.
    document.end(hand, now);
    QList<Point> many;
    for (int i = 0; i < 9000; ++i)
        many.append(Point{float(0.05 + 0.9 * (i % 2)), float(0.3 + 0.6 * i / 9000.0), -1, 0});
    QVERIFY(document.addStroke(pen(Tool::Pen, QColor(40, 200, 90), 2), many, now) != 0);
    before = canvas.frame().copy();
    QVERIFY(!canvas.update(document, now));
    QVERIFY(canvas.busy());
    QCOMPARE(canvas.frame(), before);
    QVERIFY(QTest::qWaitFor([&] { return canvas.update(document, now); }, 120000));
    QCOMPARE(canvas.frame(), reference(document, kSize, now));
    QCOMPARE(changedOutside(before, canvas.frame(), canvas.damage()), 0);
}

QTEST_MAIN(LivePenCanvasTest)
#include "tst_livepencanvas.moc"
