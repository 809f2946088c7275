// Inputs with a look on the GPU compositor against the CPU compositor, on
// Vulkan and on OpenGL (Mesa's software drivers under the private X server
// the test runs on): the per-pixel operations (adjustment, correction, keys,
// key fill, sharpen, deinterlace), LUTs from .cube text and from grid
// pictures, alpha masks, news masks, placement with perspective and aspect
// modes, layers with rounded borders, keyed and mirrored layers.
//
// The programme is read back with grab and must match the CPU compositor's
// within 2 per channel away from edges (gpuhelpers.h). The two paths compute
// the same per-pixel mathematics, the GPU in 32-bit floats from 8-bit
// textures; a LUT is looked up in the 8-bit atlas on the GPU and in the float
// table on the CPU (at most half a step apart before the blend). Blur and
// mosaic are approximated on the GPU (fewer, spaced taps from mip levels; one
// sample per block), so they are compared with a looser bound.
#include "render/colourbars.h"
#include "render/cpucompositor.h"
#include "render/gpucompositor.h"
#include "render/gpudevice.h"
#include "render/tests/gpuhelpers.h"
#include "video/lut.h"
#include "video/tests/fakeframesource.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>

using namespace tolv;
using tolv::test::addBackendRows;
using tolv::test::backendName;
using tolv::test::FakeFrameSource;

namespace {

const QSize kSize(960, 540);
constexpr int kTolerance = 2;

const QUuid kBars = QUuid::createUuid();
const QUuid kGradient = QUuid::createUuid();
const QUuid kAlpha = QUuid::createUuid(); // fading out to transparent
const QUuid kScreen = QUuid::createUuid(); // a figure before a green screen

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

VideoPosition box(double zoom, double panX, double panY)
{
    VideoPosition position = video::defaultLayerPosition();
    position.zoomX = position.zoomY = zoom;
    position.panX = panX;
    position.panY = panY;
    return position;
}

ColourKey greenKey()
{
    ColourKey key;
    key.enabled = true;
    key.colour = QColor(20, 190, 40);
    key.toleranceR = key.toleranceG = key.toleranceB = 40;
    key.antiAliasing = true;
    key.antiAliasingLevel = 1;
    key.chroma = 30;
    key.chromaFilter = true;
    key.chromaFilterAmount = 60;
    return key;
}

} // namespace

class TestGpuLooks : public QObject {
    Q_OBJECT

private:
    FakeFrameSource frames_;
    std::unique_ptr<CpuCompositor> cpu_;
    std::map<RhiBackend, std::unique_ptr<RhiCompositor>> gpus_;
    quint64 frame_ = 0;
    QTemporaryDir dir_;
    QString cube17_, grid169_, mask_;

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

    // The programme of both compositors, compared away from edges.
    void compare(RhiBackend backend, const Scene& programme, int tolerance = kTolerance)
    {
        RhiCompositor& g = gpu(backend);
        QVERIFY2(g.impl().rhi, qPrintable(backendName(backend) + " has no device"));
        ++frame_;
        cpu_->render(programme, Scene(), frame_, 0);
        cpu_->finishFrame();
        g.render(programme, Scene(), frame_, 0);
        const QImage shown = g.grab(Bus::Programme);
        const QString difference = test::difference(*cpu_->busImage(Bus::Programme), shown, tolerance);
        if (!difference.isEmpty()) {
            cpu_->busImage(Bus::Programme)->save(dir_.filePath(QStringLiteral("cpu.png")));
            shown.save(dir_.filePath(QStringLiteral("gpu.png")));
        }
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    using Looks = std::function<void(Scene&)>;

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display: CTest runs it under xvfb-run");
        QVERIFY(dir_.isValid());
        frames_.set(kBars, colourBarsImage(kSize));
        frames_.set(kGradient, test::gradientPicture(kSize));
        frames_.set(kAlpha, alphaPicture());
        frames_.set(kScreen, test::screenPicture(kSize));
        cpu_ = std::make_unique<CpuCompositor>(frames_, kSize);

        cube17_ = dir_.filePath(QStringLiteral("curve.cube"));
        QFile cube(cube17_);
        QVERIFY(cube.open(QIODevice::WriteOnly));
        cube.write(test::lutCubeText(17));
        cube.close();
        grid169_ = dir_.filePath(QStringLiteral("curve.png"));
        QVERIFY(test::lutGridPicture(169).save(grid169_));
        mask_ = dir_.filePath(QStringLiteral("mask.png"));
        QImage mask(200, 100, QImage::Format_ARGB32);
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                mask.setPixel(x, y, qRgba(0, 0, 0, x * 255 / (mask.width() - 1)));
        QVERIFY(mask.save(mask_));
        // Both paths read tables off the frame path: have them ready.
        for (const QString& path : {cube17_, grid169_})
            video::lutFromCache(path);
        video::waitForLutReads();
        QCOMPARE(video::lutFromCache(grid169_).table.size, 169);
    }

    void cleanupTestCase()
    {
        gpus_.clear();
        cpu_.reset();
    }

    void looks_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<QString>("name");
        const QStringList names{"adjustment and correction",
                                "colour key",
                                "luma key",
                                "key fill",
                                "premultiplied and Rec. 601",
                                "sharpen and deinterlace",
                                "cube LUT of 17 steps",
                                "picture LUT of 169 steps",
                                "alpha mask",
                                "solid masks",
                                "perspective and aspect mode",
                                "rotated layer with rounded border",
                                "keyed layer",
                                "mirrored layer and underlay",
                                "layer of a key without a picture",
                                "everything"};
        for (const QString& name : names)
            addBackendRows(name, [&](QTestData& row) { row << name; });
    }

    void looks()
    {
        QFETCH(int, backend);
        QFETCH(QString, name);

        Scene programme;
        programme.base = kGradient;
        InputLook look;
        int tolerance = kTolerance;
        const auto adjusted = [](InputLook& l) {
            l.adjust.red = 25;
            l.adjust.green = -15;
            l.adjust.saturation = 40;
            l.adjust.blackStretch = 12;
            l.adjust.whiteStretch = 235;
            ColourCorrection& cc = l.colourCorrection;
            cc.lift = {0.05, -0.02, 0.0, 0.0};
            cc.gamma = {0.3, -0.2, 0.1, 0.0};
            cc.gain = {1.1, 0.9, 1.2, 1.0};
            cc.hue = 0.15;
            cc.saturation = 0.25;
        };
        const auto lut = [](InputLook& l, const QString& file, double strength) {
            InputEffect effect(InputEffectType::LUT);
            effect.file = file;
            effect.strength = strength;
            effect.cropX1 = 0.1;
            effect.cropX2 = 0.9;
            l.effects.append(effect);
        };
        const auto rotatedLayer = [](InputLook& l, const QUuid& input) {
            VideoLayer& layer = l.layers[0];
            layer.input = input;
            layer.position = box(0.5, 0.3, 0.2);
            layer.position.rotateZ = 12.0;
            layer.position.border = true;
            layer.position.borderThickness = 8.0;
            layer.position.borderRadius = 40.0;
            layer.position.borderColour = QColor(250, 220, 20);
        };

        if (name == "adjustment and correction") {
            adjusted(look);
        } else if (name == "colour key") {
            programme.base = kScreen;
            look.key = greenKey();
        } else if (name == "luma key") {
            programme.base = kBars;
            look.key.lumaKey = 120;
        } else if (name == "key fill") {
            look.key.keyFillInput = kBars;
        } else if (name == "premultiplied and Rec. 601") {
            programme.base = kAlpha;
            look.adjust.premultiplied = true;
            look.adjust.rec601to709 = true;
            look.adjust.alpha = 200;
        } else if (name == "sharpen and deinterlace") {
            programme.base = kAlpha;
            look.sharpen = true;
            look.deinterlaceBlend = true;
        } else if (name == "cube LUT of 17 steps") {
            lut(look, cube17_, 0.8);
        } else if (name == "picture LUT of 169 steps") {
            programme.base = kAlpha;
            lut(look, grid169_, 1.0);
        } else if (name == "alpha mask") {
            InputEffect effect(InputEffectType::AlphaMask);
            effect.file = mask_;
            look.effects.append(effect);
        } else if (name == "solid masks") {
            LookMask solid;
            solid.rect = QRectF(0.1, 0.1, 0.3, 0.3);
            solid.style = 2;
            solid.colour = QColor(200, 30, 30, 160);
            look.newsMasks.append(solid);
            solid.rect = QRectF(0.5, 0.4, 0.4, 0.5);
            solid.ellipse = true;
            solid.colour = QColor(30, 30, 200);
            look.newsMasks.append(solid);
        } else if (name == "perspective and aspect mode") {
            frames_.set(kBars, colourBarsImage(kSize), QRectF(0.1, 0.0, 0.8, 1.0));
            programme.base = kBars;
            look.aspectMode = AspectMode::Normal;
            look.position.rotateY = 25.0;
            look.position.rotateX = -10.0;
            look.position.zoomX = look.position.zoomY = 0.8;
            look.position.cropX1 = 0.05;
            look.position.cropY2 = 0.9;
        } else if (name == "rotated layer with rounded border") {
            rotatedLayer(look, kBars);
        } else if (name == "keyed layer") {
            programme.base = kBars;
            look.layers[0].input = kScreen;
            look.layers[0].position = box(0.6, -0.2, 0.0);
            InputLook keyed;
            keyed.key = greenKey();
            programme.looks.insert(kScreen, keyed);
        } else if (name == "mirrored layer and underlay") {
            look.quoteUnderlay = kBars;
            look.position = box(0.7, 0.0, 0.0);
            look.position.crop = true;
            look.layers[1].input = kAlpha;
            look.layers[1].position = box(1.0, -0.1, -0.1);
            programme.mirrored = {kAlpha};
            // QPainter draws the mirrored, half-transparent layer through a
            // transform: fixed-point sampling and an 8-bit blend that
            // truncates put a few pixels 3 below the exact value (measured).
            tolerance = 3;
        } else if (name == "layer of a key without a picture") {
            // A scene layer whose key names no input but has a look (the news
            // sign window): only its first layer shows, cropped, with a
            // border and round corners.
            const QUuid window = QUuid::createUuid();
            InputLook windowLook;
            VideoLayer& layer = windowLook.layers[0];
            layer.input = kBars;
            layer.position = box(0.5, 0.4, -0.4);
            layer.position.crop = true;
            layer.position.cropX1 = 0.2;
            layer.position.cropX2 = 0.8;
            layer.position.cropY1 = 0.1;
            layer.position.border = true;
            layer.position.borderThickness = 12.0;
            layer.position.borderRadius = 60.0;
            layer.position.borderColour = QColor(20, 200, 240);
            programme.looks.insert(window, windowLook);
            SceneLayer sceneLayer;
            sceneLayer.input = window;
            sceneLayer.progress = 1.0;
            programme.layers.append(sceneLayer);
        } else if (name == "everything") {
            // As a production would have it: a corrected input with a key, two
            // tables and a rotated, bordered layer that is itself keyed.
            programme.base = kScreen;
            adjusted(look);
            look.key = greenKey();
            lut(look, cube17_, 1.0);
            lut(look, grid169_, 0.5);
            rotatedLayer(look, kGradient);
            InputLook keyedLayer;
            keyedLayer.key.lumaKey = 60;
            keyedLayer.colourCorrection.saturation = -0.4;
            programme.looks.insert(kGradient, keyedLayer);
        }
        programme.looks.insert(programme.base, look);
        compare(RhiBackend(backend), programme, tolerance);
        frames_.set(kBars, colourBarsImage(kSize));
    }

    void approximations_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<int>("kind");
        addBackendRows(QStringLiteral("blur effect"), [](QTestData& row) { row << 0; });
        addBackendRows(QStringLiteral("blur mask"), [](QTestData& row) { row << 1; });
        addBackendRows(QStringLiteral("mosaic mask"), [](QTestData& row) { row << 2; });
    }

    void approximations()
    {
        // Blur and mosaic on a smooth picture: the GPU's approximations stay
        // near the CPU's picture.
        QFETCH(int, backend);
        QFETCH(int, kind);
        Scene programme;
        programme.base = kGradient;
        InputLook look;
        if (kind == 0) {
            InputEffect blur(InputEffectType::GaussianBlur);
            blur.strength = 0.3;
            look.effects.append(blur);
        } else {
            LookMask mask;
            mask.rect = QRectF(0.2, 0.2, 0.5, 0.5);
            mask.style = kind == 1 ? 0 : 1;
            mask.amount = kind == 1 ? 20 : 6;
            look.newsMasks.append(mask);
        }
        programme.looks.insert(kGradient, look);
        compare(RhiBackend(backend), programme, 6);
    }

    void stillInputsRecordOnce_data()
    {
        QTest::addColumn<int>("backend");
        addBackendRows(QString());
    }

    void stillInputsRecordOnce()
    {
        // A production of still pictures records its picture passes once.
        QFETCH(int, backend);
        RhiCompositor& g = gpu(RhiBackend(backend));
        QVERIFY(g.impl().rhi);
        Scene programme;
        programme.base = kGradient;
        InputLook look;
        look.adjust.saturation = 50;
        look.layers[0].input = kBars;
        look.layers[0].position = box(0.3, 0.5, 0.5);
        programme.looks.insert(kGradient, look);
        g.render(programme, Scene(), ++frame_, 0);
        QCOMPARE(g.impl().video.passCount(), 2);
        for (int i = 0; i < 3; ++i) {
            g.render(programme, Scene(), ++frame_, 0);
            QCOMPARE(g.impl().video.passCount(), 0);
        }
        // Thumbnails show the processed picture.
        g.setThumbnailSize(QSize(96, 54));
        while (frame_ % RhiCompositorImpl::kThumbnailInterval != 0)
            ++frame_;
        g.render(programme, Scene(), frame_, 0);
        const QImage thumbnail = g.thumbnail(kGradient);
        QCOMPARE(thumbnail.size(), QSize(96, 54));
        // The layer's middle (at 0.75, 0.25 of the picture) shows in the
        // thumbnail as it does on the programme.
        const QRgb small = thumbnail.pixel(72, 13);
        const QRgb large = g.grab(Bus::Programme).pixel(720, 135);
        QVERIFY2(test::near(small, large, 12), qPrintable(QColor(small).name() + " against " + QColor(large).name()));
        g.setThumbnailSize(QSize(-1, -1));
    }
};

QTEST_MAIN(TestGpuLooks)
#include "tst_gpulooks.moc"
