// The files callers on the network write, against real files: a file that
// is not theirs is never replaced (the operator's, one the operator saved
// over theirs, a link, bytes copied into theirs, a file given their freed
// number), their own is, a name taken meanwhile stays, and the caps on what
// they leave hold also for writers at once.
#include "callers/callerwrites.h"
#include "platform/files.h"
#include "platform/net/networkparts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tolv::platform;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

struct stat statOf(const QString& path)
{
    struct stat st{};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

bool later(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// Waits for the clock that stamps changes on path's volume to pass path's
// change time (it may advance only a few times a second), so that what the
// test changes next is stamped later than path. It waits by changing a file
// beside path until the change shows a later time, never by sleeping.
void passChangeTime(const QString& path)
{
    const struct timespec now = statOf(path).st_ctim;
    const QByteArray probe = QFile::encodeName(path + QStringLiteral(".clock"));
    QFile(QString::fromLocal8Bit(probe)).open(QIODevice::WriteOnly);
    for (mode_t mode = 0600; !later(statOf(QString::fromLocal8Bit(probe)).st_ctim, now); mode ^= 0040)
        ::chmod(probe.constData(), mode);
    ::unlink(probe.constData());
}

const QString kExists = QStringLiteral("the file exists, and a caller on the network replaces only files it wrote itself");
const QString kIsLink = QStringLiteral("the name is a link, and a caller on the network writes no file through a link");

} // namespace

class CallerWritesTest : public QObject {
    Q_OBJECT

private slots:
    void replacesOnlyItsOwn_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the operator's file") << "operator" << kExists;
        QTest::newRow("the operator saved over theirs") << "operator over theirs" << kExists;
        QTest::newRow("a link to the operator's file") << "link" << kIsLink;
        QTest::newRow("a link to no file yet") << "dangling link" << kIsLink;
        QTest::newRow("a folder") << "folder" << kExists;
    }
    void replacesOnlyItsOwn()
    {
        QFETCH(QString, before);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("base.zevo"));
        const QString show = dir.filePath(QStringLiteral("show.zevo"));
        put(show, "the operator's show");
        CallerWrites writes;
        if (before == QLatin1String("operator")) {
            put(path, "the operator's show");
        } else if (before == QLatin1String("operator over theirs")) {
            QVERIFY(writes.write(path, "theirs"));
            // The operator's own save: a new file takes the name.
            QVERIFY(files::writeAtomic(path, "the operator's show"));
        } else if (before == QLatin1String("link")) {
            QCOMPARE(::symlink(QFile::encodeName(show).constData(), QFile::encodeName(path).constData()), 0);
        } else if (before == QLatin1String("dangling link")) {
            // Where the operator's next show is to go: a caller's write would make it.
            QCOMPARE(::symlink("next.zevo", QFile::encodeName(path).constData()), 0);
        } else {
            QVERIFY(QDir().mkpath(path));
        }

        QString reason;
        QVERIFY(!writes.mayWrite(path, 5, &reason));
        QCOMPARE(reason, refusal);
        reason.clear();
        QVERIFY(!writes.write(path, "empty", &reason));
        QCOMPARE(reason, refusal);
        QCOMPARE(contentOf(show), QByteArray("the operator's show"));
        if (before == QLatin1String("dangling link")) {
            QVERIFY(QFileInfo(path).isSymLink());
            QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("next.zevo"))));
        } else if (before != QLatin1String("folder")) {
            QCOMPARE(contentOf(path), QByteArray("the operator's show"));
        }
        // Nothing of the refused write stays beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                 before == QLatin1String("folder") ? 1 : 2);
    }

    // Their file is theirs only as their write left it: bytes copied into it
    // (a copy keeps its number), as many as theirs or not, or the number
    // their file had given by the volume to the operator's next save, make
    // it the operator's. The volume's reuse of a freed number is made here
    // by keeping the file alive under a second name and saving it back.
    void knownByTheWriteItself_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a copy into theirs, as large") << "copy";
        QTest::newRow("a copy into theirs, larger") << "larger copy";
        QTest::newRow("their number given to the operator's save") << "reused number";
    }
    void knownByTheWriteItself()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shared.zevo"));
        CallerWrites writes;
        QVERIFY(writes.write(path, "the caller's"));
        const struct stat theirs = statOf(path);
        // Read and looked at, it stays theirs.
        QCOMPARE(contentOf(path), QByteArray("the caller's"));
        QVERIFY(writes.mayWrite(path, 12));
        QByteArray operators = "the operator";
        if (change == QLatin1String("copy")) {
            passChangeTime(path);
            put(path, operators);
        } else if (change == QLatin1String("larger copy")) {
            operators = "the operator's show";
            put(path, operators);
        } else {
            const QString kept = dir.filePath(QStringLiteral("kept"));
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()), 0);
            // The operator's first save frees the number (kept here)...
            QVERIFY(files::writeAtomic(path, "the operator's first"));
            passChangeTime(kept);
            put(kept, operators);
            // ...and the second save's new file is given it.
            QVERIFY(::rename(QFile::encodeName(kept).constData(), QFile::encodeName(path).constData()) == 0);
        }
        QCOMPARE(statOf(path).st_ino, theirs.st_ino);
        QCOMPARE(statOf(path).st_dev, theirs.st_dev);
        QString reason;
        QVERIFY(!writes.mayWrite(path, 12, &reason));
        QCOMPARE(reason, kExists);
        reason.clear();
        QVERIFY(!writes.write(path, "the caller's", &reason));
        QCOMPARE(reason, kExists);
        QCOMPARE(contentOf(path), operators);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"shared.zevo"});
    }

    // A new file, then the same caller's file again: replaced in place of
    // the earlier, counted once.
    void writesNewAndItsOwn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("party.m3u"));
        CallerWrites writes;
        QVERIFY(writes.mayWrite(path, 3));
        QVERIFY(writes.write(path, "one"));
        QCOMPARE(contentOf(path), QByteArray("one"));
        QVERIFY(writes.mayWrite(path, 5));
        QVERIFY(writes.write(path, "three"));
        QCOMPARE(contentOf(path), QByteArray("three"));
        QCOMPARE(writes.files(), 1);
        QCOMPARE(writes.bytes(), qint64(5));
        // A completed file a writer made itself.
        const QString exported = dir.filePath(QStringLiteral("Event 0001.avi"));
        put(exported, QByteArray(1000, 'x'));
        writes.wrote(exported);
        QCOMPARE(writes.files(), 2);
        QCOMPARE(writes.bytes(), qint64(1005));
        QVERIFY(writes.write(exported, "small"));
        QCOMPARE(writes.bytes(), qint64(10));
        // Its folder missing: the system's reason.
        QString reason;
        QVERIFY(!writes.write(dir.filePath(QStringLiteral("none/x.m3u")), "x", &reason));
        QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(ENOENT)));
    }

    // The last step gives the name only while nothing has it.
    void renamesWithoutReplacing()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("new"));
        const QString to = dir.filePath(QStringLiteral("taken"));
        put(from, "new");
        put(to, "taken meanwhile");
        int number = 0;
        QVERIFY(!files::renameWithoutReplacing(QFile::encodeName(from), QFile::encodeName(to), &number));
        QCOMPARE(number, EEXIST);
        QCOMPARE(contentOf(to), QByteArray("taken meanwhile"));
        QCOMPARE(contentOf(from), QByteArray("new"));
        const QString free = dir.filePath(QStringLiteral("free"));
        QVERIFY(files::renameWithoutReplacing(QFile::encodeName(from), QFile::encodeName(free), &number));
        QCOMPARE(contentOf(free), QByteArray("new"));
        QVERIFY(!QFile::exists(from));
    }

    void caps_data()
    {
        QTest::addColumn<int>("mostFiles");
        QTest::addColumn<qint64>("mostBytes");
        QTest::addColumn<QList<int>>("sizes");    // of files a.bin, b.bin, ... in turn
        QTest::addColumn<int>("refusedAt");       // the first refused, -1 for none
        QTest::addColumn<QString>("reason");
        QTest::newRow("files") << 3 << qint64(1000) << QList<int>{1, 1, 1, 1} << 3
                               << "callers on the network may leave at most 3 files in one run";
        QTest::newRow("bytes") << 10 << qint64(100) << QList<int>{60, 41} << 1
                               << "callers on the network may leave at most 100 bytes in one run";
        QTest::newRow("bytes to the last one") << 10 << qint64(100) << QList<int>{60, 40} << -1 << QString();
        QTest::newRow("2 GB") << 10 << CallerWrites::kMostBytes << QList<int>{10} << -1 << QString();
    }
    void caps()
    {
        QFETCH(int, mostFiles);
        QFETCH(qint64, mostBytes);
        QFETCH(QList<int>, sizes);
        QFETCH(int, refusedAt);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        CallerWrites writes(mostFiles, mostBytes);
        for (int i = 0; i < sizes.size(); ++i) {
            const QString path = dir.filePath(QStringLiteral("%1.bin").arg(QChar(u'a' + i)));
            QString why;
            const bool written = writes.write(path, QByteArray(sizes.at(i), 'x'), &why);
            QCOMPARE(written, i != refusedAt);
            if (!written) {
                QCOMPARE(why, reason);
                QVERIFY(!QFile::exists(path));
                QVERIFY(!writes.mayWrite(path, sizes.at(i)));
                // Their own file may still be written again, as large as before.
                const QString first = dir.filePath(QStringLiteral("a.bin"));
                QVERIFY(writes.write(first, QByteArray(sizes.first(), 'y')));
                QCOMPARE(contentOf(first), QByteArray(sizes.first(), 'y'));
            }
        }
        // A new run forgets them.
        writes.reset(1, 10);
        QCOMPARE(writes.files(), 0);
        QVERIFY(writes.mayWrite(dir.filePath(QStringLiteral("z.bin")), 10));
        QVERIFY(!writes.mayWrite(dir.filePath(QStringLiteral("z.bin")), 11));
    }

    // A folder to record in: theirs once made, never one that was there, and
    // what it holds counts in the bytes; a file is not written over it.
    void foldersOfTheirOwn()
    {
        QTemporaryDir dir;
        CallerWrites writes(3, 1000);
        const QString session = dir.filePath(QStringLiteral("Replay/mine"));
        QVERIFY(writes.makeFolder(session));
        QVERIFY(QFileInfo(session).isDir());
        QVERIFY(writes.madeFolder(session));
        QVERIFY(writes.makeFolder(session));
        QCOMPARE(writes.files(), 1);
        const QString show = dir.filePath(QStringLiteral("Replay/show"));
        QVERIFY(QDir().mkpath(show));
        QString reason;
        QVERIFY(!writes.makeFolder(show, &reason));
        QCOMPARE(reason, QStringLiteral("the folder exists, and a caller on the network records only in folders it made itself"));
        QVERIFY(!writes.madeFolder(show));
        QVERIFY(!writes.write(session, "x", &reason));
        QCOMPARE(reason, kExists);
        // A name that is a link to a folder, the operator's or none yet: never recorded into.
        for (const char* to : {"show", "later"}) {
            const QString linked = dir.filePath(QStringLiteral("Replay/linked-") + QLatin1String(to));
            QCOMPARE(::symlink(to, QFile::encodeName(linked).constData()), 0);
            QVERIFY(!writes.makeFolder(linked, &reason));
            QCOMPARE(reason, kIsLink);
            QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Replay/later"))));
        }
        QCOMPARE(writes.files(), 1);

        // What their recording adds changes the folder's times: still theirs.
        put(session + QStringLiteral("/camera 1.avi"), "frames");
        QVERIFY(QDir().mkpath(session + QStringLiteral("/camera 2")));
        QVERIFY(writes.madeFolder(session));
        QVERIFY(writes.makeFolder(session));
        // A folder made again in the place of theirs is not theirs.
        const QString again = dir.filePath(QStringLiteral("Replay/again"));
        QVERIFY(writes.makeFolder(again));
        passChangeTime(again);
        QVERIFY(QDir().rmdir(again));
        QVERIFY(QDir().mkdir(again));
        QVERIFY(!writes.madeFolder(again));
        QVERIFY(!writes.makeFolder(again, &reason));
        QCOMPARE(reason, QStringLiteral("the folder exists, and a caller on the network records only in folders it made itself"));

        QVERIFY(writes.holdInFolder(session, 900));
        QCOMPARE(writes.bytes(), qint64(900));
        QVERIFY(!writes.write(dir.filePath(QStringLiteral("shot.png")), QByteArray(101, 'x')));
        QVERIFY(!writes.holdInFolder(session, 1001, &reason));
        QCOMPARE(reason, QStringLiteral("callers on the network may leave at most 1000 bytes in one run"));
        // A folder that is not theirs is not counted.
        QVERIFY(writes.holdInFolder(show, 5000));
        QCOMPARE(writes.bytes(), qint64(1001));
    }

    // Each network leaves at most its part: a device that filled its part
    // is refused its next file, while another device writes; what one of
    // its files took comes back once the file is gone.
    void partsPerNetwork()
    {
        QTemporaryDir dir;
        CallerWrites writes(10, 1'000'000, 3, 400);
        QString reason;
        {
            const net::CallerOnThisThread deviceA(QStringLiteral("10.77.0.2"));
            for (int i = 0; i < 3; ++i)
                QVERIFY(writes.write(dir.filePath(QStringLiteral("a%1.zevo").arg(i)), QByteArray(10, 'a')));
            QVERIFY(!writes.write(dir.filePath(QStringLiteral("a3.zevo")), "a", &reason));
            QCOMPARE(reason, QStringLiteral("callers on the network may leave at most 10 files in one run, and one "
                                            "device at most 3 of them"));
            QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("a3.zevo"))));
            // Its own file again, as before.
            QVERIFY(writes.write(dir.filePath(QStringLiteral("a0.zevo")), QByteArray(20, 'b')));
        }
        {
            // Another device of the same LAN, and another address of A's
            // /64 is A's: one IPv6 device is its /64.
            const net::CallerOnThisThread deviceB(QStringLiteral("10.77.0.30"));
            QVERIFY(writes.write(dir.filePath(QStringLiteral("b0.zevo")), "b"));
            QVERIFY(!writes.write(dir.filePath(QStringLiteral("b1.zevo")), QByteArray(401, 'b'), &reason));
            QCOMPARE(reason, QStringLiteral("callers on the network may leave at most 1 MB in one run, and one device "
                                            "at most 400 bytes of it"));
        }
        {
            const net::CallerOnThisThread first(QStringLiteral("fd77::2"));
            for (int i = 0; i < 3; ++i)
                QVERIFY(writes.write(dir.filePath(QStringLiteral("v%1.zevo").arg(i)), "v"));
        }
        {
            const net::CallerOnThisThread sameSlash64(QStringLiteral("fd77::7:1"));
            QVERIFY(!writes.mayWrite(dir.filePath(QStringLiteral("v3.zevo")), 1));
        }
        QCOMPARE(writes.filesOf(net::callerNetwork(QStringLiteral("10.77.0.2"))), 3);
        // Gone: removed by the operator, or saved over by the operator.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("a1.zevo"))));
        passChangeTime(dir.filePath(QStringLiteral("a2.zevo")));
        put(dir.filePath(QStringLiteral("a2.zevo")), "the operator's own");
        const net::CallerOnThisThread deviceA(QStringLiteral("10.77.0.2"));
        QVERIFY(writes.write(dir.filePath(QStringLiteral("a3.zevo")), "a"));
        QVERIFY(writes.write(dir.filePath(QStringLiteral("a4.zevo")), "a"));
        QVERIFY(!writes.write(dir.filePath(QStringLiteral("a5.zevo")), "a"));
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("a2.zevo"))), QByteArray("the operator's own"));
        QCOMPARE(writes.filesOf(net::callerNetwork(QStringLiteral("10.77.0.2"))), 3);
    }

    // On a volume that keeps no birth time, a folder made again where
    // theirs was (the volume may give it their number) is theirs only while
    // it holds nothing but what their session told it holds.
    void foldersWithoutBirthTimes()
    {
        QTemporaryDir dir;
        CallerWrites writes(5, 1'000'000);
        writes.ignoreBirthTimesForTests();
        const QString session = dir.filePath(QStringLiteral("Replay/s1"));
        QVERIFY(writes.makeFolder(session));
        // Their session makes its files and tells what it holds.
        QVERIFY(QDir().mkpath(session + QStringLiteral("/data")));
        put(session + QStringLiteral("/2027-01-01 000000.log"), "events");
        put(session + QStringLiteral("/data/camera 1.avi"), "frames");
        QVERIFY(writes.holdInFolder(session, 12));
        QVERIFY(writes.madeFolder(session));
        // Its session closes; opened again, it is theirs.
        writes.closeFolder(session);
        QVERIFY(writes.madeFolder(session));
        QVERIFY(writes.makeFolder(session));
        writes.closeFolder(session);
        // Something it did not write makes it not theirs...
        put(session + QStringLiteral("/operator-notes.txt"), "mine");
        QVERIFY(!writes.madeFolder(session));
        QString reason;
        QVERIFY(!writes.makeFolder(session, &reason));
        QCOMPARE(reason, QStringLiteral("the folder exists, and a caller on the network records only in folders it made "
                                        "itself"));
        QVERIFY(QFile::remove(session + QStringLiteral("/operator-notes.txt")));
        QVERIFY(writes.madeFolder(session));
        // ... and so does a file of theirs the operator wrote over.
        passChangeTime(session + QStringLiteral("/data/camera 1.avi"));
        put(session + QStringLiteral("/data/camera 1.avi"), "other frames");
        QVERIFY(!writes.madeFolder(session));

        // The folder deleted and made again, by the operator, for its own
        // session: the same number or not, it is not theirs.
        const QString again = dir.filePath(QStringLiteral("Replay/s2"));
        QVERIFY(writes.makeFolder(again));
        put(again + QStringLiteral("/2027-01-01 000001.log"), "events");
        QVERIFY(writes.holdInFolder(again, 6));
        writes.closeFolder(again);
        const qint64 held = writes.bytes();
        QVERIFY(QDir(again).removeRecursively());
        QVERIFY(QDir().mkpath(again));
        put(again + QStringLiteral("/2027-01-01 000001.log"), "operator's events");
        put(again + QStringLiteral("/operator-notes.txt"), "mine");
        // The operator's session there tells what it holds, and closes: it
        // is still not theirs, nor counted.
        QVERIFY(writes.holdInFolder(again, 500));
        writes.closeFolder(again);
        QCOMPARE(writes.bytes(), held);
        QVERIFY(!writes.madeFolder(again));
        QVERIFY(!writes.makeFolder(again, &reason));
        QCOMPARE(QDir(again).entryList(QDir::Files).size(), 2);
    }

    // Writers on several threads at once pass the caps no more than one.
    void capsHoldForWritersAtOnce()
    {
        QTemporaryDir dir;
        CallerWrites writes(5, 1'000'000);
        std::atomic<int> written{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&writes, &written, &dir, t] {
                for (int i = 0; i < 4; ++i) {
                    if (writes.write(dir.filePath(QStringLiteral("%1-%2.png").arg(t).arg(i)), QByteArray(100, 'x')))
                        ++written;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(written.load(), 5);
        QCOMPARE(writes.files(), 5);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 5);
    }
};

QTEST_GUILESS_MAIN(CallerWritesTest)
#include "tst_callerwrites.moc"
