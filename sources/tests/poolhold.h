#pragma once
// test::PoolHold: holds every thread of the global thread pool until
// released, so jobs started meanwhile queue up and wait.
//
// Threads: made and used on the test's thread.

#include <QSemaphore>
#include <QThreadPool>

namespace tolv::test {

struct PoolHold {
    QSemaphore release;
    int threads = QThreadPool::globalInstance()->maxThreadCount();
    PoolHold()
    {
        QSemaphore started;
        for (int i = 0; i < threads; ++i)
            QThreadPool::globalInstance()->start([this, &started] {
                started.release();
                release.acquire();
            });
        started.acquire(threads);
    }
    ~PoolHold() { open(); }
    // Lets the held threads go and waits for every queued job.
    void open()
    {
        release.release(threads);
        threads = 0;
        QThreadPool::globalInstance()->waitForDone();
    }
};

} // namespace tolv::test
