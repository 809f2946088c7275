#pragma once
// tolv::snapshots::Places: the places of the snapshots taken and not yet
// written (kPlaces in all: waiting for their picture, queued or being
// written), and who may take one.
//
// This computer (its windows, its callers on loopback) may take any place.
// Callers on the network hold at most kRemotePlaces together, and those of
// them without the API password (FunctionCall::untrustedPeer) at most
// kNetworkPlaces: so kPlaces - kRemotePlaces stay for this computer
// whatever the network asks, and kRemotePlaces - kNetworkPlaces for the
// callers with the password. Among the callers without the password the
// places go in turns per network (an IPv4 address, an IPv6 /64:
// platform/net/clientnetwork.h): a network holds one place at a time and
// takes one at most every kNetworkSpacingMs, whatever its snapshot writes
// (a new file, or one of its own again, which the cap of files callers
// leave does not count). A request of such a caller that finds no place
// for it waits for one (Later: at most kMostWaitMs, one request of a
// network at a time, kMostWaiting in all), and the next place goes to the
// waiting network whose last turn was earliest (of two alike, the one
// waiting longest); one that cannot wait, and a request of this computer
// or of a caller with the password that finds no place, is refused.
//
// Threads: take, serve and waiting on the thread that serves (the GUI
// thread); give, pending and networkPending on any (a write ends on the
// writers' pool). One lock; the functions a request waits with are called
// outside it.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <limits>
#include <mutex>

namespace tolv::snapshots {

// Who asks for a snapshot.
struct Caller {
    enum class Kind { ThisComputer, PasswordHolder, Network };
    Kind kind = Kind::ThisComputer;
    QString network; // of a Network caller: its address or /64

    // A call's caller: one without the password (fromNetwork) counted by
    // its peer's network; one from another address with it (its peer off
    // loopback) a password holder; else this computer.
    static Caller of(bool fromNetwork, const QString& peer);
};

class Places {
public:
    static constexpr int kPlaces = 8;
    static constexpr int kRemotePlaces = 6;
    static constexpr int kNetworkPlaces = 4;
    // Two places a second for one network of callers without the password.
    static constexpr qint64 kNetworkSpacingMs = 500;
    static constexpr qint64 kMostWaitMs = 3000;
    static constexpr int kMostWaiting = 64;
    static constexpr int kMostNetworks = 4096;

    enum class Taken { Now, Later, Refused };
    // Called when a request that waits takes its place (true) or its wait
    // ends without one (false).
    using Waited = std::function<void(bool taken)>;

    // A place for the caller's snapshot at now (on the serving thread's
    // clock): taken now, waited for (waited is called once it is taken or
    // refused: serve), or refused.
    Taken take(const Caller& caller, qint64 now, Waited waited = {});
    // Gives back a place taken for the caller (any thread); true when
    // requests wait, and serve should run.
    bool give(const Caller& caller);
    // Hands the places free now to the waiting requests whose turn came and
    // refuses those whose wait is over; the clock time of the next look
    // (a turn's spacing or a wait running out), -1 for none.
    qint64 serve(qint64 now);

    // The times kept are of another clock from now on (a new engine's):
    // the networks' last turns are forgotten, and the requests waiting end
    // at the next serve.
    void newClock();

    int pending() const;
    // The places callers on the network without the password hold.
    int networkPending() const;
    int waiting() const;

private:
    struct Network {
        int held = 0;
        qint64 lastTurn = std::numeric_limits<qint64>::min();
        qint64 lastSeen = 0;
    };
    struct Waiting {
        QString network;
        qint64 until = 0;
        quint64 order = 0;
        Waited waited;
    };
    // Whether the caller fits in the places now (its kind's part and, for a
    // network, its one place and its spacing).
    bool fitsLocked(const Caller& caller, qint64 now) const;
    void holdLocked(const Caller& caller, qint64 now);
    qint64 dueLocked(const QString& network) const;
    void forgetLocked(qint64 now);

    mutable std::mutex lock_;
    int pending_ = 0;
    int remote_ = 0;
    int network_ = 0;
    QHash<QString, Network> networks_;
    QList<Waiting> waiting_;
    quint64 nextOrder_ = 0;
};

} // namespace tolv::snapshots
