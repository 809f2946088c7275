#include "media/files/playclock.h"

#include <chrono>

namespace tolv::media {

qint64 SteadyPlayClock::nowUs() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int ManualPlayClock::watch(std::function<void()> wake)
{
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    watchers_.emplace(id, std::move(wake));
    return id;
}

void ManualPlayClock::unwatch(int id)
{
    std::lock_guard lock(mutex_);
    watchers_.erase(id);
}

void ManualPlayClock::advance(qint64 us)
{
    now_.fetch_add(us);
    wakeAll();
}

void ManualPlayClock::set(qint64 us)
{
    now_.store(us);
    wakeAll();
}

// Under the lock, so a watcher that unwatches on another thread is never
// called after unwatch returned.
void ManualPlayClock::wakeAll()
{
    std::lock_guard lock(mutex_);
    for (const auto& [id, wake] : watchers_)
        wake();
}

} // namespace tolv::media
