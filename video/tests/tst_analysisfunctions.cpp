// The automatic colour functions: the sampling and the levels it gives, the
// key colour from the border, the same figures from a picture of any format,
// and the four functions through the engine with a picture callback (values
// set, the order in which value and input are read, the messages for a
// missing or transparent picture, nothing changed on failure).
#include "engine/tests/enginefixture.h"
#include "video/functions/pictureanalysis.h"
#include "video/videoarea.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace tolv;
using test::Desk;

namespace {

void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<video::VideoArea>(context); }});
}

QImage solid(QSize size, QRgb argb)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(argb);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Red spread evenly over the levels 16 to 235 (one column each), green black
// and blue at the single level 128; 220 by 10 pixels, so every pixel is a sample.
QImage spreadPicture()
{
    QImage image(220, 10, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(16 + x, 0, 128));
    }
    return image;
}

// A picture whose every pixel differs, with some transparency.
QImage busyPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba((x * 7) % 256, (y * 5) % 256, (x + y) % 256, (x * 3 + y) % 256));
    }
    return image;
}

// The statistics read the slow way: the whole picture converted, then every
// step-th pixel of every step-th row.
video::PictureStats referenceStats(const QImage& picture)
{
    const QImage p = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int step = std::max(1, std::min(p.width(), p.height()) / 270);
    video::PictureStats s;
    for (int y = 0; y < p.height(); y += step) {
        for (int x = 0; x < p.width(); x += step) {
            const QRgb c = p.pixel(x, y);
            const int a = qAlpha(c);
            if (a < 128)
                continue;
            const int r = std::min(255, qRed(c) * 255 / a);
            const int g = std::min(255, qGreen(c) * 255 / a);
            const int b = std::min(255, qBlue(c) * 255 / a);
            ++s.histR[r];
            ++s.histG[g];
            ++s.histB[b];
            ++s.histY[std::clamp(int(std::lround(0.2126 * r + 0.7152 * g + 0.0722 * b)), 0, 255)];
            s.sumR += r;
            s.sumG += g;
            s.sumB += b;
            ++s.count;
        }
    }
    return s;
}

// The border colour the slow way: a full sort of every band sample.
QColor referenceKeyColour(const QImage& picture)
{
    const QImage p = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int h = p.height();
    const int step = std::max(1, h / 135);
    const int band = std::max(1, h / 20);
    std::vector<int> channels[3];
    for (int y = 0; y < h; y += step) {
        for (int x = 0; x < p.width(); x += step) {
            const QRgb c = p.pixel(x, y);
            const bool inBand = y < band || y >= h - band || x < band || x >= p.width() - band;
            if (!inBand || qAlpha(c) < 200)
                continue;
            channels[0].push_back(qRed(c) * 255 / qAlpha(c));
            channels[1].push_back(qGreen(c) * 255 / qAlpha(c));
            channels[2].push_back(qBlue(c) * 255 / qAlpha(c));
        }
    }
    if (channels[0].empty())
        return QColor(0, 255, 0);
    int median[3];
    for (int i = 0; i < 3; ++i) {
        std::sort(channels[i].begin(), channels[i].end());
        median[i] = channels[i][channels[i].size() / 2];
    }
    return QColor(median[0], median[1], median[2]);
}

// A desk whose inputs show the pictures set here.
struct PictureDesk : Desk {
    QHash<QUuid, QImage> pictures;
    int asked = 0;

    PictureDesk()
    {
        engine.area<video::VideoArea>()->setInputPicture([this](const QUuid& key) {
            ++asked;
            return pictures.value(key);
        });
    }
};

} // namespace

class AnalysisFunctionsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void levelsOfSpreadBlackAndSingleLevels();
    void sampling();
    void sameFiguresFromEveryFormat_data();
    void sameFiguresFromEveryFormat();
    void floatPixelsRoundAsQtConverts_data();
    void floatPixelsRoundAsQtConverts();
    void medianIsTheUpperMiddle();
    void keyColourFromTheBorder();
    void correctionAuto();
    void adjustAuto();
    void whiteBalance();
    void keyAutoChroma();
    void missingOrTransparentPicture();
};

void AnalysisFunctionsTest::levelsOfSpreadBlackAndSingleLevels()
{
    const video::PictureStats stats = video::measurePicture(spreadPicture());
    QCOMPARE(stats.count, 2200);
    QCOMPARE(video::percentileLevel(stats.histR, stats.count, video::kLowFraction), 17);
    QCOMPARE(video::percentileLevel(stats.histR, stats.count, video::kHighFraction), 234);

    const video::LiftGain lg = video::autoLiftGain(stats);
    QCOMPARE(lg.lift, (std::array<double, 3>{-0.071, 0.0, -1.0}));
    QCOMPARE(lg.gain, (std::array<double, 3>{1.097, 2.0, 2.0}));

    // Constant luma 128: the white stretch one level above the black one.
    const video::Stretch flat = video::autoStretch(video::measurePicture(solid(QSize(64, 36), qRgb(128, 128, 128))));
    QCOMPARE(flat.black, 128);
    QCOMPARE(flat.white, 129);
    // White everywhere: the black stretch stops at 254.
    const video::Stretch white = video::autoStretch(video::measurePicture(solid(QSize(64, 36), qRgb(255, 255, 255))));
    QCOMPARE(white.black, 254);
    QCOMPARE(white.white, 255);
    // Luma over the full range.
    QImage ramp(256, 20, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 20; ++y)
            ramp.setPixel(x, y, qRgb(x, x, x));
    }
    const video::Stretch full = video::autoStretch(video::measurePicture(ramp));
    QCOMPARE(full.black, 1);
    QCOMPARE(full.white, 254);

    const auto balance
        = [](QRgb colour) { return video::autoWhiteBalance(video::measurePicture(solid(QSize(64, 36), colour))); };
    QCOMPARE(balance(qRgb(200, 100, 0)), (std::array<int, 3>{-100, 0, 100}));
    QCOMPARE(balance(qRgb(90, 90, 90)), (std::array<int, 3>{0, 0, 0}));
    // Means 0, 0, 1 give a grey of 1/3: the offsets round to 0, 0 and -1.
    QCOMPARE(balance(qRgb(0, 0, 1)), (std::array<int, 3>{0, 0, -1}));
}

void AnalysisFunctionsTest::sampling()
{
    // Step 1 below 540 pixels on the shorter side: every pixel counts.
    QCOMPARE(video::measurePicture(solid(QSize(100, 100), qRgb(1, 2, 3))).count, 10000);
    // 3840 by 2160: every eighth pixel of every eighth row.
    const video::PictureStats big = video::measurePicture(solid(QSize(3840, 2160), qRgb(1, 2, 3)));
    QCOMPARE(big.count, 480 * 270);
    QCOMPARE(big.histR[1], big.count);

    // Straight levels from premultiplied pixels; alpha below 128 is passed over.
    QImage half(2, 1, QImage::Format_ARGB32_Premultiplied);
    half.setPixel(0, 0, qRgba(100, 50, 0, 128));
    half.setPixel(1, 0, qRgba(60, 60, 60, 127));
    const video::PictureStats s = video::measurePicture(half);
    QCOMPARE(s.count, 1);
    QCOMPARE(s.histR[199], 1); // 100 * 255 / 128
    QCOMPARE(s.histG[99], 1); // 50 * 255 / 128
    QCOMPARE(s.sumR, 199.0);
    // Luma 0.2126 * 199 + 0.7152 * 99 = 113.1...
    QCOMPARE(s.histY[113], 1);

    QCOMPARE(video::measurePicture(QImage()).count, 0);
}

void AnalysisFunctionsTest::sameFiguresFromEveryFormat_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("ARGB32 premultiplied") << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("ARGB32") << QImage::Format_ARGB32;
    QTest::newRow("RGB32") << QImage::Format_RGB32;
    QTest::newRow("RGB888") << QImage::Format_RGB888;
    QTest::newRow("BGR888") << QImage::Format_BGR888;
    QTest::newRow("RGB16") << QImage::Format_RGB16;
    QTest::newRow("ARGB8565") << QImage::Format_ARGB8565_Premultiplied;
    QTest::newRow("RGBA8888") << QImage::Format_RGBA8888;
    QTest::newRow("A2RGB30") << QImage::Format_A2RGB30_Premultiplied;
    QTest::newRow("Grayscale8") << QImage::Format_Grayscale8;
    QTest::newRow("Grayscale16") << QImage::Format_Grayscale16;
    QTest::newRow("Alpha8") << QImage::Format_Alpha8;
    QTest::newRow("Indexed8") << QImage::Format_Indexed8;
    QTest::newRow("Mono") << QImage::Format_Mono;
    QTest::newRow("RGBA64") << QImage::Format_RGBA64;
    QTest::newRow("RGBA16FPx4") << QImage::Format_RGBA16FPx4;
    QTest::newRow("RGBA32FPx4") << QImage::Format_RGBA32FPx4_Premultiplied;
    QTest::newRow("RGBA32FPx4 straight") << QImage::Format_RGBA32FPx4;
    QTest::newRow("RGBX32FPx4") << QImage::Format_RGBX32FPx4;
}

// Only the sampled pixels are converted; the figures are those of the whole
// picture converted first.
void AnalysisFunctionsTest::sameFiguresFromEveryFormat()
{
    QFETCH(QImage::Format, format);
    // 1100 by 820: step 3, with a last row and column that are not multiples
    // of it; the key's step is 6.
    const QImage picture = busyPicture(QSize(1100, 820)).convertToFormat(format);
    const video::PictureStats stats = video::measurePicture(picture);
    QVERIFY(stats.count > 0);
    QVERIFY(stats == referenceStats(picture));
    QCOMPARE(video::borderKeyColour(picture), referenceKeyColour(picture));
}

void AnalysisFunctionsTest::floatPixelsRoundAsQtConverts_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("straight") << QImage::Format_RGBA32FPx4;
    QTest::newRow("premultiplied") << QImage::Format_RGBA32FPx4_Premultiplied;
    QTest::newRow("RGBX, stored alpha kept") << QImage::Format_RGBX32FPx4;
}

// Float pixels are read without Qt's conversion: the figures still match it
// on values outside 0..1, infinities, not-a-number, the alpha thresholds and
// exact halves between two levels (Qt rounds them up, not to even).
void AnalysisFunctionsTest::floatPixelsRoundAsQtConverts()
{
    QFETCH(QImage::Format, format);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::vector<float> values = {-1.0f,       -0.0f, 0.0f,  1e-40f, 1.0f / 255.0f, 0.5f, 1.0f, 2.0f,
                                 kInf,        -kInf, std::numeric_limits<float>::quiet_NaN(),
                                 std::nextafter(1.0f, 0.0f), std::nextafter(1.0f, 2.0f)};
    // Just below, at and just above the alpha thresholds 128 and 200.
    for (const float level : {127.5f, 199.5f}) {
        const float at = level / 255.0f;
        values.insert(values.end(), {std::nextafter(at, 0.0f), at, std::nextafter(at, 1.0f)});
    }
    // Values whose scaled level is exactly a half above an even level.
    int halves = 0;
    for (int level = 0; level < 255; level += 2) {
        const float wanted = float(level) + 0.5f;
        for (float v = std::nextafter(wanted / 255.0f, 0.0f); v * 255.0f <= wanted; v = std::nextafter(v, 1.0f)) {
            if (v * 255.0f == wanted) {
                values.push_back(v);
                ++halves;
                break;
            }
        }
    }
    QVERIFY(halves > 20);

    // Every value as alpha (one row each) under every value in each colour
    // channel, shifted per channel; small enough that every pixel is a sample.
    const int n = int(values.size());
    QImage picture(n, n, format);
    for (int y = 0; y < n; ++y) {
        auto* row = reinterpret_cast<float*>(picture.scanLine(y));
        for (int x = 0; x < n; ++x) {
            row[4 * x] = values[std::size_t(x)];
            row[4 * x + 1] = values[std::size_t((x + y) % n)];
            row[4 * x + 2] = values[std::size_t((x + 2 * y + 1) % n)];
            row[4 * x + 3] = values[std::size_t(y)];
        }
    }
    const video::PictureStats stats = video::measurePicture(picture);
    QVERIFY(stats.count > n);
    QVERIFY(stats == referenceStats(picture));
    QCOMPARE(video::borderKeyColour(picture), referenceKeyColour(picture));
}

void AnalysisFunctionsTest::medianIsTheUpperMiddle()
{
    QCOMPARE(video::medianOf({4, 1, 3, 2}), 3);
    QCOMPARE(video::medianOf({5, 9, 1}), 5);
    QCOMPARE(video::medianOf({7}), 7);
    QCOMPARE(video::medianOf({}), 0);
}

void AnalysisFunctionsTest::keyColourFromTheBorder()
{
    // A green screen around a red subject, with a few stray border pixels:
    // the median of each channel over the band.
    QImage screen = solid(QSize(320, 180), qRgb(20, 200, 40));
    {
        QPainter painter(&screen);
        painter.fillRect(QRect(40, 30, 240, 120), Qt::red);
        painter.fillRect(QRect(0, 0, 3, 3), Qt::white);
    }
    QCOMPARE(video::borderKeyColour(screen), QColor(20, 200, 40));

    // A 100-pixel-high picture has a band of 5: a transparent ring of 5
    // pixels around red leaves no sample, so the key is pure green.
    QImage ringed(100, 100, QImage::Format_ARGB32_Premultiplied);
    ringed.fill(Qt::transparent);
    {
        QPainter painter(&ringed);
        painter.fillRect(QRect(5, 5, 90, 90), Qt::red);
    }
    QCOMPARE(video::borderKeyColour(ringed), QColor(0, 255, 0));
    // The band is measured on the height on all four sides: a wide picture
    // 40 high has a band of 2, red from column 2 on is not in it.
    QImage wide = solid(QSize(400, 40), qRgb(255, 0, 0));
    {
        QPainter painter(&wide);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(0, 0, 400, 2), Qt::transparent);
        painter.fillRect(QRect(0, 38, 400, 2), Qt::transparent);
        painter.fillRect(QRect(0, 0, 2, 40), Qt::transparent);
        painter.fillRect(QRect(398, 0, 2, 40), Qt::transparent);
    }
    QCOMPARE(video::borderKeyColour(wide), QColor(0, 255, 0));
    // Below alpha 200 a pixel does not count; from 200 on it counts straight.
    QCOMPARE(video::borderKeyColour(solid(QSize(40, 40), qRgba(255, 0, 0, 199))), QColor(0, 255, 0));
    QCOMPARE(video::borderKeyColour(solid(QSize(40, 40), qRgba(0, 0, 255, 200))).blue(), 255);
}

void AnalysisFunctionsTest::correctionAuto()
{
    PictureDesk d;
    d.pictures[d.c] = spreadPicture();
    ColourCorrection& cc = d.item(d.c).video.colourCorrection;
    cc.gamma = {0.2, 0.2, 0.2, 0.2};
    cc.enabled = false;
    const quint64 state = d.engine.stateRevision();
    QVERIFY(d.call(QStringLiteral("ColourCorrectionAuto"), QStringLiteral("3"), QStringLiteral("ignored")).ok);
    QCOMPARE(d.engine.stateRevision(), state + 1);
    QCOMPARE(cc.lift, (ColourCorrection::Channels{-0.071, 0.0, -1.0, -0.5}));
    QCOMPARE(cc.gain, (ColourCorrection::Channels{1.097, 2.0, 2.0, 1.5485}));
    QCOMPARE(cc.gamma, (ColourCorrection::Channels{0.2, 0.2, 0.2, 0.2}));
    QVERIFY(!cc.enabled);

    // The American name is the same function; the preview input by default.
    d.pictures[d.b] = spreadPicture();
    QVERIFY(d.call(QStringLiteral("ColorCorrectionAuto")).ok);
    QCOMPARE(d.item(d.b).video.colourCorrection.lift, cc.lift);
    QCOMPARE(d.call(QStringLiteral("ColourCorrectionAuto"), QStringLiteral("9")).message,
             QStringLiteral("Input not found: 9"));
}

void AnalysisFunctionsTest::adjustAuto()
{
    PictureDesk d;
    d.pictures[d.b] = solid(QSize(64, 36), qRgb(128, 128, 128));
    ColourAdjust& adjust = d.item(d.b).video.adjust;
    adjust.red = 5;
    QVERIFY(d.call(QStringLiteral("ColourAdjustAuto")).ok);
    QCOMPARE(adjust, (ColourAdjust{5, 0, 0, 0, 128, 129, 255, false, false}));
}

void AnalysisFunctionsTest::whiteBalance()
{
    PictureDesk d;
    d.pictures[d.a] = solid(QSize(64, 36), qRgb(200, 100, 0));
    ColourAdjust& adjust = d.item(d.a).video.adjust;
    adjust.saturation = 20;
    QVERIFY(d.call(QStringLiteral("ColourAdjustAutoWhiteBalance"), QStringLiteral("-1")).ok);
    QCOMPARE(adjust, (ColourAdjust{-100, 0, 100, 20, 0, 255, 255, false, false}));
}

void AnalysisFunctionsTest::keyAutoChroma()
{
    PictureDesk d;
    QImage screen = solid(QSize(320, 180), qRgb(20, 200, 40));
    {
        QPainter painter(&screen);
        painter.fillRect(QRect(40, 30, 240, 120), Qt::red);
    }
    d.pictures[d.b] = screen;
    ColourKey& key = d.item(d.b).video.key;
    key.lumaKey = 30;
    key.keyFillInput = d.c;

    // The strength is read before the input: a bad one wins over a missing input.
    for (const char* value : {"0", "4", "strong", ""}) {
        QCOMPARE(d.call(QStringLiteral("ColourKeyAutoChroma"), QStringLiteral("99"), QLatin1String(value)).message,
                 QStringLiteral("Value must be 1, 2 or 3."));
    }
    QCOMPARE(d.asked, 0);

    QVERIFY(d.call(QStringLiteral("ColourKeyAutoChroma"), QString(), QStringLiteral(" 2 ")).ok);
    QCOMPARE(key, (ColourKey{true, QColor(20, 200, 40), 60, 60, 60, 40, true, 50, true, 1, 30, d.c}));
    QVERIFY(d.call(QStringLiteral("ColourKeyAutoChroma"), QString(), QStringLiteral("1")).ok);
    QCOMPARE(key, (ColourKey{true, QColor(20, 200, 40), 40, 40, 40, 25, true, 30, true, 0, 30, d.c}));
    QVERIFY(d.call(QStringLiteral("ColourKeyAutoChroma"), QString(), QStringLiteral("3")).ok);
    QCOMPARE(key, (ColourKey{true, QColor(20, 200, 40), 80, 80, 80, 55, true, 70, true, 2, 30, d.c}));

    // A transparent border still succeeds, with pure green.
    d.pictures[d.c] = solid(QSize(64, 36), qRgba(0, 0, 0, 0));
    QVERIFY(d.call(QStringLiteral("ColourKeyAutoChroma"), QStringLiteral("C"), QStringLiteral("2")).ok);
    QCOMPARE(d.item(d.c).video.key.colour, QColor(0, 255, 0));
    QVERIFY(d.item(d.c).video.key.enabled);
}

// A missing picture (no callback, or none for the input) and a transparent
// one fail with their messages, naming the input's number, and change nothing.
void AnalysisFunctionsTest::missingOrTransparentPicture()
{
    const QString missing = QStringLiteral("No picture to analyse for input 2.");
    const QString transparent = QStringLiteral("Input 2 has no opaque picture to analyse.");
    const struct {
        const char* function;
        const char* value;
        QString whenTransparent;
    } cases[] = {
        {"ColourCorrectionAuto", "", transparent}, {"ColorCorrectionAuto", "", transparent},
        {"ColourAdjustAuto", "", missing},         {"ColourAdjustAutoWhiteBalance", "", missing},
        {"ColourKeyAutoChroma", "2", QString()}, // succeeds with pure green
    };
    for (const bool withCallback : {false, true}) {
        PictureDesk d;
        if (!withCallback)
            d.engine.area<video::VideoArea>()->setInputPicture({});
        const InputVideo before = d.item(d.b).video;
        const quint64 state = d.engine.stateRevision();
        for (const auto& c : cases) {
            const FunctionResult r = d.call(QLatin1String(c.function), QString(), QLatin1String(c.value));
            QCOMPARE(r.message, missing);
            QVERIFY(!r.ok);
        }
        QCOMPARE(d.item(d.b).video, before);
        QCOMPARE(d.engine.stateRevision(), state);
        QCOMPARE(d.asked, withCallback ? int(std::size(cases)) : 0);
    }

    PictureDesk d;
    // Alpha 127 everywhere but for 15 opaque pixels: too few samples.
    QImage image = solid(QSize(64, 36), qRgba(10, 20, 30, 127));
    for (int x = 0; x < 15; ++x)
        image.setPixel(x, 0, qRgb(200, 200, 200));
    d.pictures[d.b] = image;
    const InputVideo before = d.item(d.b).video;
    for (const auto& c : cases) {
        if (c.whenTransparent.isEmpty())
            continue;
        QCOMPARE(d.call(QLatin1String(c.function), QString(), QLatin1String(c.value)).message, c.whenTransparent);
    }
    QCOMPARE(d.item(d.b).video, before);
    // Sixteen are enough.
    image.setPixel(15, 0, qRgb(200, 200, 200));
    d.pictures[d.b] = image;
    QVERIFY(d.call(QStringLiteral("ColourAdjustAuto")).ok);
    QCOMPARE(d.item(d.b).video.adjust.blackStretch, 200);
}

QTEST_GUILESS_MAIN(AnalysisFunctionsTest)
#include "tst_analysisfunctions.moc"
