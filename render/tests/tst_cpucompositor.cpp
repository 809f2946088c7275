#include "render/cpucompositor.h"

#include "engine/engine.h"
#include "platform/lowpriority.h"
#include "render/compose.h"
#include "render/cpudraw.h"
#include "render/mediacache.h"
#include "render/opaquepictures.h"
#include "render/renderengine.h"
#include "video/cpublend.h"
#include "video/cpupictures.h"
#include "video/tests/fakeframesource.h"

#include <QPainter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace tolv;
using tolv::test::FakeFrameSource;
using tolv::test::solid;

namespace {

const QUuid kRed = QUuid::createUuid();
const QUuid kBlue = QUuid::createUuid();
const QUuid kHalves = QUuid::createUuid();  // left half white, right half green
const QUuid kMix1 = QUuid::createUuid();
const QUuid kMix2 = QUuid::createUuid();
const QUuid kUnknown = QUuid::createUuid();
const QSize kSize(64, 36);

#define COMPARE_PIXEL(actual, expected) COMPARE_PIXEL_WITHIN(actual, expected, 1)

struct Rig {
    Rig()
    {
        frames.set(kRed, solid(kSize, Qt::red));
        frames.set(kBlue, solid(kSize, Qt::blue));
        QImage halves = solid(kSize, Qt::green);
        for (int y = 0; y < kSize.height(); ++y)
            for (int x = 0; x < kSize.width() / 2; ++x)
                halves.setPixel(x, y, qRgb(255, 255, 255));
        frames.set(kHalves, halves);
    }
    QRgb programme(int x, int y) const { return compositor.busImage(Bus::Programme)->pixel(x, y); }

    FakeFrameSource frames;
    CpuCompositor compositor{frames, kSize};
};

Scene showing(const QUuid& base)
{
    Scene scene;
    scene.base = base;
    return scene;
}

// A layer of the input, fully in, placed at rect.
SceneLayer fullyIn(const QUuid& input, const QRectF& rect)
{
    SceneLayer layer;
    layer.input = input;
    layer.progress = 1.0;
    layer.rect = rect;
    return layer;
}

// A fine checker over a two-way gradient, different for every seed: a sample
// taken half a pixel off, or blended with the wrong weight, shows at once.
// With `holes`, a third of the cells is transparent and the rest partly so.
QImage patterned(QSize size, int seed, bool holes = false)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int cell = (x / 7 + y / 5 + seed) % 3;
            const int r = (x * 255 / std::max(size.width() - 1, 1) + seed * 40) % 256;
            const int g = (y * 255 / std::max(size.height() - 1, 1) + seed * 90) % 256;
            const int b = cell == 0 ? 255 : cell == 1 ? 30 : (x + y) % 256;
            int a = 255;
            if (holes)
                a = cell == 0 ? 0 : cell == 1 ? 160 : 255;
            row[x] = qPremultiply(qRgba(r, g, b, a));
        }
    }
    return image;
}

// The reference: the draw items of a scene painted one by one with QPainter
// (CpuDraw::paintItem, the compositor's drawing of every item before it drew
// in bands), each picture mapped onto its quadrilateral with smooth
// sampling. The compositor must give this picture within one step per
// channel.
QImage painted(const Scene& scene, const FrameSource& frames, QSize size,
               QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    video::CpuPictures pictures(frames);
    QImage image(size, format);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const fx::DrawItem& item : fx::compose(scene, double(size.width()) / std::max(size.height(), 1))) {
        QImage picture;
        if (!item.input.isNull()) {
            const QImage* found = pictures.picture(item.input, scene.looks, scene.mirrored, size);
            picture = found ? *found : frames.frame(item.input);
        }
        CpuDraw::paintItem(painter, item, picture, size);
    }
    painter.end();
    return image;
}

// An overlay of the usual kind: transparent but for an opaque bar and a
// translucent band, both patterned.
QImage lowerThird(QSize size, int seed)
{
    QImage image = patterned(size, seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const bool bar = y > size.height() * 3 / 4 && x > size.width() / 10 && x < size.width() * 7 / 10;
            const bool band = y > size.height() / 10 && y < size.height() / 5;
            if (bar)
                continue;
            row[x] = band ? qPremultiply(qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), 120)) : 0u;
        }
    }
    return image;
}

// The pictures of the painter comparisons, made once.
const QImage& testPicture(QSize size, int seed, bool holes = false)
{
    static QHash<QString, QImage> made;
    const QString key = QStringLiteral("%1x%2/%3/%4").arg(size.width()).arg(size.height()).arg(seed).arg(holes);
    auto it = made.find(key);
    if (it == made.end())
        it = made.insert(key, patterned(size, seed, holes));
    return it.value();
}

// The largest difference of any channel between two pictures of one size,
// and how many pixels differ at all.
struct Difference {
    int largest = 0;
    qsizetype pixels = 0;
    QPoint where;
};

Difference difference(const QImage& a, const QImage& b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (ra[x] == rb[x])
                continue;
            ++d.pixels;
            const int most = std::max({std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                                       std::abs(qBlue(ra[x]) - qBlue(rb[x])), std::abs(qAlpha(ra[x]) - qAlpha(rb[x]))});
            if (most > d.largest) {
                d.largest = most;
                d.where = QPoint(x, y);
            }
        }
    }
    return d;
}

// One bilinear sample the way Qt's raster engine takes it: the two rows
// blended with an 8-bit weight and rounded down, then the two columns.
QRgb samplePixel(QRgb tl, QRgb tr, QRgb bl, QRgb br, int dx, int dy)
{
    const auto channel = [&](int shift) {
        const auto at = [shift](QRgb p) { return int((p >> shift) & 0xffu); };
        const int l = (at(tl) * (256 - dy) + at(bl) * dy) >> 8;
        const int r = (at(tr) * (256 - dy) + at(br) * dy) >> 8;
        return QRgb(((l * (256 - dx) + r * dx) >> 8) & 0xff) << shift;
    };
    return channel(0) | channel(8) | channel(16) | channel(24);
}

// The pixel (column, row) of a sample, its neighbours clamped to the part
// [left, right) x [top, bottom) of `picture`.
QRgb clampedSample(const QImage& picture, int column, int row, int dx, int dy, const QRect& part)
{
    const int c0 = std::clamp(column, part.left(), part.right());
    const int c1 = column < part.left() || column >= part.right() ? c0 : column + 1;
    const int r0 = std::clamp(row, part.top(), part.bottom());
    const int r1 = row < part.top() || row >= part.bottom() ? r0 : row + 1;
    const auto at = [&](int x, int y) { return reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x]; };
    return samplePixel(at(c0, r0), at(c1, r0), at(c0, r1), at(c1, r1), dx, dy);
}

} // namespace

class TestCpuCompositor : public QObject {
    Q_OBJECT

private slots:
    void interface();
    void emptySceneIsBlack();
    void framePublishedAfterRender();
    void fadeMixesHalfOfEach();
    void wholeInputHandedOnAlone_data();
    void wholeInputHandedOnAlone();
    void wholeOpaquePictureSharedNotDrawn();
    void rgbaCopySkippedOnlyWhenNotWanted();
    void additiveFadeBelowFullOpacity();
    void unknownInputDrawsNothing();
    void layerWithBorderAndCrop();
    void fadeToBlack_data();
    void fadeToBlack();
    void looksReachThePictures();
    void mixInputs();
    void mixesComposedBeforeDirectDrawing();
    void degenerateItemDrawsNothing();
    void redrawsOnlyOnChange();
    void previewDrawnAgainOnlyWhenItChanged();
    void programmeNeverWaitsForThePreview();
    void effectsMatchThePainter_data();
    void effectsMatchThePainter();
    void repeatedPicturesFollowTheirChanges();
    void aPlayingInsetKeepsItsSamplesInMemoryItHas();
    void scaledRowsMatchOneSampleAtATime_data();
    void scaledRowsMatchOneSampleAtATime();
    void scaledPictures();
    void perspectiveRowsMatchOneSampleAtATime();
    void sourceOverMatchesThePainter();
    void callingThreadDrawsThePoolsPixels();
    void baseRowsOutsideTheRestAreThePicture_data();
    void baseRowsOutsideTheRestAreThePicture();
    void framesNameTheirBase();
};

void TestCpuCompositor::interface()
{
    Rig rig;
    CpuCompositor& c = rig.compositor;
    QCOMPARE(c.name(), QStringLiteral("CPU (QPainter)"));
    QVERIFY(!c.isGpu());
    QVERIFY(c.busImage(Bus::Programme) != c.busImage(Bus::Preview));
    QCOMPARE(c.busImage(Bus(7)), c.busImage(Bus::Preview));
    QCOMPARE(c.busImage(Bus::Programme)->size(), kSize);
    QCOMPARE(c.busImage(Bus::Programme)->format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(c.busImage(Bus::Preview)->pixel(3, 3), qRgb(0, 0, 0));
    QVERIFY(!c.createMonitorWindow(Bus::Programme));
    QVERIFY(c.thumbnail(kRed).isNull());
    QCOMPARE(c.thumbnailRevision(), 0u);
    const GpuStats stats = c.gpuStats();
    QCOMPARE(stats.gpuMs, -1.0);
    QCOMPARE(stats.memoryUsed, -1);
    QCOMPARE(stats.memoryBudget, -1);
    QVERIFY(stats.deviceName.isEmpty());
    QCOMPARE(stats.frames, 0u);
}

void TestCpuCompositor::emptySceneIsBlack()
{
    Rig rig;
    rig.compositor.render(showing(kRed), showing(kBlue), 1, 0);
    rig.compositor.finishFrame();
    QList<CpuFrame> frames;
    rig.compositor.setProgramFrameCallback([&](const CpuFrame& frame) { frames.append(frame); });
    rig.compositor.render(Scene(), Scene(), 42, 777);
    rig.compositor.finishFrame();
    QCOMPARE(rig.programme(10, 10), qRgb(0, 0, 0));
    QCOMPARE(rig.compositor.busImage(Bus::Preview)->pixel(10, 10), qRgb(0, 0, 0));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].frameNumber, 42u);
    QCOMPARE(frames[0].timeNs, 777);
    QCOMPARE(frames[0].image.format(), QImage::Format_RGBA8888_Premultiplied);
    QCOMPARE(frames[0].image.size(), kSize);
    QCOMPARE(frames[0].image.pixel(5, 5), qRgb(0, 0, 0));
    // An empty callback removes the receiver.
    rig.compositor.setProgramFrameCallback({});
    rig.compositor.render(Scene(), Scene(), 43, 0);
    rig.compositor.finishFrame();
    QCOMPARE(frames.size(), 1);
}

void TestCpuCompositor::framePublishedAfterRender()
{
    // render only starts the frame: the bus pictures and the receiver get it
    // from the next collect, finish or render, with its own number and time,
    // drawn from what the source held when render was called.
    Rig rig;
    QList<CpuFrame> frames;
    rig.compositor.setProgramFrameCallback([&](const CpuFrame& frame) { frames.append(frame); });
    QCOMPARE(rig.compositor.busImage(Bus::Preview)->pixel(5, 5), qRgb(0, 0, 0));
    rig.compositor.render(showing(kRed), showing(kBlue), 1, 100);
    rig.frames.set(kRed, solid(kSize, Qt::green));
    QVERIFY(rig.compositor.frameInFlight());
    QCOMPARE(rig.programme(5, 5), qRgb(0, 0, 0));
    QCOMPARE(rig.compositor.busImage(Bus::Preview)->pixel(5, 5), qRgb(0, 0, 0));
    QVERIFY(frames.isEmpty());
    bool published = false;
    QTRY_VERIFY((published = published || rig.compositor.collectFrame()));
    QVERIFY(!rig.compositor.frameInFlight());
    QCOMPARE(rig.programme(5, 5), qRgb(255, 0, 0));
    // The preview, drawn apart from the frame's pictures, comes with a
    // later collect.
    const auto collectedPreview = [&rig] {
        rig.compositor.collectFrame();
        return rig.compositor.busImage(Bus::Preview)->pixel(5, 5);
    };
    QTRY_COMPARE(collectedPreview(), qRgb(0, 0, 255));
    QVERIFY(!rig.compositor.collectFrame());
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].frameNumber, 1u);
    QCOMPARE(frames[0].timeNs, 100);
    QCOMPARE(frames[0].image.pixel(5, 5), qRgb(255, 0, 0));
    QVERIFY(rig.compositor.gpuStats().drawMs >= 0.0);

    // A render with a frame in flight publishes that one first; each frame
    // handed on keeps its own picture.
    rig.compositor.render(showing(kRed), Scene(), 2, 200);
    rig.compositor.render(showing(kBlue), Scene(), 3, 300);
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames[1].frameNumber, 2u);
    QCOMPARE(rig.programme(5, 5), qRgb(0, 255, 0));
    rig.compositor.finishFrame();
    rig.compositor.finishFrame();
    QCOMPARE(frames.size(), 3);
    QCOMPARE(frames[2].frameNumber, 3u);
    QCOMPARE(frames[2].timeNs, 300);
    QCOMPARE(rig.programme(5, 5), qRgb(0, 0, 255));
    QCOMPARE(frames[1].image.pixel(5, 5), qRgb(0, 255, 0));
    QCOMPARE(frames[2].image.pixel(5, 5), qRgb(0, 0, 255));
}

void TestCpuCompositor::wholeInputHandedOnAlone_data()
{
    // What the programme shows, and whether the frame handed on names the
    // input's own picture as the whole of it (which lets an encoder take the
    // picture's decoded planes).
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<bool>("whole");
    QTest::newRow("one input alone") << showing(kRed) << true;
    Scene layered = showing(kRed);
    layered.layers.append(fullyIn(kBlue, QRectF(0.5, 0.5, 0.5, 0.5)));
    QTest::newRow("a layer over it") << layered << false;
    Scene fading = showing(kRed);
    fading.target = kBlue;
    fading.progress = 0.5;
    fading.effect = QStringLiteral("Fade");
    QTest::newRow("a transition") << fading << false;
    Scene black = showing(kRed);
    black.fadeToBlack = 0.5;
    QTest::newRow("fading to black") << black << false;
    Scene mirrored = showing(kRed);
    mirrored.mirrored = {kRed};
    QTest::newRow("mirrored") << mirrored << false;
    Scene looked = showing(kRed);
    InputLook look;
    look.adjust.green = 255;
    looked.looks.insert(kRed, look);
    QTest::newRow("a look that changes pixels") << looked << false;
    QTest::newRow("a smaller picture scaled up") << showing(kUnknown) << false;
    QTest::newRow("nothing") << Scene() << false;
}

void TestCpuCompositor::wholeInputHandedOnAlone()
{
    QFETCH(Scene, scene);
    QFETCH(bool, whole);
    Rig rig;
    rig.frames.set(kUnknown, solid(QSize(32, 18), Qt::red));
    QList<CpuFrame> frames;
    rig.compositor.setProgramFrameCallback([&](const CpuFrame& frame) { frames.append(frame); });
    rig.compositor.render(scene, Scene(), 1, 0);
    rig.compositor.finishFrame();
    QCOMPARE(frames.size(), 1);
    // Only the source's own picture counts: a picture the look made is a
    // different one.
    const bool named = !frames[0].whole.isNull() && frames[0].whole.cacheKey() == rig.frames.frame(kRed).cacheKey();
    QCOMPARE(named, whole);
    if (whole)
        QCOMPARE(frames[0].image.pixel(5, 5), qRgb(255, 0, 0));
}

void TestCpuCompositor::wholeOpaquePictureSharedNotDrawn()
{
    // An opaque picture shown whole is the programme itself (no drawing);
    // one with a translucent pixel is drawn onto black as before. Frames
    // drawn after a shared one never write into the input's picture.
    Rig rig;
    QImage translucent = solid(kSize, Qt::red);
    translucent.setPixel(3, 2, qRgba(100, 0, 0, 128)); // premultiplied
    rig.frames.set(kUnknown, translucent);
    const QImage red = rig.frames.frame(kRed);
    QList<CpuFrame> frames;
    rig.compositor.setProgramFrameCallback([&](const CpuFrame& frame) { frames.append(frame); });
    Scene layered = showing(kRed);
    layered.layers.append(fullyIn(kBlue, QRectF(0.5, 0.5, 0.5, 0.5)));
    const QList<Scene> scenes = {showing(kRed), showing(kRed), layered, layered, showing(kUnknown), showing(kRed)};
    for (qsizetype i = 0; i < scenes.size(); ++i) {
        rig.compositor.render(scenes[i], Scene(), quint64(i + 1), 0);
        rig.compositor.finishFrame();
        const QImage& programme = *rig.compositor.busImage(Bus::Programme);
        const CpuFrame& frame = frames.last();
        QCOMPARE(frame.frameNumber, quint64(i + 1));
        const bool alone = scenes[i] == showing(kRed);
        QCOMPARE(programme.constBits() == red.constBits(), alone);
        QCOMPARE(programme.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(frame.image.format(), QImage::Format_RGBA8888_Premultiplied);
        // The programme and its RGBA copy agree everywhere.
        QCOMPARE(frame.image.convertToFormat(QImage::Format_ARGB32_Premultiplied), programme);
        if (alone)
            QCOMPARE(programme, red);
        else if (scenes[i] == layered)
            QCOMPARE(programme.pixel(kSize.width() - 2, kSize.height() - 2), qRgb(0, 0, 255));
    }
    // The translucent pixel drawn onto black, the picture not shared.
    QCOMPARE(frames[4].image.pixel(3, 2), qRgb(100, 0, 0));
    // The programme is not that picture then: an encoder must not take it
    // (nor its decoded planes) for the frame.
    QVERIFY(frames[4].whole.isNull());
    QVERIFY(frames[4].base.isNull());
    // The input's own pictures stayed what they were.
    QCOMPARE(rig.frames.frame(kRed), solid(kSize, Qt::red));
    QCOMPARE(rig.frames.frame(kUnknown).pixel(3, 2), qRgba(100, 0, 0, 128));
}

void TestCpuCompositor::rgbaCopySkippedOnlyWhenNotWanted()
{
    // The same scenes drawn with the RGBA copy wanted and not: without it no
    // frame comes with image (no copy made), its argb is the picture the
    // copy would have shown, and a frame that is an opaque picture shown
    // whole is still that picture; every frame a receiver wants the copy of
    // has exactly the copy it has with the copy wanted, also when the
    // receiver asks while the frame is being drawn.
    QImage noise(kSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 71) & 255, (x * y * 13 + 7) & 255));
    QImage translucent = noise;
    translucent.setPixel(3, 2, qRgba(100, 0, 0, 128));
    Scene layered = showing(kRed);
    layered.layers.append(fullyIn(kBlue, QRectF(0.5, 0.5, 0.5, 0.5)));
    const QList<Scene> scenes = {showing(kRed), layered, showing(kUnknown), showing(kRed)};
    const auto run = [&](bool wanted, bool askMidFrame) {
        Rig rig;
        rig.frames.set(kRed, noise);
        rig.frames.set(kUnknown, translucent);
        QList<CpuFrame> frames;
        QList<bool> shared;
        rig.compositor.setProgramFrameCallback([&](const CpuFrame& frame) { frames.append(frame); });
        for (qsizetype i = 0; i < scenes.size(); ++i) {
            rig.compositor.setRgbaCopyWanted(wanted);
            rig.compositor.render(scenes[i], Scene(), quint64(i + 1), 0);
            if (askMidFrame)
                rig.compositor.setRgbaCopyWanted(true);
            rig.compositor.finishFrame();
            shared.append(rig.compositor.busImage(Bus::Programme)->constBits() == rig.frames.frame(kRed).constBits());
        }
        return std::pair{frames, shared};
    };
    const auto [copied, copiedShared] = run(true, false);
    const auto [skipped, skippedShared] = run(false, false);
    const auto [asked, askedShared] = run(false, true);
    QCOMPARE(copied.size(), scenes.size());
    QCOMPARE(skipped.size(), scenes.size());
    QCOMPARE(asked.size(), scenes.size());
    for (qsizetype i = 0; i < scenes.size(); ++i) {
        const bool alone = scenes[i] == showing(kRed);
        QCOMPARE(copiedShared[i], alone);
        QCOMPARE(skippedShared[i], alone);
        QCOMPARE(askedShared[i], alone);
        QVERIFY(!copied[i].image.isNull());
        QCOMPARE(copied[i].image.format(), QImage::Format_RGBA8888_Premultiplied);
        QVERIFY(skipped[i].image.isNull());
        QCOMPARE(skipped[i].whole.cacheKey(), copied[i].whole.cacheKey());
        QCOMPARE(asked[i].image, copied[i].image);
        // Without the copy the compositor's own picture is the same frame.
        QCOMPARE(skipped[i].argb.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(skipped[i].argb, copied[i].image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(copied[i].argb, skipped[i].argb);
        if (alone) {
            QCOMPARE(skipped[i].whole, noise);
            QCOMPARE(skipped[i].argb.cacheKey(), skipped[i].whole.cacheKey());
        }
    }
    // The copy is the picture itself, red and blue swapped.
    QCOMPARE(copied[0].image.convertToFormat(QImage::Format_ARGB32_Premultiplied), noise);

    // A picture its maker marked opaque is taken as it is without being
    // read through (here a false mark, to show it is trusted); wanting the
    // copy checks every pixel again.
    Rig rig;
    rig.frames.set(kUnknown, translucent);
    const QImage marked = rig.frames.frame(kUnknown);
    markOpaque(marked.cacheKey());
    QList<CpuFrame> frames;
    rig.compositor.setProgramFrameCallback([&](const CpuFrame& frame) { frames.append(frame); });
    for (const bool wanted : {false, true}) {
        rig.compositor.setRgbaCopyWanted(wanted);
        rig.compositor.render(showing(kUnknown), Scene(), 1, 0);
        rig.compositor.finishFrame();
        QCOMPARE(rig.compositor.busImage(Bus::Programme)->constBits() == marked.constBits(), !wanted);
        QCOMPARE(frames.last().image.isNull(), !wanted);
    }
}

void TestCpuCompositor::fadeMixesHalfOfEach()
{
    Rig rig;
    Scene scene = showing(kRed);
    scene.target = kBlue;
    scene.progress = 0.5;
    scene.effect = QStringLiteral("Fade");
    rig.compositor.render(scene, showing(kBlue), 1, 0);
    rig.compositor.finishFrame();
    COMPARE_PIXEL(rig.programme(32, 18), qRgb(128, 0, 128));
    COMPARE_PIXEL(rig.programme(1, 1), qRgb(128, 0, 128));
    QCOMPARE(rig.compositor.busImage(Bus::Preview)->pixel(32, 18), qRgb(0, 0, 255));
}

void TestCpuCompositor::additiveFadeBelowFullOpacity()
{
    // Whatever the effect draws additively, both halves sum to the whole.
    Rig rig;
    for (const char* effect : {"Fade", "CrossZoom"}) {
        Scene scene = showing(kRed);
        scene.target = kRed;
        scene.progress = 0.3;
        scene.effect = QString::fromLatin1(effect);
        rig.compositor.render(scene, Scene(), 1, 0);
        rig.compositor.finishFrame();
        const QRgb centre = rig.programme(32, 18);
        QVERIFY2(qRed(centre) >= 250 && qGreen(centre) == 0, effect);
    }
}

void TestCpuCompositor::unknownInputDrawsNothing()
{
    Rig rig;
    Scene scene = showing(kRed);
    SceneLayer layer;
    layer.input = kUnknown;
    layer.progress = 1.0;
    scene.layers.append(layer);
    rig.compositor.render(scene, showing(kUnknown), 1, 0);
    rig.compositor.finishFrame();
    QCOMPARE(rig.programme(32, 18), qRgb(255, 0, 0));
    QCOMPARE(rig.compositor.busImage(Bus::Preview)->pixel(32, 18), qRgb(0, 0, 0));
}

void TestCpuCompositor::layerWithBorderAndCrop()
{
    // A layer in the top-right quarter showing the right half of its picture,
    // with a border around it.
    Rig rig;
    Scene scene = showing(kRed);
    SceneLayer layer;
    layer.input = kHalves;
    layer.progress = 1.0;
    layer.rect = QRectF(0.5, 0.0, 0.5, 0.5);
    layer.crop = QRectF(0.5, 0.0, 0.5, 1.0);
    layer.borderColour = Qt::yellow;
    layer.borderWidth = 60.0;  // two pixels of a 36-line frame
    scene.layers.append(layer);
    rig.compositor.render(scene, Scene(), 1, 0);
    rig.compositor.finishFrame();
    // Only the green half shows inside the layer's rectangle.
    QCOMPARE(rig.programme(36, 8), qRgb(0, 255, 0));
    QCOMPARE(rig.programme(60, 8), qRgb(0, 255, 0));
    // The border lies outside the rectangle: left of it and below it.
    COMPARE_PIXEL(rig.programme(31, 8), qRgb(255, 255, 0));
    COMPARE_PIXEL(rig.programme(48, 18), qRgb(255, 255, 0));
    QCOMPARE(rig.programme(28, 8), qRgb(255, 0, 0));
    QCOMPARE(rig.programme(48, 22), qRgb(255, 0, 0));
    QCOMPARE(rig.programme(10, 30), qRgb(255, 0, 0));
}

void TestCpuCompositor::fadeToBlack_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("none") << 0.0 << qRgb(255, 0, 0);
    QTest::newRow("half") << 0.5 << qRgb(127, 0, 0);
    QTest::newRow("full") << 1.0 << qRgb(0, 0, 0);
}

void TestCpuCompositor::fadeToBlack()
{
    QFETCH(double, level);
    QFETCH(QRgb, expected);
    Rig rig;
    Scene scene = showing(kRed);
    scene.fadeToBlack = level;
    rig.compositor.render(scene, showing(kRed), 1, 0);
    rig.compositor.finishFrame();
    COMPARE_PIXEL(rig.programme(20, 20), expected);
    // The fade is the programme's own; the preview is untouched.
    QCOMPARE(rig.compositor.busImage(Bus::Preview)->pixel(20, 20), qRgb(255, 0, 0));
}

void TestCpuCompositor::looksReachThePictures()
{
    // The scene's looks go through the per-input picture stage; mirrored
    // inputs are mirrored by the draw items.
    Rig rig;
    Scene scene = showing(kRed);
    InputLook look;
    look.adjust.green = 255;
    scene.looks.insert(kRed, look);
    Scene mirrored = showing(kHalves);
    mirrored.mirrored = {kHalves};
    rig.compositor.render(scene, mirrored, 1, 0);
    rig.compositor.finishFrame();
    QCOMPARE(rig.programme(20, 20), qRgb(255, 255, 0));
    QCOMPARE(rig.compositor.busImage(Bus::Preview)->pixel(2, 20), qRgb(0, 255, 0));
    QCOMPARE(rig.compositor.busImage(Bus::Preview)->pixel(61, 20), qRgb(255, 255, 255));
}

void TestCpuCompositor::mixInputs()
{
    Rig rig;
    Scene programme = showing(kMix1);
    programme.mixes = {SceneMix{kMix1, kRed, QUuid(), 0.0, QString()},
                       SceneMix{kMix2, kRed, kBlue, 0.5, QStringLiteral("Fade")}};
    SceneLayer layer;
    layer.input = kBlue;
    layer.progress = 1.0;
    layer.rect = QRectF(0.0, 0.0, 0.5, 1.0);
    programme.mixLayers.insert(kMix1, {layer});
    SceneLayer second;
    second.input = kMix2;
    second.progress = 1.0;
    second.rect = QRectF(0.5, 0.5, 0.5, 0.5);
    programme.layers = {second};
    // The preview's own mixes are not composed.
    Scene preview = showing(kUnknown);
    preview.mixes = {SceneMix{kUnknown, kRed, QUuid(), 0.0, QString()}};
    rig.compositor.render(programme, preview, 1, 0);
    rig.compositor.finishFrame();

    const CpuMixFrames& mixes = rig.compositor.mixFrames();
    QVERIFY(mixes.frameRevision(kMix1) > CpuMixFrames::kFirstRevision);
    QCOMPARE(mixes.frameRevision(kMix2), mixes.frameRevision(kMix1) + 1);
    QCOMPARE(mixes.contentRect(kMix1), QRectF(0, 0, 1, 1));
    QVERIFY(mixes.changedSince(kRed, 0).isEmpty());
    QCOMPARE(mixes.frame(kMix1).size(), kSize);
    QVERIFY(!mixes.hasMixPicture(kUnknown));
    QCOMPARE(rig.compositor.busImage(Bus::Preview)->pixel(20, 20), qRgb(0, 0, 0));
    // Mix 1 shows red with its own blue layer on the left; mix 2 the fade.
    QCOMPARE(rig.programme(10, 5), qRgb(0, 0, 255));
    QCOMPARE(rig.programme(40, 5), qRgb(255, 0, 0));
    COMPARE_PIXEL(rig.programme(50, 30), qRgb(128, 0, 128));
    // The wrapped source still serves every other key.
    QCOMPARE(mixes.frameRevision(kRed), rig.frames.frameRevision(kRed));
    QCOMPARE(mixes.keys().size(), rig.frames.keys().size());

    // A mix input that leaves the programme falls back to the wrapped source.
    const quint64 before = mixes.frameRevision(kMix2);
    programme.mixes.removeLast();
    rig.compositor.render(programme, preview, 2, 0);
    rig.compositor.finishFrame();
    QVERIFY(!mixes.hasMixPicture(kMix2));
    QCOMPARE(mixes.frameRevision(kMix2), 0u);
    QVERIFY(mixes.frame(kMix2).isNull());
    QVERIFY(mixes.frameRevision(kMix1) > before);
}

void TestCpuCompositor::mixesComposedBeforeDirectDrawing()
{
    // Pictures drawn with renderScene alone (routes, tiles, snapshots) show
    // the Mix input once its scene was composed.
    Rig rig;
    Scene programme;
    programme.mixes = {SceneMix{kMix1, kBlue, QUuid(), 0.0, QString()}};
    rig.compositor.composeMixes(programme);
    QImage tile(16, 9, QImage::Format_ARGB32_Premultiplied);
    rig.compositor.renderScene(showing(kMix1), tile);
    QCOMPARE(tile.pixel(8, 4), qRgb(0, 0, 255));
}

void TestCpuCompositor::degenerateItemDrawsNothing()
{
    Rig rig;
    Scene scene = showing(kRed);
    SceneLayer layer;
    layer.input = kBlue;
    layer.progress = 1.0;
    layer.rect = QRectF(0.5, 0.5, 0.0, 0.0);
    scene.layers.append(layer);
    rig.compositor.render(scene, Scene(), 1, 0);
    rig.compositor.finishFrame();
    QCOMPARE(rig.programme(32, 18), qRgb(255, 0, 0));
}

void TestCpuCompositor::redrawsOnlyOnChange()
{
    const QUuid key = QUuid::createUuid();
    Engine engine;
    MediaCache cache(engine, kSize);
    CpuCompositor compositor(cache, kSize);
    RenderEngine render(engine, cache, compositor, 30.0);
    render.setSceneBuilders([key] { return showing(key); }, [] { return Scene(); });
    QSignalSpy rendered(&render, &RenderEngine::frameRendered);
    cache.setGraphicFrame(key, solid(kSize, Qt::red));
    render.start();
    compositor.finishFrame();
    QCOMPARE(rendered.count(), 1);
    QCOMPARE(compositor.busImage(Bus::Programme)->pixel(5, 5), qRgb(255, 0, 0));
    render.frameStep();
    render.frameStep();
    QCOMPARE(rendered.count(), 1);

    // A new picture in the cache is drawn at the next tick.
    cache.setGraphicFrame(key, solid(kSize, Qt::blue));
    render.frameStep();
    compositor.finishFrame();
    QCOMPARE(rendered.count(), 2);
    QCOMPARE(compositor.busImage(Bus::Programme)->pixel(5, 5), qRgb(0, 0, 255));

    // With a programme sink every tick draws.
    int frames = 0;
    const int id = render.addProgramSink([&](const CpuFrame&) { ++frames; });
    render.frameStep();
    compositor.finishFrame();
    render.frameStep();
    compositor.finishFrame();
    QCOMPARE(rendered.count(), 4);
    QCOMPARE(frames, 2);
    render.removeProgramSink(id);
    render.frameStep();
    QCOMPARE(rendered.count(), 4);
}

void TestCpuCompositor::previewDrawnAgainOnlyWhenItChanged()
{
    // A preview showing a picture in picture of the halves over blue.
    Rig rig;
    Scene preview = showing(kBlue);
    preview.layers = {fullyIn(kHalves, QRectF(0.25, 0.25, 0.5, 0.5))};
    Scene programme = showing(kRed);
    programme.target = kBlue;
    programme.effect = QStringLiteral("Fade");

    // While the programme moves and the preview stays, its picture is not
    // drawn again: it keeps its memory untouched.
    programme.progress = 0.2;
    rig.compositor.render(programme, preview, 1, 0);
    rig.compositor.finishFrame();
    const qint64 drawn = rig.compositor.busImage(Bus::Preview)->cacheKey();
    QCOMPARE(*rig.compositor.busImage(Bus::Preview), painted(preview, rig.frames, kSize));
    programme.progress = 0.6;
    rig.compositor.render(programme, preview, 2, 0);
    rig.compositor.finishFrame();
    QCOMPARE(rig.compositor.busImage(Bus::Preview)->cacheKey(), drawn);
    COMPARE_PIXEL(rig.programme(1, 1), qRgb(102, 0, 153));

    // A new picture of an input it shows, of an input it does not show (a
    // look's layer may show it), a changed scene, an input gone: each is
    // drawn, and drawn as a fresh compositor draws it.
    const QUuid other = QUuid::createUuid();
    const auto check = [&](int frame) {
        rig.compositor.render(programme, preview, quint64(frame), 0);
        rig.compositor.finishFrame();
        const QImage* image = rig.compositor.busImage(Bus::Preview);
        QVERIFY2(image->cacheKey() != drawn, qPrintable(QString::number(frame)));
        QCOMPARE(*image, painted(preview, rig.frames, kSize));
    };
    rig.frames.set(kHalves, patterned(kSize, 3));
    check(3);
    rig.frames.set(other, solid(kSize, Qt::green));
    check(4);
    preview.layers[0].rect = QRectF(0.5, 0.5, 0.5, 0.5);
    check(5);
    rig.frames.remove(kHalves);
    check(6);
}

void TestCpuCompositor::programmeNeverWaitsForThePreview()
{
    Rig rig;
    rig.compositor.render(showing(kRed), showing(kBlue), 1, 0);
    rig.compositor.finishFrame();
    QCOMPARE(rig.compositor.busImage(Bus::Preview)->pixel(5, 5), qRgb(0, 0, 255));

    // The preview's thread is held (a machine too busy for it): the
    // programme's frames go on and are published; the preview keeps its
    // last picture, a render does not start another one while it draws.
    QSemaphore held;
    QSemaphore release;
    rig.compositor.previewThread().start([&] {
        held.release();
        release.acquire();
    });
    QVERIFY(held.tryAcquire(1, 10000));
    // Publishes the frame in flight once it is drawn, as the next tick does.
    const auto publishNext = [&rig] {
        bool published = false;
        return QTest::qWaitFor([&] { return published = published || rig.compositor.collectFrame(); }, 10000);
    };
    rig.compositor.render(showing(kBlue), showing(kRed), 2, 0);
    QVERIFY(publishNext());
    QCOMPARE(rig.programme(5, 5), qRgb(0, 0, 255));
    rig.compositor.render(showing(kRed), showing(kHalves), 3, 0);
    QVERIFY(publishNext());
    QCOMPARE(rig.programme(5, 5), qRgb(255, 0, 0));
    QCOMPARE(rig.compositor.busImage(Bus::Preview)->pixel(5, 5), qRgb(0, 0, 255));

    // Let go, it draws what it was given; asked with nothing in flight, the
    // preview is what it shows by then.
    release.release();
    rig.compositor.finishFrame();
    QCOMPARE(*rig.compositor.busImage(Bus::Preview), painted(showing(kHalves), rig.frames, kSize));
}

void TestCpuCompositor::effectsMatchThePainter_data()
{
    // Every effect at several progress values, each with a transparent
    // full-frame overlay, a cropped picture-in-picture with a border brought
    // in by the same effect, a mirrored input and a fade to black. The
    // pictures come in several sizes, so that each picture is drawn 1:1,
    // enlarged and reduced by small and large factors.
    QTest::addColumn<QString>("effect");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QSize>("output");
    QTest::addColumn<QSize>("inset");
    QTest::addColumn<QImage::Format>("format");
    const QStringList effects{"Fade",        "Zoom",         "Wipe",          "Slide",         "Fly",
                              "CrossZoom",   "FlyRotate",    "Cube",          "CubeZoom",      "VerticalWipe",
                              "VerticalSlide", "Merge",      "WipeReverse",   "SlideReverse",  "VerticalWipeReverse",
                              "VerticalSlideReverse", "BarnDoor", "RollerDoor", "AlphaFade",   "Cut"};
    for (const QString& effect : effects) {
        for (const double progress : {0.2, 0.45, 0.5, 0.8}) {
            const QByteArray name = QStringLiteral("%1 %2").arg(effect).arg(progress).toUtf8();
            QTest::newRow(name.constData())
                << effect << progress << QSize(1920, 1080) << QSize(1280, 720) << QImage::Format_ARGB32_Premultiplied;
        }
        const QByteArray small = QStringLiteral("%1 0.3 small output").arg(effect).toUtf8();
        QTest::newRow(small.constData())
            << effect << 0.3 << QSize(622, 350) << QSize(3840, 2160) << QImage::Format_ARGB32_Premultiplied;
        // The pictures of outputs are RGBA.
        const QByteArray rgba = QStringLiteral("%1 0.6 RGBA output").arg(effect).toUtf8();
        QTest::newRow(rgba.constData())
            << effect << 0.6 << QSize(800, 450) << QSize(1280, 720) << QImage::Format_RGBA8888_Premultiplied;
    }
}

void TestCpuCompositor::effectsMatchThePainter()
{
    QFETCH(QString, effect);
    QFETCH(double, progress);
    QFETCH(QSize, output);
    QFETCH(QSize, inset);
    QFETCH(QImage::Format, format);
    const QUuid from = QUuid::createUuid(), to = QUuid::createUuid();
    const QUuid overlay = QUuid::createUuid(), pip = QUuid::createUuid();
    FakeFrameSource frames;
    frames.set(from, testPicture(QSize(1920, 1080), 1));
    frames.set(to, testPicture(QSize(1920, 1080), 2));
    frames.set(overlay, testPicture(QSize(1920, 1080), 3, true));
    frames.set(pip, testPicture(inset, 4));

    Scene scene = showing(from);
    scene.target = to;
    scene.progress = progress;
    scene.effect = effect;
    SceneLayer full;
    full.channel = 1;
    full.input = overlay;
    full.progress = 0.6;
    full.effect = QStringLiteral("Fade");
    SceneLayer inner;
    inner.channel = 2;
    inner.input = pip;
    inner.progress = progress;
    inner.effect = effect;
    inner.rect = QRectF(0.55, 0.08, 0.4, 0.32);
    inner.crop = QRectF(0.1, 0.05, 0.8, 0.9);
    inner.borderColour = QColor(250, 200, 20);
    inner.borderWidth = 6.0;
    scene.layers = {full, inner};
    scene.mirrored = {to};
    scene.fadeToBlack = 0.25;

    CpuCompositor compositor(frames, output);
    QImage image(output, format);
    compositor.renderScene(scene, image);
    QCOMPARE(image.format(), format);
    const auto check = [](const QImage& got, const QImage& expected) {
        const Difference d = difference(got, expected);
        // Rounding may move a channel by one step, never more.
        QVERIFY2(d.largest <= 1, qPrintable(QStringLiteral("%1 pixels differ, by %2 at (%3, %4)")
                                                .arg(d.pixels)
                                                .arg(d.largest)
                                                .arg(d.where.x())
                                                .arg(d.where.y())));
    };
    check(image, painted(scene, frames, output, format));
    if (format != QImage::Format_ARGB32_Premultiplied || progress != 0.45)
        return;
    // The programme frame handed on (RGBA, made while the programme is drawn).
    QImage handed;
    compositor.setProgramFrameCallback([&](const CpuFrame& frame) { handed = frame.image; });
    compositor.render(scene, Scene(), 1, 0);
    compositor.finishFrame();
    QCOMPARE(handed.format(), QImage::Format_RGBA8888_Premultiplied);
    check(handed, painted(scene, frames, output, QImage::Format_RGBA8888_Premultiplied));
    check(*compositor.busImage(Bus::Programme), image);
}

void TestCpuCompositor::repeatedPicturesFollowTheirChanges()
{
    // Pictures drawn the same way frame after frame (a scaled
    // picture-in-picture, a transparent full-frame overlay) are sampled or
    // mapped once and then only blended; a new picture of an input, a moved
    // layer or another opacity is drawn anew.
    const QUuid base = QUuid::createUuid(), pip = QUuid::createUuid(), overlay = QUuid::createUuid();
    FakeFrameSource frames;
    frames.set(base, testPicture(QSize(640, 360), 1));
    frames.set(pip, testPicture(QSize(640, 360), 2));
    frames.set(overlay, lowerThird(QSize(640, 360), 3));
    const QSize output(640, 360);
    CpuCompositor compositor(frames, output);
    Scene scene = showing(base);
    SceneLayer inner;
    inner.input = pip;
    inner.progress = 1.0;
    inner.rect = QRectF(0.52, 0.1, 0.41, 0.37);
    SceneLayer full;
    full.input = overlay;
    full.progress = 1.0;
    scene.layers = {inner, full};
    const auto check = [&](const char* step) {
        for (int frame = 0; frame < 3; ++frame) {
            QImage image(output, QImage::Format_ARGB32_Premultiplied);
            compositor.renderScene(scene, image);
            QVERIFY2(difference(image, painted(scene, frames, output)).largest == 0, step);
        }
    };
    check("first");
    frames.set(pip, testPicture(QSize(640, 360), 5));
    check("new inset picture");
    frames.set(overlay, lowerThird(QSize(640, 360), 6));
    check("new overlay picture");
    scene.layers[0].rect = QRectF(0.1, 0.5, 0.3, 0.45);
    check("moved");
    scene.layers[0].effect = scene.layers[1].effect = QStringLiteral("Fade");
    scene.layers[0].progress = scene.layers[1].progress = 0.5;
    check("half faded in");
    // The overlay alone, straight onto the black background.
    scene.base = overlay;
    scene.layers.clear();
    check("overlay as the base");
}

void TestCpuCompositor::aPlayingInsetKeepsItsSamplesInMemoryItHas()
{
    // A playing video scaled into a picture in picture: a new picture at
    // every tick, drawn by the programme and the preview call. Each keeps
    // its samples from the second call on, in the memory of the samples of
    // a picture gone before, not a new block each tick.
    const QUuid base = QUuid::createUuid(), pip = QUuid::createUuid();
    FakeFrameSource frames;
    frames.set(base, testPicture(QSize(640, 360), 1));
    const QSize output(640, 360);
    Scene scene = showing(base);
    SceneLayer inner;
    inner.input = pip;
    inner.progress = 1.0;
    inner.rect = QRectF(0.52, 0.1, 0.41, 0.37);
    scene.layers = {inner};
    CpuDraw draw;
    const auto lookup = [&](const QUuid& key) { return frames.frame(key); };
    const QList<fx::DrawItem> items = fx::compose(scene, double(output.width()) / output.height());
    for (int tick = 0; tick < 60; ++tick) {
        frames.set(pip, testPicture(QSize(640, 360), 2 + tick % 7));
        for (int call = 0; call < 2; ++call) {
            QImage image(output, QImage::Format_ARGB32_Premultiplied);
            draw.draw(image, items, lookup);
            if (tick % 20 == 0)
                QVERIFY2(difference(image, painted(scene, frames, output)).largest == 0, qPrintable(QString::number(tick)));
        }
    }
    QVERIFY2(draw.sampleBlocks() >= 1 && draw.sampleBlocks() <= 3, qPrintable(QString::number(draw.sampleBlocks())));
}

void TestCpuCompositor::scaledRowsMatchOneSampleAtATime_data()
{
    // Steps of a row sampled at fixed-point columns: enlarged, reduced up to
    // twice and beyond, mirrored; runs starting left of the sampled part and
    // running past its right edge.
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("length");
    for (const double step : {0.31, 0.69, 1.0, 1.37, 1.99, 2.0, 2.6, -0.69, -1.5, -2.0}) {
        for (const double start : {-9.3, 0.0, 5.6, 70.2}) {
            const QByteArray name = QStringLiteral("step %1 from %2").arg(step).arg(start).toUtf8();
            QTest::newRow(name.constData()) << step << start << 61;
        }
    }
    QTest::newRow("shorter than eight") << 0.7 << 3.0 << 7;
}

void TestCpuCompositor::scaledRowsMatchOneSampleAtATime()
{
    QFETCH(double, step);
    QFETCH(double, start);
    QFETCH(int, length);
    const QImage& picture = testPicture(QSize(96, 4), 5, true);
    // Only columns 3 to 80 may be sampled, as for a cropped picture.
    const QRect part(QPoint(3, 0), QPoint(79, 3));
    const auto* top = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(1));
    const auto* bottom = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(2));
    const int fx = int(std::lround(start * 65536)), fdx = int(std::lround(step * 65536));
    for (const int disty : {0, 1, 128, 255}) {
        std::vector<std::uint32_t> row(std::size_t(length) + 1, 0xdeadbeefu);
        cpublend::bilinear(row.data(), top, bottom, length, fx, fdx, disty, part.left(), part.right() + 1);
        for (int i = 0; i < length; ++i) {
            const int f = fx + i * fdx;
            const QRgb expected = clampedSample(picture, f >> 16, 1, (f & 0xffff) >> 8, disty, QRect(part.left(), 1, part.width(), 2));
            QVERIFY2(row[std::size_t(i)] == expected,
                     qPrintable(QStringLiteral("sample %1 (dy %2): %3, expected %4")
                                    .arg(i)
                                    .arg(disty)
                                    .arg(row[std::size_t(i)], 8, 16)
                                    .arg(expected, 8, 16)));
        }
        QCOMPARE(row[std::size_t(length)], 0xdeadbeefu);
    }
}

void TestCpuCompositor::scaledPictures()
{
    using cpublend::scalePicture;
    cpublend::ScaleScratch scratch;
    // Halved both ways: every output pixel is the rounded mean of its four,
    // each byte on its own.
    const std::vector<std::uint32_t> four = {0x10203040u, 0x20304050u, 0xff000000u, 0x01010101u,
                                             0x30405060u, 0x40506070u, 0x00ff0000u, 0x03030303u};
    std::vector<std::uint32_t> half(2);
    scalePicture(four.data(), 4 * 4, 4, 2, half.data(), 2 * 4, 2, 1, scratch);
    QCOMPARE(half[0], 0x28384858u);
    QCOMPARE(half[1], 0x41410101u);

    // 1920x1080 to 1280x720, red on the left, blue on the right: pure at
    // the sides, a mix only at the seam; the order of the channels does not
    // matter (the same picture with red and blue swapped scales to the
    // result swapped).
    const int w = 1920, h = 1080, ow = 1280, oh = 720;
    std::vector<std::uint32_t> halves(std::size_t(w) * h), swapped(halves.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            halves[std::size_t(y) * w + x] = x < w / 2 ? 0xffff0000u : 0xff0000ffu;
        cpublend::swapRedBlue(swapped.data() + std::size_t(y) * w, halves.data() + std::size_t(y) * w, w);
    }
    std::vector<std::uint32_t> out(std::size_t(ow) * oh), outSwapped(out.size()), back(out.size());
    scalePicture(halves.data(), w * 4, w, h, out.data(), ow * 4, ow, oh, scratch);
    scalePicture(swapped.data(), w * 4, w, h, outSwapped.data(), ow * 4, ow, oh, scratch);
    cpublend::swapRedBlue(back.data(), outSwapped.data(), int(back.size()));
    QVERIFY(out == back);
    for (int y : {0, oh / 2, oh - 1}) {
        QCOMPARE(out[std::size_t(y) * ow], 0xffff0000u);
        QCOMPARE(out[std::size_t(y) * ow + ow / 2 - 2], 0xffff0000u);
        QCOMPARE(out[std::size_t(y) * ow + ow / 2 + 1], 0xff0000ffu);
        QCOMPARE(out[std::size_t(y) * ow + ow - 1], 0xff0000ffu);
    }

    // Grown: the samples between two pixels lie between them, the ends keep theirs.
    const std::vector<std::uint32_t> two = {0xff000000u, 0xff0000ffu};
    std::vector<std::uint32_t> grown(4);
    scalePicture(two.data(), 8, 2, 1, grown.data(), 16, 4, 1, scratch);
    QCOMPARE(grown.front(), 0xff000000u);
    QCOMPARE(grown.back(), 0xff0000ffu);
    QVERIFY((grown[1] & 0xff) > 0 && (grown[1] & 0xff) < (grown[2] & 0xff) && (grown[2] & 0xff) < 0xff);
}

void TestCpuCompositor::perspectiveRowsMatchOneSampleAtATime()
{
    // Rows of a picture seen in perspective, crossing every edge of the
    // part that may be sampled: each sample equals the one taken alone.
    const QImage& picture = testPicture(QSize(120, 90), 6, true);
    const QRect part(QPoint(4, 3), QPoint(109, 84));
    cpublend::Texture texture;
    texture.bits = reinterpret_cast<const std::uint32_t*>(picture.constBits());
    texture.stride = picture.bytesPerLine() / 4;
    texture.left = part.left();
    texture.top = part.top();
    texture.right = part.right() + 1;
    texture.bottom = part.bottom() + 1;
    struct Row {
        double fx, fy, fw, fdx, fdy, fdw;
    };
    const Row rows[] = {
        {-20.0, 10.5, 1.0, 0.9, 0.35, 0.0},       // slanted, no depth
        {-30.0, -12.0, 1.2, 1.1, 0.8, 0.004},     // steep, from above the top
        {200.0, 95.0, 1.4, -1.7, -0.2, 0.003},    // mirrored, from below and right
        {10.0, 40.0, 0.8, 2.9, 0.05, -0.002},     // reduced almost three times
        {50.0, 30.0, 0.9, 0.4, 0.02, 0.0005},     // inside, enlarged
        {-5.0, 2.2, 1.0, 0.01, 0.9, 0.0},         // down a column past the bottom
    };
    const int n = 150;
    for (const Row& r : rows) {
        std::vector<std::uint32_t> out(std::size_t(n) + 1, 0xdeadbeefu);
        cpublend::projective(out.data(), texture, n, r.fx, r.fy, r.fw, r.fdx, r.fdy, r.fdw);
        for (int i = 0; i < n; ++i) {
            const double w = r.fw + i * r.fdw;
            const double iw = w == 0.0 ? 1.0 : 1.0 / w;
            const double px = (r.fx + i * r.fdx) * iw - 0.5, py = (r.fy + i * r.fdy) * iw - 0.5;
            const int x1 = int(std::floor(px)), y1 = int(std::floor(py));
            const QRgb expected = clampedSample(picture, x1, y1, int((px - x1) * 256.0), int((py - y1) * 256.0), part);
            QVERIFY2(out[std::size_t(i)] == expected, qPrintable(QStringLiteral("row from (%1, %2), sample %3: %4, expected %5")
                                                                      .arg(r.fx)
                                                                      .arg(r.fy)
                                                                      .arg(i)
                                                                      .arg(out[std::size_t(i)], 8, 16)
                                                                      .arg(expected, 8, 16)));
        }
        QCOMPARE(out[std::size_t(n)], 0xdeadbeefu);
    }

    // Rows of one depth and one picture row (a picture turning about a
    // horizontal axis), enlarged, reduced up to twice and beyond, mirrored.
    const auto* upper = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(40));
    const auto* lower = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(41));
    const QRect pair(part.left(), 40, part.width(), 2);
    for (const double fdx : {0.45, 1.3, 1.98, 2.5, -1.7}) {
        for (const double fx : {-12.0, 3.3, 60.0, 170.0, -3e8, 3e8}) {
            const double iw = 1.0 / 1.07;
            std::vector<std::uint32_t> out(std::size_t(n) + 1, 0xdeadbeefu);
            cpublend::projectiveColumns(out.data(), upper, lower, n, fx, fdx, iw, 77, texture.left, texture.right);
            for (int i = 0; i < n; ++i) {
                const double px = (fx + i * fdx) * iw - 0.5;
                const int x1 = int(std::floor(px));
                const QRgb expected = clampedSample(picture, x1, 40, int((px - x1) * 256.0), 77, pair);
                QVERIFY2(out[std::size_t(i)] == expected, qPrintable(QStringLiteral("one row from %1 by %2, sample %3: %4, expected %5")
                                                                          .arg(fx)
                                                                          .arg(fdx)
                                                                          .arg(i)
                                                                          .arg(out[std::size_t(i)], 8, 16)
                                                                          .arg(expected, 8, 16)));
            }
            QCOMPARE(out[std::size_t(n)], 0xdeadbeefu);
        }
    }
}

void TestCpuCompositor::sourceOverMatchesThePainter()
{
    // Rows of wholly transparent, wholly opaque and mixed blocks of sixteen,
    // and a tail shorter than a block, blended over a patterned row: the
    // same pixels as QPainter's source-over of the same row.
    const int n = 16 * 7 + 5;
    QImage source(n, 1, QImage::Format_ARGB32_Premultiplied);
    QImage target = testPicture(QSize(n, 1), 7);
    auto* src = reinterpret_cast<QRgb*>(source.scanLine(0));
    for (int x = 0; x < n; ++x) {
        const int block = x / 16;
        int alpha = (x * 37 + 11) % 256; // mixed
        if (block == 1 || block == 4)
            alpha = 0;
        else if (block == 2 || block == 5)
            alpha = 255;
        else if (block == 3)
            alpha = x % 2 ? 255 : 254; // almost opaque
        src[x] = qPremultiply(qRgba((x * 53) % 256, (x * 91 + 7) % 256, (x * 13 + 100) % 256, alpha));
    }
    // At full opacity and below it (the painter's opacity 0.4 is a
    // constant alpha of 101).
    for (const double opacity : {1.0, 0.4}) {
        QImage expected = target.copy();
        {
            QPainter painter(&expected);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setOpacity(opacity);
            painter.drawImage(0, 0, source);
        }
        QImage got = target.copy();
        auto* dst = reinterpret_cast<std::uint32_t*>(got.scanLine(0));
        const auto* from = reinterpret_cast<const std::uint32_t*>(source.constScanLine(0));
        if (opacity == 1.0)
            cpublend::over(dst, from, n);
        else
            cpublend::overAlpha(dst, from, n, 101);
        for (int x = 0; x < n; ++x)
            QVERIFY2(got.pixel(x, 0) == expected.pixel(x, 0), qPrintable(QStringLiteral("opacity %1, pixel %2: %3, expected %4")
                                                                              .arg(opacity)
                                                                              .arg(x)
                                                                              .arg(got.pixel(x, 0), 8, 16)
                                                                              .arg(expected.pixel(x, 0), 8, 16)));
    }
}

void TestCpuCompositor::callingThreadDrawsThePoolsPixels()
{
    // A full-frame picture with transparency (its coverage map from the
    // second call on), a scaled picture in picture (its samples kept), an
    // additive picture in perspective below full opacity (a faded copy) and a
    // solid fill: drawn on the calling thread alone, twice, with the RGBA
    // copy, they give exactly the pool's pixels.
    const QSize size(640, 360);
    const QUuid full = QUuid::createUuid(), pip = QUuid::createUuid(), tilted = QUuid::createUuid();
    QImage overlay = patterned(size, 7);
    for (int y = 0; y < size.height() / 2; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(overlay.scanLine(y)), size.width(), 0u);
    const QHash<QUuid, QImage> pictures{{full, overlay}, {pip, patterned(QSize(300, 200), 3)},
                                        {tilted, patterned(QSize(200, 200), 5)}};
    const auto box = [](float x0, float y0, float x1, float y1) {
        return std::array<QVector3D, 4>{QVector3D(x0, y0, 1.0f), QVector3D(x1, y0, 1.0f), QVector3D(x1, y1, 1.0f),
                                        QVector3D(x0, y1, 1.0f)};
    };
    QList<fx::DrawItem> items;
    fx::DrawItem fill;
    fill.colour = QColor(30, 60, 90);
    fill.corners = box(0.1f, 0.1f, 0.6f, 0.7f);
    items.append(fill);
    fx::DrawItem scaled;
    scaled.input = pip;
    scaled.opacity = 0.5f;
    scaled.corners = box(0.5f, 0.05f, 0.95f, 0.6f);
    items.append(scaled);
    fx::DrawItem perspective;
    perspective.input = tilted;
    perspective.opacity = 0.6f;
    perspective.blend = fx::DrawItem::Additive;
    perspective.corners = {QVector3D(0.05f, 0.3f, 1.0f), QVector3D(0.4f, 0.2f, 0.8f), QVector3D(0.4f, 0.9f, 0.8f),
                           QVector3D(0.05f, 0.8f, 1.0f)};
    items.append(perspective);
    fx::DrawItem whole;
    whole.input = full;
    items.append(whole);
    const auto lookup = [&](const QUuid& key) { return pictures.value(key); };
    CpuDraw pool;
    CpuDraw caller(CpuDraw::Threads::Caller);
    for (int call = 1; call <= 2; ++call) {
        QImage a(size, QImage::Format_ARGB32_Premultiplied), b(size, QImage::Format_ARGB32_Premultiplied);
        QImage copyA(size, QImage::Format_RGBA8888_Premultiplied), copyB(size, QImage::Format_RGBA8888_Premultiplied);
        pool.draw(a, items, lookup, &copyA);
        caller.draw(b, items, lookup, &copyB);
        QVERIFY2(a == b, qPrintable(QString::number(call)));
        QVERIFY2(copyA == copyB, qPrintable(QString::number(call)));
        QVERIFY(b.pixel(450, 100) != qRgb(0, 0, 0));
    }
}

void TestCpuCompositor::baseRowsOutsideTheRestAreThePicture_data()
{
    // What is drawn over an opaque picture shown whole: lastBase names the
    // picture and the rows the rest may have written. Columns: the items
    // over the base (a code each), the base's own opacity and size, and the
    // rows expected on the third call (-1 -1: no base; -2 -2: any rows
    // holding what is drawn). Every row outside those is the picture's.
    QTest::addColumn<QString>("over");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<bool>("fullSize");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::newRow("alone") << "" << 1.0 << true << 0 << 0;
    QTest::newRow("lower third, full-frame picture") << "third" << 1.0 << true << 270 << 330;
    QTest::newRow("picture in picture, scaled") << "pip" << 1.0 << true << 18 << 216;
    QTest::newRow("moved picture") << "moved" << 1.0 << true << 300 << 340;
    QTest::newRow("perspective") << "tilted" << 1.0 << true << -2 << -2;
    QTest::newRow("rotated") << "rotated" << 1.0 << true << -2 << -2;
    // Drawn by QPainter between the bands: anywhere, for all it tells.
    QTest::newRow("solid fill") << "fill" << 1.0 << true << -1 << -1;
    QTest::newRow("two over it") << "pip third" << 1.0 << true << 18 << 330;
    QTest::newRow("base faded") << "" << 0.5 << true << -1 << -1;
    QTest::newRow("base of another size") << "third" << 1.0 << false << -1 << -1;
}

void TestCpuCompositor::baseRowsOutsideTheRestAreThePicture()
{
    QFETCH(QString, over);
    QFETCH(double, opacity);
    QFETCH(bool, fullSize);
    QFETCH(int, top);
    QFETCH(int, bottom);
    const QSize size(640, 360);
    const QUuid base = QUuid::createUuid(), third = QUuid::createUuid(), pip = QUuid::createUuid();
    QImage bar(size, QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::transparent);
    QPainter(&bar).fillRect(40, 270, 400, 60, QColor(0, 0, 200, 220));
    const QHash<QUuid, QImage> pictures{
        {base, patterned(fullSize ? size : QSize(320, 180), 1)}, {third, bar}, {pip, patterned(QSize(300, 200), 3)}};
    const auto box = [](float x0, float y0, float x1, float y1) {
        return std::array<QVector3D, 4>{QVector3D(x0, y0, 1.0f), QVector3D(x1, y0, 1.0f), QVector3D(x1, y1, 1.0f),
                                        QVector3D(x0, y1, 1.0f)};
    };
    QList<fx::DrawItem> items;
    fx::DrawItem under;
    under.input = base;
    under.opacity = float(opacity);
    items.append(under);
    for (const QString& code : over.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        fx::DrawItem item;
        item.input = pip;
        if (code == QLatin1String("third")) {
            item.input = third;
        } else if (code == QLatin1String("pip")) {
            item.corners = box(0.5f, 0.05f, 0.95f, 0.6f);
        } else if (code == QLatin1String("moved")) {
            item.source = QRectF(0.0, 0.0, 0.5, 0.2);
            item.corners = box(0.1f, 300.0f / 360, 0.1f + 150.0f / 640, 340.0f / 360);
        } else if (code == QLatin1String("tilted")) {
            item.corners = {QVector3D(0.05f, 0.3f, 1.0f), QVector3D(0.4f, 0.2f, 0.8f), QVector3D(0.4f, 0.9f, 0.8f),
                            QVector3D(0.05f, 0.8f, 1.0f)};
        } else if (code == QLatin1String("fill")) {
            item.input = QUuid();
            item.colour = QColor(30, 60, 90);
            item.corners = box(0.1f, 0.1f, 0.3f, 0.2f);
        } else if (code == QLatin1String("rotated")) {
            item.corners = {QVector3D(0.3f, 0.1f, 1.0f), QVector3D(0.6f, 0.2f, 1.0f), QVector3D(0.5f, 0.5f, 1.0f),
                            QVector3D(0.2f, 0.4f, 1.0f)};
        }
        items.append(item);
    }
    const auto lookup = [&](const QUuid& key) { return pictures.value(key); };
    CpuDraw draw;
    // The first call draws the full-frame picture through, the second maps
    // its transparent runs, the third uses the map.
    for (int call = 1; call <= 3; ++call) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        draw.draw(image, items, lookup);
        const CpuDraw::Base& found = draw.lastBase();
        // Before the full-frame picture's runs are mapped (the second call)
        // it may cover every row.
        if (call == 3 || top == -1)
            QCOMPARE(found.picture.isNull(), top == -1);
        if (found.picture.isNull())
            continue;
        QCOMPARE(found.picture.cacheKey(), pictures.value(base).cacheKey());
        QVERIFY(found.top >= 0 && found.top <= found.bottom && found.bottom <= size.height());
        const QImage& picture = pictures.value(base);
        bool changed = false;
        for (int y = 0; y < size.height(); ++y) {
            const bool same = std::equal(picture.constScanLine(y), picture.constScanLine(y) + size.width() * 4,
                                         image.constScanLine(y));
            if (y < found.top || y >= found.bottom)
                QVERIFY2(same, qPrintable(QStringLiteral("call %1, row %2").arg(call).arg(y)));
            changed = changed || !same;
        }
        QCOMPARE(changed, !over.isEmpty());
        if (call == 3 && top >= 0) {
            QCOMPARE(found.top, top);
            QCOMPARE(found.bottom, bottom);
        }
    }
}

void TestCpuCompositor::framesNameTheirBase()
{
    // A frame whose base its maker marked opaque names it with the rows of
    // the layer over it; an unmarked one (checking would cost a pass over
    // it) names none, nor does a frame with something over every row.
    Rig rig;
    QImage noise = patterned(kSize, 2);
    rig.frames.set(kRed, noise);
    Scene layered = showing(kRed);
    layered.layers.append(fullyIn(kBlue, QRectF(0.5, 0.5, 0.5, 0.5)));
    QList<CpuFrame> frames;
    rig.compositor.setProgramFrameCallback([&](const CpuFrame& frame) { frames.append(frame); });
    rig.compositor.setRgbaCopyWanted(false);
    const auto run = [&](const Scene& scene) {
        rig.compositor.render(scene, Scene(), quint64(frames.size() + 1), 0);
        rig.compositor.finishFrame();
        return frames.last();
    };
    const CpuFrame unmarked = run(layered);
    QVERIFY(unmarked.base.isNull());
    QVERIFY(unmarked.image.isNull());
    markOpaque(rig.frames.frame(kRed).cacheKey());
    const CpuFrame marked = run(layered);
    QCOMPARE(marked.base.cacheKey(), rig.frames.frame(kRed).cacheKey());
    QVERIFY(marked.whole.isNull());
    QCOMPARE(marked.overTop, 18);
    QCOMPARE(marked.overBottom, 36);
    QCOMPARE(marked.argb.copy(0, 0, 64, 18), noise.copy(0, 0, 64, 18));
    QCOMPARE(marked.argb.pixel(50, 30), qRgb(0, 0, 255));
    const CpuFrame alone = run(showing(kRed));
    QCOMPARE(alone.base.cacheKey(), alone.whole.cacheKey());
    QCOMPARE(alone.overTop, alone.overBottom);
    Scene faded = showing(kRed);
    faded.fadeToBlack = 0.5;
    QVERIFY(run(faded).base.isNull());
}

QTEST_MAIN(TestCpuCompositor)
#include "tst_cpucompositor.moc"
