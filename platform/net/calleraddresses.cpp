#include "platform/net/calleraddresses.h"

#include "platform/net/networkparts.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>

#include <utility>

namespace tolv::platform::net {

namespace {

using Clock = std::chrono::steady_clock;

struct Note {
    QString network;
    Clock::duration noted{};
};

struct CallerAddresses {
    QMutex mutex;
    QHash<QString, Note> notes; // by the address, trimmed
    NetworkParts parts{kCallerAddressesPerNetwork, kMostCallerAddresses};
    SweepPace swept; // each network's, and "*" for all
};

CallerAddresses& callerAddresses()
{
    static CallerAddresses held;
    return held;
}

// The notes of network (all, once the whole is full) that the production
// names no more and that are older than a fetch waits go, at most once a
// second for each. Called with the lock held; the production's text is
// read without it (writing it asks whose addresses are whose).
void sweep(CallerAddresses& c, QMutexLocker<QMutex>& lock, const QString& network)
{
    const bool all = c.parts.of(network) < c.parts.part();
    if (!c.swept.due(all ? QStringLiteral("*") : network))
        return;
    const Clock::duration now = callerNotesNow();
    QList<std::pair<QString, QString>> old;
    for (auto it = c.notes.cbegin(); it != c.notes.cend(); ++it) {
        if ((all || it->network == network) && now - it->noted >= kCallerAddressYouth)
            old.append({it.key(), it.key()});
    }
    for (const QString& address : notNamedAnyMore(lock, old)) {
        const auto it = c.notes.find(address);
        // One named again meanwhile is young again.
        if (it == c.notes.end() || now - it->noted < kCallerAddressYouth)
            continue;
        c.parts.giveBack(it->network);
        c.notes.erase(it);
    }
}

} // namespace

bool noteCallerAddress(const QString& written)
{
    // White space around an address is no part of it (QUrl reads one with a
    // space after as an address with a "%20" at its end), and a value that
    // keeps it is asked for with it.
    const QString address = written.trimmed();
    if (address.isEmpty())
        return false;
    const QString network = callerNetworkOnThisThread();
    CallerAddresses& c = callerAddresses();
    QMutexLocker lock(&c.mutex);
    const auto found = c.notes.find(address);
    if (found != c.notes.end()) {
        // Named again: young again, and the part of whoever named it last.
        if (found->network != network) {
            c.parts.giveBack(found->network);
            c.parts.take(network);
            found->network = network;
        }
        found->noted = callerNotesNow();
        return false;
    }
    c.parts.take(network);
    c.notes.insert(address, Note{network, callerNotesNow()});
    return true;
}

bool isCallerAddress(const QString& address)
{
    CallerAddresses& c = callerAddresses();
    QMutexLocker lock(&c.mutex);
    return c.notes.contains(address.trimmed());
}

bool mayNoteCallerAddresses(const QList<QString>& addresses)
{
    const QString network = callerNetworkOnThisThread();
    CallerAddresses& c = callerAddresses();
    QMutexLocker lock(&c.mutex);
    const auto fresh = [&] {
        qint64 count = 0;
        for (const QString& address : addresses) {
            const auto found = c.notes.constFind(address.trimmed());
            count += found == c.notes.constEnd() || found->network != network ? 1 : 0;
        }
        return count;
    };
    const qint64 asked = fresh();
    if (asked == 0 || c.parts.mayTake(network, asked))
        return true;
    sweep(c, lock, network);
    return c.parts.mayTake(network, fresh());
}

void forgetCallerAddresses(const QList<QString>& addresses)
{
    CallerAddresses& c = callerAddresses();
    QMutexLocker lock(&c.mutex);
    for (const QString& address : addresses) {
        const auto found = c.notes.find(address.trimmed());
        if (found == c.notes.end())
            continue;
        c.parts.giveBack(found->network);
        c.notes.erase(found);
    }
}

QString callerAddressesFullMessage()
{
    return QStringLiteral("A caller on the network names at most %1 addresses to fetch from in the production, and "
                          "this one's device names as many: remove some of its pictures or sources, or give it from "
                          "this computer or with an API password.")
        .arg(kCallerAddressesPerNetwork);
}

int callerAddressesNotedFor(const QString& network)
{
    CallerAddresses& c = callerAddresses();
    QMutexLocker lock(&c.mutex);
    return int(c.parts.of(network));
}

struct FreshCallerAddressesForTests::Kept {
    QHash<QString, Note> notes;
    NetworkParts parts{kCallerAddressesPerNetwork, kMostCallerAddresses};
    SweepPace swept;
};

FreshCallerAddressesForTests::FreshCallerAddressesForTests() : kept_(new Kept)
{
    CallerAddresses& c = callerAddresses();
    QMutexLocker lock(&c.mutex);
    kept_->notes = std::exchange(c.notes, {});
    kept_->parts = c.parts;
    c.parts.clear();
    kept_->swept = std::exchange(c.swept, SweepPace());
}

FreshCallerAddressesForTests::~FreshCallerAddressesForTests()
{
    CallerAddresses& c = callerAddresses();
    QMutexLocker lock(&c.mutex);
    c.notes = std::move(kept_->notes);
    c.parts = kept_->parts;
    c.swept = std::move(kept_->swept);
    delete kept_;
}

} // namespace tolv::platform::net
