#pragma once
// The addresses callers on the network without the API password gave for
// fetching later (a picture of a title, a cell of their data source, a
// title preset's value): a fetch of one is held to
// OutsideLimits::elsewhereOnly, whoever asks for it, with or without white
// space around it.
//
// Each is kept for the network of the caller that gave it (the caller
// whose call runs on this thread, platform::net::CallerOnThisThread; an
// IPv4 address, an IPv6 /64): a network keeps at most
// kCallerAddressesPerNetwork, all together kMostCallerAddresses. A note is
// always made (what a held value names is never fetched as the operator's),
// so what a network keeps can pass its part by one call's addresses; the
// call that would add to a full part is refused before it runs
// (mayNoteCallerAddresses, callerAddressesFullMessage). A note goes once the
// production in force names it no more (platform::net::productionNames) and
// it is older than a fetch may wait (kCallerAddressYouth, on the notes'
// clock, platform::net::callerNotesNow), looked at when a part is full; and when the call that gave it is not carried out
// (forgetCallerAddresses). An address not noted is never held for being a
// caller's: a full table marks nothing of the operator's.
//
// Threads: any thread; the record is kept under a lock.

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <chrono>

namespace tolv::platform::net {

inline constexpr int kCallerAddressesPerNetwork = 512;
inline constexpr int kMostCallerAddresses = 4096;
// A note younger than this stays, named or not: a fetch of it may still wait.
inline constexpr std::chrono::seconds kCallerAddressYouth{120};

// Notes address for the caller of this thread; true when it was not noted
// before (the note is new, for forgetCallerAddresses).
bool noteCallerAddress(const QString& address);
bool isCallerAddress(const QString& address);
// Whether the caller of this thread may note these addresses now: false
// when its network's part (or the whole) is full with them, after the notes
// nothing names any more went.
bool mayNoteCallerAddresses(const QList<QString>& addresses);
// The notes made for a call that was not carried out go.
void forgetCallerAddresses(const QList<QString>& addresses);
// "A caller on the network names at most %1 addresses to fetch from in the
// production, and this one's device names as many: remove some of its
// pictures or sources, or give it from this computer or with an API
// password."
QString callerAddressesFullMessage();
// The addresses noted for one network (callerNetwork).
int callerAddressesNotedFor(const QString& network);

// Tests: while one lives, no address is noted yet, as in a program just
// started; those noted before are noted again when it goes.
class FreshCallerAddressesForTests {
public:
    FreshCallerAddressesForTests();
    ~FreshCallerAddressesForTests();
    FreshCallerAddressesForTests(const FreshCallerAddressesForTests&) = delete;
    FreshCallerAddressesForTests& operator=(const FreshCallerAddressesForTests&) = delete;

private:
    struct Kept;
    Kept* kept_;
};

} // namespace tolv::platform::net
