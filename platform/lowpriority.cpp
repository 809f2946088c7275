#include "platform/lowpriority.h"

#include "platform/sysinfo.h"

#include <algorithm>

namespace tolv::platform {

LowPriorityPool::LowPriorityPool(int threads)
{
    pool_.setMaxThreadCount(std::max(1, threads));
}

LowPriorityPool::~LowPriorityPool()
{
    pool_.clear();
    pool_.waitForDone();
}

void LowPriorityPool::start(std::function<void()> job)
{
    pool_.start([job = std::move(job)] {
        // A thread once lowered stays so: later jobs on it find it lowered.
        lowerThreadPriority(kNice);
        job();
    });
}

} // namespace tolv::platform
