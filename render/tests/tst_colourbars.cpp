// The colour bars picture: colours at their places for the full-HD frame,
// a tiny frame where bars collapse to nothing, and sizes without pixels.
#include "render/colourbars.h"

#include <QTest>

#include <cmath>

using namespace tolv;

// Qt Test runs each of these slots as a test, except that a slot whose name ends in _data fills
// the table for the slot named before that ending. The column names and types added there must
// match what QFETCH asks for.
class TestColourBars : public QObject {
    Q_OBJECT

private slots:
    void pixel_data();
    void pixel();
    void formatAndOpacity();
    void rampLevels_data();
    void rampLevels();
    void emptySizes();
};

// The expected places divide the width into eighths: a side panel takes one at each end and the
// seven bars share the middle six, with bar edges rounded up to a whole column. At 1920 wide the
// bar edges lie at 240 + k * 1440 / 7, so the edge for k = 1 is 445.71 and yellow starts at column
// 446.
void TestColourBars::pixel_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    const QSize hd(1920, 1080);
    // Row 1: panels and the seven bars, at both edges of each bar.
    QTest::newRow("hd left panel") << hd << QPoint(0, 0) << QColor(102, 102, 102);
    QTest::newRow("hd left panel end") << hd << QPoint(239, 629) << QColor(102, 102, 102);
    QTest::newRow("hd grey bar") << hd << QPoint(240, 0) << QColor(191, 191, 191);
    QTest::newRow("hd grey bar end") << hd << QPoint(445, 0) << QColor(191, 191, 191);
    QTest::newRow("hd yellow") << hd << QPoint(446, 100) << QColor(191, 191, 0);
    QTest::newRow("hd cyan") << hd << QPoint(652, 100) << QColor(0, 191, 191);
    QTest::newRow("hd green") << hd << QPoint(858, 100) << QColor(0, 191, 0);
    QTest::newRow("hd green end") << hd << QPoint(1062, 100) << QColor(0, 191, 0);
    QTest::newRow("hd magenta") << hd << QPoint(1063, 100) << QColor(191, 0, 191);
    QTest::newRow("hd red") << hd << QPoint(1269, 100) << QColor(191, 0, 0);
    QTest::newRow("hd blue") << hd << QPoint(1475, 100) << QColor(0, 0, 191);
    QTest::newRow("hd blue end") << hd << QPoint(1679, 629) << QColor(0, 0, 191);
    QTest::newRow("hd right panel") << hd << QPoint(1680, 0) << QColor(102, 102, 102);
    QTest::newRow("hd right panel end") << hd << QPoint(1919, 629) << QColor(102, 102, 102);
    // Row 2 starts at 630.
    QTest::newRow("hd row2 left") << hd << QPoint(0, 630) << QColor(0, 255, 255);
    QTest::newRow("hd row2 first bar") << hd << QPoint(445, 630) << QColor(0, 33, 77);
    QTest::newRow("hd row2 grey") << hd << QPoint(446, 719) << QColor(191, 191, 191);
    QTest::newRow("hd row2 grey end") << hd << QPoint(1679, 700) << QColor(191, 191, 191);
    QTest::newRow("hd row2 right") << hd << QPoint(1680, 719) << QColor(0, 0, 255);
    // Row 3 starts at 720; the ramp runs over 1234 columns from 446.
    QTest::newRow("hd row3 left") << hd << QPoint(239, 720) << QColor(255, 255, 0);
    QTest::newRow("hd row3 first bar") << hd << QPoint(240, 809) << QColor(50, 0, 106);
    QTest::newRow("hd ramp start") << hd << QPoint(446, 720) << QColor(0, 0, 0);
    // Column 617 of 1234 is exactly half way: 617 * 255 / 1234 = 127.5, which rounds up to 128.
    QTest::newRow("hd ramp middle") << hd << QPoint(446 + 617, 750) << QColor(128, 128, 128);
    QTest::newRow("hd ramp end") << hd << QPoint(1679, 809) << QColor(255, 255, 255);
    QTest::newRow("hd row3 right") << hd << QPoint(1680, 720) << QColor(255, 0, 0);
    // Row 4 starts at 810.
    QTest::newRow("hd row4 left") << hd << QPoint(0, 810) << QColor(38, 38, 38);
    QTest::newRow("hd row4 black before white") << hd << QPoint(548, 900) << QColor(0, 0, 0);
    // The white area runs from 1.5 to 3.5 bar widths: 240 + 308.57 = 548.57 gives column 549, and
    // 240 + 720 = 960 is the first black column after it.
    QTest::newRow("hd row4 white") << hd << QPoint(549, 900) << QColor(255, 255, 255);
    QTest::newRow("hd row4 white end") << hd << QPoint(959, 1079) << QColor(255, 255, 255);
    QTest::newRow("hd row4 black after white") << hd << QPoint(960, 1079) << QColor(0, 0, 0);
    QTest::newRow("hd row4 black before steps") << hd << QPoint(1268, 900) << QColor(0, 0, 0);
    QTest::newRow("hd row4 step 5") << hd << QPoint(1269, 900) << QColor(5, 5, 5);
    // This row tells rounding up from rounding to nearest: the area ends at 240 + 16/3 * 205.71 =
    // 1337.14, so column 1337 still belongs to it.
    QTest::newRow("hd row4 step 5 end") << hd << QPoint(1337, 900) << QColor(5, 5, 5);
    QTest::newRow("hd row4 between steps") << hd << QPoint(1338, 900) << QColor(0, 0, 0);
    QTest::newRow("hd row4 between steps end") << hd << QPoint(1405, 900) << QColor(0, 0, 0);
    QTest::newRow("hd row4 step 10") << hd << QPoint(1406, 900) << QColor(10, 10, 10);
    QTest::newRow("hd row4 step 10 end") << hd << QPoint(1474, 900) << QColor(10, 10, 10);
    QTest::newRow("hd row4 black after steps") << hd << QPoint(1475, 900) << QColor(0, 0, 0);
    QTest::newRow("hd row4 right") << hd << QPoint(1919, 1079) << QColor(38, 38, 38);

    // 8 x 12: edges 1..7, 7; rows at 7, 8, 9. The blue bar has no columns.
    const QSize tiny(8, 12);
    QTest::newRow("tiny left panel") << tiny << QPoint(0, 0) << QColor(102, 102, 102);
    QTest::newRow("tiny grey") << tiny << QPoint(1, 6) << QColor(191, 191, 191);
    QTest::newRow("tiny red") << tiny << QPoint(6, 0) << QColor(191, 0, 0);
    QTest::newRow("tiny right panel, no blue") << tiny << QPoint(7, 0) << QColor(102, 102, 102);
    QTest::newRow("tiny row2 right") << tiny << QPoint(7, 7) << QColor(0, 0, 255);
    QTest::newRow("tiny row3 right") << tiny << QPoint(7, 8) << QColor(255, 0, 0);
    QTest::newRow("tiny row4 right") << tiny << QPoint(7, 11) << QColor(38, 38, 38);
    // X(5) = X(16/3) = X(17/3) = 6: the (5, 5, 5) area has no columns and
    // the (10, 10, 10) area is column 6.
    QTest::newRow("tiny row4 step 10") << tiny << QPoint(6, 9) << QColor(10, 10, 10);
    QTest::newRow("tiny row4 black before steps") << tiny << QPoint(5, 11) << QColor(0, 0, 0);
    // The white area is one column wide here: 1 + 1.5 * 6/7 = 2.29 rounds up to 3, and 1 + 3.5 *
    // 6/7 = 4 ends it.
    QTest::newRow("tiny row4 white") << tiny << QPoint(3, 9) << QColor(255, 255, 255);

    // The left panel's edge at 1/8 of a column rounds up to 1, so the panel takes the only column
    // there is.
    QTest::newRow("one pixel") << QSize(1, 1) << QPoint(0, 0) << QColor(102, 102, 102);
}

// The size is compared first because QCOMPARE leaves the function on failure, so a pixel outside a
// wrongly sized image is never read. The colour comparison includes alpha, since the expected
// colours are opaque.
void TestColourBars::pixel()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    const QImage image = colourBarsImage(size);
    QCOMPARE(image.size(), size);
    QCOMPARE(QColor::fromRgba(image.pixel(at)), colour);
}

void TestColourBars::formatAndOpacity()
{
    // Neither 37 / 8 nor 23 / 12 is whole, so the edges fall between pixels; a gap left between
    // two areas would show up as a pixel that is not opaque.
    const QImage image = colourBarsImage(QSize(37, 23));
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), 255);
}

void TestColourBars::rampLevels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<QList<int>>("levels");
    // The ramp covers columns 2 to 6, five in all, so column k has the level k * 255 / 5 and the
    // last one stops at 204.
    QTest::newRow("8 wide") << QSize(8, 12) << 2 << QList<int>{0, 51, 102, 153, 204};
    QList<int> hd;
    // The divisor is the number of columns, not that number less one. The level 255 is still
    // reached, because 1233 * 255 / 1234 = 254.79 rounds up to it.
    for (int k = 0; k < 1234; ++k)
        hd << int(std::lround(k * 255.0 / 1234));
    QTest::newRow("1920 wide") << QSize(1920, 1080) << 446 << hd;
}

void TestColourBars::rampLevels()
{
    QFETCH(QSize, size);
    QFETCH(int, firstColumn);
    QFETCH(QList<int>, levels);
    const QImage image = colourBarsImage(size);
    // The ramp lies in row 3, which starts at 8/12 of the height: 720 of 1080, or 8 of 12.
    const int y = qRound(8.0 * size.height() / 12.0);  // first row of the ramp
    for (int k = 0; k < levels.size(); ++k)
        QCOMPARE(qRed(image.pixel(firstColumn + k, y)), levels[k]);
    // The column after the ramp is the right panel of row 3.
    QCOMPARE(QColor::fromRgba(image.pixel(firstColumn + int(levels.size()), y)), QColor(255, 0, 0));
    // This checks the table rather than the picture: the wide ramp must end in full white, while
    // the narrow one must stop short of it.
    QCOMPARE(levels.last(), size.width() == 1920 ? 255 : 204);
}

// One side without pixels is enough for a null image. QSize::isNull would not find the last two
// sizes, as it is true only when both sides are 0.
void TestColourBars::emptySizes()
{
    QVERIFY(colourBarsImage(QSize(0, 0)).isNull());
    QVERIFY(colourBarsImage(QSize(0, 10)).isNull());
    QVERIFY(colourBarsImage(QSize(10, -1)).isNull());
}

// A core application is enough here, because QImage and QColor work without a display or a GUI
// application.
QTEST_GUILESS_MAIN(TestColourBars)
#include "tst_colourbars.moc"
