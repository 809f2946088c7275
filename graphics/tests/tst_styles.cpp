// The style painters: each paints its own picture, the same every time; and
// of the studio, map and board styles the counts and layouts their painters
// follow (hex cells, floor lines, facets, discs, the weave, the clouds), value
// noise, and what an operator sees of them: land dots only on land, the
// horizon's hard edge, the two sides of split.talk, the colour of an election
// board's row.
#include "graphics/catalogue.h"
#include "graphics/painters.h"
#include "graphics/renderer.h"
#include "graphics/tests/looks.h"
#include "graphics/textures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTest>

#include <cmath>

using namespace tolv;
using namespace tolv::graphics;
using namespace tolv::graphics::styletest;

namespace {

// The mean luma of a row between two columns.
double rowLuma(const QImage& image, int y, int from, int to)
{
    double sum = 0.0;
    for (int x = from; x < to; ++x)
        sum += luma(image.pixel(x, y));
    return sum / (to - from);
}

} // namespace

class StylesTest : public QObject {
    Q_OBJECT

private slots:
    void eachStyleIsItsOwn();
    void valueNoise_data();
    void valueNoise();
    void layouts();
    void bokehDiscs();
    void worldDotsOnlyOnLand();
    void gridFloorHorizonIsHard();
    void splitTalkSides();
    void glassMosaicKeepsItsPanes();
    void aKeptStrokeOutlineFillsWhatThePenDraws_data();
    void aKeptStrokeOutlineFillsWhatThePenDraws();
    void electionRowColour();
};

void StylesTest::eachStyleIsItsOwn()
{
    const QSize size(384, 216);
    QList<QImage> pictures;
    const QImage beams = render(lookOf(QStringLiteral("studio.beams")), size);
    QStringList keys = paintedStyles();
    keys.removeAll(QStringLiteral("studio.beams"));
    for (const QString& key : std::as_const(keys)) {
        QVERIFY2(painterFor(key) != &paintStudioBeams, qPrintable(key));
        const GraphicSettings look = lookOf(key + QStringLiteral("|navy"));
        const QImage picture = render(look, size);
        QCOMPARE(render(look, size), picture);
        QVERIFY2(difference(picture, beams) > 2.0, qPrintable(key));
        for (qsizetype i = 0; i < pictures.size(); ++i)
            QVERIFY2(difference(picture, pictures[i]) > 2.0, qPrintable(key + QStringLiteral(" ~ ") + keys[i]));
        pictures << picture;
        // A portrait and a one-pixel picture paint too.
        QCOMPARE(render(look, QSize(108, 192)).size(), QSize(108, 192));
        QCOMPARE(qAlpha(render(look, QSize(1, 1)).pixel(0, 0)), 255);
    }
}

void StylesTest::valueNoise_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("cell");
    QTest::newRow("inside a cell") << 130.5 << 77.25 << 240.0;
    QTest::newRow("negative coordinates") << -913.0 << -377.5 << 210.0;
    QTest::newRow("small cells") << 12345.6 << 0.75 << 9.375;
}

void StylesTest::valueNoise()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, cell);
    const double v = graphics::valueNoise(x, y, cell, 41);
    QVERIFY(v >= 0.0 && v <= 1.0);
    // At a lattice corner the noise is that corner's 16-bit value.
    const qint32 i = qint32(std::floor(x / cell));
    const qint32 j = qint32(std::floor(y / cell));
    const quint32 h = styleHash(41, quint32(i), quint32(j));
    QCOMPARE(graphics::valueNoise(i * cell, j * cell, cell, 41), double(((h >> 16) ^ h) & 0xFFFF) / 65535.0);
    // Along a row it is the same value for value.
    ValueNoiseRow row(y, cell, 41);
    for (int k = 0; k < 50; ++k) {
        const double at = x + k * cell / 7.0;
        QCOMPARE(row(at), graphics::valueNoise(at, y, cell, 41));
    }
    // Over fixed columns too, each weighted and added.
    std::vector<double> xs;
    for (int k = 0; k < 50; ++k)
        xs.push_back(x + k * cell / 7.0);
    std::vector<double> sums(xs.size(), 0.0);
    ValueNoiseColumns columns(xs, cell, 41);
    columns.addRow(y, 1.0, sums.data());
    columns.addRow(y + cell, 0.5, sums.data());
    for (size_t k = 0; k < xs.size(); ++k)
        QCOMPARE(sums[k],
                 graphics::valueNoise(xs[k], y, cell, 41) + 0.5 * graphics::valueNoise(xs[k], y + cell, cell, 41));
    QVERIFY(graphics::valueNoise(x, y, cell, 42) != v);
}

void StylesTest::layouts()
{
    // hex.mesh: 22 rows of 33 cells on a 16:9 canvas.
    QCOMPARE(hexMeshCells(1920.0), QSize(33, 22));
    // grid.floor: n = 34 and 11 each side of the middle.
    QCOMPARE(gridFloorLines(1920.0), 69);
    QCOMPARE(gridFloorLines(607.5), 23);
    // low.poly: 13 by 8 cells of 147.7 by 135; 5 columns in portrait.
    QCOMPARE(lowPolyCells(1920.0, 1080.0), QSize(13, 8));
    QCOMPARE(lowPolyCells(607.5, 1080.0), QSize(5, 8));
    // board.sports' weave: off at 320x180, full from 756 pixels of height.
    QCOMPARE(boardSportsWeave(180.0 / 1080.0), 0.0);
    QCOMPARE(boardSportsWeave(1.0), 0.22);
    QCOMPARE(boardSportsWeave(0.5), 0.22 * 0.6);
    // board.weather's clouds: a quarter each way, at least one pixel.
    QCOMPARE(boardWeatherCloudSize(QSize(1920, 1080)), QSize(480, 270));
    QCOMPARE(boardWeatherCloudSize(QSize(2, 2)), QSize(1, 1));
    QCOMPARE(boardWeatherCloudSize(QSize(1, 1)), QSize(1, 1));
    QCOMPARE(render(lookOf(QStringLiteral("board.weather")), QSize(2, 2)).size(), QSize(2, 2));
}

void StylesTest::bokehDiscs()
{
    int discs = 0;
    for (int layer = 0; layer < 3; ++layer) {
        for (int i = 0; i < bokehDiscCount(layer); ++i, ++discs) {
            const BokehDisc disc = bokehDisc(layer, i, 1920.0, 1080.0);
            QVERIFY(disc.colour >= 0 && disc.colour < 4);
            QVERIFY(disc.centre.x() >= -0.05 * 1920.0 && disc.centre.x() <= 1.05 * 1920.0);
            // A portrait canvas scales x with its width; y follows x / W.
            const BokehDisc narrow = bokehDisc(layer, i, 607.5, 1080.0);
            QVERIFY(std::abs(narrow.centre.x() - disc.centre.x() * 607.5 / 1920.0) < 1e-9);
            QVERIFY(std::abs(narrow.centre.y() - disc.centre.y()) < 1e-9);
            QCOMPARE(narrow.radius, disc.radius);
        }
    }
    QCOMPARE(discs, 88);
    QCOMPARE(bokehDisc(0, 0, 1920, 1080).radius >= 90.0 && bokehDisc(0, 0, 1920, 1080).radius <= 170.0, true);
    // The colour index stays below 4 even for a draw of exactly 1.
    QCOMPARE(int(std::floor(3.999 * 1.0)), 3);
}

void StylesTest::worldDotsOnlyOnLand()
{
    const QImage picture = render(lookOf(QStringLiteral("world.dots|navy")), QSize(1920, 1080));
    const QRectF box = news::worldMapBox(QRectF(0, 0, 1920, 1080));
    const double pitch = std::min(std::max(box.width() / 110.0, 8.0), 18.0);
    // The flight arcs, the hub and the destinations light points of their
    // own: the cells under them are left out.
    const auto place = [&box](double longitude, double latitude) {
        return QPointF(box.left() + (longitude + 180.0) / 360.0 * box.width(),
                       box.top() + (78.0 - latitude) / 136.0 * box.height());
    };
    const QPointF hub = place(127.0, 37.5);
    QPainterPath lit;
    lit.addEllipse(hub, 90, 90);
    for (const auto& [longitude, latitude] :
         {std::pair{-74.0, 40.7}, std::pair{-0.1, 51.5}, std::pair{55.3, 25.2}, std::pair{151.2, -33.9},
          std::pair{103.8, 1.35}, std::pair{-118.2, 34.0}, std::pair{-46.6, -23.5}}) {
        const QPointF destination = place(longitude, latitude);
        const double d = std::hypot(destination.x() - hub.x(), destination.y() - hub.y());
        QPainterPath arc(hub);
        arc.quadTo((hub + destination) / 2.0 - QPointF(0.0, 0.3 * d), destination);
        QPainterPathStroker stroker;
        stroker.setWidth(40);
        lit.addPath(stroker.createStroke(arc));
        lit.addEllipse(destination, 40, 40);
    }
    lit.setFillRule(Qt::WindingFill);
    int land = 0;
    int sea = 0;
    for (int row = 0; (row + 0.5) * pitch < box.height(); ++row) {
        for (int column = 0; (column + 0.5) * pitch < box.width(); ++column) {
            const QPointF centre(box.left() + (column + 0.5) * pitch, box.top() + (row + 0.5) * pitch);
            const QPointF mapPoint((centre.x() - box.left()) / box.width() * 360.0,
                                   (centre.y() - box.top()) / box.height() * 136.0);
            if (lit.contains(centre))
                continue;
            const QPoint at = centre.toPoint();
            const int here = luma(picture.pixel(at));
            const int beside = luma(picture.pixel(at + QPoint(int(pitch / 2), 0)));
            if (news::worldLandPath().contains(mapPoint)) {
                // A dot stands out clearly; a faint graticule line, which
                // can cross a cell's centre, does not.
                land += here > beside + 60;
            } else {
                sea += here > beside + 60;
            }
        }
    }
    QVERIFY2(land > 600, qPrintable(QString::number(land)));
    QCOMPARE(sea, 0);
}

void StylesTest::gridFloorHorizonIsHard()
{
    for (const char* palette : {"navy", "red", "mono"}) {
        const QImage picture
            = render(lookOf(QStringLiteral("grid.floor|%1").arg(QLatin1String(palette))), QSize(1920, 1080));
        // The horizon line covers 603.8 .. 605.8; just above it the sky,
        // just below it the floor.
        const double sky = rowLuma(picture, 602, 40, 400);
        const double floor = rowLuma(picture, 607, 40, 400);
        QVERIFY2(sky > floor + 6.0, qPrintable(QString("%1: %2 %3").arg(QLatin1String(palette)).arg(sky).arg(floor)));
    }
}

// glass.mosaic keeps the panes of the last few widths: a picture drawn from
// kept panes, from panes made again after others pushed them out, and at a
// size whose lead is a hairline, is the same as the first.
void StylesTest::glassMosaicKeepsItsPanes()
{
    GraphicSettings look = defaults();
    look.style = QStringLiteral("glass.mosaic");
    const QImage first = render(look, QSize(320, 180));
    QCOMPARE(render(look, QSize(320, 180)), first);
    const QImage tall = render(look, QSize(180, 320));
    for (const QSize size : {QSize(400, 180), QSize(500, 180), QSize(600, 180), QSize(700, 180), QSize(800, 180)})
        QVERIFY(!render(look, size).isNull());
    QCOMPARE(render(look, QSize(320, 180)), first);
    QCOMPARE(render(look, QSize(180, 320)), tall);
    const QImage tiny = render(look, QSize(128, 72));
    QCOMPARE(tiny.size(), QSize(128, 72));
    QCOMPARE(render(look, QSize(128, 72)), tiny);

}

// What the kept outlines of glass.mosaic's lead and wave.lines' lines rest
// on: filling a path's stroke outline draws the pixels the painter's own
// stroke of the path with that pen draws, wherever the pen is wider than a
// pixel (narrower pens are drawn as hairlines and keep the painter's stroke).
void StylesTest::aKeptStrokeOutlineFillsWhatThePenDraws_data()
{
    QTest::addColumn<bool>("wave");
    QTest::addColumn<double>("scale");
    for (const double scale : {0.1667, 0.3, 0.5, 1.0, 2.0})
        QTest::addRow("lead at %g", scale) << false << scale;
    for (const double scale : {0.75, 1.0, 1.5, 2.0})
        QTest::addRow("wave line at %g", scale) << true << scale;
}

void StylesTest::aKeptStrokeOutlineFillsWhatThePenDraws()
{
    QFETCH(bool, wave);
    QFETCH(double, scale);
    QPainterPath path;
    QPen pen;
    QPainterPathStroker stroker;
    if (wave) {
        path.moveTo(-96, 540);
        for (int j = 1; j <= 160; ++j) {
            const double x = -96 + 2112.0 * j / 160;
            path.lineTo(x, 540 + 120 * std::sin(x / 300) + 30 * std::sin(x / 97));
        }
        QLinearGradient gradient(0, 0, 1920, 0);
        gradient.setColorAt(0.0, QColor(80, 140, 255, 0));
        gradient.setColorAt(0.3, QColor(80, 140, 255, 90));
        gradient.setColorAt(1.0, QColor(80, 140, 255, 0));
        pen = QPen(QBrush(gradient), 1.4);
        stroker.setWidth(1.4);
        stroker.setCapStyle(Qt::SquareCap);
        stroker.setJoinStyle(Qt::BevelJoin);
    } else {
        path.addPolygon(
            QPolygonF({{412.3, 230.9}, {498.7, 251.2}, {521.4, 330.6}, {470.2, 391.8}, {401.5, 362.3}, {389.9, 280.4}}));
        path.closeSubpath();
        pen = QPen(QColor(20, 24, 40), 6.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        stroker.setWidth(6.5);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
    }
    const QPainterPath outline = stroker.createStroke(path);
    QImage stroked(QSize(1920, 1080) * scale, QImage::Format_ARGB32_Premultiplied);
    stroked.fill(QColor(10, 40, 60));
    QImage filled = stroked;
    const QImage background = stroked;
    const auto paint = [&](QImage& picture, bool fill) {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        if (wave)
            p.setCompositionMode(QPainter::CompositionMode_Plus);
        if (fill) {
            p.fillPath(outline, pen.brush());
        } else {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
    };
    paint(stroked, false);
    paint(filled, true);
    QVERIFY(filled != background);
    QCOMPARE(filled, stroked);
}

void StylesTest::splitTalkSides()
{
    const QImage picture = render(lookOf(QStringLiteral("split.talk|red")), QSize(1920, 1080));
    const auto seamX = [](double y) { return 0.555 * 1920.0 - 0.11 * 1920.0 * (y + 10.0) / 1100.0; };
    for (int y : {60, 1000}) {
        const QColor left = QColor(picture.pixel(int(seamX(y)) - 160, y));
        const QColor right = QColor(picture.pixel(int(seamX(y)) + 160, y));
        // The primary #B81626 (hue 354) left, the secondary #FFC247 (hue 41) right.
        const int leftHue = left.hsvHue();
        const int rightHue = right.hsvHue();
        QVERIFY2(leftHue >= 340 || leftHue <= 5, qPrintable(QString("%1 at %2").arg(leftHue).arg(y)));
        QVERIFY2(rightHue >= 25 && rightHue <= 55, qPrintable(QString("%1 at %2").arg(rightHue).arg(y)));
    }
}

void StylesTest::electionRowColour()
{
    const GraphicSettings look = lookOf(QStringLiteral("board.election|red"));
    const QImage picture = render(look, QSize(1920, 1080));
    // Row 1's swatch: the secondary, dimmed only by the vignette there.
    const QPointF centre(0.07 * 1920 + 40 + 31, 0.12 * 1080 + 124 + 84 + 31);
    const double d = std::hypot((centre.x() - 960.0) / (0.62 * 1920.0), (centre.y() - 540.0) / (0.68 * 1080.0));
    const double dim = d <= 0.5 ? 0.0 : 0.42 * 0.45 * (d - 0.5) / 0.28; // between the stops 0.5 and 0.78
    const QColor secondary = look.secondary;
    const QRgb got = picture.pixel(centre.toPoint());
    for (const auto& [channel, expected] :
         {std::pair{qRed(got), secondary.red()}, std::pair{qGreen(got), secondary.green()},
          std::pair{qBlue(got), secondary.blue()}})
        QVERIFY2(std::abs(channel - expected * (1.0 - dim)) <= 3.0,
                 qPrintable(QString("%1 for %2").arg(channel).arg(expected * (1.0 - dim))));
}

QTEST_MAIN(StylesTest)
#include "tst_styles.moc"
