// The pattern, event, newsroom, chart and entertainment styles: the counts
// that follow the canvas width (for the pickers' thumbnails of every shape
// of output), the seeded layouts by their named values, the scale-dependent
// strengths of the pixel textures, fabric's weave pixel for pixel, halftone's
// dots and paper's lightness; and the toolkit's colour and pixel helpers
// these painters share.
#include "graphics/catalogue.h"
#include "graphics/painters.h"
#include "graphics/renderer.h"
#include "graphics/tests/looks.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace tolv;
using namespace tolv::graphics;
using namespace tolv::graphics::styletest;

namespace {

// The share of a block's pixels clearly brighter than the block's darkest.
double litShare(const QImage& image, const QRect& block)
{
    int darkest = 3 * 255;
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x)
            darkest = std::min(darkest, luma(image.pixel(x, y)));
    int lit = 0;
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x)
            lit += luma(image.pixel(x, y)) > darkest + 60;
    return double(lit) / (block.width() * block.height());
}

bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

} // namespace

class PatternStylesTest : public QObject {
    Q_OBJECT

private slots:
    void widthCounts_data();
    void widthCounts();
    void textureStrengths_data();
    void textureStrengths();
    void layoutsOfTheWideCanvas();
    void chartSeriesStayInTheBox();
    void seededPieces();
    void polygons();
    void colourHelpers_data();
    void colourHelpers();
    void pixelHelpers();
    void fabricIsTheWeave();
    void halftoneDotsGrowTowardTheTopRight();
    void paperIsLightInEveryPalette();
};

void PatternStylesTest::widthCounts_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<int>("fibres");
    QTest::addColumn<int>("confetti");
    QTest::addColumn<int>("streaks");
    QTest::addColumn<int>("particles");
    QTest::addColumn<int>("screens");
    QTest::addColumn<int>("lights");
    QTest::addColumn<int>("hairlines");
    QTest::addColumn<int>("scallops");
    QTest::addColumn<int>("tiles");
    // 16:9, 4:3, portrait 9:16, just above and below the narrow limit of
    // 768 units, and two very wide canvases (the share is capped at 2).
    QTest::newRow("16:9") << 1920.0 << 170 << 200 << 150 << 900 << 9 << 11 << 254 << 14 << 15;
    QTest::newRow("4:3") << 1440.0 << 127 << 150 << 112 << 675 << 7 << 8 << 209 << 11 << 11;
    QTest::newRow("portrait") << 607.5 << 68 << 80 << 60 << 360 << 3 << 4 << 147 << 5 << 5;
    QTest::newRow("768 units") << 768.0 << 68 << 80 << 60 << 360 << 4 << 4 << 157 << 6 << 6;
    QTest::newRow("767 units") << 767.0 << 68 << 80 << 60 << 360 << 4 << 4 << 157 << 6 << 6;
    QTest::newRow("32:9") << 3840.0 << 340 << 400 << 300 << 1800 << 18 << 22 << 453 << 26 << 29;
    QTest::newRow("wider still") << 5000.0 << 340 << 400 << 300 << 1800 << 23 << 29 << 578 << 33 << 38;
}

void PatternStylesTest::widthCounts()
{
    QFETCH(double, w);
    QFETCH(int, fibres);
    QFETCH(int, confetti);
    QFETCH(int, streaks);
    QFETCH(int, particles);
    QFETCH(int, screens);
    QFETCH(int, lights);
    QFETCH(int, hairlines);
    QFETCH(int, scallops);
    QFETCH(int, tiles);
    QCOMPARE(paperFibres(w), fibres);
    QCOMPARE(confettiPieces(w), confetti);
    QCOMPARE(tickerStreaks(w), streaks);
    QCOMPARE(goldParticleCount(w), particles);
    QCOMPARE(newsroomColumns(w), screens);
    QCOMPARE(newsroomLights(w), lights);
    QCOMPARE(diagonalStripesHairlines(w), hairlines);
    QCOMPARE(stageCurtainScallops(w), scallops);
    QCOMPARE(geoTileColumns(w).count, tiles);
    // The tiles are centred: the same overhang on both sides.
    QCOMPARE(geoTileColumns(w).left, (w - tiles * 135.0) / 2.0);
}

void PatternStylesTest::textureStrengths_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("fine");
    QTest::addColumn<double>("coarse");
    QTest::addColumn<double>("weave");
    QTest::addColumn<bool>("accents");
    const double s1080 = 2.2 / 3.0 - 0.4;
    QTest::newRow("1080") << 1080 << s1080 << 1.0 << 1.0 << true;
    // The weave is full from a scale of about 0.764.
    QTest::newRow("825") << 825 << 2.2 * 825 / 3240.0 - 0.4 << 5.0 * 825 / 3240.0 - 0.4 << 1.0 << true;
    QTest::newRow("824") << 824 << 2.2 * 824 / 3240.0 - 0.4 << 5.0 * 824 / 3240.0 - 0.4 << 5.5 * 824 / 3240.0 - 0.4
                         << true;
    // The coarse grain is full from 908 pixels of height.
    QTest::newRow("908") << 908 << 2.2 * 908 / 3240.0 - 0.4 << 1.0 << 1.0 << true;
    QTest::newRow("907") << 907 << 2.2 * 907 / 3240.0 - 0.4 << 5.0 * 907 / 3240.0 - 0.4 << 1.0 << true;
    // The fine grain goes below 589 pixels of height, the coarse below 260.
    QTest::newRow("590") << 590 << 2.2 * 590 / 3240.0 - 0.4 << 5.0 * 590 / 3240.0 - 0.4 << 5.5 * 590 / 3240.0 - 0.4
                         << true;
    QTest::newRow("589") << 589 << 0.0 << 5.0 * 589 / 3240.0 - 0.4 << 5.5 * 589 / 3240.0 - 0.4 << true;
    QTest::newRow("260") << 260 << 0.0 << 5.0 * 260 / 3240.0 - 0.4 << 5.5 * 260 / 3240.0 - 0.4 << true;
    QTest::newRow("259") << 259 << 0.0 << 0.0 << 5.5 * 259 / 3240.0 - 0.4 << true;
    // The weave shading goes below about 236, the accent threads below 197.
    QTest::newRow("236") << 236 << 0.0 << 0.0 << 5.5 * 236 / 3240.0 - 0.4 << true;
    QTest::newRow("235") << 235 << 0.0 << 0.0 << 0.0 << true;
    QTest::newRow("197") << 197 << 0.0 << 0.0 << 0.0 << true;
    QTest::newRow("196") << 196 << 0.0 << 0.0 << 0.0 << false;
}

void PatternStylesTest::textureStrengths()
{
    QFETCH(int, height);
    QFETCH(double, fine);
    QFETCH(double, coarse);
    QFETCH(double, weave);
    QFETCH(bool, accents);
    const double scale = height / 1080.0;
    const PaperGrain grain = paperGrain(scale);
    QVERIFY2(near(grain.fine, fine, 1e-12), qPrintable(QString::number(grain.fine)));
    QVERIFY2(near(grain.coarse, coarse, 1e-12), qPrintable(QString::number(grain.coarse)));
    QVERIFY2(near(fabricWeave(scale), weave, 1e-12), qPrintable(QString::number(fabricWeave(scale))));
    QCOMPARE(fabricAccentThreads(scale), accents);
    QVERIFY(weave > 0.0 || fabricWeave(scale) == 0.0);
}

void PatternStylesTest::layoutsOfTheWideCanvas()
{
    // diagonal.stripes: half the diagonal plus 40.
    QVERIFY(near(diagonalStripesReach(1920.0), 1141.45, 0.005));
    // newsroom.depth: 9 screens of 167.5 by 160.8 from 134.4; 18 apart.
    const QRectF first = newsroomScreen(1920.0, 0, 0);
    QVERIFY(near(first.width(), 167.5, 0.05));
    QVERIFY(near(first.height(), 160.8, 1e-9));
    QVERIFY(near(first.left(), 134.4, 1e-9));
    QVERIFY(near(first.top(), 129.6, 1e-9));
    const QRectF last = newsroomScreen(1920.0, 2, 8);
    QVERIFY(near(last.right(), 0.93 * 1920.0, 1e-9));
    QVERIFY(near(last.bottom(), 0.6 * 1080.0, 1e-9));
    QVERIFY(near(newsroomScreen(1920.0, 1, 0).top() - first.bottom(), 18.0, 1e-9));
    // data.chart: 14 bars; each line has 24 points; the marked point is 16.
    QCOMPARE(dataChartBars(1920.0), 14);
    QCOMPARE(dataChartBars(607.5), 5);
    const QList<QPointF> line = chartSeries(dataChartBounds(1920.0), 222, 0.3, 0.018);
    QCOMPARE(line.size(), 24);
    QCOMPARE(chartMarkedIndex(line.size()), 16);
    QCOMPARE(chartSeries(dataChartBounds(607.5), 222, 0.3, 0.018).size(), 9);
    // globe.wire: beside the middle on 16:9, in the middle when square.
    const GlobeFrame wide = globeWireFrame(1920.0);
    QCOMPARE(wide.radius, 432.0);
    QVERIFY(near(wide.centre.x(), 0.64 * 1920.0, 1e-9));
    QCOMPARE(wide.centre.y(), 540.0);
    const GlobeFrame square = globeWireFrame(1080.0);
    QVERIFY(near(square.radius, 388.8, 1e-9));
    QCOMPARE(square.centre.x(), 540.0);
    // retro.stripes: 190 on 16:9, 0.2W below 950 units.
    QCOMPARE(retroSunRadius(1920.0), 190.0);
    QVERIFY(near(retroSunRadius(607.5), 121.5, 1e-9));
    // geo.tiles: 15 columns from -52.5.
    QCOMPARE(geoTileColumns(1920.0).left, -52.5);
}

void PatternStylesTest::chartSeriesStayInTheBox()
{
    const ChartBounds box = dataChartBounds(1920.0);
    for (const auto& [seed, start, drift] : {std::tuple{222u, 0.3, 0.018}, std::tuple{223u, 0.55, -0.006},
                                             std::tuple{7u, 0.9, 0.2}, std::tuple{8u, 0.1, -0.2}}) {
        const QList<QPointF> points = chartSeries(box, seed, start, drift);
        QCOMPARE(points.first().x(), box.left);
        QCOMPARE(points.last().x(), box.right);
        for (const QPointF& point : points) {
            const double v = (box.bottom - point.y()) / (box.bottom - box.top);
            QVERIFY2(v >= 0.08 - 1e-12 && v <= 0.92 + 1e-12, qPrintable(QString::number(v)));
        }
    }
    // The first point already takes a step from the start.
    const QList<QPointF> a = chartSeries(box, 222, 0.3, 0.018);
    const double v0 = std::clamp(0.3 + 0.018 + (styleRandom(222, 0) - 0.5) * 0.16, 0.08, 0.92);
    QVERIFY(near(a.first().y(), box.bottom - (box.bottom - box.top) * v0, 1e-9));
}

void PatternStylesTest::seededPieces()
{
    // geo.tiles: a motif never takes its tile's own colour.
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 30; ++column) {
            const GeoTile tile = geoTile(column, row);
            QVERIFY(tile.background >= 0 && tile.background < 8);
            QVERIFY(tile.motif >= 0 && tile.motif < 8);
            QVERIFY(tile.motif != tile.background);
            QVERIFY(tile.kind >= 0 && tile.kind < 7);
            QVERIFY(tile.turns >= 0 && tile.turns < 4);
        }
    }
    // light.trails: every third of the 28 trails is in set B; the outermost
    // are the faintest, at 0.518 of their draw.
    const QList<LightTrail> trails = lightTrails(1920.0);
    QCOMPARE(trails.size(), 28);
    int setB = 0;
    for (int i = 0; i < 28; ++i) {
        QCOMPARE(trails[i].setB, i % 3 == 0);
        setB += trails[i].setB;
    }
    QCOMPARE(setB, 10);
    for (int i : {0, 27}) {
        const double factor = trails[i].strength / (0.2 + 0.65 * styleRandom(281, quint32(i)));
        QVERIFY2(near(factor, 0.518, 0.0005), qPrintable(QString::number(factor)));
    }
    // The middle trail of the fan: o = 280 m, so trails 13 and 14 lie 5 units
    // either side of the main curve where it starts.
    QVERIFY(near(trails[13].path.elementAt(0).y - 0.92 * 1080.0, -0.25 * 5.0, 1e-9));
    QVERIFY(near(trails[14].path.elementAt(0).y - 0.92 * 1080.0, 0.25 * 5.0, 1e-9));
    // gold.particles: along the wave, fading to 0.25 far from it.
    for (int k = 0; k < goldParticleCount(1920.0); ++k) {
        const GoldParticle particle = goldParticle(k, 1920.0);
        const double spread = (particle.centre.y() - goldWave(particle.centre.x(), 1920.0)) / (0.42 * 1080.0);
        QVERIFY(std::abs(spread) <= 1.0);
        QVERIFY(particle.alpha >= 0.25 && particle.alpha <= 0.85);
        QVERIFY(particle.alpha <= 0.25 + 0.6 * (1.0 - std::abs(spread)) + 1e-12);
        QVERIFY(particle.radius >= 0.9 && particle.radius <= 3.5);
    }
    // The wave: 0.55 H plus its two sines.
    QVERIFY(near(goldWave(0.0, 1920.0), 1080.0 * (0.55 + 0.16 * std::sin(0.4) + 0.04 * std::sin(0.7)), 1e-9));
}

void PatternStylesTest::polygons()
{
    // bandPolygon: the samples moved by a in order, then by b backwards.
    const QList<CurveSample> samples = {{{0, 0}, {0, -1}}, {{10, 0}, {0, -1}}, {{20, 5}, {0.6, -0.8}}};
    const QList<QPointF> band = bandPolygon(samples, -100, 20);
    const QList<QPointF> expected = {{0, 100}, {10, 100}, {-40, 85}, {32, -11}, {10, -20}, {0, -20}};
    QCOMPARE(band.size(), expected.size());
    for (qsizetype i = 0; i < band.size(); ++i)
        QVERIFY2(near(band[i].x(), expected[i].x(), 1e-9) && near(band[i].y(), expected[i].y(), 1e-9),
                 qPrintable(QString("%1: %2, %3").arg(i).arg(band[i].x()).arg(band[i].y())));

    // burstPolygon: 28 points, even ones on the even radius, x stretched.
    const QPointF centre(960, 540);
    const QList<QPointF> burst = burstPolygon(centre, 265, 350, 245);
    QCOMPARE(burst.size(), 28);
    for (int i = 0; i < 28; ++i) {
        const double angle = i * std::numbers::pi / 14.0 - std::numbers::pi / 2.0 + 0.06;
        const double distance = (i % 2 ? 245.0 : 350.0) * (0.82 + 0.3 * styleRandom(265, quint32(i)));
        QVERIFY(near(burst[i].x(), 960.0 + 1.25 * std::cos(angle) * distance, 1e-9));
        QVERIFY(near(burst[i].y(), 540.0 + std::sin(angle) * distance, 1e-9));
    }

    // foldBrush: one pleat every w units, repeated.
    const QBrush fold = foldBrush(QColor(200, 40, 40), 64);
    QCOMPARE(fold.gradient()->spread(), QGradient::RepeatSpread);
    const auto* linear = static_cast<const QLinearGradient*>(fold.gradient());
    QCOMPARE(linear->finalStop(), QPointF(64, 0));
    QCOMPARE(linear->stops().size(), 5);
    QCOMPARE(linear->stops().at(1).second, QColor(200, 40, 40));
}

void PatternStylesTest::colourHelpers_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("turn");
    QTest::addColumn<QColor>("turned");
    QTest::newRow("red by +0.125") << QColor(255, 0, 0) << 0.125 << QColor::fromHslF(0.125f, 1.0f, 0.5f);
    QTest::newRow("wraps below 0") << QColor(255, 0, 0) << -1.0 / 9.0 << QColor::fromHslF(float(8.0 / 9.0), 1.0f, 0.5f);
    QTest::newRow("wraps above 1") << QColor::fromHslF(0.95f, 0.5f, 0.4f) << 0.125
                                   << QColor::fromHslF(0.075f, 0.5f, 0.4f);
    QTest::newRow("grey unchanged") << QColor(128, 128, 128) << 35.0 / 360.0 << QColor(128, 128, 128);
}

void PatternStylesTest::colourHelpers()
{
    QFETCH(QColor, colour);
    QFETCH(double, turn);
    QFETCH(QColor, turned);
    const QColor got = turnHue(colour, turn);
    QVERIFY2(std::abs(got.red() - turned.red()) <= 1 && std::abs(got.green() - turned.green()) <= 1
                 && std::abs(got.blue() - turned.blue()) <= 1,
             qPrintable(got.name() + QStringLiteral(" for ") + turned.name()));
    QCOMPARE(got.alpha(), 255);

    // The tone of breaking.pulse and stage.curtain: a light or dark primary
    // is held to its lightness range, a grey stays grey.
    for (const QColor& source : {QColor(0xFFE0E0), QColor(0x200000), QColor(0x808080), colour}) {
        const QColor tone = toneOf(source, 0.36, 0.5).toHsl();
        QVERIFY(tone.lightnessF() >= 0.36f - 1e-3f && tone.lightnessF() <= 0.5f + 1e-3f);
        if (source.toHsl().hslHueF() < 0.0f)
            QCOMPARE(tone.hslSaturation(), 0);
    }
    QCOMPARE(hslOf(QColor(0x808080)).hue, 0.0);
    QCOMPARE(hslColour(1.25, 2.0, -1.0), QColor::fromHslF(0.25f, 1.0f, 0.0f));
}

void PatternStylesTest::pixelHelpers()
{
    // Halves round away from zero; out of range clamps.
    QCOMPARE(pixelChannel(0.5 / 255.0), 1u);
    QCOMPARE(pixelChannel(127.5 / 255.0), 128u);
    QCOMPARE(pixelChannel(-0.2), 0u);
    QCOMPARE(pixelChannel(1.7), 255u);
    QCOMPARE(opaquePixel(1.0, 0.0, 0.5), 0xFFFF0080u);
    // The integer premultiplication rule.
    QCOMPARE(premultipliedPixel(QColor(112, 118, 128), 10), 0x0A040505u);
    QCOMPARE(premultipliedPixel(QColor(255, 255, 255), 255), 0xFFFFFFFFu);
    QCOMPARE(premultipliedPixel(QColor(255, 0, 0), 0), 0u);
    QCOMPARE(sixthSize(QSize(1920, 1080)), QSize(320, 180));
    QCOMPARE(sixthSize(QSize(1923, 3)), QSize(321, 1)); // 320.5 rounds up, 0.5 too
    QCOMPARE(sixthSize(QSize(2, 2)), QSize(1, 1));
}

void PatternStylesTest::fabricIsTheWeave()
{
    const GraphicSettings look = lookOf(QStringLiteral("fabric|navy"));
    const QImage picture = render(look, QSize(1920, 1080));
    // This block lies beyond the glow's ellipse and inside the middle half
    // of the vignette, so it shows the weave alone.
    const QRect block(1380, 740, 41, 21);
    const StylePalette c = stylePalette(look);
    const QColor cloth = mixColour(c.primaryMid, c.primaryDark, 0.4);
    const QColor accent = mixColour(cloth, c.secondary, 0.28);
    QImage expected(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::black);
    int accents = 0;
    for (int y = block.top(); y <= block.bottom(); ++y) {
        for (int x = block.left(); x <= block.right(); ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double ix = std::floor(px / 5.5);
            const double iy = std::floor(py / 5.5);
            const bool horizontal = qint64(ix + iy) % 2 == 0;
            const quint32 h
                = horizontal ? styleHash(101, quint32(qint32(iy)), 13) : styleHash(101, quint32(qint32(ix)), 7);
            const double J = double(((h >> 16) ^ h) & 0xFFFF) / 65535.0;
            const double w = horizontal ? py / 5.5 - iy : px / 5.5 - ix;
            const double f = 1.0 + (0.26 * (std::sin(std::numbers::pi * w) - 0.6) + 0.09 * (J - 0.5))
                + 0.05 * (valueNoise(px, py, 80, 102) - 0.5);
            const bool accentThread = qint64(ix) % 16 == 0;
            accents += accentThread;
            const QColor& colour = accentThread ? accent : cloth;
            const auto channel = [f](double v) { return int(std::round(std::clamp(f * v, 0.0, 1.0) * 255.0)); };
            expected.setPixel(x, y, qRgb(channel(colour.redF()), channel(colour.greenF()), channel(colour.blueF())));
        }
    }
    QVERIFY(accents > 0); // ix = 256 (x from 1408) is an accent thread
    dither(expected);
    for (int y = block.top(); y <= block.bottom(); ++y) {
        for (int x = block.left(); x <= block.right(); ++x) {
            const QRgb got = picture.pixel(x, y);
            const QRgb want = expected.pixel(x, y);
            QVERIFY2(
                std::abs(qRed(got) - qRed(want)) <= 1 && std::abs(qGreen(got) - qGreen(want)) <= 1
                    && std::abs(qBlue(got) - qBlue(want)) <= 1,
                qPrintable(QString("(%1, %2): %3 for %4").arg(x).arg(y).arg(QColor(got).name(), QColor(want).name())));
        }
    }
}

void PatternStylesTest::halftoneDotsGrowTowardTheTopRight()
{
    const QImage picture = render(lookOf(QStringLiteral("halftone|navy")), QSize(1920, 1080));
    // Near the top right corner the dots cover most of a block; in the
    // middle they are small (radius about 4.1, a tenth of the area).
    const double corner = litShare(picture, QRect(1700, 60, 96, 96));
    const double middle = litShare(picture, QRect(912, 492, 96, 96));
    QVERIFY2(corner > 0.55, qPrintable(QString::number(corner)));
    QVERIFY2(middle > 0.02 && middle < 0.2, qPrintable(QString::number(middle)));
}

void PatternStylesTest::paperIsLightInEveryPalette()
{
    for (const Palette& palette : palettes()) {
        const QImage picture = render(lookOf(QStringLiteral("paper|") + palette.key), QSize(384, 216));
        double sum = 0.0;
        int darkest = 3 * 255;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                sum += luma(picture.pixel(x, y));
                darkest = std::min(darkest, luma(picture.pixel(x, y)));
            }
        }
        const double mean = sum / (3.0 * picture.width() * picture.height());
        QVERIFY2(mean > 205.0, qPrintable(palette.key + QStringLiteral(": ") + QString::number(mean)));
        // Even the vignette's corners stay light.
        QVERIFY2(darkest > 3 * 170, qPrintable(palette.key + QStringLiteral(": ") + QString::number(darkest)));
    }
}

QTEST_MAIN(PatternStylesTest)
#include "tst_patternstyles.moc"
