#include "platform/applog.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtTest/QtTest>

#include <atomic>

using namespace tolv::platform;

namespace {

QDateTime g_now;
QDateTime fakeNow() { return g_now; }

QStringList g_seenByPrevious;
QtMessageHandler g_testHandler = nullptr;
std::atomic<bool> g_quiet{false};

// Stands in for whatever handler was there before the log; forwards to the
// test framework's own handler.
void previousHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_quiet)
        return;
    g_seenByPrevious << message;
    if (g_testHandler)
        g_testHandler(type, context, message);
}

QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old\n");
}

QStringList names(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

Q_LOGGING_CATEGORY(lcLibav, "tolv.libav")

} // namespace

class TstLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        g_testHandler = qInstallMessageHandler(previousHandler);
        applog::detail::setClock(fakeNow);
    }
    void cleanupTestCase() { applog::detail::setClock(nullptr); }

    // Must run first: nothing is installed yet.
    void beforeInstall()
    {
        QVERIFY(applog::folder().isEmpty());
        QVERIFY(applog::currentFile().isEmpty());
        qWarning("early message before the log exists");
    }

    void messageText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QString>("expected");
        QTest::newRow("debug default") << int(QtDebugMsg) << QByteArray("default") << "[Debug] text";
        QTest::newRow("warning libav") << int(QtWarningMsg) << QByteArray("tolv.libav") << "[Warning] tolv.libav: text";
        QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray("default") << "[Critical] text";
        QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("tolv.stream.in") << "[Fatal] tolv.stream.in: text";
        QTest::newRow("info default") << int(QtInfoMsg) << QByteArray("default") << "[Info] text";
        QTest::newRow("no category") << int(QtInfoMsg) << QByteArray() << "[Info] text";
        QTest::newRow("unknown type") << 9 << QByteArray("default") << "[?] text";
        QTest::newRow("negative type") << -1 << QByteArray("x") << "[?] x: text";
    }
    void messageText()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, category);
        QFETCH(QString, expected);
        const char *cat = category.isNull() ? nullptr : category.constData();
        QCOMPARE(applog::detail::messageText(QtMsgType(type), cat, QStringLiteral("text")), expected);
    }

    // Twenty days of logs, the 1st to the 20th, and an install on the 21st:
    // the 1st to the 6th go, the 21st is added, 15 remain.
    void installPrunesOldFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (int day = 1; day <= 20; ++day)
            touch(dir.filePath(QStringLiteral("ZEVO-202503%1.log").arg(day, 2, 10, QLatin1Char('0'))));
        for (int n = 1; n <= 12; ++n)
            touch(dir.filePath(QStringLiteral("ZEVO-2025-%1.dmp").arg(n, 2, 10, QLatin1Char('0'))));
        touch(dir.filePath(QStringLiteral("other.log")));
        touch(dir.filePath(QStringLiteral("ZEVO-notes.txt")));

        g_now = QDateTime(QDate(2025, 3, 21), QTime(10, 0, 0, 5));
        applog::installIn(dir.path(), QStringLiteral("ZEVO 0.1 test"));

        const QStringList logs = names(dir.path(), QStringLiteral("ZEVO-*.log"));
        QCOMPARE(logs.size(), 15);
        QCOMPARE(logs.first(), QStringLiteral("ZEVO-20250307.log"));
        QCOMPARE(logs.last(), QStringLiteral("ZEVO-20250321.log"));
        const QStringList dumps = names(dir.path(), QStringLiteral("ZEVO-*.dmp"));
        QCOMPARE(dumps.size(), 10);
        QCOMPARE(dumps.first(), QStringLiteral("ZEVO-2025-03.dmp"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("other.log"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("ZEVO-notes.txt"))));

        QCOMPARE(applog::folder(), dir.path());
        QCOMPARE(applog::currentFile(), dir.filePath(QStringLiteral("ZEVO-20250321.log")));
        const QStringList lines = readLines(applog::currentFile());
        QCOMPARE(lines, QStringList{QStringLiteral("2025-03-21 10:00:00.005 [Start] ZEVO 0.1 test")});
    }

    // A second start on a day whose file exists, with 14 logs: nothing is
    // deleted and the start line goes to the end of the existing file.
    void secondStartSameDay()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (int day = 8; day <= 21; ++day)
            touch(dir.filePath(QStringLiteral("ZEVO-202503%1.log").arg(day, 2, 10, QLatin1Char('0'))));
        g_now = QDateTime(QDate(2025, 3, 21), QTime(18, 30, 1, 250));
        applog::installIn(dir.path(), QStringLiteral("again"));
        QCOMPARE(names(dir.path(), QStringLiteral("ZEVO-*.log")).size(), 14);
        QCOMPARE(readLines(applog::currentFile()),
                 (QStringList{QStringLiteral("old"), QStringLiteral("2025-03-21 18:30:01.250 [Start] again")}));
    }

    void messagesReachFileAndPreviousHandler()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        g_now = QDateTime(QDate(2025, 4, 2), QTime(9, 8, 7, 6));
        applog::installIn(dir.path(), QStringLiteral("lines"));
        g_seenByPrevious.clear();

        qInfo("plain info %d", 42);
        qCWarning(lcLibav) << "decoder stalled";
        qDebug("debug with ümlaut 한국어");
        qCritical("critical");

        const QStringList lines = readLines(applog::currentFile());
        QCOMPARE(lines, (QStringList{
                            QStringLiteral("2025-04-02 09:08:07.006 [Start] lines"),
                            QStringLiteral("2025-04-02 09:08:07.006 [Info] plain info 42"),
                            QStringLiteral("2025-04-02 09:08:07.006 [Warning] tolv.libav: decoder stalled"),
                            QStringLiteral("2025-04-02 09:08:07.006 [Debug] debug with ümlaut 한국어"),
                            QStringLiteral("2025-04-02 09:08:07.006 [Critical] critical"),
                        }));
        QCOMPARE(g_seenByPrevious, (QStringList{QStringLiteral("plain info 42"), QStringLiteral("decoder stalled"),
                                                QStringLiteral("debug with ümlaut 한국어"), QStringLiteral("critical")}));

        // The message from before the first install was never written.
        for (const QString &line : lines)
            QVERIFY(!line.contains(QStringLiteral("early message")));
    }

    // The day in the file name is the day of install; a line after midnight
    // carries the new date in its stamp but stays in the start day's file.
    void runPastMidnight()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        g_now = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 0));
        applog::installIn(dir.path(), QStringLiteral("late"));
        g_now = QDateTime(QDate(2026, 1, 1), QTime(0, 1, 0));
        qInfo("after midnight");
        QCOMPARE(names(dir.path(), QStringLiteral("*")), QStringList{QStringLiteral("ZEVO-20251231.log")});
        QCOMPARE(readLines(applog::currentFile()).last(),
                 QStringLiteral("2026-01-01 00:01:00.000 [Info] after midnight"));
    }

    // Lines from many threads at once arrive whole, none lost.
    // Lines that come in floods: the first of each text in a window is
    // written, its repeats counted and written once the window ended; more
    // texts than the window takes are counted together. Each step is
    // "<ms> <text>" (take) or "<ms>" (flush); written is every line the
    // steps gave, in order.
    void repeats_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("written");
        const QString window = QString::number(applog::Repeats::kWindowMs);
        QTest::newRow("one text repeated") << QStringList{"0 a", "10 a", "20 a", window}
                                           << QStringList{"a", "a (and 2 more like it in 60 s)"};
        QTest::newRow("nothing before the window ends")
            << QStringList{"0 a", "5 a", QString::number(applog::Repeats::kWindowMs - 1)} << QStringList{"a"};
        QTest::newRow("a repeat after the window starts the next")
            << QStringList{"0 a", "10 a", window + " a", window + " a"}
            << QStringList{"a", "a (and 1 more like it in 60 s)", "a"};
        QTest::newRow("texts once each: no counts") << QStringList{"0 a", "1 b", "2 c", window}
                                                    << QStringList{"a", "b", "c"};
        QTest::newRow("a quiet while: a window of its own")
            << QStringList{"0 a", "70000 a", "70001 b", "70002 b", "130002"}
            << QStringList{"a", "a", "b", "b (and 1 more like it in 61 s)"};
        QTest::newRow("counts in the order of the texts")
            << QStringList{"0 b", "1 a", "2 a", "3 b", "4 b", window}
            << QStringList{"b", "a", "b (and 2 more like it in 60 s)", "a (and 1 more like it in 60 s)"};

        // More different texts than a window takes: the first are written,
        // the rest (and their repeats) counted together.
        QStringList many;
        QStringList manyWritten;
        const int most = applog::Repeats::kMostTexts;
        for (int i = 0; i < most + 7; ++i) {
            many << QStringLiteral("%1 t%2").arg(i).arg(i) << QStringLiteral("%1 t%2").arg(i).arg(i);
            if (i < most)
                manyWritten << QStringLiteral("t%1").arg(i);
        }
        many << window;
        for (int i = 0; i < most; ++i)
            manyWritten << QStringLiteral("t%1 (and 1 more like it in 60 s)").arg(i);
        manyWritten << QStringLiteral("and 14 more of other texts, not written, in 60 s");
        QTest::newRow("more texts than a window takes") << many << manyWritten;
    }
    void repeats()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, written);
        applog::Repeats repeats;
        QStringList out;
        for (const QString &step : std::as_const(steps)) {
            const qsizetype blank = step.indexOf(QLatin1Char(' '));
            const qint64 at = step.left(blank).toLongLong();
            out << (blank < 0 ? repeats.flush(at) : repeats.take(step.mid(blank + 1), at));
        }
        QCOMPARE(out, written);
    }

    // A flood of long texts, each different, repeated without end, costs a
    // window at most 2 * kMostTexts + 1 lines of at most kMostChars (and
    // the count's words); what is left to say is due once the window ends.
    void repeatsCostLittle()
    {
        applog::Repeats repeats;
        QCOMPARE(repeats.dueMs(), qint64(-1));
        QCOMPARE(repeats.take(QStringLiteral("once"), 1000), QStringList{"once"});
        QCOMPARE(repeats.dueMs(), qint64(-1));
        QVERIFY(repeats.take(QStringLiteral("once"), 1001).isEmpty());
        QCOMPARE(repeats.dueMs(), 1000 + applog::Repeats::kWindowMs);

        QStringList lines;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 5000; ++i)
                lines << repeats.take(QString(20000, QLatin1Char('x')) + QString::number(i % 500), 1002 + round);
        }
        QCOMPARE(lines.size(), 1);
        for (const QString &line : std::as_const(lines)) {
            QCOMPARE(line.size(), applog::Repeats::kMostChars);
            QVERIFY(line.endsWith(QChar(0x2026)));
        }
        // All 500 texts cut the same: one text, repeated.
        const QStringList ended = repeats.flush(1000 + applog::Repeats::kWindowMs);
        QCOMPARE(ended.size(), 2);
        QVERIFY2(ended.at(1).endsWith(QStringLiteral(" (and 14999 more like it in 60 s)")), qPrintable(ended.at(1)));
        QVERIFY(ended.at(1).size() <= applog::Repeats::kMostChars + 40);
        QCOMPARE(repeats.dueMs(), qint64(-1));
        QVERIFY(repeats.flush(1000 + 10 * applog::Repeats::kWindowMs).isEmpty());

        // Different short texts without end: the window's lines stay few.
        qsizetype written = 0;
        for (int i = 0; i < 100000; ++i)
            written += repeats.take(QStringLiteral("text %1").arg(i), 2000000).size();
        written += repeats.flush(2000000 + applog::Repeats::kWindowMs).size();
        QCOMPARE(written, qsizetype(applog::Repeats::kMostTexts + 1));
    }

    void concurrentLinesDoNotInterleave()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        g_now = QDateTime(QDate(2025, 5, 5), QTime(5, 5, 5));
        applog::installIn(dir.path(), QStringLiteral("threads"));
        g_quiet = true; // the flood goes to the file only
        constexpr int kThreads = 8;
        constexpr int kLines = 200;
        QList<QThread *> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads << QThread::create([t] {
                const QString pad(300, QLatin1Char('x'));
                for (int i = 0; i < kLines; ++i)
                    qDebug("thread %d line %d %s", t, i, qPrintable(pad));
            });
        }
        for (QThread *thread : threads)
            thread->start();
        for (QThread *thread : threads) {
            thread->wait();
            delete thread;
        }
        g_quiet = false;

        const QStringList lines = readLines(applog::currentFile());
        QCOMPARE(lines.size(), 1 + kThreads * kLines);
        static const QRegularExpression whole(
            QStringLiteral("^2025-05-05 05:05:05\\.000 \\[Debug\\] thread \\d line \\d+ x{300}$"));
        QSet<QString> seen;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QVERIFY2(whole.match(lines.at(i)).hasMatch(), qPrintable(lines.at(i).left(80)));
            seen.insert(lines.at(i).section(QLatin1Char(' '), 3, 6));
        }
        QCOMPARE(seen.size(), kThreads * kLines);
    }
};

QTEST_GUILESS_MAIN(TstLog)
#include "tst_log.moc"
