#include "api/gate/httpgate.h"

#include "api/gate/apilistener.h"
#include "api/gate/apiquery.h"
#include "api/gate/httpreply.h"
#include "engine/clock.h"
#include "platform/descriptors.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>
#include <QtHttpServer/QHttpServerResponse>
#include <QtNetwork/QSslSocket>

#include <climits>
#include <limits>

namespace tolv {

namespace {

Q_LOGGING_CATEGORY(lcGate, "tolv.api.http")

constexpr int kSweepIntervalMs = 1000;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 400:
        return QByteArrayLiteral("Bad Request");
    case 401:
        return QByteArrayLiteral("Unauthorized");
    case 403:
        return QByteArrayLiteral("Forbidden");
    case 413:
        return QByteArrayLiteral("Content Too Large");
    case 431:
        return QByteArrayLiteral("Request Header Fields Too Large");
    case 501:
        return QByteArrayLiteral("Not Implemented");
    case 503:
        return QByteArrayLiteral("Service Unavailable");
    default:
        return QByteArrayLiteral("Error");
    }
}

QString framingText(int status)
{
    switch (status) {
    case 413:
        return QStringLiteral("The request is too large.");
    case 431:
        return QStringLiteral("The request head is too large.");
    case 501:
        return QStringLiteral("Only the chunked transfer coding is accepted.");
    default:
        return QStringLiteral("The request cannot be read.");
    }
}

} // namespace

QByteArray closingAnswer(int status, const QString& text, bool challenge)
{
    const QByteArray body = text.toUtf8();
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status)
        + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n";
    if (challenge)
        bytes += "WWW-Authenticate: " + authenticateChallenge() + "\r\n";
    return bytes + "\r\n" + body;
}

QString busyMessage()
{
    return QStringLiteral("The server is busy.");
}

qint64 bytesWaiting(const QTcpSocket& socket)
{
    qint64 bytes = socket.bytesToWrite();
    if (const auto* tls = qobject_cast<const QSslSocket*>(&socket))
        bytes += tls->encryptedBytesToWrite();
    return bytes;
}

HttpGate::HttpGate(std::shared_ptr<Clock> clock, QObject* parent, std::shared_ptr<ReplyBudget> budget)
    : QObject(parent)
    , clock_(std::move(clock))
    , budget_(budget ? std::move(budget) : ReplyBudget::shared())
{
    dueTimer_ = new QTimer(this);
    dueTimer_->setSingleShot(true);
    connect(dueTimer_, &QTimer::timeout, this, &HttpGate::sendDue);
    lendReclaimer();
}

HttpGate::~HttpGate()
{
    budget_->removeReclaimer(reclaimer_);
    for (auto& [socket, connection] : connections_)
        budget_->charge(connection->peer, -connection->charge);
}

void HttpGate::setBudget(std::shared_ptr<ReplyBudget> budget)
{
    budget_->removeReclaimer(reclaimer_);
    budget_ = std::move(budget);
    lendReclaimer();
}

void HttpGate::lendReclaimer()
{
    // Asked on the thread the gate lives on then: its connections'.
    reclaimer_ = budget_->addReclaimer([this](const QHostAddress& holder) { return reclaim(holder); }, this);
}

bool HttpGate::reclaim(const QHostAddress& holder)
{
    Connection* largest = nullptr;
    for (const auto& [socket, connection] : connections_) {
        Connection& c = *connection;
        if (c.socket && c.phase != Phase::Upgrading && ReplyBudget::holderOf(c.peer) == holder && held(c) > 0
            && (!largest || held(c) > held(*largest)))
            largest = &c;
    }
    if (!largest)
        return false;
    drop(*largest);
    return true;
}

qint64 HttpGate::held(const Connection& c) const
{
    return c.charge + (c.reply ? c.reply->shared.part() : 0);
}

qint64 HttpGate::now() const
{
    return clock_->now();
}

void HttpGate::attach(ApiListener* listener)
{
    listener_ = listener;
    connect(listener, &ApiListener::admitted, this, &HttpGate::watch);
    connect(listener, &ApiListener::offered, this, &HttpGate::watchAnswers);
    connect(listener, &ApiListener::released, this, &HttpGate::forget);
    listener->setEvictor([this](QTcpSocket* socket) { return evict(socket); });
    listener->setStandingOf([this](const QTcpSocket* socket) { return standing(socket); });
    if (!sweep_) {
        sweep_ = new QTimer(this);
        sweep_->setInterval(kSweepIntervalMs);
        connect(sweep_, &QTimer::timeout, this, &HttpGate::expire);
        sweep_->start();
    }
}

HttpGate::Connection* HttpGate::find(const QTcpSocket* socket)
{
    const auto it = connections_.find(socket);
    return it == connections_.end() ? nullptr : it->second.get();
}

void HttpGate::forget(const QTcpSocket* socket)
{
    const auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    budget_->charge(it->second->peer, -it->second->charge);
    connections_.erase(it);
}

ApiListener::Standing HttpGate::standing(const QTcpSocket* socket) const
{
    using Kind = ApiListener::Standing::Kind;
    const auto it = connections_.find(socket);
    if (it == connections_.end())
        return {Kind::Busy, 0};
    const Connection& c = *it->second;
    if (c.phase == Phase::Lingering)
        return {Kind::Unfinished, std::numeric_limits<qint64>::min()};
    if (c.reply || c.phase == Phase::Upgrading || c.phase == Phase::Closing)
        return {Kind::Busy, c.since};
    return {c.inRequest || !c.servedOne ? Kind::Unfinished : Kind::Idle, c.since};
}

bool HttpGate::answering(const QTcpSocket* socket) const
{
    const auto it = connections_.find(socket);
    return it != connections_.end() && it->second->reply.has_value();
}

void HttpGate::watch(QTcpSocket* socket)
{
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    connection->peer = plainAddress(listener_ ? listener_->peerOf(socket) : socket->peerAddress());
    // One on probation has a short while to show the login.
    const bool probation = listener_ && listener_->onProbation(socket);
    connection->deadline = now() + (probation ? kProbationMs : kHeaderTimeoutMs);
    connection->since = now();
    connections_[socket] = std::move(connection);
    // Connected before the HTTP server connects its own reader, so this runs
    // first on every read.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { beforeRead(socket); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { written(socket); });
    if (auto* tls = qobject_cast<QSslSocket*>(socket))
        connect(tls, &QSslSocket::encryptedBytesWritten, this, [this, socket] { written(socket); });
}

void HttpGate::written(QTcpSocket* socket)
{
    Connection* c = find(socket);
    if (!c)
        return;
    if (c->phase == Phase::Lingering) {
        finishRefusal(*c);
        return;
    }
    // The client took some of an answer: the idle time-out starts again.
    if (c->reply || c->charge > 0) {
        if (!c->reply || c->reply->due <= now())
            c->deadline = std::max(c->deadline, now() + kIdleTimeoutMs);
    }
    if (c->reply)
        pump(*c);
    else if (c->charge > 0)
        lowerCharge(*c, bytesWaiting(*socket));
    // Once everything is with the system, what the client still takes shows
    // only there.
    if (c->socket && bytesWaiting(*socket) == 0)
        c->systemUnsent = platform::unsentBytes(socket->socketDescriptor());
}

void HttpGate::watchAnswers(QTcpSocket* socket)
{
    // Connected after the HTTP server's reader: runs once the server has
    // answered what it could of the read.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { afterRead(socket); });
}

void HttpGate::beforeRead(QTcpSocket* socket)
{
    current_ = socket;
    Connection* c = find(socket);
    if (!c)
        return;
    switch (c->phase) {
    case Phase::Upgrading:
    case Phase::Closing:
        return;
    case Phase::Lingering:
        // Dropped unread. The server reads in a transaction, which would keep
        // every byte; nothing more of it is wanted.
        if (socket->isTransactionStarted())
            socket->commitTransaction();
        socket->skip(socket->bytesAvailable());
        return;
    case Phase::Open:
        break;
    }
    if (c->reply) {
        // An answer is still being written: what comes now waits for it.
        hold(*c);
        return;
    }

    // The server takes whole requests and leaves the bytes after the last one
    // it finished in the socket, to be read again with the next read; those
    // were framed already.
    const QByteArray bytes = socket->peek(socket->bytesAvailable());
    qsizetype offset = qMin<qsizetype>(c->seenUnread, bytes.size());
    c->seenUnread = 0;
    int completed = 0;
    for (;;) {
        const http::RequestFramer::Step step = c->framer.feed(QByteArrayView(bytes).sliced(offset));
        offset += step.used;
        if (!c->inRequest && !c->framer.betweenRequests()) {
            c->inRequest = true;
            c->deadline = now() + kHeaderTimeoutMs;
            if (c->servedOne)
                c->since = now();
        }
        switch (step.event) {
        case http::RequestFramer::Event::NeedMore:
            // Not offered to the HTTP server yet: what was framed stays in
            // the socket, to be passed over at the next read.
            if (listener_ && !listener_->offeredAlready(socket))
                c->seenUnread = offset;
            return;
        case http::RequestFramer::Event::Head:
        case http::RequestFramer::Event::Upgrade: {
            if (headCheck_) {
                const HeadAnswer decided = headCheck_(c->framer.head(), socket->peerAddress(), c->peer);
                if (listener_ && decided.trusted)
                    listener_->trust(socket);
                else if (listener_ && listener_->onProbation(socket))
                    c->closeAfter = true;
                const AccessRefusal refused = refusalOf(decided.verdict);
                if (refused.status != 0) {
                    refuse(*c, refused.status, refused.text, refused.challenge, completed, decided.deferMs,
                           decided.answered);
                    return;
                }
            }
            if (listener_ && !listener_->offeredAlready(socket)) {
                // The first whole head: the HTTP server takes the connection
                // now and reads it from the start, in this same read (so that
                // requests are judged in the order they came); what was framed
                // here is not framed again.
                c->seenUnread = offset;
                if (step.event == http::RequestFramer::Event::Upgrade)
                    c->phase = Phase::Upgrading;
                const QPointer<QTcpSocket> offered = socket;
                listener_->offer(socket);
                if (offered)
                    emit offered->readyRead();
                return;
            }
            if (step.event == http::RequestFramer::Event::Upgrade) {
                c->phase = Phase::Upgrading;
                return;
            }
            break;
        }
        case http::RequestFramer::Event::Complete:
            ++completed;
            c->inRequest = false;
            c->servedOne = true;
            c->deadline = now() + kIdleTimeoutMs;
            c->since = now();
            if (!c->framer.head().keepAlive) {
                // Whatever follows in this read is the server's to answer or
                // not; the connection closes after it.
                c->closeAfter = true;
                return;
            }
            break;
        case http::RequestFramer::Event::Refused: {
            const int status = c->framer.refusalStatus();
            refuse(*c, status, framingText(status), false, completed);
            return;
        }
        }
    }
}

void HttpGate::afterRead(QTcpSocket* socket)
{
    if (current_ == socket)
        current_ = nullptr;
    Connection* c = find(socket);
    if (!c || c->holding)
        return;
    c->seenUnread = c->phase == Phase::Open ? socket->bytesAvailable() : 0;
    if (!withinWriteLimit(*c))
        return;
    if (c->phase == Phase::Upgrading) {
        // Still here after the server's reader: the server answered the
        // upgrade request as a plain request (a WebSocket it takes over is no
        // longer read through this connection), and the exchange ends there.
        closeGracefully(*c);
        return;
    }
    if (c->phase == Phase::Open && c->closeAfter && !c->reply)
        closeGracefully(*c);
}

void HttpGate::refuse(Connection& c, int status, const QString& text, bool challenge, int answeredEarlier,
                      qint64 deferMs, bool answered)
{
    QTcpSocket* socket = c.socket;
    if (answeredEarlier > 0 || c.reply) {
        qCInfo(lcGate).noquote() << QStringLiteral("dropped %1: answer %2 would overtake answers still to be written")
                                        .arg(socket->peerAddress().toString(), QString::number(status));
        drop(c);
        return;
    }
    // Nothing of this read reaches the server.
    if (socket->isTransactionStarted())
        socket->commitTransaction();
    socket->skip(socket->bytesAvailable());
    c.phase = Phase::Lingering;
    if (!answered) {
        if (deferMs <= 0) {
            drop(c);
            return;
        }
        c.dropsWhenDue = true;
        c.refusalDue = now() + deferMs;
        c.deadline = c.refusalDue + kLingerTimeoutMs;
        scheduleDue();
        return;
    }
    if (deferMs > 0) {
        // The answer waits; what comes meanwhile is dropped as after any
        // refusal, and the linger time starts once the answer is out.
        c.refusal = closingAnswer(status, text, challenge);
        c.refusalDue = now() + deferMs;
        c.deadline = c.refusalDue + kLingerTimeoutMs;
        scheduleDue();
        return;
    }
    socket->write(closingAnswer(status, text, challenge));
    socket->flush();
    c.deadline = now() + kLingerTimeoutMs;
    finishRefusal(c);
}

void HttpGate::finishRefusal(Connection& c)
{
    // Once the answer is out, the sending side is shut: the client reads the
    // answer and its end, while what it still sends is dropped until it
    // closes or the linger time passes.
    if (c.shutDown || !c.socket || !c.refusal.isEmpty() || bytesWaiting(*c.socket) > 0)
        return;
    c.shutDown = true;
    platform::shutdownSending(c.socket->socketDescriptor());
}

void HttpGate::closeGracefully(Connection& c)
{
    c.phase = Phase::Closing;
    c.deadline = now() + kIdleTimeoutMs;
    c.socket->disconnectFromHost();
}

void HttpGate::drop(Connection& c)
{
    QPointer<QTcpSocket> socket = c.socket;
    if (!socket)
        return;
    // Whatever the system still holds for a dropped client goes with it,
    // and what its answer held is given back at once.
    platform::discardOnClose(socket->socketDescriptor());
    socket->abort();
    c.reply.reset();
    lowerCharge(c, 0);
    // The HTTP server deletes its sockets when they report the disconnection;
    // one it has let go of (after a parse error) goes here.
    socket->deleteLater();
}

void HttpGate::answer(const QHttpServerRequest& request, QHttpServerResponder&& responder,
                      QHttpServerResponse&& response)
{
    auto made = std::make_shared<QHttpServerResponse>(std::move(response));
    answer(request, std::move(responder), [made] { return std::move(*made); });
}

void HttpGate::closeLater(const QHttpServerRequest& request, QHttpServerResponder&& responder, qint64 deferMs)
{
    answer(request, std::move(responder), Producer(), deferMs);
}

void HttpGate::answer(const QHttpServerRequest& request, QHttpServerResponder&& responder, Producer produce,
                      qint64 deferMs)
{
    Connection* c = find(responder.socket());
    if (!c || !c->socket) {
        // Not a connection the gate watches: as the server would write it,
        // once it is made.
        if (!produce) {
            if (QTcpSocket* socket = responder.socket())
                socket->abort();
            return;
        }
        Making making;
        making.unwatched = std::make_shared<Unwatched>();
        QHttpServerResponse response = make(produce, making);
        if (!making.next) {
            response.write(std::move(responder));
            return;
        }
        Unwatched& later = *making.unwatched;
        if (later.ready) {
            (*making.next)().write(std::move(responder));
            return;
        }
        later.responder = std::make_unique<QHttpServerResponder>(std::move(responder));
        later.next = std::move(*making.next);
        return;
    }
    // Nothing of a refused connection reaches the server.
    if (c->phase == Phase::Lingering)
        return;
    if (c->reply) {
        // A connection's requests wait while an answer is written; one that
        // got through anyway would overtake it.
        qCInfo(lcGate).noquote() << QStringLiteral("dropped %1: an answer would overtake the one being written")
                                        .arg(c->socket->peerAddress().toString());
        drop(*c);
        return;
    }
    Reply reply;
    reply.request = &request;
    reply.closes = !produce;
    reply.produce = std::move(produce);
    reply.serial = ++lastSerial_;
    const bool waitsForOwner = deferMs == LLONG_MAX;
    reply.due = waitsForOwner ? LLONG_MAX : now() + std::max<qint64>(0, deferMs);
    c->reply = std::move(reply);
    c->deadline = std::max(c->deadline, (waitsForOwner ? now() + kMostReadyWaitMs : c->reply->due) + kIdleTimeoutMs);
    if (waitsForOwner)
        return;
    if (deferMs > 0)
        scheduleDue();
    else
        pump(*c);
}

QString HttpGate::refusalKeyOf(const Connection& c, const QHttpServerRequest& request) const
{
    return c.peer.toString() + u' ' + request.url().toString(QUrl::FullyEncoded);
}

bool HttpGate::refusedBeforeMaking(Connection& c, const QHttpServerRequest& request)
{
    // An address without room for the answer of this request it was last
    // refused is refused before this answer is made: making it would cost
    // as much as writing it, for every request of a stalled reader. What
    // was refused is remembered only while the address holds answers that
    // may still give room back: once they ended, the next answer is made
    // afresh and judged by its own size.
    const QString refusalKey = refusalKeyOf(c, request);
    if (budget_->usedBy(c.peer) == 0)
        refusedCost_.remove(refusalKey);
    const qint64 needed = std::max<qint64>(1, refusedCost_.value(refusalKey));
    if (budget_->makeRoom(c.peer, needed))
        return false;
    answerBusy(c, needed);
    return true;
}

bool HttpGate::refusesBeforeMaking(const QHttpServerRequest& request, QHttpServerResponder& responder)
{
    Connection* c = find(responder.socket());
    if (!c || !c->socket || c->phase == Phase::Lingering || c->reply)
        return false;
    return refusedBeforeMaking(*c, request);
}

HttpGate::Ready HttpGate::answerWhenReady(const QHttpServerRequest& request, QHttpServerResponder&& responder,
                                          Producer produce)
{
    Connection* c = find(responder.socket());
    if (!c || !c->socket) {
        // Not a connection the gate watches: written once it is made.
        auto waiting = std::make_shared<QHttpServerResponder>(std::move(responder));
        return [waiting, produce = std::move(produce)](qint64) mutable {
            if (produce)
                std::exchange(produce, Producer())().write(std::move(*waiting));
        };
    }
    const QPointer<QTcpSocket> socket = c->socket;
    answer(request, std::move(responder), std::move(produce), LLONG_MAX);
    c = socket ? find(socket) : nullptr;
    if (!c || !c->reply || c->reply->due != LLONG_MAX)
        return [](qint64) {};
    return readyOf(socket, c->reply->serial);
}

HttpGate::Ready HttpGate::readyOf(const QPointer<QTcpSocket>& socket, quint64 serial)
{
    return [gate = QPointer<HttpGate>(this), socket, serial](qint64 deferMs) {
        Connection* waiting = gate && socket ? gate->find(socket) : nullptr;
        if (!waiting || !waiting->reply || waiting->reply->serial != serial || waiting->reply->due != LLONG_MAX)
            return;
        waiting->reply->due = gate->now() + std::max<qint64>(0, deferMs);
        // The wait for the owner is over: the time-outs run from the answer.
        waiting->deadline = waiting->reply->due + kIdleTimeoutMs;
        if (deferMs > 0)
            gate->scheduleDue();
        else
            gate->pump(*waiting);
    };
}

HttpGate::Ready HttpGate::answerLater(Producer next)
{
    if (!making_)
        return [](qint64) {};
    making_->next = std::move(next);
    if (const std::shared_ptr<Unwatched> later = making_->unwatched) {
        return [later](qint64) {
            if (later->ready)
                return;
            later->ready = true;
            if (later->responder) {
                const std::unique_ptr<QHttpServerResponder> responder = std::move(later->responder);
                std::exchange(later->next, Producer())().write(std::move(*responder));
            }
        };
    }
    return readyOf(making_->socket, making_->serial);
}

QHttpServerResponse HttpGate::make(const Producer& produce, Making& making)
{
    Making* const outer = std::exchange(making_, &making);
    QHttpServerResponse response = produce();
    making_ = outer;
    return response;
}

void HttpGate::pump(Connection& c)
{
    if (!c.reply || !c.socket)
        return;
    Reply& r = *c.reply;
    QTcpSocket& socket = *c.socket;
    if (r.closes) {
        if (r.due <= now())
            drop(c);
        return;
    }
    if (r.produce) {
        if (r.due > now())
            return;
        // An address without room for the answer of this request it was
        // last refused is refused before this answer is made: making it
        // would cost as much as writing it, for every request of a stalled
        // reader. What was refused is remembered only while the address
        // holds answers that may still give room back: once they ended,
        // the next answer is made afresh and judged by its own size.
        if (refusedBeforeMaking(c, *r.request))
            return;
        const QString refusalKey = refusalKeyOf(c, *r.request);
        QByteArray body;
        {
            // The body is kept without a copy; the response lets go of its
            // own hold on it, so that a body no one else holds shows as such.
            Making making;
            making.socket = c.socket;
            making.serial = r.serial;
            const QHttpServerResponse response = make(std::exchange(r.produce, Producer()), making);
            if (making.next) {
                // Not made yet: it waits for its owner now.
                r.produce = std::move(*making.next);
                r.due = LLONG_MAX;
                c.deadline = std::max(c.deadline, now() + kMostReadyWaitMs + kIdleTimeoutMs);
                return;
            }
            r.head = responseHead(*r.request, response);
            body = response.data();
        }
        r.body = std::move(body);
        const qint64 size = r.body.size();
        const bool shared = size > 0 && sharedBodies_ && sharedBodies_(r.body);
        const bool alone = !shared && size > 0 && r.body.isDetached();
        r.cost = r.head.size() + std::min(size, kReplyWindow) + (alone ? size : 0);
        const qint64 charge = std::max(r.cost, bytesWaiting(socket));
        // Its part of a shared body must fit too, except for a caller on
        // this computer.
        const qint64 part = shared && !c.peer.isLoopback() ? budget_->sharedPart(r.body) : 0;
        // A reader that holds nothing gets the document of the moment whole.
        if (!budget_->makeRoom(c.peer, charge - c.charge + part, shared)
            || !budget_->change(c.peer, charge - c.charge)) {
            if (refusedCost_.size() >= kMostRefusedCosts)
                refusedCost_.clear();
            refusedCost_.insert(refusalKey, charge - c.charge + part);
            answerBusy(c, charge - c.charge + part);
            return;
        }
        refusedCost_.remove(refusalKey);
        c.charge = charge;
        if (shared)
            r.shared = budget_->holdShared(c.peer, r.body);
        c.deadline = std::max(c.deadline, now() + kIdleTimeoutMs);
    }
    if (!r.headSent) {
        socket.write(r.head);
        r.headSent = true;
    }
    while (r.sent < r.body.size()) {
        const qint64 piece = std::min(kReplyPiece, r.body.size() - r.sent);
        const qint64 waiting = bytesWaiting(socket);
        if (waiting > 0 && waiting + piece > kReplyWindow)
            break;
        socket.write(r.body.constData() + r.sent, piece);
        r.sent += piece;
    }
    if (r.sent < r.body.size())
        return;
    replyWritten(c);
}

void HttpGate::replyWritten(Connection& c)
{
    c.reply.reset();
    c.since = now();
    // The idle time-out runs from the end of the answer (one that waited
    // for its owner held the connection longer meanwhile).
    c.deadline = now() + kIdleTimeoutMs;
    // What is left waits in the write buffer and is charged until it drains.
    lowerCharge(c, c.socket ? bytesWaiting(*c.socket) : 0);
    if (c.holding)
        release(c);
    else if (c.phase == Phase::Open && c.closeAfter)
        closeGracefully(c);
}

void HttpGate::lowerCharge(Connection& c, qint64 charge)
{
    // An answer's charge is taken when it is made (pump); from then on it
    // only shrinks, down to what still waits in the write buffer.
    const qint64 lowered = std::min(charge, c.charge);
    budget_->charge(c.peer, lowered - c.charge);
    c.charge = lowered;
}

void HttpGate::hold(Connection& c)
{
    QTcpSocket* socket = c.socket;
    if (!c.holding) {
        // A transaction the server began would be undone by the release.
        if (socket->isTransactionStarted())
            return;
        c.holding = true;
        c.heldFramed = c.seenUnread;
        c.heldBytes = 0;
        socket->startTransaction();
    }
    // Read inside the transaction: the server finds nothing to parse, and
    // the release gives every byte back.
    c.heldBytes += socket->read(socket->bytesAvailable()).size();
    if (c.heldBytes > kMaxHeldBytes) {
        qCWarning(lcGate).noquote() << QStringLiteral(
                                           "dropped %1: more than %2 bytes of requests sent ahead of an answer")
                                           .arg(socket->peerAddress().toString(), QString::number(kMaxHeldBytes));
        drop(c);
    }
}

void HttpGate::release(Connection& c)
{
    c.holding = false;
    QTcpSocket* socket = c.socket;
    if (!socket)
        return;
    if (socket->isTransactionStarted())
        socket->rollbackTransaction();
    c.seenUnread = c.heldFramed;
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(socket, &QIODevice::readyRead, Qt::QueuedConnection);
    else if (c.phase == Phase::Open && c.closeAfter)
        closeGracefully(c);
}

void HttpGate::sendDue()
{
    const qint64 time = now();
    QList<QPointer<QTcpSocket>> due;
    for (const auto& [socket, connection] : connections_) {
        const Connection& c = *connection;
        if ((c.reply && c.reply->waitsToBeMade() && c.reply->due <= time)
            || ((!c.refusal.isEmpty() || c.dropsWhenDue) && c.refusalDue <= time))
            due.append(c.socket);
    }
    for (const QPointer<QTcpSocket>& socket : std::as_const(due)) {
        Connection* c = socket ? find(socket) : nullptr;
        if (!c)
            continue;
        if (c->dropsWhenDue && c->refusalDue <= now()) {
            c->dropsWhenDue = false;
            drop(*c);
        } else if (!c->refusal.isEmpty()) {
            socket->write(std::exchange(c->refusal, QByteArray()));
            socket->flush();
            c->deadline = now() + kLingerTimeoutMs;
            finishRefusal(*c);
        } else {
            pump(*c);
        }
    }
    scheduleDue();
}

void HttpGate::scheduleDue()
{
    qint64 next = LLONG_MAX;
    for (const auto& [socket, connection] : connections_) {
        const Connection& c = *connection;
        if (c.reply && c.reply->waitsToBeMade())
            next = std::min(next, c.reply->due);
        if (!c.refusal.isEmpty() || c.dropsWhenDue)
            next = std::min(next, c.refusalDue);
    }
    if (next == LLONG_MAX) {
        dueTimer_->stop();
        return;
    }
    dueTimer_->start(int(std::clamp<qint64>(next - now(), 0, 60000)));
}

bool HttpGate::withinWriteLimit(Connection& c)
{
    c.overLimit = c.overLimit || pastWriteLimit(*c.socket, writeLimit_);
    if (!c.overLimit)
        return true;
    qCWarning(lcGate).noquote() << unreadDropMessage(*c.socket, writeLimit_);
    drop(c);
    return false;
}

bool HttpGate::mayAnswer()
{
    if (!current_)
        return true;
    Connection* c = find(current_);
    if (!c)
        return true;
    c->overLimit = c->overLimit || pastWriteLimit(*current_, writeLimit_);
    return !c->overLimit;
}

bool HttpGate::evict(QTcpSocket* socket)
{
    Connection* c = find(socket);
    if (!c || !c->socket || c->phase == Phase::Upgrading)
        return false;
    drop(*c);
    return true;
}

void HttpGate::answerBusy(Connection& c, qint64 more)
{
    if (shouldLogBusy(c.peer))
        qCWarning(lcGate).noquote()
            << QStringLiteral("answered %1 with 503: the answers of all connections hold %2 bytes, "
                              "%3 of them this address's, %4 more with this one (the most is %5 in all, "
                              "%6 for one address off this computer)")
                   .arg(c.peer.toString(), QString::number(budget_->used()), QString::number(budget_->usedBy(c.peer)),
                        QString::number(more), QString::number(budget_->cap()), QString::number(budget_->share()));
    c.reply.reset();
    c.socket->write(closingAnswer(503, busyMessage()));
    closeGracefully(c);
}

bool HttpGate::shouldLogBusy(const QHostAddress& peer)
{
    const qint64 time = now();
    for (auto it = busyLogged_.begin(); it != busyLogged_.end();) {
        if (time - it.value() >= kBusyLogIntervalMs)
            it = busyLogged_.erase(it);
        else
            ++it;
    }
    if (busyLogged_.contains(peer))
        return false;
    busyLogged_.insert(peer, time);
    return true;
}

bool HttpGate::tookSome(Connection& c)
{
    // An answer handed to the system whole that the client is still
    // taking: the time-out starts again for as long as it takes some.
    if (c.phase != Phase::Open || c.systemUnsent <= 0 || bytesWaiting(*c.socket) > 0)
        return false;
    const qint64 unsent = platform::unsentBytes(c.socket->socketDescriptor());
    if (unsent <= 0 || unsent >= c.systemUnsent)
        return false;
    c.systemUnsent = unsent;
    c.deadline = now() + kIdleTimeoutMs;
    return true;
}

void HttpGate::expire()
{
    const qint64 time = now();
    QList<Connection*> late;
    sendDue();
    for (auto it = connections_.begin(); it != connections_.end();) {
        Connection* c = it->second.get();
        if (!c->socket) {
            budget_->charge(c->peer, -c->charge);
            it = connections_.erase(it);
            continue;
        }
        if (c->phase != Phase::Upgrading) {
            if (c->socket->state() == QAbstractSocket::UnconnectedState) {
                // Closed, but not deleted by the HTTP server (it lets go of a
                // socket whose bytes it could not parse).
                c->socket->deleteLater();
            } else if (time >= c->deadline && !tookSome(*c)) {
                late.append(c);
            }
        }
        ++it;
    }
    if (!late.isEmpty())
        qCDebug(lcGate).noquote() << QStringLiteral("closed %1 connections past their time-outs").arg(late.size());
    for (Connection* c : std::as_const(late))
        drop(*c);
}

} // namespace tolv

#include "moc_httpgate.cpp"
