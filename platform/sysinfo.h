#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <span>

// Small operating-system queries and settings for status displays,
// diagnostics and tuning. On Linux the figures come from /proc and /sys;
// what has no Linux counterpart (GPU memory of the Metal device, low power
// mode, camera use by other programs, system error texts) answers with the
// documented "unknown" result.
//
// Threads: the free functions are called on the GUI thread. A CpuMonitor is
// used only by the thread of its owner.
namespace tolv::platform {

struct CpuSample {
    double processPercent = 0; // this process, 100 = every logical CPU busy
    double systemPercent = 0;  // the whole machine
    int cpus = 1;              // the logical CPUs processPercent is a share of
};

// A load as the windows show it, a share of the whole machine that says so
// once ("11 % of 15 cores", translated): percent of every logical CPU
// together with that many decimals, and their number.
QString cpuShareText(double percent, int cpus, int decimals = 0);

// One raw reading of the counters a sample is computed from.
struct CpuReading {
    bool ok = false;             // false: the machine's counters could not be read
    quint64 busyTicks = 0;       // user + system + nice
    quint64 totalTicks = 0;      // user + system + idle + nice
    double processSeconds = 0;   // user + system CPU time of this process
    double wallSeconds = 0;      // seconds since the epoch
    int cpus = 1;                // logical CPUs, at least 1
};

// Measures CPU load between successive samples. The first sample only sets
// the baseline and returns 0 and 0. Not copyable.
class CpuMonitor
{
public:
    CpuMonitor();
    ~CpuMonitor();
    CpuMonitor(const CpuMonitor &) = delete;
    CpuMonitor &operator=(const CpuMonitor &) = delete;

    // Reads the live counters and returns the load since the last good sample.
    CpuSample sample();

    // The same from a given reading (the live path and tests).
    CpuSample sampleFrom(const CpuReading &reading);

private:
    struct State;
    std::unique_ptr<State> d;
};

// GPU memory in use and its budget for the given device. No device back end
// on this platform reports these figures, so the result is false and
// nothing is written ("unknown").
bool queryGpuMemory(void *device, qint64 *used, qint64 *budget);

// Timers are fine-grained on this platform; does nothing.
void requestHighResolutionTimers();

// Chooses the event loop of the application object and of the threads made
// after it: Qt's own poll() loop instead of glib's, unless QT_NO_GLIB is set
// already. glib adds or removes a poll source, and wakes its loop, every time
// a socket's read or write watch goes on or off (two or three times for each
// HTTP answer), which took about a tenth of the GUI thread's time under a
// full API load; Qt's loop keeps its watches in a table, as the macOS one
// does. Call once in main() before the application object exists. Child
// processes inherit the setting.
void preferPlainEventLoop();

// Asks real-time first-in first-out scheduling (SCHED_FIFO, a low real-time
// priority) for the calling thread, for threads whose bounded work must not
// wait behind normal threads. False with the system's reason when it is not
// granted; the thread then keeps its scheduling. Any thread, for itself.
bool requestRealtimeScheduling(QString *reason);

// Lowers the calling thread's scheduling priority to the nice value (a
// higher value is a lower priority); a thread that is lower already keeps
// its own. Threads it starts afterwards inherit the value. For threads whose
// work may wait, so that the GUI and audio threads are never crowded out.
void lowerThreadPriority(int nice);

// Gives memory that was freed (large pictures of removed inputs) back to the
// system instead of keeping it in the process's heap for later use.
void releaseFreeMemory();
// Start-up, before any thread: every block of kMappedBlockBytes or more
// (a picture of a frame, a decoded photo) gets a mapping of its own, given
// back to the system when it is freed. Left to itself the allocator raises
// that threshold to the largest block freed so far (up to 32 MiB), after
// which frame-sized pictures come from the threads' heaps, whose memory
// stays with the process long after the pictures went. A heap keeps up to
// kKeptTopBytes free at its end (twice the mapping threshold, as the
// allocator keeps itself once it raised that threshold): a fixed threshold
// leaves it at 128 KiB, and every frame's buffers freed there went back to
// the system and came again, a page fault for every 4 KiB they were written.
void mapLargeBlocks();
inline constexpr int kMappedBlockBytes = 4 << 20;
inline constexpr int kKeptTopBytes = 2 * kMappedBlockBytes;

// System error hooks for camera error messages; no such table here: 0, 0
// and an empty text.
quint32 matchSystemError(const QString &text, std::span<const quint32> codes);
quint32 findSystemError(const QString &text);
QString systemErrorText(quint32 code);

namespace sysinfo {

enum class PowerSource { Unknown = 0, Mains = 1, Battery = 2 };

struct PriorityState {
    bool background = false;      // the process runs at background (idle) priority
    bool utilityQos = false;      // the calling thread runs in the batch (utility) class
    bool interactiveQos = false;  // the calling thread runs in the normal interactive class
    bool userActivity = false;    // a user-initiated activity is held
    bool latencyCritical = false; // the held activity is latency-critical
};

// The processor's name ("model name" of /proc/cpuinfo), trimmed; empty when
// it cannot be read.
QString processorName();

// Whether a graphics device or OpenGL renderer name is one of a rasterizer
// that draws on the processor: Mesa's llvmpipe, lavapipe, softpipe or
// swrast ("Software Rasterizer"), or SwiftShader.
bool isSoftwareRasterizer(const QString& deviceName);

// The process's resident memory in bytes (/proc/self/statm); -1 when it
// cannot be read.
qint64 residentBytes();

// The machine's physical memory in bytes; -1 when it cannot be read.
qint64 physicalMemoryBytes();

// User plus system CPU time of the calling thread in ms; -1 when it cannot
// be read. Any thread, for itself.
double threadCpuMs();

// The minor page faults of the whole process so far (pages the kernel
// filled in without reading a file: fresh memory first written); -1 when
// it cannot be read.
qint64 minorPageFaults();

// One name per running process (the executable's file name, else the
// kernel's short name), in ascending process id order.
QStringList runningProcessNames();

// The source that powers the machine now, from /sys/class/power_supply.
PowerSource powerSource();

// No low power switch exists on this platform: always false.
bool lowPowerMode();

// level: "Idle", "BelowNormal", "Normal", "AboveNormal" or "High" (exact
// case); any other word returns false and changes nothing. See the .cpp for
// how each word maps onto nice values, scheduling classes and activities.
bool setProcessPriority(const QString &level);

PriorityState priorityState();

namespace detail {

// The first "model name" value of a /proc/cpuinfo text, trimmed; empty when
// there is none.
QString processorNameIn(const QByteArray &cpuinfo);

// The resident pages (second field) of a /proc/self/statm text; -1 when
// the text holds no such number.
qint64 residentPagesIn(const QByteArray &statm);

// Parses the aggregate "cpu" line of /proc/stat into busy and total ticks.
bool parseProcStat(const QByteArray &text, quint64 *busy, quint64 *total);

// Process names under a /proc-like folder (numeric folders with "exe" and
// "comm" entries).
QStringList processNamesIn(const QString &procFolder);

// The power source from a /sys/class/power_supply-like folder.
PowerSource powerSourceIn(const QString &powerSupplyFolder);

// The token of the activity held now (0 when none); each new activity gets
// a new token.
quint64 heldActivity();

} // namespace detail

} // namespace sysinfo

namespace camerausage {

// Telling the system about camera use has no effect on this platform.
void acquire();
void release();

// Other programs using the camera: always empty here; *flag is cleared.
QStringList users(const QString &deviceId, bool ignored, bool *flag = nullptr);

} // namespace camerausage

} // namespace tolv::platform
