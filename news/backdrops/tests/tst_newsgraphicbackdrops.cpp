// The graphic backdrop cache: one job for many polls, the blocking request
// beside a running job, eight pictures with the oldest stored leaving first,
// empty sizes, waiting for the jobs, and the darkness test.
#include "graphics/catalogue.h"
#include "news/backdrops/graphicbackdrops.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace tolv;
using namespace tolv::news;

namespace {

graphics::GraphicSettings look(const char* style, QColor primary = QColor(), QColor secondary = QColor())
{
    graphics::GraphicSettings settings = graphics::defaults();
    settings.style = QString::fromLatin1(style);
    if (primary.isValid()) {
        settings.palette = QStringLiteral("custom");
        settings.primary = primary;
        settings.secondary = secondary;
    }
    return settings;
}

// Holds the global pool's only thread until released, so that jobs queue.
// Qt's raster painter splits large fills and scales over the same pool, so
// only small pictures may be painted on this thread while it blocks.
class PoolBlock {
public:
    PoolBlock()
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QThreadPool::globalInstance()->start([started = started_, gate = gate_] {
            started->release();
            gate->acquire();
        });
        started_->acquire();
    }
    ~PoolBlock() { release(); }
    void release()
    {
        if (!released_)
            gate_->release();
        released_ = true;
    }

private:
    std::shared_ptr<QSemaphore> started_ = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> gate_ = std::make_shared<QSemaphore>();
    bool released_ = false;
};

} // namespace

class NewsGraphicBackdropsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void onePollOneJob();
    void emptySizes_data();
    void emptySizes();
    void oldestStoredLeavesFirst();
    void sizesAreEntriesOfTheirOwn();
    void darkness_data();
    void darkness();
};

void NewsGraphicBackdropsTest::cleanup()
{
    waitForGraphicBackdrops();
    QCOMPARE(graphicBackdropsPending(), 0);
}

void NewsGraphicBackdropsTest::onePollOneJob()
{
    // Nothing pending: returns at once.
    waitForGraphicBackdrops();
    const graphics::GraphicSettings beams = look("studio.beams");
    const QSize size(16, 9);
    PoolBlock block;
    bool pending = false;
    QVERIFY(graphicBackdrop(beams, size, &pending).isNull());
    QVERIFY(pending);
    QVERIFY(graphicBackdrop(beams, size, &pending).isNull());
    QVERIFY(pending);
    QCOMPARE(graphicBackdropsPending(), 1);

    // The blocking request paints beside the queued job and leaves it counted.
    const QImage now = graphicBackdropNow(beams, size);
    QCOMPARE(now.size(), size);
    QCOMPARE(graphicBackdropsPending(), 1);

    block.release();
    waitForGraphicBackdrops();
    QCOMPARE(graphicBackdropsPending(), 0);
    const QImage done = graphicBackdrop(beams, size, &pending);
    QVERIFY(!pending);
    QCOMPARE(done.size(), size);
    // The same look and size paint the same picture, on any thread.
    QCOMPARE(done, now);
}

void NewsGraphicBackdropsTest::emptySizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("no width") << QSize(0, 1080);
    QTest::newRow("no height") << QSize(1920, 0);
    QTest::newRow("negative") << QSize(-4, 20);
}

void NewsGraphicBackdropsTest::emptySizes()
{
    QFETCH(QSize, size);
    bool pending = true;
    QVERIFY(graphicBackdrop(look("rings"), size, &pending).isNull());
    QVERIFY(!pending);
    QCOMPARE(graphicBackdropsPending(), 0);
    QVERIFY(graphicBackdropNow(look("rings"), size).isNull());
}

void NewsGraphicBackdropsTest::oldestStoredLeavesFirst()
{
    const graphics::GraphicSettings soft = look("soft.blobs");
    const auto sizeOf = [](int i) { return QSize(40 + i, 20); };
    for (int i = 0; i < 9; ++i) {
        QVERIFY(!graphicBackdropNow(soft, sizeOf(i)).isNull());
        if (i == 8)
            break;
        // Reading the first picture again and again keeps it no longer.
        bool pending = true;
        QVERIFY(!graphicBackdrop(soft, sizeOf(0), &pending).isNull());
        QVERIFY(!pending);
    }
    PoolBlock block;
    bool pending = true;
    for (int i = 1; i < 9; ++i) {
        QVERIFY(!graphicBackdrop(soft, sizeOf(i), &pending).isNull());
        QVERIFY(!pending);
    }
    // The 9th store evicted the first: asking for it starts a new job.
    QVERIFY(graphicBackdrop(soft, sizeOf(0), &pending).isNull());
    QVERIFY(pending);
    QCOMPARE(graphicBackdropsPending(), 1);
    block.release();
    waitForGraphicBackdrops();
    QCOMPARE(graphicBackdrop(soft, sizeOf(0), &pending).size(), sizeOf(0));
    QVERIFY(!pending);
    // Which in turn pushed out the oldest of the rest.
    QVERIFY(graphicBackdrop(soft, sizeOf(1), &pending).isNull());
    QVERIFY(pending);
}

void NewsGraphicBackdropsTest::sizesAreEntriesOfTheirOwn()
{
    const graphics::GraphicSettings rings = look("rings");
    const QImage small = graphicBackdropNow(rings, QSize(32, 18));
    const QImage larger = graphicBackdropNow(rings, QSize(64, 36));
    QCOMPARE(small.size(), QSize(32, 18));
    QCOMPARE(larger.size(), QSize(64, 36));
    bool pending = true;
    QCOMPARE(graphicBackdrop(rings, QSize(32, 18), &pending), small);
    QVERIFY(!pending);
    QCOMPARE(graphicBackdrop(rings, QSize(64, 36), &pending), larger);
    QVERIFY(!pending);
    // The palette key does not enter the key; the colours do.
    graphics::GraphicSettings renamed = rings;
    renamed.palette = QStringLiteral("another");
    QCOMPARE(graphicBackdrop(renamed, QSize(32, 18), &pending), small);
    QVERIFY(!pending);
}

void NewsGraphicBackdropsTest::darkness_data()
{
    QTest::addColumn<graphics::GraphicSettings>("settings");
    QTest::addColumn<bool>("dark");
    QTest::newRow("studio.beams, default palette") << look("studio.beams") << true;
    QTest::newRow("black custom colours") << look("soft.blobs", QColor(0, 0, 0), QColor(10, 10, 10)) << true;
    QTest::newRow("whiteboard, white") << look("whiteboard", QColor(250, 250, 250), QColor(255, 255, 255))
                                          << false;
}

void NewsGraphicBackdropsTest::darkness()
{
    QFETCH(graphics::GraphicSettings, settings);
    QFETCH(bool, dark);
    QCOMPARE(graphicIsDark(settings), dark);
    // Remembered: the second answer is the first.
    QCOMPARE(graphicIsDark(settings), dark);
}

QTEST_GUILESS_MAIN(NewsGraphicBackdropsTest)
#include "tst_newsgraphicbackdrops.moc"
