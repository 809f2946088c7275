// Snapshots: the image suffix of caller paths, the default file names, the
// programme snapshot as a real picture file of the programme (from an idle
// CPU path too), one file per request, the write on the global thread pool,
// the logged failure, the input snapshot that keeps transparency, the
// bound on snapshots still to be written, the answer that comes once the
// file is written, and the files callers on the network may write.
#include "engine/clock.h"
#include "engine/engine.h"
#include "callers/callerwrites.h"
#include "platform/files.h"
#include "platform/lowpriority.h"
#include "platform/tests/filesizelimit.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "render/snapshots.h"
#include "render/tests/fakecompositor.h"

#include <QDir>
#include <QScopeGuard>
#include <QImageReader>
#include <QImageWriter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTextBoundaryFinder>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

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

// How long the writes of a test may take. The writers run below the
// priority of everything else: twelve pictures took 8 s with ten copies of
// the test on one core and 33 s with 25; the bound only matters when
// something is broken.
constexpr int kWriteWaitMs = 120000;

void waitForWrites()
{
    QVERIFY(snapshots::writers().waitForDone(kWriteWaitMs));
}

// Holds every thread of the snapshot writers' pool, so that no write can
// start, until let() (or its end). The held jobs share their semaphores with
// it: a job let go may come back from its wait after the holder is gone (on
// a busy machine, well after), and must find its own semaphore there, not
// what took its place (a job that read another's count there waited for
// ever, and the pool's end with it at the program's exit).
class HeldWriters {
public:
    HeldWriters()
    {
        platform::LowPriorityPool& pool = snapshots::writers();
        for (int i = 0; i < threads_; ++i)
            pool.start([gates = gates_] {
                gates->held.release();
                gates->release.acquire();
            });
        holding_ = gates_->held.tryAcquire(threads_, 30000);
    }
    ~HeldWriters() { let(); }
    bool holding() const { return holding_; }
    void let()
    {
        gates_->release.release(threads_);
        threads_ = 0;
    }

private:
    struct Gates {
        QSemaphore held;
        QSemaphore release;
    };
    int threads_ = snapshots::writers().maxThreadCount();
    std::shared_ptr<Gates> gates_ = std::make_shared<Gates>();
    bool holding_ = false;
};

} // namespace

class TestSnapshots : public QObject {
    Q_OBJECT

private slots:
    void imagePath_data();
    void imagePath();
    void defaultNames();
    void longTitlesAreCut_data();
    void longTitlesAreCut();
    void longTitleSnapshotIsWritten();
    void programmeSnapshotIsThePicture_data();
    void programmeSnapshotIsThePicture();
    void firstFrameOnlyAndAlphaDropped();
    void writtenOnThreadPool();
    void failedWriteIsLogged();
    void failedWriteKeepsTheEarlierPicture();
    void inputSnapshotKeepsTransparency();
    void pendingSnapshotsAreBounded();
    void answeredOnceWritten();
    void networkCallersReplaceNoFile();
    void callersOfSnapshots_data();
    void callersOfSnapshots();
    void placesKeptAndTakenInTurns();
    void networkCallersTakeTurnsBesideThisComputer();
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

// An input's title may be far longer than a file name: the generated name
// keeps its time stamp and as much of the title as fits in the file
// system's name limit, cut at the end of a character.
void TestSnapshots::longTitlesAreCut_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short") << "Cam 1" << false;
    QTest::newRow("just fits") << QString(227, QLatin1Char('T')) << false;
    QTest::newRow("300 letters") << QString(300, QLatin1Char('T')) << true;
    QTest::newRow("80 Hangul syllables") << QString(80, QChar(0xAC00)) << true;
    QString marked;
    for (int i = 0; i < 120; ++i)
        marked += QStringLiteral("e\u0301");
    QTest::newRow("letters with marks") << marked << true;
    QString toned;
    for (int i = 0; i < 40; ++i)
        toned += QStringLiteral("\U0001F44D\U0001F3FD");
    QTest::newRow("emoji with skin tones") << toned << true;
    QTest::newRow("slashes made safe") << QString(150, QLatin1Char('/')) + QString(100, QChar(0xAC00)) << true;
}

void TestSnapshots::longTitlesAreCut()
{
    QFETCH(QString, title);
    QFETCH(bool, cut);
    const QDateTime when(QDate(2024, 3, 5), QTime(6, 7, 8, 9));
    const QString stamp = QStringLiteral(" 2024-03-05 06-07-08-009.png");
    const QString path = snapshots::inputPath(QStringLiteral("/f"), title, when);
    QVERIFY(path.startsWith(QStringLiteral("/f/")));
    const QString name = path.mid(3);
    QVERIFY2(name.toUtf8().size() <= platform::files::kMostNameBytes,
             qPrintable(QString::number(name.toUtf8().size())));
    QVERIFY(name.endsWith(stamp));
    const QString kept = name.chopped(stamp.size());
    QString safe = title;
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    QVERIFY(safe.startsWith(kept));
    QCOMPARE(kept.size() < safe.size(), cut);
    if (!cut)
        return;
    // Whole characters, and as many as fit: the next one would not.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, safe);
    graphemes.setPosition(kept.size());
    QVERIFY(graphemes.isAtBoundary());
    const qsizetype next = graphemes.toNextBoundary();
    QVERIFY((safe.left(next) + stamp).toUtf8().size() > platform::files::kMostNameBytes);
}

// SnapshotInput without a path, of an input titled with 300 letters: the
// file goes into the default folder under the cut name and the answer is
// success.
void TestSnapshots::longTitleSnapshotIsWritten()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    QVERIFY(snapshots::defaultFolder().startsWith(home.path()));

    QImage source(16, 9, QImage::Format_RGB32);
    source.fill(Qt::green);
    const QString image = home.filePath(QStringLiteral("green.png"));
    QVERIFY(source.save(image));
    Rig<test::RecordingCompositor> rig;
    QVERIFY(rig.call("AddInput", QString(), "Image|" + image).ok);
    for (const QString& title : {QString(300, QLatin1Char('T')), QString(80, QChar(0xAC00))}) {
        QVERIFY(rig.call("SetInputName", "1", title).ok);
        const auto answer = std::make_shared<PendingResult>();
        rig.render.saveInputSnapshot(rig.engine.resolveInput(QStringLiteral("1")), QString(), false, answer);
        waitForWrites();
        QVERIFY(answer->finished());
        QVERIFY2(answer->result().ok, qPrintable(answer->result().message));
        const QStringList written = QDir(snapshots::defaultFolder()).entryList({title.left(20) + QStringLiteral("*")},
                                                                               QDir::Files);
        QCOMPARE(written.size(), 1);
        QCOMPARE(QImage(snapshots::defaultFolder() + QLatin1Char('/') + written.first()).size(), kMaster);
    }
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

    // A key that names no input has nothing to show: no file, and the
    // answer says so.
    const auto answer = std::make_shared<PendingResult>();
    rig.render.saveInputSnapshot(QUuid::createUuid(), dir.path() + "/none.png", false, answer);
    waitForWrites();
    QVERIFY(!QFile::exists(dir.path() + "/none.png"));
    QVERIFY(answer->finished());
    QCOMPARE(answer->result().message, QStringLiteral("The snapshot was not taken: the input shows nothing."));
}

// Requests faster than the writes: at most kMaxPending pictures wait, the
// rest are refused (with one warning), those taken are answered once
// written, the places come back as the writes end, and a programme snapshot
// whose frame never came gives its place back and is answered so.
void TestSnapshots::pendingSnapshotsAreBounded()
{
    QTemporaryDir dir;
    std::shared_ptr<PendingResult> never;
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
        const QString full = QStringLiteral("The snapshot queue is full: 8 snapshots are still being written.");
        QList<std::shared_ptr<PendingResult>> answers;
        for (int i = 0; i < 300; ++i) {
            const FunctionResult r = rig.call("Snapshot", QString(), dir.path() + QStringLiteral("/p%1.png").arg(i));
            QCOMPARE(r.ok, i < snapshots::kMaxPending);
            QCOMPARE(bool(r.pending), i < snapshots::kMaxPending);
            if (r.pending)
                answers.append(r.pending);
            else
                QCOMPARE(r.message, full);
        }
        QCOMPARE(snapshots::pending(), snapshots::kMaxPending);
        const FunctionResult input = rig.call("SnapshotInput", "1", dir.path() + "/input");
        QVERIFY(!input.ok);
        QCOMPARE(input.message, full);
        rig.render.frameStep();
        rig.compositor.finishFrame();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(snapshots::pending(), snapshots::kMaxPending);
        QCOMPARE(rig.compositor.renders, 1);

        held.let();
        waitForWrites();
        QCOMPARE(snapshots::pending(), 0);
        for (const std::shared_ptr<PendingResult>& answer : std::as_const(answers)) {
            QVERIFY(answer->finished());
            QCOMPARE(answer->result().message, successMessage());
        }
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
        never = rig.call("Snapshot", QString(), dir.path() + "/never.png").pending;
        QVERIFY(never);
        QCOMPARE(snapshots::pending(), 1);
    }
    QCOMPARE(snapshots::pending(), 0);
    QVERIFY(!QFile::exists(dir.path() + "/never.png"));
    QVERIFY(never->finished());
    QCOMPARE(never->result().message, QStringLiteral("The snapshot was not taken: no programme frame came."));
}

// The answer comes once the file is written: not while the picture waits
// for a writer, and the file is there when it comes. A write that fails is
// answered as a failure with its reason.
void TestSnapshots::answeredOnceWritten()
{
    QTemporaryDir dir;
    Rig<test::RecordingCompositor> rig;
    rig.compositor.picture = QImage(32, 18, QImage::Format_ARGB32_Premultiplied);
    rig.compositor.picture.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("answered.png"));
    std::optional<FunctionResult> heard;
    bool fileWhenHeard = false;
    {
        HeldWriters held;
        QVERIFY(held.holding());
        const FunctionResult r = rig.call("Snapshot", QString(), path);
        QVERIFY(r.ok);
        QVERIFY(r.pending);
        QCOMPARE(r.message, QStringLiteral("Snapshot queued."));
        r.pending->whenDone(&rig.render, [&](const FunctionResult& done) {
            heard = done;
            fileWhenHeard = QImage(path).pixel(16, 9) == qRgb(255, 0, 0);
        });
        rig.render.frameStep();
        rig.compositor.finishFrame();
        QCoreApplication::processEvents();
        QVERIFY(!r.pending->finished());
        QVERIFY(!heard);
        QVERIFY(!QFile::exists(path));
    }
    QTRY_VERIFY_WITH_TIMEOUT(heard.has_value(), kWriteWaitMs);
    QVERIFY(heard->ok);
    QCOMPARE(heard->message, successMessage());
    QVERIFY(fileWhenHeard);

    // A folder that cannot be made: the write fails, and so does the answer.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = dir.filePath(QStringLiteral("file/shot.png"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ZEVO: snapshot could not be written: "
                                                          + QRegularExpression::escape(unwritable) + " \\(.+\\)$"));
    const FunctionResult failed = rig.call("Snapshot", QString(), unwritable);
    QVERIFY(failed.pending);
    rig.render.frameStep();
    rig.compositor.finishFrame();
    QTRY_VERIFY_WITH_TIMEOUT(failed.pending->finished(), kWriteWaitMs);
    const FunctionResult answer = failed.pending->result();
    QVERIFY(!answer.ok);
    QCOMPARE(answer.message, QStringLiteral("Snapshot file cannot be written: %1 (%2)")
                                 .arg(unwritable, QString::fromLocal8Bit(std::strerror(ENOTDIR))));
    QVERIFY(!QFile::exists(unwritable));
}

// A caller on the network without the password names a file in the
// snapshot folder: a new one, or one it wrote itself; never the operator's,
// also when the operator's file takes the name while the picture waits, and
// no more files than such callers may leave. The operator's snapshot
// replaces as before.
void TestSnapshots::networkCallersReplaceNoFile()
{
    const QString folder = snapshots::defaultFolder();
    QVERIFY(QDir().mkpath(folder));
    const auto cleanUp = qScopeGuard([&folder] {
        for (const char* name : {"base", "mine", "late", ":other", "third"})
            QFile::remove(folder + QStringLiteral("/%1.png").arg(QLatin1String(name)));
        platform::CallerWrites::shared().reset();
    });
    platform::CallerWrites::shared().reset(2, platform::CallerWrites::kMostBytes);
    const QString base = folder + QStringLiteral("/base.png");
    QImage operatorShot(8, 8, QImage::Format_RGB32);
    operatorShot.fill(Qt::green);
    QVERIFY(operatorShot.save(base));
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytesOf(base);

    Rig<test::RecordingCompositor> rig;
    rig.compositor.picture = QImage(32, 18, QImage::Format_ARGB32_Premultiplied);
    rig.compositor.picture.fill(Qt::red);
    const auto network = [&rig](const QString& name) {
        FunctionCall call;
        call.function = QStringLiteral("Snapshot");
        call.value = name;
        call.untrustedPeer = true;
        call.peer = QStringLiteral("10.0.0.2");
        // Each past the spacing of its network's turns.
        static_cast<ManualClock*>(rig.engine.clock().get())->advance(snapshots::Places::kNetworkSpacingMs);
        return rig.engine.dispatch(call);
    };
    const auto written = [&rig](const FunctionResult& r) {
        if (!r.pending)
            return r;
        rig.render.frameStep();
        rig.compositor.finishFrame();
        if (!QTest::qWaitFor([&r] { return r.pending->finished(); }, kWriteWaitMs))
            return FunctionResult::failure(QStringLiteral("no answer"));
        return r.pending->result();
    };
    const QString exists = QStringLiteral("the file exists, and a caller on the network replaces only files it wrote itself");

    FunctionResult r = network(QStringLiteral("base"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Snapshot file cannot be written: base.png (%1)").arg(exists));
    QCOMPARE(bytesOf(base), before);

    QCOMPARE(written(network(QStringLiteral("mine"))).message, successMessage());
    QCOMPARE(written(network(QStringLiteral("mine"))).message, successMessage());
    QCOMPARE(QImage(folder + QStringLiteral("/mine.png")).pixel(4, 4), qRgb(255, 0, 0));

    // The operator's file takes the name while the picture waits to be written.
    const QString late = folder + QStringLiteral("/late.png");
    {
        HeldWriters held;
        QVERIFY(held.holding());
        r = network(QStringLiteral("late"));
        QVERIFY(r.pending);
        rig.render.frameStep();
        rig.compositor.finishFrame();
        QCoreApplication::processEvents();
        QVERIFY(operatorShot.save(late));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ZEVO: snapshot could not be written: .*late\\.png"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(r.pending->finished(), kWriteWaitMs);
    QCOMPARE(r.pending->result().message, QStringLiteral("Snapshot file cannot be written: late.png (%1)").arg(exists));
    QCOMPARE(bytesOf(late), before);

    // Two files at most in this run: "mine" and one more, a plain name in
    // the folder also when it starts with ":" (Qt's sign of a resource).
    QCOMPARE(written(network(QStringLiteral(":other"))).message, successMessage());
    QCOMPARE(QImage(folder + QStringLiteral("/:other.png")).pixel(4, 4), qRgb(255, 0, 0));
    r = network(QStringLiteral("third"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Snapshot file cannot be written: third.png (callers on the network may leave "
                                       "at most 2 files in one run)"));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/third.png")));
    QCOMPARE(platform::CallerWrites::shared().files(), 2);

    // The operator's own snapshot replaces the file as before.
    QCOMPARE(written(rig.call("Snapshot", QString(), QStringLiteral("base"))).message, successMessage());
    QCOMPARE(QImage(base).pixel(4, 4), qRgb(255, 0, 0));
}

void TestSnapshots::callersOfSnapshots_data()
{
    QTest::addColumn<bool>("fromNetwork");
    QTest::addColumn<QString>("peer");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("network");
    using Kind = snapshots::Caller::Kind;
    QTest::newRow("a window") << false << QString() << int(Kind::ThisComputer) << QString();
    QTest::newRow("loopback") << false << "127.0.0.1" << int(Kind::ThisComputer) << QString();
    QTest::newRow("loopback in IPv6 form") << false << "::ffff:127.0.0.1" << int(Kind::ThisComputer) << QString();
    QTest::newRow("the password from the network") << false << "10.0.0.5" << int(Kind::PasswordHolder) << QString();
    QTest::newRow("without it") << true << "10.0.0.5" << int(Kind::Network) << "10.0.0.5";
    QTest::newRow("IPv4 in IPv6 form") << true << "::ffff:10.0.0.5" << int(Kind::Network) << "10.0.0.5";
    QTest::newRow("an IPv6 address: its /64")
        << true << "2001:db8:1:2:a:b:c:d" << int(Kind::Network) << "2001:db8:1:2::";
    QTest::newRow("the program's own connection") << true << "127.0.0.1" << int(Kind::Network) << "127.0.0.1";
}

void TestSnapshots::callersOfSnapshots()
{
    QFETCH(bool, fromNetwork);
    QFETCH(QString, peer);
    QFETCH(int, kind);
    QFETCH(QString, network);
    const snapshots::Caller caller = snapshots::Caller::of(fromNetwork, peer);
    QCOMPARE(int(caller.kind), kind);
    QCOMPARE(caller.network, network);
}

// The places on a clock of the test's: callers on the network without the
// password hold four, one a network, and those with it two more, so that
// two stay for this computer; a network takes a place at most every
// spacing; requests that find none wait, one a network, and take the
// places given back in turns (the network whose last turn was earliest
// first), or are refused when their wait is over.
void TestSnapshots::placesKeptAndTakenInTurns()
{
    using Places = snapshots::Places;
    using Caller = snapshots::Caller;
    Places places;
    qint64 now = 10000;
    QStringList served;
    QStringList refused;
    // The networks holding a place, the earliest first.
    QStringList holding;
    const auto network = [](int n) { return Caller{Caller::Kind::Network, QStringLiteral("10.0.0.%1").arg(n)}; };
    const auto ask = [&](const Caller& caller) {
        const Places::Taken taken = places.take(caller, now, [&, caller](bool placed) {
            (placed ? served : refused).append(caller.network);
            if (placed)
                holding.append(caller.network);
        });
        if (taken == Places::Taken::Now)
            holding.append(caller.network);
        return taken;
    };
    const auto giveBack = [&](int count) {
        for (int i = 0; i < count && !holding.isEmpty(); ++i)
            places.give(Caller{Caller::Kind::Network, holding.takeFirst()});
    };
    // Thirty networks that flood: four places, twenty-six waiting.
    for (int n = 1; n <= 30; ++n)
        QCOMPARE(ask(network(n)), n <= Places::kNetworkPlaces ? Places::Taken::Now : Places::Taken::Later);
    QCOMPARE(places.networkPending(), Places::kNetworkPlaces);
    QCOMPARE(places.waiting(), 30 - Places::kNetworkPlaces);
    // One request of a network waits at a time, and one holding a place
    // waits for it.
    QCOMPARE(ask(network(5)), Places::Taken::Refused);
    QCOMPARE(ask(network(1)), Places::Taken::Later);
    // Callers with the password take two more; this computer the rest.
    const Caller holder{Caller::Kind::PasswordHolder, QString()};
    QCOMPARE(places.take(holder, now), Places::Taken::Now);
    QCOMPARE(places.take(holder, now), Places::Taken::Now);
    QCOMPARE(places.take(holder, now), Places::Taken::Refused);
    QCOMPARE(places.take(Caller{}, now), Places::Taken::Now);
    QCOMPARE(places.take(Caller{}, now), Places::Taken::Now);
    QCOMPARE(places.take(Caller{}, now), Places::Taken::Refused);
    QCOMPARE(places.pending(), Places::kPlaces);
    // Given back, this computer's place is this computer's again.
    QVERIFY(places.give(Caller{}));
    places.serve(now);
    QVERIFY(served.isEmpty());
    QCOMPARE(places.take(Caller{}, now), Places::Taken::Now);

    // The first network's place goes to the networks waiting that never
    // had a turn, in the order they came, before the first's next one.
    giveBack(1);
    places.serve(now);
    QCOMPARE(served, QStringList{"10.0.0.5"});
    giveBack(3);
    now += Places::kNetworkSpacingMs;
    places.serve(now);
    QCOMPARE(served, (QStringList{"10.0.0.5", "10.0.0.6", "10.0.0.7", "10.0.0.8"}));
    for (int round = 0; round < 10 && places.waiting() > 0; ++round) {
        giveBack(Places::kNetworkPlaces);
        places.serve(now);
    }
    QCOMPARE(served.size(), 30 - Places::kNetworkPlaces + 1);
    QCOMPARE(served.at(served.size() - 2), QStringLiteral("10.0.0.30"));
    QCOMPARE(served.constLast(), QStringLiteral("10.0.0.1"));
    QVERIFY(refused.isEmpty());
    QCOMPARE(places.waiting(), 0);
    giveBack(Places::kNetworkPlaces);
    QCOMPARE(places.networkPending(), 0);
    places.give(holder);
    places.give(holder);
    places.give(Caller{});
    places.give(Caller{});
    QCOMPARE(places.pending(), 0);

    // A network takes a place at most every spacing: one asking sooner
    // waits for it, and is refused when it would wait too long.
    QCOMPARE(ask(network(40)), Places::Taken::Now);
    giveBack(1);
    QCOMPARE(ask(network(40)), Places::Taken::Later);
    const qsizetype before = served.size();
    QCOMPARE(places.serve(now + Places::kNetworkSpacingMs - 1), now + Places::kNetworkSpacingMs);
    QCOMPARE(served.size(), before);
    places.serve(now + Places::kNetworkSpacingMs);
    QCOMPARE(served.constLast(), QStringLiteral("10.0.0.40"));

    // A wait that finds no place before it is over is refused.
    now += Places::kNetworkSpacingMs;
    for (int n = 41; n <= 40 + Places::kNetworkPlaces; ++n)
        QCOMPARE(ask(network(n)), n < 40 + Places::kNetworkPlaces ? Places::Taken::Now : Places::Taken::Later);
    QCOMPARE(places.serve(now + Places::kMostWaitMs - 1), now + Places::kMostWaitMs);
    places.serve(now + Places::kMostWaitMs);
    QCOMPARE(refused, QStringList{QStringLiteral("10.0.0.44")});
    QCOMPARE(places.waiting(), 0);
}

// Through the engine, the writes held: LAN callers of many addresses take
// the network's places and wait for their turns, while this computer's
// snapshots still get theirs; the ones waiting are written in turn once
// the writes go on.
void TestSnapshots::networkCallersTakeTurnsBesideThisComputer()
{
    QTemporaryDir dir;
    Rig<test::RecordingCompositor> rig;
    rig.compositor.picture = QImage(32, 18, QImage::Format_ARGB32_Premultiplied);
    rig.compositor.picture.fill(Qt::red);
    const QString image = dir.path() + "/red.png";
    QVERIFY(rig.compositor.picture.save(image));
    QVERIFY(rig.call("AddInput", QString(), "Image|" + image).ok);
    const QString folder = snapshots::defaultFolder();
    QVERIFY(QDir().mkpath(folder));
    platform::CallerWrites::shared().reset();
    const auto cleanUp = qScopeGuard([&folder] {
        for (int n = 1; n <= 10; ++n)
            QFile::remove(folder + QStringLiteral("/lan%1.png").arg(n));
        platform::CallerWrites::shared().reset();
    });
    const auto network = [&rig](int n) {
        FunctionCall call;
        call.function = QStringLiteral("SnapshotInput");
        call.input = QStringLiteral("1");
        call.value = QStringLiteral("lan%1").arg(n);
        call.untrustedPeer = true;
        call.peer = QStringLiteral("10.0.0.%1").arg(n);
        return rig.engine.dispatch(call);
    };
    QList<std::shared_ptr<PendingResult>> answers;
    {
        HeldWriters held;
        QVERIFY(held.holding());
        for (int n = 1; n <= 10; ++n) {
            const FunctionResult r = network(n);
            QVERIFY(r.pending);
            answers.append(r.pending);
        }
        QCOMPARE(snapshots::pending(), snapshots::Places::kNetworkPlaces);
        QCOMPARE(snapshots::places().waiting(), 10 - snapshots::Places::kNetworkPlaces);
        // This computer's snapshots take the places the network cannot.
        for (int i = 0; i < snapshots::kMaxPending - snapshots::Places::kNetworkPlaces; ++i) {
            const FunctionResult r = rig.call("SnapshotInput", "1", dir.path() + QStringLiteral("/op%1").arg(i));
            QVERIFY(r.pending);
            answers.append(r.pending);
        }
        QCOMPARE(snapshots::pending(), snapshots::kMaxPending);
        for (const auto& answer : std::as_const(answers))
            QVERIFY(!answer->finished());
    }
    // The writes go on: the waiting networks are written in their turns.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(answers.cbegin(), answers.cend(), [](const auto& answer) { return answer->finished(); }),
        kWriteWaitMs);
    for (const auto& answer : std::as_const(answers))
        QCOMPARE(answer->result().message, successMessage());
    waitForWrites();
    QCOMPARE(snapshots::pending(), 0);
    for (int n = 1; n <= 10; ++n)
        QVERIFY(QFile::exists(folder + QStringLiteral("/lan%1.png").arg(n)));
    QCOMPARE(snapshots::places().waiting(), 0);
}

QTEST_MAIN(TestSnapshots)
#include "tst_snapshots.moc"
