#pragma once
// tolv::platform::LowPriorityPool: a thread pool for work the operator only
// looks at (the preview, the input thumbnails, snapshots). Each job lowers
// its thread (nice +10; an unprivileged thread can only be lowered) before it
// runs, so that when the machine is short of processor time the frame
// clock, the programme and the encoders run first and this work yields.
// Work of the programme never waits for such a pool.
//
// Threads: start, waitForDone and the destructor from any thread; the jobs
// run on the pool's threads.

#include <QtCore/QThreadPool>

#include <functional>

namespace tolv::platform {

class LowPriorityPool {
public:
    static constexpr int kNice = 10;

    // At most `threads` threads (at least 1).
    explicit LowPriorityPool(int threads);
    // Waits for the jobs that run and drops the ones that wait.
    ~LowPriorityPool();
    LowPriorityPool(const LowPriorityPool&) = delete;
    LowPriorityPool& operator=(const LowPriorityPool&) = delete;

    void start(std::function<void()> job);
    // Drops the jobs that have not started.
    void clear() { pool_.clear(); }
    bool waitForDone(int ms = -1) { return pool_.waitForDone(ms); }
    int maxThreadCount() const { return pool_.maxThreadCount(); }

private:
    QThreadPool pool_;
};

} // namespace tolv::platform
