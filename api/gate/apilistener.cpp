#include "api/gate/apilistener.h"

#include "api/gate/apiquery.h"
#include "api/gate/websocketguard.h"
#include "platform/descriptors.h"
#include "platform/net/thiscomputer.h"
#include "platform/sysinfo.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpSocket>

#include <algorithm>
#include <climits>
#include <limits>
#include <vector>

namespace tolv {

namespace {

Q_LOGGING_CATEGORY(lcListener, "tolv.api.listener")

// Connections taken in one wake-up: as many as a burst brings (taking one
// costs little beside what its reads will), so that the system's queue of
// them does not fill and drop the attempts of other clients, while the
// rest of the event loop still comes between bursts.
constexpr int kAcceptBatch = 256;

// Lives as a child of an admitted socket and gives its place back when the
// socket goes, whoever owns it by then.
class PlaceKeeper final : public QObject {
public:
    PlaceKeeper(ApiListener* listener, QTcpSocket* socket)
        : QObject(socket)
        , listener_(listener)
        , socket_(socket)
    {
    }
    ~PlaceKeeper() override
    {
        if (listener_)
            listener_->release(socket_);
    }

private:
    QPointer<ApiListener> listener_;
    const QTcpSocket* socket_;
};

} // namespace

ApiListener::ApiListener(QObject* parent)
    : QTcpServer(parent)
{
}

ApiListener::~ApiListener()
{
    // The connections still pending go now, while their places can be given
    // back (the base class would delete them after this object's members).
    close();
    if (heldPort_ != 0)
        platform::net::releaseListeningPort(heldPort_);
    delete notifier_;
    notifier_ = nullptr;
    platform::closeDescriptor(watched_);
}

bool ApiListener::start(const QHostAddress& address, quint16 port)
{
    startError_.clear();
    setListenBacklogSize(kListenBacklog);
    if (!listen(address, port))
        return false;
    // Connections are taken by acceptWaiting, not by the base class, which
    // would wake the event loop without end once descriptors run out.
    pauseAccepting();
    // The watch is on a second descriptor of the listening socket: the base
    // class turns its own watch of the first back on for a moment whenever
    // a connection is taken from it, and an event loop that keeps one watch
    // per descriptor (the plain Unix one) would let that replace this one.
    watched_ = platform::duplicateDescriptor(socketDescriptor());
    if (watched_ < 0) {
        close();
        startError_ = QStringLiteral("No descriptor left to watch the listening socket.");
        return false;
    }
    heldPort_ = serverPort();
    platform::net::holdListeningPort(heldPort_);
    notifier_ = new QSocketNotifier(watched_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ApiListener::acceptWaiting);
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(kOutOfDescriptorsPauseMs);
    connect(pause_, &QTimer::timeout, this, [this] {
        if (notifier_)
            notifier_->setEnabled(true);
    });
    return true;
}

int ApiListener::connectionBudget()
{
    return int(std::clamp<qint64>(platform::openFileLimit() / 4, 64, INT_MAX));
}

int ApiListener::loopbackReserve()
{
    return std::max(8, connectionBudget() / 64);
}

int ApiListener::loginReserve()
{
    return std::max(8, connectionBudget() / 16);
}

void ApiListener::count(const Place& place, int delta)
{
    kinds_[size_t(place.kind)] += delta;
    if (place.kind != Kind::Network)
        return;
    if (delta > 0)
        networkShares_.add(place.peer);
    else
        networkShares_.remove(place.peer);
}

void ApiListener::trust(const QTcpSocket* socket)
{
    const auto it = places_.find(socket);
    if (it == places_.end() || it->kind == Kind::ThisComputer || it->kind == Kind::Trusted)
        return;
    count(*it, -1);
    it->kind = Kind::Trusted;
    count(*it, 1);
}

bool ApiListener::onProbation(const QTcpSocket* socket) const
{
    const auto it = places_.constFind(socket);
    return it != places_.constEnd() && it->kind == Kind::Probation;
}

int ApiListener::connectionsFrom(const QHostAddress& peer) const
{
    return shares_.heldBy(peer);
}

QHostAddress ApiListener::peerOf(const QTcpSocket* socket) const
{
    return places_.value(socket).peer;
}

bool ApiListener::isOwnConnection(const QTcpSocket* socket) const
{
    return places_.value(socket).own;
}

void ApiListener::release(const QTcpSocket* socket)
{
    const auto it = places_.constFind(socket);
    if (it == places_.constEnd())
        return;
    const QHostAddress peer = it->peer;
    count(*it, -1);
    byOrder_.erase(it->order);
    const auto ofPeer = byPeer_.find(clientNetwork(peer, 128));
    if (ofPeer != byPeer_.end()) {
        ofPeer->remove(it->order);
        if (ofPeer->isEmpty())
            byPeer_.erase(ofPeer);
    }
    places_.erase(it);
    held_ = int(places_.size());
    shares_.remove(peer);
    // Warned again only once the connections have fallen well below the budget.
    if (places_.size() < connectionBudget() * 9 / 10)
        warnedBudget_ = false;
    if (crowd_ >= kCrowd && places_.size() <= crowd_ / 4) {
        crowd_ = places_.size();
        if (!giveBack_) {
            giveBack_ = new QTimer(this);
            giveBack_->setSingleShot(true);
            giveBack_->setInterval(1000);
            connect(giveBack_, &QTimer::timeout, this, [] { platform::releaseFreeMemory(); });
        }
        giveBack_->start();
    }
    emit released(socket);
}

void ApiListener::acceptWaiting()
{
    for (int i = 0; i < kAcceptBatch && notifier_; ++i) {
        const platform::AcceptResult taken = platform::acceptConnection(watched_);
        if (taken.outOfDescriptors) {
            if (!warnedOutOfDescriptors_)
                qCWarning(lcListener).noquote()
                    << QStringLiteral("port %1: the process has no descriptor left for a new connection; "
                                      "accepting pauses for %2 ms at a time")
                           .arg(serverPort())
                           .arg(kOutOfDescriptorsPauseMs);
            warnedOutOfDescriptors_ = true;
            notifier_->setEnabled(false);
            pause_->start();
            break;
        }
        if (taken.descriptor < 0)
            break;
        warnedOutOfDescriptors_ = false;
        accepting_ = true;
        incomingConnection(taken.descriptor);
        accepting_ = false;
    }
    offerTaken();
}

void ApiListener::offerTaken()
{
    if (taken_.isEmpty())
        return;
    // One newConnection for the connections taken together: those who take
    // them take every pending one, and look at who sent it once.
    const QList<QPointer<QTcpSocket>> taken = std::exchange(taken_, {});
    // Each connection made pending tells those who take them (the HTTP
    // server looks at who told it, at a cost that grows with the
    // connections it holds): the last one tells for all.
    QList<QTcpSocket*> pending;
    for (const QPointer<QTcpSocket>& socket : taken) {
        const auto place = socket ? places_.find(socket.data()) : places_.end();
        if (place == places_.end())
            continue;
        place->offered = true;
        pending.append(socket);
    }
    for (qsizetype i = 0; i < pending.size(); ++i) {
        const bool last = i + 1 == pending.size();
        const bool blocked = last ? signalsBlocked() : blockSignals(true);
        addPendingConnection(pending[i]);
        if (!last)
            blockSignals(blocked);
    }
    emit newConnection();
    // Taking a pending connection turns the base class's own accepting back
    // on; it stays with acceptWaiting.
    pauseAccepting();
    for (const QPointer<QTcpSocket>& socket : taken) {
        if (!socket)
            continue;
        const QPointer<QTcpSocket> offeredSocket = socket;
        emit offered(socket);
        if (auto* tls = qobject_cast<QSslSocket*>(offeredSocket.data()))
            tls->startServerEncryption();
    }
}

void ApiListener::incomingConnection(qintptr descriptor)
{
    QTcpSocket* socket = socketMaker_ ? socketMaker_() : new FrameCheckedSocket<QTcpSocket>;
    socket->setParent(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        platform::closeDescriptor(descriptor);
        delete socket;
        return;
    }
    const QHostAddress peer = plainAddress(peerAddressSource_ ? peerAddressSource_(*socket) : socket->peerAddress());
    if (admission_ && !admission_(peer)) {
        socket->abort();
        delete socket;
        return;
    }
    // Only a connection from loopback can pass for a caller on this
    // computer; the program's own end of it is still open while its request
    // waits for an answer.
    const bool own = findsOwn_ && peer.isLoopback() && platform::connectedToThisProcess(descriptor);
    const std::optional<Kind> kind = admit(peer, own);
    if (!kind) {
        if (!refusal_.isEmpty()) {
            socket->write(refusal_);
            socket->flush();
        }
        socket->abort();
        delete socket;
        return;
    }
    // The system's buffer of what is sent is kept small: one that grows with
    // the connection would take megabytes of answers that a client which
    // stopped reading never takes, out of sight of the reply budget.
    if (sendBufferBytes_ > 0)
        socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, int(sendBufferBytes_));
    const Place& place = *places_.insert(socket, Place{socket, peer, nextOrder_++, own, *kind});
    held_ = int(places_.size());
    byOrder_.emplace(place.order, socket);
    byPeer_[clientNetwork(peer, 128)].insert(place.order, socket);
    count(place, 1);
    shares_.add(peer);
    crowd_ = std::max(crowd_, places_.size());
    new PlaceKeeper(this, socket);
    emit admitted(socket);
    if (offersWhenReady_) {
        // Waits for its owner; until offered, this listener lets it go.
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
            if (!offeredAlready(socket))
                socket->deleteLater();
        });
        return;
    }
    offer(socket);
}

void ApiListener::offer(QTcpSocket* socket)
{
    const auto place = places_.find(socket);
    if (place == places_.end() || place->offered || place->queued)
        return;
    place->queued = true;
    taken_.append(socket);
    if (!accepting_)
        offerTaken();
}

bool ApiListener::offeredAlready(const QTcpSocket* socket) const
{
    const auto place = places_.constFind(socket);
    return place == places_.cend() || place->offered;
}

std::optional<ApiListener::Kind> ApiListener::admit(const QHostAddress& peer, bool own)
{
    const int fromPeer = shares_.heldBy(peer);
    if (fromPeer >= kMaxConnectionsPerPeer) {
        if (fromPeer == kMaxConnectionsPerPeer && !warnedPeers_.contains(peer)) {
            warnedPeers_.insert(peer);
            qCWarning(lcListener).noquote() << QStringLiteral("port %1: refused %2, which holds %3 connections already")
                                                   .arg(QString::number(serverPort()), peer.toString(), QString::number(fromPeer));
        }
        return std::nullopt;
    }
    warnedPeers_.remove(peer);
    const int budget = connectionBudget();
    const int held = int(places_.size());
    // Without the reserves, every newcomer; with them, this computer's
    // callers past their reserve (the network never holds it): a network
    // that holds clearly more than this one's gives up its oldest
    // connection that may go (networkshares.h), never a caller's that gave
    // the login.
    const bool reserves = keepsRoomForThisComputer_ || keepsRoomForLogins_;
    const bool thisComputer = keepsRoomForThisComputer_ && peer.isLoopback() && !own;
    if (!reserves || thisComputer) {
        const Kind kind = thisComputer ? Kind::ThisComputer : Kind::Network;
        if (held < budget)
            return kind;
        const QHostAddress giver = shares_.giverFor(peer, 1);
        if (!giver.isNull() && evictFrom(giver, [](Kind k) { return k != Kind::Trusted; }))
            return kind;
        warnBudgetFull();
        return std::nullopt;
    }
    const int network = held - heldOf(Kind::ThisComputer);
    const int networkRoom = budget - (keepsRoomForThisComputer_ ? loopbackReserve() : 0);
    const int plainRoom = networkRoom - (keepsRoomForLogins_ ? loginReserve() : 0);
    if (held < budget && network < networkRoom && heldOf(Kind::Network) < plainRoom)
        return Kind::Network;
    // What the network's plain connections may hold is full: one of theirs
    // holding clearly more than this one's gives up its oldest.
    const QHostAddress giver = networkShares_.giverFor(peer, 1);
    if (!giver.isNull() && evictFrom(giver, [](Kind kind) { return kind == Kind::Network; }))
        return Kind::Network;
    // Without a password, the connection that stands worst makes room.
    if (!keepsRoomForLogins_ && evictStandingWorst())
        return Kind::Network;
    // Else a newcomer may yet bring the login: on probation into its
    // reserve, room made by the one on probation the longest.
    if (keepsRoomForLogins_ && ((held < budget && network < networkRoom) || evictProbation()))
        return Kind::Probation;
    warnBudgetFull();
    return std::nullopt;
}

void ApiListener::warnBudgetFull()
{
    if (warnedBudget_)
        return;
    warnedBudget_ = true;
    qCWarning(lcListener).noquote() << QStringLiteral("port %1: %2 connections held, the most this process allows; "
                                                      "new ones are refused")
                                           .arg(serverPort())
                                           .arg(places_.size());
}

bool ApiListener::evictPlace(QTcpSocket* socket)
{
    // One not offered yet is known to this listener alone (or, offered when
    // ready, to its gate, which closes it).
    if (!offersWhenReady_ && !offeredAlready(socket)) {
        taken_.removeAll(QPointer<QTcpSocket>(socket));
        release(socket);
        socket->abort();
        socket->deleteLater();
        return true;
    }
    if (!evictor_(socket))
        return false;
    release(socket);
    return true;
}

bool ApiListener::evictFrom(const QHostAddress& peer, bool (*mayGo)(Kind))
{
    if (!evictor_)
        return false;
    // The address's connections, oldest first; each one that may go is
    // found without a copy of them (going changes them).
    quint64 from = 0;
    for (;;) {
        const auto ofPeer = byPeer_.constFind(peer);
        if (ofPeer == byPeer_.cend())
            return false;
        QTcpSocket* candidate = nullptr;
        for (auto it = ofPeer->lowerBound(from); it != ofPeer->cend(); ++it) {
            const auto place = places_.constFind(it.value());
            if (place != places_.cend() && mayGo(place->kind)) {
                candidate = place->socket;
                from = it.key() + 1;
                break;
            }
        }
        if (!candidate)
            return false;
        if (evictPlace(candidate))
            return true;
    }
}

bool ApiListener::evictProbation()
{
    return heldOf(Kind::Probation) > 0 && evictOldest([](const Place& place) { return place.kind == Kind::Probation; });
}

bool ApiListener::worse(const Candidate& a, const Candidate& b)
{
    if (a.standing.kind != b.standing.kind)
        return a.standing.kind < b.standing.kind;
    // Among the idle, the newest go first: a client that was there before
    // a crowd keeps its place.
    if (a.standing.kind == Standing::Kind::Idle)
        return a.order > b.order;
    if (a.standing.since != b.standing.since)
        return a.standing.since < b.standing.since;
    return a.order < b.order;
}

void ApiListener::rankWorst()
{
    std::vector<Candidate> held;
    held.reserve(size_t(heldOf(Kind::Network)));
    for (const Place& place : std::as_const(places_)) {
        if (place.kind != Kind::Network)
            continue;
        // One taken in this wake-up and not offered yet has sent its owner
        // nothing: unfinished, the newest of all.
        const Standing standing = !offersWhenReady_ && !place.offered
            ? Standing{Standing::Kind::Unfinished, std::numeric_limits<qint64>::max()}
            : standingOf_(place.socket);
        held.push_back(Candidate{standing, place.order, place.socket});
    }
    const size_t keep = std::min(held.size(), size_t(kWorstRanked));
    std::partial_sort(held.begin(), held.begin() + qsizetype(keep), held.end(), &ApiListener::worse);
    held.resize(keep);
    // The worst last, taken from the back.
    std::reverse(held.begin(), held.end());
    worst_ = std::move(held);
    if (!rankClock_.isValid())
        rankClock_.start();
    rankedAt_ = rankClock_.elapsed();
}

bool ApiListener::evictStandingWorst()
{
    if (!standingOf_ || !evictor_)
        return false;
    // A crowd of newcomers each needs the worst connection: they are ranked
    // once for many, and ranked afresh when the ranking ran out or is old.
    // A ranked connection whose standing changed since is passed over. A
    // request unfinished when ranked stays worse than any that came or
    // began since (their time is later); the others are taken only from a
    // ranking made now, since a connection that began a request since is
    // worse than them.
    for (int round = 0; round < 2; ++round) {
        const bool fresh = round > 0 || worst_.empty() || !rankClock_.isValid()
            || rankClock_.elapsed() - rankedAt_ > kRankedMs;
        if (fresh)
            rankWorst();
        while (!worst_.empty()) {
            const Candidate ranked = worst_.back();
            if (!fresh && ranked.standing.kind != Standing::Kind::Unfinished)
                break;
            worst_.pop_back();
            const auto place = places_.constFind(ranked.socket);
            if (place == places_.cend() || place->order != ranked.order || place->kind != Kind::Network)
                continue;
            const Standing now = !offersWhenReady_ && !place->offered
                ? Standing{Standing::Kind::Unfinished, std::numeric_limits<qint64>::max()}
                : standingOf_(ranked.socket);
            if (now.kind != ranked.standing.kind || now.since != ranked.standing.since)
                continue;
            if (evictPlace(ranked.socket))
                return true;
        }
    }
    return false;
}

bool ApiListener::evictOldest(const std::function<bool(const Place&)>& mayGo)
{
    if (!evictor_)
        return false;
    // Oldest first (a copy of the order: evicting changes it).
    std::vector<const QTcpSocket*> order;
    order.reserve(byOrder_.size());
    for (const auto& [number, socket] : byOrder_)
        order.push_back(socket);
    for (const QTcpSocket* socket : order) {
        const auto place = places_.constFind(socket);
        if (place == places_.cend() || !mayGo(*place))
            continue;
        if (evictPlace(place->socket))
            return true;
    }
    return false;
}

bool pastWriteLimit(QTcpSocket& socket, qint64 limit)
{
    if (socket.bytesToWrite() <= limit)
        return false;
    socket.flush();
    return socket.bytesToWrite() > limit;
}

QString unreadDropMessage(const QTcpSocket& socket, qint64 limit)
{
    return QStringLiteral("dropped %1: %2 bytes waiting to be sent (limit %3); the client does not read")
        .arg(socket.peerAddress().toString(), QString::number(socket.bytesToWrite()), QString::number(limit));
}

} // namespace tolv

#include "moc_apilistener.cpp"
