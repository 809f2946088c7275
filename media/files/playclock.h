#pragma once
// tolv::media::PlayClock: the time a media player paces its pictures and
// sound by, in microseconds from an arbitrary start.
//
// SteadyPlayClock is the monotonic clock of the machine. ManualPlayClock
// moves only when its owner moves it (tests, and tools that play a file
// faster than real time): a player waiting on it sleeps until the clock
// tells it that it moved, instead of for a time.
//
// Threads: every member may be called from any thread. A manual clock calls
// its watchers on the thread that moves it, under its own lock; a watcher
// must not call back into the clock.

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

namespace tolv::media {

class PlayClock {
public:
    virtual ~PlayClock() = default;
    virtual qint64 nowUs() const = 0;
    // True when the clock moves only by hand: waiters wait to be woken.
    virtual bool manual() const { return false; }
    // Calls wake after every move of a manual clock; answers an id for
    // unwatch. A steady clock never calls it.
    virtual int watch(std::function<void()> wake) { return 0; }
    virtual void unwatch(int id) { }
};

class SteadyPlayClock final : public PlayClock {
public:
    qint64 nowUs() const override;
};

class ManualPlayClock final : public PlayClock {
public:
    explicit ManualPlayClock(qint64 startUs = 0)
        : now_(startUs)
    {
    }

    qint64 nowUs() const override { return now_.load(); }
    bool manual() const override { return true; }
    int watch(std::function<void()> wake) override;
    void unwatch(int id) override;

    void advance(qint64 us);
    void set(qint64 us);

private:
    void wakeAll();

    std::atomic<qint64> now_;
    std::mutex mutex_;
    std::map<int, std::function<void()>> watchers_; // guarded by mutex_
    int nextId_ = 1; // guarded by mutex_
};

} // namespace tolv::media
