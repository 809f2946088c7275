#pragma once
// Pins the benchmark to one core (or a few): the first ones it may run on,
// so that the figures are those of that many cores whatever the machine
// has; reads the command line of a benchmark whose one option is
// "--png DIR"; and takes the median of a run's figures.

#ifdef __linux__
#include <sched.h>
#endif

#include <QStringList>

#include <algorithm>
#include <cstdio>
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

// Pins the process to the first count cores it may run on (fewer when it
// may run on fewer).
inline void pinToCores(int count)
{
#ifdef __linux__
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    }
    if (taken > 0)
        sched_setaffinity(0, sizeof chosen, &chosen);
#else
    (void)count;
#endif
}

inline void pinToOneCore()
{
    pinToCores(1);
}

} // namespace tolv::bench
