#pragma once
// The engine's time source. Readings are milliseconds from an arbitrary start.
// Threads: a clock is read on any thread (the engine's, and the network
// thread of its API servers); a manual clock is moved on one.

#include <QElapsedTimer>
#include <QtGlobal>

#include <atomic>

namespace tolv {

class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 now() const = 0;
};

// Monotonic time since the clock was made.
class SteadyClock final : public Clock {
public:
    SteadyClock() { timer_.start(); }
    qint64 now() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

// Returns a stored time; tests and temporary engines move it by hand.
class ManualClock final : public Clock {
public:
    explicit ManualClock(qint64 startMs = 0) : now_(startMs) {}
    qint64 now() const override { return now_.load(); }
    void set(qint64 ms) { now_ = ms; }
    void advance(qint64 ms) { now_ += ms; }

private:
    std::atomic<qint64> now_;
};

} // namespace tolv
