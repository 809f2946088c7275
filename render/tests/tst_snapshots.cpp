// Snapshots: the image suffix of caller paths, the default file names, the
// programme snapshot as a real picture file of the programme (from an idle
// CPU path too), one file per request, the write on the global thread pool,
// the logged failure, the input snapshot that keeps transparency, and the
// bound on snapshots still to be written.
#include "engine/clock.h"
#include "engine/engine.h"
#include "platform/lowpriority.h"
#include "platform/tests/filesizelimit.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "render/snapshots.h"
#include "render/tests/fakecompositor.h"

#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace tolv;

namespace {

constexpr QSize kMaster(1920, 1080);

// An engine on a manual clock, a media cache at the master size and a render
// engine over the given compositor on a manual time source.
template <typename C>
struct Rig {
    Rig() : cache(engine, kMaster), compositor(makeCompositor()), render(engine, cache, compositor, 50.0)
    {
        Engine* e = &engine;
        render.setSceneBuilders([e] { return e->programScene(); }, [e] { return e->previewScene(); });
        render.setTimeSource([] { return qint64(0); });
    }
    C makeCompositor()
    {
        if constexpr (std::is_same_v<C, CpuCompositor>)
            return C(cache, kMaster);
        else
            return C();
    }
    FunctionResult call(const QString& function, const QString& input, const QString& value = QString())
    {
        return engine.dispatch(function, input, value);
    }

    Engine engine{std::make_shared<ManualClock>()};
    MediaCache cache;
    C compositor;
    RenderEngine render;
};

void waitForWrites()
{
    QVERIFY(snapshots::writers().waitForDone(30000));
}

// Holds every thread of the snapshot writers' pool, so that no write can
// start, until let() (or its end).
class HeldWriters {
public:
    HeldWriters()
    {
        platform::LowPriorityPool& pool = snapshots::writers();
        for (int i = 0; i < threads_; ++i)
            pool.start([this] {
                held_.release();
                release_.acquire();
            });
        holding_ = held_.tryAcquire(threads_, 30000);
    }
    ~HeldWriters() { let(); }
    bool holding() const { return holding_; }
    void let()
    {
        release_.release(threads_);
        threads_ = 0;
    }

private:
    int threads_ = snapshots::writers().maxThreadCount();
    QSemaphore held_;
    QSemaphore release_;
    bool holding_ = false;
};

} // namespace

class TestSnapshots : public QObject {
    Q_OBJECT

private slots:
    void imagePath_data();
    void imagePath();
    void defaultNames();
    void programmeSnapshotIsThePicture_data();
    void programmeSnapshotIsThePicture();
    void firstFrameOnlyAndAlphaDropped();
    void writtenOnThreadPool();
    void failedWriteIsLogged();
    void failedWriteKeepsTheEarlierPicture();
    void inputSnapshotKeepsTransparency();
    void pendingSnapshotsAreBounded();
};

void TestSnapshots::imagePath_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no suffix") << "/s/shot" << "/s/shot.png";
    QTest::newRow("png") << "/s/shot.png" << "/s/shot.png";
    QTest::newRow("capital PNG") << "/s/shot.PNG" << "/s/shot.PNG";
    QTest::newRow("jpg") << "/s/shot.jpg" << "/s/shot.jpg";
    QTest::newRow("jpeg") << "/s/shot.jpeg" << "/s/shot.jpeg";
    QTest::newRow("bmp") << "/s/shot.bmp" << "/s/shot.bmp";
    QTest::newRow("other kind of file") << "/s/notes.txt" << "/s/notes.txt.png";
    QTest::newRow("preset file") << "/s/show.zevo" << "/s/show.zevo.png";
    QTest::newRow("dot in folder only") << "/s.v2/shot" << "/s.v2/shot.png";
    QTest::newRow("trailing dot") << "/s/shot." << "/s/shot..png";
    QTest::newRow("relative") << "sub/shot" << QDir::currentPath() + "/sub/shot.png";
    // Every format an image writer here writes keeps its suffix.
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        QTest::newRow("writes " + format) << "/s/shot." + QString::fromLatin1(format)
                                          << "/s/shot." + QString::fromLatin1(format);
}

void TestSnapshots::imagePath()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QCOMPARE(snapshots::imagePath(given), expected);
}

void TestSnapshots::defaultNames()
{
    const QDateTime when(QDate(2024, 3, 5), QTime(6, 7, 8, 9));
    QCOMPARE(snapshots::programmePath("/f", when), QStringLiteral("/f/Snapshot 2024-03-05 06-07-08-009.png"));
    QCOMPARE(snapshots::inputPath("/f", "Cam: 1/2?", when), QStringLiteral("/f/Cam_ 1_2_ 2024-03-05 06-07-08-009.png"));
    QCOMPARE(snapshots::inputPath("/f", "a\\b*c\"d<e>f|g", when),
             QStringLiteral("/f/a_b_c_d_e_f_g 2024-03-05 06-07-08-009.png"));
    QVERIFY(snapshots::defaultFolder().endsWith("/ZEVO/Snapshots"));
}

void TestSnapshots::programmeSnapshotIsThePicture_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("name without suffix") << " shot " << "shot.png" << QByteArray("png");
    QTest::newRow("other suffix") << "shot.txt" << "shot.txt.png" << QByteArray("png");
    QTest::newRow("bmp") << "deeper/shot.bmp" << "deeper/shot.bmp" << QByteArray("bmp");
    // A format beyond the four common ones that Qt's own writers write.
    QTest::newRow("ppm") << "shot.ppm" << "shot.ppm" << QByteArray("ppm");
}

void TestSnapshots::programmeSnapshotIsThePicture()
{
    QFETCH(QString, value);
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    Rig<CpuCompositor> rig;
    QVERIFY(rig.call("AddInput", QString(), "Colour|#3366CC").ok);
    QVERIFY(rig.call("CutDirect", "1").ok);
    // Two ticks: the second draws nothing, the scene is unchanged; the
    // snapshot still gets the next tick drawn.
    QSignalSpy rendered(&rig.render, &RenderEngine::frameRendered);
    rig.render.start();
    rig.compositor.finishFrame();
    rig.render.frameStep();
    rig.compositor.finishFrame();
    QCOMPARE(rendered.size(), 1);

    const QString given = value.startsWith(' ') ? " " + dir.path() + "/" + value.trimmed() + " "
                                                : dir.path() + "/" + value;
    QVERIFY(rig.call("Snapshot", QString(), given).ok);
    rig.render.frameStep();
    rig.compositor.finishFrame();
    QCOMPARE(rendered.size(), 2);
    waitForWrites();

    const QString path = dir.path() + "/" + file;
    QImageReader reader(path);
    QCOMPARE(reader.format(), format);
    const QImage saved = reader.read();
    QCOMPARE(saved.size(), kMaster);
    QCOMPARE(saved.pixel(960, 540), qRgb(0x33, 0x66, 0xCC));
    QCOMPARE(saved.pixel(5, 1075), qRgb(0x33, 0x66, 0xCC));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), file.contains('/') ? 0 : 1);
}

void TestSnapshots::firstFrameOnlyAndAlphaDropped()
{
    QTemporaryDir dir;
    Rig<test::RecordingCompositor> rig;
    QImage first(64, 36, QImage::Format_ARGB32_Premultiplied);
    first.fill(qRgba(0, 0, 0, 0));
    first.setPixel(1, 1, qRgba(0x40, 0x20, 0x10, 0x80));
    rig.compositor.picture = first;

    const QString path = dir.path() + "/one.png";
    rig.render.saveSnapshot(path);
    rig.render.frameStep();
    rig.compositor.finishFrame();
    // A second frame before the posted removal has run is ignored.
    QImage second(first.size(), QImage::Format_ARGB32_Premultiplied);
    second.fill(Qt::white);
    rig.compositor.picture = second;
    rig.render.frameStep();
    rig.compositor.finishFrame();
    QCOMPARE(rig.compositor.renders, 2);
    QVERIFY(rig.compositor.callback);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!rig.compositor.callback);
    waitForWrites();

    const QImage saved(path);
    QCOMPARE(saved.size(), first.size());
    QVERIFY(!saved.hasAlphaChannel());
    QCOMPARE(saved.pixel(10, 10), qRgb(0, 0, 0));
    // The half-transparent pixel keeps its straight colour.
    const QRgb half = saved.pixel(1, 1);
    QVERIFY(qAbs(qRed(half) - 0x80) <= 1 && qAbs(qGreen(half) - 0x40) <= 1 && qAbs(qBlue(half) - 0x20) <= 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"one.png"});
}

void TestSnapshots::writtenOnThreadPool()
{
    QTemporaryDir dir;
    Rig<test::RecordingCompositor> rig;
    rig.compositor.picture = QImage(32, 18, QImage::Format_ARGB32_Premultiplied);
    rig.compositor.picture.fill(Qt::red);

    // Every writer thread is held, so a write on the pool cannot start; one
    // done on the calling thread would have its file at once.
    HeldWriters held;
    QVERIFY(held.holding());

    const QString path = dir.path() + "/pool.png";
    QVERIFY(rig.call("Snapshot", QString(), path).ok);
    rig.render.frameStep();
    rig.compositor.finishFrame();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!QFile::exists(path));

    held.let();
    waitForWrites();
    QCOMPARE(QImage(path).size(), QSize(32, 18));
}

void TestSnapshots::failedWriteIsLogged()
{
    QTemporaryDir dir;
    QFile blocker(dir.path() + "/file");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Rig<test::RecordingCompositor> rig;
    rig.compositor.picture = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
    rig.compositor.picture.fill(Qt::blue);

    // The folder cannot be made: a file stands where it would go.
    const QString path = dir.path() + "/file/sub/shot.png";
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^ZEVO: snapshot could not be written: " + QRegularExpression::escape(path)
                                            + " \\(.+\\)$"));
    rig.render.saveSnapshot(path);
    rig.render.frameStep();
    rig.compositor.finishFrame();
    waitForWrites();
    QVERIFY(!QFile::exists(path));
}

// A snapshot that cannot be written whole (a full disk; here the process's
// file size limit) is logged with its reason and leaves the earlier picture
// of that name as it was, even a small one that fits every write buffer.
void TestSnapshots::failedWriteKeepsTheEarlierPicture()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.png"));
    QImage earlier(40, 40, QImage::Format_RGB32);
    earlier.fill(Qt::green);
    QVERIFY(earlier.save(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    QImage noise(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, (x + 3 * y) & 255));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^ZEVO: snapshot could not be written: " + QRegularExpression::escape(path)
                                            + " \\(File too large\\)$"));
    {
        testing::FileSizeLimit limit(rlim_t(before.size()) / 2);
        snapshots::writeInBackground(noise, path, "ZEVO: snapshot could not be written: %s");
        waitForWrites();
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.png")});
}

void TestSnapshots::inputSnapshotKeepsTransparency()
{
    QTemporaryDir dir;
    QImage source(16, 9, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    for (int y = 0; y < 9; ++y)
        for (int x = 8; x < 16; ++x)
            source.setPixel(x, y, qRgba(255, 0, 0, 255));
    const QString image = dir.path() + "/half.png";
    QVERIFY(source.save(image));

    Rig<test::RecordingCompositor> rig;
    QVERIFY(rig.call("AddInput", QString(), "Image|" + image).ok);
    QVERIFY(rig.call("SnapshotInput", "1", dir.path() + "/input").ok);
    waitForWrites();

    const QImage saved(dir.path() + "/input.png");
    QCOMPARE(saved.size(), kMaster);
    QVERIFY(saved.hasAlphaChannel());
    QCOMPARE(qAlpha(saved.pixel(100, 540)), 0);
    QCOMPARE(saved.pixel(1800, 540), qRgba(255, 0, 0, 255));

    // A key that names no input has nothing to show: no file.
    rig.render.saveInputSnapshot(QUuid::createUuid(), dir.path() + "/none.png");
    waitForWrites();
    QVERIFY(!QFile::exists(dir.path() + "/none.png"));
}

// Requests faster than the writes: at most kMaxPending pictures wait, the
// rest are skipped with one warning, the places come back as the writes
// end, and a programme snapshot whose frame never came gives its place back.
void TestSnapshots::pendingSnapshotsAreBounded()
{
    QTemporaryDir dir;
    QVERIFY(snapshots::kMaxPending < 300);
    QCOMPARE(snapshots::pending(), 0);
    HeldWriters held;
    QVERIFY(held.holding());
    {
        Rig<test::RecordingCompositor> rig;
        rig.compositor.picture = QImage(32, 18, QImage::Format_ARGB32_Premultiplied);
        rig.compositor.picture.fill(Qt::red);
        const QString image = dir.path() + "/red.png";
        QVERIFY(rig.compositor.picture.save(image));
        QVERIFY(rig.call("AddInput", QString(), "Image|" + image).ok);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ZEVO: snapshot skipped: 8 snapshots are still being "
                                                              "written$"));
        for (int i = 0; i < 300; ++i)
            QVERIFY(rig.call("Snapshot", QString(), dir.path() + QStringLiteral("/p%1.png").arg(i)).ok);
        QCOMPARE(snapshots::pending(), snapshots::kMaxPending);
        QVERIFY(rig.call("SnapshotInput", "1", dir.path() + "/input").ok);
        rig.render.frameStep();
        rig.compositor.finishFrame();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(snapshots::pending(), snapshots::kMaxPending);
        QCOMPARE(rig.compositor.renders, 1);

        held.let();
        waitForWrites();
        QCOMPARE(snapshots::pending(), 0);
        QStringList written = QDir(dir.path()).entryList({"p*.png"}, QDir::Files);
        QCOMPARE(written.size(), snapshots::kMaxPending);
        for (int i = 0; i < snapshots::kMaxPending; ++i)
            QVERIFY(written.contains(QStringLiteral("p%1.png").arg(i)));
        QVERIFY(!QFile::exists(dir.path() + "/input.png"));

        // Room again once they are written.
        QVERIFY(rig.call("SnapshotInput", "1", dir.path() + "/input").ok);
        waitForWrites();
        QVERIFY(QFile::exists(dir.path() + "/input.png"));
        QCOMPARE(snapshots::pending(), 0);

        // Waiting for a frame that never comes: the render engine goes.
        QVERIFY(rig.call("Snapshot", QString(), dir.path() + "/never.png").ok);
        QCOMPARE(snapshots::pending(), 1);
    }
    QCOMPARE(snapshots::pending(), 0);
    QVERIFY(!QFile::exists(dir.path() + "/never.png"));
}

QTEST_MAIN(TestSnapshots)
#include "tst_snapshots.moc"
