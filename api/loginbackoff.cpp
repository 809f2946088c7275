/*
 * Keeps one record per client address, keyed by plainAddress, and turns each judged login into a
 * delay in milliseconds. recordOf finds or makes the record and erases one that over() calls
 * finished, so its callers work on live records. failed() raises held, which sets the length of
 * the wait, and nextSlot queues that wait behind the address's earlier answers through nextFree.
 * succeeded() and wait() queue at the current length without raising it.
 */
#include "api/loginbackoff.h"

#include "api/apiquery.h"
#include "engine/clock.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>

namespace tolv {

namespace {

Q_LOGGING_CATEGORY(lcLogin, "tolv.api.login")

} // namespace

LoginBackoff::LoginBackoff(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock))
{
}

qint64 LoginBackoff::now() const
{
    return clock_->now();
}

bool LoginBackoff::over(const Record& r, qint64 time)
{
    if (r.resetAt >= 0)
        return time >= r.resetAt;
    // Waits stack up in nextFree, so answers can still be due after the forget time; the record
    // stays until both have passed.
    return time - r.lastFailure >= kForgetMs && time >= r.nextFree;
}

LoginBackoff::Record* LoginBackoff::recordOf(const QHostAddress& peer, bool make)
{
    const QHostAddress address = plainAddress(peer);
    const qint64 time = now();
    auto it = records_.find(address);
    if (it != records_.end()) {
        if (!over(*it, time))
            return &*it;
        records_.erase(it);
    }
    if (!make)
        return nullptr;
    if (records_.size() >= kMaxAddresses) {
        auto oldest = std::min_element(records_.begin(), records_.end(),
                                       [](const Record& a, const Record& b) { return a.lastFailure < b.lastFailure; });
        records_.erase(oldest);
    }
    Record& r = records_[address];
    r.windowStart = time;
    r.lastFailure = time;
    return &r;
}

qint64 LoginBackoff::nextSlot(Record& r, qint64 waitMs)
{
    const qint64 time = now();
    // A wrong login at 5000 with nothing queued and a wait of 1000 is due at 6000; one at 5500
    // with a wait of 2000 is then due at 8000 and returns 2500.
    const qint64 due = std::max(time, r.nextFree) + waitMs;
    r.nextFree = due;
    return due - time;
}

qint64 LoginBackoff::failed(const QHostAddress& peer)
{
    Record& r = *recordOf(peer, true);
    const qint64 time = now();
    r.lastFailure = time;
    if (r.held == 0) {
        if (time - r.windowStart > kWindowMs) {
            r.windowStart = time;
            r.failures = 0;
        }
        // The tenth wrong login of a window still returns 0; the eleventh goes on and sets held to
        // 1.
        if (++r.failures <= kFreeFailures)
            return 0;
    }
    ++r.held;
    ++r.sinceLog;
    // held 1 gives 1000 ms and held 6 gives 32000; from 7 on the shift stays at 6 and its 64000 is
    // cut to 60000.
    const qint64 waitMs = std::min(kLongestWaitMs, kFirstWaitMs << std::min(r.held - 1, 6));
    const qint64 delay = nextSlot(r, waitMs);
    if (r.loggedAt < 0 || time - r.loggedAt >= kLogIntervalMs) {
        qCWarning(lcLogin).noquote()
            << QStringLiteral("%1 wrong API logins from %2 since the last report (%3 answered late in all); "
                              "its answers now wait %4 s, one at a time")
                   .arg(QString::number(r.loggedAt < 0 ? r.failures : r.sinceLog), plainAddress(peer).toString(),
                        QString::number(r.held), QString::number(waitMs / 1000));
        r.loggedAt = time;
        r.sinceLog = 0;
    }
    return delay;
}

qint64 LoginBackoff::succeeded(const QHostAddress& peer)
{
    Record* r = recordOf(peer, false);
    if (!r)
        return 0;
    if (r->held == 0) {
        records_.remove(plainAddress(peer));
        return 0;
    }
    const qint64 delay = nextSlot(*r, std::min(kLongestWaitMs, kFirstWaitMs << std::min(r->held - 1, 6)));
    // Until this answer goes, the address stays held back, so that answers
    // queued behind it do not overtake it and give it away.
    r->resetAt = now() + delay;
    return delay;
}

qint64 LoginBackoff::wait(const QHostAddress& peer)
{
    Record* r = recordOf(peer, false);
    if (!r || r->held == 0)
        return 0;
    return nextSlot(*r, std::min(kLongestWaitMs, kFirstWaitMs << std::min(r->held - 1, 6)));
}

bool LoginBackoff::holdsBack(const QHostAddress& peer) const
{
    const auto it = records_.constFind(plainAddress(peer));
    // A const lookup cannot erase a finished record as recordOf does, so it has to test over()
    // itself.
    return it != records_.constEnd() && it->held > 0 && !over(*it, now());
}

} // namespace tolv
