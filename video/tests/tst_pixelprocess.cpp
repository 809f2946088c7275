/*
 * Feeds small synthetic pictures through processPixels and compares pixels with worked-out values;
 * pixelParams, pixelParamVectors and blurSigma are also checked directly on numbers. A test starts
 * from a default InputLook, changes the settings it is about and reads back raw premultiplied
 * bytes, so expected colours are already multiplied by their alpha. Settings that act on one pixel
 * alone mostly go through the table of pixels_data, while neighbours, regions, fill pictures and
 * masks have slots of their own. The LUT and mask tests write their files into one shared
 * temporary directory.
 */
#include "video/lut.h"
#include "video/pixelprocess.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using tolv::InputEffect;
using tolv::InputEffectType;
using tolv::InputLook;
using tolv::LookMask;
using tolv::video::PixelParams;

using LookChange = std::function<void(InputLook&)>;
Q_DECLARE_METATYPE(LookChange)

namespace {

const QUuid kFillInput = QUuid::createUuid();

// The value is written as it stands, without conversion, so the caller multiplies the colour by
// alpha: half-transparent white is qRgba(128, 128, 128, 128).
QImage uniform(QSize size, QRgb premultiplied)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(premultiplied);
    return image;
}

// One step of slack absorbs rounding, as 127.5 may be stored as 127 or 128.
bool near(QRgb a, QRgb b, int tolerance = 1)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

QByteArray show(QRgb p)
{
    return QByteArray::number(qRed(p)) + ',' + QByteArray::number(qGreen(p)) + ',' + QByteArray::number(qBlue(p))
        + ',' + QByteArray::number(qAlpha(p));
}

// A macro, so that a failure returns from the test slot itself and is reported at the caller's
// line. The arguments are expanded more than once and must have no side effects.
#define COMPARE_PIXEL(actual, expected)                                                                  \
    QVERIFY2(near(actual, expected), QByteArray("got " + show(actual) + " expected " + show(expected)).constData())

// A left half white, right half black opaque picture.
QImage halves(int w, int h)
{
    QImage image = uniform(QSize(w, h), qRgba(0, 0, 0, 255));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixel(x, y, qRgba(255, 255, 255, 255));
    return image;
}

} // namespace

class TestPixelProcess : public QObject {
    Q_OBJECT

private slots:
    void defaultLookKeepsEveryPixel();
    void pixels_data();
    void pixels();
    void params();
    void paramVectors();
    void blurSigma();
    void neighbourhood();
    void keyFillPicture();
    void blurEffectRegion();
    void lutEffect_data();
    void lutEffect();
    void alphaMaskReadOnce();
    void newsMasks();
    void largePictureInBands();

private:
    // Lives as long as the test object and then removes its files. The slots share it, so file
    // names must differ between tests.
    QTemporaryDir dir;
};

void TestPixelProcess::defaultLookKeepsEveryPixel()
{
    // Every valid premultiplied pixel, one alpha per row.
    QImage source(256 * 2, 256, QImage::Format_ARGB32_Premultiplied);
    for (int a = 0; a < 256; ++a)
        for (int v = 0; v < 512; ++v) {
            // Red runs from 0 to alpha, and the other two are kept within alpha as well. For a =
            // 100 and v = 300: c = min(150, 100) = 100, green 700 % 101 = 94, blue 0. The a + 1
            // also keeps the modulo defined at alpha 0.
            const int c = std::min(v / 2, a);
            source.setPixel(v, a, qRgba(c, (c * 7) % (a + 1), a - c, a));
        }
    const QImage out = tolv::video::processPixels(source, InputLook(), QImage());
    QCOMPARE(out.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(out, source);
    // A colour byte above its alpha comes back capped.
    const QImage capped = tolv::video::processPixels(uniform(QSize(2, 2), qRgba(200, 10, 10, 100)), InputLook(), QImage());
    QCOMPARE(capped.pixel(0, 0), qRgba(100, 10, 10, 100));
    QVERIFY(tolv::video::processPixels(QImage(), InputLook(), QImage()).isNull());
}

void TestPixelProcess::pixels_data()
{
    QTest::addColumn<QRgb>("input");
    QTest::addColumn<LookChange>("change");
    QTest::addColumn<QRgb>("expected");

    // Keeps the values in the order of the columns above. The parameter type turns each lambda
    // into a LookChange, since the stream operator needs the column's exact type.
    const auto row = [](const char* name, QRgb in, LookChange change, QRgb out) {
        QTest::newRow(name) << in << change << out;
    };
    // Adjustment.
    row("red offset", qRgb(100, 100, 100), [](InputLook& l) { l.adjust.red = 51; }, qRgb(151, 100, 100));
    // Both ends at 50 leave no range to divide by. The result is a step: (51 - 50) * 255 = 255, 50
    // itself gives 0 and 49 is clamped to 0.
    row("stretch without range", qRgb(51, 50, 49), [](InputLook& l) { l.adjust.blackStretch = l.adjust.whiteStretch = 50; },
        qRgb(255, 0, 0));
    row("stretch range 100", qRgb(100, 50, 150), [](InputLook& l) { l.adjust.blackStretch = 50; l.adjust.whiteStretch = 150; },
        qRgb(128, 0, 255));
    row("saturation -100 is luma grey", qRgb(255, 0, 0), [](InputLook& l) { l.adjust.saturation = -100; }, qRgb(54, 54, 54));
    // Luma is 0.2126 * 200 + 0.7874 * 100 = 121.3 and the distance from it doubles: red 278.7 is
    // clamped to 255, the others fall to 78.7.
    row("saturation +100", qRgb(200, 100, 100), [](InputLook& l) { l.adjust.saturation = 100; }, qRgb(255, 79, 79));
    row("alpha 128", qRgb(255, 255, 255), [](InputLook& l) { l.adjust.alpha = 128; }, qRgba(128, 128, 128, 128));
    row("premultiplied source", qRgba(64, 64, 64, 128), [](InputLook& l) { l.adjust.premultiplied = true; },
        qRgba(128, 128, 128, 128));
    // Encoding red with Rec. 601 weights and decoding it with Rec. 709 ones gives 1.086, 0.097 and
    // -0.014; the first and last are clamped, the middle is 24.6.
    row("rec601 to rec709", qRgb(255, 0, 0), [](InputLook& l) { l.adjust.rec601to709 = true; }, qRgb(255, 25, 0));
    // Correction.
    row("gain", qRgb(200, 200, 200), [](InputLook& l) { l.colourCorrection.gain[0] = 0.5; }, qRgb(100, 200, 200));
    row("lift", qRgb(0, 0, 0), [](InputLook& l) { l.colourCorrection.lift[1] = 0.5; }, qRgb(0, 128, 0));
    row("gamma +1", qRgb(64, 64, 64), [](InputLook& l) { l.colourCorrection.gamma = {1, 1, 1, 1}; }, qRgb(128, 128, 128));
    // The exponent is 1 / (1 + gamma), which has no value here, so a large fixed one is used: 250
    // / 255 collapses to 0 while 255 stays.
    row("gamma -1 floors", qRgb(250, 255, 0), [](InputLook& l) { l.colourCorrection.gamma = {-1, -1, -1, -1}; },
        qRgb(0, 255, 0));
    row("gamma 3", qRgb(1, 16, 128), [](InputLook& l) { l.colourCorrection.gamma = {3, 3, 3, 3}; }, qRgb(64, 128, 215));
    // A hue of 1.0 is 180 degrees, which mirrors a channel about the luma 54.2: red 2 * 54.2 - 255
    // is clamped to 0, green and blue become 108.4.
    row("hue half turn", qRgb(255, 0, 0), [](InputLook& l) { l.colourCorrection.hue = 1.0; }, qRgb(0, 109, 109));
    row("correction saturation -1", qRgb(255, 0, 0), [](InputLook& l) { l.colourCorrection.saturation = -1.0; },
        qRgb(54, 54, 54));
    row("correction disabled", qRgb(200, 200, 200),
        [](InputLook& l) { l.colourCorrection.gain[0] = 0.5; l.colourCorrection.enabled = false; }, qRgb(200, 200, 200));
    row("Y element does not enter", qRgb(200, 200, 200), [](InputLook& l) { l.colourCorrection.gain[3] = 0.5; },
        qRgb(200, 200, 200));
    // Keys.
    const auto greenKey = [](InputLook& l) { l.key.enabled = true; l.key.colour = QColor(0, 255, 0); };
    row("hard key removes the key colour", qRgb(0, 255, 0), greenKey, 0);
    row("hard key keeps one step off", qRgb(1, 255, 0), greenKey, qRgb(1, 255, 0));
    row("tolerance widens the key", qRgb(10, 245, 10),
        [=](InputLook& l) { greenKey(l); l.key.toleranceR = l.key.toleranceG = l.key.toleranceB = 10; }, 0);
    // The level is capped at 2. Green is 15 steps off the key and 125 / 255 = 0.49 of the pixel is
    // kept, so 240 * 0.49 = 118.
    row("soft edge level 7 acts as 2", qRgb(0, 240, 0),
        [=](InputLook& l) { greenKey(l); l.key.antiAliasing = true; l.key.antiAliasingLevel = 7; }, qRgba(0, 118, 0, 125));
    row("chroma 100 keys near chroma", qRgb(0, 200, 0), [=](InputLook& l) { greenKey(l); l.key.chroma = 100; }, 0);
    row("chroma 0 is off", qRgb(0, 200, 0), [=](InputLook& l) { greenKey(l); }, qRgb(0, 200, 0));
    // Before alpha the expected green is 171 * 255 / 230 = 190: it gives up a tenth of its lead of
    // 100 over red. Red and blue change by alpha alone, 100 * 230 / 255 = 90.
    row("spill 10", qRgb(100, 200, 50),
        [=](InputLook& l) { greenKey(l); l.key.chromaFilter = true; l.key.chromaFilterAmount = 10; },
        qRgba(90, 171, 45, 230));
    row("spill off without the switch", qRgb(100, 200, 50),
        [=](InputLook& l) { greenKey(l); l.key.chromaFilterAmount = 10; }, qRgb(100, 200, 50));
    // The kept share is 2 * luma - 1, so 191 / 255 = 0.749 keeps 0.498, and at half luma or below
    // nothing is left. The luma key works without key.enabled.
    row("luma key halfway", qRgb(191, 191, 191), [](InputLook& l) { l.key.lumaKey = 255; }, qRgba(95, 95, 95, 127));
    row("luma key below half", qRgb(100, 100, 100), [](InputLook& l) { l.key.lumaKey = 255; }, 0);
    row("luma key white stays", qRgb(255, 255, 255), [](InputLook& l) { l.key.lumaKey = 255; }, qRgb(255, 255, 255));
    // A coloured pixel shows the weights: Rec. 601 luma 0.886 keeps 0.772;
    // Rec. 709 weights would keep 0.856.
    row("luma key yellow", qRgb(255, 255, 0), [](InputLook& l) { l.key.lumaKey = 255; }, qRgba(197, 197, 0, 197));
    // Raising red must not bring colour into a pixel with alpha 0, as a premultiplied byte may not
    // exceed its alpha.
    row("transparent stays transparent", 0, [](InputLook& l) { l.adjust.red = 255; l.adjust.alpha = 255; }, 0);
    row("key fill input without picture", qRgb(255, 0, 0), [](InputLook& l) { l.key.keyFillInput = kFillInput; },
        qRgb(255, 0, 0));
    // Effects that leave the pixel as it is.
    row("LUT with a missing file", qRgb(10, 20, 30), [](InputLook& l) {
        InputEffect e(InputEffectType::LUT);
        e.file = QStringLiteral("/nonexistent/none.cube");
        l.effects.append(e);
    }, qRgb(10, 20, 30));
    row("empty effect region", qRgb(10, 20, 30), [](InputLook& l) {
        InputEffect e(InputEffectType::AlphaMask);
        e.file = QStringLiteral("/nonexistent/none.png");
        e.cropX1 = 0.6;
        e.cropX2 = 0.5;
        l.effects.append(e);
    }, qRgb(10, 20, 30));
}

void TestPixelProcess::pixels()
{
    QFETCH(QRgb, input);
    QFETCH(LookChange, change);
    QFETCH(QRgb, expected);
    InputLook look;
    change(look);
    const QImage out = tolv::video::processPixels(uniform(QSize(3, 3), input), look, QImage());
    QCOMPARE(out.size(), QSize(3, 3));
    COMPARE_PIXEL(out.pixel(1, 1), expected);
}

void TestPixelProcess::params()
{
    // Dominant channel of the spill filter.
    InputLook look;
    look.key.enabled = true;
    look.key.colour = QColor(0, 200, 200);
    // Index 0 is red, 1 green, 2 blue. On a tie green wins over blue and blue over red; red is
    // chosen below as the sole largest.
    QCOMPARE(tolv::video::pixelParams(look, QSize(4, 2), false).dominant, 1);
    look.key.colour = QColor(200, 100, 200);
    QCOMPARE(tolv::video::pixelParams(look, QSize(4, 2), false).dominant, 2);
    look.key.colour = QColor(200, 100, 50);
    QCOMPARE(tolv::video::pixelParams(look, QSize(4, 2), false).dominant, 0);

    // Chroma, softness, key fill and texel.
    look.key.chroma = 100;
    look.key.antiAliasing = true;
    look.key.antiAliasingLevel = -3;
    look.key.keyFillInput = kFillInput;
    // A height of 0 counts as 1, so the texel is 1.0 and nothing is divided by zero; the width
    // gives 1 / 4. The last argument tells whether a fill picture is at hand: keyFill needs that
    // as well as the input id.
    PixelParams p = tolv::video::pixelParams(look, QSize(4, 0), true);
    QCOMPARE(p.chromaThreshold, 0.25f);
    QCOMPARE(p.softness, 0.03f);
    QVERIFY(p.keyFill);
    QCOMPARE(p.texel[0], 0.25f);
    QCOMPARE(p.texel[1], 1.0f);
    QVERIFY(!tolv::video::pixelParams(look, QSize(4, 2), false).keyFill);

    // Key fields stay 0 without the key; the luma key is filled anyway.
    look.key.enabled = false;
    look.key.lumaKey = 51;
    p = tolv::video::pixelParams(look, QSize(4, 2), false);
    QCOMPARE(p.chromaThreshold, 0.0f);
    QCOMPARE(p.softness, 0.0f);
    QCOMPARE(p.keyColour[0], 0.0f);
    QCOMPARE(p.lumaKey, 0.2f);

    // Gamma -1 floors the exponent; the stretch never divides by zero.
    InputLook corrected;
    // 1 + gamma is 0 and then -1: both get the fixed exponent 10000, where a plain division would
    // fail or turn the curve over. Gamma 1 gives 1 / 2.
    corrected.colourCorrection.gamma = {-1.0, -2.0, 1.0, 0.0};
    corrected.adjust.blackStretch = 100;
    corrected.adjust.whiteStretch = 101;
    p = tolv::video::pixelParams(corrected, QSize(1, 1), false);
    QVERIFY(p.correction);
    QCOMPARE(p.gammaExponent[0], 10000.0f);
    QCOMPARE(p.gammaExponent[1], 10000.0f);
    QCOMPARE(p.gammaExponent[2], 0.5f);
    QCOMPARE(p.stretch, 255.0f);
    corrected.colourCorrection.enabled = false;
    p = tolv::video::pixelParams(corrected, QSize(1, 1), false);
    QVERIFY(!p.correction);
    QCOMPARE(p.gammaExponent[0], 1.0f);
}

// The numbers are found by position, so moving or inserting a field shifts the slots checked here
// even if the values stay right.
void TestPixelProcess::paramVectors()
{
    InputLook look;
    look.sharpen = true;
    look.key.enabled = true;
    look.key.colour = QColor(0, 0, 255);
    look.key.chromaFilter = true;
    look.key.chromaFilterAmount = 50;
    look.adjust.alpha = 0;
    const auto v = tolv::video::pixelParamVectors(tolv::video::pixelParams(look, QSize(2, 4), false));
    QCOMPARE(v[0][0], 0.5f);
    QCOMPARE(v[0][1], 0.25f);
    QCOMPARE(v[0][2], 0.6f);
    QCOMPARE(v[1][3], 0.0f);
    QCOMPARE(v[4][0], 1.0f);
    QCOMPARE(v[8][3], 1.0f);
    QCOMPARE(v[10][3], 0.5f);
    QCOMPARE(v[12][3], 2.0f);
    QCOMPARE(v[13][2], 1.0f);
    QCOMPARE(v[15], (std::array<float, 4>{0, 0, 0, 0}));
}

// Sigma is 60 at strength 1 on 1080 lines and follows the height, so a blur looks alike at other
// resolutions: 0.004 * 60 = 0.24. Strength is clamped to 0..1, hence 2.0 on 540 lines gives 30 and
// -1.0 gives 0.
void TestPixelProcess::blurSigma()
{
    QCOMPARE(tolv::video::blurSigma(0.004, 1080), 0.24);
    QCOMPARE(tolv::video::blurSigma(1.0, 1080), 60.0);
    QCOMPARE(tolv::video::blurSigma(2.0, 540), 30.0);
    QCOMPARE(tolv::video::blurSigma(-1.0, 540), 0.0);
}

void TestPixelProcess::neighbourhood()
{
    // Deinterlace: each row is the mean of itself and the row below.
    QImage lines(2, 3, QImage::Format_ARGB32_Premultiplied);
    // White, black, white: rows 0 and 1 both average to 127.5. The last row has no row below and
    // keeps its own value.
    const QRgb rows[3] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 255)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            lines.setPixel(x, y, rows[y]);
    InputLook look;
    look.deinterlaceBlend = true;
    QImage out = tolv::video::processPixels(lines, look, QImage());
    COMPARE_PIXEL(out.pixel(0, 0), qRgb(128, 128, 128));
    COMPARE_PIXEL(out.pixel(0, 1), qRgb(128, 128, 128));
    COMPARE_PIXEL(out.pixel(0, 2), qRgb(255, 255, 255));

    // Sharpen: a flat picture stays flat; a lone dot is raised against its
    // neighbours, which sink.
    look = InputLook();
    look.sharpen = true;
    out = tolv::video::processPixels(uniform(QSize(4, 4), qRgb(100, 100, 100)), look, QImage());
    COMPARE_PIXEL(out.pixel(2, 2), qRgb(100, 100, 100));
    // The pixel at (1, 0) has no row above and takes itself instead, so its neighbour mean is (100
    // + 100 + 100 + 200) / 4 = 125.
    QImage dot = uniform(QSize(3, 3), qRgb(100, 100, 100));
    dot.setPixel(1, 1, qRgb(200, 200, 200));
    out = tolv::video::processPixels(dot, look, QImage());
    COMPARE_PIXEL(out.pixel(1, 1), qRgb(255, 255, 255));  // 200 + 0.6 * 100, capped at alpha
    COMPARE_PIXEL(out.pixel(1, 0), qRgb(85, 85, 85));     // 100 + 0.6 * (100 - 125)
}

void TestPixelProcess::keyFillPicture()
{
    InputLook look;
    // The grey 128 of the fill becomes the alpha, and red is multiplied by it: 255 * 128 / 255 =
    // 128. The pixel read at (3, 3) lies outside an unscaled 2 x 2 fill. No key has to be enabled.
    look.key.keyFillInput = kFillInput;
    // A fill picture of another size is scaled to the source first.
    const QImage out = tolv::video::processPixels(uniform(QSize(4, 4), qRgb(255, 0, 0)), look,
                                                  uniform(QSize(2, 2), qRgb(128, 128, 128)));
    COMPARE_PIXEL(out.pixel(3, 3), qRgba(128, 0, 0, 128));
}

void TestPixelProcess::blurEffectRegion()
{
    // A strong blur only inside the right half: the left stays sharp, the
    // right picks up light from across the edge.
    InputLook look;
    InputEffect blur(InputEffectType::GaussianBlur);
    blur.strength = 1.0;
    blur.cropX1 = 0.5;
    look.effects.append(blur);
    const QImage source = halves(40, 108);  // sigma 6
    const QImage out = tolv::video::processPixels(source, look, QImage());
    QCOMPARE(out.pixel(19, 50), qRgb(255, 255, 255));
    QCOMPARE(out.pixel(0, 50), qRgb(255, 255, 255));
    const int edge = qRed(out.pixel(20, 50));
    // A pixel just past the edge takes a little under half its light from the white side, about
    // 120. The wide limits allow for different approximations of a Gaussian.
    QVERIFY2(edge > 60 && edge < 200, QByteArray::number(edge));
    QVERIFY(qRed(out.pixel(39, 50)) < edge);
    QCOMPARE(qAlpha(out.pixel(30, 50)), 255);

    // Too weak a blur does nothing.
    look.effects[0].strength = 0.004;
    QCOMPARE(tolv::video::processPixels(halves(40, 1080), look, QImage()), halves(40, 1080));
}

// The table inverts, so full strength gives 255 - v; at half strength input and inverse average to
// 127.5. With alpha 128 the table sees straight colour: 64 is 127.5 and 128 is 255, so (0, 64,
// 128) becomes (128, 64, 0).
void TestPixelProcess::lutEffect_data()
{
    QTest::addColumn<double>("strength");
    QTest::addColumn<QRgb>("input");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("full") << 1.0 << qRgb(10, 100, 250) << qRgb(245, 155, 5);
    QTest::newRow("half") << 0.5 << qRgb(0, 100, 255) << qRgb(128, 128, 128);
    QTest::newRow("off") << 0.0 << qRgb(10, 100, 250) << qRgb(10, 100, 250);
    QTest::newRow("premultiplied") << 1.0 << qRgba(0, 64, 128, 128) << qRgba(128, 64, 0, 128);
}

void TestPixelProcess::lutEffect()
{
    QFETCH(double, strength);
    QFETCH(QRgb, input);
    QFETCH(QRgb, expected);
    // An inverting table of size 2.
    const QString path = dir.filePath(QStringLiteral("invert.cube"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("LUT_3D_SIZE 2\n");
    // A cube file lists red fastest and blue slowest, so red is the innermost loop. Eight corners
    // are enough, since interpolation between them gives 1 - x.
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                file.write(QByteArray::number(1 - r) + ' ' + QByteArray::number(1 - g) + ' ' + QByteArray::number(1 - b) + '\n');
    file.close();
    InputLook look;
    InputEffect lut(InputEffectType::LUT);
    lut.file = path;
    lut.strength = strength;
    look.effects.append(lut);
    // The table is read off the caller's thread; the pass applies it once read.
    tolv::video::lutFromCache(path);
    // Without this wait the pass could run before the table is there and leave the pixel
    // unchanged. Later rows rewrite the same path with the same contents, so a cached table still
    // fits.
    tolv::video::waitForLutReads();
    const QImage out = tolv::video::processPixels(uniform(QSize(2, 2), input), look, QImage());
    COMPARE_PIXEL(out.pixel(1, 1), expected);
}

void TestPixelProcess::alphaMaskReadOnce()
{
    const QString path = dir.filePath(QStringLiteral("mask.png"));
    const auto writeMask = [&path](int alpha) {
        QImage mask(1, 1, QImage::Format_ARGB32);
        mask.fill(qRgba(0, 0, 0, alpha));
        QVERIFY(mask.save(path));
    };
    // Saving stamps the file with the present time, so the wanted time has to be set after a
    // write. ReadWrite opens the file without truncating it.
    const auto setTime = [&path](const QDateTime& time) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    };
    const QDateTime time = QDateTime::currentDateTime().addSecs(-50);
    writeMask(128);
    setTime(time);
    const qint64 bytes = QFileInfo(path).size();

    InputLook look;
    InputEffect mask(InputEffectType::AlphaMask);
    mask.file = path;
    mask.cropX2 = 0.5;
    look.effects.append(mask);
    const QImage white = uniform(QSize(4, 2), qRgb(255, 255, 255));
    QImage out = tolv::video::processPixels(white, look, QImage());
    COMPARE_PIXEL(out.pixel(0, 0), qRgba(128, 128, 128, 128));
    QCOMPARE(out.pixel(2, 0), qRgb(255, 255, 255));  // outside the region

    // Another mask of the same size and time is not read again...
    writeMask(64);
    setTime(time);
    // A condition of the test: the two masks must take equal bytes on disk, or more than the
    // content would differ.
    QCOMPARE(QFileInfo(path).size(), bytes);
    out = tolv::video::processPixels(white, look, QImage());
    COMPARE_PIXEL(out.pixel(0, 0), qRgba(128, 128, 128, 128));
    // ...a new time is.
    setTime(time.addSecs(5));
    out = tolv::video::processPixels(white, look, QImage());
    COMPARE_PIXEL(out.pixel(0, 0), qRgba(64, 64, 64, 64));
}

void TestPixelProcess::newsMasks()
{
    // Solid: a half-transparent colour replaces the pixel.
    InputLook look;
    LookMask solid;
    solid.rect = QRectF(0.0, 0.0, 0.5, 1.0);
    solid.style = 2;
    solid.colour = QColor(255, 0, 0, 128);
    look.newsMasks.append(solid);
    QImage out = tolv::video::processPixels(uniform(QSize(4, 4), qRgb(0, 0, 255)), look, QImage());
    COMPARE_PIXEL(out.pixel(1, 2), qRgba(128, 0, 0, 128));
    QCOMPARE(out.pixel(2, 2), qRgb(0, 0, 255));

    // Ellipse: the corners stay outside.
    look.newsMasks[0].rect = QRectF(0.0, 0.0, 1.0, 1.0);
    look.newsMasks[0].ellipse = true;
    // The centre of pixel (0, 0) is 0.9 of the radius away on both axes, and 0.81 + 0.81 is above
    // 1. Pixel (5, 5) is 0.1 away and inside.
    out = tolv::video::processPixels(uniform(QSize(10, 10), qRgb(0, 0, 255)), look, QImage());
    QCOMPARE(out.pixel(0, 0), qRgb(0, 0, 255));
    COMPARE_PIXEL(out.pixel(5, 5), qRgba(128, 0, 0, 128));

    // Mosaic amount 1 on 720 lines uses 2-pixel blocks aligned at the top left.
    QImage stripes(4, 720, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 4; ++x)
            stripes.setPixel(x, y, x % 2 ? qRgb(0, 0, 0) : qRgb(200, 200, 200));
    LookMask mosaic;
    mosaic.rect = QRectF(0.0, 0.0, 1.0, 0.5);
    mosaic.style = 1;
    mosaic.amount = 1;
    look.newsMasks = {mosaic};
    out = tolv::video::processPixels(stripes, look, QImage());
    COMPARE_PIXEL(out.pixel(0, 0), qRgb(100, 100, 100));
    COMPARE_PIXEL(out.pixel(3, 359), qRgb(100, 100, 100));
    QCOMPARE(out.pixel(0, 360), qRgb(200, 200, 200));

    // Blur: only the masked pixels take the blurred picture.
    LookMask blur;
    blur.rect = QRectF(0.5, 0.0, 0.5, 1.0);
    blur.amount = 100;
    look.newsMasks = {blur};
    out = tolv::video::processPixels(halves(40, 108), look, QImage());
    QCOMPARE(out.pixel(19, 10), qRgb(255, 255, 255));
    // Column 20 is black in the source, so its light must come from outside the mask: the blur is
    // taken from the whole picture and then cut by the mask.
    QVERIFY(qRed(out.pixel(20, 10)) < 255 && qRed(out.pixel(20, 10)) > 0);
}

void TestPixelProcess::largePictureInBands()
{
    // A picture split into many bands gives each row the same result as a
    // single-row picture.
    InputLook look;
    // These settings work on one pixel alone; one that reads neighbouring rows, such as
    // deinterlaceBlend, would make a single row differ from the same row in the picture.
    look.adjust.red = 40;
    look.colourCorrection.gamma = {0.5, 0.5, 0.5, 0.5};
    QImage source(64, 300, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 64; ++x)
            source.setPixel(x, y, qRgb(x * 4, y % 256, (x + y) % 256));
    const QImage out = tolv::video::processPixels(source, look, QImage());
    for (int y : {0, 17, 150, 299}) {
        const QImage row = tolv::video::processPixels(source.copy(0, y, 64, 1), look, QImage());
        for (int x = 0; x < 64; ++x)
            QCOMPARE(out.pixel(x, y), row.pixel(x, 0));
    }
}

QTEST_GUILESS_MAIN(TestPixelProcess)
#include "tst_pixelprocess.moc"
