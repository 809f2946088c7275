/*
 * Catches fatal signals and appends a crash line and a back trace to a file.
 * installSignalHandler() fills the globals for path, chaining and time offset first and registers
 * the handlers last, so that onFatalSignal() finds them ready. The handler has formatCrashLine()
 * build the line on its stack, writes it out, then either puts back the previous action and raises
 * the signal again or ends the process. g_busy cuts off a further fatal signal that arrives
 * meanwhile.
 */
#include "platform/crash.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

namespace tolv::platform::crash {

namespace {

constexpr int kPathCapacity = 1024;
constexpr int kLineCapacity = 512;           // 511 characters and the terminating zero
constexpr size_t kAltStackSize = 0x80000;    // 512 KiB
constexpr int kMaxFrames = 64;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

// Where the system leaves its own report after the default action: the
// kernel writes a core dump as /proc/sys/kernel/core_pattern says.
constexpr char kReportText[] = ", crash report: core dump (see /proc/sys/kernel/core_pattern)";

char g_path[kPathCapacity];
bool g_chain = false;
long g_utcOffset = 0;
// Indexed by signal number; only the entries of kSignals are filled.
struct sigaction g_previous[NSIG];
void *g_altStack = nullptr;
volatile sig_atomic_t g_busy = 0;

// Appends to a fixed buffer, silently cutting off what does not fit.
struct LineWriter {
    char *buffer;
    int length = 0;

    void put(char c)
    {
        // Stops at 511 characters, so the terminating zero that formatCrashLine() adds still has
        // its place.
        if (length < kLineCapacity - 1)
            buffer[length++] = c;
    }
    void put(const char *text)
    {
        while (*text)
            put(*text++);
    }
    void number(quint64 value, int minDigits)
    {
        // The largest 64-bit value has 20 digits. They are found lowest first and put out in
        // reverse; 7 with minDigits 3 gives "007".
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value);
        while (n < minDigits && n < int(sizeof digits))
            digits[n++] = '0';
        while (n)
            put(digits[--n]);
    }
    void hex16(quint64 value)
    {
        put("0x");
        for (int shift = 60; shift >= 0; shift -= 4)
            put("0123456789ABCDEF"[(value >> shift) & 0xF]);
    }
};

// Proleptic Gregorian civil date from days since 1970-01-01.
void civilFromDays(qint64 z, qint64 *year, unsigned *month, unsigned *day)
{
    // Counts from 1 March of year 0, so a leap day ends its year and mp 0 is March. Day 0 gives
    // era 4, yoe 369, doy 306 and mp 10: 1 January of 369 + 1600 + 1 = 1970.
    z += 719468;
    // Division truncates towards zero, so negative values are shifted first to round down: z = -1
    // gives -146097 / 146097 = -1, not 0.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *day = doy - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = qint64(yoe) + era * 400 + (*month <= 2 ? 1 : 0);
}

// Answers 0 without a context or on a processor not listed here; the crash line then shows sixteen
// zeros.
quint64 programCounter(void *context)
{
    if (!context)
        return 0;
    const auto *uc = static_cast<const ucontext_t *>(context);
#if defined(__x86_64__)
    return quint64(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return quint64(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return quint64(uc->uc_mcontext.pc);
#else
    Q_UNUSED(uc);
    return 0;
#endif
}

// write() may take only part of the data, so the rest is offered again; any error but EINTR gives
// up.
void writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

void onFatalSignal(int signal, siginfo_t *info, void *context)
{
    if (g_busy)
        ::_exit(128 + signal); // a second fatal signal while writing: stop at once
    g_busy = 1;

    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);

    // si_addr is meaningful only for signals the kernel raised for a fault;
    // for kill() and raise() (si_code <= 0) the same bytes hold the sender.
    quint64 address = 0;
    if (info && info->si_code > 0)
        address = quint64(reinterpret_cast<quintptr>(info->si_addr));

    char line[kLineCapacity];
    const int length = detail::formatCrashLine(line, now.tv_sec, now.tv_nsec / 1000, g_utcOffset, signal,
                                               programCounter(context), address, g_chain);

    // If the file cannot be opened, the report is dropped and the signal is still dealt with
    // below.
    const int fd = ::open(g_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        writeAll(fd, line, size_t(length));
        void *frames[kMaxFrames];
        const int count = ::backtrace(frames, kMaxFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }

    if (g_chain) {
        ::sigaction(signal, &g_previous[signal], nullptr);
        // Only this signal has its previous action back; the others still come here. With the flag
        // cleared, a later one gets its own report instead of the immediate exit above.
        g_busy = 0;
        ::raise(signal); // delivered with the previous action once this handler returns
        return;
    }
    ::_exit(128 + signal);
}

} // namespace

namespace detail {

const char *signalName(int signal)
{
    switch (signal) {
    case SIGILL: return "SIGILL";
    case SIGTRAP: return "SIGTRAP";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGBUS: return "SIGBUS";
    case SIGSEGV: return "SIGSEGV";
    case SIGSYS: return "SIGSYS";
    default: return "?";
    }
}

int formatCrashLine(char *buffer, qint64 seconds, qint64 micros, long utcOffset, int signal,
                    quint64 programCounter, quint64 address, bool chain)
{
    const qint64 local = seconds + utcOffset;
    qint64 days = local / 86400;
    qint64 secondOfDay = local % 86400;
    // The remainder is negative before 1970. With seconds 0 and utcOffset -3600 it becomes 82800
    // and days becomes -1: 1969-12-31 23:00:00.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    qint64 year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(days, &year, &month, &day);

    LineWriter w{buffer};
    if (year < 0) {
        w.put('-');
        year = -year;
    }
    w.number(quint64(year), 4);
    w.put('-');
    w.number(month, 2);
    w.put('-');
    w.number(day, 2);
    w.put(' ');
    w.number(quint64(secondOfDay / 3600), 2);
    w.put(':');
    w.number(quint64(secondOfDay / 60 % 60), 2);
    w.put(':');
    w.number(quint64(secondOfDay % 60), 2);
    w.put('.');
    w.number(quint64(micros / 1000), 3);
    w.put(" [Crash] signal ");
    if (signal < 0) {
        w.put('-');
        // Widened before the sign is changed, since the smallest int has no positive counterpart.
        w.number(quint64(-qint64(signal)), 1);
    } else {
        w.number(quint64(signal), 1);
    }
    w.put(" (");
    w.put(signalName(signal));
    w.put(") at ");
    w.hex16(programCounter);
    w.put(", address ");
    w.hex16(address);
    if (chain)
        w.put(kReportText);
    w.put('\n');
    buffer[w.length] = '\0';
    return w.length;
}

} // namespace detail

void installSignalHandler(const char *path, bool chain)
{
    if (!path)
        return;
    const size_t length = std::strlen(path);
    // A path of 1023 bytes is the longest that fits with its terminating zero.
    if (length >= size_t(kPathCapacity))
        return;
    std::memcpy(g_path, path, length + 1);
    g_chain = chain;

    const time_t now = ::time(nullptr);
    tm local{};
    if (::localtime_r(&now, &local))
        g_utcOffset = local.tm_gmtoff;

    // The first back trace loads the unwinder, which allocates; do it now
    // rather than inside the handler.
    void *frames[2];
    ::backtrace(frames, 2);

    // A stack overflow leaves no room for the handler on the thread's own stack. If malloc()
    // fails, the handlers are still installed and run on the ordinary stack.
    if (!g_altStack) {
        g_altStack = std::malloc(kAltStackSize); // kept for the whole run
        if (g_altStack) {
            stack_t stack{};
            stack.ss_sp = g_altStack;
            stack.ss_size = kAltStackSize;
            stack.ss_flags = 0;
            ::sigaltstack(&stack, nullptr);
        }
    }

    for (int signal : kSignals) {
        struct sigaction action {};
        action.sa_sigaction = onFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        // No further signals are blocked while the handler runs, so a different fatal signal can
        // interrupt it; the g_busy check covers that case.
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, &g_previous[signal]);
    }
}

} // namespace tolv::platform::crash
