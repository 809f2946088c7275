// The meter bar in its least form: the trough, the level from the bottom up
// in one colour, the dim colour when muted, nothing for a level under half
// a pixel.
#include "ui/audio/audiomixerpanel.h"
#include "ui/theme/theme.h"
#include "ui/theme/windowservices.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace tolv;

class AudioUiTest : public QObject {
    Q_OBJECT

private slots:
    void meterBar_data();
    void meterBar();
};

void AudioUiTest::meterBar_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<int>("filledRows");
    QTest::newRow("half") << 0.5 << false << 50;
    QTest::newRow("full") << 1.0 << false << 100;
    QTest::newRow("beyond") << 3.0 << false << 100;
    QTest::newRow("under half a pixel") << 0.004 << false << 0;
    QTest::newRow("negative") << -1.0 << false << 0;
    QTest::newRow("muted") << 0.25 << true << 25;
}

void AudioUiTest::meterBar()
{
    QFETCH(double, fraction);
    QFETCH(bool, muted);
    QFETCH(int, filledRows);

    QImage image(10, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        // Through the kit's interface, as the other window folders draw it.
        ui::AudioMixerPanel::meterPainter().paintMeterBar(painter, QRect(2, 10, 4, 100), fraction, muted);
    }
    const QColor trough = theme::mixerColours().track;
    int filled = 0;
    for (int y = 10; y < 110; ++y) {
        const QColor pixel = image.pixelColor(3, y);
        if (pixel != trough) {
            ++filled;
            QCOMPARE(pixel == theme::palette().textDim, muted);
        }
    }
    QCOMPARE(filled, filledRows);
    // The filled rows are the bottom ones; nothing outside the rectangle.
    if (filledRows > 0)
        QVERIFY(image.pixelColor(3, 109) != trough);
    QCOMPARE(image.pixelColor(1, 50), QColor(Qt::magenta));
    QCOMPARE(image.pixelColor(3, 9), QColor(Qt::magenta));
}

QTEST_MAIN(AudioUiTest)
#include "tst_audioui.moc"
