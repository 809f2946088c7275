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
