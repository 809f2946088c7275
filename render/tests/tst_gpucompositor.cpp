// The GPU compositor's logic on QRhi's Null device, which draws no pixels:
// draw lists, scissors and the draw budget, the input upload schedule,
// texture renewal (what partial uploads carry is tst_gpupixels'), the drawn inputs, Mix targets, refused frames and the
// order in which programme read-backs are delivered; and the start without a
// display, which fails. The pictures themselves are tst_gpupixels' (under a
// display).
//
// ZEVO_UPLOAD_ALL_INPUTS is read once per process, so the upload schedule is
// run once per value of it (see CMakeLists.txt); the test reads the variable
// to know which schedule to expect.
#include "render/gpucompositor.h"
#include "render/gpudevice.h"
#include "video/tests/fakeframesource.h"

#include <QTest>

#include <cmath>

using namespace tolv;
using tolv::test::FakeFrameSource;
using tolv::test::solid;

namespace {

const QSize kSize(64, 36);
const QUuid kRed = QUuid::createUuid();
const QUuid kBlue = QUuid::createUuid();

struct Rig {
    explicit Rig(QSize size = kSize)
        : compositor(frames, size, {RhiBackend::Null})
    {
        frames.set(kRed, solid(kSize, Qt::red));
        frames.set(kBlue, solid(kSize, Qt::blue));
        started = compositor.initialize(&error);
    }
    RhiCompositorImpl& g() { return compositor.impl(); }
    // Starts a frame's draw data as render does, after the inputs' textures
    // exist.
    void frameWithTextures()
    {
        compositor.render(Scene(), Scene(), ++frame, 0);
        g().beginDraws();
    }

    FakeFrameSource frames;
    RhiCompositor compositor;
    QString error;
    bool started = false;
    quint64 frame = 0;
};

fx::DrawItem picture(const QUuid& input)
{
    fx::DrawItem item;
    item.input = input;
    return item;
}

fx::DrawItem clipped(const QRectF& clip)
{
    fx::DrawItem item;
    item.clip = clip;
    return item;
}

Scene showing(const QUuid& base)
{
    Scene scene;
    scene.base = base;
    return scene;
}

// Whether the picture of `key` is uploaded on a frame it is not drawn, by
// the one-in-six schedule alone.
bool scheduled(quint64 frame, const QUuid& key)
{
    return (frame + quint64(qHash(key, 0))) % 6 == 0;
}

} // namespace

class TestGpuCompositor : public QObject {
    Q_OBJECT

private slots:
    void noDeviceWithoutDisplay();
    void nullDevice();
    void vertexAndUniformData();
    void scissor_data();
    void scissor();
    void itemsLeftOut();
    void drawBudget();
    void uploadSchedule();
    void textureRenewal();
    void inputLeavesSource();
    void drawnInputs();
    void mixTargets();
    void refusedFrameTouchesNothing();
    void readbacksInFrameOrder();
    void readbackGivenUp();
    void readbackDeliveredInItsFrame();
};

void TestGpuCompositor::noDeviceWithoutDisplay()
{
    // Offscreen, without an X display, neither Vulkan nor OpenGL starts.
    FakeFrameSource frames;
    RhiCompositor compositor(frames, kSize);
    QString error;
    QVERIFY(!compositor.initialize(&error));
    QCOMPARE(error, QStringLiteral("QRhi device creation failed"));
    QVERIFY(!compositor.impl().rhi);
    // A compositor without a device renders nothing and grabs nothing.
    frames.set(kRed, solid(kSize, Qt::red));
    int calls = 0;
    compositor.setProgramFrameCallback([&calls](const CpuFrame&) { ++calls; });
    compositor.render(showing(kRed), Scene(), 1, 0);
    QCOMPARE(calls, 0);
    QCOMPARE(compositor.inputUploads(kRed), quint64(0));
    QVERIFY(compositor.grab(Bus::Programme).isNull());
    QCOMPARE(compositor.gpuStats().frames, quint64(0));

    RhiCompositor none(frames, kSize, {});
    QVERIFY(!none.initialize());
}

void TestGpuCompositor::nullDevice()
{
    Rig rig;
    QVERIFY2(rig.started, qPrintable(rig.error));
    RhiCompositor& c = rig.compositor;
    // The back end's name, then the adapter's.
    QCOMPARE(c.name(), QStringLiteral("GPU (QRhi Null / Null)"));
    QVERIFY(c.isGpu());
    QCOMPARE(c.busImage(Bus::Programme), nullptr);
    QCOMPARE(c.createMonitorWindow(Bus::Programme), nullptr);
    QCOMPARE(rig.g().uniformStride, rig.g().rhi->ubufAligned(96));

    c.render(showing(kRed), showing(kBlue), 1, 10);
    c.render(showing(kRed), showing(kBlue), 2, 20);
    const GpuStats stats = c.gpuStats();
    QCOMPARE(stats.gpuMs, -1.0);
    QCOMPARE(stats.memoryUsed, qint64(-1));
    QCOMPARE(stats.memoryBudget, qint64(-1));
    QCOMPARE(stats.deviceName, QStringLiteral("Null / Null"));
    QCOMPARE(stats.frames, quint64(2));
    QVERIFY(stats.submitMsTotal >= 0.0);
    QCOMPARE(c.grab(Bus::Preview).size(), kSize);
}

void TestGpuCompositor::vertexAndUniformData()
{
    Rig rig(QSize(1920, 1080));
    rig.frameWithTextures();
    RhiCompositorImpl& g = rig.g();

    // The unit quad: clip positions (-1, 1), (1, 1), (-1, -1), (1, -1) for
    // top left, top right, bottom left, bottom right, z 0.5, w 1; texture
    // coordinates from the source rectangle in the same order.
    fx::DrawItem item = picture(kRed);
    item.source = QRectF(0.25, 0.5, 0.5, 0.25);
    item.opacity = 0.75f;
    QList<RhiCompositorImpl::Draw> draws;
    QVERIFY(g.addDraw(item, QSize(1920, 1080), draws));
    QCOMPARE(g.vertices.size(), 4);
    const float expected[4][6] = {{-1, 1, 0.5f, 1, 0.25f, 0.5f},
                                  {1, 1, 0.5f, 1, 0.75f, 0.5f},
                                  {-1, -1, 0.5f, 1, 0.25f, 0.75f},
                                  {1, -1, 0.5f, 1, 0.75f, 0.75f}};
    for (int i = 0; i < 4; ++i) {
        const RhiCompositorImpl::Vertex& v = g.vertices.at(i);
        const float got[6] = {v.x, v.y, v.z, v.w, v.u, v.v};
        for (int j = 0; j < 6; ++j)
            QCOMPARE(got[j], expected[i][j]);
    }
    // A homogeneous corner keeps its weight: (x, y, w) -> (2x - w, w - 2y, w / 2, w).
    item.corners[0] = QVector3D(0.5f, 0.25f, 2.0f);
    QVERIFY(g.addDraw(item, QSize(1920, 1080), draws));
    const RhiCompositorImpl::Vertex& weighted = g.vertices.at(4);
    QCOMPARE(weighted.x, -1.0f);
    QCOMPARE(weighted.y, 1.5f);
    QCOMPARE(weighted.z, 1.0f);
    QCOMPARE(weighted.w, 2.0f);

    // Uniform blocks: correction matrix, premultiplied colour, opacity and
    // whether the texture is sampled.
    const auto block
        = [&g](int draw) { return reinterpret_cast<const float*>(g.uniformData.constData() + draw * g.uniformStride); };
    QCOMPARE(draws.at(1).uniformOffset, quint32(g.uniformStride));
    QCOMPARE(draws.at(1).firstVertex, quint32(4));
    const QMatrix4x4 correction = g.rhi->clipSpaceCorrMatrix();
    for (int i = 0; i < 16; ++i)
        QCOMPARE(block(0)[i], correction.constData()[i]);
    QCOMPARE(block(0)[20], 0.75f);
    QCOMPARE(block(0)[21], 1.0f);

    fx::DrawItem fill;
    fill.colour = QColor(255, 0, 0, 51); // alpha 0.2
    fill.opacity = 0.5f;
    QVERIFY(g.addDraw(fill, QSize(1920, 1080), draws));
    QCOMPARE(draws.last().bindings, g.defaultBindings);
    QVERIFY(std::abs(block(2)[16] - 0.2f) < 1e-6f);
    QCOMPARE(block(2)[17], 0.0f);
    QVERIFY(std::abs(block(2)[19] - 0.2f) < 1e-6f);
    QCOMPARE(block(2)[20], 0.5f);
    QCOMPARE(block(2)[21], 0.0f);
    // An invalid colour fills opaque black.
    QVERIFY(g.addDraw(fx::DrawItem(), QSize(1920, 1080), draws));
    QCOMPARE(block(3)[16], 0.0f);
    QCOMPARE(block(3)[19], 1.0f);

    fx::DrawItem additive = picture(kBlue);
    additive.blend = fx::DrawItem::Additive;
    QVERIFY(g.addDraw(additive, QSize(1920, 1080), draws));
    QVERIFY(draws.last().additive);
    QVERIFY(!draws.first().additive);
    QCOMPARE(g.drawCount, 5);
}

void TestGpuCompositor::scissor_data()
{
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QRectF>("clip");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QRect>("scissor"); // x, y from the bottom, width, height
    const QSize hd(1920, 1080);
    QTest::newRow("no clip") << hd << QRectF(0, 0, 0, 0) << true << QRect(0, 0, 1920, 1080);
    QTest::newRow("centre") << hd << QRectF(0.25, 0.25, 0.5, 0.5) << true << QRect(480, 270, 960, 540);
    QTest::newRow("top left quarter") << hd << QRectF(0, 0, 0.5, 0.5) << true << QRect(0, 540, 960, 540);
    QTest::newRow("beyond the frame") << hd << QRectF(-0.5, -0.5, 1, 1) << true << QRect(0, 540, 960, 540);
    // A zero width with a height still clips, and covers no column.
    QTest::newRow("zero width") << hd << QRectF(0.5, 0, 0, 1) << false << QRect();
    QTest::newRow("outside") << hd << QRectF(1.2, 0, 0.5, 1) << false << QRect();
    QTest::newRow("below one pixel") << hd << QRectF(0.5, 0.5, 0.0002, 0.5) << false << QRect();
    // Halves round away from zero: 2.5 -> 3, 7.5 -> 8.
    QTest::newRow("halves") << QSize(10, 10) << QRectF(0.25, 0.25, 0.5, 0.5) << true << QRect(3, 2, 5, 5);
}

void TestGpuCompositor::scissor()
{
    QFETCH(QSize, target);
    QFETCH(QRectF, clip);
    QFETCH(bool, added);
    QFETCH(QRect, scissor);
    Rig rig;
    rig.g().beginDraws();
    QList<RhiCompositorImpl::Draw> draws;
    QCOMPARE(rig.g().addDraw(clipped(clip), target, draws), added);
    QCOMPARE(draws.size(), added ? 1 : 0);
    if (!added) {
        QCOMPARE(rig.g().vertices.size(), 0);
        return;
    }
    const std::array<int, 4> got = draws.first().scissor.scissor();
    QCOMPARE(QRect(got[0], got[1], got[2], got[3]), scissor);
}

void TestGpuCompositor::itemsLeftOut()
{
    Rig rig;
    rig.frameWithTextures();
    RhiCompositorImpl& g = rig.g();
    const QByteArray uniforms = g.uniformData;
    QList<RhiCompositorImpl::Draw> draws;
    fx::DrawItem transparent = picture(kRed);
    transparent.opacity = 0.0f;
    QVERIFY(!g.addDraw(transparent, kSize, draws));
    transparent.opacity = -1.0f;
    QVERIFY(!g.addDraw(transparent, kSize, draws));
    // Nothing to draw from: an input the source never held.
    QVERIFY(!g.addDraw(picture(QUuid::createUuid()), kSize, draws));
    QVERIFY(draws.isEmpty());
    QCOMPARE(g.drawCount, 0);
    QVERIFY(g.vertices.isEmpty());
    QCOMPARE(g.uniformData, uniforms);

    // Drawn from the input's texture once it has one.
    QVERIFY(g.addDraw(picture(kRed), kSize, draws));
    QCOMPARE(draws.first().bindings, g.inputTextures.value(kRed).bindings);
}

void TestGpuCompositor::drawBudget()
{
    Rig rig;
    rig.frameWithTextures();
    RhiCompositorImpl& g = rig.g();
    QList<fx::DrawItem> items(RhiCompositorImpl::kMaxDraws + 1, picture(kRed));
    const QList<RhiCompositorImpl::Draw> draws = g.addDraws(items, kSize);
    QCOMPARE(draws.size(), 1024);
    QCOMPARE(g.vertices.size(), 4096);
    QList<RhiCompositorImpl::Draw> more;
    QVERIFY(!g.addDraw(fx::DrawItem(), kSize, more));

    // A programme of 1,024 draws leaves nothing for the preview and the Mix
    // inputs; the frame still renders.
    Scene programme = showing(kRed);
    SceneLayer layer;
    layer.input = kBlue;
    layer.progress = 1.0;
    layer.rect = QRectF(0.1, 0.1, 0.2, 0.2);
    programme.layers = QList<SceneLayer>(1023, layer);
    programme.mixes = {SceneMix{QUuid::createUuid(), kRed, QUuid(), 0.0, QString()}};
    rig.compositor.render(programme, showing(kBlue), 5, 0);
    QCOMPARE(g.drawCount, 1024);
    QCOMPARE(rig.compositor.gpuStats().frames, quint64(2));
}

void TestGpuCompositor::uploadSchedule()
{
    const bool everyFrame = qgetenv("ZEVO_UPLOAD_ALL_INPUTS") == "1";
    Rig rig;
    const QUuid undrawn = kBlue, drawn = kRed;
    const QUuid layerOfLayer = QUuid::createUuid();
    rig.frames.set(layerOfLayer, solid(kSize, Qt::green));
    // The drawn set follows the looks: an input that is only a layer of a
    // layer of the preview input counts as drawn.
    Scene preview = showing(drawn);
    InputLook look;
    look.layers[0].input = undrawn;
    Scene programme;
    programme.looks.insert(undrawn, InputLook());
    preview.looks.insert(drawn, InputLook());
    preview.looks[drawn].layers[3].input = QUuid::createUuid(); // unknown to the source
    InputLook middle;
    middle.layers[9].input = layerOfLayer;
    const QUuid middleKey = preview.looks[drawn].layers[3].input;
    preview.looks.insert(middleKey, middle);

    // Frame 1: every input is new and uploaded, drawn or not.
    rig.compositor.render(programme, preview, 1, 0);
    QCOMPARE(rig.compositor.inputUploads(undrawn), quint64(1));
    QCOMPARE(rig.compositor.inputUploads(drawn), quint64(1));
    QCOMPARE(rig.compositor.inputUploads(layerOfLayer), quint64(1));

    // Unchanged pictures are not uploaded again.
    rig.compositor.render(programme, preview, 2, 0);
    QCOMPARE(rig.compositor.inputUploads(undrawn), quint64(1));
    QCOMPARE(rig.compositor.inputUploads(drawn), quint64(1));

    // Pictures that change on every frame: drawn inputs are uploaded every
    // frame, undrawn ones on one frame in six, spread by key, unless the
    // override is on.
    quint64 expectedUndrawn = 1;
    for (quint64 frame = 3; frame <= 26; ++frame) {
        const QColor colour = QColor::fromHsv(int(frame * 10 % 360), 255, 255);
        rig.frames.set(undrawn, solid(kSize, colour));
        rig.frames.set(drawn, solid(kSize, colour));
        rig.frames.set(layerOfLayer, solid(kSize, colour));
        rig.compositor.render(programme, preview, frame, 0);
        if (everyFrame || scheduled(frame, undrawn))
            ++expectedUndrawn;
        QCOMPARE(rig.compositor.inputUploads(undrawn), expectedUndrawn);
        QCOMPARE(rig.compositor.inputUploads(drawn), frame - 1);
        QCOMPARE(rig.compositor.inputUploads(layerOfLayer), frame - 1);
    }
    QCOMPARE(expectedUndrawn, everyFrame ? quint64(25) : quint64(5));

    // A new input is uploaded on the frame it first appears.
    const QUuid fresh = QUuid::createUuid();
    rig.frames.set(fresh, solid(kSize, Qt::white));
    quint64 frame = 27;
    while (scheduled(frame, fresh))
        ++frame;
    rig.compositor.render(programme, preview, frame, 0);
    QCOMPARE(rig.compositor.inputUploads(fresh), quint64(1));
    QCOMPARE(rig.compositor.inputUploads(QUuid::createUuid()), quint64(0));
}

void TestGpuCompositor::textureRenewal()
{
    Rig rig;
    RhiCompositorImpl& g = rig.g();
    const QUuid key = QUuid::createUuid();
    rig.frames.set(key, solid(QSize(1920, 1080), Qt::red));
    rig.compositor.render(showing(key), Scene(), 1, 0);
    QRhiTexture* first = g.inputTextures.value(key).texture;
    QVERIFY(first);
    const quint64 firstId = first->globalResourceId();
    QCOMPARE(first->pixelSize(), QSize(1920, 1080));
    QCOMPARE(first->format(), QRhiTexture::BGRA8);

    // The same size and format: the texture stays.
    rig.frames.set(key, solid(QSize(1920, 1080), Qt::blue));
    rig.compositor.render(showing(key), Scene(), 2, 0);
    QCOMPARE(g.inputTextures.value(key).texture->globalResourceId(), firstId);

    // A new size, then a new format: a new texture each time.
    rig.frames.set(key, solid(QSize(1280, 720), Qt::blue));
    rig.compositor.render(showing(key), Scene(), 3, 0);
    QRhiTexture* second = g.inputTextures.value(key).texture;
    QVERIFY(second->globalResourceId() != firstId);
    QCOMPARE(second->pixelSize(), QSize(1280, 720));
    const quint64 secondId = second->globalResourceId();

    rig.frames.set(key, solid(QSize(1280, 720), Qt::blue).convertToFormat(QImage::Format_RGBA8888));
    rig.compositor.render(showing(key), Scene(), 4, 0);
    QRhiTexture* third = g.inputTextures.value(key).texture;
    QVERIFY(third->globalResourceId() != secondId);
    QCOMPARE(third->format(), QRhiTexture::RGBA8);
    QCOMPARE(rig.compositor.inputUploads(key), quint64(4));
    // The bindings follow the texture.
    QList<RhiCompositorImpl::Draw> draws;
    g.beginDraws();
    QVERIFY(g.addDraw(picture(key), kSize, draws));
    QCOMPARE(draws.first().bindings, g.inputTextures.value(key).bindings);

    // A null picture leaves the entry as it was.
    rig.frames.set(key, QImage());
    rig.compositor.render(showing(key), Scene(), 5, 0);
    QCOMPARE(g.inputTextures.value(key).texture->globalResourceId(), third->globalResourceId());
    QCOMPARE(rig.compositor.inputUploads(key), quint64(4));
}

void TestGpuCompositor::inputLeavesSource()
{
    Rig rig;
    rig.compositor.render(showing(kRed), Scene(), 1, 0);
    QVERIFY(rig.g().inputTextures.contains(kBlue));
    rig.frames.remove(kBlue);
    rig.compositor.render(showing(kRed), Scene(), 2, 0);
    QVERIFY(!rig.g().inputTextures.contains(kBlue));
    QCOMPARE(rig.compositor.inputUploads(kBlue), quint64(0));
    QVERIFY(rig.g().inputTextures.contains(kRed));
}

void TestGpuCompositor::drawnInputs()
{
    const auto key = [] { return QUuid::createUuid(); };
    const QUuid base = key(), target = key(), layer = key(), mix = key(), mixBase = key(), mixTarget = key(),
                mixLayer = key(), previewBase = key(), lookLayer = key(), deepLayer = key(), deeper = key(),
                virtualSource = key(), liveSource = key(), underlay = key(), keyFill = key(), mixPreview = key(),
                mixActive = key(), hiddenLayer = key();

    Scene programme;
    programme.base = base;
    programme.target = target;
    SceneLayer sceneLayer;
    sceneLayer.input = layer;
    programme.layers = {sceneLayer, SceneLayer()};
    programme.mixes = {SceneMix{mix, mixBase, mixTarget, 0.5, QStringLiteral("Fade")}};
    SceneLayer ownLayer;
    ownLayer.input = mixLayer;
    programme.mixLayers.insert(mix, {ownLayer});
    InputLook mixLook;
    mixLook.mixPreview = mixPreview;
    mixLook.mixActive = mixActive;
    programme.looks.insert(mix, mixLook);

    Scene preview;
    preview.base = previewBase;
    InputLook look;
    look.layers[2].input = lookLayer;
    look.layers[5].input = hiddenLayer;
    look.layers[5].visible = false;
    look.key.keyFillInput = keyFill;
    look.virtualSource = virtualSource;
    look.liveVirtualSource = liveSource;
    look.quoteUnderlay = underlay;
    preview.looks.insert(previewBase, look);
    InputLook second;
    second.layers[0].input = deepLayer;
    preview.looks.insert(lookLayer, second);
    // The programme's look of a key is followed too.
    InputLook third;
    third.layers[1].input = deeper;
    programme.looks.insert(deepLayer, third);

    const QSet<QUuid> drawn = RhiCompositor::drawnInputs(programme, preview);
    const QSet<QUuid> expected{base,      target,   layer,         mix,        mixBase,
                               mixTarget, mixLayer, previewBase,   lookLayer,  hiddenLayer,
                               deepLayer, deeper,   virtualSource, liveSource, underlay};
    QCOMPARE(drawn, expected);
    QVERIFY(!drawn.contains(QUuid()));
    QVERIFY(!drawn.contains(keyFill));
    QVERIFY(!drawn.contains(mixPreview));
    QVERIFY(!drawn.contains(mixActive));
    QVERIFY(RhiCompositor::drawnInputs(Scene(), Scene()).isEmpty());
}

void TestGpuCompositor::mixTargets()
{
    Rig rig;
    const QUuid mix1 = QUuid::createUuid(), mix2 = QUuid::createUuid();
    Scene programme = showing(mix1);
    programme.mixes
        = {SceneMix{mix1, kRed, QUuid(), 0.0, QString()}, SceneMix{mix2, kRed, kBlue, 0.5, QStringLiteral("Fade")}};
    Scene preview = showing(kBlue);
    const QUuid previewOnly = QUuid::createUuid();
    preview.mixes = {SceneMix{previewOnly, kRed, QUuid(), 0.0, QString()}};
    rig.compositor.render(programme, preview, 1, 0);

    const auto& targets = rig.g().mixTargets;
    QCOMPARE(targets.size(), 2);
    QVERIFY(!targets.contains(previewOnly));
    const quint64 first = targets.value(mix1).revision;
    QVERIFY(first > RhiCompositorImpl::kFirstMixRevision);
    QCOMPARE(targets.value(mix2).revision, first + 1);
    QCOMPARE(targets.value(mix1).texture->pixelSize(), kSize);
    // Drawn from its target, before any input texture of the same key.
    QList<RhiCompositorImpl::Draw> draws;
    rig.g().beginDraws();
    QVERIFY(rig.g().addDraw(picture(mix1), kSize, draws));
    QCOMPARE(draws.first().bindings, targets.value(mix1).bindings);

    // Every frame gives present targets a new revision.
    rig.compositor.render(programme, preview, 2, 0);
    QCOMPARE(targets.value(mix1).revision, first + 2);
    QCOMPARE(targets.value(mix2).revision, first + 3);

    // A Mix input gone from the programme loses its target on the next frame.
    programme.mixes.removeFirst();
    rig.compositor.render(programme, preview, 3, 0);
    QCOMPARE(targets.size(), 1);
    QVERIFY(targets.contains(mix2));
    QVERIFY(!rig.g().addDraw(picture(mix1), kSize, draws));
}

void TestGpuCompositor::refusedFrameTouchesNothing()
{
    Rig rig;
    QList<quint64> delivered;
    rig.compositor.setProgramFrameCallback([&delivered](const CpuFrame& f) { delivered << f.frameNumber; });
    rig.compositor.render(showing(kRed), Scene(), 1, 0);
    QCOMPARE(delivered, QList<quint64>{1});

    rig.g().frameGate = [] { return QRhi::FrameOpError; };
    rig.frames.set(kRed, solid(kSize, Qt::green));
    Scene programme = showing(kRed);
    programme.mixes = {SceneMix{QUuid::createUuid(), kRed, QUuid(), 0.0, QString()}};
    rig.compositor.render(programme, Scene(), 2, 0);
    QCOMPARE(rig.compositor.inputUploads(kRed), quint64(1));
    QVERIFY(rig.g().mixTargets.isEmpty());
    QCOMPARE(delivered, QList<quint64>{1});
    QCOMPARE(rig.compositor.gpuStats().frames, quint64(1));
    QVERIFY(rig.compositor.grab(Bus::Programme).isNull());
    // The frame number moved on all the same (upload schedule, give-up).
    QCOMPARE(rig.g().frameNumber, quint64(2));

    rig.g().frameGate = nullptr;
    rig.compositor.render(programme, Scene(), 3, 0);
    QCOMPARE(rig.compositor.inputUploads(kRed), quint64(2));
    QCOMPARE(delivered, (QList<quint64>{1, 3}));
}

void TestGpuCompositor::readbacksInFrameOrder()
{
    Rig rig;
    RhiCompositorImpl& g = rig.g();
    QList<quint64> delivered;
    g.programFrameCallback = [&delivered](const CpuFrame& f) {
        QCOMPARE(f.image.size(), QSize(1, 1));
        QCOMPARE(f.image.format(), QImage::Format_RGBA8888_Premultiplied);
        QCOMPARE(f.timeNs, qint64(f.frameNumber * 100));
        delivered << f.frameNumber;
    };
    for (int i = 0; i < 3; ++i) {
        RhiCompositorImpl::ReadbackSlot& slot = g.readbackSlots[i];
        slot.pending = true;
        slot.frameNumber = quint64(i + 1);
        slot.timeNs = qint64(slot.frameNumber * 100);
    }
    const auto arrive = [&g](int slot) {
        g.readbackSlots[slot].result.pixelSize = QSize(1, 1);
        g.readbackSlots[slot].result.data = QByteArray(4, char(slot));
        g.readbackSlots[slot].ready = true;
    };
    g.frameNumber = 3;
    // Completed in the order 3, 1, 2; delivered as 1, 2, 3.
    arrive(2);
    g.deliverReadbacks();
    QVERIFY(delivered.isEmpty());
    arrive(0);
    g.deliverReadbacks();
    QCOMPARE(delivered, QList<quint64>{1});
    arrive(1);
    g.deliverReadbacks();
    QCOMPARE(delivered, (QList<quint64>{1, 2, 3}));
    for (const auto& slot : g.readbackSlots)
        QVERIFY(!slot.pending && !slot.ready);

    // Without a callback, or without bytes, a read-back is dropped.
    g.readbackSlots[0].pending = true;
    g.readbackSlots[0].frameNumber = 4;
    g.readbackSlots[0].ready = true;
    g.deliverReadbacks();
    QVERIFY(!g.readbackSlots[0].pending);
    g.programFrameCallback = nullptr;
    arrive(1);
    g.readbackSlots[1].pending = true;
    g.readbackSlots[1].frameNumber = 5;
    g.deliverReadbacks();
    QVERIFY(!g.readbackSlots[1].pending && !g.readbackSlots[1].ready);
    QCOMPARE(delivered.size(), 3);
}

void TestGpuCompositor::readbackGivenUp()
{
    // The read-back of frame 10 never arrives; those of 11 and 12 do. They
    // wait until, at the end of frame 18, frame 10 is given up.
    Rig rig;
    RhiCompositorImpl& g = rig.g();
    QList<quint64> delivered;
    g.programFrameCallback = [&delivered](const CpuFrame& f) { delivered << f.frameNumber; };
    for (int i = 0; i < 3; ++i) {
        g.readbackSlots[i].pending = true;
        g.readbackSlots[i].frameNumber = quint64(10 + i);
        if (i > 0) {
            g.readbackSlots[i].ready = true;
            g.readbackSlots[i].result.pixelSize = QSize(1, 1);
            g.readbackSlots[i].result.data = QByteArray(4, '\0');
        }
    }
    for (g.frameNumber = 12; g.frameNumber < 18; ++g.frameNumber) {
        g.deliverReadbacks();
        QVERIFY(delivered.isEmpty());
    }
    g.deliverReadbacks();
    QCOMPARE(delivered, (QList<quint64>{11, 12}));
    QVERIFY(!g.readbackSlots[0].pending);
}

void TestGpuCompositor::readbackDeliveredInItsFrame()
{
    Rig rig;
    // Without a callback nothing is read back.
    rig.compositor.render(showing(kRed), Scene(), 1, 0);
    for (const auto& slot : rig.g().readbackSlots)
        QVERIFY(!slot.pending);

    QList<CpuFrame> frames;
    rig.compositor.setProgramFrameCallback([&frames](const CpuFrame& f) { frames << f; });
    rig.compositor.render(showing(kRed), Scene(), 2, 2000);
    rig.compositor.render(showing(kRed), Scene(), 3, 3000);
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.at(0).frameNumber, quint64(2));
    QCOMPARE(frames.at(0).timeNs, qint64(2000));
    QCOMPARE(frames.at(1).frameNumber, quint64(3));
    QCOMPARE(frames.at(0).image.size(), kSize);
    QCOMPARE(frames.at(0).image.format(), QImage::Format_RGBA8888_Premultiplied);

    // A receiver that removes itself while it runs.
    int calls = 0;
    rig.compositor.setProgramFrameCallback([&](const CpuFrame&) {
        ++calls;
        rig.compositor.setProgramFrameCallback(ProgramFrameCallback());
    });
    rig.compositor.render(showing(kRed), Scene(), 4, 0);
    rig.compositor.render(showing(kRed), Scene(), 5, 0);
    QCOMPARE(calls, 1);
}

QTEST_MAIN(TestGpuCompositor)
#include "tst_gpucompositor.moc"
