#pragma once
// Pins the benchmark to one core: the first one it may run on, so that the
// figures are those of one core whatever the machine has.

#ifdef __linux__
#include <sched.h>
#endif

namespace tolv::bench {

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
