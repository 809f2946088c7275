// The look of inputs through the whole program as start-up builds it: the
// automatic colour functions read the media cache's source pictures, and
// what the video functions set shows in programme snapshots and in the state
// document.
#include "api/state/statexml.h"
#include "app/startup.h"
#include "app/tests/startuprig.h"
#include "engine/engine.h"
#include "render/renderengine.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

using namespace tolv;

namespace {

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString colourName(QRgb c)
{
    return QColor(c).name();
}

} // namespace

class TestVideoLook : public QObject {
    Q_OBJECT

private:
    test::StartupRig rig_;

    Engine& engine() { return rig_.engine(); }
    QString add(const QString& description) { return rig_.add(description); }
    FunctionResult call(const QString& function, const QString& input, const QString& value = QString())
    {
        return rig_.call(function, input, value);
    }
    QImage programmeSnapshot() { return rig_.programmeSnapshot(); }

private slots:
    void initTestCase()
    {
        QVERIFY(rig_.prepareHome());
        QVERIFY(rig_.start());
        QCOMPARE(rig_.startup->settings().display.outputSize, QSize(1920, 1080));
    }

    void cleanupTestCase() { rig_.stop(); }

    // Means (200, 100, 0) are balanced to grey, and the programme shows grey.
    // A second run reads the source picture again, not the balanced one.
    void whiteBalanceFromTheMediaCache()
    {
        const QString input = add(QStringLiteral("Colour|C86400"));
        for (int run = 0; run < 2; ++run) {
            QVERIFY(call(QStringLiteral("ColourAdjustAutoWhiteBalance"), input).ok);
            const ColourAdjust& adjust = engine().input(QUuid(input))->video.adjust;
            QCOMPARE(adjust.red, -100);
            QCOMPARE(adjust.green, 0);
            QCOMPARE(adjust.blue, 100);
        }
        QVERIFY(call(QStringLiteral("CutDirect"), input).ok);
        const QImage shot = programmeSnapshot();
        QCOMPARE(shot.size(), QSize(1920, 1080));
        QVERIFY2(near(shot.pixel(960, 540), qRgb(100, 100, 100), 2), qPrintable(colourName(shot.pixel(960, 540))));

        // A Blank input shows transparency.
        const QString blank = add(QStringLiteral("Blank"));
        const int number = engine().numberOf(QUuid(blank));
        QCOMPARE(call(QStringLiteral("ColourCorrectionAuto"), blank).message,
                 QStringLiteral("Input %1 has no opaque picture to analyse.").arg(number));
        QCOMPARE(call(QStringLiteral("ColourAdjustAuto"), blank).message,
                 QStringLiteral("No picture to analyse for input %1.").arg(number));
    }

    // A red input whose layer 1 shows a blue input in the top right quarter.
    void layerOnARectangle()
    {
        const QString red = add(QStringLiteral("Colour|FF0000"));
        const QString blue = add(QStringLiteral("Colour|0000FF"));
        QVERIFY(call(QStringLiteral("SetLayer"), red, QStringLiteral("1,") + blue).ok);
        QVERIFY(call(QStringLiteral("SetLayer1Rectangle"), red, QStringLiteral("960,0,960,540")).ok);
        QVERIFY(call(QStringLiteral("CutDirect"), red).ok);

        const QImage shot = programmeSnapshot();
        QCOMPARE(colourName(shot.pixel(1400, 200)), QStringLiteral("#0000ff"));
        QCOMPARE(colourName(shot.pixel(400, 800)), QStringLiteral("#ff0000"));
        QCOMPARE(colourName(shot.pixel(400, 200)), QStringLiteral("#ff0000"));
        QCOMPARE(colourName(shot.pixel(1400, 800)), QStringLiteral("#ff0000"));

        const QString overlay = QStringLiteral("<overlay index=\"0\" key=\"%1\"><position panX=\"0.5\" panY=\"0.5\" "
                                               "zoomX=\"0.5\" zoomY=\"0.5\" x=\"960\" y=\"0\" width=\"960\" "
                                               "height=\"540\" /></overlay>")
                                    .arg(blue);
        QVERIFY(buildStateXml(engine()).contains(overlay));

        // Hidden, the layer leaves the red input alone.
        QVERIFY(call(QStringLiteral("LayerOff"), red, QStringLiteral("1")).ok);
        QCOMPARE(colourName(programmeSnapshot().pixel(1400, 200)), QStringLiteral("#ff0000"));
    }

    // A picture red on the left and blue on the right shows the other way
    // round once mirrored.
    void mirrorOn()
    {
        QImage halves(64, 36, QImage::Format_RGB32);
        halves.fill(Qt::red);
        {
            QPainter painter(&halves);
            painter.fillRect(QRect(32, 0, 32, 36), Qt::blue);
        }
        const QString file = rig_.file(QStringLiteral("halves.png"));
        QVERIFY(halves.save(file));
        const QString input = add(QStringLiteral("Image|") + file);
        QVERIFY(call(QStringLiteral("CutDirect"), input).ok);
        QImage shot = programmeSnapshot();
        QCOMPARE(colourName(shot.pixel(400, 540)), QStringLiteral("#ff0000"));
        QCOMPARE(colourName(shot.pixel(1500, 540)), QStringLiteral("#0000ff"));

        QVERIFY(call(QStringLiteral("MirrorOn"), input).ok);
        shot = programmeSnapshot();
        QCOMPARE(colourName(shot.pixel(400, 540)), QStringLiteral("#0000ff"));
        QCOMPARE(colourName(shot.pixel(1500, 540)), QStringLiteral("#ff0000"));
    }
};

QTEST_MAIN(TestVideoLook)
#include "tst_videolook.moc"
