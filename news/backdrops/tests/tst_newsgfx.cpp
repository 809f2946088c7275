// The news layer toolkit: baking layers, drawing them whole, scaled and in
// part, the soft shadow, the cross-fade against QPainter's pixels, the
// colour functions and the default backdrop.
#include "news/backdrops/gfx.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

using namespace tolv::news;

namespace {

QImage blank(int w, int h)
{
    // The QImage constructor leaves its pixels uninitialised, so the fill is what makes them
    // transparent; without it the tests that expect alpha 0 would read leftover memory.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A solid layer of size at origin.
gfx::Layer solid(QSize size, QPoint origin, QColor colour = Qt::red)
{
    gfx::Layer layer{QImage(size, QImage::Format_ARGB32_Premultiplied), origin};
    layer.image.fill(colour);
    return layer;
}

// Noise of every colour and alpha, with opaque, transparent and white runs.
QImage noise(QSize size, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Runs are five pixels wide and move on by one kind per row. At (7, 2) the kind is (1
            // + 2) % 4 = 3 and x is odd, which gives opaque white; the even columns of such a run
            // get a random colour and alpha instead.
            const int kind = (x / 5 + y) % 4;
            const int alpha = kind == 0 ? 255 : kind == 1 ? 0 : int(random.bounded(256));
            const QRgb colour = kind == 3 && x % 2 ? qRgba(255, 255, 255, 255)
                                                   : qRgba(int(random.bounded(256)), int(random.bounded(256)),
                                                           int(random.bounded(256)), alpha);
            // setPixel stores the value as it is for this format, so the colour has to be
            // premultiplied first; otherwise channels larger than their alpha could end up in the
            // picture.
            image.setPixel(x, y, qPremultiply(colour));
        }
    }
    return image;
}

// The cross-fade as QPainter paints it.
QImage paintedFade(const QImage& from, const QImage& to, double t)
{
    QImage frame = blank(from.width(), from.height());
    QPainter painter(&frame);
    painter.setOpacity(1.0 - t);
    painter.drawImage(0, 0, from);
    // Over transparent pixels the first image leaves just itself times 1 - t; Plus then adds the
    // second times t, channel by channel. With source-over the second would instead hide part of
    // the first wherever it has alpha.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setOpacity(t);
    painter.drawImage(0, 0, to);
    painter.end();
    return frame;
}

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

} // namespace

// Qt Test runs a private slot as a test after calling the slot of the same name ending in _data,
// which fills the rows that QFETCH reads by column name. The class sits in a source file, so the
// moc output has to be included at the end.
class NewsGfxTest : public QObject {
    Q_OBJECT

private slots:
    void bakeSizes_data();
    void bakeSizes();
    void bakePaintsInReferenceUnits();
    void layerOriginIsDevicePixels();
    void drawLayerOpacity_data();
    void drawLayerOpacity();
    void drawLayerScale();
    void drawLayerPart_data();
    void drawLayerPart();
    void softShadow_data();
    void softShadow();
    void crossFade_data();
    void crossFade();
    void mixAndAlpha_data();
    void mixAndAlpha();
    void defaultBackdrop_data();
    void defaultBackdrop();
};

void NewsGfxTest::bakeSizes_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QRect>("expected"); // null: an empty layer
    QTest::newRow("zero width") << QRectF(10, 10, 0, 20) << 1.0 << 0 << QRect();
    QTest::newRow("zero height, margin 2") << QRectF(10, 10, 20, 0) << 1.0 << 2 << QRect(8, 8, 24, 4);
    QTest::newRow("aligned outward") << QRectF(0.5, 0.5, 10, 10) << 1.0 << 0 << QRect(0, 0, 11, 11);
    // Scale first, margin second: (100, 100, 200, 100) becomes (50, 50, 100, 50), and 2 device
    // pixels on each side make (48, 48, 104, 54). The other way round the margin would shrink to
    // 1.
    QTest::newRow("scaled half") << QRectF(100, 100, 200, 100) << 0.5 << 2 << QRect(48, 48, 104, 54);
}

void NewsGfxTest::bakeSizes()
{
    QFETCH(QRectF, rect);
    QFETCH(double, scale);
    QFETCH(int, margin);
    QFETCH(QRect, expected);
    int calls = 0;
    // The callback only counts and paints nothing, so the transparent corner checked at the end
    // shows that the layer starts out cleared.
    const gfx::Layer layer = gfx::bake(QTransform::fromScale(scale, scale), rect, [&](QPainter&) { ++calls; }, margin);
    if (expected.isNull()) {
        QVERIFY(layer.image.isNull());
        QCOMPARE(layer.origin, QPoint(0, 0));
        QCOMPARE(calls, 0);
        return;
    }
    QCOMPARE(calls, 1);
    QCOMPARE(QRect(layer.origin, layer.image.size()), expected);
    QCOMPARE(layer.image.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(alphaAt(layer.image, 0, 0), 0);
}

void NewsGfxTest::bakePaintsInReferenceUnits()
{
    // A reference rectangle (100, 100, 40, 20) at half scale: the painter
    // draws in reference units and lands in the layer's own pixels.
    const gfx::Layer layer = gfx::bake(QTransform::fromScale(0.5, 0.5), QRectF(100, 100, 40, 20),
                                       [](QPainter& p) { p.fillRect(QRectF(100, 100, 20, 20), Qt::blue); }, 2);
    // The origin is 100 x 0.5 - 2 = 48 and the size 40 x 0.5 + 4 by 20 x 0.5 + 4. The blue square
    // becomes 10 x 10 and fills layer pixels 2 to 11 both ways, so (11, 11) is its last pixel,
    // (13, 5) lies to its right and (1, 1) in the margin.
    QCOMPARE(layer.origin, QPoint(48, 48));
    QCOMPARE(layer.image.size(), QSize(24, 14));
    QCOMPARE(layer.image.pixel(3, 3), qRgb(0, 0, 255));
    QCOMPARE(layer.image.pixel(11, 11), qRgb(0, 0, 255));
    QCOMPARE(alphaAt(layer.image, 13, 5), 0);
    QCOMPARE(alphaAt(layer.image, 1, 1), 0);
}

void NewsGfxTest::layerOriginIsDevicePixels()
{
    const gfx::Layer layer = solid(QSize(4, 4), QPoint(-2, -2));
    QImage frame = blank(10, 10);
    QPainter painter(&frame);
    painter.translate(3, 3); // so that device pixel (-2, -2) shows at (1, 1)
    gfx::drawLayer(painter, layer, QPointF(0, 0), 1.0, 1.0);
    painter.end();
    QCOMPARE(alphaAt(frame, 0, 0), 0);
    QCOMPARE(frame.pixel(1, 1), qRgb(255, 0, 0));
    QCOMPARE(frame.pixel(4, 4), qRgb(255, 0, 0));
    QCOMPARE(alphaAt(frame, 5, 5), 0);
}

void NewsGfxTest::drawLayerOpacity_data()
{
    QTest::addColumn<double>("opacity");
    QTest::addColumn<int>("alpha");
    QTest::newRow("below the threshold") << 0.0005 << 0;
    QTest::newRow("at the threshold") << 0.001 << 0;
    QTest::newRow("half") << 0.5 << 128;
    QTest::newRow("over one") << 3.0 << 255;
}

void NewsGfxTest::drawLayerOpacity()
{
    QFETCH(double, opacity);
    QFETCH(int, alpha);
    QImage frame = blank(8, 8);
    QPainter painter(&frame);
    // The layer's opacity must replace the painter's, not multiply it: the half row expects 128,
    // where a product with this 0.5 would give about 64. The painter is left at 1.0 afterwards,
    // which is checked only for rows that draw.
    painter.setOpacity(0.5);
    gfx::drawLayer(painter, solid(QSize(8, 8), QPoint(0, 0)), QPointF(0, 0), opacity, 1.0);
    if (alpha > 0)
        QCOMPARE(painter.opacity(), 1.0);
    painter.end();
    QVERIFY2(std::abs(alphaAt(frame, 4, 4) - alpha) <= 1, qPrintable(QString::number(alphaAt(frame, 4, 4))));

    // An empty layer draws nothing either.
    QImage other = blank(8, 8);
    QPainter p(&other);
    gfx::drawLayer(p, gfx::Layer(), QPointF(0, 0), 1.0, 1.0);
    p.end();
    QCOMPARE(alphaAt(other, 4, 4), 0);
}

void NewsGfxTest::drawLayerScale()
{
    const auto drawn = [](double scale) {
        QImage frame = blank(100, 100);
        QPainter painter(&frame);
        gfx::drawLayer(painter, solid(QSize(100, 100), QPoint(0, 0)), QPointF(0, 0), 1.0, scale);
        return frame;
    };
    // 96 pixels about the centre: two pixels free on every side.
    const QImage shrunk = drawn(0.96);
    QCOMPARE(alphaAt(shrunk, 0, 50), 0);
    QCOMPARE(alphaAt(shrunk, 99, 50), 0);
    QCOMPARE(alphaAt(shrunk, 50, 1), 0);
    QCOMPARE(alphaAt(shrunk, 50, 50), 255);
    QCOMPARE(alphaAt(shrunk, 3, 3), 255);
    // Within 0.0001 of 1: unscaled.
    const QImage whole = drawn(1.00005);
    QCOMPARE(alphaAt(whole, 0, 0), 255);
    QCOMPARE(alphaAt(whole, 99, 99), 255);
}

void NewsGfxTest::drawLayerPart_data()
{
    QTest::addColumn<QRect>("clip");
    QTest::addColumn<QRect>("drawn"); // in the 40x40 frame; null = nothing
    // The layer covers (10, 10, 20, 20).
    QTest::newRow("outside") << QRect(0, 0, 8, 8) << QRect();
    QTest::newRow("covering") << QRect(0, 0, 40, 40) << QRect(10, 10, 20, 20);
    QTest::newRow("a corner") << QRect(20, 0, 40, 15) << QRect(20, 10, 10, 5);
}

void NewsGfxTest::drawLayerPart()
{
    QFETCH(QRect, clip);
    QFETCH(QRect, drawn);
    QImage frame = blank(40, 40);
    QPainter painter(&frame);
    gfx::drawLayerPart(painter, solid(QSize(20, 20), QPoint(10, 10)), clip, QPointF(0, 0), 1.0);
    painter.end();
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // A null rectangle contains no point, so the row named outside demands alpha 0
            // everywhere; the loop also catches pixels drawn beyond the clip.
            const int want = drawn.contains(x, y) ? 255 : 0;
            if (alphaAt(frame, x, y) != want)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): alpha %3").arg(x).arg(y).arg(alphaAt(frame, x, y))));
        }
    }
}

void NewsGfxTest::softShadow_data()
{
    QTest::addColumn<double>("blur");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<int>("centre");
    QTest::addColumn<int>("outside"); // the pixel 30 below the rectangle's bottom
    QTest::newRow("blur 0, full") << 0.0 << 1.0 << 255 << 0;
    // 0.5 x 255 is 127.5 and the row expects exactly 127: unlike in drawLayerOpacity(), the centre
    // check has no tolerance.
    QTest::newRow("blur 0, half") << 0.0 << 0.5 << 127 << 0;
    QTest::newRow("over one") << 0.0 << 4.0 << 255 << 0;
    QTest::newRow("blur 18 spreads") << 18.0 << 1.0 << 255 << -1; // -1: some shadow
}

void NewsGfxTest::softShadow()
{
    QFETCH(double, blur);
    QFETCH(double, opacity);
    QFETCH(int, centre);
    QFETCH(int, outside);
    QImage frame = blank(400, 400);
    QPainter painter(&frame);
    gfx::drawSoftShadow(painter, QRectF(100, 100, 200, 200), 0, 12, blur, opacity);
    painter.end();
    // Moved down by the offset only, never sideways.
    QCOMPARE(alphaAt(frame, 200, 212), centre);
    QCOMPARE(qRed(frame.pixel(200, 212)), 0);
    // Ten pixels below the moved bottom edge at 312: empty without blur, inside the spread of 28.8
    // with blur 18.
    const int below = alphaAt(frame, 200, 312 + 10);
    if (outside >= 0)
        QCOMPARE(below, outside);
    else
        QVERIFY2(below > 0 && below < 255, qPrintable(QString::number(below)));
    // The spread of 1.6 x blur above the moved rectangle, nothing beyond.
    QCOMPARE(alphaAt(frame, 200, 80), 0);
    // With blur 18 the spread begins at 112 - 28.8 = 83.2, which leaves y 80 empty and shades y
    // 95; with blur 0 both rows lie above the shadow.
    QCOMPARE(alphaAt(frame, 200, 95) > 0, blur > 0);
}

void NewsGfxTest::mixAndAlpha_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<QColor>("expected");
    const QColor a(0, 0, 0, 255);
    const QColor b(200, 100, 50, 55);
    QTest::newRow("below 0") << -1.0 << a;
    QTest::newRow("over 1") << 2.0 << b;
    QTest::newRow("half") << 0.5 << QColor(100, 50, 25, 155);
}

void NewsGfxTest::mixAndAlpha()
{
    QFETCH(double, t);
    QFETCH(QColor, expected);
    // These two colours repeat a and b of mixAndAlpha_data(); change them together or the end rows
    // no longer match.
    const QColor mixed = gfx::mix(QColor(0, 0, 0, 255), QColor(200, 100, 50, 55), t);
    QCOMPARE(mixed.rgba(), expected.rgba());

    QCOMPARE(gfx::withAlpha(QColor(10, 20, 30), 2.0).alpha(), 255);
    QCOMPARE(gfx::withAlpha(QColor(10, 20, 30), -1.0).alpha(), 0);
    const QColor half = gfx::withAlpha(QColor(10, 20, 30), 0.5);
    QCOMPARE(half.red(), 10);
    QCOMPARE(half.alpha(), 128);
}

void NewsGfxTest::defaultBackdrop_data()
{
    QTest::addColumn<QPoint>("at");
    // With a black base and a white accent the grey is the share of white times 255. One plane
    // gives 0.28 x 255 = 71, plus a little gradient; the second over it gives 71.4 x 0.68 + 0.32 x
    // 255 = 130.
    QTest::addColumn<int>("grey"); // black base, white accent
    // Only the base: the white gradient still reaches it (alpha about 12).
    QTest::newRow("base with gradient") << QPoint(900, 50) << 12;
    // The first plane: 0.28 of white (the gradient all but gone there).
    QTest::newRow("first plane") << QPoint(1050, 600) << 74;
    // Both planes, past 0.6 of the gradient: 0.28, then 0.32 over it.
    QTest::newRow("both planes") << QPoint(1800, 50) << 130;
    QTest::newRow("bottom left") << QPoint(5, 1075) << 17;
}

void NewsGfxTest::defaultBackdrop()
{
    QFETCH(QPoint, at);
    QFETCH(int, grey);
    QImage frame = blank(1920, 1080);
    QPainter painter(&frame);
    painter.setOpacity(1.0);
    gfx::drawBackdrop(painter, Qt::black, Qt::white);
    QCOMPARE(painter.brush().style(), Qt::NoBrush); // the painter's state is restored
    painter.end();
    const QRgb pixel = frame.pixel(at);
    QCOMPARE(qAlpha(pixel), 255);
    QVERIFY2(std::abs(qRed(pixel) - grey) <= 3, qPrintable(QString::number(qRed(pixel))));
    QCOMPARE(qRed(pixel), qBlue(pixel));
}

void NewsGfxTest::crossFade_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("wide");
    // Widths around the 4 and 8 pixel steps, and a whole frame.
    for (const int width : {1, 3, 4, 7, 8, 9, 17, 61}) {
        QTest::addRow("%d wide", width) << QSize(width, 12) << true;
        QTest::addRow("%d portable", width) << QSize(width, 12) << false;
    }
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << true;
    // Not premultiplied: painted as QPainter paints it.
    QTest::newRow("straight alpha") << QSize(33, 12) << true;
}

// Every weight the engine can give (t in steps of 1/1000, both ends
// included), as whole frames and row by row both ways.
void NewsGfxTest::crossFade()
{
    QFETCH(QSize, size);
    QFETCH(bool, wide);
    const bool straight = QByteArray(QTest::currentDataTag()) == "straight alpha";
    const QImage from = straight ? noise(size, 7).convertToFormat(QImage::Format_ARGB32) : noise(size, 7);
    const QImage to = noise(size, 11);
    // Straight alpha has to go through crossFade(), which receives the images and with them their
    // format; crossFadeRow() gets bare 32-bit values and cannot tell.
    const bool frame = size.width() > 100 || straight;
    // Whole frames are tried at 21 weights, 0.05 apart, the narrow pictures at 1001; dividing by
    // steps gives exactly 0 and 1 at the ends.
    const int steps = frame ? 20 : 1000;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const QImage expected = paintedFade(from, to, t);
        // These pixels start uninitialised, so the fade has to write every one of them, even at t
        // = 0, to match.
        QImage faded(size, QImage::Format_ARGB32_Premultiplied);
        if (frame) {
            gfx::crossFade(faded, from, to, t);
        } else {
            for (int y = 0; y < size.height(); ++y)
                gfx::crossFadeRow(reinterpret_cast<quint32*>(faded.scanLine(y)),
                                  reinterpret_cast<const quint32*>(from.constScanLine(y)),
                                  reinterpret_cast<const quint32*>(to.constScanLine(y)), size.width(), t, wide);
        }
        // An exact comparison without tolerance: one channel off by one in one pixel fails the
        // weight.
        QVERIFY2(faded == expected, qPrintable(QStringLiteral("t = %1").arg(t)));
    }
}

// Runs with a QCoreApplication only; painting on a QImage needs no GUI application as long as no
// text is drawn.
QTEST_GUILESS_MAIN(NewsGfxTest)
#include "tst_newsgfx.moc"
