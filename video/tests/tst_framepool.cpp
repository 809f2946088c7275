// The frame pool: pictures handed out again once nobody else holds them
// (one, or two by turns while the last one is shown), held ones passed
// over, new ones for a new size or format in place of free ones of the old,
// and clear() letting go of every slot while the copies shown elsewhere
// stay.
#include "video/framepool.h"

#include <QTest>

using namespace tolv;

class FramePoolTest : public QObject {
    Q_OBJECT

private slots:
    void heldFrames();
    void freeFrames();
    void sizeChange();
    void formatChangeAndClear();
};

void FramePoolTest::heldFrames()
{
    FramePool pool;
    QList<QImage> held;
    for (int i = 0; i < 5; ++i)
        held.append(pool.next(QSize(64, 36)));
    QCOMPARE(pool.allocations(), 5);
    for (const QImage& frame : held)
        QCOMPARE(frame.size(), QSize(64, 36));
}

void FramePoolTest::freeFrames()
{
    FramePool pool;
    // Nobody holds what the pool hands out: the same picture every time.
    const uchar* first = std::as_const(pool.next(QSize(64, 36))).constBits();
    for (int i = 0; i < 8; ++i) {
        QImage& frame = pool.next(QSize(64, 36));
        QCOMPARE(std::as_const(frame).constBits(), first);
        frame.fill(Qt::red); // painting in place allocates nothing
    }
    QCOMPARE(pool.allocations(), 1);

    // The last picture held, as the media cache holds the one it shows: two
    // pictures by turns.
    QImage shown = pool.next(QSize(64, 36));
    QList<const uchar*> used{shown.constBits()};
    for (int i = 0; i < 8; ++i) {
        shown = pool.next(QSize(64, 36));
        QVERIFY(shown.constBits() != used.last());
        used.append(shown.constBits());
    }
    QCOMPARE(pool.allocations(), 2);
    QCOMPARE(used.at(2), used.at(0));

    // Three held: the fourth slot serves; all four held: a new picture.
    shown = QImage();
    const QImage a = pool.next(QSize(64, 36)), b = pool.next(QSize(64, 36)), c = pool.next(QSize(64, 36));
    QCOMPARE(pool.allocations(), 3);
    QCOMPARE(std::as_const(pool.next(QSize(64, 36))).constBits(), std::as_const(pool.next(QSize(64, 36))).constBits());
    QCOMPARE(pool.allocations(), 4);
    const QImage d = pool.next(QSize(64, 36));
    QCOMPARE(pool.allocations(), 4);
    const QImage e = pool.next(QSize(64, 36));
    QCOMPARE(pool.allocations(), 5);
    for (const QImage& held : {a, b, c, d})
        QVERIFY(held.constBits() != e.constBits());
}

void FramePoolTest::sizeChange()
{
    FramePool pool;
    QImage shown = pool.next(QSize(64, 36));
    shown = pool.next(QSize(64, 36));
    QCOMPARE(pool.allocations(), 2);
    // A new size: the free picture of the old size makes way for one of the
    // new, and the one still shown stays with whoever shows it.
    const QImage old = shown;
    shown = pool.next(QSize(32, 18));
    QCOMPARE(shown.size(), QSize(32, 18));
    QCOMPARE(pool.allocations(), 3);
    for (int i = 0; i < 6; ++i) {
        shown = pool.next(QSize(32, 18));
        QCOMPARE(shown.size(), QSize(32, 18));
    }
    // The old size's last picture is still held here: two of the new size
    // by turns in the other slots.
    QCOMPARE(pool.allocations(), 4);
    QCOMPARE(old.size(), QSize(64, 36));
}

void FramePoolTest::formatChangeAndClear()
{
    FramePool pool;
    const QImage shown = pool.next(QSize(64, 36)); // held, as the media cache holds a picture
    QImage& other = pool.next(QSize(64, 36), QImage::Format_RGBA8888_Premultiplied);
    QCOMPARE(other.format(), QImage::Format_RGBA8888_Premultiplied);
    // A free picture of another format is not handed out for this one.
    QCOMPARE(pool.next(QSize(64, 36)).format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(pool.allocations(), 3);
    QVERIFY(!shown.isDetached());

    // Let go of: the picture shown stays whole with whoever shows it, and
    // the pool allocates anew.
    pool.clear();
    QVERIFY(shown.isDetached());
    QCOMPARE(shown.size(), QSize(64, 36));
    QVERIFY(std::as_const(pool.next(QSize(64, 36))).constBits() != shown.constBits());
    QCOMPARE(pool.allocations(), 4);
}

QTEST_MAIN(FramePoolTest)
#include "tst_framepool.moc"
