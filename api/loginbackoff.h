#pragma once
// tolv::LoginBackoff: how long the answers to a client address that keeps
// presenting wrong API logins wait.
//
// Up to kFreeFailures wrong logins within kWindowMs are answered at once.
// From the next one on the address is held back: each answer to a login it
// presents (wrong or right) waits, the first 1 s, each wrong one after it
// twice as long as the one before, up to 60 s, and its answers go one at a
// time (each waits for the one before it, so parallel connections gain
// nothing). A right login answers after the wait like any other, and the
// address starts afresh once that answer is due. An address that presents
// no wrong login for kForgetMs is forgotten. Other addresses are never
// slowed. While an address is held back, at most one log line a minute
// names how many wrong logins it presented.
//
// The owner applies the waits (as deferred answers, never by blocking);
// this class only counts, on the owner's clock.
//
// Threads: used on the thread of its server (the GUI thread).

#include <QtCore/QHash>
#include <QtNetwork/QHostAddress>

#include <memory>

namespace tolv {

class Clock;

class LoginBackoff {
public:
    static constexpr int kFreeFailures = 10;
    static constexpr qint64 kWindowMs = 60000;
    static constexpr qint64 kFirstWaitMs = 1000;
    static constexpr qint64 kLongestWaitMs = 60000;
    static constexpr qint64 kLogIntervalMs = 60000;
    static constexpr qint64 kForgetMs = 10 * 60000;
    // Addresses remembered at once; the one idle longest makes room.
    static constexpr int kMaxAddresses = 4096;

    explicit LoginBackoff(std::shared_ptr<Clock> clock);

    // A wrong login from the address: how long its answer waits (ms).
    qint64 failed(const QHostAddress& peer);
    // A right login from the address: how long its answer waits (ms).
    qint64 succeeded(const QHostAddress& peer);
    // How long an answer to the address waits without a login being judged
    // (a request the owner refuses while the address is held back).
    qint64 wait(const QHostAddress& peer);
    bool holdsBack(const QHostAddress& peer) const;

private:
    struct Record {
        int failures = 0; // wrong logins in the current window
        qint64 windowStart = 0;
        int held = 0; // wrong logins answered late
        qint64 nextFree = 0; // when the address's next answer may go at the earliest
        qint64 lastFailure = 0;
        qint64 resetAt = -1; // a right login's answer is due then: afresh from there
        qint64 loggedAt = -1;
        int sinceLog = 0; // wrong logins since the last log line
    };

    // The record has run its course: its right login is due, or it is idle.
    static bool over(const Record& record, qint64 time);
    Record* recordOf(const QHostAddress& peer, bool make);
    qint64 nextSlot(Record& record, qint64 waitMs);
    qint64 now() const;

    std::shared_ptr<Clock> clock_;
    QHash<QHostAddress, Record> records_;
};

} // namespace tolv
