// The GPU compositor's pictures against the CPU compositor's for the same
// scenes, on Vulkan and on OpenGL (Mesa's software drivers under the private
// X server the test runs on): every menu effect at three points over colour
// bars, a picture with alpha and a Mix input; fade to black with cropped,
// bordered, mirrored and wiped overlays; partial uploads; the programme
// read-back; and a programme that spends the whole draw budget.
//
// Both buses are read back with grab and must match the CPU compositor's bus
// picture within 4 per channel away from edges. The two differ for two
// reasons:
// - Arithmetic: QPainter blends in 8 bits and truncates, up to 2 below the
//   exact value for each layer drawn with an opacity (measured); the GPU
//   blends in floating point. A Mix input's own transition composited again
//   by a transition stacks two such steps: up to 4 (measured: 4 with
//   CrossZoom over a Mix input, 3 with AlphaFade; 3 at most without a Mix
//   input).
// - Sampling: the GPU samples trilinear from mipmaps, the CPU bilinear, at
//   positions that may differ by a fraction of a pixel, which matters only
//   where a picture changes fast; on a strongly squashed picture (the far
//   face of Cube) the GPU blurs edges over more pixels than the CPU does.
// So the comparison leaves out pixels near edges (gpuhelpers.h); it must
// still cover a third of the picture. Borders, edges on both sides, are
// checked at their middle by hand.
#include "engine/model/effects.h"
#include "render/colourbars.h"
#include "render/cpucompositor.h"
#include "render/gpucompositor.h"
#include "render/gpudevice.h"
#include "render/tests/gpuhelpers.h"
#include "video/tests/fakeframesource.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTest>

#include <map>
#include <vector>

using namespace tolv;
using tolv::test::addBackendRows;
using tolv::test::backendName;
using tolv::test::FakeFrameSource;
using tolv::test::near;

namespace {

const QSize kSize(960, 540);
constexpr int kTolerance = 4;

const QUuid kBars = QUuid::createUuid();
const QUuid kAlpha = QUuid::createUuid(); // a radial picture fading out to transparent
const QUuid kGradient = QUuid::createUuid(); // an opaque horizontal gradient
const QUuid kMix = QUuid::createUuid(); // a Mix input: composed, not in the source

QImage alphaPicture()
{
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QRadialGradient gradient(QPointF(kSize.width() * 0.45, kSize.height() * 0.55), kSize.width() * 0.55);
    gradient.setColorAt(0.0, QColor(255, 210, 40, 255));
    gradient.setColorAt(0.6, QColor(200, 60, 160, 160));
    gradient.setColorAt(1.0, QColor(40, 120, 255, 0));
    painter.fillRect(image.rect(), gradient);
    return image;
}

SceneLayer layer(const QUuid& input, const QRectF& rect, double progress = 1.0,
                 const QString& effect = QStringLiteral("Fade"))
{
    SceneLayer l;
    l.channel = 1;
    l.input = input;
    l.rect = rect;
    l.progress = progress;
    l.effect = effect;
    return l;
}

} // namespace

class TestGpuPixels : public QObject {
    Q_OBJECT

private:
    FakeFrameSource frames_;
    std::unique_ptr<CpuCompositor> cpu_;
    std::map<RhiBackend, std::unique_ptr<RhiCompositor>> gpus_;
    quint64 frame_ = 0;

    RhiCompositor& gpu(RhiBackend backend)
    {
        std::unique_ptr<RhiCompositor>& compositor = gpus_[backend];
        if (!compositor) {
            compositor = std::make_unique<RhiCompositor>(frames_, kSize, QList<RhiBackend>{backend});
            QString error;
            if (!compositor->initialize(&error))
                qWarning("%s does not start: %s", qPrintable(backendName(backend)), qPrintable(error));
        }
        return *compositor;
    }

    // Renders both scenes on both compositors and compares both buses.
    void compareScenes(RhiBackend backend, const Scene& programme, const Scene& preview)
    {
        RhiCompositor& g = gpu(backend);
        QVERIFY2(g.impl().rhi, qPrintable(backendName(backend) + " has no device"));
        ++frame_;
        cpu_->render(programme, preview, frame_, 0);
        cpu_->finishFrame();
        g.render(programme, preview, frame_, 0);
        const QString programmeDifference
            = test::difference(*cpu_->busImage(Bus::Programme), g.grab(Bus::Programme), kTolerance);
        QVERIFY2(programmeDifference.isEmpty(), qPrintable("programme: " + programmeDifference));
        const QString previewDifference
            = test::difference(*cpu_->busImage(Bus::Preview), g.grab(Bus::Preview), kTolerance);
        QVERIFY2(previewDifference.isEmpty(), qPrintable("preview: " + previewDifference));
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display: CTest runs it under xvfb-run");
        frames_.set(kBars, colourBarsImage(kSize));
        frames_.set(kAlpha, alphaPicture());
        frames_.set(kGradient, test::gradientPicture(kSize));
        cpu_ = std::make_unique<CpuCompositor>(frames_, kSize);
    }

    void cleanupTestCase()
    {
        gpus_.clear();
        cpu_.reset();
    }

    void devices_data()
    {
        QTest::addColumn<int>("backend");
        addBackendRows(QString());
    }
    void devices()
    {
        QFETCH(int, backend);
        RhiCompositor& g = gpu(RhiBackend(backend));
        QVERIFY(g.impl().rhi);
        QVERIFY2(g.name().startsWith("GPU (QRhi " + backendName(RhiBackend(backend)) + " / "), qPrintable(g.name()));
        QCOMPARE(g.gpuStats().gpuMs, -1.0);
        QCOMPARE(g.gpuStats().memoryUsed, qint64(-1));
    }

    void transitions_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<QString>("effect");
        QTest::addColumn<double>("progress");
        QVERIFY(effects::menuEffects().size() >= 19);
        for (const QString& effect : effects::menuEffects()) {
            for (const double progress : {0.25, 0.5, 0.75})
                addBackendRows(QStringLiteral("%1 %2").arg(effect).arg(progress),
                               [&](QTestData& row) { row << effect << progress; });
        }
    }
    void transitions()
    {
        QFETCH(int, backend);
        QFETCH(QString, effect);
        QFETCH(double, progress);
        // Programme: colour bars going to the picture with alpha, the Mix
        // input in a corner; the Mix input runs the same effect between the
        // gradient and the bars. Preview: the Mix input going to the bars.
        Scene programme;
        programme.base = kBars;
        programme.target = kAlpha;
        programme.effect = effect;
        programme.progress = progress;
        programme.layers = {layer(kMix, QRectF(0.62, 0.06, 0.32, 0.32))};
        programme.mixes = {SceneMix{kMix, kGradient, kBars, progress, effect}};
        Scene preview;
        preview.base = kMix;
        preview.target = kBars;
        preview.effect = effect;
        preview.progress = progress;
        compareScenes(RhiBackend(backend), programme, preview);
    }

    void overlays_data()
    {
        QTest::addColumn<int>("backend");
        addBackendRows(QString());
    }
    void overlays()
    {
        QFETCH(int, backend);
        // Programme: the gradient under a cropped, bordered picture with
        // alpha, cropped bars fading in with a border, the Mix input wiping
        // in (a clipped draw), and a fade to black on top.
        SceneLayer cropped = layer(kAlpha, QRectF(0.05, 0.5, 0.4, 0.4));
        cropped.crop = QRectF(0.2, 0.1, 0.6, 0.7);
        cropped.borderColour = QColor(250, 220, 20);
        cropped.borderWidth = 8;
        SceneLayer bars = layer(kBars, QRectF(0.55, 0.55, 0.4, 0.4), 0.6);
        bars.crop = QRectF(0.5, 0.0, 0.5, 1.0);
        bars.borderColour = QColor(20, 200, 20, 200);
        bars.borderWidth = 3;
        const SceneLayer wipe = layer(kMix, QRectF(0.5, 0.05, 0.45, 0.4), 0.5, QStringLiteral("Wipe"));
        Scene programme;
        programme.base = kGradient;
        programme.layers = {cropped, bars, wipe};
        programme.fadeToBlack = 0.35;
        programme.mixes = {SceneMix{kMix, kAlpha, QUuid(), 0.0, QString()}};
        // Preview: the same overlays over the bars, mirrored pictures, no fade.
        Scene preview = programme;
        preview.base = kBars;
        preview.fadeToBlack = 0.0;
        preview.mirrored = {kAlpha, kBars};
        preview.mixes.clear();
        compareScenes(RhiBackend(backend), programme, preview);
        // The middle of the picture's border, 4 pixels wide left of x 48.
        const QRgb border = cpu_->busImage(Bus::Programme)->pixel(46, 378);
        QVERIFY(qRed(border) > 100 && qBlue(border) < 30);
        QVERIFY(near(gpu(RhiBackend(backend)).grab(Bus::Programme).pixel(46, 378), border, kTolerance));

        // Fully faded to black.
        programme.fadeToBlack = 1.0;
        compareScenes(RhiBackend(backend), programme, preview);
    }

    void programmeReadBack_data()
    {
        QTest::addColumn<int>("backend");
        addBackendRows(QString());
    }
    void programmeReadBack()
    {
        QFETCH(int, backend);
        RhiCompositor& g = gpu(RhiBackend(backend));
        QVERIFY(g.impl().rhi);
        QList<CpuFrame> delivered;
        g.setProgramFrameCallback([&delivered](const CpuFrame& frame) { delivered << frame; });
        Scene programme;
        programme.base = kBars;
        programme.layers = {layer(kAlpha, QRectF(0.1, 0.1, 0.5, 0.5))};
        g.render(programme, Scene(), 100, 1234);
        g.render(programme, Scene(), 101, 5678);
        g.setProgramFrameCallback(ProgramFrameCallback());
        QCOMPARE(delivered.size(), 2);
        QCOMPARE(delivered.at(0).frameNumber, quint64(100));
        QCOMPARE(delivered.at(0).timeNs, qint64(1234));
        QCOMPARE(delivered.at(1).frameNumber, quint64(101));
        const QImage& image = delivered.at(1).image;
        QCOMPARE(image.format(), QImage::Format_RGBA8888_Premultiplied);
        // The frame is the bus picture, top row first.
        QCOMPARE(image, g.grab(Bus::Programme));
        cpu_->render(programme, Scene(), 101, 0);
        cpu_->finishFrame();
        const QString diff = test::difference(*cpu_->busImage(Bus::Programme), image, kTolerance);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void partialUploads_data()
    {
        QTest::addColumn<int>("backend");
        addBackendRows(QString());
    }
    void partialUploads()
    {
        // The source claims that only some pixels changed while the whole
        // picture did: the programme shows which parts were uploaded.
        QFETCH(int, backend);
        RhiCompositor& g = gpu(RhiBackend(backend));
        QVERIFY(g.impl().rhi);
        const QUuid key = QUuid::createUuid();
        const auto show = [&](const QImage& picture, const QRegion& region) {
            frames_.change(key, picture, region);
            Scene programme;
            programme.base = key;
            g.render(programme, Scene(), ++frame_, 0);
            return g.grab(Bus::Programme).convertToFormat(QImage::Format_RGB32);
        };
        frames_.set(key, tolv::test::solid(kSize, Qt::red));
        show(tolv::test::solid(kSize, Qt::red), QRegion());
        QRegion small;
        for (int i = 0; i < 32; ++i)
            small += QRect(i * 20, 100, 10, 30);
        QCOMPARE(small.rectCount(), 32);
        QImage shown = show(tolv::test::solid(kSize, Qt::blue), small);
        QCOMPARE(shown.pixel(0, 100), qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(629, 129), qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(10, 100), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(0, 130), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(500, 400), qRgb(255, 0, 0));

        // 33 rectangles: the whole picture.
        shown = show(tolv::test::solid(kSize, Qt::green), small + QRect(0, 300, 5, 5));
        QCOMPARE(shown.pixel(10, 100), qRgb(0, 255, 0));
        QCOMPARE(shown.pixel(500, 400), qRgb(0, 255, 0));
        // A region outside the picture is clipped to nothing: the whole picture.
        shown = show(tolv::test::solid(kSize, Qt::white), QRegion(2000, 2000, 5, 5));
        QCOMPARE(shown.pixel(500, 400), qRgb(255, 255, 255));
        // A new size takes a whole upload whatever the region says.
        shown = show(tolv::test::solid(kSize / 2, Qt::blue), small);
        QCOMPARE(shown.pixel(500, 400), qRgb(0, 0, 255));
        frames_.remove(key);
    }

    void budgetSpentOnProgramme_data()
    {
        QTest::addColumn<int>("backend");
        addBackendRows(QString());
    }
    void budgetSpentOnProgramme()
    {
        QFETCH(int, backend);
        RhiCompositor& g = gpu(RhiBackend(backend));
        QVERIFY(g.impl().rhi);
        // The base and 1,023 small layers fill the budget: the preview and
        // the Mix input get no draws and show black.
        Scene programme;
        programme.base = kGradient;
        for (int i = 0; i < 1023; ++i)
            programme.layers.append(layer(kBars, QRectF((i % 32) / 32.0, (i / 32) / 32.0, 1 / 40.0, 1 / 40.0)));
        programme.mixes = {SceneMix{kMix, kBars, QUuid(), 0.0, QString()}};
        Scene preview;
        preview.base = kMix;
        preview.layers = {layer(kBars, QRectF(0.2, 0.2, 0.5, 0.5))};
        g.render(programme, preview, ++frame_, 0);
        QImage black(kSize, QImage::Format_RGBA8888_Premultiplied);
        black.fill(Qt::black);
        QCOMPARE(g.grab(Bus::Preview), black);
        QVERIFY(g.grab(Bus::Programme) != black);
    }
};

QTEST_MAIN(TestGpuPixels)
#include "tst_gpupixels.moc"
