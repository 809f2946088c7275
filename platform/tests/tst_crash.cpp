/*
 * Tests the crash handler by letting copies of this same program crash, since a fatal signal would
 * end the test run itself. main sends a start with "--child" to runChild, which arms the handler
 * and brings on the crash. The tests start such a child with startChild, wait for it, and judge it
 * by its exit status and by the log it left in a temporary folder. The formatting of the crash
 * line and the signal names are checked directly, without a child.
 */
#include "platform/applog.h"
#include "platform/crash.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace tolv::platform;

namespace {

// Read through a volatile so the compiler cannot see the fault coming and
// turn it into a trap instruction.
volatile quintptr g_badAddress = 0x10;

// The write to address 0x10 raises SIGSEGV, and the tests look for that address in the log. Being
// neither zero nor a likely default, it shows that the real faulting address was reported.
[[noreturn]] void faultAtBadAddress()
{
    *reinterpret_cast<volatile int *>(g_badAddress) = 1;
    // Keeps the promise of noreturn should the write ever succeed; the child would then die of
    // SIGABRT and the tests expecting signal 11 would fail.
    std::abort();
}

// Called in the child only, so the limits of the test process stay as they are. The hard limit is
// lowered along with the soft one.
void noCoreDump()
{
    // A limit of one byte stops both core files and piped core handlers.
    const rlimit limit{1, 1};
    ::setrlimit(RLIMIT_CORE, &limit);
}

// Writes straight to the descriptor. Buffered output to a pipe could stay in the process while the
// handler blocks, and the waiting test would never see it.
void say(const char *text)
{
    (void)!::write(STDOUT_FILENO, text, std::strlen(text));
}

// The test binary runs itself with "--child <mode> ..." for every crash.
int runChild(int argc, char **argv)
{
    // Comes before every mode, so that no intended crash leaves a core file.
    noCoreDump();
    const std::string mode = argc > 2 ? argv[2] : "";
    // The argument counts include the program's name, "--child" and the mode, so 5 means two
    // further arguments. A wrong count falls through to the 100 at the end.
    if (mode == "segv" && argc == 5) {
        crash::installSignalHandler(argv[3], std::strcmp(argv[4], "1") == 0);
        faultAtBadAddress();
    }
    // No handler is installed here directly: the test expects applog::installIn to have done it.
    if (mode == "applog" && argc == 4) {
        applog::installIn(QString::fromLocal8Bit(argv[3]), QStringLiteral("crash child"));
        qWarning("about to crash");
        faultAtBadAddress();
    }
    if (mode == "raise" && argc == 5) {
        crash::installSignalHandler(argv[3], false);
        ::raise(std::atoi(argv[4]));
        // Reached only if the process survives the signal, so a 1 instead of 128 + signal tells
        // the test that the handler did not end it.
        return 1;
    }
    if (mode == "nested" && argc == 4) {
        crash::installSignalHandler(argv[3], false);
        say("armed\n");
        faultAtBadAddress(); // the handler blocks opening the FIFO
    }
    if (mode == "pathlimit") {
        // The same seven signals that the tests cover: SIGSEGV by a real fault, the others by
        // raise.
        const int handledSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
        auto handled = [&](bool expected) {
            for (int s : handledSignals) {
                // With a null second argument sigaction only reads the current action and changes
                // nothing.
                struct sigaction a {};
                ::sigaction(s, nullptr, &a);
                // The default action has neither flag, so both together mark the handler as
                // installed. All seven signals must agree: handled(false) holds only when none is
                // marked, handled(true) only when every one is.
                const bool ours = (a.sa_flags & SA_SIGINFO) && (a.sa_flags & SA_ONSTACK);
                if (ours != expected)
                    return false;
            }
            return true;
        };
        // The two refused paths must be tried before the accepted one, as that one leaves the
        // handlers in place and handled(false) could no longer hold.
        crash::installSignalHandler(nullptr, false);
        if (!handled(false))
            return 2;
        const std::string tooLong(1024, 'a');
        crash::installSignalHandler(tooLong.c_str(), false);
        if (!handled(false))
            return 3;
        // 1023 characters and the closing null make 1024 bytes, the longest path expected to be
        // taken.
        const std::string longest(1023, 'a');
        crash::installSignalHandler(longest.c_str(), false);
        if (!handled(true))
            return 4;
        return 0;
    }
    // An unknown mode or a wrong number of arguments. No mode returns this value, so a mistake in
    // starting the child is told apart from a failed check.
    return 100;
}

// An empty list when the file cannot be opened or is empty. Only the piece after the final newline
// is dropped: "a\nb\n" gives two lines, while a blank line in between stays and would fail the
// trace check.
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

// Both constants are pieces of regular expressions, not plain text, so brackets and dots in them
// are escaped. kReport follows the address only when the signal is passed on.
const QString kStamp = QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}");
const QString kReport = QStringLiteral(", crash report: core dump \\(see /proc/sys/kernel/core_pattern\\)");

// The index of the crash line, checked against `pattern`; the lines after
// it must be a symbolised back trace naming this executable.
int checkCrashAndTrace(const QStringList &lines, const QString &pattern)
{
    const QRegularExpression re(QLatin1Char('^') + pattern + QLatin1Char('$'));
    int at = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(QStringLiteral("[Crash]"))) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        qWarning("no crash line in %s", qPrintable(lines.join(QLatin1Char('\n'))));
        return -1;
    }
    if (!re.match(lines.at(at)).hasMatch()) {
        qWarning("crash line does not match: %s", qPrintable(lines.at(at)));
        return -1;
    }
    // Everything after the crash line counts as trace, so nothing else may follow it in the log.
    const QStringList trace = lines.mid(at + 1);
    static const QRegularExpression frame(QStringLiteral("\\[0x[0-9a-f]+\\]$"));
    int frames = 0;
    bool namesSelf = false;
    for (const QString &line : trace) {
        if (frame.match(line).hasMatch())
            ++frames;
        if (line.contains(QStringLiteral("tst_crash")))
            namesSelf = true;
    }
    // At least three frames, every line a frame ending in "[0x...]", and one naming this program.
    // With two lines before the crash line and five frames after it, the function returns 2; each
    // failure gives -1, which matches no expected index.
    if (frames < 3 || frames != trace.size() || !namesSelf) {
        qWarning("not a back trace: %s", qPrintable(trace.join(QLatin1Char('\n'))));
        return -1;
    }
    return at;
}

} // namespace

class TstCrash : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    // Returns without waiting. A child that could not be started shows up when the caller's wait
    // fails. The process belongs to the test object and is deleted with it.
    QProcess *startChild(const QStringList &args)
    {
        auto *p = new QProcess(this);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments(QStringList{QStringLiteral("--child")} + args);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start();
        return p;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void formatLine_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<int>("micros");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("signal");
        QTest::addColumn<quint64>("pc");
        QTest::addColumn<quint64>("address");
        QTest::addColumn<bool>("chain");
        QTest::addColumn<QString>("expected");

        // 15:00 UTC and nine hours make midnight of the next day, and 5000 microseconds become
        // .005.
        const QDateTime kstMidnight(QDate(2025, 3, 1), QTime(15, 0), Qt::UTC);
        QTest::newRow("new day in local time")
            << kstMidnight << 5000 << 9 * 3600 << SIGSEGV << quint64(0xDEADBEEF) << quint64(0) << false
            << "2025-03-02 00:00:00.005 [Crash] signal 11 (SIGSEGV) at 0x00000000DEADBEEF, address "
               "0x0000000000000000\n";
        // An hour before the epoch makes the local time negative, which must still give the right
        // date. 999999 microseconds stay .999, so the fraction is cut and not rounded up into the
        // next second.
        QTest::newRow("west of UTC goes back a day")
            << QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC) << 999999 << -3600 << SIGBUS
            << quint64(0xFFFFFFFFFFFFFFFFull) << quint64(0x7F0012345678ull) << false
            << QStringLiteral("1969-12-31 23:00:00.999 [Crash] signal %1 (SIGBUS) at 0xFFFFFFFFFFFFFFFF, address "
                              "0x00007F0012345678\n").arg(SIGBUS);
        QTest::newRow("leap day")
            << QDateTime(QDate(2024, 2, 29), QTime(12, 34, 56), Qt::UTC) << 789000 << 0 << SIGABRT << quint64(1)
            << quint64(2) << false
            << QStringLiteral("2024-02-29 12:34:56.789 [Crash] signal %1 (SIGABRT) at 0x0000000000000001, address "
                              "0x0000000000000002\n").arg(SIGABRT);
        // The year must widen to five digits rather than be cut to four.
        QTest::newRow("five digit year")
            << QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC) << 0 << 0 << SIGSYS << quint64(0) << quint64(0)
            << false
            << QStringLiteral("10000-01-01 00:00:00.000 [Crash] signal %1 (SIGSYS) at 0x0000000000000000, address "
                              "0x0000000000000000\n").arg(SIGSYS);
        // 99 has no name and prints as "?". This is the one row with chaining on, so the one that
        // expects the core dump note.
        QTest::newRow("unknown signal, chained")
            << QDateTime(QDate(2030, 12, 31), QTime(23, 59, 59), Qt::UTC) << 1000 << 0 << 99 << quint64(0xAB)
            << quint64(0) << true
            << "2030-12-31 23:59:59.001 [Crash] signal 99 (?) at 0x00000000000000AB, address 0x0000000000000000, "
               "crash report: core dump (see /proc/sys/kernel/core_pattern)\n";
    }
    void formatLine()
    {
        QFETCH(QDateTime, utc);
        QFETCH(int, micros);
        QFETCH(int, offset);
        QFETCH(int, signal);
        QFETCH(quint64, pc);
        QFETCH(quint64, address);
        QFETCH(bool, chain);
        QFETCH(QString, expected);
        char buffer[512];
        // Filled with a letter because a zeroed buffer would hide a missing closing null.
        std::memset(buffer, 'Z', sizeof buffer);
        const int n = crash::detail::formatCrashLine(buffer, utc.toSecsSinceEpoch(), micros, offset, signal, pc,
                                                     address, chain);
        QCOMPARE(n, int(std::strlen(buffer)));
        QCOMPARE(QString::fromLatin1(buffer, n), expected);
    }

    void signalNames_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("name");
        QTest::newRow("ill") << SIGILL << "SIGILL";
        QTest::newRow("trap") << SIGTRAP << "SIGTRAP";
        QTest::newRow("abrt") << SIGABRT << "SIGABRT";
        QTest::newRow("fpe") << SIGFPE << "SIGFPE";
        QTest::newRow("bus") << SIGBUS << "SIGBUS";
        QTest::newRow("segv") << SIGSEGV << "SIGSEGV";
        QTest::newRow("sys") << SIGSYS << "SIGSYS";
        // A real signal, but not one of those handled, so it has no name here.
        QTest::newRow("term") << SIGTERM << "?";
        QTest::newRow("zero") << 0 << "?";
    }
    void signalNames()
    {
        QFETCH(int, signal);
        QFETCH(QString, name);
        QCOMPARE(QString::fromLatin1(crash::detail::signalName(signal)), name);
    }

    // Without chaining: the line with the faulting address, the trace, and
    // exit status 128 + 11.
    void segvWithoutChainExits139()
    {
        const QString log = dir_.filePath(QStringLiteral("nochain.log"));
        QProcess *p = startChild({QStringLiteral("segv"), log, QStringLiteral("0")});
        QVERIFY(p->waitForFinished(30000));
        // A normal exit, as the handler ends the process itself instead of letting the signal kill
        // it.
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 139);
        QVERIFY(checkCrashAndTrace(readLines(log),
                                   kStamp + QStringLiteral(" \\[Crash\\] signal 11 \\(SIGSEGV\\) at 0x[0-9A-F]{16}, "
                                                           "address 0x0000000000000010")) == 0);
        // Only the code address is followed by a comma in this line, so this checks that it is not
        // zero.
        QVERIFY(!readLines(log).first().contains(QStringLiteral("0x0000000000000000,")));
    }

    // Through the application log: the crash line lands in the day's log
    // after the child's own lines, and the signal is passed on, so the
    // process dies of SIGSEGV.
    void applogChainsToDefaultAction()
    {
        const QString folder = dir_.filePath(QStringLiteral("logs"));
        QProcess *p = startChild({QStringLiteral("applog"), folder});
        QVERIFY(p->waitForFinished(30000));
        QCOMPARE(p->exitStatus(), QProcess::CrashExit);
        // For a process killed by a signal QProcess gives the bare signal number, not 128 more.
        QCOMPARE(p->exitCode(), SIGSEGV);

        const QStringList files = QDir(folder).entryList({QStringLiteral("ZEVO-*.log")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QStringList lines = readLines(QDir(folder).filePath(files.first()));
        // The start line, the warning, the crash line and at least one frame.
        QVERIFY(lines.size() > 3);
        QVERIFY(lines.at(0).endsWith(QStringLiteral(" [Start] crash child")));
        QVERIFY(lines.at(1).endsWith(QStringLiteral(" [Warning] about to crash")));
        QCOMPARE(checkCrashAndTrace(lines, kStamp + QStringLiteral(" \\[Crash\\] signal 11 \\(SIGSEGV\\) at "
                                                                   "0x[0-9A-F]{16}, address 0x0000000000000010")
                                               + kReport),
                 2);
    }

    // Every handled signal by its own number and name; a raised signal
    // carries no faulting address.
    void eachSignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("name");
        QTest::newRow("SIGILL") << SIGILL << "SIGILL";
        QTest::newRow("SIGTRAP") << SIGTRAP << "SIGTRAP";
        QTest::newRow("SIGABRT") << SIGABRT << "SIGABRT";
        QTest::newRow("SIGFPE") << SIGFPE << "SIGFPE";
        QTest::newRow("SIGBUS") << SIGBUS << "SIGBUS";
        QTest::newRow("SIGSYS") << SIGSYS << "SIGSYS";
    }
    void eachSignal()
    {
        QFETCH(int, signal);
        QFETCH(QString, name);
        // One log per signal, so the crash line is the first line of a new file and the expected
        // index is 0.
        const QString log = dir_.filePath(QStringLiteral("raise-%1.log").arg(signal));
        QProcess *p = startChild({QStringLiteral("raise"), log, QString::number(signal)});
        QVERIFY(p->waitForFinished(30000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        // SIGABRT, number 6, gives 134.
        QCOMPARE(p->exitCode(), 128 + signal);
        QCOMPARE(checkCrashAndTrace(readLines(log),
                                    kStamp + QStringLiteral(" \\[Crash\\] signal %1 \\(%2\\) at 0x[0-9A-F]{16}, "
                                                            "address 0x0000000000000000")
                                                 .arg(signal)
                                                 .arg(name)),
                 0);
    }

    // A second fatal signal while the handler is still busy (here: blocked
    // opening a FIFO nobody reads) ends the process at once with 128 + that
    // signal and writes nothing.
    void nestedSignalExitsAtOnce()
    {
        const QString fifo = dir_.filePath(QStringLiteral("nested.fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess *p = startChild({QStringLiteral("nested"), fifo});
        // The child says it is armed just before the fault; only then is it worth looking for the
        // handler's open call.
        QVERIFY(p->waitForReadyRead(30000));
        QCOMPARE(p->readAllStandardOutput(), QByteArray("armed\n"));

        // The first field is the number of the system call the process is blocked in. While it
        // runs, the field is a word, which toLong turns into 0 and so matches neither open call.
        const QString syscallFile = QStringLiteral("/proc/%1/syscall").arg(p->processId());
        auto inOpen = [&] {
            QFile f(syscallFile);
            if (!f.open(QIODevice::ReadOnly))
                return false;
            const long number = f.readAll().split(' ').value(0).toLong();
#ifdef SYS_open
            // Some architectures have only openat, hence the condition around this check.
            if (number == SYS_open)
                return true;
#endif
            return number == SYS_openat;
        };
        // The second signal must arrive while the handler is blocked. Sent earlier, SIGBUS could
        // be the first signal handled, and the test would not show what it is for.
        QTRY_VERIFY_WITH_TIMEOUT(inOpen(), 30000);

        QCOMPARE(::kill(pid_t(p->processId()), SIGBUS), 0);
        QVERIFY(p->waitForFinished(30000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        // 128 + SIGBUS rather than 139 shows that the second signal ended the process, not the
        // first.
        QCOMPARE(p->exitCode(), 128 + SIGBUS);
    }

    // A null path or one of 1024 bytes installs nothing; 1023 bytes do.
    void pathLimit()
    {
        QProcess *p = startChild({QStringLiteral("pathlimit")});
        QVERIFY(p->waitForFinished(30000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        // The exit code tells which check failed: 2 for the null path, 3 for 1024 bytes, 4 for
        // 1023.
        QCOMPARE(p->exitCode(), 0);
    }
};

int main(int argc, char **argv)
{
    // Decided before the application object exists, so a child runs without one. "--child" must be
    // the first argument; anything else goes to Qt's test runner.
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TstCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash.moc"
