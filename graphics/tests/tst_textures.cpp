// The backdrop pattern textures and the world outline: the land and the
// oceans of the outline, the land dots of the "world" pattern, the desk's
// work size, textures at intensity 0 and at full strength, the contour's
// index levels, pictures that depend only on their arguments, and the time
// the textures take at 1920x1080 (printed, not checked).
#include "graphics/textures.h"
#include "graphics/toolkit.h"

#include <QPainter>
#include <QTest>

using namespace tolv;

namespace {

const QColor kBase(0x20, 0x30, 0x40);
const QColor kInk(0xE0, 0xC0, 0x90);

bool everyPixelIs(const QImage& image, QRgb value)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != value)
                return false;
    }
    return true;
}

int pixelsEqualTo(const QImage& image, QRgb value)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += row[x] == value;
    }
    return count;
}

int luma(QRgb p) { return qRed(p) + qGreen(p) + qBlue(p); }

} // namespace

class TexturesTest : public QObject {
    Q_OBJECT

private slots:
    void worldOutline_data();
    void worldOutline();
    void mapBox_data();
    void mapBox();
    void landDots();
    void deskWorkSize_data();
    void deskWorkSize();
    void intensityZero();
    void contourLevels_data();
    void contourLevels();
    void contourSaturatesAtTheInk();
    void sameArgumentsSamePicture();
    void madeAtFullHd();
};

void TexturesTest::worldOutline_data()
{
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<bool>("land");
    QTest::newRow("Africa (200, 78)") << 20.0 << 0.0 << true;
    QTest::newRow("the Atlantic (150, 78)") << -30.0 << 0.0 << false;
    QTest::newRow("North America") << -100.0 << 45.0 << true;
    QTest::newRow("the Pacific") << -140.0 << 10.0 << false;
    QTest::newRow("Australia") << 135.0 << -25.0 << true;
    QTest::newRow("Japan") << 139.0 << 37.0 << true;
    QTest::newRow("the Indian Ocean") << 80.0 << -20.0 << false;
}

void TexturesTest::worldOutline()
{
    QFETCH(double, longitude);
    QFETCH(double, latitude);
    QFETCH(bool, land);
    const QPainterPath& world = news::worldLandPath();
    QCOMPARE(&world, &news::worldLandPath());  // built once
    QCOMPARE(world.fillRule(), Qt::WindingFill);
    QCOMPARE(world.toSubpathPolygons().size(), 13);
    QCOMPARE(world.contains(QPointF(longitude + 180.0, 78.0 - latitude)), land);
}

void TexturesTest::mapBox_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QRectF>("box");
    QTest::newRow("16:9") << 1920.0 << QRectF(76.8, 206.347, 1766.4, 667.307);
    // Wider than about 2.47 : 1 the height is capped at 0.86 of it.
    QTest::newRow("very wide") << 3000.0 << QRectF(270.71, 75.6, 2458.59, 928.8);
    QTest::newRow("portrait follows the width") << 607.5 << QRectF(24.3, 434.43, 558.9, 211.14);
}

void TexturesTest::mapBox()
{
    QFETCH(double, width);
    QFETCH(QRectF, box);
    const QRectF got = news::worldMapBox(QRectF(0.0, 0.0, width, 1080.0));
    QVERIFY2(std::abs(got.x() - box.x()) < 0.1 && std::abs(got.y() - box.y()) < 0.1, qPrintable(QString("%1 %2").arg(got.x()).arg(got.y())));
    QVERIFY2(std::abs(got.width() - box.width()) < 0.1 && std::abs(got.height() - box.height()) < 0.1,
             qPrintable(QString("%1 %2").arg(got.width()).arg(got.height())));
}

void TexturesTest::landDots()
{
    // White dots on black over the reference frame: one at the land cell of
    // Africa's (20, 0), none at the Atlantic's (-30, 0).
    QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::red));
        news::drawWorldLandDots(p, QRectF(0, 0, 1920, 1080), Qt::white, 1.0);
        QCOMPARE(p.pen().color(), QColor(Qt::red));  // the painter's state is kept
    }
    const QRectF box = news::worldMapBox(QRectF(0, 0, 1920, 1080));
    const double pitch = std::min(std::max(box.width() / 110.0, 8.0), 18.0);
    QCOMPARE(pitch, 16.058181818181818);
    const auto cellCentre = [&box, pitch](double longitude, double latitude) {
        const double x = box.left() + (longitude + 180.0) / 360.0 * box.width();
        const double y = box.top() + (78.0 - latitude) / 136.0 * box.height();
        const int column = int((x - box.left()) / pitch);
        const int row = int((y - box.top()) / pitch);
        return QPoint(int(box.left() + (column + 0.5) * pitch), int(box.top() + (row + 0.5) * pitch));
    };
    const QPoint africa = cellCentre(20, 0);
    QVERIFY(qRed(picture.pixel(africa)) > 200);
    QCOMPARE(qRed(picture.pixel(africa + QPoint(int(pitch / 2), 0))), 0);
    const QPoint atlantic = cellCentre(-30, 0);
    QCOMPARE(qRed(picture.pixel(atlantic)), 0);
    // Nothing outside the map box.
    QCOMPARE(qRed(picture.pixel(20, 540)), 0);
    QCOMPARE(qRed(picture.pixel(960, 100)), 0);

    // The opacity is the dots' alpha; none at 0.
    QImage faint(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    faint.fill(Qt::black);
    {
        QPainter p(&faint);
        news::drawWorldLandDots(p, QRectF(0, 0, 1920, 1080), Qt::white, 0.0);
    }
    QVERIFY(everyPixelIs(faint, qRgb(0, 0, 0)));
}

void TexturesTest::deskWorkSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("work");
    QTest::newRow("below the minimum") << QSize(120, 90) << QSize(64, 36);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(320, 180);
    QTest::newRow("halves away from zero") << QSize(411, 243) << QSize(69, 41);
}

void TexturesTest::deskWorkSize()
{
    QFETCH(QSize, size);
    QFETCH(QSize, work);
    QCOMPARE(news::deskWorkSize(size), work);
    const QImage desk = news::deskTexture(size, kBase, kInk, 0.7);
    QCOMPARE(desk.size(), size);
    QCOMPARE(desk.format(), QImage::Format_ARGB32_Premultiplied);
}

void TexturesTest::intensityZero()
{
    const QSize size(200, 120);
    const QRgb base = kBase.rgb();
    QVERIFY(everyPixelIs(news::paperTexture(size, kBase, kInk, 0.0, 1.0), base));
    QVERIFY(everyPixelIs(news::contourTexture(size, kBase, kInk, 0.0, 1.0), base));
    // The desk keeps its background and its front: above the front (and
    // the blur's reach) no panel or disc shows the ink, and the picture
    // darkens toward the bottom.
    const QImage desk = news::deskTexture(size, kBase, kInk, 0.0);
    const QImage otherInk = news::deskTexture(size, kBase, QColor(Qt::green), 0.0);
    QCOMPARE(desk.copy(0, 0, 200, 55), otherInk.copy(0, 0, 200, 55));
    QVERIFY(desk != otherInk);  // the front mixes the ink into its middle
    QVERIFY(luma(desk.pixel(100, 5)) > luma(desk.pixel(100, 115)));
    QVERIFY(desk != news::deskTexture(size, kBase, kInk, 0.8));
    // Paper at full intensity moves toward the ink and mottles.
    const QImage paper = news::paperTexture(size, kBase, kInk, 1.0, 1.0);
    QVERIFY(luma(paper.pixel(50, 50)) > luma(base));
    QVERIFY(paper.pixel(10, 10) != paper.pixel(11, 10) || paper.pixel(10, 10) != paper.pixel(10, 11));
    QVERIFY(news::paperTexture(QSize(0, 10), kBase, kInk, 1.0, 1.0).isNull());
}

void TexturesTest::contourLevels_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("factor");
    QTest::newRow("0 is an index line") << 0.0 << 1.6;
    QTest::newRow("0.49 rounds to 0") << 0.49 << 1.6;
    QTest::newRow("1") << 1.0 << 1.0;
    QTest::newRow("4.4") << 4.4 << 1.0;
    QTest::newRow("4.5 rounds to 5") << 4.5 << 1.6;
    QTest::newRow("5") << 5.0 << 1.6;
    QTest::newRow("7.5 rounds to 8") << 7.5 << 1.0;
    QTest::newRow("9") << 9.0 << 1.0;
}

void TexturesTest::contourLevels()
{
    QFETCH(double, height);
    QFETCH(double, factor);
    QCOMPARE(news::contourLevelFactor(height), factor);
}

void TexturesTest::contourSaturatesAtTheInk()
{
    // A very strong intensity draws every line in the ink itself; between
    // the lines the base shows.
    const QImage contour = news::contourTexture(QSize(600, 400), kBase, kInk, 50.0, 1.0);
    const int ink = pixelsEqualTo(contour, kInk.rgb());
    const int base = pixelsEqualTo(contour, kBase.rgb());
    QVERIFY2(ink > 600, qPrintable(QString::number(ink)));
    QVERIFY2(base > 600 * 400 / 2, qPrintable(QString::number(base)));
    // Lines get thicker with the scale.
    const int thin = pixelsEqualTo(news::contourTexture(QSize(600, 400), kBase, kInk, 50.0, 0.5), kInk.rgb());
    QVERIFY(thin != ink);
}

void TexturesTest::sameArgumentsSamePicture()
{
    const QSize size(240, 135);
    QCOMPARE(news::paperTexture(size, kBase, kInk, 0.6, 0.5), news::paperTexture(size, kBase, kInk, 0.6, 0.5));
    QCOMPARE(news::contourTexture(size, kBase, kInk, 0.6, 0.5), news::contourTexture(size, kBase, kInk, 0.6, 0.5));
    QCOMPARE(news::deskTexture(size, kBase, kInk, 0.6), news::deskTexture(size, kBase, kInk, 0.6));
    QVERIFY(news::contourTexture(size, kBase, kInk, 0.6, 0.5) != news::contourTexture(size, kBase, kInk, 0.6, 0.25));
}

// Their time at this size is measured by bench_newsbackdrops (the patterns
// "paper", "contour" and "desk").
void TexturesTest::madeAtFullHd()
{
    const QSize size(1920, 1080);
    const QImage contour = news::contourTexture(size, kBase, kInk, 0.6, 1.0);
    const QImage paper = news::paperTexture(size, kBase, kInk, 0.6, 1.0);
    const QImage desk = news::deskTexture(size, kBase, kInk, 0.6);
    QCOMPARE(contour.size(), size);
    QCOMPARE(paper.size(), size);
    QCOMPARE(desk.size(), size);
}

QTEST_MAIN(TexturesTest)
#include "tst_textures.moc"
