#pragma once
// tolv::ApiListener: the listening socket of an API server (HTTP or TCP).
//
// Every connection costs the process a descriptor, and descriptors are
// shared with everything else it opens (preset files, pictures, devices).
// The listener therefore takes connections itself and admits one only
// within two caps:
// - at most kMaxConnectionsPerPeer connections from one client address;
// - at most a quarter of the process's open-file limit in all (the budget;
//   the other quarters stay for the other API server and for everything
//   else). With the budget full, the owner is asked to close the oldest
//   connection it can let go (not a WebSocket) of a network that holds
//   more than one above the newcomer's share: the shares are kept per
//   address, per IPv6 /64, /56 and /48 (api/networkshares.h), and the
//   connection is taken from the network holding most at each level, down
//   to its address holding most. With no such network the newcomer is
//   refused.
// Two parts of the budget may be kept from callers on the network:
// - for callers on this computer (setKeepsRoomForThisComputer): the last
//   loopbackReserve() places are theirs alone (not the program's own
//   connections'), so that however many addresses hold connections, this
//   computer is answered; a caller on this computer past its reserve, with
//   the budget full, takes a place by the shares as above (never one of a
//   caller that gave the login);
// - for callers that give the right login (setKeepsRoomForLogins, while a
//   password is set): the connections of the network that did not give it
//   hold at most the budget less both reserves. With those full (and none
//   of theirs to take by the shares), a newcomer from the network is
//   admitted on probation into the reserve: the owner marks a connection
//   that presents the right login (trust), which then counts as such a
//   caller's and stays; the others on probation go after their first
//   request (HttpGate), and when the reserve is full the one on probation
//   the longest makes room for a newcomer. A connection a login has not yet
//   reached is admitted before its login is known, so this is how a caller
//   with the password gets in beside thousands of idle connections.
// Without the login reserve (no password: on an ordinary LAN every device
// shares one /24 and one /64, so shares per network cannot tell a flood's
// addresses from the others), a newcomer from the network that finds the
// network's places full and no network holding clearly more than its own
// takes the place of the connection the owner says stands worst
// (setStandingOf): the one whose request has waited longest for its end
// (its head or body still coming), else the idle one that came last (so
// that a client that was there before a crowd keeps its place), else the
// one whose answer has been under way longest; so requests held without
// their end of head from thousands of addresses, reconnecting after each
// close, leave a fresh client answered (its connection is the newest, and
// its request ends at once).
// A caller that gave the login is never closed to make room.
// Each admitted connection's system send buffer is kept at the size set by
// setSendBufferBytes (the API servers set kSendBufferBytes); a listener of
// streams (video to a receiver) leaves it to the system.
// A refused connection gets the owner's refusal text (when set) and is
// closed at once. When the process runs out of descriptors anyway, the
// listener stops taking connections for a moment instead of waking the
// event loop without end, and logs it once.
//
// A listener whose socket maker makes QSslSockets (with their TLS
// configuration) serves TLS: each admitted connection starts its server-side
// handshake once it has been offered.
//
// A connection's place is held until its socket is destroyed or release is
// called, whoever owns the socket by then (a WebSocket takes it over). Once
// a crowd of connections (kCrowd or more at once) has mostly gone, what they
// held is given back to the system a moment later, instead of staying in
// the process's heap.
//
// While it listens, its port counts as a port of the program's own servers
// (platform::net::holdListeningPort): pages the program loads for others,
// and the addresses callers on the network give them, are kept from it.
//
// A listener that finds out its own connections (setFindsOwnConnections)
// looks at each connection from loopback for the program itself at the
// other end (platform::connectedToThisProcess): a stream, page or picture
// the program fetches for someone else that reaches the server this way
// never counts as a caller on this computer (isOwnConnection).
//
// Threads: lives on the thread of its owner (the API servers' network
// thread, the call guest server's GUI thread); every member is called
// there, but connectionCount, which any thread may read.

#include "api/gate/networkshares.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>

#include <array>
#include <map>
#include <vector>
#include <atomic>
#include <functional>
#include <optional>

class QSocketNotifier;
class QTcpSocket;
class QTimer;

namespace tolv {

class ApiListener : public QTcpServer {
    Q_OBJECT

public:
    static constexpr int kMaxConnectionsPerPeer = 512;
    // Connections the system may hold for the listener before it takes them,
    // so that a burst of clients (hundreds opened at once, a flood's several
    // bursts) is not slowed by connection attempts the system drops and the
    // clients repeat a second later (the system may hold fewer).
    static constexpr int kListenBacklog = 4096;
    // How long accepting pauses after the process ran out of descriptors.
    static constexpr int kOutOfDescriptorsPauseMs = 250;
    // Connections at once that make a crowd (see above).
    static constexpr int kCrowd = 64;
    // The system's send buffer of each connection (the system may double
    // it); unbounded, it would hold what a client that stops reading never
    // takes, where the reply budget (api/httpreply.h) cannot see it.
    static constexpr qint64 kSendBufferBytes = 128 * 1024;

    explicit ApiListener(QObject* parent = nullptr);
    ~ApiListener() override;

    // Listens on address and port and takes over accepting; false with the
    // error in startError() when listening fails.
    bool start(const QHostAddress& address, quint16 port);
    QString startError() const { return startError_.isEmpty() ? errorString() : startError_; }

    // Where a connection's client address is read from (tests); the socket's
    // own peer address when not set.
    using PeerAddressSource = std::function<QHostAddress(const QTcpSocket&)>;
    void setPeerAddressSource(PeerAddressSource source) { peerAddressSource_ = std::move(source); }
    // Whether a client address is served at all, asked before the caps; a
    // refused client is closed without the refusal text. All are served when
    // not set.
    using Admission = std::function<bool(const QHostAddress&)>;
    void setAdmission(Admission admission) { admission_ = std::move(admission); }
    // Closes the connection and answers true; false when it must stay (a
    // WebSocket).
    using Evictor = std::function<bool(QTcpSocket*)>;
    void setEvictor(Evictor evictor) { evictor_ = std::move(evictor); }
    // How a held connection stands for its owner, which decides which goes
    // when the network's places run short (see above): a request begun and
    // not whole yet (Unfinished), no request in work (Idle), or an answer
    // being made or written (Busy); and since when on the owner's clock
    // (the request's first byte, the end of the last answer or the
    // connection's coming, the answer's start). Without it, no connection
    // goes so.
    struct Standing {
        enum class Kind { Unfinished, Idle, Busy };
        Kind kind = Kind::Busy;
        qint64 since = 0;
    };
    using StandingOf = std::function<Standing(const QTcpSocket*)>;
    void setStandingOf(StandingOf standingOf) { standingOf_ = std::move(standingOf); }
    // Makes the socket of each new connection (without a parent): a
    // FrameCheckedSocket (api/websocketguard.h) of a QTcpSocket when not set,
    // of a QSslSocket for TLS.
    using SocketMaker = std::function<QTcpSocket*()>;
    void setSocketMaker(SocketMaker maker) { socketMaker_ = std::move(maker); }
    // Bytes written to a refused connection before it is closed.
    void setRefusal(const QByteArray& bytes) { refusal_ = bytes; }
    // The system send buffer of each connection admitted from now on; 0 (as
    // made) leaves it to the system, which grows it with the connection.
    void setSendBufferBytes(qint64 bytes) { sendBufferBytes_ = bytes; }
    // Whether an admitted connection waits to be offered until its owner
    // calls offer (off as made: each is offered as it comes). The HTTP gate
    // offers a connection once its first request head is whole, so that the
    // HTTP server, whose cost grows with the connections it holds, holds
    // none of a flood's that never send one. One not offered that closes is
    // deleted here.
    void setOffersWhenReady(bool offers) { offersWhenReady_ = offers; }
    // Offers an admitted connection that waits (see above); nothing for any
    // other.
    void offer(QTcpSocket* socket);
    bool offeredAlready(const QTcpSocket* socket) const;
    // Whether connections from loopback are looked at for the program itself
    // at the other end, from the next connection on (off as made).
    void setFindsOwnConnections(bool finds) { findsOwn_ = finds; }
    // Whether a held connection (or the one under a WebSocket that took it
    // over) is one the program made to itself.
    bool isOwnConnection(const QTcpSocket* socket) const;

    // The most connections held at once: a quarter of the open-file limit in
    // force, at least 64.
    static int connectionBudget();
    // The places kept for callers on this computer: a sixty-fourth of the
    // budget, at least 8; and for callers that gave the right login: a
    // sixteenth, at least 8.
    static int loopbackReserve();
    static int loginReserve();
    // Whether the reserves are kept (see above; off as made).
    void setKeepsRoomForThisComputer(bool keeps) { keepsRoomForThisComputer_ = keeps; }
    void setKeepsRoomForLogins(bool keeps) { keepsRoomForLogins_ = keeps; }
    // The connection presented the right login: it counts as the connection
    // of a caller that gave it from now on (a connection from this
    // computer stays as it is).
    void trust(const QTcpSocket* socket);
    // Whether the connection was admitted on probation and has not been
    // trusted since.
    bool onProbation(const QTcpSocket* socket) const;

    // Any thread: a count of the moment.
    int connectionCount() const { return held_.load(); }
    int connectionsFrom(const QHostAddress& peer) const;
    // The client address a held connection was admitted with.
    QHostAddress peerOf(const QTcpSocket* socket) const;
    // Gives the connection's place back at once (its socket may live on
    // until it is deleted later); safe to call twice.
    void release(const QTcpSocket* socket);

signals:
    // A connection was admitted; emitted before it is offered through
    // nextPendingConnection and newConnection (once for the connections
    // taken in one wake-up).
    void admitted(QTcpSocket* socket);
    // The admitted connection has been offered; those listening to
    // newConnection have taken it.
    void offered(QTcpSocket* socket);
    // The connection's place was given back (its socket is closed or gone).
    void released(const QTcpSocket* socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    // Whose place a connection holds.
    enum class Kind {
        ThisComputer, // loopback, not the program's own (while the room is kept)
        Network,      // every other, until it gives the login
        Probation,    // admitted into the login reserve, not trusted yet
        Trusted,      // gave the right login
    };
    struct Place {
        QTcpSocket* socket = nullptr;
        QHostAddress peer;
        quint64 order = 0;
        bool own = false; // the program itself is at the other end
        Kind kind = Kind::Network;
        bool queued = false;  // to be offered at the end of this wake-up
        bool offered = false; // handed to those who take the connections
    };

    void acceptWaiting();
    // Offers the connections taken since the last offer.
    void offerTaken();
    // The kind of place a newcomer gets, making room when it must; none when
    // it is refused.
    std::optional<Kind> admit(const QHostAddress& peer, bool own);
    // Closes the oldest connection of the address of one of the kinds that
    // may go; true when one went.
    bool evictFrom(const QHostAddress& peer, bool (*mayGo)(Kind));
    // Closes the connection to make room: one not offered yet itself, any
    // other through the evictor; true when it went.
    bool evictPlace(QTcpSocket* socket);
    // Closes the connection on probation the longest that may go.
    bool evictProbation();
    // Closes the network's plain connection that stands worst
    // (setStandingOf); true when one went.
    bool evictStandingWorst();
    // A connection as it stood when ranked.
    struct Candidate {
        Standing standing;
        quint64 order = 0;
        QTcpSocket* socket = nullptr;
    };
    static bool worse(const Candidate& a, const Candidate& b);
    // Ranks the worst kWorstRanked of the network's plain connections.
    void rankWorst();
    // Closes the oldest connection that may go by mayGo and the evictor.
    bool evictOldest(const std::function<bool(const Place&)>& mayGo);
    void warnBudgetFull();
    int heldOf(Kind kind) const { return kinds_[size_t(kind)]; }
    void count(const Place& place, int delta);

    QSocketNotifier* notifier_ = nullptr;
    qintptr watched_ = -1; // the listening socket's descriptor that notifier_ watches
    QTimer* pause_ = nullptr;
    QTimer* giveBack_ = nullptr;
    qsizetype crowd_ = 0; // the most connections held since memory was last given back
    PeerAddressSource peerAddressSource_;
    Admission admission_;
    Evictor evictor_;
    StandingOf standingOf_;
    SocketMaker socketMaker_;
    QByteArray refusal_;
    QString startError_;
    QHash<const QTcpSocket*, Place> places_;
    // The places by their order, and each address's by theirs: the oldest
    // of an address is found without a look at every place.
    std::map<quint64, const QTcpSocket*> byOrder_;
    QHash<QHostAddress, QMap<quint64, const QTcpSocket*>> byPeer_;
    // The worst standing ranked last (evictStandingWorst), when, and for
    // how long a ranking serves; how many it keeps.
    static constexpr int kWorstRanked = 256;
    static constexpr qint64 kRankedMs = 50;
    std::vector<Candidate> worst_;
    // The connections admitted in this wake-up, offered together.
    QList<QPointer<QTcpSocket>> taken_;
    bool accepting_ = false;
    bool offersWhenReady_ = false;
    QElapsedTimer rankClock_;
    qint64 rankedAt_ = 0;
    std::atomic<int> held_{0}; // places_.size(), read on any thread
    NetworkShares shares_;
    // The places of the kind Network only: the newcomers from the network
    // take theirs by these shares.
    NetworkShares networkShares_;
    std::array<int, 4> kinds_{}; // the places held of each kind
    bool keepsRoomForThisComputer_ = false;
    bool keepsRoomForLogins_ = false;
    quint64 nextOrder_ = 0;
    QSet<QHostAddress> warnedPeers_;
    bool warnedOutOfDescriptors_ = false;
    bool warnedBudget_ = false;
    // The port held for the rules of what reaches this computer's servers
    // (platform/net/thiscomputer.h) while it listens; 0 before.
    quint16 heldPort_ = 0;
    qint64 sendBufferBytes_ = 0;
    bool findsOwn_ = false;
};

// True when more than limit bytes still wait to be sent on the connection
// after it has handed the system what the system takes now: what stays is
// what the client has not read.
bool pastWriteLimit(QTcpSocket& socket, qint64 limit);
// The log line of a connection dropped for that.
QString unreadDropMessage(const QTcpSocket& socket, qint64 limit);

} // namespace tolv
