#pragma once
// For tests of time-outs that must never end early: waits until the
// monotonic clock that Qt's timers run on stands between fromMs and toMs
// into its second. A coarse timer (Qt::CoarseTimer, also QTimer::singleShot
// from 2000 ms on) may be moved by up to 5% of its interval, to the whole
// second first of all; one started a little after a second's start for a
// whole number of seconds therefore ends that little early, every time,
// while a precise timer ends at its time. The caller then asserts only
// that the time-out came no earlier than its interval.
//
// Threads: any thread; it only reads the clock and sleeps.

#include <chrono>
#include <thread>

namespace tolv::test {

// False when the clock did not come there within three seconds.
inline bool waitForSecondPhase(int fromMs, int toMs)
{
    using namespace std::chrono;
    const auto millisecond
        = [] { return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() % 1000; };
    const auto deadline = steady_clock::now() + seconds(3);
    while (steady_clock::now() < deadline) {
        const auto now = millisecond();
        if (now >= fromMs && now < toMs)
            return true;
        std::this_thread::sleep_for(microseconds(100));
    }
    return false;
}

} // namespace tolv::test
