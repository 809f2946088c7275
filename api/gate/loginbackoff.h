#pragma once
// tolv::LoginBackoff: how long the answers to a client that keeps presenting
// wrong API logins wait.
//
// A client here is what one device can be: an IPv4 address (also one
// mapped into IPv6), or an IPv6 /64, since one device picks any address of
// its /64 at will. Its wrong logins are also counted for the /56 and the
// /48 it lies in, as the listeners' shares count places
// (api/networkshares.h), so that a site's many /64s cannot each guess
// afresh.
//
// Up to kFreeFailures wrong logins of a client within kWindowMs are
// answered at once. From the next one on the client is held back: each
// answer to a login it presents (wrong or right) waits, the first 1 s, each
// wrong one after it twice as long as the one before, up to 60 s, and its
// answers go one at a time (each waits for the one before it, so parallel
// connections, or many addresses of one /64, gain nothing). A right login
// answers after the wait like any other, and the client starts afresh once
// that answer is due.
//
// A /56 or a /48 counts the wrong logins that none of the networks inside
// it held back already. More than kFreeFailures times 3 of them within
// kWindowMs for a /56, times 9 for a /48 (more than three or nine devices'
// free ones: one guessing device never holds back its site) hold the whole
// network back in the same way, one answer at a time for all its clients,
// the logins of its other /64s too; a right login does not start such a
// network afresh. An answer waits for every network of its client that
// holds it back, the longest wait of theirs.
//
// Beside the networks, the answers to wrong logins of all clients off
// this computer together are bounded (WrongLoginsInAll): each waits its
// turn there too, and while callers guess together (the turns of the
// moment are taken) a client is held back from its first wrong login, and
// a /56 or /48 counts that login as well, so that a crowd of addresses
// cannot tell its guesses by a right one's quick answer, ten an address.
// A right login never waits for the turns in all: from a client that is
// not held back it is answered at once, however many guess.
//
// A client or network that presents no wrong login for kForgetMs is
// forgotten. Loopback is never slowed but by its own wrong logins, nor
// counted in all; other clients and networks are slowed by the guesses of
// others only through the turns in all. While one is held back, at most
// one log line a minute names how many wrong logins it presented (by its
// address while one address alone presented them, else by its network,
// "2001:db8:1:2::/64"); while callers guess together, one line a minute
// counts the crowd's instead.
//
// The owner applies the waits (as deferred answers, never by blocking);
// this class only counts, on the owner's clock.
//
// Threads: used on the thread of its server's connections (the API server's
// network thread, the call service's GUI thread).

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtNetwork/QHostAddress>

#include <array>
#include <memory>

namespace tolv {

class Clock;

// tolv::WrongLoginsInAll: the answers one server gives to the wrong logins
// (or passwords) of all its callers on the network together, so that many
// addresses guess no faster than a few: at most kPerWindow of them in each
// window of kWindowMs on the owner's clock. An answer due in a window that
// holds as many already goes at the start of the first later one with
// room; one that would wait more than kMostWaitMs past its own time is not
// given at all: the owner closes the connection at the answer's own time
// instead, and nothing is noted for it. Right logins are never noted and
// never wait here.
//
// Memory: a count for each window that holds answers still to come, at
// most one a deferred answer.
//
// Threads: a plain value; one thread at a time.
class WrongLoginsInAll {
public:
    static constexpr qint64 kWindowMs = 10000;
    static constexpr int kPerWindow = 15;
    static constexpr qint64 kMostWaitMs = 30000;

    explicit WrongLoginsInAll(int perWindow = kPerWindow);

    // When a wrong answer due at `due` (now or later) goes, noted in its
    // window; -1 when it would wait longer than kMostWaitMs past due.
    qint64 schedule(qint64 now, qint64 due);
    // Whether a wrong answer due now would wait: callers guess together.
    bool crowded(qint64 now) const;
    int perWindow() const { return perWindow_; }

private:
    int perWindow_;
    QMap<qint64, int> windows_; // the answers noted in each window, by its index
};

class LoginBackoff {
public:
    static constexpr int kFreeFailures = 10;
    static constexpr qint64 kWindowMs = 60000;
    static constexpr qint64 kFirstWaitMs = 1000;
    static constexpr qint64 kLongestWaitMs = 60000;
    static constexpr qint64 kLogIntervalMs = 60000;
    static constexpr qint64 kForgetMs = 10 * 60000;
    // Clients (and networks of each width) remembered at once. When full,
    // those that ran their course make room, then the one idle longest of
    // those not held back; a network held back is never forgotten for room
    // (its guessing would start afresh). When every one is held back, a new
    // client's wrong login is noted nowhere and waits kLongestWaitMs (and
    // its turn in all); its right login is answered as any (at once), and
    // loopback always gets its record.
    static constexpr int kMaxAddresses = 4096;

    // The answers in all take wrongAnswersPerWindow a window
    // (WrongLoginsInAll).
    explicit LoginBackoff(std::shared_ptr<Clock> clock, int wrongAnswersPerWindow = WrongLoginsInAll::kPerWindow);

    // A wrong login from the address: how long its answer waits (ms). With
    // answered, *answered tells whether it is answered at all: false when
    // the turns in all are taken for longer than they may wait, and the
    // owner closes the connection once the wait is over instead.
    qint64 failed(const QHostAddress& peer, bool* answered = nullptr);
    // A right login from the address: how long its answer waits (ms).
    qint64 succeeded(const QHostAddress& peer);
    // How long an answer to the address waits without a login being judged
    // (a request the owner refuses while the address is held back).
    qint64 wait(const QHostAddress& peer);
    bool holdsBack(const QHostAddress& peer) const;

private:
    // The client, its /56 and its /48 (an IPv4 client has only the first).
    static constexpr int kLevels = 3;
    static constexpr std::array<int, kLevels> kPrefixBits{64, 56, 48};
    // The wrong logins each answered at once within the window.
    static constexpr std::array<int, kLevels> kFreeAt{kFreeFailures, 3 * kFreeFailures, 9 * kFreeFailures};

    struct Record {
        int failures = 0; // wrong logins in the current window
        qint64 windowStart = 0;
        int held = 0; // wrong logins answered late
        qint64 nextFree = 0; // when the next answer may go at the earliest
        qint64 lastFailure = 0;
        qint64 resetAt = -1; // a right login's answer is due then: afresh from there
        qint64 loggedAt = -1;
        int sinceLog = 0; // wrong logins since the last log line
        QHostAddress firstPeer; // the address that presented the first of them
        bool manyPeers = false; // another address presented some too
    };
    // The records that hold an answer back, with the longest wait of theirs.
    struct Held {
        std::array<Record*, kLevels> records{};
        int count = 0;
        qint64 waitMs = 0;
    };

    // The networks of an address, the client first; the count of them.
    static int networksOf(const QHostAddress& peer, std::array<QHostAddress, kLevels>& networks);
    // The record has run its course: its right login is due, or it is idle.
    static bool over(const Record& record, qint64 time);
    static qint64 waitFor(const Record& record);
    // The record of a network at a level, made when asked (a record that
    // has run its course by time is dropped first); null with *refused set
    // when the records are full of networks held back.
    Record* recordOf(int level, const QHostAddress& network, bool make, qint64 time, bool* refused = nullptr);
    // Room for one more record (see kMaxAddresses): false when none can go.
    static bool makeRoom(QHash<QHostAddress, Record>& records, qint64 time);
    // The records of the address's networks that hold it back at time.
    Held heldBack(const QHostAddress& peer, qint64 time);
    // The answer's turn after every one of theirs: its delay from time.
    qint64 nextSlot(const Held& held, qint64 time);
    void log(const Record& record, int level, const QHostAddress& network, qint64 waitMs);
    // At most one line a minute while callers guess together.
    void logCrowd(qint64 time);
    qint64 now() const;

    std::shared_ptr<Clock> clock_;
    std::array<QHash<QHostAddress, Record>, kLevels> records_;
    WrongLoginsInAll inAll_;
    qint64 crowdLoggedAt_ = -1;
    int crowdSinceLog_ = 0; // wrong logins of the crowd since its last line
};

} // namespace tolv
