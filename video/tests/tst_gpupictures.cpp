// The GPU per-input passes' logic on QRhi's Null device, which draws no
// pixels: which passes an input gets and with which vectors, caching, the
// draw budget of a frame, freeing, virtual inputs, layer depth, and the files
// of LUT and mask effects. The pictures themselves are compared with the CPU
// path's under a display (render/tests/tst_gpulooks.cpp).
#include "video/gpu/gpupictures.h"
#include "video/gpu/gpustage.h"
#include "video/lut.h"
#include "video/tests/lutfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cmath>
#include <cstring>

using namespace tolv;
using Impl = RhiVideo::Impl;
using tolv::test::identityCube;

namespace {

// Default for both Rig::master and the raw pictures of setRaw(). The blur and mosaic expectations
// depend on the raw picture's height, so tests of those pass a size of their own.
const QSize kMaster(1920, 1080);

// One device, the compositor's buffer and sampler, and raw textures by hand.
struct Rig {
    // When no device can be made the constructor returns early and `started` stays false. Tests
    // check `started` before anything else, because frame() and setRaw() use `rhi` without testing
    // it.
    Rig()
    {
        QRhiNullInitParams params;
        rhi.reset(QRhi::create(QRhi::Null, &params));
        if (!rhi)
            return;
        buffer = rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer, 96 * 1024);
        buffer->create();
        sampler = rhi->newSampler(QRhiSampler::Linear, QRhiSampler::Linear, QRhiSampler::Linear,
                                  QRhiSampler::ClampToEdge, QRhiSampler::ClampToEdge);
        sampler->create();
        started = video.init(rhi.get(), buffer, 96, sampler, &error);
    }
    // Teardown runs from user to used: the passes let go first, then the textures, sampler and
    // buffer they were given are deleted. The device goes last, since members are destroyed after
    // this body and QRhi must outlive its resources.
    ~Rig()
    {
        video.release();
        for (const RhiVideo::Raw& r : std::as_const(raws))
            delete r.texture;
        delete sampler;
        delete buffer;
    }

    // The programme's size the passes compose at.
    QSize master = kMaster;

    // A raw picture of `size` for the key, with a new revision.
    QRhiTexture* setRaw(const QUuid& key, QSize size = kMaster)
    {
        // A key seen for the first time gets a default entry without a texture, so the test below
        // creates one.
        RhiVideo::Raw& r = raws[key];
        // A texture of the right size is kept and only its revision moves on. That is how a live
        // input looks to the passes: same pointer, new content.
        if (!r.texture || r.texture->pixelSize() != size) {
            // The passes must drop what they built on this texture while the pointer is still
            // valid; after the delete a new texture could even get the same address.
            if (r.texture)
                video.forgetTexture(r.texture);
            delete r.texture;
            // QRhi wants both flags on a texture before generateMips() may be used on it.
            r.texture = rhi->newTexture(QRhiTexture::RGBA8, size, 1,
                                        QRhiTexture::MipMapped | QRhiTexture::UsedWithGenerateMips);
            r.texture->create();
        }
        // One counter serves all keys, so no two pictures share a revision, and the increment
        // comes first, so the first picture has revision 1 and none has 0.
        r.revision = ++revisions;
        return r.texture;
    }

    // One frame: the passes are built, read by `inspect` and recorded.
    void frame(const QHash<QUuid, InputLook>& looks, const QList<QUuid>& mirrored = {},
               const std::function<void()>& inspect = {})
    {
        QRhiCommandBuffer* cb = nullptr;
        QCOMPARE(rhi->beginOffscreenFrame(&cb), QRhi::FrameOpSuccess);
        QRhiResourceUpdateBatch* batch = rhi->nextResourceUpdateBatch();
        // A key without a raw picture yields a default Raw with no texture. Tests make an input
        // without a frame simply by not calling setRaw() for it.
        const RhiVideo::RawPicture raw = [this](const QUuid& key) { return raws.value(key); };
        // The order matters: prepare() builds the passes and fills the batch, `inspect` reads them
        // before recording, and the batch goes to the command buffer ahead of record() so that the
        // uploads come before the draws that use them.
        video.prepare(batch, looks, mirrored, raw, master);
        // The default argument is an empty function, and calling an empty std::function throws.
        if (inspect)
            inspect();
        cb->resourceUpdate(batch);
        video.record(cb);
        rhi->endOffscreenFrame();
    }

    // The vectors of a draw of this frame.
    Impl::Vectors vectors(const Impl::Draw& draw)
    {
        // The bytes are copied out, so a test can keep the vectors after the frame's uniform bytes
        // have changed.
        Impl::Vectors v;
        std::memcpy(v.data(), video.impl().uniformBytes.constData() + draw.uniformOffset + 64, sizeof(v));
        return v;
    }
    // The vectors of the first draw of every pass of this frame.
    QList<Impl::Vectors> passVectors()
    {
        // A pass without draws still gets an entry, which keeps list index and pass index equal:
        // at(3) is the fourth pass even if an earlier one is empty.
        QList<Impl::Vectors> all;
        for (const Impl::Pass& pass : std::as_const(video.impl().passes))
            all.append(pass.draws.isEmpty() ? Impl::Vectors{} : vectors(pass.draws.first()));
        return all;
    }

    // Declared before `video`, so destroyed after it: members go in reverse order.
    std::unique_ptr<QRhi> rhi;
    QRhiBuffer* buffer = nullptr;
    QRhiSampler* sampler = nullptr;
    RhiVideo video;
    QString error;
    bool started = false;
    // The Rig owns these textures and deletes them in setRaw() and in its destructor; the passes
    // receive copies of the entry with the plain pointer.
    QHash<QUuid, RhiVideo::Raw> raws;
    quint64 revisions = 0;
};

// The cheapest pixel operation in these tests: exactly one process pass and one draw, which the
// counting tests rely on.
InputLook sharpened()
{
    InputLook look;
    look.sharpen = true;
    return look;
}

InputLook withEffect(InputEffectType type, double strength = 1.0, const QString& file = QString())
{
    InputLook look;
    InputEffect effect(type);
    effect.strength = strength;
    effect.file = file;
    look.effects.append(effect);
    return look;
}

// In these tests style 0 is the blur mask (two passes), 1 the mosaic and 2 the solid colour (one
// pass each). The rectangle is in fractions of the picture, by default its middle half.
LookMask mask(int style, int amount, const QRectF& rect = QRectF(0.25, 0.25, 0.5, 0.5))
{
    LookMask m;
    m.rect = rect;
    m.style = style;
    m.amount = amount;
    m.colour = QColor(255, 0, 0, 128);
    return m;
}

// Starts from the default position of a layer, not from a plain VideoPosition, and changes the
// zoom only.
VideoPosition halfSize()
{
    VideoPosition position = video::defaultLayerPosition();
    position.zoomX = position.zoomY = 0.5;
    return position;
}

// Fills the slots from 0 in list order. The list must not be longer than `layers`; the tests here
// pass one input.
InputLook layered(std::initializer_list<QUuid> inputs)
{
    InputLook look;
    int i = 0;
    for (const QUuid& input : inputs) {
        look.layers[i].input = input;
        look.layers[i].position = halfSize();
        ++i;
    }
    return look;
}

} // namespace

// Each test builds its own Rig, so caches and pass counts start from nothing. The directory is
// shared by the whole run, which is why the tests use different file names.
class TestGpuPictures : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so a missing directory
    // fails there and not in the middle of a test.
    void init() { QVERIFY(dir.isValid()); }

    void startsOnNullDevice();
    void passesOfALook_data();
    void passesOfALook();
    void blurEffectVectors_data();
    void blurEffectVectors();
    void mosaicVectors_data();
    void mosaicVectors();
    void blurLutAndMaskMakeSixPasses();
    void unchangedInputRecordsNothing();
    void virtualInputShowsSourceRaw();
    void positionOnlyComposesAtMasterSize();
    void layersWithoutFrame();
    void layersComposeOneLevelDeep();
    void mirroredLayer();
    void unusedResourcesFreed();
    void forgottenTextureRebuilds();
    void replacedLutRebuildsItsInputs();
    void refusedProcessPassTriesAgain();
    void refusedEffectPassTriesAgain();
    void refusedCompositionTriesAgain();
    void pipesAreNeverOpened();

private:
    QString write(const QString& name, const QByteArray& bytes) { return test::writeFile(dir, name, bytes); }
    // A table that is read and ready for the passes.
    QString readyLut(const QString& name, int n)
    {
        // The lookup starts the read in the background and the wait lets it finish. Without the
        // wait the first frame would go without its LUT pass, and the counts of the tests using
        // this would be too low.
        const QString path = write(name, identityCube(n));
        video::lutFromCache(path);
        video::waitForLutReads();
        return path;
    }

    QTemporaryDir dir;
};

void TestGpuPictures::startsOnNullDevice()
{
    // release() runs twice here, once below and once in the Rig's destructor, so it has to bear
    // being called on something already released.
    Rig rig;
    QVERIFY2(rig.started, qPrintable(rig.error));
    QVERIFY(rig.video.isReady());
    rig.video.release();
    QVERIFY(!rig.video.isReady());
    QCOMPARE(rig.video.passCount(), 0);
}

void TestGpuPictures::passesOfALook_data()
{
    QTest::addColumn<InputLook>("look");
    QTest::addColumn<int>("passes");
    QTest::addColumn<bool>("processed");

    QTest::newRow("no operations, identity position") << InputLook() << 0 << false;
    QTest::newRow("sharpen") << sharpened() << 1 << true;
    // Sigma is 60 pixels at strength 1 on 1080 lines, so 0.002 gives 0.12 pixels. That is too
    // little for blur passes, but the effect is enabled, so the process pass remains.
    QTest::newRow("blur strength 0.002 on 1080 lines") << withEffect(InputEffectType::GaussianBlur, 0.002) << 1 << true;
    // The process pass, then the blur along rows and the blur along columns.
    QTest::newRow("blur strength 1") << withEffect(InputEffectType::GaussianBlur, 1.0) << 3 << true;
    // A disabled effect counts as no operation at all: not even the process pass is made, unlike
    // the effects below whose file is missing.
    InputLook disabled = withEffect(InputEffectType::GaussianBlur, 1.0);
    disabled.effects[0].enabled = false;
    QTest::newRow("disabled blur only") << disabled << 0 << false;
    // Without a table the LUT pass is left out, yet the enabled effect still makes the input a
    // processed one with its single process pass.
    QTest::newRow("LUT without a file") << withEffect(InputEffectType::LUT, 1.0, QStringLiteral("/nonexistent.cube"))
                                        << 1 << true;
    QTest::newRow("mask without a file") << withEffect(InputEffectType::AlphaMask, 1.0,
                                                       QStringLiteral("/nonexistent.png"))
                                         << 1 << true;
    // The rectangle starts at 1.5, right of the picture's edge at 1.0. Nothing is left of it after
    // cutting, so only the process pass is counted.
    InputLook outside;
    outside.newsMasks.append(mask(2, 0, QRectF(1.5, 0.2, 0.3, 0.3)));
    QTest::newRow("mask rectangle outside the picture") << outside << 1 << true;
    InputLook solid;
    solid.newsMasks.append(mask(2, 0));
    QTest::newRow("solid mask") << solid << 2 << true;
    // Three passes, as the mask's blur needs rows and columns just like the blur effect; the solid
    // mask above needs one pass after the process pass.
    InputLook blurMask;
    blurMask.newsMasks.append(mask(0, 10));
    QTest::newRow("blur mask") << blurMask << 3 << true;
    // No pixel operation, so this one pass is the composition and not a process pass.
    InputLook placed;
    placed.position.zoomX = 0.5;
    QTest::newRow("position only") << placed << 1 << true;
    InputLook aspect;
    aspect.aspectMode = AspectMode::Normal;
    QTest::newRow("aspect mode only") << aspect << 1 << true;
    // One process pass and one composition: the two kinds add up.
    InputLook both = sharpened();
    both.position.rotateZ = 10.0;
    QTest::newRow("pixel operation and position") << both << 2 << true;
}

void TestGpuPictures::passesOfALook()
{
    QFETCH(InputLook, look);
    QFETCH(int, passes);
    QFETCH(bool, processed);
    Rig rig;
    QVERIFY2(rig.started, qPrintable(rig.error));
    const QUuid key = QUuid::createUuid();
    rig.setRaw(key);
    rig.frame({{key, look}});
    QCOMPARE(rig.video.passCount(), passes);
    // Without a processed picture the compositor draws the raw texture.
    QCOMPARE(rig.video.pictureSrb(key) != nullptr, processed);
    // Revisions from kFirstRevision up belong to pictures made by the passes, so the number alone
    // tells a processed picture from a raw one.
    QCOMPARE(rig.video.pictureRevision(key) >= Impl::kFirstRevision, processed);
}

void TestGpuPictures::blurEffectVectors_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("strength");
    QTest::addColumn<double>("sigma");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("lod");
    // Sigma is 60 * strength * height / 1080, spacing is sigma * 0.1875 and the mip level is
    // log2(spacing) - 0.5, not below 0. Here: 60, 11.25 and 3.4919 - 0.5 = 2.9919. In the next row
    // log2(1.125) is about 0.17, so the level stops at 0.
    QTest::newRow("strength 1, 1080 lines") << 1080 << 1.0 << 60.0 << 11.25 << 2.9919;
    QTest::newRow("strength 0.1, 1080 lines") << 1080 << 0.1 << 6.0 << 1.125 << 0.0;
    QTest::newRow("strength 1, 540 lines") << 540 << 1.0 << 30.0 << 5.625 << 1.9919;
}

void TestGpuPictures::blurEffectVectors()
{
    QFETCH(int, height);
    QFETCH(double, strength);
    QFETCH(double, sigma);
    QFETCH(double, spacing);
    QFETCH(double, lod);
    Rig rig;
    QVERIFY(rig.started);
    const QUuid key = QUuid::createUuid();
    rig.setRaw(key, QSize(height * 16 / 9, height));
    InputLook look = withEffect(InputEffectType::GaussianBlur, strength);
    // Two different edges are set, so a swapped order shows: x1 must arrive as the first component
    // of the second vector and y2 as the fourth.
    look.effects[0].cropX1 = 0.1;
    look.effects[0].cropY2 = 0.6;
    QList<Impl::Vectors> vectors;
    rig.frame({{key, look}}, {}, [&] { vectors = rig.passVectors(); });
    QCOMPARE(vectors.size(), 3);
    // Pass 0 is the process pass; the blur's two passes follow it.
    for (int pass = 1; pass <= 2; ++pass) {
        const Impl::Vectors& v = vectors.at(pass);
        QCOMPARE(v[0][0], float(pass - 1)); // rows, then columns
        QCOMPARE(v[0][1], 1.0f / float(height * 16 / 9));
        QCOMPARE(v[0][2], 1.0f / float(height));
        QCOMPARE(v[0][3], float(strength));
        QCOMPARE(v[1][0], 0.1f);
        QCOMPARE(v[1][3], 0.6f);
        // Expected values are doubles and the vectors floats, hence the tolerance. The level below
        // gets a wider one because its expected values are rounded to four decimals.
        QVERIFY(std::abs(v[2][0] - sigma) < 1e-4);
        QVERIFY(std::abs(v[2][1] - spacing) < 1e-4);
        QVERIFY2(std::abs(v[2][2] - lod) < 1e-3, qPrintable(QString::number(v[2][2])));
    }
}

void TestGpuPictures::mosaicVectors_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("amount");
    QTest::addColumn<double>("block");
    QTest::addColumn<double>("lod");
    // The level follows the blur's rule with the block as spacing: log2(28) - 0.5 = 4.3074. An
    // amount of 1 still gives blocks of 2 pixels, and log2(2) - 0.5 = 0.5.
    QTest::newRow("amount 28, 1080 lines") << 1080 << 28 << 28.0 << 4.3074;
    QTest::newRow("amount 1, 1080 lines") << 1080 << 1 << 2.0 << 0.5;
    QTest::newRow("amount 1, 720 lines") << 720 << 1 << 2.0 << 0.5;
}

void TestGpuPictures::mosaicVectors()
{
    QFETCH(int, height);
    QFETCH(int, amount);
    QFETCH(double, block);
    QFETCH(double, lod);
    Rig rig;
    QVERIFY(rig.started);
    const QUuid key = QUuid::createUuid();
    rig.setRaw(key, QSize(height * 16 / 9, height));
    InputLook look;
    // From 0.5 with a width of 0.8 the rectangle would end at 1.3, so its right edge has to come
    // out as 1.0 below.
    LookMask ellipse = mask(1, amount, QRectF(0.5, 0.5, 0.8, 0.8));
    ellipse.ellipse = true;
    look.newsMasks.append(ellipse);
    QList<Impl::Vectors> vectors;
    rig.frame({{key, look}}, {}, [&] { vectors = rig.passVectors(); });
    QCOMPARE(vectors.size(), 2);
    const Impl::Vectors& v = vectors.at(1);
    // The first component tells the shader's work apart: 0 and 1 are the blur's rows and columns,
    // 2 the LUT, 4 the mosaic.
    QCOMPARE(v[0][0], 4.0f);
    QCOMPARE(v[2][0], float(block));
    QVERIFY2(std::abs(v[2][2] - lod) < 1e-3, qPrintable(QString::number(v[2][2])));
    // The rectangle is cut to the picture; the ellipse flag rides along.
    QCOMPARE(v[1][0], 0.5f);
    QCOMPARE(v[1][2], 1.0f);
    QCOMPARE(v[3][1], 1.0f);
}

void TestGpuPictures::blurLutAndMaskMakeSixPasses()
{
    Rig rig;
    QVERIFY(rig.started);
    // 17 slices fill no square grid, so the atlas has different numbers of columns and rows and a
    // mix-up of the two would show.
    const QString lut = readyLut(QStringLiteral("six.cube"), 17);
    const QUuid key = QUuid::createUuid();
    rig.setRaw(key);
    InputLook look = withEffect(InputEffectType::GaussianBlur, 0.5);
    InputEffect table(InputEffectType::LUT);
    table.file = lut;
    look.effects.append(table);
    look.newsMasks.append(mask(0, 20));
    QList<Impl::Vectors> vectors;
    QRhiTexture* last = nullptr;
    rig.frame({{key, look}}, {}, [&] {
        vectors = rig.passVectors();
        last = rig.video.impl().passes.constLast().mipTexture;
    });
    // In order: process, blur rows, blur columns, LUT, then rows and columns of the mask's blur.
    // Effects come before masks, which puts the LUT at index 3.
    QCOMPARE(rig.video.passCount(), 6);
    QCOMPARE(vectors.at(3)[0][0], 2.0f);
    // The table's steps and its atlas grid: 17 slices in 5 columns, 4 rows.
    QCOMPARE(vectors.at(3)[3][0], 17.0f);
    QCOMPARE(vectors.at(3)[3][2], 5.0f);
    QCOMPARE(vectors.at(3)[3][3], 4.0f);
    // What the compositor gets must be the outcome of the last pass, not a picture from between
    // two passes.
    QCOMPARE(rig.video.pictureTexture(key), last);
}

void TestGpuPictures::unchangedInputRecordsNothing()
{
    Rig rig;
    QVERIFY(rig.started);
    const QUuid still = QUuid::createUuid(), live = QUuid::createUuid(), layer = QUuid::createUuid();
    rig.setRaw(still);
    rig.setRaw(live);
    rig.setRaw(layer, QSize(640, 360));
    InputLook look = sharpened();
    look.layers[0].input = layer;
    look.layers[0].position = halfSize();
    // The hash holds a copy of the look, so the changes made to `look` further down do not reach
    // `stills`.
    const QHash<QUuid, InputLook> stills{{still, look}};
    rig.frame(stills);
    // One process pass for the sharpening and one composition for the layer.
    QCOMPARE(rig.video.passCount(), 2);
    const quint64 revision = rig.video.pictureRevision(still);
    rig.frame(stills);
    QCOMPARE(rig.video.passCount(), 0);
    QCOMPARE(rig.video.pictureRevision(still), revision);

    // A new picture of the layer recomposes, without a new process pass.
    rig.setRaw(layer, QSize(640, 360));
    rig.frame(stills);
    QCOMPARE(rig.video.passCount(), 1);
    // A changed look processes again.
    look.sharpen = false;
    // Still one pixel operation, only a different one. The composition is drawn again too, since
    // the picture under its layer is new: two passes.
    look.deinterlaceBlend = true;
    rig.frame({{still, look}});
    QCOMPARE(rig.video.passCount(), 2);

    // A live input records its pass on every new picture.
    for (int frame = 0; frame < 3; ++frame) {
        rig.setRaw(live);
        rig.frame({{live, sharpened()}});
        QCOMPARE(rig.video.passCount(), 1);
    }
}

void TestGpuPictures::virtualInputShowsSourceRaw()
{
    Rig rig;
    QVERIFY(rig.started);
    const QUuid source = QUuid::createUuid(), copy = QUuid::createUuid();
    // Only the source gets a raw picture; `copy` has none and finds its picture through
    // liveVirtualSource.
    QRhiTexture* texture = rig.setRaw(source);
    InputLook look;
    look.liveVirtualSource = source;
    rig.frame({{copy, look}});
    QCOMPARE(rig.video.passCount(), 0);
    QCOMPARE(rig.video.pictureTexture(copy), texture);
    // The source's own revision is passed on, so a new picture of the source also counts as a new
    // one of the copy.
    QCOMPARE(rig.video.pictureRevision(copy), rig.raws.value(source).revision);
    QVERIFY(rig.video.pictureSrb(copy));

    // With a look of its own the virtual input processes its source's picture
    // under its own key.
    look.sharpen = true;
    rig.frame({{copy, look}});
    QCOMPARE(rig.video.passCount(), 1);
    QVERIFY(rig.video.pictureTexture(copy) != texture);
    QVERIFY(rig.video.impl().stages.contains(copy));
    QVERIFY(!rig.video.impl().stages.contains(source));
}

void TestGpuPictures::positionOnlyComposesAtMasterSize()
{
    Rig rig;
    QVERIFY(rig.started);
    const QUuid key = QUuid::createUuid();
    // Smaller than the programme and of another shape, so the size checked below can only come
    // from the master size.
    rig.setRaw(key, QSize(320, 240));
    InputLook look;
    look.position.panX = 0.5;
    rig.frame({{key, look}});
    QCOMPARE(rig.video.passCount(), 1);
    // Stages are kept for pixel operations only; the composition reads the raw texture directly.
    QVERIFY(rig.video.impl().stages.isEmpty());
    QCOMPARE(rig.video.pictureTexture(key)->pixelSize(), kMaster);
}

void TestGpuPictures::layersWithoutFrame()
{
    Rig rig;
    QVERIFY(rig.started);
    const QUuid frameless = QUuid::createUuid(), layer = QUuid::createUuid();
    rig.setRaw(layer);
    rig.frame({{frameless, layered({layer})}});
    QCOMPARE(rig.video.passCount(), 1);
    QVERIFY(rig.video.pictureSrb(frameless));
    // The placeholder is the picture under the layer.
    const Impl::ComposeEntry& entry = rig.video.impl().compositions[0].value(frameless);
    QCOMPARE(entry.sourceTexture, rig.video.impl().placeholder);
    QCOMPARE(entry.sourceRevision, Impl::kPlaceholderRevision);
    // Without layers or a frame there is nothing to show.
    rig.frame({{frameless, InputLook()}});
    // The composition of the frame before must not be shown in place of the missing picture.
    QVERIFY(!rig.video.pictureSrb(frameless));
}

void TestGpuPictures::layersComposeOneLevelDeep()
{
    Rig rig;
    QVERIFY(rig.started);
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid(), d = QUuid::createUuid();
    for (const QUuid& key : {a, b, c, d})
        rig.setRaw(key, QSize(320, 180));
    // A shows B, B shows C, C shows D: from A, B's layers are composed (depth
    // 1), C's are not (depth 2).
    rig.frame({{a, layered({b})}, {b, layered({c})}, {c, layered({d})}});
    const Impl& impl = rig.video.impl();
    QVERIFY(impl.compositions[1].contains(b));
    QVERIFY(!impl.compositions[2].contains(c));
    // `compositions` is indexed by depth. D is one level below C, but it has no look, so there is
    // nothing to compose for it and its raw picture is used.
    QVERIFY(!impl.compositions[1].contains(d));
    // A's composition draws its own picture and B's composed one.
    const Impl::ComposeEntry& top = impl.compositions[0].value(a);
    QCOMPARE(top.subRevisions.size(), 1);
    // B's raw picture has revision 2 here, the second setRaw() call. A value from kFirstRevision
    // up proves that A drew B's composed picture instead.
    QVERIFY(top.subRevisions.first() >= Impl::kFirstRevision);
}

void TestGpuPictures::mirroredLayer()
{
    Rig rig;
    QVERIFY(rig.started);
    const QUuid key = QUuid::createUuid(), layer = QUuid::createUuid();
    rig.setRaw(key);
    rig.setRaw(layer);
    rig.frame({{key, layered({layer})}});
    QCOMPARE(rig.video.passCount(), 1);
    // The input's own picture is drawn first and its layer after it, so the last draw is the
    // layer. This works only inside `inspect` of a frame that has a pass.
    const auto corners = [&rig] {
        const Impl::Pass& pass = rig.video.impl().passes.constFirst();
        const Impl::Draw& draw = pass.draws.constLast();
        const auto& v = rig.video.impl().vertices;
        return std::pair(v.at(draw.firstVertex).x, v.at(draw.firstVertex + 1).x);
    };
    std::pair<float, float> plain, turned;
    rig.frame({{key, layered({layer})}}, {layer});
    QCOMPARE(rig.video.passCount(), 1); // the mirror flag changed
    // The mirror flag flips in this frame and again in the next, so both compose anew and
    // corners() has a pass to read. With an unchanged flag the list of passes would be empty.
    rig.frame({{key, layered({layer})}}, {}, [&] { plain = corners(); });
    rig.frame({{key, layered({layer})}}, {layer}, [&] { turned = corners(); });
    // The top-left texture corner lands where the top-right one did.
    QCOMPARE(turned.first, plain.second);
    QCOMPARE(turned.second, plain.first);
    // The input's own picture is never mirrored here.
    rig.frame({{key, layered({layer})}}, {layer, key});
    QCOMPARE(rig.video.passCount(), 0);
}

void TestGpuPictures::unusedResourcesFreed()
{
    Rig rig;
    QVERIFY(rig.started);
    const QString lut = readyLut(QStringLiteral("freed.cube"), 2);
    const QUuid key = QUuid::createUuid(), other = QUuid::createUuid();
    rig.setRaw(key);
    rig.setRaw(other);
    InputLook look = withEffect(InputEffectType::LUT, 1.0, lut);
    look.position.zoomX = 0.5;
    rig.frame({{key, look}});
    // Process, LUT and composition, so a stage, a composition and a file texture are all there to
    // be freed.
    QCOMPARE(rig.video.passCount(), 3);
    // 300 frames without it keep it; the next one frees it.
    for (int frame = 0; frame < 300; ++frame)
        rig.frame({{other, InputLook()}});
    QVERIFY(rig.video.impl().stages.contains(key));
    QVERIFY(rig.video.impl().compositions[0].contains(key));
    // The 301st frame without the input goes over the limit.
    rig.frame({{other, InputLook()}});
    QVERIFY(!rig.video.impl().stages.contains(key));
    QVERIFY(!rig.video.impl().compositions[0].contains(key));
    QVERIFY(rig.video.impl().files.isEmpty());
    // Drawn again, everything is made again.
    rig.frame({{key, look}});
    // All three passes are there at once, without waiting for a read: the table itself outlives
    // the texture freed above.
    QCOMPARE(rig.video.passCount(), 3);
}

void TestGpuPictures::forgottenTextureRebuilds()
{
    Rig rig;
    QVERIFY(rig.started);
    const QUuid key = QUuid::createUuid();
    QRhiTexture* texture = rig.setRaw(key);
    InputLook look = sharpened();
    look.position.zoomX = 0.5;
    rig.frame({{key, look}});
    QCOMPARE(rig.video.passCount(), 2);
    // The texture is not deleted and keeps its revision, so the passes of the next frame can only
    // come from the forgetting.
    rig.video.forgetTexture(texture);
    rig.frame({{key, look}});
    QCOMPARE(rig.video.passCount(), 2);
}

void TestGpuPictures::replacedLutRebuildsItsInputs()
{
    Rig rig;
    QVERIFY(rig.started);
    const QString path = write(QStringLiteral("replaced.cube"), identityCube(2));
    // Modification times are set by hand, ten seconds apart, so the replaced file is seen as
    // changed however quickly the test writes it and however coarse the file system's times are.
    const QDateTime first = QDateTime::currentDateTime().addSecs(-100);
    const auto setTime = [&path](const QDateTime& time) { QVERIFY(tolv::test::setModified(path, time)); };
    setTime(first);
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    rig.setRaw(a);
    rig.setRaw(b);
    const InputLook look = withEffect(InputEffectType::LUT, 1.0, path);
    const QHash<QUuid, InputLook> looks{{a, look}, {b, look}};

    // The table is read off the frame: the first frames go without it.
    rig.frame(looks);
    QCOMPARE(rig.video.passCount(), 2);
    video::waitForLutReads();
    rig.frame(looks);
    // Process and LUT for both inputs: the table's arrival makes each of them again from its first
    // pass.
    QCOMPARE(rig.video.passCount(), 4);
    rig.frame(looks);
    QCOMPARE(rig.video.passCount(), 0);

    write(QStringLiteral("replaced.cube"), identityCube(3));
    setTime(first.addSecs(10));
    rig.frame(looks); // starts the read, keeps the table it has
    QCOMPARE(rig.video.passCount(), 0);
    video::waitForLutReads();
    QList<Impl::Vectors> vectors;
    rig.frame(looks, {}, [&] { vectors = rig.passVectors(); });
    QCOMPARE(rig.video.passCount(), 4);
    // Pass 0 is the process pass of whichever input comes first and pass 1 its LUT. The order of
    // the hash does not matter, as both inputs use the same file, now with 3 steps.
    QCOMPARE(vectors.at(1)[3][0], 3.0f);
}

void TestGpuPictures::refusedProcessPassTriesAgain()
{
    // 600 inputs of one process pass each: 512 draws fit in a frame.
    Rig rig;
    QVERIFY(rig.started);
    QHash<QUuid, InputLook> looks;
    for (int i = 0; i < 600; ++i) {
        const QUuid key = QUuid::createUuid();
        rig.setRaw(key, QSize(16, 16));
        looks.insert(key, sharpened());
    }
    rig.frame(looks);
    QCOMPARE(rig.video.passCount(), 512);
    int processed = 0;
    for (auto it = looks.cbegin(); it != looks.cend(); ++it)
        processed += rig.video.pictureSrb(it.key()) ? 1 : 0;
    // The others fall back to their raw texture for this frame.
    QCOMPARE(processed, 512);
    rig.frame(looks);
    // 600 - 512 = 88: only the refused inputs are drawn, while the finished ones stay cached.
    QCOMPARE(rig.video.passCount(), 88);
    rig.frame(looks);
    QCOMPARE(rig.video.passCount(), 0);
}

void TestGpuPictures::refusedEffectPassTriesAgain()
{
    // 300 inputs of three passes each (process, blur rows, blur columns):
    // the 171st loses its last pass in the first frame (512 = 170 * 3 + 2).
    Rig rig;
    QVERIFY(rig.started);
    QHash<QUuid, InputLook> looks;
    for (int i = 0; i < 300; ++i) {
        const QUuid key = QUuid::createUuid();
        // The height sets the blur: strength 0.5 on 1080 lines gives a sigma of 30, enough for
        // both blur passes. The width only has to be small, to save memory.
        rig.setRaw(key, QSize(16, 1080));
        looks.insert(key, withEffect(InputEffectType::GaussianBlur, 0.5));
    }
    rig.frame(looks);
    QCOMPARE(rig.video.passCount(), 512);
    int unfinished = 0;
    // A result with revision 0 marks an input whose passes were begun but not all drawn. The next
    // frame takes it as outdated and makes it again.
    for (const Impl::StageEntry& entry : std::as_const(rig.video.impl().stages))
        unfinished += entry.result && entry.revision == 0 ? 1 : 0;
    QCOMPARE(unfinished, 1);
    // Next frame: the unfinished input is made again with the 129 left.
    rig.frame(looks);
    // 130 * 3 = 390 draws fit in the budget of 512, so nothing is left over for a third frame. The
    // unfinished input repeats all three passes, not just the lost one.
    QCOMPARE(rig.video.passCount(), 130 * 3);
    rig.frame(looks);
    QCOMPARE(rig.video.passCount(), 0);
}

void TestGpuPictures::refusedCompositionTriesAgain()
{
    // 600 placed inputs, one draw each: 88 compositions lose their draw.
    // (A small programme, so that 600 compositions do not take gigabytes.)
    Rig rig;
    QVERIFY(rig.started);
    rig.master = QSize(64, 36);
    QHash<QUuid, InputLook> looks;
    InputLook placed;
    placed.position.zoomX = 0.5;
    for (int i = 0; i < 600; ++i) {
        const QUuid key = QUuid::createUuid();
        rig.setRaw(key, QSize(16, 16));
        looks.insert(key, placed);
    }
    rig.frame(looks, {}, [&rig] {
        int empty = 0;
        for (const Impl::Pass& pass : std::as_const(rig.video.impl().passes))
            empty += pass.draws.isEmpty() ? 1 : 0;
        QCOMPARE(empty, 88);
    });
    // A refused composition keeps its pass and loses only the draw in it, so all 600 are counted
    // here, where refused process passes are not counted at all.
    QCOMPARE(rig.video.passCount(), 600);
    rig.frame(looks);
    QCOMPARE(rig.video.passCount(), 88);
    rig.frame(looks);
    QCOMPARE(rig.video.passCount(), 0);
}

void TestGpuPictures::pipesAreNeverOpened()
{
    // A FIFO named as LUT or mask file gives no texture and holds nothing up.
    Rig rig;
    QVERIFY(rig.started);
    const QString lutPipe = dir.filePath(QStringLiteral("pipe.cube"));
    const QString maskPipe = dir.filePath(QStringLiteral("pipe.png"));
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does
    // here, so an attempt to open either file would hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(lutPipe).constData(), 0600), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(maskPipe).constData(), 0600), 0);
    const QUuid key = QUuid::createUuid();
    rig.setRaw(key);
    InputLook look = withEffect(InputEffectType::LUT, 1.0, lutPipe);
    InputEffect alpha(InputEffectType::AlphaMask);
    alpha.file = maskPipe;
    look.effects.append(alpha);
    rig.frame({{key, look}});
    // Just the process pass: neither effect has a texture, so neither adds a pass.
    QCOMPARE(rig.video.passCount(), 1);
    video::waitForLutReads();
    // The LUT's read came back empty: nothing changes.
    rig.frame({{key, look}});
    QCOMPARE(rig.video.passCount(), 0);
    QVERIFY(rig.video.pictureSrb(key));
    // A file that gave nothing may keep its entry, but the entry must hold no texture.
    for (const Impl::FileTexture& file : std::as_const(rig.video.impl().files))
        QVERIFY(!file.texture);
}

// The Null device needs no window system, so a QCoreApplication is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestGpuPictures)
#include "tst_gpupictures.moc"
