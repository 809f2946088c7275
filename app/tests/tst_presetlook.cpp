// A production with looks, saved and opened again from its preset, shows the
// same programme on the GPU path as on the CPU path: the programme snapshot of
// the program as start-up builds it (the GPU compositor, under a private X
// server) against the CPU compositor's picture of the same scenes from the
// same media cache, within 2 per channel away from edges. And a named pipe
// given as LUT or mask file holds nothing up.
#include "app/startup.h"
#include "app/tests/startuprig.h"
#include "engine/engine.h"
#include "render/compositor.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "render/tests/gpuhelpers.h"
#include "video/lut.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <sys/stat.h>

#include <cmath>

using namespace tolv;

namespace {

const QSize kFrame(1920, 1080);

} // namespace

class TestPresetLook : public QObject {
    Q_OBJECT

private:
    test::StartupRig rig_;

    Engine& engine() { return rig_.engine(); }
    QString add(const QString& description) { return rig_.add(description); }
    QString file(const QString& name) const { return rig_.file(name); }

    bool call(const QString& function, const QString& input, const QString& value = QString())
    {
        const FunctionResult r = rig_.call(function, input, value);
        if (!r.ok)
            qWarning("%s %s: %s", qPrintable(function), qPrintable(value), qPrintable(r.message));
        return r.ok;
    }

    // Frames until the media cache holds every picture and the tables are read.
    void settle()
    {
        for (int i = 0; i < 10; ++i) {
            rig_.startup->renderEngine()->frameStep();
            rig_.startup->renderEngine()->compositor().finishFrame();
            QThreadPool::globalInstance()->waitForDone(30000);
            video::waitForLutReads();
            QCoreApplication::sendPostedEvents();
        }
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display: CTest runs it under xvfb-run");
        QVERIFY(rig_.prepareHome());
        // The GPU path even on a software rasterizer, which the default
        // renderer leaves for the CPU one.
        QVERIFY(rig_.start({"--renderer", "rhi"}));
        QVERIFY2(rig_.startup->renderEngine()->compositor().isGpu(),
                 qPrintable(rig_.startup->renderEngine()->compositor().name()));
    }

    void cleanupTestCase() { rig_.stop(); }

    void presetLooksAlikeOnBothPaths()
    {
        QVERIFY(test::screenPicture(kFrame).save(file(QStringLiteral("screen.png"))));
        QVERIFY(test::gradientPicture(kFrame).save(file(QStringLiteral("warm.png"))));
        QVERIFY(test::gradientPicture(kFrame, QColor(30, 60, 200), QColor(230, 220, 60))
                    .save(file(QStringLiteral("cool.png"))));
        QFile cube(file(QStringLiteral("curve.cube")));
        QVERIFY(cube.open(QIODevice::WriteOnly));
        cube.write(test::lutCubeText(17));
        cube.close();
        QVERIFY(test::lutGridPicture(169).save(file(QStringLiteral("grid.png"))));

        const QString main = add(QStringLiteral("Image|") + file(QStringLiteral("screen.png")));
        const QString bordered = add(QStringLiteral("Image|") + file(QStringLiteral("warm.png")));
        const QString keyed = add(QStringLiteral("Image|") + file(QStringLiteral("screen.png")));
        const QString under = add(QStringLiteral("Image|") + file(QStringLiteral("cool.png")));

        // Colour adjustment and correction, a colour key and two tables.
        for (const char* value : {"Red,20", "Green,-10", "Saturation,30", "BlackStretch,10", "WhiteStretch,240"})
            QVERIFY(call(QStringLiteral("SetColourAdjust"), main, QLatin1String(value)));
        QVERIFY(call(QStringLiteral("SetCCLiftR"), main, QStringLiteral("0.05")));
        QVERIFY(call(QStringLiteral("SetCCGammaG"), main, QStringLiteral("0.2")));
        QVERIFY(call(QStringLiteral("SetCCGainB"), main, QStringLiteral("1.2")));
        QVERIFY(call(QStringLiteral("SetCCHue"), main, QStringLiteral("0.1")));
        QVERIFY(call(QStringLiteral("SetCCSaturation"), main, QStringLiteral("0.2")));
        for (const QString& input : {main, keyed}) {
            for (const char* value : {"Enabled,True", "Colour,14BE28", "Tolerance,40", "AntiAliasing,True",
                                      "AntiAliasingLevel,1", "Chroma,30", "ChromaFilter,True", "ChromaFilterAmount,60"})
                QVERIFY(call(QStringLiteral("SetColourKey"), input, QLatin1String(value)));
        }
        QVERIFY(call(QStringLiteral("AddInputEffect"), main, QStringLiteral("LUT,") + file("curve.cube")));
        QVERIFY(call(QStringLiteral("AddInputEffect"), main, QStringLiteral("LUT,") + file("grid.png")));
        QVERIFY(call(QStringLiteral("SetInputEffect"), main, QStringLiteral("2,Strength,0.5")));
        // A rotated layer with a rounded border and a keyed layer, over the
        // keyed input an opaque layer shows through.
        QVERIFY(call(QStringLiteral("SetLayer"), main, QStringLiteral("1,") + under));
        QVERIFY(call(QStringLiteral("SetLayer"), main, QStringLiteral("2,") + bordered));
        QVERIFY(call(QStringLiteral("SetLayer"), main, QStringLiteral("3,") + keyed));
        QVERIFY(call(QStringLiteral("SetLayer1Rectangle"), main, QStringLiteral("0,0,1920,1080")));
        for (const char* value :
             {"2,Zoom,0.45", "2,PanX,0.45", "2,PanY,0.4", "2,RotateZ,12", "2,Border,True", "2,BorderThickness,8",
              "2,BorderRadius,40", "2,BorderColour,FAD214", "3,Zoom,0.4", "3,PanX,-0.5", "3,PanY,-0.45"})
            QVERIFY(call(QStringLiteral("SetInputPosition"), main, QLatin1String(value)));

        // Saved and opened again.
        const QString preset = file(QStringLiteral("looks.zevo"));
        QVERIFY(call(QStringLiteral("SavePreset"), QString(), preset));
        QVERIFY(call(QStringLiteral("OpenPreset"), QString(), preset));
        QCoreApplication::sendPostedEvents();
        QVERIFY(engine().input(QUuid(main)));
        QCOMPARE(engine().input(QUuid(main))->video.effects.size(), 2);
        QVERIFY(call(QStringLiteral("CutDirect"), main));
        settle();

        const QImage gpu = rig_.programmeSnapshot();
        QCOMPARE(gpu.size(), kFrame);
        CpuCompositor cpu(rig_.startup->renderEngine()->cache(), kFrame);
        cpu.render(engine().programScene(), engine().previewScene(), 1, 0);
        cpu.finishFrame();
        const QImage& expected = *cpu.busImage(Bus::Programme);
        const QString difference = test::difference(expected, gpu, 2);
        if (!difference.isEmpty()) {
            expected.save(file(QStringLiteral("cpu.png")));
            qWarning("pictures kept in %s", qPrintable(rig_.home.path()));
            rig_.home.setAutoRemove(false);
        }
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The key took the green screen away: the opaque layer under the
        // input shows there.
        QVERIFY2(qGreen(gpu.pixel(100, 540)) < 150, qPrintable(QColor(gpu.pixel(100, 540)).name()));
    }

    void pipesAsFilesHoldNothingUp()
    {
        const QString lutPipe = file(QStringLiteral("pipe.cube"));
        const QString maskPipe = file(QStringLiteral("pipe.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(lutPipe).constData(), 0600), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(maskPipe).constData(), 0600), 0);
        const QString input = add(QStringLiteral("Image|") + file(QStringLiteral("warm.png")));
        QVERIFY(call(QStringLiteral("AddInputEffect"), input, QStringLiteral("LUT,") + lutPipe));
        QVERIFY(call(QStringLiteral("AddInputEffect"), input, QStringLiteral("AlphaMask,") + maskPipe));
        // Naming a pipe for an effect that exists is refused.
        QVERIFY(!call(QStringLiteral("SetInputEffect"), input, QStringLiteral("1,File,") + maskPipe));
        QVERIFY(call(QStringLiteral("CutDirect"), input));
        settle();
        // Frames went on and the program answers: the picture shows,
        // without the two effects.
        const QImage shot = rig_.programmeSnapshot();
        QCOMPARE(shot.size(), kFrame);
        const QRgb middle = shot.pixel(960, 540);
        QVERIFY2(qAlpha(middle) == 255 && (qRed(middle) > 40 || qGreen(middle) > 40),
                 qPrintable(QColor(middle).name()));
        QVERIFY(call(QStringLiteral("SetColourAdjust"), input, QStringLiteral("Red,10")));
    }
};

QTEST_MAIN(TestPresetLook)
#include "tst_presetlook.moc"
