// Frame delay: pictures held back by a fixed time come out when due, the
// newest due one only, with their own time stamps; no delay passes every
// picture at once and empties the queue; at most 600 pictures wait; pictures
// are shared, not copied.
#include "media/encode/framedelay.h"

#include <QTest>

using namespace tolv;
using media::FrameDelay;

namespace {

constexpr qint64 kMs = 1000000;
constexpr qint64 kPeriodNs = 1001000000000 / 60000; // ns of 1001/60000 s, rounded down
// The time of picture k at 60000/1001 pictures a second.
qint64 timeOf(qint64 k)
{
    return k * 1001000000000 / 60000;
}

// A picture that says which push it was.
QImage numbered(int k)
{
    QImage image(4, 2, QImage::Format_RGBX8888);
    image.fill(QColor::fromRgb(QRgb(0xff000000u | quint32(k))));
    return image;
}
int numberOf(const QImage& image)
{
    return int(image.pixel(0, 0) & 0xffffffu);
}

} // namespace

class FrameDelayTest : public QObject {
    Q_OBJECT

private slots:
    void hundredMilliseconds();
    void noDelay();
    void dueOnesSkipToTheNewest();
    void atMost600Wait();
    void picturesAreShared();
};

void FrameDelayTest::hundredMilliseconds()
{
    FrameDelay delay;
    delay.delay = 100 * kMs;
    // 100 ms is a little under six periods of 16.683 ms: the first six
    // pushes answer nothing, then push k answers picture k - 6 (100.1 ms old).
    int shownCount = 0;
    for (int k = 0; k < 120; ++k) {
        qint64 shown = -1;
        const QImage out = delay.push(numbered(k), timeOf(k), &shown);
        // The newest picture at least 100 ms older than this one.
        int due = -1;
        for (int j = k; j >= 0; --j) {
            if (timeOf(j) <= timeOf(k) - 100 * kMs) {
                due = j;
                break;
            }
        }
        if (due < 0) {
            QVERIFY2(out.isNull(), qPrintable(QString::number(k)));
            QCOMPARE(shown, qint64(0));
        } else {
            QVERIFY2(!out.isNull(), qPrintable(QString::number(k)));
            ++shownCount;
            QCOMPARE(due, k - 6);
            QCOMPARE(numberOf(out), due);
            QCOMPARE(shown, timeOf(due));
            QVERIFY(timeOf(k) - shown >= 100 * kMs);
            QVERIFY(timeOf(k) - shown < 100 * kMs + kPeriodNs + 1);
        }
    }
    // Each picture is shown once and in order; six wait.
    QCOMPARE(shownCount, 114);
    QCOMPARE(delay.size(), std::size_t(6));
    // When pictures stop, nothing comes out until the next push.
    qint64 shown = -1;
    const QImage next = delay.push(numbered(500), timeOf(500), &shown);
    QCOMPARE(numberOf(next), 119);
    QCOMPARE(shown, timeOf(119));
    QCOMPARE(delay.size(), std::size_t(1));
}

void FrameDelayTest::noDelay()
{
    FrameDelay delay;
    for (int k = 0; k < 3; ++k) {
        qint64 shown = -1;
        const QImage out = delay.push(numbered(k), timeOf(k), &shown);
        QCOMPARE(numberOf(out), k);
        QCOMPARE(shown, timeOf(k));
    }
    QCOMPARE(delay.size(), std::size_t(0));

    // Turned on later, the delay starts from an empty queue; turned off, it
    // forgets what waits.
    delay.delay = 50 * kMs;
    QVERIFY(delay.push(numbered(3), timeOf(3)).isNull());
    QVERIFY(delay.push(numbered(4), timeOf(4)).isNull());
    QCOMPARE(delay.size(), std::size_t(2));
    delay.delay = 0;
    QCOMPARE(numberOf(delay.push(numbered(5), timeOf(5))), 5);
    QCOMPARE(delay.size(), std::size_t(0));
    // No place for the stamp: the picture still comes.
    QCOMPARE(numberOf(delay.push(numbered(6), timeOf(6), nullptr)), 6);
}

void FrameDelayTest::dueOnesSkipToTheNewest()
{
    FrameDelay delay;
    delay.delay = 10;
    delay.push(numbered(1), 100);
    delay.push(numbered(2), 101);
    delay.push(numbered(3), 102);
    // A picture after a gap makes all three due: only the newest comes, the
    // older ones are dropped.
    qint64 shown = -1;
    const QImage out = delay.push(numbered(4), 200, &shown);
    QCOMPARE(numberOf(out), 3);
    QCOMPARE(shown, qint64(102));
    QCOMPARE(delay.size(), std::size_t(1));
    // Exactly `delay` old is due.
    QCOMPARE(numberOf(delay.push(numbered(5), 210, &shown)), 4);
    QCOMPARE(shown, qint64(200));
}

void FrameDelayTest::atMost600Wait()
{
    FrameDelay delay;
    delay.delay = 1000000;
    for (int k = 0; k < 700; ++k)
        QVERIFY(delay.push(numbered(k), k).isNull());
    QCOMPARE(delay.size(), FrameDelay::kMaxPictures);
    // The oldest were let go unseen: the first due picture is number 100.
    qint64 shown = -1;
    QCOMPARE(numberOf(delay.push(numbered(700), 100 + 1000000, &shown)), 100);
    QCOMPARE(shown, qint64(100));
}

void FrameDelayTest::picturesAreShared()
{
    FrameDelay delay;
    delay.delay = 1;
    const QImage picture = numbered(7);
    delay.push(picture, 0);
    const QImage out = delay.push(numbered(8), 1);
    QCOMPARE(out.constBits(), picture.constBits());
}

QTEST_GUILESS_MAIN(FrameDelayTest)
#include "tst_framedelay.moc"
