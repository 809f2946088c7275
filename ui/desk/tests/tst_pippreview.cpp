// The picture-in-picture preview of the overlay channels dialog: its frame,
// what it paints active and inactive, and what real drags report (moving,
// sizing with Shift, the limits, the right button, an inactive box).
#include "i18n/fonts.h"
#include "ui/desk/pippreview.h"
#include "ui/theme/tests/widgetprobes.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using ui::probes::hasPixel;

namespace {

// A shown preview of the dialog's size with a centred box half the frame.
struct Preview {
    ui::PipPreview pip;
    QSignalSpy moved{&pip, &ui::PipPreview::moved};
    QSignalSpy resized{&pip, &ui::PipPreview::resized};
    Preview(bool active = true)
    {
        pip.resize(320, 180);
        pip.setBox(0.5, 0.5, 0.0, 0.0, active);
        pip.show();
    }
    // A drag from the centre by (dx, dy) with the button and modifiers.
    void drag(int dx, int dy, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        const QPoint from(160, 90);
        QTest::mousePress(&pip, button, keys, from);
        QTest::mouseMove(&pip, from + QPoint(dx, dy));
        QTest::mouseRelease(&pip, button, keys, from + QPoint(dx, dy));
    }
    QList<double> last(const QSignalSpy& spy) const
    {
        if (spy.isEmpty())
            return {};
        return {spy.last().at(0).toDouble(), spy.last().at(1).toDouble()};
    }
};

bool isBlue(QColor c)
{
    return c == QColor(0x3a, 0x7b, 0xe0);
}
bool isRed(QColor c)
{
    return c.red() > c.green() + 40 && c.red() > c.blue() + 40;
}

} // namespace

class PipPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }

    void asBuilt()
    {
        ui::PipPreview pip;
        QCOMPARE(pip.minimumSize(), QSize(320, 180));
        QCOMPARE(pip.cursor().shape(), Qt::OpenHandCursor);
        QCOMPARE(pip.toolTip(), QStringLiteral("드래그 = 이동, Shift+드래그 = 크기"));
        // The dialog's reset box, inactive.
        QCOMPARE(pip.zoomX(), 0.5);
        QCOMPARE(pip.panX(), 0.4);
        QCOMPARE(pip.panY(), 0.4);
        QVERIFY(!pip.isActive());
        pip.resize(320, 180);
        QCOMPARE(pip.frameRect(), QRectF(48, 27, 224, 126));
        pip.resize(400, 180);
        QCOMPARE(pip.frameRect(), QRectF(88, 27, 224, 126));
    }

    void painting()
    {
        Preview preview(false);
        QImage image = preview.pip.grab().toImage();
        QCOMPARE(image.pixelColor(5, 5), theme::palette().bar);
        QVERIFY(hasPixel(image, isBlue));
        QVERIFY(!hasPixel(image, isRed));
        QCOMPARE(image.pixelColor(160, 90), theme::palette().bar);

        // Active: the box at the frame's right half, top half (pan 0.5, 0.5).
        preview.pip.setBox(0.25, 0.25, 0.5, 0.5, true);
        image = preview.pip.grab().toImage();
        // Inside: the bar under the box red at alpha 60.
        QImage tint(1, 1, QImage::Format_RGB32);
        tint.fill(theme::palette().bar);
        QPainter(&tint).fillRect(0, 0, 1, 1, QColor(0xe0, 0x30, 0x30, 60));
        const QColor inside = image.pixelColor(48 + 168, 27 + 31);
        QVERIFY(std::abs(inside.red() - tint.pixelColor(0, 0).red()) <= 2);
        QVERIFY(std::abs(inside.green() - tint.pixelColor(0, 0).green()) <= 2);
        QVERIFY(inside.red() > inside.green() + 20);
        QCOMPARE(image.pixelColor(48 + 168 - 28, 27 + 31), QColor(0xe0, 0x30, 0x30)); // its outline
        QCOMPARE(image.pixelColor(100, 130), theme::palette().bar);
    }

    void drags_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("right half a frame") << 112 << 0 << false << 1.0 << 0.0;
        QTest::newRow("down half a frame") << 0 << 63 << false << 0.0 << -1.0;
        QTest::newRow("far right") << 2000 << -2000 << false << 2.0 << 2.0;
        QTest::newRow("shift: larger") << 56 << 63 << true << 1.0 << 1.5;
        QTest::newRow("shift: far left") << -2000 << 0 << true << 0.01 << 0.5;
        QTest::newRow("shift: far down") << 0 << 2000 << true << 0.5 << 4.0;
    }
    void drags()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(bool, shift);
        QFETCH(double, x);
        QFETCH(double, y);
        Preview preview;
        preview.drag(dx, dy, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier);
        const QSignalSpy& reported = shift ? preview.resized : preview.moved;
        QCOMPARE((shift ? preview.moved : preview.resized).count(), 0);
        QCOMPARE(reported.count(), 1);
        const QList<double> values = preview.last(reported);
        QCOMPARE(values.at(0), x);
        QCOMPARE(values.at(1), y);
        // The box changes only when the dialog gives the values back.
        QCOMPARE(preview.pip.panX(), 0.0);
        QCOMPARE(preview.pip.zoomX(), 0.5);
    }

    void dragsThatReportNothing()
    {
        Preview inactive(false);
        inactive.drag(50, 20);
        inactive.drag(50, 20, Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(inactive.moved.count() + inactive.resized.count(), 0);

        Preview right;
        right.drag(50, 20, Qt::RightButton);
        QCOMPARE(right.moved.count() + right.resized.count(), 0);
    }
};

QTEST_MAIN(PipPreviewTest)
#include "tst_pippreview.moc"
