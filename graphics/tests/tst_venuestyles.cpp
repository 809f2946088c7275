// The award, worship, sports, commerce and classroom styles: the seeded
// values their layouts start from (rays, glass seeds, stand lights, bar
// lengths, pastel dots), the counts that follow the canvas width, the pitch
// projection, and what shows in the pictures: whiteboard's metal frame in
// every palette, the LED board's bars ending where their draws say, and
// neon.grid's wall lines where they stand.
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

bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

QString describe(QRgb got, const QColor& want)
{
    return QStringLiteral("%1 for %2").arg(QColor(got).name(), want.name());
}

bool within(QRgb got, const QColor& want, int tolerance)
{
    return std::abs(qRed(got) - want.red()) <= tolerance && std::abs(qGreen(got) - want.green()) <= tolerance
        && std::abs(qBlue(got) - want.blue()) <= tolerance;
}

} // namespace

class VenueStylesTest : public QObject {
    Q_OBJECT

private slots:
    void seededValues();
    void widthCounts_data();
    void widthCounts();
    void pitch();
    void pastelColoursOfGreys();
    void pastelDots();
    void whiteboardFrame_data();
    void whiteboardFrame();
    void ledBarsEndWhereTheirDrawsSay();
    void neonWallLines_data();
    void neonWallLines();
};

void VenueStylesTest::seededValues()
{
    // rays.above: ray 0, and the fan of 1.35 radians about straight down.
    const Ray first = raysAboveRay(0);
    QVERIFY2(near(first.alpha, 0.2044, 5e-5), qPrintable(QString::number(first.alpha)));
    QVERIFY2(near(first.direction, 0.9316, 5e-5), qPrintable(QString::number(first.direction)));
    QVERIFY2(near(first.halfOpening, 0.01219, 5e-6), qPrintable(QString::number(first.halfOpening)));
    QVERIFY(std::abs(first.direction - (std::numbers::pi / 2.0 - 0.649)) <= 0.0201);
    QVERIFY(std::abs(raysAboveRay(25).direction - (std::numbers::pi / 2.0 + 0.649)) <= 0.0201);

    // glass.mosaic: 11 rows of 18 seeds reaching a cell beyond each edge.
    const QSize seeds = glassMosaicSeeds(1920.0);
    QCOMPARE(seeds, QSize(18, 11));
    const QPointF seed0 = glassMosaicSeed(0, 0, seeds.width());
    QVERIFY2(near(seed0.x(), -63.711, 5e-4) && near(seed0.y(), -36.546, 5e-4),
             qPrintable(QString("%1, %2").arg(seed0.x()).arg(seed0.y())));
    QCOMPARE(glassMosaicColour(0), 2);
    const QPointF seed99 = glassMosaicSeed(5, 9, seeds.width());
    QVERIFY2(near(seed99.x(), 1044.493, 5e-4) && near(seed99.y(), 576.440, 5e-4),
             qPrintable(QString("%1, %2").arg(seed99.x()).arg(seed99.y())));
    QCOMPARE(glassMosaicColour(99), 5);
    for (int n = 0; n < 5000; ++n)
        QVERIFY(glassMosaicColour(n) >= 0 && glassMosaicColour(n) < 8);

    // stadium.lights: stand light 0.
    const StandLight light = stadiumStandLight(0, 1920.0);
    QVERIFY(light.white);
    QVERIFY2(near(light.alpha, 0.5328, 5e-5), qPrintable(QString::number(light.alpha)));
    QVERIFY(near(light.centre.x() / 1920.0, 0.1005, 5e-5));
    QVERIFY(near(light.centre.y() / 1080.0, 0.9597, 5e-5));
    QVERIFY(!stadiumStandLight(1, 1920.0).white && stadiumStandLight(9, 1920.0).white);

    // led.board: seed 331 ends the bars of the left and the right panel.
    const double ends[2][3] = {{0.3709, 0.4087, 0.7799}, {0.7424, 0.3312, 0.3576}};
    for (int panel = 0; panel < 2; ++panel)
        for (int bar = 0; bar < 3; ++bar)
            QVERIFY2(near(ledBarEnd(panel, bar), ends[panel][bar], 5e-5),
                     qPrintable(QString::number(ledBarEnd(panel, bar))));
    // Lamps as dots at full size, an even tone for small pictures.
    QCOMPARE(ledBoardFocus(1.0), 1.0);
    QVERIFY(near(ledBoardFocus(0.5), 0.6, 1e-12));
    QCOMPARE(ledBoardFocus(0.2), 0.0);

    // whiteboard's texture: nothing up to n = 0.52, at most 10 of 255.
    QCOMPARE(whiteboardTextureAlpha(0.52), 0);
    QCOMPARE(whiteboardTextureAlpha(0.1), 0);
    QCOMPARE(whiteboardTextureAlpha(0.6), 4);
    QCOMPARE(whiteboardTextureAlpha(1.0), 10);
}

void VenueStylesTest::widthCounts_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<int>("standLights");
    QTest::addColumn<QSize>("leds");
    QTest::addColumn<double>("podium");
    QTest::addColumn<QSize>("dots");
    QTest::newRow("16:9") << 1920.0 << 260 << QSize(160, 90) << 210.0 << QSize(46, 25);
    QTest::newRow("4:3") << 1440.0 << 195 << QSize(120, 90) << 158.4 << QSize(34, 25);
    QTest::newRow("portrait") << 607.5 << 104 << QSize(51, 90) << 66.825 << QSize(13, 25);
    QTest::newRow("767 units") << 767.0 << 104 << QSize(64, 90) << 84.37 << QSize(17, 25);
    QTest::newRow("32:9") << 3840.0 << 520 << QSize(320, 90) << 210.0 << QSize(94, 25);
    QTest::newRow("wider still") << 5000.0 << 520 << QSize(417, 90) << 210.0 << QSize(123, 25);
    // A frame 92 units wide or narrower has no room for dots.
    QTest::newRow("93 units") << 93.0 << 104 << QSize(8, 90) << 10.23 << QSize(1, 25);
    QTest::newRow("92 units") << 92.0 << 104 << QSize(8, 90) << 10.12 << QSize(0, 0);
}

void VenueStylesTest::widthCounts()
{
    QFETCH(double, w);
    QFETCH(int, standLights);
    QFETCH(QSize, leds);
    QFETCH(double, podium);
    QFETCH(QSize, dots);
    QCOMPARE(stadiumStandLights(w), standLights);
    QCOMPARE(ledBoardGrid(w), leds);
    QVERIFY2(near(awardPodiumWidth(w), podium, 1e-9), qPrintable(QString::number(awardPodiumWidth(w))));
    QCOMPARE(whiteboardDots(w), dots);
    // blueprint: the plate and the title block are capped on wide canvases.
    QCOMPARE(blueprintPlate(w).width(), std::min(0.28 * w, 540.0));
    QCOMPARE(blueprintTitleBlock(w), std::min(0.3 * w, 380.0));
}

void VenueStylesTest::pitch()
{
    // The near goal line falls below the frame, the far one at 0.4113 H.
    QVERIFY(near(pitchPoint(1920.0, 0, 0).y() / 1080.0, 1.0604, 5e-5));
    QVERIFY(near(pitchPoint(1920.0, 0, 105).y() / 1080.0, 0.4113, 5e-5));
    QCOMPARE(pitchPoint(1920.0, 0, 50).x(), 960.0);
    // The far goal's posts stand 18.64 units either side of the middle.
    QVERIFY(near(pitchPoint(1920.0, 3.66, 105).x() - 960.0, 18.64, 5e-3));
    // Markings thin with distance: 3.72 near, clamped to 0.9 far away.
    QVERIFY(near(pitchLineWidth(0, 4.375), 3.72, 5e-3));
    QCOMPARE(pitchLineWidth(100.625, 105), 0.9);
    QCOMPARE(pitchLineWidth(-18, -18), 6.0);
    // blueprint at 16:9: a plate 537.6 wide and a title block of 380.
    QVERIFY(near(blueprintPlate(1920.0).width(), 537.6, 1e-9));
    QCOMPARE(blueprintTitleBlock(1920.0), 380.0);
}

void VenueStylesTest::pastelColoursOfGreys()
{
    GraphicSettings look = lookOf(QStringLiteral("pastel.shapes|#808080|#404040"));
    const QList<QColor> colours = pastelColours(stylePalette(look));
    const double lightness[5] = {0.72, 0.70, 0.78, 1.0, 0.60};
    for (int i = 0; i < 5; ++i) {
        const QColor hsl = colours[i].toHsl();
        QVERIFY2(hsl.hslSaturation() == 0, qPrintable(colours[i].name()));
        QVERIFY2(near(hsl.lightnessF(), lightness[i], 0.003), qPrintable(colours[i].name()));
    }
    QCOMPARE(colours[2], QColor::fromHslF(0.0f, 0.0f, 0.78f));
    // The background's two ends: lightness 0.88 and 0.85.
    const QImage picture = render(look, QSize(192, 108));
    QVERIFY2(within(picture.pixel(0, 0), QColor::fromHslF(0.0f, 0.0f, 0.88f), 2),
             qPrintable(describe(picture.pixel(0, 0), QColor::fromHslF(0.0f, 0.0f, 0.88f))));
    QVERIFY2(within(picture.pixel(191, 107), QColor::fromHslF(0.0f, 0.0f, 0.85f), 2),
             qPrintable(describe(picture.pixel(191, 107), QColor::fromHslF(0.0f, 0.0f, 0.85f))));
}

void VenueStylesTest::pastelDots()
{
    int drawn = 0;
    for (int j = 0; j < 24; ++j) {
        const PastelDot dot = pastelDot(j, 1920.0, 1080.0);
        QCOMPARE(dot.colour, j % 5);
        QVERIFY(dot.radius >= 5.0 && dot.radius <= 11.0);
        const bool middle = dot.centre.x() > 0.22 * 1920.0 && dot.centre.x() < 0.78 * 1920.0
            && dot.centre.y() > 0.22 * 1080.0 && dot.centre.y() < 0.78 * 1080.0;
        QCOMPARE(dot.drawn, !middle);
        drawn += dot.drawn;
    }
    QCOMPARE(drawn, 15);
    const PastelDot first = pastelDot(0, 1920.0, 1080.0);
    QVERIFY(first.drawn);
    QVERIFY(near(first.centre.x() / 1920.0, 0.1161, 5e-5) && near(first.centre.y() / 1080.0, 0.4711, 5e-5));
    QVERIFY2(near(first.radius, 9.1419, 5e-5), qPrintable(QString::number(first.radius)));
    QCOMPARE(pastelShapes().size(), 12);
    // A ring leaves its inner disc empty; a squiggle is a filled outline.
    const QPainterPath ring = pastelShapePath(pastelShapes()[2], 1920.0, 1080.0);
    QVERIFY(!ring.contains(QPointF(0.9 * 1920.0, 0.78 * 1080.0)));
    QVERIFY(ring.contains(QPointF(0.9 * 1920.0 + 0.8 * 96.0, 0.78 * 1080.0)));
    const QPainterPath squiggle = pastelShapePath(pastelShapes()[10], 1920.0, 1080.0);
    QVERIFY(squiggle.contains(QPointF(0.8 * 1920.0 - 120.0 + 1.0, 0.6 * 1080.0)));
}

void VenueStylesTest::whiteboardFrame_data()
{
    QTest::addColumn<QString>("palette");
    for (const char* palette : {"navy", "red", "gold", "mono", "#000000|#FFFFFF"})
        QTest::newRow(palette) << QString::fromLatin1(palette);
}

void VenueStylesTest::whiteboardFrame()
{
    QFETCH(QString, palette);
    const QImage picture = render(lookOf(QStringLiteral("whiteboard|") + palette), QSize(1920, 1080));
    const auto lerp = [](const QColor& a, const QColor& b, double t) { return mixColour(a, b, t); };
    // The left rail across its 16 pixels, half way down.
    for (int x = 0; x < 16; ++x) {
        const QColor want = lerp(QColor(0xC9CDD2), QColor(0x9AA0A8), (x + 0.5) / 16.0);
        QVERIFY2(within(picture.pixel(x, 540), want, 2), qPrintable(describe(picture.pixel(x, 540), want)));
    }
    // The top rail down its 16 pixels, in the middle.
    for (int y = 0; y < 16; ++y) {
        const QColor want = lerp(QColor(0xD9DCE0), QColor(0x9AA0A8), (y + 0.5) / 16.0);
        QVERIFY2(within(picture.pixel(960, y), want, 2), qPrintable(describe(picture.pixel(960, y), want)));
    }
    // The tray, its three stops over the bottom 34 pixels.
    for (int y = 1046; y < 1080; ++y) {
        const double t = (y + 0.5 - 1046.0) / 34.0;
        const QColor want = t < 0.3 ? lerp(QColor(0xE2E5E8), QColor(0xB4B9C0), t / 0.3)
                                    : lerp(QColor(0xB4B9C0), QColor(0x80868E), (t - 0.3) / 0.7);
        QVERIFY2(within(picture.pixel(700, y), want, 2), qPrintable(describe(picture.pixel(700, y), want)));
    }
}

void VenueStylesTest::ledBarsEndWhereTheirDrawsSay()
{
    const QImage picture = render(lookOf(QStringLiteral("led.board|navy")), QSize(1920, 1080));
    // A row of LEDs in each bar (v = 0.566, 0.676 .. 0.74, 0.80 ..).
    const int rows[3] = {51, 58, 65};
    for (int panel = 0; panel < 2; ++panel) {
        const double left = panel == 0 ? 0.05 * 1920.0 : 0.52 * 1920.0;
        for (int bar = 0; bar < 3; ++bar) {
            const double end = ledBarEnd(panel, bar);
            // The last LED column whose p lies below the bar's end.
            int last = 0;
            while ((12.0 * (last + 1.5) - left) / (0.43 * 1920.0) < end)
                ++last;
            const int y = 12 * rows[bar] + 6;
            const QRgb lit = picture.pixel(12 * last + 6, y);
            const QRgb before = picture.pixel(12 * (last - 1) + 6, y);
            const QRgb after = picture.pixel(12 * (last + 1) + 6, y);
            const QString where = QStringLiteral("panel %1 bar %2 column %3").arg(panel).arg(bar).arg(last);
            // White at level 0.85 (216) and more with the glow.
            QVERIFY2(qRed(lit) >= 210 && qGreen(lit) >= 210 && qBlue(lit) >= 210, qPrintable(where));
            QVERIFY2(qRed(before) >= 210, qPrintable(where));
            // The panel's colour at its dim level.
            QVERIFY2(qRed(lit) - qRed(after) >= 100, qPrintable(where + QStringLiteral(": ") + QColor(after).name()));
            QVERIFY2(qBlue(after) > qRed(after), qPrintable(where + QStringLiteral(": ") + QColor(after).name()));
        }
    }
}

void VenueStylesTest::neonWallLines_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("1920") << 1920 << 0.0 << 16;
    QTest::newRow("1440") << 1440 << 0.0 << 12;
    QTest::newRow("1500") << 1500 << 30.0 << 13;
}

void VenueStylesTest::neonWallLines()
{
    QFETCH(int, width);
    QFETCH(double, first);
    QFETCH(int, count);
    const QList<double> xs = neonGridVerticals(width);
    QCOMPARE(xs.size(), count);
    QCOMPARE(xs.first(), first);
    for (qsizetype k = 1; k < xs.size(); ++k)
        QCOMPARE(xs[k] - xs[k - 1], 120.0);

    // In the picture, above the tubes, each line is brighter than the wall
    // half way to the next one, and the wall there is even.
    const QImage picture = render(lookOf(QStringLiteral("neon.grid|navy")), QSize(width, 1080));
    const int y = 110;
    for (double x : xs) {
        const int column = std::max(0, int(std::lround(x)));
        const int away = column + 60 < width ? 1 : -1; // toward the next line inside the picture
        const int line = luma(picture.pixel(column, y));
        const int wall = luma(picture.pixel(column + away * 60, y));
        QVERIFY2(line > wall + 12, qPrintable(QString("x %1: %2 against %3").arg(x).arg(line).arg(wall)));
        QVERIFY2(std::abs(wall - luma(picture.pixel(column + away * 45, y))) <= 6, qPrintable(QString::number(x)));
    }
}

QTEST_MAIN(VenueStylesTest)
#include "tst_venuestyles.moc"
