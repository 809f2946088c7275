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
#include "render/compose.h"
#include "render/gpucompositor.h"
#include "render/gpudevice.h"
#include "render/gpumonitor.h"
#include "render/gpureadback.h"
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

// A device that reads back asynchronously: requests wait until the test
// completes them, in any order. Like a device's copy, a request keeps the
// texture's size and not the texture, which its owner may delete before the
// bytes arrive.
class FakeAsyncReadback final : public RhiAsyncReadback {
public:
    struct Request {
        QRhiTexture* texture = nullptr; // for comparing only
        QSize size;
        Done done;
    };

    FakeAsyncReadback()
        : RhiAsyncReadback(nullptr)
    {
    }
    bool available() const override { return true; }
    bool request(QRhiTexture* texture, Done done) override
    {
        if (refuse)
            return false;
        requests.append(Request{texture, texture->pixelSize(), std::move(done)});
        return true;
    }
    void poll(bool wait) override
    {
        ++polls;
        if (wait) {
            ++waits;
            while (!requests.isEmpty())
                complete(0);
        }
    }
    int pending() const override { return int(requests.size()); }
    // Completes request `index` with bytes of the texture's size, each the
    // number of this completion (none when `bytes` is false).
    void complete(int index, bool bytes = true)
    {
        const Request r = requests.takeAt(index);
        ++completions;
        r.done(bytes ? QByteArray(qsizetype(r.size.width()) * r.size.height() * 4, char(completions)) : QByteArray(),
               r.size);
    }

    QList<Request> requests;
    bool refuse = false;
    int polls = 0;
    int waits = 0;
    int completions = 0;
};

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
    void softwareRasterizer_data();
    void softwareRasterizer();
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
    void asyncReadbacks();
    void thumbnails();
    void thumbnailsAsync();
    void monitorWindows();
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

void TestGpuCompositor::softwareRasterizer_data()
{
    QTest::addColumn<QByteArray>("adapter");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("software");
    const int unknown = QRhiDriverInfo::UnknownDevice;
    QTest::newRow("OpenGL on llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << unknown
                                        << "llvmpipe (LLVM 15.0.6, 256 bits)";
    QTest::newRow("Vulkan on lavapipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)")
                                        << int(QRhiDriverInfo::CpuDevice) << "llvmpipe (LLVM 15.0.6, 256 bits)";
    QTest::newRow("lavapipe by name") << QByteArray("Lavapipe") << unknown << "Lavapipe";
    QTest::newRow("softpipe") << QByteArray("softpipe") << unknown << "softpipe";
    QTest::newRow("swrast") << QByteArray("Software Rasterizer") << unknown << "Software Rasterizer";
    QTest::newRow("SwiftShader") << QByteArray("Google SwiftShader") << unknown << "Google SwiftShader";
    QTest::newRow("any CPU device") << QByteArray("Some Rasterizer") << int(QRhiDriverInfo::CpuDevice)
                                    << "Some Rasterizer";
    QTest::newRow("an unnamed CPU device") << QByteArray() << int(QRhiDriverInfo::CpuDevice) << "CPU device";
    QTest::newRow("a discrete GPU") << QByteArray("NVIDIA GeForce RTX 3060") << int(QRhiDriverInfo::DiscreteDevice)
                                    << "";
    QTest::newRow("an integrated GPU") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)")
                                       << int(QRhiDriverInfo::IntegratedDevice) << "";
    QTest::newRow("a virtual GPU") << QByteArray("Virtio-GPU Venus") << int(QRhiDriverInfo::VirtualDevice) << "";
    QTest::newRow("OpenGL on a GPU, type unknown") << QByteArray("AMD Radeon RX 6600 (radeonsi, navi23)") << unknown
                                                   << "";
}

// The started device's adapter decides: a software rasterizer is named, so
// that the default renderer can leave it for the CPU compositor.
void TestGpuCompositor::softwareRasterizer()
{
    QFETCH(QByteArray, adapter);
    QFETCH(int, type);
    FakeFrameSource frames;
    RhiCompositor compositor(frames, kSize, {RhiBackend::Null});
    compositor.impl().driverInfoSource = [&] {
        QRhiDriverInfo info;
        info.deviceName = adapter;
        info.deviceType = QRhiDriverInfo::DeviceType(type);
        return info;
    };
    QVERIFY(compositor.initialize());
    QTEST(compositor.softwareRasterizer(), "software");
    if (!adapter.isEmpty())
        QCOMPARE(compositor.name(), QStringLiteral("GPU (QRhi Null / %1)").arg(QString::fromUtf8(adapter)));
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

    const QSet<QUuid> drawn = fx::drawnInputs(programme, preview);
    const QSet<QUuid> expected{base,      target,   layer,         mix,        mixBase,
                               mixTarget, mixLayer, previewBase,   lookLayer,  hiddenLayer,
                               deepLayer, deeper,   virtualSource, liveSource, underlay};
    QCOMPARE(drawn, expected);
    QVERIFY(!drawn.contains(QUuid()));
    QVERIFY(!drawn.contains(keyFill));
    QVERIFY(!drawn.contains(mixPreview));
    QVERIFY(!drawn.contains(mixActive));
    QVERIFY(fx::drawnInputs(Scene(), Scene()).isEmpty());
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
    QList<std::function<void()>> held;
    g.readbackGate = [&held](std::function<void()> complete) { held << std::move(complete); };
    QList<quint64> delivered;
    rig.compositor.setProgramFrameCallback([&delivered](const CpuFrame& f) {
        QCOMPARE(f.image.size(), kSize);
        QCOMPARE(f.image.format(), QImage::Format_RGBA8888_Premultiplied);
        QCOMPARE(f.timeNs, qint64(f.frameNumber * 100));
        delivered << f.frameNumber;
    });
    for (quint64 frame = 1; frame <= 3; ++frame)
        rig.compositor.render(showing(kRed), Scene(), frame, qint64(frame * 100));
    QCOMPARE(held.size(), 3);
    QVERIFY(delivered.isEmpty());

    // Completed in the order 3, 1, 2; delivered as 1, 2, 3.
    held[2]();
    g.deliverReadbacks();
    QVERIFY(delivered.isEmpty());
    held[0]();
    g.deliverReadbacks();
    QCOMPARE(delivered, QList<quint64>{1});
    held[1]();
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
    held.clear();
    rig.compositor.render(showing(kRed), Scene(), 5, 500);
    QCOMPARE(held.size(), 1);
    rig.compositor.setProgramFrameCallback(ProgramFrameCallback());
    held[0]();
    g.deliverReadbacks();
    for (const auto& slot : g.readbackSlots)
        QVERIFY(!slot.pending && !slot.ready && slot.result.data.isEmpty());
    QCOMPARE(delivered.size(), 3);
}

void TestGpuCompositor::readbackGivenUp()
{
    // The read-back of frame 10 never arrives; those of 11 and 12 do. They
    // wait; 13 to 18 find every slot taken and are not read back; at the
    // end of frame 18 frame 10 is given up and 11 and 12 are delivered.
    Rig rig;
    RhiCompositorImpl& g = rig.g();
    QList<std::function<void()>> held;
    g.readbackGate = [&held](std::function<void()> complete) { held << std::move(complete); };
    QList<quint64> delivered;
    rig.compositor.setProgramFrameCallback([&delivered](const CpuFrame& f) { delivered << f.frameNumber; });
    for (quint64 frame = 10; frame <= 12; ++frame)
        rig.compositor.render(showing(kRed), Scene(), frame, 0);
    QCOMPARE(held.size(), 3);
    held[1]();
    held[2]();
    for (quint64 frame = 13; frame < 18; ++frame) {
        rig.compositor.render(showing(kRed), Scene(), frame, 0);
        QVERIFY(delivered.isEmpty());
    }
    rig.compositor.render(showing(kRed), Scene(), 18, 0);
    QCOMPARE(held.size(), 3);
    QCOMPARE(delivered, (QList<quint64>{11, 12}));
    for (const auto& slot : g.readbackSlots)
        QVERIFY(!slot.pending && !slot.ready);

    // Frame 19 is read back again; the late completion of frame 10 does not
    // mark the slot that frame 19 took.
    rig.compositor.render(showing(kRed), Scene(), 19, 0);
    QCOMPARE(held.size(), 4);
    held[0]();
    g.deliverReadbacks();
    QCOMPARE(delivered, (QList<quint64>{11, 12}));
    held[3]();
    g.deliverReadbacks();
    QCOMPARE(delivered, (QList<quint64>{11, 12, 19}));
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

void TestGpuCompositor::asyncReadbacks()
{
    Rig rig;
    RhiCompositorImpl& g = rig.g();
    QVERIFY(g.asyncReadback);
    QVERIFY(!g.asyncReadback->available());
    QVERIFY(!g.asyncReadback->request(g.busTextures[0], [](QByteArray, QSize) {}));
    QCOMPARE(g.asyncReadback->pending(), 0);

    auto* fake = new FakeAsyncReadback;
    g.asyncReadback.reset(fake);
    bool deviceReadback = false;
    g.readbackGate = [&deviceReadback](std::function<void()> complete) {
        deviceReadback = true;
        complete();
    };
    QList<CpuFrame> delivered;
    rig.compositor.setProgramFrameCallback([&delivered](const CpuFrame& f) { delivered << f; });

    // The programme texture is requested after the frame; the bytes are
    // delivered at the start of a later frame, or when flushed.
    rig.compositor.render(showing(kRed), Scene(), 1, 100);
    QCOMPARE(fake->requests.size(), 1);
    QCOMPARE(fake->requests.first().texture, g.busTextures[0]);
    QVERIFY(delivered.isEmpty());
    fake->complete(0);
    rig.compositor.render(showing(kRed), Scene(), 2, 200);
    QCOMPARE(fake->polls, 2);
    QCOMPARE(delivered.size(), 1);
    QCOMPARE(delivered.first().frameNumber, quint64(1));
    QCOMPARE(delivered.first().timeNs, qint64(100));
    QCOMPARE(delivered.first().image.size(), kSize);
    QCOMPARE(delivered.first().image.pixel(0, 0), qRgba(1, 1, 1, 1));
    rig.compositor.flushReadbacks();
    QCOMPARE(fake->waits, 1);
    QCOMPARE(delivered.size(), 2);
    QCOMPARE(delivered.last().frameNumber, quint64(2));
    QVERIFY(!deviceReadback);

    // A refused request frees its slot at once.
    fake->refuse = true;
    rig.compositor.render(showing(kRed), Scene(), 3, 0);
    for (const auto& slot : g.readbackSlots)
        QVERIFY(!slot.pending);
    fake->refuse = false;

    // Bytes that arrive after their frame was given up are not taken for
    // the frame that took the slot since.
    for (quint64 frame = 4; frame <= 12; ++frame)
        rig.compositor.render(showing(kRed), Scene(), frame, 0);
    // Frames 4, 5 and 6 take the slots, 7 to 11 find none; the start of
    // frame 12 gives frame 4 up, and frame 12 takes its slot.
    QCOMPARE(fake->requests.size(), 4);
    fake->complete(1);
    fake->complete(1);
    rig.compositor.render(showing(kRed), Scene(), 13, 0); // delivers 5 and 6
    QCOMPARE(delivered.size(), 4);
    QCOMPARE(delivered.at(2).frameNumber, quint64(5));
    QCOMPARE(delivered.at(3).frameNumber, quint64(6));
    QCOMPARE(fake->requests.size(), 3); // frames 4, 12 and 13
    fake->complete(0);
    rig.compositor.flushReadbacks();
    QCOMPARE(delivered.size(), 6);
    QCOMPARE(delivered.at(4).frameNumber, quint64(12));
    QCOMPARE(delivered.at(5).frameNumber, quint64(13));
    // Frame 12's own bytes: the sixth completion, after frame 4's late one.
    QCOMPARE(fake->completions, 7);
    QCOMPARE(delivered.at(4).image.pixel(0, 0), qRgba(6, 6, 6, 6));
}

void TestGpuCompositor::thumbnails()
{
    Rig rig;
    RhiCompositor& c = rig.compositor;
    RhiCompositorImpl& g = rig.g();
    quint64 frame = 0;
    const auto renderTo = [&](quint64 last, const Scene& programme, const Scene& preview) {
        while (frame < last)
            c.render(programme, preview, ++frame, 0);
    };
    const Scene programme = showing(kRed);
    const Scene preview = showing(kBlue);

    // The initial size (-1, -1) and a width of 0 render none.
    QCOMPARE(g.thumbnailSize, QSize(-1, -1));
    renderTo(6, programme, preview);
    QVERIFY(g.thumbnails.empty());
    QCOMPARE(c.thumbnailRevision(), quint64(0));
    c.setThumbnailSize(QSize(0, 20));
    QCOMPARE(c.thumbnailRevision(), quint64(1));
    renderTo(12, programme, preview);
    QVERIFY(g.thumbnails.empty());
    QVERIFY(c.thumbnail(kRed).isNull());

    // Only on frames whose number is a multiple of 6.
    c.setThumbnailSize(QSize(32, 18));
    QCOMPARE(c.thumbnailRevision(), quint64(2));
    renderTo(17, programme, preview);
    QVERIFY(c.thumbnail(kRed).isNull());
    renderTo(18, programme, preview);
    QCOMPARE(c.thumbnail(kRed).size(), QSize(32, 18));
    QCOMPARE(c.thumbnail(kRed).format(), QImage::Format_RGBA8888_Premultiplied);
    QCOMPARE(c.thumbnail(kBlue).size(), QSize(32, 18));
    QCOMPARE(c.thumbnailRevision(), quint64(4));
    QCOMPARE(g.thumbnails.at(kRed)->texture->pixelSize(), QSize(32, 18));
    QVERIFY(!g.thumbnails.at(kRed)->busy);

    // Unchanged pictures are not drawn again.
    renderTo(24, programme, preview);
    QCOMPARE(c.thumbnailRevision(), quint64(4));
    // Mirroring the input in the programme draws it again, only it.
    Scene mirrored = programme;
    mirrored.mirrored = {kRed};
    renderTo(30, mirrored, preview);
    QCOMPARE(c.thumbnailRevision(), quint64(5));
    QVERIFY(g.thumbnails.at(kRed)->mirror);
    // A new picture of an input draws it again.
    rig.frames.set(kBlue, solid(kSize, Qt::green));
    renderTo(36, mirrored, preview);
    QCOMPARE(c.thumbnailRevision(), quint64(6));
    QCOMPARE(g.thumbnails.at(kBlue)->revision, rig.frames.frameRevision(kBlue));

    // A programme that spends the draw budget leaves the thumbnails as they
    // are until the next due frame.
    rig.frames.set(kRed, solid(kSize, Qt::yellow));
    Scene full = mirrored;
    SceneLayer layer;
    layer.input = kBlue;
    layer.progress = 1.0;
    layer.rect = QRectF(0.1, 0.1, 0.2, 0.2);
    full.layers = QList<SceneLayer>(1023, layer);
    renderTo(42, full, preview);
    QCOMPARE(c.thumbnailRevision(), quint64(6));
    renderTo(48, mirrored, preview);
    QCOMPARE(c.thumbnailRevision(), quint64(7));

    // The same size changes nothing; a new size empties every thumbnail
    // until the next due frame.
    c.setThumbnailSize(QSize(32, 18));
    QCOMPARE(c.thumbnailRevision(), quint64(7));
    c.setThumbnailSize(QSize(16, 9));
    QCOMPARE(c.thumbnailRevision(), quint64(8));
    QCOMPARE(g.thumbnailGeneration, quint64(3));
    renderTo(53, mirrored, preview);
    QVERIFY(c.thumbnail(kRed).isNull());
    QVERIFY(c.thumbnail(kBlue).isNull());
    renderTo(54, mirrored, preview);
    QCOMPARE(c.thumbnail(kRed).size(), QSize(16, 9));
    QCOMPARE(c.thumbnailRevision(), quint64(10));

    // An input leaving the frame source loses its thumbnail on the next
    // frame, and the revision rises.
    rig.frames.remove(kBlue);
    renderTo(55, mirrored, Scene());
    QVERIFY(c.thumbnail(kBlue).isNull());
    QVERIFY(!g.thumbnails.count(kBlue));
    QCOMPARE(c.thumbnailRevision(), quint64(11));
    QVERIFY(!c.thumbnail(kRed).isNull());
}

void TestGpuCompositor::thumbnailsAsync()
{
    Rig rig;
    RhiCompositorImpl& g = rig.g();
    auto* fake = new FakeAsyncReadback;
    g.asyncReadback.reset(fake);
    rig.compositor.setThumbnailSize(QSize(8, 4));
    const quint64 start = rig.compositor.thumbnailRevision();

    // No programme callback: only the two thumbnails are requested, after
    // the frame; they stay busy until their bytes arrive.
    rig.compositor.render(showing(kRed), showing(kBlue), 6, 0);
    QCOMPARE(fake->requests.size(), 2);
    QVERIFY(g.thumbnails.at(kRed)->busy && g.thumbnails.at(kBlue)->busy);
    const bool redFirst = fake->requests.first().texture == g.thumbnails.at(kRed)->texture;
    const QUuid first = redFirst ? kRed : kBlue, second = redFirst ? kBlue : kRed;
    fake->complete(0);
    QVERIFY(!g.thumbnails.at(first)->busy);
    QCOMPARE(rig.compositor.thumbnail(first).size(), QSize(8, 4));
    QCOMPARE(rig.compositor.thumbnail(first).pixel(0, 0), qRgba(1, 1, 1, 1));
    QCOMPARE(rig.compositor.thumbnailRevision(), start + 1);
    // A busy target is not drawn again; one without bytes is freed for the
    // next due frame and keeps no picture.
    rig.frames.set(second, solid(kSize, Qt::green));
    rig.compositor.render(showing(kRed), showing(kBlue), 12, 0);
    QCOMPARE(fake->requests.size(), 1);
    fake->complete(0, false);
    QVERIFY(!g.thumbnails.at(second)->busy);
    QVERIFY(rig.compositor.thumbnail(second).isNull());
    QCOMPARE(rig.compositor.thumbnailRevision(), start + 1);

    // Bytes that arrive after the size changed are dropped.
    rig.compositor.render(showing(kRed), showing(kBlue), 18, 0);
    QCOMPARE(fake->requests.size(), 1);
    rig.compositor.setThumbnailSize(QSize(4, 2));
    fake->complete(0);
    QVERIFY(rig.compositor.thumbnail(second).isNull());
    QCOMPARE(rig.compositor.thumbnailRevision(), start + 2);

    // A refused request leaves the target free.
    fake->refuse = true;
    rig.compositor.render(showing(kRed), showing(kBlue), 24, 0);
    QVERIFY(!g.thumbnails.at(kRed)->busy && !g.thumbnails.at(kBlue)->busy);
}

void TestGpuCompositor::monitorWindows()
{
    // Before a successful initialize there is no window.
    FakeFrameSource frames;
    RhiCompositor idle(frames, kSize, {RhiBackend::Null});
    QCOMPARE(idle.createMonitorWindow(Bus::Programme), nullptr);

    Rig rig;
    std::unique_ptr<QWindow> first(rig.compositor.createMonitorWindow(Bus::Programme));
    std::unique_ptr<QWindow> second(rig.compositor.createMonitorWindow(Bus::Preview));
    QVERIFY(first && second);
    auto* monitor = dynamic_cast<RhiMonitorWindow*>(second.get());
    QVERIFY(monitor);
    QCOMPARE(monitor->bus(), Bus::Preview);
    // A window that is not shown is not exposed: nothing is made for it.
    rig.compositor.render(showing(kRed), showing(kBlue), 1, 0);
    rig.compositor.present();
    QVERIFY(!monitor->hasResources());

    // Overlays go only to the compositor's own live windows.
    QImage overlay(4, 4, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::white);
    QWindow stranger;
    rig.compositor.setMonitorOverlay(&stranger, overlay);
    QWindow* gone = first.get();
    first.reset();
    rig.compositor.setMonitorOverlay(gone, overlay);
    rig.compositor.present();
    // Windows that no longer exist leave the list when the next one is made.
    std::unique_ptr<QWindow> third(rig.compositor.createMonitorWindow(Bus::Programme));
    QCOMPARE(rig.g().monitorWindows.size(), 2);
    QCOMPARE(rig.g().monitorWindows.first().data(), monitor);
}

QTEST_MAIN(TestGpuCompositor)
#include "tst_gpucompositor.moc"
