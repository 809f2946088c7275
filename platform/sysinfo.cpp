/*
 * Turns the kernel's counters and settings into figures for status displays, and changes the
 * scheduling of threads and of the process. CpuMonitor subtracts a stored baseline from each new
 * reading, so its percentages describe the time between two good samples. The parsers in detail
 * take a text or a folder, and thin wrappers hand them the real /proc and /sys paths.
 * setProcessPriority joins nice value, scheduling class and one process-wide activity, which
 * priorityState reads back from the kernel and from that shared record.
 */
#include "platform/sysinfo.h"
#include "platform/processtable.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <malloc.h>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tolv::platform {

namespace {

// Reads up to cap bytes instead of asking for the size, because files in /proc report a size of 0.
// A file that cannot be opened gives the same empty array as an empty one, so callers need only
// one check.
QByteArray readSmallFile(const QString &path, qint64 cap = 65536)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(cap);
}

CpuReading liveReading()
{
    CpuReading r;
    if (!sysinfo::detail::parseProcStat(readSmallFile(QStringLiteral("/proc/stat")), &r.busyTicks, &r.totalTicks))
        return r;
    // Set only once the tick counters were parsed; a reading returned earlier keeps ok false, and
    // sampleFrom then ignores it.
    r.ok = true;

    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) == 0) {
        r.processSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000000.0;
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Nanoseconds are cut to whole microseconds, the resolution of the rusage times above.
    r.wallSeconds = double(now.tv_sec) + double(now.tv_nsec / 1000) / 1000000.0;

    const long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure, which becomes 1 here, so the count can be used as a divisor.
    r.cpus = cpus < 2 ? 1 : int(std::min<long>(cpus, INT_MAX));
    return r;
}

} // namespace

// The baseline that the next sample is measured against; valid stays false until the first good
// reading has been stored.
struct CpuMonitor::State {
    quint64 busyTicks = 0;
    quint64 totalTicks = 0;
    double processSeconds = 0;
    double wallSeconds = 0;
    bool valid = false;
};

CpuMonitor::CpuMonitor()
    : d(std::make_unique<State>())
{
}

// Defined here because unique_ptr can destroy State only where the type is complete, and the
// header merely declares it.
CpuMonitor::~CpuMonitor() = default;

CpuSample CpuMonitor::sample()
{
    return sampleFrom(liveReading());
}

// Both shares come from differences to the baseline, which each good reading then replaces. With 4
// CPUs, 2 s of wall time and 1 s more of process time, processPercent is 1 * 100 / (4 * 2) = 12.5.
CpuSample CpuMonitor::sampleFrom(const CpuReading &r)
{
    CpuSample out;
    // The next good reading then covers the whole gap since that baseline.
    if (!r.ok)
        return out; // keep the last good baseline
    const int cpus = r.cpus < 2 ? 1 : r.cpus;
    out.cpus = cpus;
    if (d->valid) {
        // Equal totals would mean a division by zero; systemPercent stays 0 then.
        if (r.totalTicks != d->totalTicks) {
            // The unsigned difference is read as signed, so a counter that went from 100 back to
            // 98 counts as -2 and not as a number near 2^64.
            const double busy = double(qint64(r.busyTicks - d->busyTicks));
            const double total = double(qint64(r.totalTicks - d->totalTicks));
            out.systemPercent = std::min(100.0, busy * 100.0 / total);
        }
        const double interval = r.wallSeconds - d->wallSeconds;
        // The wall time is the real-time clock, which can be set back. Such a sample reports 0 for
        // the process, and the baseline stored below lets the next one measure normally.
        if (interval > 0) {
            const double p = (r.processSeconds - d->processSeconds) * 100.0 / (cpus * interval);
            out.processPercent = p < 0 ? 0 : (p > 100 ? 100 : p);
        }
    }
    d->busyTicks = r.busyTicks;
    d->totalTicks = r.totalTicks;
    d->processSeconds = r.processSeconds;
    d->wallSeconds = r.wallSeconds;
    d->valid = true;
    return out;
}

bool queryGpuMemory(void *device, qint64 *used, qint64 *budget)
{
    Q_UNUSED(device);
    Q_UNUSED(used);
    Q_UNUSED(budget);
    return false;
}

void requestHighResolutionTimers()
{
}

void preferPlainEventLoop()
{
    // A variable that is set but empty counts as set too, and is left as it is.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
}

bool requestRealtimeScheduling(QString *reason)
{
    sched_param param{};
    param.sched_priority = std::min(10, ::sched_get_priority_max(SCHED_FIFO));
    // The pthread call returns its error number and does not set errno, hence strerror on the
    // result.
    const int error = ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &param);
    if (error == 0)
        return true;
    if (reason)
        *reason = QString::fromLocal8Bit(::strerror(error));
    return false;
}

void lowerThreadPriority(int nice)
{
    // On Linux a nice value belongs to a thread, and PRIO_PROCESS accepts a thread id, so only the
    // caller is changed.
    const id_t self = id_t(syscall(SYS_gettid));
    // -1 is also a valid nice value, so only errno, cleared beforehand, tells a failed getpriority
    // from a real result.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, self);
    // With 10 asked for, a thread at 0 moves to 10 and one at 15 stays there.
    if (errno == 0 && current < nice)
        setpriority(PRIO_PROCESS, self, nice);
}

void releaseFreeMemory()
{
    ::malloc_trim(0);
}

// Setting these thresholds through mallopt also stops glibc from adjusting them itself, so both
// are given: 4 MiB for mapping and 8 MiB kept at the top.
void mapLargeBlocks()
{
    ::mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
    ::mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
}

quint32 matchSystemError(const QString &text, std::span<const quint32> codes)
{
    Q_UNUSED(text);
    Q_UNUSED(codes);
    return 0;
}

quint32 findSystemError(const QString &text)
{
    Q_UNUSED(text);
    return 0;
}

QString systemErrorText(quint32 code)
{
    Q_UNUSED(code);
    return {};
}

namespace sysinfo {

namespace {

// Used only to test whether a word is known. A word added here alone would act like "Normal" in
// setProcessPriority.
const QStringList &priorityWords()
{
    static const QStringList words{QStringLiteral("Idle"), QStringLiteral("BelowNormal"), QStringLiteral("Normal"),
                                   QStringLiteral("AboveNormal"), QStringLiteral("High")};
    return words;
}

// Activity option bits: a user-initiated activity that still allows idle
// system sleep, and latency-critical.
constexpr quint64 kUserInitiated = 0xEFFFFFull;
// Bits 32 to 39, which do not overlap the low 24 bits of kUserInitiated, so one value can hold
// both and each can be tested alone.
constexpr quint64 kLatencyCritical = 0xFF00000000ull;

// The activity held now. Linux does not throttle or nap a process that sits
// in the background, so holding a user-initiated activity needs no system
// call; the latency-critical part asks for the finest timer slack on the
// calling (GUI) thread, which ending the activity gives back.
struct Activity {
    quint64 token = 0;
    quint64 options = 0;
    // Only ever counts up, so a token is not reused after its activity ended; 0 is left to mean
    // that none is held.
    quint64 lastToken = 0;
};

Activity &activity()
{
    static Activity a; // process-wide, GUI thread only
    return a;
}

// Returns the new token, or 0 when the timer slack could not be set; no token is used up in that
// case. Without the latency-critical bits it cannot fail.
quint64 beginActivity(quint64 options)
{
    if ((options & kLatencyCritical) && ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) != 0)
        return 0;
    return ++activity().lastToken;
}

// Timer slack belongs to a thread, so this has to run on the thread that began the activity.
void endActivity(quint64 options)
{
    if (options & kLatencyCritical)
        ::prctl(PR_SET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL); // back to the thread's default slack
}

// Gives every thread of the process the nice value; threads that end while
// the list is walked are skipped.
bool setProcessNice(int value)
{
    bool ok = true;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Without a thread list only the calling thread can be reached, which is what id 0 means here.
    if (tasks.isEmpty())
        return ::setpriority(PRIO_PROCESS, 0, value) == 0;
    for (const QString &task : tasks) {
        bool isNumber = false;
        const int tid = task.toInt(&isNumber);
        if (!isNumber)
            continue;
        // One refused thread makes the result false, but the remaining threads still get the
        // value.
        if (::setpriority(PRIO_PROCESS, id_t(tid), value) != 0 && errno != ESRCH)
            ok = false;
    }
    return ok;
}

bool setThreadPolicy(int policy)
{
    sched_param param{};
    // The normal and batch classes accept no static priority other than 0.
    param.sched_priority = 0;
    return ::sched_setscheduler(0, policy, &param) == 0; // 0: the calling thread
}

// Values in /sys end with a line break, which would spoil the comparisons in powerSourceIn. A
// missing file reads as an empty text.
QString trimmedText(const QString &path)
{
    return QString::fromUtf8(readSmallFile(path, 256)).trimmed();
}

} // namespace

namespace detail {

QString processorNameIn(const QByteArray &cpuinfo)
{
    for (const QByteArray &line : cpuinfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The key is padded before the colon ("model name\t: X"), so it is trimmed before the
        // comparison. Only the first colon splits the line, and the name may contain others.
        if (colon < 0 || line.left(colon).trimmed() != "model name")
            continue;
        return QString::fromUtf8(line.mid(colon + 1)).trimmed();
    }
    return {};
}

// "5000 1200 300" gives 1200.
qint64 residentPagesIn(const QByteArray &statm)
{
    const QList<QByteArray> fields = statm.simplified().split(' ');
    if (fields.size() < 2)
        return -1;
    bool ok = false;
    const qint64 pages = fields.at(1).toLongLong(&ok);
    return ok && pages >= 0 ? pages : -1;
}

// "cpu 100 5 50 800 20 3 2" gives system 50 + 3 + 2 = 55 and idle 800 + 20 = 820, so busy is 160
// and total 980. The outputs are written only on success.
bool parseProcStat(const QByteArray &text, quint64 *busy, quint64 *total)
{
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The exact comparison passes over the lines of single processors, such as "cpu0".
        if (fields.value(0) != "cpu")
            continue;
        // user nice system idle iowait irq softirq steal guest guest_nice;
        // guest time is already part of user. Interrupt time counts as
        // system and I/O wait as idle; time stolen by a hypervisor is not
        // ours to count.
        quint64 v[7] = {};
        int count = 0;
        for (int i = 1; i < fields.size() && count < 7; ++i, ++count) {
            bool ok = false;
            v[count] = fields.at(i).toULongLong(&ok);
            if (!ok)
                return false;
        }
        // The first four fields are required; later ones that are absent count as 0.
        if (count < 4)
            return false;
        const quint64 user = v[0];
        const quint64 nice = v[1];
        const quint64 system = v[2] + v[5] + v[6];
        const quint64 idle = v[3] + v[4];
        *busy = user + system + nice;
        *total = user + system + idle + nice;
        return true;
    }
    return false;
}

QStringList processNamesIn(const QString &procFolder)
{
    QList<qint64> ids;
    const QStringList entries = QDir(procFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isNumber = false;
        const qint64 id = entry.toLongLong(&isNumber);
        if (isNumber && id > 0)
            ids << id;
    }
    // Sorted as numbers, because the folder listing is ordered by name and would put "10" before
    // "9".
    std::sort(ids.begin(), ids.end());

    QStringList names;
    for (qint64 id : std::as_const(ids)) {
        const QString base = procFolder + QLatin1Char('/') + QString::number(id);
        const QString name = appNameOf(executablePathIn(base));
        if (!name.isEmpty()) {
            names << name;
            continue;
        }
        // Used when no executable name was found. A process whose comm is empty or already gone
        // adds nothing, so the list can be shorter than the ids.
        QByteArray comm = readSmallFile(base + QStringLiteral("/comm"), 32);
        const qsizetype end = comm.indexOf('\n');
        if (end >= 0)
            comm.truncate(end);
        const qsizetype zero = comm.indexOf('\0');
        if (zero >= 0)
            comm.truncate(zero);
        if (!comm.isEmpty())
            names << QString::fromUtf8(comm);
    }
    return names;
}

// Collects facts from all supplies first and decides afterwards, so the order of the folders does
// not matter. A battery that is "Discharging" with the adapter at online 0 gives Battery; the same
// battery at "Full" gives Mains.
PowerSource powerSourceIn(const QString &powerSupplyFolder)
{
    bool mainsOnline = false;
    bool ups = false;
    bool battery = false;
    bool discharging = false;
    const QStringList supplies = QDir(powerSupplyFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &supply : supplies) {
        const QString base = powerSupplyFolder + QLatin1Char('/') + supply + QLatin1Char('/');
        const QString type = trimmedText(base + QStringLiteral("type"));
        if (trimmedText(base + QStringLiteral("scope")) == QLatin1String("Device"))
            continue; // the battery of a mouse or headset, not of the machine
        if (type == QLatin1String("Mains") || type == QLatin1String("USB")) {
            if (trimmedText(base + QStringLiteral("online")) == QLatin1String("1"))
                mainsOnline = true;
        } else if (type == QLatin1String("UPS")) {
            ups = true;
        } else if (type == QLatin1String("Battery")) {
            battery = true;
            if (trimmedText(base + QStringLiteral("status")) == QLatin1String("Discharging"))
                discharging = true;
        }
    }
    // An adapter that is online outranks a battery that reports discharging at the same time.
    if (mainsOnline)
        return PowerSource::Mains;
    if (discharging)
        return PowerSource::Battery;
    if (ups || battery)
        return PowerSource::Mains; // a battery that is not discharging sits on external power
    // Reached with no supplies listed, and also when the only entry is an adapter that is offline.
    return PowerSource::Unknown;
}

quint64 heldActivity()
{
    return activity().token;
}

} // namespace detail

QString processorName()
{
    return detail::processorNameIn(readSmallFile(QStringLiteral("/proc/cpuinfo"), 1 << 20));
}

// Matches any part of the name in any case, since renderer names often carry details after the
// driver's name, as in "llvmpipe (256 bits)".
bool isSoftwareRasterizer(const QString& deviceName)
{
    for (const char* rasterizer : {"llvmpipe", "lavapipe", "softpipe", "swrast", "software rasterizer", "swiftshader"}) {
        if (deviceName.contains(QLatin1String(rasterizer), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

qint64 residentBytes()
{
    const qint64 pages = detail::residentPagesIn(readSmallFile(QStringLiteral("/proc/self/statm"), 256));
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages < 0 || pageSize <= 0 ? -1 : pages * qint64(pageSize);
}

qint64 physicalMemoryBytes()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // Widened before multiplying, so the product cannot overflow where long has 32 bits.
    return pages <= 0 || pageSize <= 0 ? -1 : qint64(pages) * qint64(pageSize);
}

double threadCpuMs()
{
    timespec t{};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
        return -1.0;
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

qint64 minorPageFaults()
{
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return -1;
    return qint64(usage.ru_minflt);
}

QStringList runningProcessNames()
{
    return detail::processNamesIn(QStringLiteral("/proc"));
}

PowerSource powerSource()
{
    return detail::powerSourceIn(QStringLiteral("/sys/class/power_supply"));
}

bool lowPowerMode()
{
    return false;
}

// "Idle" runs the whole process at the lowest nice value (19), every other
// word at nice 0 (raising it back needs the right to do so; without it the
// result is false). "BelowNormal" moves the calling thread into the batch
// scheduling class, every other word into the normal one. "AboveNormal"
// holds a user-initiated activity, "High" a latency-critical one as well.
bool setProcessPriority(const QString &level)
{
    if (!priorityWords().contains(level))
        return false;

    // The nice value goes to every thread, the scheduling class below only to the caller. Both are
    // attempted even if the first fails, so a false result can still leave part of the level
    // applied.
    const bool niceOk = setProcessNice(level == QLatin1String("Idle") ? 19 : 0);
    const bool policyOk = setThreadPolicy(level == QLatin1String("BelowNormal") ? SCHED_BATCH : SCHED_OTHER);

    quint64 wanted = 0;
    if (level == QLatin1String("High"))
        wanted = kUserInitiated | kLatencyCritical;
    else if (level == QLatin1String("AboveNormal"))
        wanted = kUserInitiated;

    Activity &a = activity();
    // The activity already matches, as between "Normal" and "Idle" where none is wanted, so its
    // token is kept.
    if (wanted == a.options)
        return niceOk && policyOk;

    // Stepping from "High" to "AboveNormal" also ends the old activity, which gives back the timer
    // slack.
    if (a.token) {
        endActivity(a.options);
        a.token = 0;
    }
    if (wanted)
        a.token = beginActivity(wanted);
    // After a failed start the options are 0, so asking for the same word again makes a new
    // attempt.
    a.options = a.token ? wanted : 0;
    return niceOk && policyOk && (a.token || !wanted);
}

PriorityState priorityState()
{
    PriorityState s;
    errno = 0;
    // The process id is also the main thread's id, so this reads the nice value of that thread
    // whichever thread asks.
    const int nice = ::getpriority(PRIO_PROCESS, id_t(::getpid()));
    s.background = errno == 0 && nice > 0;
    const int policy = ::sched_getscheduler(0);
    s.utilityQos = policy == SCHED_BATCH;
    // Under another class, such as SCHED_FIFO, this and utilityQos are both false.
    s.interactiveQos = policy == SCHED_OTHER;
    const Activity &a = activity();
    s.userActivity = a.token && (a.options & kUserInitiated) == kUserInitiated;
    s.latencyCritical = a.token && (a.options & kLatencyCritical);
    return s;
}

} // namespace sysinfo

namespace camerausage {

void acquire()
{
}

void release()
{
}

QStringList users(const QString &deviceId, bool ignored, bool *flag)
{
    Q_UNUSED(deviceId);
    Q_UNUSED(ignored);
    if (flag)
        *flag = false;
    return {};
}

} // namespace camerausage

QString cpuShareText(double percent, int cpus, int decimals)
{
    return QCoreApplication::translate("tolv::platform::CpuShare", "코어 %2개 중 %1 %")
        .arg(std::max(percent, 0.0), 0, 'f', std::max(decimals, 0))
        .arg(std::max(cpus, 1));
}

} // namespace tolv::platform
