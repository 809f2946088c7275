#include "api/gate/loginbackoff.h"

#include "api/gate/apiquery.h"
#include "api/gate/networkshares.h"
#include "engine/clock.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>

namespace tolv {

namespace {

Q_LOGGING_CATEGORY(lcLogin, "tolv.api.login")

} // namespace

WrongLoginsInAll::WrongLoginsInAll(int perWindow)
    : perWindow_(std::max(1, perWindow))
{
}

qint64 WrongLoginsInAll::schedule(qint64 now, qint64 due)
{
    // Windows gone by hold nothing still to come.
    const qint64 current = now / kWindowMs;
    while (!windows_.isEmpty() && windows_.firstKey() < current)
        windows_.erase(windows_.begin());
    due = std::max(due, now);
    for (qint64 index = due / kWindowMs;; ++index) {
        const qint64 at = std::max(due, index * kWindowMs);
        if (at - due > kMostWaitMs)
            return -1;
        auto it = windows_.find(index);
        if (it == windows_.end()) {
            windows_.insert(index, 1);
            return at;
        }
        if (*it < perWindow_) {
            ++*it;
            return at;
        }
    }
}

bool WrongLoginsInAll::crowded(qint64 now) const
{
    return windows_.value(now / kWindowMs) >= perWindow_;
}

LoginBackoff::LoginBackoff(std::shared_ptr<Clock> clock, int wrongAnswersPerWindow)
    : clock_(std::move(clock))
    , inAll_(wrongAnswersPerWindow)
{
}

qint64 LoginBackoff::now() const
{
    return clock_->now();
}

int LoginBackoff::networksOf(const QHostAddress& peer, std::array<QHostAddress, kLevels>& networks)
{
    const QHostAddress plain = plainAddress(peer);
    if (plain.protocol() != QAbstractSocket::IPv6Protocol) {
        networks[0] = plain;
        return 1;
    }
    for (int level = 0; level < kLevels; ++level)
        networks[size_t(level)] = clientNetwork(plain, kPrefixBits[size_t(level)]);
    return kLevels;
}

bool LoginBackoff::over(const Record& r, qint64 time)
{
    if (r.resetAt >= 0)
        return time >= r.resetAt;
    return time - r.lastFailure >= kForgetMs && time >= r.nextFree;
}

qint64 LoginBackoff::waitFor(const Record& r)
{
    return std::min(kLongestWaitMs, kFirstWaitMs << std::min(std::max(r.held, 1) - 1, 6));
}

bool LoginBackoff::makeRoom(QHash<QHostAddress, Record>& records, qint64 time)
{
    // Those that ran their course go first; then the one idle longest of
    // those that hold nothing back (their free wrong logins alone). A
    // network held back is never forgotten for room.
    for (auto it = records.begin(); it != records.end();) {
        if (over(*it, time))
            it = records.erase(it);
        else
            ++it;
    }
    if (records.size() < kMaxAddresses)
        return true;
    auto idlest = records.end();
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (it->held == 0 && it->resetAt < 0 && (idlest == records.end() || it->lastFailure < idlest->lastFailure))
            idlest = it;
    }
    if (idlest == records.end())
        return false;
    records.erase(idlest);
    return true;
}

LoginBackoff::Record* LoginBackoff::recordOf(int level, const QHostAddress& network, bool make, qint64 time,
                                             bool* refused)
{
    QHash<QHostAddress, Record>& records = records_[size_t(level)];
    auto it = records.find(network);
    if (it != records.end()) {
        if (!over(*it, time))
            return &*it;
        records.erase(it);
    }
    if (!make)
        return nullptr;
    if (records.size() >= kMaxAddresses && !makeRoom(records, time) && !plainAddress(network).isLoopback()) {
        // Full of networks held back: this one is refused a record of its
        // own, and its wrong login waits as long as any (failed).
        if (refused)
            *refused = true;
        return nullptr;
    }
    Record& r = records[network];
    r.windowStart = time;
    r.lastFailure = time;
    return &r;
}

LoginBackoff::Held LoginBackoff::heldBack(const QHostAddress& peer, qint64 time)
{
    std::array<QHostAddress, kLevels> networks;
    const int count = networksOf(peer, networks);
    Held held;
    for (int level = 0; level < count; ++level) {
        Record* r = recordOf(level, networks[size_t(level)], false, time);
        if (r && r->held > 0) {
            held.records[size_t(held.count++)] = r;
            held.waitMs = std::max(held.waitMs, waitFor(*r));
        }
    }
    return held;
}

qint64 LoginBackoff::nextSlot(const Held& held, qint64 time)
{
    qint64 due = time;
    for (int i = 0; i < held.count; ++i)
        due = std::max(due, held.records[size_t(i)]->nextFree);
    due += held.waitMs;
    for (int i = 0; i < held.count; ++i)
        held.records[size_t(i)]->nextFree = due;
    return due - time;
}

void LoginBackoff::log(const Record& r, int level, const QHostAddress& network, qint64 waitMs)
{
    const QString who = level == 0 && !r.manyPeers
                            ? r.firstPeer.toString()
                            : QStringLiteral("%1/%2").arg(network.toString()).arg(kPrefixBits[size_t(level)]);
    qCWarning(lcLogin).noquote()
        << QStringLiteral("%1 wrong API logins from %2 since the last report (%3 answered late in all); "
                          "its answers now wait %4 s, one at a time")
               .arg(QString::number(r.loggedAt < 0 ? r.failures : r.sinceLog), who, QString::number(r.held),
                    QString::number(waitMs / 1000));
}

void LoginBackoff::logCrowd(qint64 time)
{
    ++crowdSinceLog_;
    if (crowdLoggedAt_ >= 0 && time - crowdLoggedAt_ < kLogIntervalMs)
        return;
    qCWarning(lcLogin).noquote()
        << QStringLiteral("%1 wrong API logins from the network since the last report, more than %2 in %3 s "
                          "from all addresses together; their answers wait their turn, and each address is "
                          "held back from its first")
               .arg(crowdSinceLog_)
               .arg(inAll_.perWindow())
               .arg(WrongLoginsInAll::kWindowMs / 1000);
    crowdLoggedAt_ = time;
    crowdSinceLog_ = 0;
}

qint64 LoginBackoff::failed(const QHostAddress& peer, bool* answered)
{
    if (answered)
        *answered = true;
    std::array<QHostAddress, kLevels> networks;
    const int count = networksOf(peer, networks);
    const QHostAddress address = plainAddress(peer);
    const qint64 time = now();
    // Callers off this computer guessing together: no client guesses freely
    // now, and the wider networks count every wrong login of theirs.
    const bool network = !address.isLoopback();
    const bool crowded = network && inAll_.crowded(time);
    if (crowded)
        logCrowd(time);
    Held held;
    // A wrong login counts in each network from the client out until one of
    // them holds it back (in a crowd, in every one); the wider ones that
    // hold their clients back make it wait its turn there too.
    bool counted = true;
    bool refused = false;
    for (int level = 0; level < count; ++level) {
        const QHostAddress& network = networks[size_t(level)];
        Record* r = recordOf(level, network, counted, time, &refused);
        if (!r)
            continue;
        r->lastFailure = time;
        if (r->firstPeer.isNull())
            r->firstPeer = address;
        else if (!r->manyPeers && r->firstPeer != address)
            r->manyPeers = true;
        if (!counted) {
            if (r->held > 0)
                held.records[size_t(held.count++)] = r;
            continue;
        }
        if (r->held == 0) {
            if (time - r->windowStart > kWindowMs) {
                r->windowStart = time;
                r->failures = 0;
            }
            const int free = crowded && level == 0 ? 0 : kFreeAt[size_t(level)];
            if (++r->failures <= free)
                continue;
        }
        counted = crowded;
        ++r->held;
        ++r->sinceLog;
        const qint64 waitMs = waitFor(*r);
        held.records[size_t(held.count++)] = r;
        held.waitMs = std::max(held.waitMs, waitMs);
        if (!crowded && (r->loggedAt < 0 || time - r->loggedAt >= kLogIntervalMs)) {
            log(*r, level, network, waitMs);
            r->loggedAt = time;
            r->sinceLog = 0;
        }
    }
    qint64 wait = 0;
    if (held.count > 0) {
        for (int i = 0; i < held.count; ++i)
            held.waitMs = std::max(held.waitMs, waitFor(*held.records[size_t(i)]));
        wait = nextSlot(held, time);
    }
    // A wrong login the full table could not note waits the longest.
    if (refused)
        wait = std::max(wait, kLongestWaitMs);
    if (!network)
        return wait;
    // Then its turn among the wrong answers of all; none when that is too far.
    const qint64 at = inAll_.schedule(time, time + wait);
    if (at < 0) {
        if (answered)
            *answered = false;
        return wait;
    }
    return at - time;
}

qint64 LoginBackoff::succeeded(const QHostAddress& peer)
{
    std::array<QHostAddress, kLevels> networks;
    networksOf(peer, networks);
    const qint64 time = now();
    const Held held = heldBack(peer, time);
    Record* client = recordOf(0, networks[0], false, time);
    if (held.count == 0) {
        if (client)
            records_[0].remove(networks[0]);
        return 0;
    }
    const qint64 delay = nextSlot(held, time);
    // Until this answer goes, the client stays held back, so that answers
    // queued behind it do not overtake it and give it away. One that was
    // held back only by its network forgets its own failures now.
    if (client && client->held > 0)
        client->resetAt = time + delay;
    else if (client)
        records_[0].remove(networks[0]);
    return delay;
}

qint64 LoginBackoff::wait(const QHostAddress& peer)
{
    const qint64 time = now();
    const Held held = heldBack(peer, time);
    return held.count == 0 ? 0 : nextSlot(held, time);
}

bool LoginBackoff::holdsBack(const QHostAddress& peer) const
{
    std::array<QHostAddress, kLevels> networks;
    const int count = networksOf(peer, networks);
    const qint64 time = now();
    for (int level = 0; level < count; ++level) {
        const auto& records = records_[size_t(level)];
        const auto it = records.constFind(networks[size_t(level)]);
        if (it != records.constEnd() && it->held > 0 && !over(*it, time))
            return true;
    }
    return false;
}

} // namespace tolv
