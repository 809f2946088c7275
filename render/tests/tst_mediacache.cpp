// The media cache: built pictures of colour, image and colour bars inputs,
// the hand-over of live pictures from other threads, revisions, content
// rectangles, changed-region merging, graphic frames and thumbnails;
// pictures placed in part of the frame, made whole only while taken; and
// what shows an input (its demand).
#include "engine/tests/enginefixture.h"
#include "render/colourbars.h"
#include "render/mediacache.h"
#include "video/videoarea.h"

#include <QFile>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <limits>
#include <thread>

#include <sys/stat.h>

using namespace tolv;

namespace {

QUuid addInput(Engine& engine, const QString& value)
{
    // Colour bars are an extra kind, whose area these engines do not have:
    // the input is put into the list as AddInput would make it.
    if (value == QLatin1String("ColourBars")) {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = InputType::ColourBars;
        item.title = QStringLiteral("Colour Bars");
        EngineTestAccess::state(engine).inputs.append(item);
        return item.key;
    }
    const FunctionResult result = engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    if (!result.ok)
        qWarning("AddInput %s failed: %s", qPrintable(value), qPrintable(result.message));
    return engine.lastAddedKey();
}

QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

class TestMediaCache : public QObject {
    Q_OBJECT

private slots:
    void builtPictures();
    void imageFitsAndCentres();
    void unreadableImageIsError();
    void syncRebuildsOnlyChangedInputs();
    void liveFrameFromOtherThreads();
    void onlyNewestPendingFrameSurvives();
    void passedPicturesAllShow_data();
    void passedPicturesAllShow();
    void timedPicturesWaitForTheirTick();
    void aStallCountsWhatTheQueueLost_data();
    void aStallCountsWhatTheQueueLost();
    void regionsMerge_data();
    void regionsMerge();
    void regionBaseAndChangedSince();
    void contentDetection_data();
    void contentDetection();
    void graphicFrames();
    void touchAllRaisesEveryRevision();
    void ptzVirtualShowsCameraPicture();
    void thumbnails();
    void pictureFileThatIsNoRegularFileReadsAsMissing();
    void solidPicturesAreSharedAndGiveMemoryBack();
    void placedPicturesKeepOnlyTheirPart_data();
    void placedPicturesKeepOnlyTheirPart();
    void demandTellsWhatShowsAnInput();
};

void TestMediaCache::builtPictures()
{
    Engine engine;
    const QUuid colour = addInput(engine, QStringLiteral("Colour|ff0000"));
    const QUuid bars = addInput(engine, QStringLiteral("ColourBars"));
    const QUuid blank = addInput(engine, QStringLiteral("Blank"));
    MediaCache cache(engine, QSize(64, 36));

    const QImage red = cache.frame(colour);
    QCOMPARE(red.size(), QSize(64, 36));
    QCOMPARE(red.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(QColor::fromRgba(red.pixel(10, 10)), QColor(255, 0, 0));
    QCOMPARE(cache.frame(bars), colourBarsImage(QSize(64, 36)));
    QCOMPARE(qAlpha(cache.frame(blank).pixel(5, 5)), 0);

    // Every built picture has its own, growing revision and the whole content.
    QVERIFY(cache.frameRevision(colour) > 0);
    QVERIFY(cache.frameRevision(bars) > cache.frameRevision(colour));
    QVERIFY(cache.frameRevision(blank) > cache.frameRevision(bars));
    QVERIFY(cache.revision() > cache.frameRevision(blank));
    QCOMPARE(cache.contentRect(colour), QRectF(0, 0, 1, 1));
    QCOMPARE(cache.keys().size(), 3);

    const QUuid unknown = QUuid::createUuid();
    QVERIFY(cache.frame(unknown).isNull());
    QCOMPARE(cache.frameRevision(unknown), quint64(0));
    QCOMPARE(cache.contentRect(unknown), QRectF(0, 0, 1, 1));
    QVERIFY(!cache.hasError(unknown));
}

void TestMediaCache::imageFitsAndCentres()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    QVERIFY(solid(QSize(100, 50), Qt::green).save(path));
    Engine engine;
    const QUuid key = addInput(engine, QStringLiteral("Image|") + path);
    MediaCache cache(engine, QSize(1920, 1080));

    const QImage& picture = cache.frame(key);
    QCOMPARE(picture.size(), QSize(1920, 1080));
    QVERIFY(!cache.hasError(key));
    QCOMPARE(qAlpha(picture.pixel(960, 59)), 0);
    QCOMPARE(QColor::fromRgba(picture.pixel(960, 60)), QColor(0, 255, 0));
    QCOMPARE(QColor::fromRgba(picture.pixel(0, 1019)), QColor(0, 255, 0));
    QCOMPARE(qAlpha(picture.pixel(960, 1020)), 0);
    const QRectF content = cache.contentRect(key);
    QCOMPARE(content.x(), 0.0);
    QCOMPARE(content.y(), 60.0 / 1080);
    QCOMPARE(content.width(), 1.0);
    QCOMPARE(content.height(), 960.0 / 1080);
}

void TestMediaCache::unreadableImageIsError()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    Engine engine;
    const QUuid key = addInput(engine, QStringLiteral("Image|") + path);
    MediaCache cache(engine, QSize(32, 18));
    QVERIFY(cache.hasError(key));
    QCOMPARE(cache.frame(key).size(), QSize(32, 18));
    QCOMPARE(qAlpha(cache.frame(key).pixel(16, 9)), 0);

    // A live frame clears the error.
    cache.setLiveFrame(key, solid(QSize(32, 18), Qt::white));
    cache.pollLiveFrames();
    QVERIFY(!cache.hasError(key));
}

void TestMediaCache::syncRebuildsOnlyChangedInputs()
{
    Engine engine;
    const QUuid a = addInput(engine, QStringLiteral("Colour|ff0000"));
    const QUuid b = addInput(engine, QStringLiteral("Colour|0000ff"));
    MediaCache cache(engine, QSize(16, 9));
    QSignalSpy changed(&cache, &MediaCache::changed);
    const quint64 revA = cache.frameRevision(a);
    const quint64 revB = cache.frameRevision(b);

    // A title change rebuilds nothing and emits nothing.
    engine.mutableInput(a)->title = QStringLiteral("Renamed");
    engine.inputsDirty();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(cache.frameRevision(a), revA);

    // A colour change rebuilds that input only.
    const quint64 before = cache.revision();
    engine.mutableInput(a)->colour = QColor(0, 255, 0);
    engine.inputsDirty();
    QCOMPARE(changed.count(), 1);
    QVERIFY(cache.frameRevision(a) > revA);
    QCOMPARE(cache.frameRevision(b), revB);
    QCOMPARE(QColor::fromRgba(cache.frame(a).pixel(0, 0)), QColor(0, 255, 0));
    QCOMPARE(cache.revision(), cache.frameRevision(a) + 1);
    QVERIFY(cache.revision() > before);

    // A removed input loses its entry.
    QVERIFY(engine.dispatch(QStringLiteral("RemoveInput"), b.toString()).ok);
    QCOMPARE(changed.count(), 2);
    QVERIFY(cache.frame(b).isNull());
    QCOMPARE(cache.keys(), QList<QUuid>{a});
}

void TestMediaCache::liveFrameFromOtherThreads()
{
    Engine engine;
    const QUuid key = addInput(engine, QStringLiteral("Blank"));
    const QUuid other = addInput(engine, QStringLiteral("Blank"));
    MediaCache cache(engine, QSize(16, 9));
    const quint64 cacheRevision = cache.revision();
    const quint64 before = cache.frameRevision(key);

    std::thread source([&cache, key] { cache.setLiveFrame(key, solid(QSize(8, 8), Qt::red)); });
    source.join();
    QThread* qthread = QThread::create([&cache, other] {
        for (int i = 0; i < 200; ++i)
            cache.setLiveFrame(other, solid(QSize(4, 4), QColor(i, 0, 0)));
    });
    qthread->start();
    QVERIFY(qthread->wait(10000));
    delete qthread;

    // Nothing reaches the entries before the take-over.
    QCOMPARE(cache.frameRevision(key), before);
    QCOMPARE(cache.frame(key).size(), QSize(16, 9));

    cache.pollLiveFrames();
    QCOMPARE(cache.frame(key).size(), QSize(8, 8));
    QCOMPARE(QColor::fromRgba(cache.frame(key).pixel(3, 3)), QColor(255, 0, 0));
    QCOMPARE(QColor::fromRgba(cache.frame(other).pixel(0, 0)), QColor(199, 0, 0));
    QVERIFY(cache.frameRevision(key) > before);
    QVERIFY(cache.frameRevision(key) != cache.frameRevision(other));
    // Live frames raise entry revisions only, never emitting changed().
    QVERIFY(cache.revision() > cacheRevision);

    // A second poll without new frames changes nothing.
    const quint64 after = cache.frameRevision(key);
    cache.pollLiveFrames();
    QCOMPARE(cache.frameRevision(key), after);

    // Frames of unknown keys and null frames are dropped.
    const QUuid stranger = QUuid::createUuid();
    cache.setLiveFrame(stranger, solid(QSize(2, 2), Qt::red));
    cache.setLiveFrame(key, QImage());
    cache.pollLiveFrames();
    QVERIFY(!cache.keys().contains(stranger));
    QCOMPARE(cache.frameRevision(key), after);
}

namespace {

// A picture carrying its number in its red and green.
QImage numbered(int n)
{
    return solid(QSize(4, 4), QColor(n & 0xff, (n >> 8) & 0xff, 0));
}

int numberOf(const QImage& image)
{
    const QRgb p = image.pixel(0, 0);
    return qRed(p) | (qGreen(p) << 8);
}

// A frame clock of 20 ms ticks; the live clock reads the same time in
// microseconds, from another start.
struct Ticks {
    static constexpr qint64 kIntervalUs = 20000;
    static constexpr qint64 kLiveStartUs = 7000000;
    qint64 liveUs = kLiveStartUs;
    // Tick n as the render engine gives it, run lateMs after its ideal time.
    MediaCache::FrameTick at(int n, qint64 lateMs)
    {
        const qint64 ideal = qint64(n) * kIntervalUs * 1000;
        liveUs = kLiveStartUs + ideal / 1000 + lateMs * 1000;
        return {ideal, ideal + lateMs * 1000000, kIntervalUs * 1000};
    }
    static qint64 due(int i) { return kLiveStartUs + qint64(i) * kIntervalUs + 3000; }
};

// One input's pictures handed over timed, on a cache whose live clock the
// ticks move.
struct TimedRig {
    TimedRig() { cache.setLiveClock([this] { return ticks.liveUs; }); }
    Engine engine;
    QUuid key = addInput(engine, QStringLiteral("Blank"));
    MediaCache cache{engine, QSize(16, 9)};
    Ticks ticks;
};

} // namespace

void TestMediaCache::timedPicturesWaitForTheirTick()
{
    TimedRig rig;
    const QUuid& key = rig.key;
    MediaCache& cache = rig.cache;
    Ticks& ticks = rig.ticks;
    // Handed over well ahead, taken tick by tick however late each tick
    // runs: the tick's ideal time decides.
    for (int i = 0; i < 6; ++i)
        cache.queueLiveFrame(key, numbered(i), Ticks::due(i), Ticks::kIntervalUs);
    QCOMPARE(cache.liveQueue(key).queued, 6);
    QCOMPARE(cache.liveQueue(key).untilUs, Ticks::due(6));
    const qint64 late[] = {0, 15, 2, 19, 0};
    for (int n = 0; n < 5; ++n) {
        cache.pollLiveFrames(ticks.at(n, late[n]));
        QCOMPARE(numberOf(cache.frame(key)), n);
    }
    QCOMPARE(cache.liveQueue(key).queued, 1);

    // Withdrawn (a pause): what is not due yet goes; the next pictures start
    // a new run, at another phase, and are taken on time too.
    cache.queueLiveFrame(key, numbered(6), Ticks::due(6), Ticks::kIntervalUs);
    cache.withdrawLiveFrames(key, Ticks::due(5));
    QCOMPARE(cache.liveQueue(key).queued, 0);
    const quint64 revision = cache.frameRevision(key);
    cache.pollLiveFrames(ticks.at(5, 0));
    QCOMPARE(cache.frameRevision(key), revision); // nothing new: the picture before stays
    for (int i = 0; i < 4; ++i)
        cache.queueLiveFrame(key, numbered(100 + i), Ticks::due(8 + i) + 9000, Ticks::kIntervalUs);
    for (int n = 6; n < 13; ++n) {
        cache.pollLiveFrames(ticks.at(n, 1));
        // Picture 100 is due 12 ms after tick 8: it shows at tick 9, the
        // nearer one.
        QCOMPARE(numberOf(cache.frame(key)), n < 9 ? 4 : 100 + n - 9);
    }
    // Neither the pause nor the new phase counts as a slip.
    QCOMPARE(cache.liveQueue(key).slips.repeats, quint64(0));
    QCOMPARE(cache.liveQueue(key).slips.skips, quint64(0));
    // The file's end: its last pictures show, and the ticks after them,
    // with nothing to follow, are no repeats.
    for (int i = 4; i < 6; ++i)
        cache.queueLiveFrame(key, numbered(100 + i), Ticks::due(8 + i) + 9000, Ticks::kIntervalUs);
    cache.withdrawLiveFrames(key, std::numeric_limits<qint64>::max());
    for (int n = 13; n < 20; ++n)
        cache.pollLiveFrames(ticks.at(n, 2));
    QCOMPARE(numberOf(cache.frame(key)), 105);
    QCOMPARE(cache.liveQueue(key).slips.repeats, quint64(0));

    // Without a frame clock the picture due now on the live clock shows.
    cache.queueLiveFrame(key, numbered(7), ticks.liveUs + 1000, Ticks::kIntervalUs);
    cache.pollLiveFrames();
    QCOMPARE(numberOf(cache.frame(key)), 105);
    ticks.liveUs += 1000;
    cache.pollLiveFrames();
    QCOMPARE(numberOf(cache.frame(key)), 7);
}

void TestMediaCache::aStallCountsWhatTheQueueLost_data()
{
    QTest::addColumn<int>("stall"); // ticks
    QTest::newRow("20 ticks") << 20;
    // Longer than the queue keeps even the times of: the pictures whose
    // times went count all the same.
    QTest::newRow("70 ticks") << 70;
    QTest::newRow("300 ticks") << 300;
}

void TestMediaCache::aStallCountsWhatTheQueueLost()
{
    QFETCH(int, stall);
    TimedRig rig;
    const QUuid& key = rig.key;
    MediaCache& cache = rig.cache;
    Ticks& ticks = rig.ticks;
    for (int n = 0; n < 5; ++n) {
        cache.queueLiveFrame(key, numbered(n), Ticks::due(n), Ticks::kIntervalUs);
        cache.pollLiveFrames(ticks.at(n, 1));
    }
    // The GUI thread stalls while the player hands on: the queue keeps the
    // newest pictures and only the times of the oldest.
    const int last = 5 + stall;
    for (int i = 5; i <= last; ++i)
        cache.queueLiveFrame(key, numbered(i), Ticks::due(i), Ticks::kIntervalUs);
    QCOMPARE(cache.liveQueue(key).queued, MediaCache::kMaxQueued);
    cache.pollLiveFrames(ticks.at(last, 0));
    QCOMPARE(numberOf(cache.frame(key)), last);
    // A recording shows picture 4 for the ticks lost and misses 5 to last - 1.
    QCOMPARE(cache.liveQueue(key).slips.repeats, quint64(stall));
    QCOMPARE(cache.liveQueue(key).slips.skips, quint64(stall));
    QCOMPARE(cache.liveQueue(key).queued, 0);
    // After the stall the clip runs on with nothing more lost.
    for (int n = last + 1; n < last + 5; ++n) {
        cache.queueLiveFrame(key, numbered(n), Ticks::due(n), Ticks::kIntervalUs);
        cache.pollLiveFrames(ticks.at(n, 1));
        QCOMPARE(numberOf(cache.frame(key)), n);
    }
    QCOMPARE(cache.liveQueue(key).slips.skips, quint64(stall));
}

void TestMediaCache::onlyNewestPendingFrameSurvives()
{
    Engine engine;
    const QUuid key = addInput(engine, QStringLiteral("Blank"));
    MediaCache cache(engine, QSize(16, 9));
    cache.setLiveFrame(key, solid(QSize(16, 9), Qt::red));
    cache.setLiveFrame(key, solid(QSize(16, 9), Qt::blue));
    const quint64 before = cache.revision();
    cache.pollLiveFrames();
    QCOMPARE(QColor::fromRgba(cache.frame(key).pixel(0, 0)), QColor(0, 0, 255));
    // One take-over, one new revision.
    QCOMPARE(cache.revision(), before + 1);
    QCOMPARE(cache.frameRevision(key), before + 1);
}

void TestMediaCache::passedPicturesAllShow_data()
{
    // Events: "h" hands over the next picture (1, 2, ...), "t" a tick of the
    // frame clock, "u" a tick that draws no frame, "p" a take-over without a
    // frame clock. After each take-over the picture the input shows.
    QTest::addColumn<QString>("events");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("lost");
    QTest::newRow("two before a tick take a tick each") << "hhttt" << QList<int>{1, 2, 2} << 0;
    QTest::newRow("a third before a tick replaces the second") << "hhhtt" << QList<int>{1, 3} << 1;
    QTest::newRow("one a tick") << "hththt" << QList<int>{1, 2, 3} << 0;
    QTest::newRow("an undrawn one shows at the next tick") << "huhtt" << QList<int>{1, 1, 2} << 0;
    QTest::newRow("undrawn twice") << "huuhtt" << QList<int>{1, 1, 1, 2} << 0;
    QTest::newRow("an undrawn one before a full queue") << "huhhtt" << QList<int>{1, 2, 3} << 1;
    QTest::newRow("without a frame clock the newest") << "hhpt" << QList<int>{2, 2} << 0;
}

void TestMediaCache::passedPicturesAllShow()
{
    QFETCH(QString, events);
    QFETCH(QList<int>, shown);
    QFETCH(int, lost);
    Engine engine;
    const QUuid key = addInput(engine, QStringLiteral("Blank"));
    MediaCache cache(engine, QSize(16, 9));
    int handed = 0;
    qint64 tickNs = 0;
    QList<int> seen;
    for (const QChar event : events) {
        if (event == u'h') {
            ++handed;
            cache.passLiveFrame(key, solid(QSize(16, 9), QColor(handed, 0, 0)));
            continue;
        }
        if (event == u'p') {
            cache.pollLiveFrames();
        } else {
            tickNs += 16683333;
            cache.pollLiveFrames({tickNs, tickNs + 1000000, 16683333});
            if (event == u'u')
                cache.frameNotDrawn();
        }
        seen << qRed(cache.frame(key).pixel(0, 0));
    }
    QCOMPARE(seen, shown);
    const MediaCache::PassedPictures counts = cache.passedPictures(key);
    QCOMPARE(counts.handed, quint64(handed));
    QCOMPARE(counts.lost, quint64(lost));
}

void TestMediaCache::regionsMerge_data()
{
    QTest::addColumn<bool>("firstHasRegion");
    QTest::addColumn<bool>("secondHasRegion");
    QTest::addColumn<QRegion>("expected");
    const QRegion a(0, 0, 4, 4);
    const QRegion b(8, 4, 4, 4);
    QTest::newRow("both regions unite") << true << true << a.united(b);
    QTest::newRow("whole first stays whole") << false << true << QRegion();
    QTest::newRow("whole second makes whole") << true << false << QRegion();
}

void TestMediaCache::regionsMerge()
{
    QFETCH(bool, firstHasRegion);
    QFETCH(bool, secondHasRegion);
    QFETCH(QRegion, expected);
    Engine engine;
    const QUuid key = addInput(engine, QStringLiteral("Blank"));
    MediaCache cache(engine, QSize(16, 9));
    // A first live frame of the master size makes the entry live.
    cache.setLiveFrame(key, solid(QSize(16, 9), Qt::black));
    cache.pollLiveFrames();
    const quint64 base = cache.frameRevision(key);

    const QImage picture = solid(QSize(16, 9), Qt::white);
    if (firstHasRegion)
        cache.setLiveFrame(key, picture, QRegion(0, 0, 4, 4));
    else
        cache.setLiveFrame(key, picture);
    if (secondHasRegion)
        cache.setLiveFrame(key, picture, QRegion(8, 4, 4, 4));
    else
        cache.setLiveFrame(key, picture);
    cache.pollLiveFrames();
    QCOMPARE(cache.changedSince(key, base), expected);

    // An empty region given with the frame counts as the whole picture.
    const quint64 next = cache.frameRevision(key);
    cache.setLiveFrame(key, picture, QRegion(1, 1, 2, 2));
    cache.setLiveFrame(key, picture, QRegion());
    cache.pollLiveFrames();
    QCOMPARE(cache.changedSince(key, next), QRegion());
}

void TestMediaCache::regionBaseAndChangedSince()
{
    Engine engine;
    const QUuid key = addInput(engine, QStringLiteral("Blank"));
    MediaCache cache(engine, QSize(16, 9));
    const QRegion area(2, 2, 3, 3);

    // First live frame: the entry was not live yet, so no base.
    cache.setLiveFrame(key, solid(QSize(16, 9), Qt::red), area);
    cache.pollLiveFrames();
    const quint64 r1 = cache.frameRevision(key);
    QCOMPARE(cache.changedSince(key, r1 - 1), QRegion());

    // Same size after a live frame: the region is relative to r1 only.
    cache.setLiveFrame(key, solid(QSize(16, 9), Qt::blue), area);
    cache.pollLiveFrames();
    const quint64 r2 = cache.frameRevision(key);
    QCOMPARE(cache.changedSince(key, r1), area);
    QCOMPARE(cache.changedSince(key, r2), QRegion());
    QCOMPARE(cache.changedSince(key, r1 - 1), QRegion());
    QCOMPARE(cache.changedSince(key, 0), QRegion());

    // A new size drops the base: every revision gets the whole picture.
    cache.setLiveFrame(key, solid(QSize(8, 8), Qt::blue), area);
    cache.pollLiveFrames();
    QCOMPARE(cache.changedSince(key, r2), QRegion());
    QCOMPARE(cache.changedSince(key, 0), QRegion());

    // A rebuild carries no region either.
    cache.setLiveFrame(key, solid(QSize(8, 8), Qt::green), area);
    cache.pollLiveFrames();
    const quint64 r4 = cache.frameRevision(key);
    engine.mutableInput(key)->type = InputType::Colour;
    engine.mutableInput(key)->colour = Qt::white;
    engine.inputsDirty();
    QCOMPARE(cache.frame(key).size(), QSize(16, 9));
    QCOMPARE(cache.changedSince(key, r4), QRegion());
}

void TestMediaCache::contentDetection_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QRectF>("content");

    QTest::newRow("opaque") << solid(QSize(10, 10), Qt::red) << QRectF(0, 0, 1, 1);
    QImage half = solid(QSize(10, 6), Qt::transparent);
    for (int y = 0; y < 6; ++y)
        for (int x = 5; x < 10; ++x)
            half.setPixel(x, y, qRgba(255, 255, 255, 255));
    QTest::newRow("right half") << half << QRectF(0.5, 0, 0.5, 1);
    QImage single = solid(QSize(10, 10), Qt::transparent);
    single.setPixel(4, 5, qRgba(255, 255, 255, 255));
    QTest::newRow("one pixel on the middle row") << single << QRectF(0, 0, 1, 1);
    QImage box = solid(QSize(20, 10), Qt::transparent);
    for (int y = 2; y < 8; ++y)
        for (int x = 4; x < 16; ++x)
            box.setPixel(x, y, qRgba(10, 10, 10, 10));
    QTest::newRow("centred box") << box << QRectF(0.2, 0.2, 0.6, 0.6);
    QTest::newRow("transparent") << solid(QSize(10, 10), Qt::transparent) << QRectF(0, 0, 1, 1);
    QTest::newRow("one pixel picture") << solid(QSize(1, 1), Qt::red) << QRectF(0, 0, 1, 1);
}

void TestMediaCache::contentDetection()
{
    QFETCH(QImage, picture);
    QFETCH(QRectF, content);
    Engine engine;
    const QUuid key = addInput(engine, QStringLiteral("Blank"));
    MediaCache cache(engine, QSize(16, 9));
    cache.setLiveFrame(key, picture);
    cache.pollLiveFrames();
    QCOMPARE(cache.contentRect(key), content);
}

void TestMediaCache::graphicFrames()
{
    Engine engine;
    const QUuid input = addInput(engine, QStringLiteral("Colour|ff0000"));
    MediaCache cache(engine, QSize(16, 9));
    const QUuid key = QUuid::createUuid();
    QImage rgb(QSize(16, 9), QImage::Format_RGB32);
    rgb.fill(Qt::blue);
    cache.setGraphicFrame(key, rgb);
    QCOMPARE(cache.frame(key).format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(cache.graphicKeys(), QList<QUuid>{key});
    QVERIFY(cache.frameRevision(key) > cache.frameRevision(input));

    // A sync does not remove graphic frames; removing an input's key does nothing.
    engine.inputsDirty();
    QVERIFY(!cache.frame(key).isNull());
    const quint64 before = cache.revision();
    cache.removeGraphicFrame(input);
    QVERIFY(!cache.frame(input).isNull());
    QCOMPARE(cache.revision(), before);
    cache.removeGraphicFrame(key);
    QVERIFY(cache.frame(key).isNull());
    QCOMPARE(cache.revision(), before + 1);
}

void TestMediaCache::touchAllRaisesEveryRevision()
{
    Engine engine;
    const QUuid a = addInput(engine, QStringLiteral("Colour|ff0000"));
    const QUuid b = addInput(engine, QStringLiteral("ColourBars"));
    MediaCache cache(engine, QSize(16, 9));
    QSignalSpy changed(&cache, &MediaCache::changed);
    const quint64 before = cache.revision();
    const quint64 ra = cache.frameRevision(a);
    const quint64 rb = cache.frameRevision(b);
    cache.touchAll();
    QVERIFY(cache.frameRevision(a) > before && cache.frameRevision(a) != ra);
    QVERIFY(cache.frameRevision(b) > before && cache.frameRevision(b) != rb);
    QVERIFY(cache.frameRevision(a) != cache.frameRevision(b));
    QCOMPARE(cache.revision(), before + 2);
    QCOMPARE(changed.count(), 0);
}

void TestMediaCache::ptzVirtualShowsCameraPicture()
{
    Engine engine;
    const QUuid camera = addInput(engine, QStringLiteral("Colour|00ff00"));
    const QUuid ptz = addInput(engine, QStringLiteral("Blank"));
    engine.mutableInput(ptz)->ptzVirtualOf = camera;
    MediaCache cache(engine, QSize(16, 9));
    cache.setLiveFrame(camera, solid(QSize(16, 9), Qt::transparent));
    cache.pollLiveFrames();
    QCOMPARE(cache.frameRevision(ptz), cache.frameRevision(camera));
    QCOMPARE(cache.frame(ptz), cache.frame(camera));
    // The content rectangle is the key's own.
    QCOMPARE(cache.contentRect(ptz), QRectF(0, 0, 1, 1));

    QVERIFY(engine.dispatch(QStringLiteral("RemoveInput"), camera.toString()).ok);
    QVERIFY(cache.frame(ptz).isNull());
    QCOMPARE(cache.frameRevision(ptz), quint64(0));
}

void TestMediaCache::thumbnails()
{
    Engine engine;
    const QUuid key = addInput(engine, QStringLiteral("Colour|ff0000"));
    MediaCache cache(engine, QSize(160, 90));
    QVERIFY(cache.thumbnail(key, QSize(0, 0)).isNull());
    QVERIFY(cache.thumbnail(QUuid::createUuid(), QSize(16, 16)).isNull());

    // A square thumbnail letterboxes the 16:9 frame on black.
    const QImage thumb = cache.thumbnail(key, QSize(32, 32));
    QCOMPARE(thumb.size(), QSize(32, 32));
    QCOMPARE(QColor::fromRgb(thumb.pixel(16, 2)), QColor(Qt::black));
    QCOMPARE(QColor::fromRgb(thumb.pixel(16, 16)), QColor(255, 0, 0));
    QCOMPARE(QColor::fromRgb(thumb.pixel(16, 29)), QColor(Qt::black));
    QCOMPARE(cache.thumbnail(key, QSize(32, 32)).cacheKey(), thumb.cacheKey());

    // A new picture makes a new thumbnail.
    cache.setLiveFrame(key, solid(QSize(160, 90), Qt::blue));
    cache.pollLiveFrames();
    QCOMPARE(QColor::fromRgb(cache.thumbnail(key, QSize(32, 32)).pixel(16, 16)), QColor(0, 0, 255));

    // The tiles' thumbnails: the first of a size at once; after the picture
    // moved, the one before until the new one, made on the cache's pool,
    // comes in and moves the thumbnail revision.
    const QSize tile(48, 27);
    QCOMPARE(QColor::fromRgb(cache.thumbnailSoon(key, tile).pixel(24, 13)), QColor(0, 0, 255));
    const quint64 made = cache.thumbnailRevision();
    cache.setLiveFrame(key, solid(QSize(160, 90), Qt::green));
    cache.pollLiveFrames();
    QCOMPARE(QColor::fromRgb(cache.thumbnailSoon(key, tile).pixel(24, 13)), QColor(0, 0, 255));
    QTRY_VERIFY(cache.thumbnailRevision() > made);
    QCOMPARE(QColor::fromRgb(cache.thumbnailSoon(key, tile).pixel(24, 13)), QColor(0, 255, 0));
    QCOMPARE(cache.thumbnailRevision(), made + 1);
}

// A picture file swapped for a named pipe (or a device) reads as missing at
// once: the cache, on the GUI thread, neither blocks on it nor reads it.
void TestMediaCache::pictureFileThatIsNoRegularFileReadsAsMissing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("still.png"));
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(path));
    Engine engine;
    const QUuid key = addInput(engine, QStringLiteral("Image|") + path);
    MediaCache cache(engine, QSize(64, 36));
    QVERIFY(!cache.hasError(key));

    QVERIFY(QFile::remove(path));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EngineTestAccess::state(engine).inputs.first().file = path + QStringLiteral("#");  // a change the cache sees
    engine.inputsDirty();
    EngineTestAccess::state(engine).inputs.first().file = path;
    engine.inputsDirty();
    QVERIFY(cache.hasError(key));
    QCOMPARE(qAlpha(cache.frame(key).pixel(5, 5)), 0);
}

// Colour and Blank inputs hold no picture of their own: one picture per
// colour is made when a frame asks for it, shared, and dropped when no frame
// has asked for it for a while; removed inputs give everything back.
void TestMediaCache::solidPicturesAreSharedAndGiveMemoryBack()
{
    Engine engine;
    const QSize size(64, 36);
    const qint64 frameBytes = qint64(size.width()) * size.height() * 4;
    QList<QUuid> keys;
    for (int i = 0; i < 300; ++i)
        keys.append(addInput(engine, QStringLiteral("Colour|%1").arg(i * 4001, 6, 16, QLatin1Char('0'))));
    const QUuid blank = addInput(engine, QStringLiteral("Blank"));
    const QUuid sameAsFirst = addInput(engine, QStringLiteral("Colour|000000"));
    MediaCache cache(engine, size);
    QCOMPARE(cache.pictureBytes(), qint64(0));

    const QImage& first = cache.frame(keys.at(0));
    QCOMPARE(first.size(), size);
    QCOMPARE(first.pixelColor(3, 3), QColor(0, 0, 0));
    QCOMPARE(cache.frame(keys.at(1)).pixelColor(63, 35), QColor(0x00, 0x0f, 0xa1));
    QCOMPARE(qAlpha(cache.frame(blank).pixel(0, 0)), 0);
    // Inputs of one colour share one picture; the first reference stays valid.
    QCOMPARE(cache.frame(sameAsFirst).constBits(), first.constBits());
    QCOMPARE(first.pixelColor(3, 3), QColor(0, 0, 0));
    QCOMPARE(cache.pictureBytes(), 3 * frameBytes);

    // A picture in use each tick stays; the others go after a while.
    for (int tick = 0; tick < 200; ++tick) {
        cache.pollLiveFrames();
        cache.frame(keys.at(1));
    }
    QCOMPARE(cache.pictureBytes(), frameBytes);

    // Thumbnails of solid inputs are drawn from their colour.
    QCOMPARE(cache.thumbnail(keys.at(2), QSize(16, 9)).pixelColor(8, 4), QColor(0x00, 0x1f, 0x42));
    QCOMPARE(cache.pictureBytes(), frameBytes + 16 * 9 * 4);

    // A new production: the removed inputs' pictures are gone.
    EngineTestAccess::state(engine).inputs.clear();
    engine.inputsDirty();
    for (int tick = 0; tick < 200; ++tick)
        cache.pollLiveFrames();
    QCOMPARE(cache.pictureBytes(), qint64(0));
}

void TestMediaCache::placedPicturesKeepOnlyTheirPart_data()
{
    QTest::addColumn<QRect>("area");     // in pixels of the 64 x 36 frame
    QTest::addColumn<QSize>("picture");  // the part's own size: smaller is scaled into the area
    QTest::newRow("a lower third") << QRect(8, 24, 48, 8) << QSize(48, 8);
    QTest::newRow("across the middle") << QRect(4, 14, 20, 10) << QSize(20, 10);
    QTest::newRow("a corner, kept small") << QRect(40, 0, 24, 12) << QSize(6, 3);
    QTest::newRow("the whole frame") << QRect(0, 0, 64, 36) << QSize(64, 36);
}

// A picture that covers part of the frame is kept as that part: consumers
// take the whole frame, made while they take it and dropped when none has
// for a while, and see what the same picture as a whole frame would show
// them (pixels, content, thumbnails).
void TestMediaCache::placedPicturesKeepOnlyTheirPart()
{
    QFETCH(QRect, area);
    QFETCH(QSize, picture);
    Engine engine;
    const QUuid key = addInput(engine, QStringLiteral("Blank"));
    const QUuid twin = addInput(engine, QStringLiteral("Blank"));
    const QSize size(64, 36);
    MediaCache cache(engine, size);
    const QImage part = solid(picture, Qt::red);
    const QRectF placed(double(area.x()) / size.width(), double(area.y()) / size.height(),
                        double(area.width()) / size.width(), double(area.height()) / size.height());
    cache.setPlacedFrame(key, part, placed);
    // The same picture as a whole frame, for what consumers see.
    QImage whole = solid(size, Qt::transparent);
    {
        QPainter painter(&whole);
        painter.fillRect(area, Qt::red);
    }
    cache.setLiveFrame(twin, whole);
    cache.pollLiveFrames();
    const qint64 partBytes = part.sizeInBytes();
    QCOMPARE(cache.pictureBytes(), partBytes + whole.sizeInBytes());

    const QImage taken = cache.frame(key);
    QCOMPARE(taken.size(), size);
    QCOMPARE(taken.format(), QImage::Format_ARGB32_Premultiplied);
    for (const QPoint at : {area.topLeft(), area.bottomRight(), area.center(), QPoint(0, 35), QPoint(63, 35),
                            QPoint(0, 0), QPoint(area.left() - 1, area.top()), QPoint(area.right() + 1, area.bottom())}) {
        if (!taken.rect().contains(at))
            continue;
        QCOMPARE(taken.pixel(at), whole.pixel(at));
    }
    QCOMPARE(cache.contentRect(key), cache.contentRect(twin));
    QCOMPARE(cache.thumbnail(key, QSize(32, 18)), cache.thumbnail(twin, QSize(32, 18)));
    const qint64 thumbs = 2 * 32 * 18 * 4;
    QCOMPARE(cache.pictureBytes(), partBytes + 2 * whole.sizeInBytes() + thumbs);

    // Taken each tick, the whole frame stays; not taken, it goes.
    for (int tick = 0; tick < 200; ++tick) {
        cache.pollLiveFrames();
        QCOMPARE(cache.frame(key).pixel(area.center()), whole.pixel(area.center()));
    }
    QCOMPARE(cache.pictureBytes(), partBytes + 2 * whole.sizeInBytes() + thumbs);
    for (int tick = 0; tick < 200; ++tick)
        cache.pollLiveFrames();
    QCOMPARE(cache.pictureBytes(), partBytes + whole.sizeInBytes() + thumbs);
    QCOMPARE(cache.frame(key).pixel(area.center()), whole.pixel(area.center()));

    // A whole picture again: nothing of the placed one is left.
    cache.setLiveFrame(key, solid(QSize(16, 9), Qt::blue));
    cache.pollLiveFrames();
    QCOMPARE(cache.frame(key).size(), QSize(16, 9));
    QCOMPARE(cache.frame(key).pixelColor(8, 4), QColor(Qt::blue));
    QCOMPARE(cache.contentRect(key), QRectF(0, 0, 1, 1));
}

// What shows an input: the programme and preview scenes as the engine has
// them (a cut is seen before a tick draws it; what else the scenes draw is
// fx::drawnInputs', tst_gpucompositor, with the looks' key fills), a consumer that took its
// picture lately (not a compositor's upload ahead of use), and the largest
// thumbnail asked lately.
void TestMediaCache::demandTellsWhatShowsAnInput()
{
    // The engine makes its looks as the application's does (the video area).
    const QList<AreaFactory> installed = installedAreas();
    installAreas({[](AreaContext& context) { return std::make_unique<video::VideoArea>(context); }});
    const auto restore = qScopeGuard([&installed] { installAreas(installed); });
    Engine engine;
    QList<QUuid> keys;
    for (int i = 0; i < 5; ++i)
        keys << addInput(engine, QStringLiteral("Blank"));
    MediaCache cache(engine, QSize(64, 36));
    for (const QUuid& key : keys.mid(2)) {
        const MediaCache::Demand demand = cache.demand(key);
        QVERIFY(!demand.drawn && !demand.asked && demand.thumbnail.isEmpty());
    }
    QVERIFY(engine.dispatch(QStringLiteral("PreviewInput"), QStringLiteral("1"), QString()).ok);
    QVERIFY(engine.dispatch(QStringLiteral("ActiveInput"), QStringLiteral("2"), QString()).ok);
    const QList<bool> drawn{true, true, false, false, false};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(cache.demand(keys[i]).drawn, drawn[i]);
    // A cut: drawn at once, before any tick.
    QVERIFY(engine.dispatch(QStringLiteral("CutDirect"), QStringLiteral("4"), QString()).ok);
    QVERIFY(cache.demand(keys[3]).drawn);
    // The key fill of an input on air: the compositor draws it too.
    QVERIFY(!cache.demand(keys[2]).drawn);
    engine.mutableInput(keys[3])->video.key.keyFillInput = keys[2];
    engine.inputsDirty();
    QVERIFY(cache.demand(keys[2]).drawn);

    // Taken by a consumer: shown for kAskedTicks ticks; taken ahead of use: not.
    cache.frameAhead(keys[4]);
    QVERIFY(!cache.demand(keys[4]).asked);
    cache.frame(keys[4]);
    for (quint64 tick = 1; tick < MediaCache::kAskedTicks; ++tick) {
        cache.pollLiveFrames();
        QVERIFY(cache.demand(keys[4]).asked);
    }
    cache.pollLiveFrames();
    cache.pollLiveFrames();
    QVERIFY(!cache.demand(keys[4]).asked);

    // Thumbnails: the largest asked lately.
    cache.thumbnail(keys[4], QSize(32, 18));
    cache.thumbnailSoon(keys[4], QSize(48, 27));
    cache.thumbnail(keys[4], QSize(16, 9));
    QCOMPARE(cache.demand(keys[4]).thumbnail, QSize(48, 27));
    QVERIFY(!cache.demand(keys[4]).asked);
    for (quint64 tick = 0; tick <= MediaCache::kAskedTicks; ++tick)
        cache.pollLiveFrames();
    QVERIFY(cache.demand(keys[4]).thumbnail.isEmpty());
    cache.thumbnail(keys[4], QSize(16, 9));
    QCOMPARE(cache.demand(keys[4]).thumbnail, QSize(16, 9));
}

QTEST_MAIN(TestMediaCache)
#include "tst_mediacache.moc"
