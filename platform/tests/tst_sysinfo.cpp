/*
 * Checks the readers and setters of the platform layer by feeding fixed text and fixture
 * directories to the parsers, and by calling the live functions and asking the kernel or the
 * allocator what changed. Qt Test runs the private slots in order within one process, and a slot
 * with a `_data` partner runs once for each row that partner adds. Nice values, scheduling class,
 * timer slack, environment and allocator settings therefore outlive a slot. Slots that change them
 * put them back, or do the work in a worker thread or a forked child whose state ends with it.
 */
#include "platform/sysinfo.h"

#include "platform/lowpriority.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtTest/QtTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <thread>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tolv::platform;

// Lets a list of readings travel through a test data column, which stores its values as QVariant.
// The macro specialises a global Qt template, so it stands outside any namespace, after the using
// line that makes the bare name visible.
Q_DECLARE_METATYPE(CpuReading)

namespace {

// Creates the parent directories too, so a fixture needs only its leaf paths. A failed check
// returns from this helper alone: the test is marked failed, but its caller carries on with the
// next line. The file is flushed and closed when `f` goes out of scope, so a reader called
// afterwards sees the whole content.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Ticks and seconds are running totals, as a monitor would read them, so a percentage comes only
// from the difference between two of these.
CpuReading reading(quint64 busy, quint64 total, double process, double wall, int cpus)
{
    CpuReading r;
    r.ok = true;
    r.busyTicks = busy;
    r.totalTicks = total;
    r.processSeconds = process;
    r.wallSeconds = wall;
    r.cpus = cpus;
    return r;
}

// Relies on a default-made reading having `ok` false, which is how the monitor is told that a
// reading could not be taken.
CpuReading failed()
{
    return CpuReading{};
}

// Every step here needs nice 0 on the way back, which only a privileged
// process or one already at 0 can always set.
bool canSetNormalNice()
{
    // -1 is a valid nice value as well as the error return of getpriority, so errno is cleared
    // first and decides which one it was.
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, 0);
    return ::geteuid() == 0 || (errno == 0 && nice <= 0);
}

} // namespace

class TstSysinfo : public QObject
{
    Q_OBJECT

private slots:
    void parseProcStat_data()
    {
        // The column names must match the names fetched in the test, and every row must supply its
        // values in this order and with these types.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<quint64>("busy");
        QTest::addColumn<quint64>("total");
        // user nice system idle iowait irq softirq steal guest guest_nice
        QTest::newRow("full line")
            << QByteArray("cpu  10132153 290696 3084719 46828483 16683 0 25195 99 175628 0\n"
                          "cpu0 1393280 32966 572056 13343292 6130 0 17875 0 23933 0\n"
                          "intr 199292 0 0\nctxt 123\n")
            << true << quint64(10132153 + 290696 + 3084719 + 25195)
            << quint64(10132153 + 290696 + 3084719 + 25195 + 46828483 + 16683);
        // With only user, nice, system and idle given, busy is 1 + 2 + 3 = 6 and idle brings the
        // total to 10. In the full line above, iowait counts as idle, steal (99) is in neither
        // sum, and guest (175628) is not added because the kernel already counts it within user.
        QTest::newRow("four fields") << QByteArray("cpu 1 2 3 4\n") << true << quint64(6) << quint64(10);
        QTest::newRow("cpu line not first") << QByteArray("btime 5\ncpu 10 0 10 80 0 0 0\n") << true << quint64(20)
                                            << quint64(100);
        QTest::newRow("too few fields") << QByteArray("cpu 1 2 3\n") << false << quint64(0) << quint64(0);
        QTest::newRow("not a number") << QByteArray("cpu 1 x 3 4\n") << false << quint64(0) << quint64(0);
        // The label must be exactly "cpu": per-processor lines are not summed up in place of the
        // missing total.
        QTest::newRow("only per-cpu lines") << QByteArray("cpu0 1 2 3 4\ncpu1 1 2 3 4\n") << false << quint64(0)
                                            << quint64(0);
        QTest::newRow("empty") << QByteArray() << false << quint64(0) << quint64(0);
    }
    void parseProcStat()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(quint64, busy);
        QFETCH(quint64, total);
        quint64 gotBusy = 0;
        quint64 gotTotal = 0;
        QCOMPARE(sysinfo::detail::parseProcStat(text, &gotBusy, &gotTotal), ok);
        // The outputs are compared only after a successful parse, so nothing is promised here
        // about what they hold after a failed one.
        if (ok) {
            QCOMPARE(gotBusy, busy);
            QCOMPARE(gotTotal, total);
        }
    }

    void cpuSamples_data()
    {
        QTest::addColumn<QList<CpuReading>>("readings");
        QTest::addColumn<double>("process");
        QTest::addColumn<double>("system");
        QTest::newRow("first sample is the baseline") << QList<CpuReading>{reading(100, 1000, 5, 1000, 8)} << 0.0
                                                      << 0.0;
        // The process used 2 s of CPU in 1 s of wall time on 8 CPUs, 2 / (1 x 8) = 25%. The system
        // had 500 busy ticks out of 1000, 50%.
        QTest::newRow("2 of 8 CPUs busy")
            << QList<CpuReading>{reading(100, 1000, 10, 1000, 8), reading(600, 2000, 12, 1001, 8)} << 25.0 << 50.0;
        // The process gained 1 s of CPU here while the wall clock stood still, so this row guards
        // the division by zero elapsed time as well as by zero ticks.
        QTest::newRow("no time between samples")
            << QList<CpuReading>{reading(100, 1000, 10, 1000, 8), reading(100, 1000, 11, 1000, 8)} << 0.0 << 0.0;
        // The third reading is measured against the first: 2 s of CPU over 2 s of wall time on 4
        // CPUs is 25%, and 250 of 1000 ticks is 25%. Had the failed reading replaced the baseline,
        // the result would be 0 or nonsense.
        QTest::newRow("failed reading keeps the baseline")
            << QList<CpuReading>{reading(0, 1000, 10, 1000, 4), failed(), reading(250, 2000, 12, 1002, 4)} << 25.0
            << 25.0;
        // Uncapped, these would be 3 s in 1 s on one CPU, 300%, and 5000 busy ticks in 1000, 500%.
        QTest::newRow("capped at 100")
            << QList<CpuReading>{reading(0, 1000, 0, 1000, 1), reading(5000, 2000, 3, 1001, 1)} << 100.0 << 100.0;
        QTest::newRow("process time going back reads 0")
            << QList<CpuReading>{reading(0, 1000, 10, 1000, 2), reading(0, 2000, 9, 1001, 2)} << 0.0 << 0.0;
        // A count of 0 would otherwise be a divisor; taken as one CPU, 0.5 s in 1 s is 50%.
        QTest::newRow("no CPU count counts as one")
            << QList<CpuReading>{reading(0, 1000, 0, 1000, 0), reading(0, 2000, 0.5, 1001, 0)} << 50.0 << 0.0;
    }
    void cpuSamples()
    {
        QFETCH(QList<CpuReading>, readings);
        QFETCH(double, process);
        QFETCH(double, system);
        CpuMonitor monitor;
        CpuSample last;
        // One monitor takes all the readings because it carries the baseline from call to call;
        // only the last result is compared.
        for (const CpuReading &r : readings)
            last = monitor.sampleFrom(r);
        QCOMPARE(last.processPercent, process);
        QCOMPARE(last.systemPercent, system);
    }

    void sampleTellsItsCpuCount()
    {
        // The process share is of this many CPUs: share x count = cores busy.
        CpuMonitor monitor;
        monitor.sampleFrom(reading(0, 1000, 0, 1000, 8));
        // 3 s of CPU in 1 s on 8 CPUs is 37.5%, and 0.375 x 8 gives the 3 cores back.
        const CpuSample s = monitor.sampleFrom(reading(0, 2000, 3, 1001, 8));
        QCOMPARE(s.cpus, 8);
        QCOMPARE(s.processPercent / 100.0 * s.cpus, 3.0);
    }

    void processorName_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("name");
        // The first match wins over the second processor's name, and the spaces around the value
        // are trimmed.
        QTest::newRow("first processor's name")
            << QByteArray("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t:  Intel(R) Xeon(R) CPU @ 2.20GHz \n"
                          "processor\t: 1\nmodel name\t: other\n")
            << QStringLiteral("Intel(R) Xeon(R) CPU @ 2.20GHz");
        QTest::newRow("no model name") << QByteArray("processor\t: 0\nHardware\t: BCM2835\n") << QString();
        // The whole key before the colon has to match, since "model" is a separate field of the
        // same listing and holds a number.
        QTest::newRow("model alone is not the name") << QByteArray("model\t\t: 85\n") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void processorName()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, name);
        QCOMPARE(sysinfo::detail::processorNameIn(text), name);
    }

    void residentPages_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("pages");
        // The second field is the resident size, in pages rather than bytes. -1 stands for
        // unreadable, which keeps it apart from a true count of 0.
        QTest::newRow("statm line") << QByteArray("1052 318 249 2 0 190 0\n") << qint64(318);
        QTest::newRow("one field") << QByteArray("1052\n") << qint64(-1);
        QTest::newRow("not a number") << QByteArray("1052 x 249\n") << qint64(-1);
        QTest::newRow("empty") << QByteArray() << qint64(-1);
    }
    void residentPages()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, pages);
        QCOMPARE(sysinfo::detail::residentPagesIn(text), pages);
    }

    void liveProcessReadings()
    {
        // This process has memory and has used some CPU time on this thread.
        QVERIFY(sysinfo::residentBytes() > 0);
        // Volatile keeps the compiler from dropping a loop whose result nobody uses, so that some
        // CPU time is really spent.
        volatile double sink = 0;
        for (int i = 0; i < 200000; ++i)
            sink = sink + i;
        QVERIFY(sysinfo::threadCpuMs() > 0.0);
    }

    void failedFirstReadingGivesZero()
    {
        CpuMonitor monitor;
        const CpuSample s = monitor.sampleFrom(failed());
        QCOMPARE(s.processPercent, 0.0);
        QCOMPARE(s.systemPercent, 0.0);
        // The next good reading is only the baseline.
        QCOMPARE(monitor.sampleFrom(reading(10, 100, 1, 10, 1)).systemPercent, 0.0);
    }

    void liveSamples()
    {
        CpuMonitor monitor;
        // The first sample has nothing to be compared with, so it reads 0 for both shares and only
        // sets the baseline for the second.
        const CpuSample first = monitor.sample();
        QCOMPARE(first.processPercent, 0.0);
        QCOMPARE(first.systemPercent, 0.0);
        volatile double sink = 0;
        for (int i = 0; i < 2000000; ++i)
            sink = sink + i;
        const CpuSample second = monitor.sample();
        // Only the range is checked, as the true load depends on the machine and on how much time
        // passed between the samples.
        QVERIFY(second.processPercent >= 0 && second.processPercent <= 100);
        QVERIFY(second.systemPercent >= 0 && second.systemPercent <= 100);
    }

    void processNamesFromFixture()
    {
        QTemporaryDir proc;
        QVERIFY(proc.isValid());
        // Makes a process directory whose `exe` is a symbolic link. The target need not exist,
        // because the name is taken from the link's text.
        auto link = [&](const QString &pid, const QString &target) {
            QDir().mkpath(proc.filePath(pid));
            QVERIFY(QFile::link(target, proc.filePath(pid + QStringLiteral("/exe"))));
        };
        link(QStringLiteral("31"), QStringLiteral("/usr/bin/bash"));
        link(QStringLiteral("1"), QStringLiteral("/sbin/init"));
        link(QStringLiteral("30"), QStringLiteral("/usr/bin/bash"));
        // The kernel adds " (deleted)" to the link when the running executable has been removed or
        // replaced; the expected name is without it.
        link(QStringLiteral("3"), QStringLiteral("/opt/zevo/bin/ZEVO (deleted)"));
        // An entry with no `exe` link falls back to its `comm` text, with the newline removed.
        writeFile(proc.filePath(QStringLiteral("20/comm")), "kthreadd\n");
        writeFile(proc.filePath(QStringLiteral("100/comm")), "a-very-long-name-cut-by-the-kernel-at-sixteen\n");
        QDir().mkpath(proc.filePath(QStringLiteral("25"))); // neither path nor name: left out
        // Process 0, names that are not numbers and plain files must all be skipped, even where a
        // readable `comm` is present.
        QDir().mkpath(proc.filePath(QStringLiteral("0")));
        writeFile(proc.filePath(QStringLiteral("0/comm")), "zero\n");
        writeFile(proc.filePath(QStringLiteral("self/comm")), "self\n");
        writeFile(proc.filePath(QStringLiteral("stat")), "cpu 1 2 3 4\n");

        // The order is by process number as a number: 1, 3, 20, 30, 31, 100. Sorted as text, 100
        // would come right after 1. Two processes with the same name both stay in the list, and
        // the long name is cut to 32 characters.
        QCOMPARE(sysinfo::detail::processNamesIn(proc.path()),
                 (QStringList{QStringLiteral("init"), QStringLiteral("ZEVO"), QStringLiteral("kthreadd"),
                              QStringLiteral("bash"), QStringLiteral("bash"),
                              QStringLiteral("a-very-long-name-cut-by-the-kernel-at-sixteen").left(32)}));
    }

    void liveProcessNamesIncludeThisTest()
    {
        QVERIFY(sysinfo::runningProcessNames().contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    }

    void powerSource_data()
    {
        // Each supply: "name:type:online:status:scope"; an empty field writes no file.
        QTest::addColumn<QStringList>("supplies");
        QTest::addColumn<int>("expected");
        QTest::newRow("no supplies") << QStringList{} << int(sysinfo::PowerSource::Unknown);
        QTest::newRow("desktop mains") << QStringList{QStringLiteral("AC:Mains:1::")} << int(sysinfo::PowerSource::Mains);
        QTest::newRow("laptop unplugged")
            << QStringList{QStringLiteral("AC:Mains:0::"), QStringLiteral("BAT0:Battery::Discharging:System")}
            << int(sysinfo::PowerSource::Battery);
        QTest::newRow("laptop charging")
            << QStringList{QStringLiteral("AC:Mains:1::"), QStringLiteral("BAT0:Battery::Charging:")}
            << int(sysinfo::PowerSource::Mains);
        // An online supply of type USB counts as mains, and it outweighs a battery that reports
        // discharging.
        QTest::newRow("USB-C charger")
            << QStringList{QStringLiteral("ucsi-source-psy-1:USB:1::"), QStringLiteral("BAT1:Battery::Discharging:")}
            << int(sysinfo::PowerSource::Mains);
        QTest::newRow("battery full, no adapter entry")
            << QStringList{QStringLiteral("BAT0:Battery::Full:")} << int(sysinfo::PowerSource::Mains);
        // Scope "Device" marks the battery of a peripheral, which says nothing about what powers
        // the computer.
        QTest::newRow("only a mouse battery")
            << QStringList{QStringLiteral("hidpp_battery_0:Battery::Discharging:Device")}
            << int(sysinfo::PowerSource::Unknown);
        QTest::newRow("UPS") << QStringList{QStringLiteral("ups0:UPS:::")} << int(sysinfo::PowerSource::Mains);
        // An offline adapter alone does not prove battery power; that takes a system battery that
        // is discharging, as in the unplugged laptop row.
        QTest::newRow("adapter offline, nothing else")
            << QStringList{QStringLiteral("AC:Mains:0::")} << int(sysinfo::PowerSource::Unknown);
    }
    void powerSource()
    {
        QFETCH(QStringList, supplies);
        QFETCH(int, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        static const char *const files[] = {"type", "online", "status", "scope"};
        for (const QString &supply : supplies) {
            // Empty parts are kept, so each row needs all four colons to give five parts.
            // "AC:Mains:1::" splits into AC, Mains, 1 and two empty parts, and writes only `type`
            // and `online`.
            const QStringList f = supply.split(QLatin1Char(':'));
            for (int i = 0; i < 4; ++i) {
                if (!f.at(i + 1).isEmpty())
                    writeFile(dir.filePath(f.at(0) + QLatin1Char('/') + QLatin1String(files[i])),
                              f.at(i + 1).toUtf8() + '\n');
            }
        }
        QCOMPARE(int(sysinfo::detail::powerSourceIn(dir.path())), expected);
        // A directory that does not exist gives the same answer as an empty one.
        QCOMPARE(int(sysinfo::detail::powerSourceIn(dir.filePath(QStringLiteral("missing")))),
                 int(sysinfo::PowerSource::Unknown));
    }

    void unknownPriorityWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("Highest") << "Highest";
        QTest::newRow("high") << "high";
        QTest::newRow("normal") << "normal";
        QTest::newRow("empty") << "";
        // Words are matched exactly: neither case nor surrounding spaces are forgiven.
        QTest::newRow("padded") << " Normal";
    }
    void unknownPriorityWords()
    {
        QFETCH(QString, word);
        // Starts from BelowNormal, not Normal, so that an unknown word quietly treated as Normal
        // would show up as a lost `utilityQos`. A false return is accepted only where this process
        // may not set nice 0.
        QVERIFY(sysinfo::setProcessPriority(QStringLiteral("BelowNormal")) || !canSetNormalNice());
        const sysinfo::PriorityState before = sysinfo::priorityState();
        const quint64 token = sysinfo::detail::heldActivity();
        QVERIFY(!sysinfo::setProcessPriority(word));
        const sysinfo::PriorityState after = sysinfo::priorityState();
        QCOMPARE(after.utilityQos, before.utilityQos);
        QVERIFY(after.utilityQos);
        QCOMPARE(sysinfo::detail::heldActivity(), token);
        QVERIFY(sysinfo::setProcessPriority(QStringLiteral("Normal")) || !canSetNormalNice());
    }

    // Blocks of a frame's size or more get mappings of their own, and go
    // back to the system when freed, even after a larger block was freed
    // (which left to itself the allocator takes as its new threshold).
    void largeBlocksGetMappingsOfTheirOwn()
    {
        mapLargeBlocks();
        // The volatile pointer keeps the compiler from removing an allocation that is never used.
        // Freeing this larger mapped block is what would make glibc raise its threshold, so it
        // must come before the block under test.
        void* volatile larger = std::malloc(std::size_t(kMappedBlockBytes) * 4);
        QVERIFY(larger);
        std::free(larger);
        // `hblks` is the number of blocks now held in mappings of their own. Counted after the
        // larger block is gone, it must rise by exactly one for `frame` and fall back when that is
        // freed.
        const std::size_t before = ::mallinfo2().hblks;
        void* volatile frame = std::malloc(std::size_t(kMappedBlockBytes) + (1 << 20));
        QVERIFY(frame);
        QCOMPARE(::mallinfo2().hblks, before + 1);
        // Such a block is a fresh mapping: its first writes are minor page
        // faults of the process.
        const qint64 faults = sysinfo::minorPageFaults();
        QVERIFY(faults >= 0);
        std::memset(frame, 1, std::size_t(kMappedBlockBytes) + (1 << 20));
        QVERIFY2(sysinfo::minorPageFaults() > faults, qPrintable(QString::number(faults)));
        std::free(frame);
        QCOMPARE(::mallinfo2().hblks, before);
    }

    // A frame's smaller buffers freed at the end of a thread's heap stay
    // there for the next frame (as the allocator keeps them itself), rather
    // than going back to the system at every free and coming again as a
    // page fault for every page written.
    void freedBuffersStayForTheNextFrame()
    {
        mapLargeBlocks();
        // Three quarters of the limit keeps the buffer below it, so it comes from the thread's
        // heap and not from a mapping of its own.
        const std::size_t plane = std::size_t(kMappedBlockBytes) * 3 / 4;
        long faults = -1;
        std::thread worker([&] {
            const auto threadFaults = [] {
                rusage usage{};
                getrusage(RUSAGE_THREAD, &usage);
                return usage.ru_minflt;
            };
            long before = 0;
            for (int frame = 0; frame < 4; ++frame) {
                // The first two rounds grow the heap and take its first page faults; only rounds 2
                // and 3 are counted.
                if (frame == 2)
                    before = threadFaults(); // the heap as it settled
                auto* volatile buffer = static_cast<char*>(std::malloc(plane));
                // Leaves `faults` at -1, which the check after the join reports. Checks are made
                // on the test's own thread, since a failing one only returns from the function it
                // is in.
                if (!buffer)
                    return;
                std::memset(buffer, frame, plane);
                std::free(buffer);
            }
            faults = threadFaults() - before;
        });
        worker.join();
        QVERIFY(faults >= 0);
        // Two frames of a buffer of 768 pages written each: a few faults at most.
        QVERIFY2(faults < 64, qPrintable(QString::number(faults)));
    }

    // Real-time scheduling is granted (and then in force for that thread
    // alone) or refused with a reason and the thread left as it was.
    void realtimeScheduling()
    {
        bool granted = false;
        QString reason;
        int policy = -1;
        int before = -1;
        // Asked for on a thread of its own, so a granted real-time policy ends with that thread
        // and cannot slow or starve the later tests.
        std::thread worker([&] {
            before = ::sched_getscheduler(0);
            granted = requestRealtimeScheduling(&reason);
            policy = ::sched_getscheduler(0);
        });
        worker.join();
        if (granted) {
            QCOMPARE(policy, SCHED_FIFO);
            QVERIFY(reason.isEmpty());
        } else {
            QCOMPARE(policy, before);
            QVERIFY(!reason.isEmpty());
        }
        QVERIFY(::sched_getscheduler(0) != SCHED_FIFO);
    }

    // A thread lowers itself, never raises itself, and the threads it starts
    // afterwards start as low; the thread that called is the only one changed.
    void threadPriority()
    {
        errno = 0;
        const int mine = ::getpriority(PRIO_PROCESS, 0);
        QCOMPARE(errno, 0);
        int lowered = 0;
        int raisedBack = 0;
        int child = 0;
        // With a starting nice of 0 the worker reads 4, still 4 after asking for 1, and its child
        // also 4, while the test thread stays at 0. Linux keeps nice per thread, so id 0 means the
        // calling thread here.
        std::thread worker([&] {
            lowerThreadPriority(mine + 4);
            lowered = ::getpriority(PRIO_PROCESS, 0);
            lowerThreadPriority(mine + 1);
            raisedBack = ::getpriority(PRIO_PROCESS, 0);
            std::thread inner([&] { child = ::getpriority(PRIO_PROCESS, 0); });
            inner.join();
        });
        worker.join();
        // The kernel caps nice at 19, so a process started at 17 gets 19, not 21.
        QCOMPARE(lowered, std::min(mine + 4, 19));
        QCOMPARE(raisedBack, lowered);
        QCOMPARE(child, lowered);
        QCOMPARE(::getpriority(PRIO_PROCESS, 0), mine);
    }

    // The jobs of a low-priority pool run at nice +10 (or the process's own
    // nice when that is lower still); the thread that started them is
    // untouched.
    void lowPriorityPoolJobs()
    {
        errno = 0;
        const int mine = ::getpriority(PRIO_PROCESS, 0);
        QCOMPARE(errno, 0);
        LowPriorityPool pool(3);
        QMutex mutex;
        QList<int> seen;
        for (int i = 0; i < 6; ++i) {
            pool.start([&] {
                const int nice = ::getpriority(PRIO_PROCESS, 0);
                // Several pool threads append to the same list, so it is locked; after
                // `waitForDone` succeeds, it is read without the lock.
                QMutexLocker lock(&mutex);
                seen << nice;
            });
        }
        QVERIFY(pool.waitForDone(10000));
        // Started at nice 0, all six jobs see 10; started at 15, they see 15, because the pool
        // never raises a job.
        QCOMPARE(seen, QList<int>(6, std::max(mine, int(LowPriorityPool::kNice))));
        QCOMPARE(::getpriority(PRIO_PROCESS, 0), mine);
    }

    // Threads made after the choice run Qt's own loop rather than glib's; a
    // value set before (empty: keep glib's) is left as it is.
    void plainEventLoop()
    {
        const bool wasSet = qEnvironmentVariableIsSet("QT_NO_GLIB");
        const QByteArray was = qgetenv("QT_NO_GLIB");
        // Runs on every way out, including a failed check that returns early, and tells an unset
        // variable from one set to empty.
        const auto restore = qScopeGuard([&] {
            if (wasSet)
                qputenv("QT_NO_GLIB", was);
            else
                qunsetenv("QT_NO_GLIB");
        });
        // Empty still counts as set, so the call must not overwrite it; a test of the value for
        // emptiness alone would miss this.
        qputenv("QT_NO_GLIB", "");
        preferPlainEventLoop();
        QVERIFY(qEnvironmentVariableIsSet("QT_NO_GLIB"));
        QVERIFY(qEnvironmentVariableIsEmpty("QT_NO_GLIB"));

        qunsetenv("QT_NO_GLIB");
        preferPlainEventLoop();
        QByteArray loop;
        // An event dispatcher is chosen when its thread starts, so the effect shows only on a
        // thread made after the call. `instance()` gives the dispatcher of the current thread and
        // so has to be called inside it.
        std::unique_ptr<QThread> thread(QThread::create([&] {
            loop = QAbstractEventDispatcher::instance()->metaObject()->className();
        }));
        thread->start();
        QVERIFY(thread->wait(10000));
        QVERIFY(!loop.isEmpty());
        QVERIFY2(!loop.contains("Glib"), loop.constData());
    }

    void schedulingClass()
    {
        // Taken before the first change, because the answer depends on the current nice value.
        const bool ok = canSetNormalNice();
        QCOMPARE(sysinfo::setProcessPriority(QStringLiteral("BelowNormal")), ok);
        // Checked whatever `ok` is: a false return means the nice value could not be set, not that
        // the scheduling class was left alone.
        QCOMPARE(::sched_getscheduler(0), SCHED_BATCH);
        QVERIFY(sysinfo::priorityState().utilityQos);
        QVERIFY(!sysinfo::priorityState().interactiveQos);
        QCOMPARE(sysinfo::setProcessPriority(QStringLiteral("Normal")), ok);
        QCOMPARE(::sched_getscheduler(0), SCHED_OTHER);
        QVERIFY(sysinfo::priorityState().interactiveQos);
        QVERIFY(!sysinfo::priorityState().background);
    }

    // "High" twice holds one activity; "Normal" ends it; "AboveNormal" after
    // "High" swaps it for a new one without the latency-critical part.
    void activities()
    {
        const bool ok = canSetNormalNice();
        const int defaultSlack = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        // The latency-critical state is recognised below by a slack of 1 ns, which proves
        // something only if the default is larger.
        QVERIFY(defaultSlack > 1);

        QCOMPARE(sysinfo::setProcessPriority(QStringLiteral("High")), ok);
        const quint64 first = sysinfo::detail::heldActivity();
        QVERIFY(first != 0);
        QVERIFY(sysinfo::priorityState().userActivity);
        QVERIFY(sysinfo::priorityState().latencyCritical);
        QCOMPARE(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1);

        QCOMPARE(sysinfo::setProcessPriority(QStringLiteral("High")), ok);
        // The same token means the activity was kept, not ended and begun again.
        QCOMPARE(sysinfo::detail::heldActivity(), first);

        QCOMPARE(sysinfo::setProcessPriority(QStringLiteral("Normal")), ok);
        QCOMPARE(sysinfo::detail::heldActivity(), quint64(0));
        QVERIFY(!sysinfo::priorityState().userActivity);
        QCOMPARE(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), defaultSlack);

        QCOMPARE(sysinfo::setProcessPriority(QStringLiteral("High")), ok);
        const quint64 second = sysinfo::detail::heldActivity();
        // A new activity gets a new token, even after the earlier one has ended; 0 is kept for
        // "none held".
        QVERIFY(second != 0 && second != first);
        QCOMPARE(sysinfo::setProcessPriority(QStringLiteral("AboveNormal")), ok);
        const quint64 third = sysinfo::detail::heldActivity();
        QVERIFY(third != 0 && third != second);
        QVERIFY(sysinfo::priorityState().userActivity);
        QVERIFY(!sysinfo::priorityState().latencyCritical);
        // The slack returns to the value found at the start, although an activity is still held.
        QCOMPARE(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), defaultSlack);

        QCOMPARE(sysinfo::setProcessPriority(QStringLiteral("Normal")), ok);
        QCOMPARE(sysinfo::detail::heldActivity(), quint64(0));
    }

    // "Idle" lowers every thread of the process; run in a child so the test
    // itself keeps its priority.
    void idleInChild()
    {
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        // The child reports only through its exit code, 0 for success. `_exit` skips exit handlers
        // and the flushing of output buffers copied by the fork, and keeps the child from going on
        // to run the remaining tests.
        if (pid == 0) {
            const bool set = sysinfo::setProcessPriority(QStringLiteral("Idle"));
            const sysinfo::PriorityState s = sysinfo::priorityState();
            errno = 0;
            const int nice = ::getpriority(PRIO_PROCESS, 0);
            ::_exit(set && s.background && s.interactiveQos && nice == 19 ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        // Checked first, because the exit code has a meaning only if the child ended by itself and
        // not by a signal.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void unknownAnswers()
    {
        // Odd starting values show that a failed query leaves its outputs untouched.
        qint64 used = -7;
        qint64 budget = -9;
        QVERIFY(!queryGpuMemory(nullptr, &used, &budget));
        int device = 0;
        QVERIFY(!queryGpuMemory(&device, &used, &budget));
        QCOMPARE(used, qint64(-7));
        QCOMPARE(budget, qint64(-9));

        // Starts as true so that the call has to write false itself.
        bool flag = true;
        QVERIFY(camerausage::users(QStringLiteral("cam0"), false, &flag).isEmpty());
        QVERIFY(!flag);
    }
};

// Builds a QCoreApplication and no GUI, so no display is needed; `applicationFilePath` above
// relies on that object. The moc output is included last because it needs the full class, which is
// defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstSysinfo)
#include "tst_sysinfo.moc"
