// The blur, the painter toolkit and the renderer: the box blur against a
// plain reading of its rule, glows, colour mixing, the six palette colours,
// the canvas units, the dither, the style lookup with its fallback, and the
// pictures of the first three styles.
#include "graphics/blur.h"
#include "graphics/catalogue.h"
#include "graphics/painters.h"
#include "graphics/renderer.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

using namespace tolv;
using namespace tolv::graphics;

namespace {

// The blur's rule read literally: per channel, the clamped window sum
// divided by its length, rows then columns, three times.
QImage referenceBlur(QImage image, int r)
{
    const int w = image.width();
    const int h = image.height();
    // Takes one row or column and replaces it by its window averages. The results gather in out,
    // so that a later pixel still reads the unfiltered values of those before it. The line must
    // not be empty, as the clamp below needs n - 1 to be at least 0.
    const auto filter = [r](std::vector<quint32>& line) {
        const int n = int(line.size());
        std::vector<quint32> out(line.size());
        for (int i = 0; i < n; ++i) {
            quint64 sums[4] = {0, 0, 0, 0};
            // Positions past an end read the end pixel again, so the window keeps its length of 2r
            // + 1. With r = 1 and i = 0, k runs over -1, 0 and 1 and reads pixels 0, 0 and 1: the
            // first pixel counts twice.
            for (int k = i - r; k <= i + r; ++k) {
                const quint32 p = line[size_t(std::clamp(k, 0, n - 1))];
                for (int c = 0; c < 4; ++c)
                    sums[c] += (p >> (8 * c)) & 0xFF;
            }
            quint32 v = 0;
            // The division truncates: 255, 255 and 254 in a window of 3 sum to 764 and give 254.
            // The test compares bit for bit, so rounding to nearest here would give other
            // pictures. Alpha is averaged like the colours.
            for (int c = 0; c < 4; ++c)
                v |= quint32(sums[c] / quint64(2 * r + 1)) << (8 * c);
            out[size_t(i)] = v;
        }
        line = out;
    };
    // As every step truncates, the order shows in the result: a pass finishes all rows before its
    // first column, and the next pass starts from those truncated values.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            // scanLine detaches this by-value image from the caller's, whose pixels stay as they
            // were. The cast needs a format of 32 bits per pixel.
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            std::vector<quint32> line(row, row + w);
            filter(line);
            std::copy(line.begin(), line.end(), row);
        }
        for (int x = 0; x < w; ++x) {
            std::vector<quint32> line(static_cast<size_t>(h));
            for (int y = 0; y < h; ++y)
                line[size_t(y)] = reinterpret_cast<const quint32*>(image.constScanLine(y))[x];
            filter(line);
            for (int y = 0; y < h; ++y)
                reinterpret_cast<quint32*>(image.scanLine(y))[x] = line[size_t(y)];
        }
    }
    return image;
}

// The seed fixes the picture, so a failure comes back on the next run. Pixels are written as
// 32-bit values, which limits the format to the 32-bit ones.
QImage noise(QSize size, QImage::Format format, quint32 seed)
{
    QImage image(size, format);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const QColor c(random.bounded(256), random.bounded(256), random.bounded(256), random.bounded(256));
            // A premultiplied pixel may hold no colour channel above its alpha, which four free
            // draws would break; qPremultiply scales them down. RGB32 has no transparency and
            // wants its top byte at 0xFF.
            row[x] = format == QImage::Format_RGB32 ? (c.rgb() | 0xFF000000u) : qPremultiply(c.rgba());
        }
    }
    return image;
}

// The picture a style paints before the dither.
QImage undithered(const QString& key, const GraphicSettings& look, QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    Canvas canvas(picture);
    painterFor(key)(canvas, stylePalette(look));
    // canvas lives until the closing brace, so without this its painter could still be open on the
    // picture while the return takes it.
    canvas.end();
    return picture;
}

// A spec that does not parse gives a warning, not a failure: the caller goes on with whatever
// parseSpec left in look, and the warning explains the checks that then fail.
GraphicSettings lookOf(const QString& spec)
{
    GraphicSettings look;
    QString error;
    if (!parseSpec(spec, look, nullptr, &error, defaults()))
        qWarning("%s: %s", qPrintable(spec), qPrintable(error));
    return look;
}

struct Average {
    double red = 0, green = 0, blue = 0;
};

Average average(const QImage& image)
{
    Average a;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            a.red += qRed(row[x]);
            a.green += qGreen(row[x]);
            a.blue += qBlue(row[x]);
        }
    }
    // The cast comes first, so the product is formed in double and cannot overflow an int. The
    // image must have pixels, or the means become 0 / 0.
    const double n = double(image.width()) * image.height();
    return {a.red / n, a.green / n, a.blue / n};
}

// Stops at the first pixel that is not fully opaque. An image without pixels passes.
bool allOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name without the ending, which then runs once per row and
// reads it with QFETCH. The class has no fields, so no test leans on another.
class RendererTest : public QObject {
    Q_OBJECT

private slots:
    void blurMatchesItsRule_data();
    void blurMatchesItsRule();
    void blurEdgeCases();
    void glowsAndColours();
    void glowPathsTakeMissingStrengthsAsOne();
    void stylePalette_data();
    void stylePalette();
    void canvasUnits_data();
    void canvasUnits();
    void renderSizes();
    void styleLookupAndFallback();
    void styleTable_data();
    void styleTable();
    void ditherIsBoundedAndRare();
    void ditherMatchesItsRule_data();
    void ditherMatchesItsRule();
    void firstStylesPaintTheirPalette_data();
    void firstStylesPaintTheirPalette();
};

void RendererTest::blurMatchesItsRule_data()
{
    // The test turns the radius into r = round(radius / 1.7) and a window of 2r + 1. So 1.7 gives
    // r = 1 and window 3; 2.55 gives 1.5, rounded up to r = 2 and window 5; 300 gives r = 176 and
    // window 353.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("format");
    QTest::newRow("radius 1.7: window 3") << QSize(23, 17) << 1.7 << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("radius 2.55: window 5") << QSize(31, 9) << 2.55 << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("radius 12 on RGB32") << QSize(40, 30) << 12.0 << int(QImage::Format_RGB32);
    QTest::newRow("windows of 129 to 4095") << QSize(37, 29) << 300.0 << int(QImage::Format_ARGB32_Premultiplied);
    // 107 / 1.7 rounds to 63, hence the window of 127. Its largest sum, 127 * 255 = 32385, fits a
    // signed 16-bit number, while 129 * 255 = 32895 is above the limit of 32767.
    QTest::newRow("the widest 16-bit window: 127")
        << QSize(150, 3) << 107.0 << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("window wider than the picture") << QSize(7, 5) << 20.0 << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("window of 4095 and more") << QSize(6, 4) << 3500.0 << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("one pixel wide") << QSize(1, 25) << 5.0 << int(QImage::Format_ARGB32_Premultiplied);
}

void RendererTest::blurMatchesItsRule()
{
    QFETCH(QSize, size);
    QFETCH(double, radius);
    QFETCH(int, format);
    const QImage source = noise(size, QImage::Format(format), quint32(size.width() * 131 + size.height()));
    QImage blurred = source;
    // blurImage works in place. blurred shares its pixels with source until one of them is
    // written, and source is still needed unblurred for the reference.
    news::blurImage(blurred, radius);
    QCOMPARE(blurred.format(), QImage::Format(format));
    QCOMPARE(blurred, referenceBlur(source, int(std::round(radius / 1.7))));
    if (format == QImage::Format_RGB32) {
        for (int y = 0; y < size.height(); ++y)
            QCOMPARE(qAlpha(blurred.pixel(0, y)), 255);
    }
}

void RendererTest::blurEdgeCases()
{
    // Radius 0.8 gives a box radius of 0: nothing changes; a null picture stays null.
    const QImage source = noise(QSize(16, 16), QImage::Format_ARGB32_Premultiplied, 7);
    QImage same = source;
    news::blurImage(same, 0.8);
    QCOMPARE(same, source);
    QImage null;
    news::blurImage(null, 5.0);
    QVERIFY(null.isNull());
    // The rule gives no box radius here, since converting a NaN to int is undefined in C++. The
    // picture has to come back unchanged.
    QImage nan = source;
    news::blurImage(nan, std::nan(""));
    QCOMPARE(nan, source);

    // One white pixel on black spreads symmetrically over at most 6r + 1
    // each way (left and right, up and down), and no channel's sum grows.
    const int r = 3;
    // With an odd side of 61 the dot at 30 is the exact middle, and x mirrors to 60 - x. The 21
    // pixels left free on each side keep the clamping at the borders out of this check.
    QImage dot(61, 61, QImage::Format_RGB32);
    dot.fill(Qt::black);
    dot.setPixel(30, 30, qRgb(255, 255, 255));
    news::blurImage(dot, r * 1.7);
    qint64 sum = 0;
    for (int y = 0; y < 61; ++y) {
        for (int x = 0; x < 61; ++x) {
            const int v = qRed(dot.pixel(x, y));
            sum += v;
            // Each of the three passes carries light r pixels further, so with r = 3 it reaches 9
            // pixels: columns and rows 21 to 39.
            if (std::abs(x - 30) > 3 * r || std::abs(y - 30) > 3 * r)
                QCOMPARE(v, 0);
            QCOMPARE(v, qRed(dot.pixel(60 - x, y)));
            QCOMPARE(v, qRed(dot.pixel(x, 60 - y)));
        }
    }
    // Truncation only loses light. The first row step turns 255 into seven pixels of 255 / 7 = 36,
    // together 252; the column step then makes 49 pixels of 5, together 245.
    QVERIFY(sum > 0 && sum <= 255);

    // A grey picture comes back premultiplied.
    QImage grey(8, 8, QImage::Format_Grayscale8);
    // This format has one byte per pixel, so the result needs a new format. A flat picture keeps
    // its value: the window is 5 here, and 500 / 5 is 100 again.
    grey.fill(100);
    news::blurImage(grey, 4.0);
    QCOMPARE(grey.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(qRed(grey.pixel(3, 3)), 100);
}

void RendererTest::glowsAndColours()
{
    // Expected alpha at eighths of the way from the middle to the edge. The table has four digits,
    // so an entry may be off by 0.00005, just inside the tolerance.
    const double single[9] = {1, 0.9218, 0.7211, 0.4761, 0.2625, 0.1181, 0.0412, 0.0094, 0};
    for (int i = 0; i <= 8; ++i) {
        QVERIFY2(std::abs(glowStopAlpha(1.0, i / 8.0) - single[i]) < 0.00006, qPrintable(QString::number(i)));
        // Twice the single strength, cut at 1: 2 * 0.4761 is 0.9522, while 2 * 0.7211 = 1.4422
        // becomes 1. Doubling also doubles the table's rounding error, hence the wider tolerance.
        const double doubled[9] = {1, 1, 1, 0.9522, 0.5250, 0.2362, 0.0824, 0.0188, 0};
        QVERIFY(std::abs(clamp01(glowStopAlpha(2.0, i / 8.0)) - doubled[i]) < 0.0001);
    }

    // A glow reaches its full strength in the middle and nothing at its edge.
    QImage picture(192, 108, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    {
        // The picture is a tenth of the 1920 x 1080 canvas, so this glow has its middle at pixel
        // (96, 54) and radii of 60 and 30 pixels. The block closes the canvas before the pixels
        // are read.
        Canvas canvas(picture);
        drawGlow(canvas, Qt::white, true, 960, 540, 600, 300, 2.0);
        drawGlow(canvas, Qt::white, true, 200, 200, 0, 100, 1.0); // no radius: nothing
        drawGlow(canvas, Qt::white, false, 200, 200, 100, 100, 0.0); // no strength: nothing
    }
    QCOMPARE(qRed(picture.pixel(96, 54)), 255);
    // 61 and 31 pixels from the middle lie just outside the two radii. Pixel (20, 20) is the
    // middle of both empty glows and out of reach of the first.
    QCOMPARE(picture.pixel(96 - 61, 54), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(96, 54 - 31), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(20, 20), qRgb(0, 0, 0));
    QVERIFY(qRed(picture.pixel(96 - 30, 54)) > 0);

    // Channels are mixed without weighting them by alpha: red goes halfway from 0 to 255, 127.5,
    // and rounds to 128. A mix weighted by alpha would have kept red at 255, as the first colour
    // is fully transparent.
    const QColor mixed = mixColour(QColor(0, 0, 0, 0), QColor(255, 100, 50, 255), 0.5);
    QCOMPARE(mixed.spec(), QColor::Rgb);
    QCOMPARE(qRound(mixed.redF() * 255), 128);
    QCOMPARE(qRound(mixed.greenF() * 255), 50);
    QCOMPARE(qRound(mixed.alphaF() * 255), 128);
    // Amounts outside 0 to 1 stop at the nearer end colour.
    QCOMPARE(mixColour(Qt::black, Qt::white, 3.0).rgba(), QColor(Qt::white).rgba());
    QCOMPARE(mixColour(Qt::black, Qt::white, -1.0).rgba(), QColor(Qt::black).rgba());
}

void RendererTest::glowPathsTakeMissingStrengthsAsOne()
{
    QList<QPainterPath> paths;
    for (int i = 0; i < 3; ++i) {
        QPainterPath path(QPointF(100, 200 + 250 * i));
        path.lineTo(1800, 300 + 250 * i);
        paths << path;
    }
    const auto paint = [&paths](const QList<double>& strengths) {
        QImage picture(480, 270, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::black);
        Canvas canvas(picture);
        drawGlowPaths(canvas, paths, strengths, QColor(0x4FC3F7), 3.0);
        canvas.end();
        return picture;
    };
    const QImage short_ = paint({0.4});
    QCOMPARE(short_, paint({0.4, 1.0, 1.0}));
    // Without this check a painter that ignored its strengths altogether would pass the comparison
    // above.
    QVERIFY(short_ != paint({0.4, 0.5, 1.0}));
    // No paths: nothing visible.
    QImage empty(48, 27, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::black);
    {
        Canvas canvas(empty);
        drawGlowPaths(canvas, {}, {}, Qt::white, 2.0);
    }
    QCOMPARE(empty.pixel(20, 10), qRgb(0, 0, 0));
}

void RendererTest::stylePalette_data()
{
    QTest::addColumn<QColor>("primary");
    QTest::addColumn<QColor>("dark"); // as HSL
    QTest::addColumn<QColor>("mid");
    // Hue and saturation stay and only lightness is limited: the dark tone to at most 0.10, the
    // mid tone to 0.24 to 0.46. Red has lightness 0.5 and meets both upper limits.
    QTest::newRow("red") << QColor(0xFF0000) << QColor::fromHslF(0, 1, 0.10) << QColor::fromHslF(0, 1, 0.46);
    QTest::newRow("grey") << QColor(0x808080) << QColor::fromHslF(0, 0, 0.10) << QColor::fromHslF(0, 0, 0.46);
    // Lightness is (10 + 20) / 2 / 255, about 0.06: already below 0.10, so the dark tone keeps it,
    // while the mid tone is raised to 0.24.
    const QColor veryDark(0x0A0A14);
    QTest::newRow("very dark") << veryDark
                               << QColor::fromHslF(veryDark.hslHueF(), veryDark.hslSaturationF(), veryDark.lightnessF())
                               << QColor::fromHslF(veryDark.hslHueF(), veryDark.hslSaturationF(), 0.24);
    const QColor navy(0x1B3F8B); // lightness 0.33: inside the mid tone's range
    QTest::newRow("invalid: the default primary")
        << QColor() << QColor::fromHslF(navy.hslHueF(), navy.hslSaturationF(), 0.10)
        << QColor::fromHslF(navy.hslHueF(), navy.hslSaturationF(), navy.lightnessF());
}

void RendererTest::stylePalette()
{
    QFETCH(QColor, primary);
    QFETCH(QColor, dark);
    QFETCH(QColor, mid);
    GraphicSettings look = defaults();
    look.primary = primary;
    look.secondary = QColor(0xFFFFFF);
    // The qualifier is needed: inside this class the plain name finds the test slot, not the free
    // function.
    const StylePalette palette = graphics::stylePalette(look);
    QCOMPARE(palette.primary, primary.isValid() ? primary : defaults().primary);
    // Compared as 8-bit values, because QColor's own comparison also looks at the colour model,
    // and the expected colours are built as HSL.
    QCOMPARE(palette.primaryDark.rgba(), dark.rgba());
    QCOMPARE(palette.primaryMid.rgba(), mid.rgba());
    QCOMPARE(palette.primaryDark.alpha(), 255);
    // White: the secondary tones are lifted only to their caps.
    QCOMPARE(palette.secondaryDark.rgba(), QColor::fromHslF(0, 0, 0.12).rgba());
    QCOMPARE(palette.secondaryMid.rgba(), QColor::fromHslF(0, 0, 0.42).rgba());
}

void RendererTest::canvasUnits_data()
{
    // The canvas is 1080 units high at any size, and its width follows the picture's shape: 1024 /
    // 768 * 1080 = 1440, and 1080 / 1920 * 1080 = 607.5.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("width");
    QTest::newRow("16:9") << QSize(1920, 1080) << 1920.0;
    QTest::newRow("16:9 at 4K") << QSize(3840, 2160) << 1920.0;
    QTest::newRow("4:3") << QSize(1024, 768) << 1440.0;
    QTest::newRow("portrait") << QSize(1080, 1920) << 607.5;
}

void RendererTest::canvasUnits()
{
    QFETCH(QSize, size);
    QFETCH(double, width);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    Canvas canvas(picture);
    QCOMPARE(canvas.width, width);
    QCOMPARE(canvas.height, 1080.0);
    QCOMPARE(canvas.scale, size.height() / 1080.0);
    // The painter draws in canvas units, and is reopened after an end.
    QPainter& first = canvas.painter();
    // A second call hands out the open painter again, so state set on it carries over between
    // calls.
    QCOMPARE(&canvas.painter(), &first);
    QCOMPARE(first.transform().m22(), canvas.scale);
    QVERIFY(first.testRenderHint(QPainter::Antialiasing));
    canvas.end();
    QVERIFY(canvas.painter().isActive());
}

void RendererTest::renderSizes()
{
    QVERIFY(render(defaults(), QSize(0, 1080)).isNull());
    QVERIFY(render(defaults(), QSize(1920, 0)).isNull());
    const QImage one = render(defaults(), QSize(1, 1));
    QCOMPARE(one.size(), QSize(1, 1));
    QCOMPARE(one.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(qAlpha(one.pixel(0, 0)), 255);

    // The same layout at every 16:9 size: the 4K picture shrunk is the HD one.
    const GraphicSettings look = lookOf(QStringLiteral("spotlight|navy"));
    const QImage hd = render(look, QSize(384, 216));
    // Smooth scaling and a dither that falls differently at each size rule out an exact match, so
    // the averages and one pixel, at (960, 900) in canvas units, are compared within a tolerance.
    const QImage uhd = render(look, QSize(768, 432)).scaled(384, 216, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const Average a = average(hd);
    const Average b = average(uhd);
    QVERIFY(std::abs(a.blue - b.blue) < 2.0);
    QVERIFY(std::abs(qBlue(hd.pixel(192, 180)) - qBlue(uhd.pixel(192, 180))) < 12);
}

void RendererTest::styleLookupAndFallback()
{
    const QSize size(240, 135);
    const QImage beams = render(defaults(), size);
    QCOMPARE(render(defaults(), size), beams); // bit for bit
    GraphicSettings look = defaults();
    for (const char* key : {"STUDIO.Beams", "", "no.such"}) {
        look.style = QString::fromLatin1(key);
        QCOMPARE(render(look, size), beams);
    }
    // Invalid colours paint in the default palette's colours.
    QCOMPARE(render(GraphicSettings{QStringLiteral("studio.beams"), QString(), QColor(), QColor()}, size), beams);
    QVERIFY(painterFor(QStringLiteral("News.Glass")) == &paintNewsGlass);
    QVERIFY(painterFor(QStringLiteral("no.such")) == &paintStudioBeams);
    // Every painter has a catalogue key.
    for (const QString& key : paintedStyles())
        QVERIFY2(findStyle(key) && findStyle(key)->key == key, qPrintable(key));
}

void RendererTest::styleTable_data()
{
    QTest::addColumn<QString>("key");
    for (const Style& style : styles())
        QTest::newRow(qPrintable(style.key)) << style.key;
}

void RendererTest::styleTable()
{
    QFETCH(QString, key);
    // 47 rows, every key of the catalogue once.
    const QStringList painted = paintedStyles();
    // Adding or removing a painter means changing this number too.
    QCOMPARE(painted.size(), 47);
    QCOMPARE(painted.count(key), 1);
    // Looked up in any case; only studio.beams paints studio.beams, and each
    // painter paints one key.
    const StylePainter painter = painterFor(key);
    QVERIFY(painterFor(key.toUpper()) == painter);
    QCOMPARE(painter == &paintStudioBeams, key == QLatin1String("studio.beams"));
    // Counts the keys that share this painter, with each comparison adding 0 or 1. The key itself
    // gives the 1, so a second use of the same function shows up as 2.
    qsizetype same = 0;
    for (const QString& other : painted)
        same += painterFor(other) == painter;
    QCOMPARE(same, 1);
    // A key that names no style falls back.
    QVERIFY(painterFor(key + QStringLiteral("s")) == &paintStudioBeams);
}

void RendererTest::ditherIsBoundedAndRare()
{
    const QSize size(1920, 1080);
    QImage grey(size, QImage::Format_ARGB32_Premultiplied);
    // Mid grey leaves room for a step either way, so clamping at 0 or 255 cannot hide one from the
    // counts.
    grey.fill(QColor(128, 128, 128));
    dither(grey);
    qint64 up = 0, down = 0;
    for (int y = 0; y < size.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int d = qRed(row[x]) - 128;
            QVERIFY(d >= -1 && d <= 1);
            QCOMPARE(qGreen(row[x]) - 128, d);
            up += d > 0;
            down += d < 0;
        }
    }
    // Each way for 3741 of 65536 sums: about 5.7 % of the pixels.
    const double pixels = double(size.width()) * size.height();
    // A step up needs two bytes with a sum of at least 425, as (425 - 255) / 170 is 1. Counted
    // down from 255, that is two numbers with a sum of at most 85: 86 * 87 / 2 = 3741 pairs, and
    // 3741 / 65536 is 0.0571. Steps down mirror this.
    QVERIFY2(std::abs(up / pixels - 0.0571) < 0.003, qPrintable(QString::number(up / pixels)));
    QVERIFY2(std::abs(down / pixels - 0.0571) < 0.003, qPrintable(QString::number(down / pixels)));

    // The dither is in a rendered picture, and only the dither.
    const GraphicSettings look = lookOf(QStringLiteral("news.glass|red"));
    const QImage plain = undithered(look.style, look, QSize(320, 180));
    const QImage done = render(look, QSize(320, 180));
    QVERIFY(allOpaque(done));
    int changed = 0;
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 320; ++x) {
            const QRgb a = plain.pixel(x, y);
            const QRgb b = done.pixel(x, y);
            QVERIFY(std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1
                    && std::abs(qBlue(a) - qBlue(b)) <= 1);
            changed += a != b;
        }
    }
    // Steps both ways should touch about 11 % of the pixels. The limit of 5 %, 2880 pixels, leaves
    // room for channels at 0 or 255, where a step can vanish in the clamp.
    QVERIFY(changed > 320 * 180 / 20);
}

void RendererTest::ditherMatchesItsRule_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("levels"); // channel values drawn from 0, 255 and this many more
    QTest::newRow("one pixel") << QSize(1, 1) << 0;
    QTest::newRow("black and white") << QSize(61, 40) << 0;
    QTest::newRow("any colour") << QSize(333, 7) << 254;
    // The same pixel count turned: the kept positions are those of the size.
    QTest::newRow("turned") << QSize(7, 333) << 254;
    QTest::newRow("larger than the kept sizes") << QSize(3841, 2160) << 0;
}

// Per pixel of the picture: the hash of its position folded once, the step
// (sum of its two low bytes - 255) / 170, red, green and blue moved by the
// step within 0 .. 255, alpha 255.
void RendererTest::ditherMatchesItsRule()
{
    QFETCH(QSize, size);
    QFETCH(int, levels);
    // Made outside the loop, so the second round draws other colours at the same size and cannot
    // pass by getting the first result back.
    QRandomGenerator random(17);
    // Twice: the second picture of a size takes the positions the first found.
    for (int round = 0; round < 2; ++round) {
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        const auto channel = [&] {
            // With levels 0 the picks are 0 and 1, giving the channel values 0 and 255, where
            // clamping matters. With 254 the picks 2 to 255 add the values 1 to 254, so all 256
            // occur.
            const int pick = int(random.bounded(levels + 2));
            return pick == 0 ? 0 : (pick == 1 ? 255 : pick - 1);
        };
        for (int y = 0; y < size.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                row[x] = qRgba(channel(), channel(), channel(), 255);
        }
        QImage expected = picture;
        dither(picture);
        for (int y = 0; y < size.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(expected.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                quint32 h = styleHash(81, quint32(x), quint32(y));
                // Mixes the upper half into the lower, so that the two bytes used next depend on
                // all 32 bits of the hash.
                h ^= h >> 16;
                // Division truncates towards zero, so differences from -169 to 169 give no step.
                // Bytes 200 and 200 give 145 / 170 = 0, 255 and 255 give 255 / 170 = 1, and 0 and
                // 0 give -1.
                const int n = (int(h & 0xFF) + int((h >> 8) & 0xFF) - 255) / 170;
                const auto moved = [n](int v) { return std::clamp(v + n, 0, 255); };
                row[x] = qRgba(moved(qRed(row[x])), moved(qGreen(row[x])), moved(qBlue(row[x])), 255);
            }
        }
        QCOMPARE(picture, expected);
    }
}

void RendererTest::firstStylesPaintTheirPalette_data()
{
    QTest::addColumn<QString>("spec");
    QTest::newRow("studio.beams") << "studio.beams";
    QTest::newRow("news.glass") << "news.glass";
    QTest::newRow("spotlight") << "spotlight";
}

void RendererTest::firstStylesPaintTheirPalette()
{
    QFETCH(QString, spec);
    const QSize size(480, 270);
    const QImage red = render(lookOf(spec + QStringLiteral("|red")), size);
    const QImage navy = render(lookOf(spec + QStringLiteral("|navy")), size);
    QVERIFY(allOpaque(red));
    const Average r = average(red);
    const Average n = average(navy);
    QVERIFY2(r.red > r.green && r.red > r.blue, qPrintable(spec));
    QVERIFY2(n.blue > n.red && n.blue > n.green, qPrintable(spec));
    QVERIFY(red != navy);
    // For studio.beams both sides are the same picture, so the second condition lets that row
    // through.
    QVERIFY(red != render(lookOf(QStringLiteral("studio.beams|red")), size) || spec == QLatin1String("studio.beams"));
    if (spec == QLatin1String("spotlight")) {
        // In each picture the channel that leads its average is tested, red for red and blue for
        // navy, so a corner still tinted by the palette would be caught.
        for (const QPoint corner : {QPoint(0, 0), QPoint(479, 0), QPoint(0, 269), QPoint(479, 269)})
            QVERIFY2(qRed(red.pixel(corner)) < 12 && qBlue(navy.pixel(corner)) < 12, "a corner is not nearly black");
    }
    // A portrait picture is painted into its narrow canvas too.
    QVERIFY(allOpaque(render(lookOf(spec), QSize(108, 192))));
}

// Expands to a main that runs the slots of one RendererTest. The moc output has to be included
// after it because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(RendererTest)
#include "tst_renderer.moc"
