// The process table of the sound capture: snapshots of a /proc-like folder
// made in the test (and of the live one), the top process of an application,
// the tree of a process with its limit, and the look-ups by name; the
// memory of a process's own, from status records made in the test and from
// this process's own.
#include "platform/loopbackcapture.h"
#include "platform/processtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv::platform;

namespace {

// A table from (pid, parent, path) rows.
struct Row {
    qint64 pid;
    qint64 parent;
    QString path;
};

ProcessTable table(const QList<Row>& rows)
{
    ProcessTable t;
    for (const Row& row : rows) {
        t.parents.insert(row.pid, row.parent);
        if (!row.path.isEmpty())
            t.paths.insert(row.pid, row.path);
    }
    return t;
}

} // namespace

class ProcessTableTest : public QObject {
    Q_OBJECT

private slots:
    void appNames_data();
    void appNames();
    void theTreeOfAChildlessProcessIsItself();
    void theTreeWalksBreadthFirst();
    void theTreeStopsAt4096();
    void theRootIsTheHighestAncestorOfTheSameExecutable();
    void theRootWalkEndsInACycle();
    void aSnapshotReadsStatAndExe();
    void theLiveTableHasThisProgram();
    void applicationsShownWithTheirDetail();
    void processMemory_data();
    void processMemory();
    void thisProcessMemoryGrowsWithWhatItTouches();
};

void ProcessTableTest::appNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("program") << "/usr/local/bin/ffplay"
                             << "ffplay";
    QTest::newRow("name with dots") << "/opt/Music.app/Contents/MacOS/Music"
                                    << "Music";
    QTest::newRow("bare name") << "pacat"
                               << "pacat";
    QTest::newRow("empty") << ""
                           << "";
}

void ProcessTableTest::appNames()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(appNameOf(path), name);
}

void ProcessTableTest::theTreeOfAChildlessProcessIsItself()
{
    const ProcessTable t = table({{10, 1, "/bin/a"}, {11, 1, "/bin/b"}});
    QCOMPARE(t.tree(10), QList<qint64>{10});
    // A process unknown to the table is its own tree too.
    QCOMPARE(t.tree(99), QList<qint64>{99});
}

void ProcessTableTest::theTreeWalksBreadthFirst()
{
    // 10 -> 20, 21; 20 -> 30; 30 -> 40; a process that is its own parent is
    // nobody's child.
    const ProcessTable t
        = table({{10, 1, ""}, {20, 10, ""}, {21, 10, ""}, {30, 20, ""}, {40, 30, ""}, {50, 50, ""}, {60, 2, ""}});
    QList<qint64> tree = t.tree(10);
    QCOMPARE(tree.size(), 5);
    QCOMPARE(tree.first(), qint64(10));
    QCOMPARE(QSet<qint64>(tree.begin() + 1, tree.begin() + 3), (QSet<qint64>{20, 21}));
    QCOMPARE(tree.mid(3), (QList<qint64>{30, 40}));
    QCOMPARE(t.tree(50), QList<qint64>{50});
}

void ProcessTableTest::theTreeStopsAt4096()
{
    QList<Row> rows{{2, 1, ""}};
    for (qint64 child = 100; child < 5100; ++child)
        rows.append({child, 2, ""});
    QCOMPARE(table(rows).tree(2).size(), 4096);
}

void ProcessTableTest::theRootIsTheHighestAncestorOfTheSameExecutable()
{
    const QString browser = QStringLiteral("/usr/lib/browser/browser");
    const ProcessTable t = table({{1, 0, "/sbin/init"},
                                  {5, 1, "/usr/bin/session"},
                                  {10, 5, browser},
                                  {20, 10, browser},
                                  {30, 20, browser},
                                  {40, 30, "/usr/bin/helper"},
                                  {50, 1, browser}});
    QCOMPARE(t.root(30), qint64(10));
    QCOMPARE(t.root(10), qint64(10));
    QCOMPARE(t.root(40), qint64(40));
    // Never up to a parent below 2.
    QCOMPARE(t.root(50), qint64(50));
    // Unknown path: the pid itself.
    QCOMPARE(t.root(77), qint64(77));
}

void ProcessTableTest::theRootWalkEndsInACycle()
{
    const ProcessTable t = table({{10, 11, "/bin/loop"}, {11, 10, "/bin/loop"}});
    // 64 steps from 10 end where they started.
    QCOMPARE(t.root(10), qint64(10));
}

void ProcessTableTest::aSnapshotReadsStatAndExe()
{
    QTemporaryDir proc;
    QVERIFY(proc.isValid());
    const auto process = [&](const QString& pid, const QByteArray& stat, const QString& exe) {
        QVERIFY(QDir(proc.path()).mkpath(pid));
        QFile file(proc.filePath(pid + QStringLiteral("/stat")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stat);
        file.close();
        if (!exe.isEmpty())
            QVERIFY(QFile::link(exe, proc.filePath(pid + QStringLiteral("/exe"))));
    };
    // A command name with spaces and parentheses; one without an exe link;
    // one whose executable was deleted; a folder that is not a process.
    process(QStringLiteral("123"), "123 (my (odd) prog) S 45 123 123 0 -1\n", QStringLiteral("/opt/tools/player"));
    process(QStringLiteral("124"), "124 (kworker) I 2 0 0 0 -1\n", QString());
    process(QStringLiteral("125"), "125 (gone) S 123 1 1\n", QStringLiteral("/opt/tools/old (deleted)"));
    process(QStringLiteral("self"), "1 (x) S 0\n", QStringLiteral("/bin/x"));

    const ProcessTable t = ProcessTable::snapshot(proc.path());
    QCOMPARE(t.parents, (QHash<qint64, qint64>{{123, 45}, {124, 2}, {125, 123}}));
    QCOMPARE(
        t.paths,
        (QHash<qint64, QString>{{123, QStringLiteral("/opt/tools/player")}, {125, QStringLiteral("/opt/tools/old")}}));
}

void ProcessTableTest::theLiveTableHasThisProgram()
{
    const qint64 self = currentProcessId();
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QCOMPARE(processExe(self), name);
    QCOMPARE(processExe(0), QString());
    const ProcessTable t = ProcessTable::snapshot();
    QCOMPARE(t.paths.value(self), QCoreApplication::applicationFilePath());
    QVERIFY(t.parents.contains(self));
    // By name, case ignored: a program under a name of this run's own (other
    // runs of this test may come and go meanwhile).
    QTemporaryDir dir;
    const QString probeName = QStringLiteral("zprobe%1").arg(self);
    const QString probe = dir.filePath(probeName);
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), probe));
    QProcess sleeper;
    sleeper.start(probe, {QStringLiteral("60")});
    QVERIFY(sleeper.waitForStarted());
    const auto end = qScopeGuard([&sleeper] {
        sleeper.kill();
        sleeper.waitForFinished();
    });
    QTRY_COMPARE(findProcessByExe(probeName.toUpper()), sleeper.processId());
    QCOMPARE(processExe(sleeper.processId()), probeName);
    QCOMPARE(findProcessByExe(QString()), qint64(0));
    QCOMPARE(findProcessByExe(QStringLiteral("no-such-program-zevo")), qint64(0));
}

void ProcessTableTest::applicationsShownWithTheirDetail()
{
    QCOMPARE((AudioApplication{7, QStringLiteral("Music"), QString()}).display(), QStringLiteral("Music"));
    QCOMPARE((AudioApplication{7, QStringLiteral("Music"), QStringLiteral("Live")}).display(),
             QStringLiteral("Music - Live"));
}

// A process's own memory is its resident anonymous and shared memory; its
// files' pages and what it only reserved do not count.
void ProcessTableTest::processMemory_data()
{
    QTest::addColumn<QByteArray>("status"); // empty: no record
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("anonymous and shared") << QByteArray("Name:\tx\nVmSize:\t 900000 kB\nVmRSS:\t 3000 kB\n"
                                                       "RssAnon:\t    1000 kB\nRssFile:\t    1500 kB\n"
                                                       "RssShmem:\t     500 kB\nVmData:\t  70000 kB\n")
                                          << qint64(1500 * 1024);
    QTest::newRow("files only") << QByteArray("RssAnon:\t0 kB\nRssFile:\t9000 kB\nRssShmem:\t0 kB\n") << qint64(0);
    QTest::newRow("a kernel thread's") << QByteArray("Name:\tkworker\nState:\tI (idle)\n") << qint64(0);
    QTest::newRow("no record") << QByteArray() << qint64(-1);
}

void ProcessTableTest::processMemory()
{
    QFETCH(QByteArray, status);
    QFETCH(qint64, bytes);
    QTemporaryDir proc;
    QVERIFY(QDir(proc.path()).mkpath(QStringLiteral("77")));
    if (!status.isEmpty()) {
        QFile file(proc.filePath(QStringLiteral("77/status")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(status);
    }
    QCOMPARE(tolv::platform::processMemory(77, proc.path()), bytes);
    QCOMPARE(tolv::platform::processMemory(0, proc.path()), qint64(-1));
}

void ProcessTableTest::thisProcessMemoryGrowsWithWhatItTouches()
{
    const qint64 before = tolv::platform::processMemory(currentProcessId());
    QVERIFY(before > 0);
    constexpr qsizetype kTouched = 64 * 1024 * 1024;
    QByteArray block(kTouched, 'x');
    const qint64 after = tolv::platform::processMemory(currentProcessId());
    QVERIFY2(after - before >= kTouched * 9 / 10, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    block.clear();
}

QTEST_GUILESS_MAIN(ProcessTableTest)
#include "tst_processtable.moc"
