// The replay scrub bar offscreen: the track without a range, the recorded
// range with event spans and the playhead read back as pixels, the zoom
// window, seeks at the edges and on a very narrow bar, and repaints only
// when a value changed.
#include "ui/replay/replayscrubbar.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QTest>

using namespace tolv;
using tolv::replay::ReplayScrubBar;

namespace {

const QColor kRecorded(44, 74, 46);
const QColor kEvent(59, 125, 216);

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QColor pixel(ReplayScrubBar& bar, int x, int y)
{
    return bar.grab().toImage().pixelColor(x, y);
}

} // namespace

class ReplayScrubBarTest : public QObject {
    Q_OBJECT

private slots:
    void noRange();
    void zoomWindow();
    void playheadPinned_data();
    void playheadPinned();
    void pointEvent();
    void seekEdges_data();
    void seekEdges();
    void rightButtonDoesNothing();
    void repaintsOnlyOnChange();
};

void ReplayScrubBarTest::noRange()
{
    ReplayScrubBar bar;
    bar.resize(202, 18);
    QList<qint64> seeks;
    bar.onSeek = [&](qint64 ms) { seeks << ms; };
    bar.setEvents({{0, 0}});
    QCOMPARE(bar.height(), 18);
    QCOMPARE(pixel(bar, 100, 0), theme::palette().bar);
    QCOMPARE(pixel(bar, 100, 9), theme::palette().buttonDown);
    QCOMPARE(pixel(bar, 1, 9), theme::palette().buttonDown); // no playhead, no event
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(100, 9));
    QVERIFY(seeks.isEmpty());
}

void ReplayScrubBarTest::zoomWindow()
{
    ReplayScrubBar bar;
    bar.resize(202, 18); // 200 track pixels
    qint64 start = 0;
    qint64 end = 0;
    // 90 s: shown whole with zoom.
    bar.setRange(1'000'000, 1'090'000);
    bar.setZoom(true);
    bar.viewRange(&start, &end);
    QCOMPARE(start, 1'000'000);
    QCOMPARE(end, 1'090'000);
    // 10 minutes: only the last two.
    bar.setRange(1'000'000, 1'600'000);
    bar.viewRange(&start, &end);
    QCOMPARE(start, 1'480'000);
    QCOMPARE(end, 1'600'000);
    bar.setPosition(1'600'000);
    // One event ends before the window, one began earlier and reaches into it.
    bar.setEvents({{1'100'000, 1'200'000}, {1'400'000, 1'510'000}});
    // The second spans 1'480'000..1'510'000: pixels 1 to 1 + 200 * 30 / 120 = 51.
    QCOMPARE(pixel(bar, 1, 9), kEvent);
    QCOMPARE(pixel(bar, 49, 9), kEvent);
    QCOMPARE(pixel(bar, 60, 9), kRecorded);
    // Without zoom the first one shows at 1 + 200 * 100 / 600 .. 1 + 200 * 200 / 600.
    bar.setZoom(false);
    QCOMPARE(pixel(bar, 40, 9), kEvent);
    QCOMPARE(pixel(bar, 80, 9), kRecorded);
}

void ReplayScrubBarTest::playheadPinned_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<int>("x");
    QTest::newRow("before the window") << qint64(500) << 1;
    QTest::newRow("after the range") << qint64(99'000) << 201;
    QTest::newRow("middle") << qint64(6'000) << 101;
}

void ReplayScrubBarTest::playheadPinned()
{
    QFETCH(qint64, position);
    QFETCH(int, x);
    ReplayScrubBar bar;
    bar.resize(202, 18);
    bar.setRange(1'000, 11'000);
    bar.setPosition(position);
    const QImage image = bar.grab().toImage();
    // The white line runs over the whole height, bar and track.
    const int column = std::min(x, 201);
    QCOMPARE(image.pixelColor(column, 0), QColor(Qt::white));
    QCOMPARE(image.pixelColor(column, 9), QColor(Qt::white));
    QCOMPARE(image.pixelColor(column, 17), QColor(Qt::white));
    QCOMPARE(image.pixelColor(std::clamp(x, 5, 190) + (x > 100 ? -20 : 20), 9), kRecorded);
}

void ReplayScrubBarTest::pointEvent()
{
    ReplayScrubBar bar;
    bar.resize(202, 18);
    bar.setRange(0 + 1, 10'001);
    bar.setPosition(1); // the playhead at the left edge, away from the event
    bar.setEvents({{5'001, 5'001}}); // at x = 101
    const QImage image = bar.grab().toImage();
    int blue = 0;
    for (int x = 0; x < image.width(); ++x)
        blue += image.pixelColor(x, 9) == kEvent;
    QCOMPARE(blue, 2);
    QCOMPARE(image.pixelColor(101, 3), kEvent);
    QCOMPARE(image.pixelColor(101, 2), theme::palette().bar);
}

void ReplayScrubBarTest::seekEdges_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("x");
    QTest::addColumn<qint64>("expected");
    // Range 0..600 s; zoomed window 480..600 s.
    QTest::newRow("leftmost column") << 202 << false << 0 << qint64(0);
    QTest::newRow("leftmost zoomed") << 202 << true << 0 << qint64(480'000);
    QTest::newRow("rightmost column") << 202 << false << 201 << qint64(600'000);
    QTest::newRow("middle") << 202 << false << 101 << qint64(300'000);
    QTest::newRow("middle zoomed") << 202 << true << 101 << qint64(540'000);
    QTest::newRow("3 px, x 1") << 3 << false << 1 << qint64(0);
    QTest::newRow("3 px, x 2") << 3 << false << 2 << qint64(600'000);
}

void ReplayScrubBarTest::seekEdges()
{
    QFETCH(int, width);
    QFETCH(bool, zoom);
    QFETCH(int, x);
    QFETCH(qint64, expected);
    ReplayScrubBar bar;
    bar.setMinimumWidth(1);
    bar.resize(width, 18);
    bar.setRange(0 + 0, 600'000);
    bar.setZoom(zoom);
    QList<qint64> seeks;
    bar.onSeek = [&](qint64 ms) { seeks << ms; };
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(x, 9));
    QCOMPARE(seeks, QList<qint64>{expected});
}

void ReplayScrubBarTest::rightButtonDoesNothing()
{
    ReplayScrubBar bar;
    bar.resize(202, 18);
    bar.setRange(0, 600'000);
    QList<qint64> seeks;
    bar.onSeek = [&](qint64 ms) { seeks << ms; };
    QTest::mousePress(&bar, Qt::RightButton, {}, QPoint(50, 9));
    QTest::mouseRelease(&bar, Qt::RightButton, {}, QPoint(50, 9));
    QVERIFY(seeks.isEmpty());
    // A left drag seeks at each step.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(1, 9));
    QMouseEvent move(QEvent::MouseMove, QPointF(201, 9), bar.mapToGlobal(QPointF(201, 9)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    QCOMPARE(seeks, (QList<qint64>{0, 600'000}));
}

void ReplayScrubBarTest::repaintsOnlyOnChange()
{
    ReplayScrubBar bar;
    bar.resize(202, 18);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    PaintCounter counter;
    bar.installEventFilter(&counter);
    const QList<ReplayScrubBar::Span> events = {{1'000, 2'000}, {3'000, 4'000}};
    bar.setRange(0, 10'000);
    bar.setPosition(5'000);
    bar.setEvents(events);
    QTRY_VERIFY(counter.paints > 0);
    QCoreApplication::processEvents();
    const int painted = counter.paints;
    bar.setRange(0, 10'000);
    bar.setPosition(5'000);
    bar.setEvents(QList<ReplayScrubBar::Span>(events)); // an equal list, not the same one
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, painted);
    bar.setEvents({{1'000, 2'000}});
    QTRY_COMPARE(counter.paints, painted + 1);
    bar.setZoom(false); // the same zoom still repaints
    QTRY_COMPARE(counter.paints, painted + 2);
}

QTEST_MAIN(ReplayScrubBarTest)
#include "tst_replayscrubbar.moc"
