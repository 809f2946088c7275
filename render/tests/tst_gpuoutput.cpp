// What leaves the GPU compositor, on Vulkan and on OpenGL (Mesa's software
// drivers under the private X server the test runs on): monitor windows read
// back from their swap chains (letterbox, overlay, a re-created surface, a
// hidden window), thumbnails against the pictures they show, and programme
// snapshots written through the render engine, compared with the CPU
// compositor's, and ticks the frame clock draws inside an event delivery.
#include "engine/model/effects.h"
#include "engine/tests/enginefixture.h"
#include "platform/lowpriority.h"
#include "render/colourbars.h"
#include "render/cpucompositor.h"
#include "render/gpucompositor.h"
#include "render/gpudevice.h"
#include "render/gpumonitor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "render/snapshots.h"
#include "render/tests/gpuhelpers.h"
#include "video/tests/fakeframesource.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace tolv;
using tolv::test::addBackendRows;
using tolv::test::backendName;
using tolv::test::FakeFrameSource;
using tolv::test::solid;

namespace {

const QSize kMaster(1920, 1080);
const QSize kSmall(960, 540);
const QUuid kRed = QUuid::createUuid();
const QUuid kGreen = QUuid::createUuid();
const QUuid kBars = QUuid::createUuid();

Scene showing(const QUuid& base)
{
    Scene scene;
    scene.base = base;
    return scene;
}

// The window's swap chain image of its next presentation, as RGB; null when
// the window was not drawn.
QImage presented(RhiCompositor& compositor, RhiMonitorWindow& window)
{
    QRhiReadbackResult result;
    window.readBackNextPresentation(&result);
    compositor.present();
    window.readBackNextPresentation(nullptr);
    QRhi* rhi = compositor.impl().rhi;
    rhi->finish();
    const QSize size = result.pixelSize;
    if (result.data.size() < qsizetype(size.width()) * size.height() * 4 || size.isEmpty())
        return QImage();
    const QImage::Format format = result.format == QRhiTexture::BGRA8 ? QImage::Format_ARGB32_Premultiplied
                                                                      : QImage::Format_RGBA8888_Premultiplied;
    const QImage image(reinterpret_cast<const uchar*>(result.data.constData()), size.width(), size.height(),
                       size.width() * 4, format);
    return (rhi->isYUpInFramebuffer() ? image.mirrored() : image).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestGpuOutput : public QObject {
    Q_OBJECT

private:
    FakeFrameSource frames_;
    std::map<std::pair<RhiBackend, int>, std::unique_ptr<RhiCompositor>> gpus_;
    quint64 frame_ = 0;

    // One compositor per back end and output width, kept for the test run.
    RhiCompositor& gpu(RhiBackend backend, QSize size)
    {
        std::unique_ptr<RhiCompositor>& compositor = gpus_[{backend, size.width()}];
        if (!compositor) {
            compositor = std::make_unique<RhiCompositor>(frames_, size, QList<RhiBackend>{backend});
            QString error;
            if (!compositor->initialize(&error))
                qWarning("%s does not start: %s", qPrintable(backendName(backend)), qPrintable(error));
        }
        return *compositor;
    }

    std::unique_ptr<RhiMonitorWindow> window(RhiCompositor& compositor, Bus bus, QSize size)
    {
        std::unique_ptr<RhiMonitorWindow> window(static_cast<RhiMonitorWindow*>(compositor.createMonitorWindow(bus)));
        if (!window)
            return window;
        window->setReadable(true);
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            window.reset();
        return window;
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display: CTest runs it under xvfb-run");
        frames_.set(kRed, solid(kSmall, Qt::red));
        frames_.set(kGreen, solid(kSmall, Qt::green));
        frames_.set(kBars, colourBarsImage(kSmall));
    }

    void cleanupTestCase() { gpus_.clear(); }

    void catchUpInsideAnEventDelivery_data()
    {
        QTest::addColumn<int>("backend");
        addBackendRows(QString());
    }
    void catchUpInsideAnEventDelivery()
    {
        // The frame clock catching up inside a window's job: in an event
        // delivery, with an OpenGL context of Qt's own current (a paint
        // under way), each tick due is drawn there from the last full
        // step's scene and the newest live picture, and that context is
        // current again after it; the frames reach the sink at the next
        // full step, in order, each with its own tick's picture. The
        // preview, which no monitor shows before the next full step, is
        // left as that step drew it.
        QFETCH(int, backend);
        test::Rig desk;
        const QUuid camera = desk.add(QStringLiteral("Camera"));
        MediaCache cache(desk.engine, kSmall);
        RhiCompositor gpu(cache, kSmall, {RhiBackend(backend)});
        QVERIFY(gpu.initialize());
        RenderEngine render(desk.engine, cache, gpu, 50.0);
        qint64 nowNs = 0;
        render.setTimeSource([&nowNs] { return nowNs; });
        int built = 0;
        render.setSceneBuilders(
            [&built, camera] {
                ++built;
                return showing(camera);
            },
            [camera] { return showing(camera); });
        const auto previewCentre = [&gpu] {
            const QImage preview = gpu.grab(Bus::Preview);
            return preview.pixelColor(preview.width() / 2, preview.height() / 2).rgb();
        };
        QList<quint64> numbers;
        QList<QColor> colours;
        render.addProgramSink([&](const CpuFrame& frame) {
            numbers << frame.frameNumber;
            colours << frame.image.pixelColor(frame.image.width() / 2, frame.image.height() / 2);
        });
        const auto show = [&](const QColor& colour) { cache.setLiveFrame(camera, solid(kSmall, colour)); };
        show(Qt::red);
        render.start();
        QCOMPARE(numbers.size(), 1);

        QOffscreenSurface surface;
        surface.create();
        QOpenGLContext qts;
        QVERIFY(qts.create());
        QVERIFY(qts.makeCurrent(&surface));
        struct Job final : QObject {
            std::function<void()> run;
            bool event(QEvent* event) override
            {
                if (event->type() != QEvent::User)
                    return QObject::event(event);
                run();
                return true;
            }
        } job;
        const QList<QColor> caughtUp{Qt::green, Qt::blue, Qt::white};
        QList<bool> steps;
        QList<bool> kept;
        job.run = [&] {
            for (int i = 0; i < caughtUp.size(); ++i) {
                show(caughtUp.at(i));
                nowNs = qint64(20 * (i + 1) + 4) * 1000000;
                steps << render.catchUp(nullptr, true);
                kept << (QOpenGLContext::currentContext() == &qts);
            }
        };
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&job, &event);
        QCOMPARE(steps, (QList<bool>{true, true, true}));
        QCOMPARE(kept, (QList<bool>{true, true, true}));
        QCOMPARE(render.catchUpSteps(), quint64(3));
        QCOMPARE(built, 1);
        QCOMPARE(numbers.size(), 1);
        qts.doneCurrent();
        QCOMPARE(previewCentre(), QColor(Qt::red).rgb());

        show(Qt::yellow);
        nowNs = 80 * 1000000;
        render.frameStep();
        QCOMPARE(numbers, (QList<quint64>{1, 2, 3, 4, 5}));
        const QList<QColor> expected{Qt::red, Qt::green, Qt::blue, Qt::white, Qt::yellow};
        for (int i = 0; i < colours.size(); ++i)
            QVERIFY2(colours.at(i).rgb() == expected.at(i).rgb(),
                     qPrintable(QStringLiteral("frame %1: %2").arg(i + 1).arg(colours.at(i).name())));
        QCOMPARE(previewCentre(), QColor(Qt::yellow).rgb());
    }

    void monitorLetterbox_data()
    {
        QTest::addColumn<int>("backend");
        addBackendRows(QString());
    }
    void monitorLetterbox()
    {
        QFETCH(int, backend);
        RhiCompositor& c = gpu(RhiBackend(backend), kMaster);
        QVERIFY(c.impl().rhi);
        // Green frames without a window: the bus's smaller mip levels are not
        // made for them, and a window made afterwards shows nothing until
        // the next frame makes them.
        c.render(showing(kGreen), showing(kGreen), ++frame_, 0);
        std::unique_ptr<RhiMonitorWindow> monitor = window(c, Bus::Programme, QSize(1000, 1000));
        QVERIFY(monitor);
        QVERIFY(presented(c, *monitor).isNull());
        c.render(showing(kRed), showing(kGreen), ++frame_, 0);

        // 1920x1080 in 1000x1000: 1000x562 between y 219 and 781.
        QImage shown = presented(c, *monitor);
        QCOMPARE(shown.size(), QSize(1000, 1000));
        for (const int x : {0, 500, 999}) {
            QCOMPARE(shown.pixel(x, 0), qRgb(0, 0, 0));
            QCOMPARE(shown.pixel(x, 218), qRgb(0, 0, 0));
            QCOMPARE(shown.pixel(x, 219), qRgb(255, 0, 0));
            QCOMPARE(shown.pixel(x, 780), qRgb(255, 0, 0));
            QCOMPARE(shown.pixel(x, 781), qRgb(0, 0, 0));
            QCOMPARE(shown.pixel(x, 999), qRgb(0, 0, 0));
        }

        // In 1000x500: 888x500 with 56 pixels of black left and right.
        monitor->resize(1000, 500);
        QTRY_COMPARE(monitor->size(), QSize(1000, 500));
        QTRY_COMPARE((shown = presented(c, *monitor)).size(), QSize(1000, 500));
        for (const int y : {0, 250, 499}) {
            QCOMPARE(shown.pixel(0, y), qRgb(0, 0, 0));
            QCOMPARE(shown.pixel(55, y), qRgb(0, 0, 0));
            QCOMPARE(shown.pixel(56, y), qRgb(255, 0, 0));
            QCOMPARE(shown.pixel(943, y), qRgb(255, 0, 0));
            QCOMPARE(shown.pixel(944, y), qRgb(0, 0, 0));
            QCOMPARE(shown.pixel(999, y), qRgb(0, 0, 0));
        }
    }

    void monitorOverlay_data()
    {
        QTest::addColumn<int>("backend");
        addBackendRows(QString());
    }
    void monitorOverlay()
    {
        QFETCH(int, backend);
        RhiCompositor& c = gpu(RhiBackend(backend), kMaster);
        QVERIFY(c.impl().rhi);
        std::unique_ptr<RhiMonitorWindow> monitor = window(c, Bus::Preview, QSize(1000, 1000));
        QVERIFY(monitor);
        c.render(showing(kRed), showing(kGreen), ++frame_, 0);

        // Left half opaque white, right half transparent: over the whole
        // window, letterbox bars included.
        QImage overlay(100, 100, QImage::Format_ARGB32);
        overlay.fill(Qt::transparent);
        QPainter(&overlay).fillRect(0, 0, 50, 100, Qt::white);
        c.setMonitorOverlay(monitor.get(), overlay);
        const auto check = [&](const QImage& shown) {
            QCOMPARE(shown.size(), QSize(1000, 1000));
            QCOMPARE(shown.pixel(100, 100), qRgb(255, 255, 255));
            QCOMPARE(shown.pixel(100, 500), qRgb(255, 255, 255));
            QCOMPARE(shown.pixel(100, 900), qRgb(255, 255, 255));
            QCOMPARE(shown.pixel(900, 100), qRgb(0, 0, 0));
            QCOMPARE(shown.pixel(900, 500), qRgb(0, 255, 0));
            QCOMPARE(shown.pixel(900, 900), qRgb(0, 0, 0));
        };
        check(presented(c, *monitor));
        QVERIFY(!QTest::currentTestFailed());

        // A new native surface: the resources are made again and the overlay
        // comes back without being set again.
        QVERIFY(monitor->hasResources());
        monitor->destroy();
        QVERIFY(!monitor->hasResources());
        monitor->show();
        QVERIFY(QTest::qWaitForWindowExposed(monitor.get()));
        check(presented(c, *monitor));
        QVERIFY(!QTest::currentTestFailed());

        // A null overlay removes it.
        c.setMonitorOverlay(monitor.get(), QImage());
        const QImage shown = presented(c, *monitor);
        QCOMPARE(shown.pixel(100, 100), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(100, 500), qRgb(0, 255, 0));
    }

    void monitorHidden_data()
    {
        QTest::addColumn<int>("backend");
        addBackendRows(QString());
    }
    void monitorHidden()
    {
        QFETCH(int, backend);
        RhiCompositor& c = gpu(RhiBackend(backend), kMaster);
        QVERIFY(c.impl().rhi);
        std::unique_ptr<RhiMonitorWindow> monitor = window(c, Bus::Programme, QSize(640, 360));
        QVERIFY(monitor);
        c.render(showing(kRed), Scene(), ++frame_, 0);
        QCOMPARE(presented(c, *monitor).pixel(320, 180), qRgb(255, 0, 0));

        // Not drawn while hidden; shown again, it shows the current frame.
        monitor->hide();
        QTRY_VERIFY(!monitor->isExposed());
        c.render(showing(kGreen), Scene(), ++frame_, 0);
        QVERIFY(presented(c, *monitor).isNull());
        monitor->show();
        QVERIFY(QTest::qWaitForWindowExposed(monitor.get()));
        QCOMPARE(presented(c, *monitor).pixel(320, 180), qRgb(0, 255, 0));
    }

    void thumbnails_data()
    {
        QTest::addColumn<int>("backend");
        addBackendRows(QString());
    }
    void thumbnails()
    {
        QFETCH(int, backend);
        RhiCompositor& c = gpu(RhiBackend(backend), kSmall);
        QVERIFY(c.impl().rhi);
        const QSize size(192, 108);
        c.setThumbnailSize(size);
        const QImage bars = colourBarsImage(kSmall).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

        // The thumbnail is the input's picture at the thumbnail size, top row
        // first; mirrored in the programme, it is mirrored.
        const quint64 due = (frame_ / 6 + 1) * 6;
        frame_ = due;
        c.render(showing(kBars), Scene(), frame_, 0);
        QImage thumbnail = c.thumbnail(kBars);
        QCOMPARE(thumbnail.size(), size);
        QString diff = test::difference(bars, thumbnail, 4);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(c.thumbnail(kRed).convertToFormat(QImage::Format_RGB32).pixel(96, 54), qRgb(255, 0, 0));

        Scene mirrored = showing(kBars);
        mirrored.mirrored = {kBars};
        frame_ += 6;
        c.render(mirrored, Scene(), frame_, 0);
        diff = test::difference(bars.mirrored(true, false), c.thumbnail(kBars), 4);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        c.setThumbnailSize(QSize(-1, -1));
    }

    void snapshots_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<QString>("effect");
        QVERIFY(effects::menuEffects().size() >= 19);
        addBackendRows(QStringLiteral("colour bars"), [](QTestData& row) { row << QString(); });
        for (const QString& effect : effects::menuEffects())
            addBackendRows(effect, [&](QTestData& row) { row << effect; });
    }
    void snapshots()
    {
        // One Vulkan device at a time: with Qt 6.4 on lavapipe, releasing a
        // device after a second one came and went crashes.
        gpus_.clear();
        // Colour bars on programme, a gradient picture on preview, the
        // effect held half way by the T-bar; one render engine over the GPU
        // compositor and one over the CPU compositor write a snapshot each.
        QFETCH(int, backend);
        QFETCH(QString, effect);
        QTemporaryDir dir;
        const QString gradient = dir.filePath(QStringLiteral("gradient.png"));
        QVERIFY(test::gradientPicture(kMaster).save(gradient));
        test::Rig desk;
        const QUuid bars = desk.add(QStringLiteral("Bars"), InputType::ColourBars);
        QVERIFY(desk.engine.dispatch(QStringLiteral("AddInput"), QString(), "Image|" + gradient).ok);
        const QUuid picture = desk.engine.lastAddedKey();
        desk.state().program = bars;
        desk.state().preview = picture;
        if (!effect.isEmpty()) {
            QVERIFY(desk.engine.dispatch(QStringLiteral("SetTransitionEffect1"), QString(), effect).ok);
            QVERIFY(desk.engine.dispatch(QStringLiteral("SetFader"), QString(), QStringLiteral("128")).ok);
        }
        MediaCache cache(desk.engine, kMaster);
        RhiCompositor gpuCompositor(cache, kMaster, {RhiBackend(backend)});
        QVERIFY(gpuCompositor.initialize());
        CpuCompositor cpuCompositor(cache, kMaster);
        const auto snapshot = [&](Compositor& compositor, const QString& name) {
            RenderEngine render(desk.engine, cache, compositor, 50.0);
            Engine* e = &desk.engine;
            render.setSceneBuilders([e] { return e->programScene(); }, [e] { return e->previewScene(); });
            render.setTimeSource([] { return qint64(0); });
            const QString path = dir.filePath(name);
            render.saveSnapshot(path);
            render.frameStep();
            compositor.finishFrame();
            QCoreApplication::sendPostedEvents();
            snapshots::writers().waitForDone();
            return QImage(path);
        };
        const QImage gpuShot = snapshot(gpuCompositor, QStringLiteral("gpu.png"));
        QCOMPARE(gpuShot.size(), kMaster);
        QVERIFY(!gpuShot.hasAlphaChannel());
        const QImage expected
            = effect.isEmpty() ? colourBarsImage(kMaster) : snapshot(cpuCompositor, QStringLiteral("cpu.png"));
        QVERIFY(!expected.isNull());
        // QPainter truncates each picture drawn with an opacity by up to 2
        // below the exact value; CrossZoom draws two scaled pictures with
        // opacities over each other, and there the two compositors differ
        // by 3 on a few pixels (measured: 2,890 of 1,955,358 away from edges
        // on both back ends).
        const int tolerance = effect == QLatin1String("CrossZoom") ? 3 : 2;
        const QString diff = test::difference(expected.convertToFormat(QImage::Format_RGB32), gpuShot, tolerance);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
};

QTEST_MAIN(TestGpuOutput)
#include "tst_gpuoutput.moc"
