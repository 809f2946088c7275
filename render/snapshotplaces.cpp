/*
 * Counts the snapshot places held in nested totals and decides who gets the next one. A request
 * tests the limits and raises the counts under one lock, so two threads cannot both claim the last
 * place. Network callers that find no room are queued with a deadline, and a later serve call
 * either gives them a place or ends their wait. Nothing here runs by itself: after a Later, a give
 * that returns true or the time serve returned, the owner has to call serve. The methods ending in
 * Locked expect the lock to be held already.
 */
#include "render/snapshotplaces.h"

#include "platform/net/clientnetwork.h"

#include <QtNetwork/QHostAddress>

#include <algorithm>

namespace tolv::snapshots {

Caller Caller::of(bool fromNetwork, const QString& peer)
{
    // Text that doesn't parse gives a null address. With fromNetwork its first 64 characters then
    // serve as the network's key; otherwise the caller counts as this computer.
    const QHostAddress address(peer.trimmed());
    // Tested before loopback, so a fromNetwork caller is limited as a network even when its peer
    // is a loopback address.
    if (fromNetwork)
        return {Kind::Network, address.isNull() ? peer.trimmed().left(64) : clientNetwork(address).toString()};
    if (!address.isNull() && !plainAddress(address).isLoopback())
        return {Kind::PasswordHolder, QString()};
    return {};
}

qint64 Places::dueLocked(const QString& network) const
{
    const auto it = networks_.constFind(network);
    // A network without a turn yet is due at the minimum, which no clock time precedes.
    if (it == networks_.cend() || it->lastTurn == std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return it->lastTurn + kNetworkSpacingMs;
}

bool Places::fitsLocked(const Caller& caller, qint64 now) const
{
    // The limits run from widest to narrowest. With four network callers holding places all three
    // totals are 4: a fifth is refused, password holders fit until remote_ is 6, and this computer
    // until pending_ is 8.
    if (pending_ >= kPlaces)
        return false;
    if (caller.kind == Caller::Kind::ThisComputer)
        return true;
    if (remote_ >= kRemotePlaces)
        return false;
    if (caller.kind == Caller::Kind::PasswordHolder)
        return true;
    if (network_ >= kNetworkPlaces)
        return false;
    const auto it = networks_.constFind(caller.network);
    return it == networks_.cend() || (it->held == 0 && now >= dueLocked(caller.network));
}

// Checks no limit itself, so fitsLocked must have passed under the same lock. give must undo
// exactly these steps for the same kind of caller.
void Places::holdLocked(const Caller& caller, qint64 now)
{
    ++pending_;
    if (caller.kind == Caller::Kind::ThisComputer)
        return;
    ++remote_;
    if (caller.kind == Caller::Kind::PasswordHolder)
        return;
    ++network_;
    Network& network = networks_[caller.network];
    ++network.held;
    // Spacing runs from the taking of a place, not from its return: one taken at 1000 makes the
    // network due at 1500, however early the write ends.
    network.lastTurn = now;
    network.lastSeen = now;
}

void Places::forgetLocked(qint64 now)
{
    if (networks_.size() < kMostNetworks)
        return;
    // The networks that hold nothing, wait for nothing and whose spacing
    // has passed are as good as new.
    networks_.removeIf([this, now](const QHash<QString, Network>::iterator& it) {
        // Dropping an entry with a held place would lose that count and let the network take a
        // second one.
        if (it->held > 0 || now - it->lastSeen < kNetworkSpacingMs)
            return false;
        return std::none_of(waiting_.cbegin(), waiting_.cend(),
                            [&](const Waiting& waiting) { return waiting.network == it.key(); });
    });
}

Places::Taken Places::take(const Caller& caller, qint64 now, Waited waited)
{
    std::lock_guard guard(lock_);
    if (caller.kind != Caller::Kind::Network) {
        if (!fitsLocked(caller, now))
            return Taken::Refused;
        holdLocked(caller, now);
        return Taken::Now;
    }
    forgetLocked(now);
    // One request of a network waits at a time.
    for (const Waiting& waiting : std::as_const(waiting_)) {
        if (waiting.network == caller.network)
            return Taken::Refused;
    }
    // Also creates the entry of a new network, whose lastTurn is the minimum, so it ranks ahead of
    // networks that already had a turn.
    networks_[caller.network].lastSeen = now;
    // It goes now unless a network waiting whose turn is due and whose last
    // turn was no later comes first.
    const qint64 lastTurn = networks_.value(caller.network).lastTurn;
    const bool before = std::any_of(waiting_.cbegin(), waiting_.cend(), [&](const Waiting& waiting) {
        // Equality lets the request already waiting win a tie. One that doesn't fit yet blocks
        // nobody.
        return networks_.value(waiting.network).lastTurn <= lastTurn
            && fitsLocked(Caller{Caller::Kind::Network, waiting.network}, now);
    });
    if (!before && fitsLocked(caller, now)) {
        holdLocked(caller, now);
        return Taken::Now;
    }
    const qint64 due = dueLocked(caller.network);
    // Testing due > now first keeps the subtraction from overflowing when due is the minimum.
    if (!waited || waiting_.size() >= kMostWaiting || (due > now && due - now > kMostWaitMs))
        return Taken::Refused;
    waiting_.append(Waiting{caller.network, now + kMostWaitMs, nextOrder_++, std::move(waited)});
    return Taken::Later;
}

bool Places::give(const Caller& caller)
{
    std::lock_guard guard(lock_);
    pending_ = std::max(0, pending_ - 1);
    // The caller must be the one the place was taken for, since its kind picks the totals to
    // lower.
    if (caller.kind != Caller::Kind::ThisComputer)
        remote_ = std::max(0, remote_ - 1);
    if (caller.kind == Caller::Kind::Network) {
        network_ = std::max(0, network_ - 1);
        const auto it = networks_.find(caller.network);
        if (it != networks_.end())
            it->held = std::max(0, it->held - 1);
    }
    return !waiting_.isEmpty();
}

qint64 Places::serve(qint64 now)
{
    QList<Waited> taken;
    QList<Waited> refused;
    qint64 next = -1;
    {
        std::lock_guard guard(lock_);
        // The turns: of the requests whose network fits now, the one whose
        // network's last turn was earliest, then the one waiting longest.
        for (;;) {
            qsizetype best = -1;
            for (qsizetype i = 0; i < waiting_.size(); ++i) {
                const Waiting& waiting = waiting_.at(i);
                if (waiting.until <= now || !fitsLocked(Caller{Caller::Kind::Network, waiting.network}, now))
                    continue;
                if (best < 0)
                    best = i;
                const Waiting& chosen = waiting_.at(best);
                const qint64 turn = networks_.value(waiting.network).lastTurn;
                const qint64 chosenTurn = networks_.value(chosen.network).lastTurn;
                if (turn < chosenTurn || (turn == chosenTurn && waiting.order < chosen.order))
                    best = i;
            }
            if (best < 0)
                break;
            Waiting served = waiting_.takeAt(best);
            // Holding at once updates the totals and this network's last turn, so the next pass
            // chooses by the new state. Each pass removes one request, so the loop ends.
            holdLocked(Caller{Caller::Kind::Network, served.network}, now);
            taken.append(std::move(served.waited));
        }
        for (qsizetype i = 0; i < waiting_.size();) {
            const Waiting& waiting = waiting_.at(i);
            if (waiting.until <= now) {
                // The next request moves into index i, so i stays.
                refused.append(waiting_.takeAt(i).waited);
                continue;
            }
            // Looked at again when its wait runs out, or when its network's
            // spacing has passed; a place given back looks at once.
            const qint64 due = dueLocked(waiting.network);
            // A network taken at 1000 that waits from 1200 has due 1500 and until 4200, so the
            // next look is at 1500. Once due has passed, only a returned place can help, and the
            // deadline alone is timed.
            const qint64 at = due > now ? std::min(due, waiting.until) : waiting.until;
            next = next < 0 ? at : std::min(next, at);
            ++i;
        }
    }
    // Called after the lock is released, because a callback may call give, which locks the same
    // non-recursive mutex. The place is already held by then.
    for (const Waited& waited : std::as_const(taken))
        waited(true);
    for (const Waited& waited : std::as_const(refused))
        waited(false);
    return next;
}

void Places::newClock()
{
    std::lock_guard guard(lock_);
    for (Network& network : networks_) {
        // Only times are reset. The held counts stay, as those places are still to be given back.
        network.lastTurn = std::numeric_limits<qint64>::min();
        network.lastSeen = 0;
    }
    for (Waiting& waiting : waiting_)
        waiting.until = std::numeric_limits<qint64>::min();
}

int Places::pending() const
{
    // The count may change once the lock is released, so it can't replace the check in take.
    std::lock_guard guard(lock_);
    return pending_;
}

int Places::networkPending() const
{
    std::lock_guard guard(lock_);
    return network_;
}

int Places::waiting() const
{
    std::lock_guard guard(lock_);
    return int(waiting_.size());
}

} // namespace tolv::snapshots
