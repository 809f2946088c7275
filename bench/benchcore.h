#pragma once
// Pins the benchmark to one core (or a few): the first ones it may run on,
// so that the figures are those of that many cores whatever the machine
// has; reads the command line of a benchmark whose one option is
// "--png DIR"; takes the median of a run's figures; and measures the CPU
// time of the benchmark with the processes it started (a web engine's,
// say); reads its resident memory.

#ifdef __linux__
#include <sched.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace tolv::bench {

// The arguments of `name [--png DIR]`: *dir is DIR, or empty without the
// option. False after the usage line on stderr for anything else.
inline bool pngOption(const QStringList& args, const char* name, QString* dir)
{
    if (args.size() == 3 && args.at(1) == QLatin1String("--png")) {
        *dir = args.at(2);
        return true;
    }
    if (args.size() == 1)
        return true;
    std::fprintf(stderr, "usage: %s [--png DIR]\n", name);
    return false;
}

// The middle figure (the upper one of an even count); values not empty.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

#ifdef __linux__
// The first count cores the process was allowed to run on when first asked
// (fewer when it may run on fewer); false where the affinity is unknown.
inline bool firstCores(int count, cpu_set_t* chosen)
{
    static const auto first = [] {
        cpu_set_t set;
        const bool ok = sched_getaffinity(0, sizeof set, &set) == 0;
        return std::make_pair(ok, set);
    }();
    if (!first.first)
        return false;
    CPU_ZERO(chosen);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
        if (CPU_ISSET(cpu, &first.second)) {
            CPU_SET(cpu, chosen);
            ++taken;
        }
    }
    return taken > 0;
}

// This process and every process below it, each with its CPU ticks (user
// and system) so far.
inline QHash<qint64, qint64> processTree()
{
    QHash<qint64, qint64> parents;
    QHash<qint64, qint64> ticks;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = file.readAll();
        const int close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 13)
            continue;
        parents.insert(pid, fields[1].toLongLong());
        ticks.insert(pid, fields[11].toLongLong() + fields[12].toLongLong());
    }
    const qint64 self = ::getpid();
    QHash<qint64, qint64> tree;
    for (auto it = ticks.cbegin(); it != ticks.cend(); ++it) {
        qint64 pid = it.key();
        for (int depth = 0; depth < 16 && pid > 1; ++depth) {
            if (pid == self) {
                tree.insert(it.key(), it.value());
                break;
            }
            pid = parents.value(pid, 0);
        }
    }
    return tree;
}
#endif

// Pins the calling thread to the first count cores the process was allowed
// to run on when first pinned (fewer when it may run on fewer), so that a
// later call can widen an earlier, narrower pin again. Threads and
// processes started afterwards inherit the pin.
inline void pinToCores(int count)
{
#ifdef __linux__
    cpu_set_t chosen;
    if (firstCores(count, &chosen))
        sched_setaffinity(0, sizeof chosen, &chosen);
#else
    (void)count;
#endif
}

inline void pinToOneCore()
{
    pinToCores(1);
}

// Pins every thread of this process and of the processes below it (a web
// engine's, say) to the cores pinToCores would take; processes and threads
// started afterwards inherit the pin.
inline void pinTreeToCores(int count)
{
#ifdef __linux__
    cpu_set_t chosen;
    if (!firstCores(count, &chosen))
        return;
    const QHash<qint64, qint64> tree = processTree();
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(it.key())).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& task : tasks)
            sched_setaffinity(pid_t(task.toLongLong()), sizeof chosen, &chosen);
    }
#else
    (void)count;
#endif
}

// CPU seconds used so far by this process and every process below it (0
// where /proc cannot tell).
inline double treeCpuSeconds()
{
#ifdef __linux__
    qint64 total = 0;
    for (const qint64 ticks : processTree())
        total += ticks;
    return double(total) / double(::sysconf(_SC_CLK_TCK));
#else
    return 0.0;
#endif
}

// The CPU ticks so far of each process of the tree, for treeCpuSecondsSince
// (none where /proc cannot tell).
using TreeTicks = QHash<qint64, qint64>;
inline TreeTicks treeTicks()
{
#ifdef __linux__
    return processTree();
#else
    return TreeTicks();
#endif
}

// CPU seconds used since `then` by the processes of the tree that were
// there then and still are: a process that ends takes its ticks with it, so
// a plain difference of treeCpuSeconds comes out short while another one
// ends.
inline double treeCpuSecondsSince(const TreeTicks& then)
{
#ifdef __linux__
    qint64 total = 0;
    const TreeTicks now = processTree();
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto before = then.constFind(it.key());
        if (before != then.cend())
            total += it.value() - before.value();
    }
    return double(total) / double(::sysconf(_SC_CLK_TCK));
#else
    (void)then;
    return 0.0;
#endif
}

// The process's resident memory in MB; -1 where /proc cannot tell.
inline double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1.0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1.0;
}

} // namespace tolv::bench
