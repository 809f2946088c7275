#include "video/cpupictures.h"

#include "video/tests/fakeframesource.h"

#include <QPainter>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <new>

using tolv::AspectMode;
using tolv::InputLook;
using tolv::test::FakeFrameSource;
using tolv::test::solid;
using tolv::video::CpuPictures;

namespace {

const QUuid kA = QUuid::createUuid();
const QUuid kB = QUuid::createUuid();
const QUuid kC = QUuid::createUuid();
const QUuid kD = QUuid::createUuid();

#define COMPARE_PIXEL(actual, expected) COMPARE_PIXEL_WITHIN(actual, expected, 2)

// Blocks of 200 KB or more taken with operator new by the whole program,
// whoever takes them: the float pictures of the pixel pass and the halved
// pictures of a reduction are vectors, so a pass that takes its own again
// at every frame is seen here whatever the objects count of themselves.
constexpr std::size_t kLargeBlock = 200 * 1024;
std::atomic<int> largeBlocks{0};

tolv::VideoPosition half()
{
    tolv::VideoPosition p = tolv::video::defaultLayerPosition();
    p.zoomX = p.zoomY = 0.5;
    return p;
}

} // namespace

class TestCpuPictures : public QObject {
    Q_OBJECT

private slots:
    void withoutLook();
    void positionOnly();
    void aspectMode();
    void pixelPassRunsOnChangeOnly();
    void sizesKeptApart();
    void framesReducedBeyondOnePercent_data();
    void framesReducedBeyondOnePercent();
    void layersTwoLevelsDeep();
    void mirroredLayer();
    void layerBorder_data();
    void layerBorder();
    void underlayUnderPlaceholder();
    void layerOfAKeyWithoutPicture();
    void virtualInput();
    void removedInputsFreed();
    void aPlayingInputKeepsItsMemory_data();
    void aPlayingInputKeepsItsMemory();
    void aPlayingInputKeepsItsWorkingMemory_data();
    void aPlayingInputKeepsItsWorkingMemory();
};

void TestCpuPictures::withoutLook()
{
    FakeFrameSource frames;
    frames.set(kA, solid(QSize(8, 8), Qt::red));
    CpuPictures pictures(frames);
    QVERIFY(!pictures.picture(kA, {}, {}, QSize(8, 8)));
    QCOMPARE(pictures.pictureOrSource(kA, {}, {}, QSize(8, 8)).pixel(3, 3), qRgb(255, 0, 0));
    // Nothing to show: no frame and no layers.
    QHash<QUuid, InputLook> looks{{kB, InputLook()}};
    QVERIFY(!pictures.picture(kB, looks, {}, QSize(8, 8)));
    QVERIFY(pictures.pictureOrSource(kB, looks, {}, QSize(8, 8)).isNull());
    // A default look draws the frame as it is.
    looks.insert(kA, InputLook());
    const QImage* picture = pictures.picture(kA, looks, {}, QSize(16, 16));
    QVERIFY(picture);
    QCOMPARE(picture->size(), QSize(8, 8));
    QCOMPARE(picture->cacheKey(), frames.frame(kA).cacheKey());
}

void TestCpuPictures::positionOnly()
{
    // A smaller frame placed by a position is drawn into a picture of the
    // output size.
    FakeFrameSource frames;
    frames.set(kA, solid(QSize(10, 10), Qt::red));
    CpuPictures pictures(frames);
    InputLook look;
    look.position.zoomX = look.position.zoomY = 0.5;
    const QImage* picture = pictures.picture(kA, {{kA, look}}, {}, QSize(40, 20));
    QVERIFY(picture);
    QCOMPARE(picture->size(), QSize(40, 20));
    QCOMPARE(picture->pixel(20, 10), qRgb(255, 0, 0));
    QCOMPARE(picture->pixel(2, 2), 0u);
    QCOMPARE(picture->pixel(38, 10), 0u);
}

void TestCpuPictures::aspectMode()
{
    FakeFrameSource frames;
    frames.set(kA, solid(QSize(32, 18), Qt::green));
    CpuPictures pictures(frames);
    InputLook look;
    look.aspectMode = AspectMode::Normal;  // 4:3 in 16:9: bars of 1/8 each side
    const QImage* picture = pictures.picture(kA, {{kA, look}}, {}, QSize(32, 18));
    QVERIFY(picture);
    QCOMPARE(picture->pixel(2, 9), 0u);
    QCOMPARE(picture->pixel(16, 9), qRgb(0, 255, 0));
    QCOMPARE(picture->pixel(29, 9), 0u);
}

void TestCpuPictures::pixelPassRunsOnChangeOnly()
{
    FakeFrameSource frames;
    frames.set(kA, solid(QSize(8, 8), QColor(100, 100, 100)));
    CpuPictures pictures(frames);
    InputLook look;
    look.adjust.red = 51;
    QHash<QUuid, InputLook> looks{{kA, look}};
    const qint64 first = pictures.picture(kA, looks, {}, QSize(8, 8))->cacheKey();
    QCOMPARE(pictures.picture(kA, looks, {}, QSize(8, 8))->pixel(1, 1), qRgb(151, 100, 100));
    // A still picture with the same look is processed once.
    QCOMPARE(pictures.picture(kA, looks, {}, QSize(8, 8))->cacheKey(), first);
    // A new frame revision runs the pass again.
    frames.set(kA, solid(QSize(8, 8), QColor(0, 0, 0)));
    const QImage* changed = pictures.picture(kA, looks, {}, QSize(8, 8));
    QVERIFY(changed->cacheKey() != first);
    QCOMPARE(changed->pixel(1, 1), qRgb(51, 0, 0));
    // So does a changed look.
    looks[kA].adjust.red = 0;
    looks[kA].adjust.green = 51;
    QCOMPARE(pictures.picture(kA, looks, {}, QSize(8, 8))->pixel(1, 1), qRgb(0, 51, 0));
}

void TestCpuPictures::sizesKeptApart()
{
    // Outputs and multiview tiles of different sizes drawn alternately in the
    // same tick: each size gets its own picture, and each stays cached.
    FakeFrameSource frames;
    frames.set(kA, solid(QSize(64, 36), QColor(100, 100, 100)));
    CpuPictures pictures(frames);
    InputLook look;
    look.adjust.red = 51;
    const QHash<QUuid, InputLook> looks{{kA, look}};
    const QImage* full = pictures.picture(kA, looks, {}, QSize(64, 36));
    QCOMPARE(full->size(), QSize(64, 36));
    const qint64 fullKey = full->cacheKey();
    const QImage* tile = pictures.picture(kA, looks, {}, QSize(16, 9));
    QCOMPARE(tile->size(), QSize(16, 9));
    QCOMPARE(tile->pixel(3, 3), qRgb(151, 100, 100));
    const qint64 tileKey = tile->cacheKey();
    for (int i = 0; i < 2; ++i) {
        full = pictures.picture(kA, looks, {}, QSize(64, 36));
        QCOMPARE(full->size(), QSize(64, 36));
        QCOMPARE(full->cacheKey(), fullKey);
        tile = pictures.picture(kA, looks, {}, QSize(16, 9));
        QCOMPARE(tile->size(), QSize(16, 9));
        QCOMPARE(tile->cacheKey(), tileKey);
    }

    // The same with a placed picture (composition cache).
    InputLook placed = look;
    placed.position.panX = 0.5;
    const QHash<QUuid, InputLook> placedLooks{{kA, placed}};
    QCOMPARE(pictures.picture(kA, placedLooks, {}, QSize(64, 36))->size(), QSize(64, 36));
    QCOMPARE(pictures.picture(kA, placedLooks, {}, QSize(16, 9))->size(), QSize(16, 9));
    QCOMPARE(pictures.picture(kA, placedLooks, {}, QSize(64, 36))->size(), QSize(64, 36));
}

void TestCpuPictures::framesReducedBeyondOnePercent_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("expected");
    const auto argb = QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("within 1%") << QSize(202, 101) << argb << QSize(202, 101);
    QTest::newRow("twice") << QSize(400, 200) << argb << QSize(200, 100);
    QTest::newRow("taller") << QSize(100, 400) << argb << QSize(25, 100);
    QTest::newRow("smaller") << QSize(50, 20) << argb << QSize(50, 20);
    QTest::newRow("a third larger") << QSize(267, 133) << argb << QSize(200, 100);
    QTest::newRow("RGBA bytes") << QSize(400, 200) << QImage::Format_RGBA8888_Premultiplied << QSize(200, 100);
    QTest::newRow("RGB words") << QSize(400, 200) << QImage::Format_RGB32 << QSize(200, 100);
    QTest::newRow("straight alpha") << QSize(400, 200) << QImage::Format_ARGB32 << QSize(200, 100);
}

void TestCpuPictures::framesReducedBeyondOnePercent()
{
    QFETCH(QSize, frame);
    QFETCH(QImage::Format, format);
    QFETCH(QSize, expected);
    // Left half blue, right half half-transparent red (opaque in a format
    // without alpha): the reduction keeps colours, halves and alpha.
    const bool alpha = format != QImage::Format_RGB32;
    QImage source = solid(frame, Qt::blue);
    {
        QPainter painter(&source);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(frame.width() / 2, 0, frame.width() - frame.width() / 2, frame.height(),
                         QColor(255, 0, 0, alpha ? 128 : 255));
    }
    FakeFrameSource frames;
    frames.set(kA, source.convertToFormat(format));
    CpuPictures pictures(frames);
    const QImage picture = pictures.pictureOrSource(kA, {}, {}, QSize(200, 100));
    QCOMPARE(picture.size(), expected);
    QCOMPARE(picture.format(), frame == expected ? format : QImage::Format_ARGB32_Premultiplied);
    const int y = expected.height() / 2;
    COMPARE_PIXEL(picture.pixel(expected.width() / 4, y), qRgb(0, 0, 255));
    COMPARE_PIXEL(picture.pixel(expected.width() * 3 / 4, y), alpha ? qRgba(128, 0, 0, 128) : qRgb(255, 0, 0));
}

void TestCpuPictures::layersTwoLevelsDeep()
{
    FakeFrameSource frames;
    frames.set(kA, solid(QSize(40, 40), Qt::red));
    frames.set(kB, solid(QSize(40, 40), Qt::green));
    frames.set(kC, solid(QSize(40, 40), Qt::blue));
    frames.set(kD, solid(QSize(40, 40), Qt::white));
    QHash<QUuid, InputLook> looks;
    const auto withLayer = [](const QUuid& input) {
        InputLook look;
        look.layers[0].input = input;
        look.layers[0].position = half();
        return look;
    };
    looks.insert(kA, withLayer(kB));
    looks.insert(kB, withLayer(kC));
    looks.insert(kC, withLayer(kD));
    CpuPictures pictures(frames);
    const QImage* picture = pictures.picture(kA, looks, {}, QSize(40, 40));
    QVERIFY(picture);
    QCOMPARE(picture->pixel(2, 2), qRgb(255, 0, 0));
    QCOMPARE(picture->pixel(12, 20), qRgb(0, 255, 0));  // B at 0.25..0.75
    QCOMPARE(picture->pixel(20, 20), qRgb(0, 0, 255));  // C inside B; C's own layer is left out

    // An invisible layer is not drawn.
    looks[kA].layers[0].visible = false;
    picture = pictures.picture(kA, looks, {}, QSize(40, 40));
    QCOMPARE(picture->pixel(20, 20), qRgb(255, 0, 0));
}

void TestCpuPictures::mirroredLayer()
{
    FakeFrameSource frames;
    frames.set(kA, solid(QSize(20, 10), Qt::red));
    QImage halves = solid(QSize(20, 10), Qt::black);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            halves.setPixel(x, y, qRgb(255, 255, 255));
    frames.set(kB, halves);
    InputLook look;
    look.layers[0].input = kB;
    CpuPictures pictures(frames);
    const QHash<QUuid, InputLook> looks{{kA, look}};
    QCOMPARE(pictures.picture(kA, looks, {}, QSize(20, 10))->pixel(2, 5), qRgb(255, 255, 255));
    // The layer's input is mirrored; the input's own picture never is.
    const QImage* picture = pictures.picture(kA, looks, {kB}, QSize(20, 10));
    QCOMPARE(picture->pixel(2, 5), qRgb(0, 0, 0));
    QCOMPARE(picture->pixel(17, 5), qRgb(255, 255, 255));
    QCOMPARE(pictures.picture(kA, {{kA, InputLook()}}, {kA}, QSize(20, 10))->pixel(2, 5), qRgb(255, 0, 0));
}

void TestCpuPictures::layerBorder_data()
{
    QTest::addColumn<QSize>("layerSize");
    QTest::newRow("master size") << QSize(192, 108);
    QTest::newRow("half size") << QSize(96, 54);
}

void TestCpuPictures::layerBorder()
{
    // A border of 4 master pixels is a band 4 pixels wide inside the layer's
    // edge once drawn at full frame, whatever the layer picture's size.
    QFETCH(QSize, layerSize);
    FakeFrameSource frames;
    frames.set(kA, solid(QSize(192, 108), Qt::black));
    frames.set(kB, solid(layerSize, Qt::blue));
    InputLook look;
    look.layers[0].input = kB;
    look.layers[0].position.border = true;
    look.layers[0].position.borderThickness = 4;
    look.layers[0].position.borderColour = Qt::yellow;
    CpuPictures pictures(frames);
    pictures.setMasterSize(QSize(192, 108));
    const QImage* picture = pictures.picture(kA, {{kA, look}}, {}, QSize(192, 108));
    QVERIFY(picture);
    for (int x : {0, 1, 2})
        COMPARE_PIXEL(picture->pixel(x, 50), qRgb(255, 255, 0));
    COMPARE_PIXEL(picture->pixel(96, 2), qRgb(255, 255, 0));
    COMPARE_PIXEL(picture->pixel(6, 50), qRgb(0, 0, 255));
    COMPARE_PIXEL(picture->pixel(96, 54), qRgb(0, 0, 255));
}

void TestCpuPictures::underlayUnderPlaceholder()
{
    // A quote card without a frame draws its underlay under a transparent
    // placeholder.
    FakeFrameSource frames;
    frames.set(kB, solid(QSize(20, 10), Qt::green));
    InputLook look;
    look.quoteUnderlay = kB;
    CpuPictures pictures(frames);
    const QImage* picture = pictures.picture(kA, {{kA, look}}, {}, QSize(20, 10));
    QVERIFY(picture);
    QCOMPARE(picture->size(), QSize(20, 10));
    QCOMPARE(picture->pixel(10, 5), qRgb(0, 255, 0));
}

void TestCpuPictures::layerOfAKeyWithoutPicture()
{
    // A key with a look but no frame of its own (the news sign window) shows
    // only its first layer: placed, cropped, bordered and with round corners.
    FakeFrameSource frames;
    QImage halves = solid(QSize(192, 108), Qt::red);
    QPainter(&halves).fillRect(96, 0, 96, 108, Qt::blue);
    frames.set(kB, halves);
    InputLook look;
    tolv::VideoPosition& p = look.layers[0].position;
    look.layers[0].input = kB;
    p.zoomX = p.zoomY = 0.5; // the lower right quarter
    p.panX = 0.5;
    p.panY = -0.5;
    p.crop = true;
    p.cropX1 = 0.5; // the blue half
    p.border = true;
    p.borderThickness = 4;
    p.borderColour = Qt::yellow;
    p.borderRadius = 24;
    CpuPictures pictures(frames);
    pictures.setMasterSize(QSize(192, 108));
    const QImage* picture = pictures.picture(kC, {{kC, look}}, {}, QSize(192, 108));
    QVERIFY(picture);
    QCOMPARE(qAlpha(picture->pixel(40, 30)), 0); // outside the box
    QCOMPARE(qAlpha(picture->pixel(120, 81)), 0); // cropped away
    COMPARE_PIXEL(picture->pixel(168, 81), qRgb(0, 0, 255));
    COMPARE_PIXEL(picture->pixel(168, 107), qRgb(255, 255, 0)); // the bottom border
    QCOMPARE(qAlpha(picture->pixel(191, 107)), 0); // the round corner
}

void TestCpuPictures::virtualInput()
{
    // A virtual input shows its live source through its own look.
    FakeFrameSource frames;
    frames.set(kB, solid(QSize(8, 8), QColor(0, 0, 100)));
    InputLook look;
    look.liveVirtualSource = kB;
    look.adjust.red = 51;
    CpuPictures pictures(frames);
    const QImage* picture = pictures.picture(kA, {{kA, look}}, {}, QSize(8, 8));
    QVERIFY(picture);
    QCOMPARE(picture->pixel(4, 4), qRgb(51, 0, 100));
    // The source's own picture is untouched.
    QCOMPARE(pictures.pictureOrSource(kB, {{kA, look}}, {}, QSize(8, 8)).pixel(4, 4), qRgb(0, 0, 100));
}

void TestCpuPictures::removedInputsFreed()
{
    // Each kind of cached picture of an input: processed by its look, placed
    // by its position, reduced from a larger frame. Once the input is gone
    // from the frame source and from the looks, a few scenes later every one
    // of them is given back: a copy kept here is then the only holder of its
    // pixels.
    FakeFrameSource frames;
    frames.set(kA, solid(QSize(16, 16), Qt::red));
    frames.set(kB, solid(QSize(16, 16), Qt::green));
    frames.set(kC, solid(QSize(64, 64), Qt::blue));
    frames.set(kD, solid(QSize(16, 16), Qt::white));
    CpuPictures pictures(frames);
    InputLook processed;
    processed.adjust.red = 40;
    InputLook placed;
    placed.position.zoomX = placed.position.zoomY = 0.5;
    QHash<QUuid, InputLook> looks{{kA, processed}, {kB, placed}, {kD, InputLook()}};
    const QSize size(16, 16);
    const QImage* a = pictures.picture(kA, looks, {}, size);
    const QImage* b = pictures.picture(kB, looks, {}, size);
    QVERIFY(a && b);
    const QImage keptA = *a, keptB = *b;
    const QImage keptC = pictures.pictureOrSource(kC, looks, {}, size);
    QCOMPARE(keptC.size(), size);
    QVERIFY(!keptA.isDetached() && !keptB.isDetached() && !keptC.isDetached());

    // The same looks again: nothing is given back.
    QVERIFY(pictures.picture(kD, looks, {}, size));
    QVERIFY(!keptA.isDetached() && !keptB.isDetached() && !keptC.isDetached());

    for (const QUuid& key : {kA, kB, kC}) {
        frames.remove(key);
        looks.remove(key);
    }
    // A scene of a tick that carries no looks (an input route) spares them.
    QVERIFY(!pictures.pictureOrSource(kD, {}, {}, size).isNull());
    QVERIFY(!keptA.isDetached() && !keptB.isDetached() && !keptC.isDetached());
    for (int scene = 0; scene < 5; ++scene) {
        looks.detach();
        QVERIFY(pictures.picture(kD, looks, {}, size));
    }
    QVERIFY(keptA.isDetached());
    QVERIFY(keptB.isDetached());
    QVERIFY(keptC.isDetached());
}

void TestCpuPictures::aPlayingInputKeepsItsMemory_data()
{
    QTest::addColumn<bool>("processed");
    QTest::newRow("placed (a news layout's box)") << false;
    QTest::newRow("with pixel operations (a colour adjustment)") << true;
}

void TestCpuPictures::aPlayingInputKeepsItsMemory()
{
    // A playing input with a look: a new frame at every call is placed or
    // processed again, into the memory of the picture before once nothing
    // else holds it; a picture still held (a frame in flight) keeps its
    // pixels and the next one takes new memory.
    QFETCH(bool, processed);
    FakeFrameSource frames;
    CpuPictures pictures(frames);
    InputLook look;
    if (processed)
        look.adjust.saturation = 50;
    else
        look.position = half();
    const QHash<QUuid, InputLook> looks{{kA, look}};
    const QSize size(16, 16);
    const uchar* memory = nullptr;
    for (int i = 0; i < 30; ++i) {
        const QColor colour = QColor::fromHsv(i * 12, processed ? 0 : 255, 255);
        frames.set(kA, solid(size, colour));
        const QImage* picture = pictures.picture(kA, looks, {}, size);
        QVERIFY(picture);
        COMPARE_PIXEL(picture->pixel(8, 8), colour.rgb());
        QCOMPARE(qAlpha(picture->pixel(1, 1)), processed ? 255 : 0);
        if (i == 0)
            memory = picture->constBits();
        QCOMPARE(picture->constBits(), memory);
    }
    const QImage held = *pictures.picture(kA, looks, {}, size);
    frames.set(kA, solid(size, Qt::black));
    const QImage* next = pictures.picture(kA, looks, {}, size);
    QVERIFY(next->constBits() != held.constBits());
    COMPARE_PIXEL(next->pixel(8, 8), qRgb(0, 0, 0));
    QVERIFY(held.pixel(8, 8) != qRgb(0, 0, 0));
}

void TestCpuPictures::aPlayingInputKeepsItsWorkingMemory_data()
{
    QTest::addColumn<InputLook>("look");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<bool>("scratch"); // float pictures of the pixel pass
    InputLook blur;
    blur.effects.append(tolv::InputEffect(tolv::InputEffectType::GaussianBlur));
    blur.effects.first().strength = 0.2;
    InputLook sharpen;
    sharpen.sharpen = true;
    sharpen.deinterlaceBlend = true;
    InputLook masked;
    masked.newsMasks.append(tolv::LookMask{QRectF(0.25, 0.25, 0.5, 0.5), false, 0, 8, QColor()});
    InputLook placed;
    placed.position = half();
    const QSize size(320, 180);
    QTest::newRow("a blur effect") << blur << size << true;
    QTest::newRow("sharpen and deinterlace") << sharpen << size << true;
    QTest::newRow("a news mask's blur") << masked << size << true;
    QTest::newRow("a larger frame, reduced and placed") << placed << QSize(640, 360) << false;
    QTest::newRow("a larger frame, reduced and blurred") << blur << QSize(640, 360) << true;
}

void TestCpuPictures::aPlayingInputKeepsItsWorkingMemory()
{
    // A playing input whose look works in float pictures (effects, news
    // masks, the neighbourhood pass), or whose frames are larger than the
    // picture asked for, takes no new memory at its frames: for many frames,
    // the programme holding the last two pictures as frames in flight do,
    // the pictures of its entries and the working pictures stay those of
    // the first frames. Once no pass ran for 5 s by the clock, the working
    // pictures go (the picture on show stays); the next frame takes them
    // again.
    QFETCH(InputLook, look);
    QFETCH(QSize, frame);
    QFETCH(bool, scratch);
    FakeFrameSource frames;
    CpuPictures pictures(frames);
    qint64 now = 0;
    pictures.setClock([&now] { return now; });
    const QHash<QUuid, InputLook> looks{{kA, look}};
    const QSize size(320, 180);
    QList<QImage> inFlight;
    const auto tick = [&](bool newFrame) {
        now += 17;
        if (newFrame)
            frames.set(kA, solid(frame, QColor::fromHsv(int(now / 17) % 360, 255, 255)));
        const QImage* picture = pictures.picture(kA, looks, {}, size);
        QVERIFY(picture);
        inFlight.append(*picture);
        if (inFlight.size() > 2)
            inFlight.removeFirst();
    };
    const int blocksAtStart = largeBlocks.load();
    for (int i = 0; i < 5; ++i)
        tick(true);
    const CpuPictures::Memory first = pictures.memory();
    QVERIFY(first.frameAllocations >= 1);
    QCOMPARE(first.scratchBytes > 0, scratch || frame != size);
    QCOMPARE(first.scratchAllocations > 0, scratch);
    QCOMPARE(largeBlocks.load() > blocksAtStart, scratch || frame != size);
    const int blocksPlaying = largeBlocks.load();
    for (int i = 0; i < 300; ++i)
        tick(true);
    QCOMPARE(largeBlocks.load(), blocksPlaying);
    const CpuPictures::Memory playing = pictures.memory();
    QCOMPARE(playing.frameAllocations, first.frameAllocations);
    QCOMPARE(playing.scratchAllocations, first.scratchAllocations);
    QCOMPARE(playing.scratchBytes, first.scratchBytes);
    // The last frame as the look draws it from scratch.
    CpuPictures fresh(frames);
    const QImage expected = *fresh.picture(kA, looks, {}, size);
    QCOMPARE(inFlight.last(), expected);

    // Paused for 5 s: the picture stays, the working memory goes.
    for (int i = 0; i < 5100 / 17; ++i)
        tick(false);
    QCOMPARE(inFlight.last(), expected);
    QCOMPARE(pictures.memory().scratchBytes, 0);
    tick(true);
    QCOMPARE(pictures.memory().scratchBytes, first.scratchBytes);
    QCOMPARE(pictures.memory().scratchAllocations, scratch ? 2 * first.scratchAllocations : 0);
}

void* operator new(std::size_t size)
{
    if (size >= kLargeBlock)
        largeBlocks.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

QTEST_GUILESS_MAIN(TestCpuPictures)
#include "tst_cpupictures.moc"
