#pragma once
// Pins the benchmark to one core: the first one it may run on, so that the
// figures are those of one core whatever the machine has; and reads the
// command line of a benchmark whose one option is "--png DIR".

#ifdef __linux__
#include <sched.h>
#endif

#include <QStringList>

#include <cstdio>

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

inline void pinToOneCore()
{
#ifdef __linux__
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
            return;
        }
    }
#endif
}

} // namespace tolv::bench
