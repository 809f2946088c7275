// Painting quote backdrops: the photo crop, scale, blur and dimming, the
// theme design in any rectangle, every pattern, the dots and halftone
// geometry, the device-size limits of the textures, graphic backdrops and
// the thumbnails.
#include "graphics/renderer.h"
#include "news/backdrops/backdroppaint.h"
#include "news/backdrops/backdrops.h"
#include "news/backdrops/gfx.h"
#include "news/core/library/tests/newspictures.h"

#include <QPainter>
#include <QTest>

using namespace tolv;
using namespace tolv::news;
using tolv::news::test::encoded;
using tolv::news::test::filled;

namespace {

// White ink on a black base lets the tests read a pixel's red value as the amount of ink there.
Backdrop pattern(BackdropPattern kind, double opacity = 1.0)
{
    Backdrop b;
    b.kind = BackdropKind::Pattern;
    b.pattern = kind;
    b.base = Qt::black;
    b.ink = Qt::white;
    b.opacity = opacity;
    return b;
}

// PNG is lossless, so the tests can compare exact colours after decoding, and dim is set to 0 so
// that nothing darkens them.
Backdrop photo(const QImage& picture)
{
    Backdrop b;
    b.kind = BackdropKind::Photo;
    b.imageData = encoded(picture, "PNG");
    b.dim = 0;
    return b;
}

// The backdrop drawn into (0, 0, w, h) of a black picture of that size.
QImage painted(const Backdrop& b, int w, int h, const Theme& theme = builtinTheme(QStringLiteral("navy")))
{
    QImage image = filled(w, h, Qt::black, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    gfx::prepare(painter);
    // The null last argument means no prepared picture is handed over, so a photo backdrop has to
    // work from its own bytes.
    drawBackdrop(painter, b, theme, QRectF(0, 0, w, h), nullptr);
    painter.end();
    return image;
}

// A 4000x1000 picture: red up to x 1111, green to x 2889, blue after.
QImage bands()
{
    // Blue is the fill that stays visible right of the green band, which ends at 1111 + 1778 =
    // 2889.
    QImage image = filled(4000, 1000, Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, 1111, 1000, Qt::red);
    painter.fillRect(1111, 0, 1778, 1000, Qt::green);
    return image;
}

// The largest gap in red, green or blue at one place; alpha is not compared. b must be at least as
// large as a, since a's size drives the loops.
int maxDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

} // namespace

// Qt Test finds the private slots by itself. A slot ending in _data fills the table for the slot
// of the same name, which then runs once per row, so the two names must stay in step.
class NewsBackdropPaintTest : public QObject {
    Q_OBJECT

private slots:
    void photoCrop_data();
    void photoCrop();
    void photoWithout_data();
    void photoWithout();
    void photoBlurScalesWithOutput();
    void photoDimmed();
    void themeInAnyRectangle();
    void everyPatternDraws_data();
    void everyPatternDraws();
    void diagonalLines_data();
    void diagonalLines();
    void dotsGeometry();
    void halftoneGeometry();
    void texturesKeepToTheDeviceLimits_data();
    void texturesKeepToTheDeviceLimits();
    void graphicBackdrop();
    void thumbnails_data();
    void thumbnails();
};

void NewsBackdropPaintTest::photoCrop_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("left");
    QTest::addColumn<QColor>("right");
    // A 1778x1000 crop from x 1111 keeps only the green band.
    QTest::newRow("wide") << bands() << QSize(1920, 1080) << QColor(Qt::green) << QColor(Qt::green);
    // The same crop scaled down must not pull in red or blue from beyond the crop's edges.
    QTest::newRow("wide, small") << bands() << QSize(192, 108) << QColor(Qt::green) << QColor(Qt::green);
    // A tall picture keeps its full width and a centred band of its height.
    QImage tall = filled(100, 400, Qt::red);
    // At 16:9 a width of 100 keeps 56.25 rows, centred from 171.875 to 228.125, which the 56
    // yellow rows from 172 match. The unnamed painter ends with the statement, so the picture is
    // finished before the row copies it.
    QPainter(&tall).fillRect(0, 172, 100, 56, Qt::yellow);
    QTest::newRow("tall") << tall << QSize(160, 90) << QColor(Qt::yellow) << QColor(Qt::yellow);
}

void NewsBackdropPaintTest::photoCrop()
{
    QFETCH(QImage, picture);
    QFETCH(QSize, size);
    QFETCH(QColor, left);
    QFETCH(QColor, right);
    const QImage prepared = prepareBackdropPhoto(photo(picture), size, size.height());
    QCOMPARE(prepared.size(), size);
    QCOMPARE(prepared.format(), QImage::Format_ARGB32_Premultiplied);
    // The outermost columns are compared because a crop shifted sideways would show the
    // neighbouring band there first.
    QCOMPARE(prepared.pixel(0, size.height() / 2), left.rgb());
    QCOMPARE(prepared.pixel(size.width() - 1, size.height() / 2), right.rgb());
    // The middle of the top row does the same for the height: a tall crop taken too high would
    // show red here.
    QCOMPARE(prepared.pixel(size.width() / 2, 0), left.rgb());
}

void NewsBackdropPaintTest::photoWithout_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    // The size rows use a good picture, so the null result they expect can come from the size
    // alone. 8000 x 5000 is exactly 40,000,000 pixels.
    const QByteArray png = encoded(filled(40, 20, Qt::red), "PNG");
    QTest::newRow("no bytes") << QByteArray() << QSize(64, 36);
    QTest::newRow("no picture") << QByteArray("not a picture at all") << QSize(64, 36);
    QTest::newRow("no width") << png << QSize(0, 36);
    QTest::newRow("no height") << png << QSize(64, 0);
    QTest::newRow("40,000,000 pixels") << png << QSize(8000, 5000);
}

void NewsBackdropPaintTest::photoWithout()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    Backdrop b = photo(QImage());
    b.imageData = bytes;
    QVERIFY(prepareBackdropPhoto(b, size, 1080).isNull());
    // Drawn, a photo backdrop without a picture shows black.
    if (QImage::fromData(bytes).isNull()) {
        // Rows whose bytes do hold a picture skip this part. Dimming is switched on to show that
        // it leaves the black as it is.
        b.dim = 0.5;
        QCOMPARE(painted(b, 32, 18).pixel(16, 9), qRgb(0, 0, 0));
    }
}

void NewsBackdropPaintTest::photoBlurScalesWithOutput()
{
    QImage halves = filled(200, 100, Qt::red);
    // The edge between the colours is at x = 100, so column 95 is red but close enough for a blur
    // to bring blue into it.
    QPainter(&halves).fillRect(100, 0, 100, 100, Qt::blue);
    Backdrop b = photo(halves);
    // The output has the picture's own size, so neither crop nor scaling softens the edge, and a
    // change at column 95 comes from the blur.
    const QImage sharp = prepareBackdropPhoto(b, QSize(200, 100), 1080);
    QCOMPARE(sharp.pixel(95, 50), qRgb(255, 0, 0));
    b.blur = 20;
    const QImage soft = prepareBackdropPhoto(b, QSize(200, 100), 1080);
    QVERIFY(qBlue(soft.pixel(95, 50)) > 40);
    // Column 5 is far from the blue half. It must stay pure red, which also shows that the blur
    // does not darken the picture's border.
    QCOMPARE(soft.pixel(5, 50), qRgb(255, 0, 0));
    // The same blur at a tenth of the output height blurs a tenth as far.
    const QImage small = prepareBackdropPhoto(b, QSize(200, 100), 108);
    // The pictures are equally large and differ in the output height alone, so this checks what
    // the blur is measured against.
    QVERIFY(qBlue(small.pixel(95, 50)) < qBlue(soft.pixel(95, 50)));
}

void NewsBackdropPaintTest::photoDimmed()
{
    Backdrop b = photo(filled(64, 36, Qt::white));
    QCOMPARE(painted(b, 64, 36).pixel(30, 20), qRgb(255, 255, 255));
    b.dim = 1.0;
    QCOMPARE(painted(b, 64, 36).pixel(30, 20), qRgb(0, 0, 0));
    b.dim = 0.5;
    // Half of 255 is 127.5; the test pins the lower neighbour.
    QCOMPARE(qRed(painted(b, 64, 36).pixel(30, 20)), 127);
    // A prepared picture is drawn instead of the backdrop's own bytes.
    b.dim = 0;
    QImage image = filled(64, 36, Qt::black, QImage::Format_ARGB32_Premultiplied);
    // The prepared picture is smaller than the rectangle on purpose. The pixel checked, (30, 20),
    // lies outside 8 x 8, so it turns green only if the picture is stretched to fill, and the
    // white photo in the backdrop's bytes must not show.
    const QImage green = filled(8, 8, Qt::green, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    drawBackdrop(painter, b, Theme(), QRectF(0, 0, 64, 36), &green);
    painter.end();
    QCOMPARE(image.pixel(30, 20), qRgb(0, 255, 0));
}

void NewsBackdropPaintTest::themeInAnyRectangle()
{
    const Theme theme = builtinTheme(QStringLiteral("navy"));
    const Backdrop b; // the theme backdrop
    // Into (0, 0, 960, 540): the full design scaled by one half.
    const QImage half = painted(b, 960, 540, theme);
    QImage scaled = filled(960, 540, Qt::black, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scaled);
    gfx::prepare(painter);
    painter.scale(0.5, 0.5);
    // The expected picture comes straight from the toolkit's fixed 1920x1080 design, halved by the
    // painter, with the two colours the backdrop derives from the theme.
    gfx::drawBackdrop(painter, backdropPlaneA(b, theme), backdropPlaneB(b, theme));
    painter.end();
    // One level of difference is allowed for rounding along the slanted edges and the gradient.
    QVERIFY2(maxDifference(half, scaled) <= 1, qPrintable(QString::number(maxDifference(half, scaled))));
    // This pixel is about (11, 1071) in the design, left of both planes, so it holds just the base
    // under the white gradient and has to match exactly.
    QCOMPARE(half.pixel(5, 535), scaled.pixel(5, 535));
}

void NewsBackdropPaintTest::everyPatternDraws_data()
{
    QTest::addColumn<int>("kind");
    // The rows follow the numeric values from 0 to Ruled, so a pattern added after Ruled gets no
    // row until this bound moves.
    for (int k = 0; k <= int(BackdropPattern::Ruled); ++k)
        QTest::newRow(qPrintable(backdropPatternId(BackdropPattern(k)))) << k;
}

void NewsBackdropPaintTest::everyPatternDraws()
{
    QFETCH(int, kind);
    Backdrop b = pattern(BackdropPattern(kind), 0.6);
    // A base with some colour tells a drawn base from an untouched picture, while its red of 10
    // stays well below the 40 that counts as ink.
    b.base = QColor(10, 20, 30);
    const QImage image = backdropThumbnail(b, Theme(), QSize(384, 216));
    // The base fills the rectangle, and the ink shows somewhere on it.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            inked += qRed(image.pixel(x, y)) > 40 ? 1 : 0;
    }
    QVERIFY2(inked > 0, "no ink");
    // If each pixel counted as ink, the pattern would have covered its own base.
    QVERIFY2(inked < image.width() * image.height(), "no base");
    QCOMPARE(qAlpha(image.pixel(0, 0)), 255);
}

void NewsBackdropPaintTest::diagonalLines_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("reference") << 1.0;
    QTest::newRow("half") << 0.5;
    QTest::newRow("thumbnail") << 0.1;
}

void NewsBackdropPaintTest::diagonalLines()
{
    // Under an even scale the lines are drawn from their exact coverage;
    // they match lines stroked by the painter (which a painter that scales
    // x and y apart, even by a hair, still gets).
    QFETCH(double, scale);
    const Backdrop b = pattern(BackdropPattern::Diagonal, 1.0);
    const auto draw = [&](double sy) {
        QImage image = filled(200, 120, Qt::black, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        gfx::prepare(painter);
        // The shift comes before the scale and is therefore in device pixels, while the
        // rectangle's size is divided by the scale. It covers 180 x 100 pixels in each row,
        // starting at x = 8 at scale 1 and at 3.5 at scale 0.1.
        painter.translate(3, 2);
        painter.scale(scale, sy);
        drawBackdrop(painter, b, Theme(), QRectF(5, 7, 180 / scale, 100 / scale), nullptr);
        return image;
    };
    const QImage exact = draw(scale);
    // The hair's difference between x and y selects the stroked drawing, yet moves the lines by
    // only about 0.00001 of a pixel over the height, so the two pictures stay comparable.
    const QImage stroked = draw(scale * (1 + 1e-7));
    double sumExact = 0;
    double sumStroked = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            sumExact += qRed(exact.pixel(x, y));
            sumStroked += qRed(stroked.pixel(x, y));
        }
    }
    QVERIFY2(sumExact > 0, "no lines");
    // The totals are compared over the whole picture, with 3% allowed for what differs at the
    // rectangle's edges.
    QVERIFY2(std::abs(sumExact - sumStroked) < 0.03 * sumStroked,
             qPrintable(QStringLiteral("%1 against %2").arg(sumExact).arg(sumStroked)));
    // Inside (the stroked lines' flat caps clip a sliver at the edges) the
    // pixels agree.
    const QRect inside(12, 12, 168, 88);
    const int worst = maxDifference(exact.copy(inside), stroked.copy(inside));
    QVERIFY2(worst <= 8, qPrintable(QString::number(worst)));
    // Nothing outside the rectangle.
    QCOMPARE(exact.pixel(2, 60), qRgb(0, 0, 0));
    // At scale 1 the rectangle reaches furthest right, to x = 188, and at no scale does it begin
    // left of x = 3.
    QCOMPARE(exact.pixel(195, 60), qRgb(0, 0, 0));
}

void NewsBackdropPaintTest::dotsGeometry()
{
    // One dot on a 20x20 rectangle, centred 11 from its corner.
    const QImage image = painted(pattern(BackdropPattern::Dots), 20, 20);
    // The centre is measured as the mean position weighted by ink, which finds it far more finely
    // than a pixel.
    double sum = 0;
    double sx = 0;
    double sy = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const int v = qRed(image.pixel(x, y));
            // Half a pixel is added because a pixel's centre lies there: a dot centred on 11
            // covers columns 10 and 11 alike, with centres at 10.5 and 11.5.
            if (v > 0 && std::hypot(x + 0.5 - 11, y + 0.5 - 11) > 3.5)
                QFAIL(qPrintable(QStringLiteral("ink at (%1, %2)").arg(x).arg(y)));
            sum += v;
            sx += v * (x + 0.5);
            sy += v * (y + 0.5);
        }
    }
    // Checked before the divisions below; a failed check leaves the function, so the sum is not
    // zero there.
    QVERIFY(sum > 0);
    QVERIFY(std::abs(sx / sum - 11) < 0.05);
    QVERIFY(std::abs(sy / sum - 11) < 0.05);
}

void NewsBackdropPaintTest::halftoneGeometry()
{
    // At this size one reference unit is one pixel, so the positions below can be read as design
    // coordinates.
    const QImage image = painted(pattern(BackdropPattern::Halftone), 1920, 1080);
    // The largest dot (radius about 9.5) at (10, 1070).
    QCOMPARE(image.pixel(10, 1070), qRgb(255, 255, 255));
    // The centre of this pixel is 8.5 right of the dot's, and the next check is 8.5 above it, so
    // both are fully inked only if the radius is near its largest value.
    QCOMPARE(image.pixel(18, 1070), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(10, 1061), qRgb(255, 255, 255));
    // A limit rather than black, as the soft rims of the dots may reach this pixel.
    QVERIFY(qRed(image.pixel(20, 1070)) < 160); // between two dots
    // Near the top right the dots have vanished.
    for (int y = 0; y < 60; ++y) {
        for (int x = 1860; x < 1920; ++x) {
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                QFAIL(qPrintable(QStringLiteral("ink at (%1, %2)").arg(x).arg(y)));
        }
    }
}

void NewsBackdropPaintTest::texturesKeepToTheDeviceLimits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("side"); // of the square, in the painter's units
    QTest::addColumn<bool>("drawn");
    const int kinds[] = {int(BackdropPattern::Paper), int(BackdropPattern::Contour), int(BackdropPattern::Desk)};
    for (int kind : kinds) {
        const QByteArray id = backdropPatternId(BackdropPattern(kind)).toLatin1();
        // 240 units at a scale of 0.25 cover 60 x 60 device pixels, which fits the 64 x 64 picture
        // of the test.
        QTest::newRow(id + ", drawn") << kind << 0.25 << 240.0 << true;
        // 10 x 10 units at a scale of 633 are 6330 x 6330 device pixels.
        QTest::newRow(id + ", 40,000,000 pixels") << kind << 633.0 << 10.0 << false;
        // A side of 0 gives an empty rectangle, which must neither draw nor fail.
        QTest::newRow(id + ", no device pixels") << kind << 1.0 << 0.0 << false;
    }
}

void NewsBackdropPaintTest::texturesKeepToTheDeviceLimits()
{
    QFETCH(int, kind);
    QFETCH(double, scale);
    QFETCH(double, side);
    QFETCH(bool, drawn);
    Backdrop b = pattern(BackdropPattern(kind), 0.6);
    b.base = QColor(40, 80, 120);
    QImage image = filled(64, 64, Qt::black, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // The scale sits on the painter, so the limit can be met only by code that works out the
    // device size; the rectangle itself is just 10 units wide in the large row.
    painter.scale(scale, scale);
    drawBackdrop(painter, b, Theme(), QRectF(0, 0, side, side), nullptr);
    painter.end();
    if (side <= 0) {
        // With no area not even the base may appear, so the black fill has to survive.
        QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
        return;
    }
    // Beyond the limits only the base is drawn.
    const int covered = std::min(60, int(side * scale));
    // Looks for a pixel that is not the base colour, which means that texture was drawn. Both
    // remaining rows look at 60 x 60 pixels: 240 x 0.25 is 60, and 6330 is cut to 60.
    bool other = false;
    for (int y = 0; y < covered && !other; ++y) {
        for (int x = 0; x < covered; ++x)
            other = other || image.pixel(x, y) != b.base.rgb();
    }
    QCOMPARE(other, drawn);
}

void NewsBackdropPaintTest::graphicBackdrop()
{
    Backdrop b;
    b.kind = BackdropKind::Graphic;
    b.style = QStringLiteral("rings");
    const QImage image = painted(b, 96, 54);
    // Images of different formats do not compare equal, so the expected picture is converted
    // first. The comparison covers the whole picture and shows that the graphic is drawn unscaled
    // and unshifted.
    QCOMPARE(image, graphics::render(backdropGraphic(b), QSize(96, 54)).convertToFormat(image.format()));
    // A device size of zero paints at one pixel, stretched, and keeps going.
    QImage empty = filled(8, 8, Qt::black, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&empty);
    // The main point is that the call returns; the pixel checked afterwards is away from the empty
    // rectangle's corner.
    drawBackdrop(painter, b, Theme(), QRectF(0, 0, 0, 0), nullptr);
    painter.end();
    QCOMPARE(empty.pixel(4, 4), qRgb(0, 0, 0));
}

void NewsBackdropPaintTest::thumbnails_data()
{
    QTest::addColumn<Backdrop>("backdrop");
    QTest::addColumn<QColor>("centre");
    Backdrop transparent;
    transparent.kind = BackdropKind::Transparent;
    Backdrop input;
    input.kind = BackdropKind::Input;
    Backdrop solid;
    solid.kind = BackdropKind::Solid;
    solid.base = QColor(200, 40, 60);
    // A thumbnail has nothing to show behind these first two kinds, so black is expected for them.
    QTest::newRow("transparent") << transparent << QColor(Qt::black);
    QTest::newRow("input") << input << QColor(Qt::black);
    QTest::newRow("solid") << solid << QColor(200, 40, 60);
}

void NewsBackdropPaintTest::thumbnails()
{
    QFETCH(Backdrop, backdrop);
    QFETCH(QColor, centre);
    const QImage thumb = backdropThumbnail(backdrop, Theme(), QSize(192, 108));
    QCOMPARE(thumb.size(), QSize(192, 108));
    QCOMPARE(thumb.format(), QImage::Format_ARGB32_Premultiplied);
    // The two corners and the centre together show that the colour fills the whole thumbnail.
    // rgb() carries full alpha for these colours, so the pixels must be opaque as well.
    QCOMPARE(thumb.pixel(0, 0), centre.rgb());
    QCOMPARE(thumb.pixel(96, 54), centre.rgb());
    QCOMPARE(thumb.pixel(191, 107), centre.rgb());
    // An empty size must give a null picture for each kind.
    QVERIFY(backdropThumbnail(backdrop, Theme(), QSize(0, 108)).isNull());
}

// The guiless main creates no QGuiApplication, so the tests run without a display. Painting on a
// QImage works that way, while a test that needs fonts or pixmaps would need another main.
QTEST_GUILESS_MAIN(NewsBackdropPaintTest)
#include "tst_newsbackdroppaint.moc"
