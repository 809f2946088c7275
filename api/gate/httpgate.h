#pragma once
// tolv::HttpGate: watches every connection of the HTTP API between the
// listening socket and the HTTP server, which holds request bodies whole,
// answers pipelined requests without looking at what waits to be sent and
// keeps connections for ever.
//
// The gate sees each read of a connection just before the HTTP server does
// (it peeks, the server reads) and frames it with tolv::http::RequestFramer:
// - a head larger than the framer's limit is answered 431, a body larger
//   than its limit 413, a request that cannot be read one way only 400;
// - every request head is put to the owner's head check when it is complete
//   (the access check of a request with a body or an upgrade, say): one
//   that would be refused is answered with that refusal at once (or, when
//   the check says so, after a delay), before its body is read or the
//   server upgrades it;
// in each case the rest of what the client sends is read and dropped, not
// handed on, the answer carries "Connection: close", and the connection ends
// once the answer is out (or after a short linger). A refusal that would
// overtake answers still to be written for earlier requests of the same read
// ends the connection without an answer instead.
// - A request that asks to close the connection (Connection: close, or
//   HTTP/1.0 without keep-alive) closes it once its answer is written.
// - Answers (answer()): route handlers hand their answer to the gate, which
//   writes it in pieces as the client reads: at most kReplyWindow bytes wait
//   in the connection's write buffer (plain and encrypted together), the
//   next piece goes once they drain. While an answer is being written (or
//   waits for its time), the connection's further requests are held back
//   from the server (kept in the socket), so that answers keep their order;
//   more than kMaxHeldBytes of them ends the connection. What the answers
//   of all connections hold is capped by a ReplyBudget (api/httpreply.h):
//   each connection is charged with its answer's head, the part of its body
//   that may wait in the write buffer and, when no one else holds the body
//   (a page made for this request, not a built-in file), the body itself,
//   all on its client address's account; a body that answers share (the
//   state document of one moment: setSharedBodies) is held through the
//   budget, its size split among the answers holding it (a caller on this
//   computer is never refused for its part: the document is there for the
//   readers of its moment already); an answer that does not fit (in
//   all, or in the address's fair share, once the budget made what room it
//   could by dropping answers of addresses beyond theirs: the gate drops
//   the connection of that address whose answer holds the most) is
//   answered 503 "The server is busy." and the connection closes; while
//   the address still holds answers and has no room for the answer of a
//   request it was last refused, its answers of that request (path and
//   query) are refused before they are made. An answer may be deferred (its making and its
//   writing wait on the owner's clock: a deferred login answer), or wait
//   for its owner (a call held for its turn, one whose work ends later:
//   answerWhenReady, answerLater), and the time-outs do not cut it while it
//   waits.
// - A connection whose unsent answers pass the write limit (a client that
//   sends requests without reading the answers) is dropped; route handlers
//   ask mayAnswer first, so the requests of such a read that are still to
//   be answered cost nothing.
// - Time-outs on the owner's clock: a request must arrive whole (head and
//   body) within the header time-out of its first byte (also the first
//   request after the connection opens; one admitted on probation must
//   begin it within kProbationMs, and it is closed after its first answer
//   unless that request's head carries the right login); a connection without a request in
//   work closes after the idle time-out, which starts again whenever the
//   client takes some of an answer, so a client that takes nothing of an
//   answer for the idle time-out is dropped; a closing or lingering
//   connection is dropped after the idle or linger time-out. Connections
//   that became WebSockets are no longer watched. expire() applies them and
//   sends the deferred answers that are due; a timer calls it every second,
//   and another when the next deferred answer is due.
//
// Dropping or closing a connection gives back what its answer held (a
// dropped one at once).
//
// Threads: lives on the thread of its HTTP server (the API server's
// network thread, the call guest server's GUI thread); every member is
// called there, and so are the functions answerWhenReady and answerLater
// return (the API server calls them there once the GUI thread made the
// answer).

#include "api/gate/apiaccess.h"
#include "api/gate/apilistener.h"
#include "api/gate/httpframer.h"
#include "api/gate/httpreply.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class QHttpServerRequest;
class QHttpServerResponder;
class QHttpServerResponse;
class QTcpSocket;
class QTimer;

namespace tolv {

class Clock;

// An answer that ends the connection: the status line, "text/plain;
// charset=utf-8", the text, "Connection: close" and, with challenge, the
// login challenge.
QByteArray closingAnswer(int status, const QString& text, bool challenge = false);

// "The server is busy.": the text of a 503 for an answer the budget refused.
QString busyMessage();

// Bytes waiting to be sent on the connection: what the socket holds and, on
// a TLS connection, what waits encrypted.
qint64 bytesWaiting(const QTcpSocket& socket);

class HttpGate : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kHeaderTimeoutMs = 10000;
    // How long a connection admitted on probation (ApiListener) may take to
    // begin its first request.
    static constexpr qint64 kProbationMs = 3000;
    static constexpr qint64 kIdleTimeoutMs = 30000;
    static constexpr qint64 kLingerTimeoutMs = 2000;
    // Unsent bytes a connection may have waiting before it is dropped.
    static constexpr qint64 kDefaultWriteLimit = 16 * 1024 * 1024;
    // The most of an answer that waits in a connection's write buffer, and
    // the pieces it is written in.
    static constexpr qint64 kReplyWindow = 128 * 1024;
    static constexpr qint64 kReplyPiece = 64 * 1024;
    // Requests sent ahead of an answer that is still being written.
    static constexpr qint64 kMaxHeldBytes = 1024 * 1024;
    // A refusal for the budget is logged once in this time per address.
    static constexpr qint64 kBusyLogIntervalMs = 60000;

    // The owner's decision on a complete request head from a peer (the
    // socket's peer address, and the client address the listener counts the
    // connection under: the same but in tests): the verdict, and how long a
    // refusal waits before it goes.
    // A refusal that is not answered (answered false) drops the connection
    // once its delay is over. A head that carries the right login (trusted)
    // has its connection counted as a caller's that gave it
    // (ApiListener::trust); the first head of a connection on probation
    // that does not has it closed once its answer is out.
    struct HeadAnswer {
        AccessVerdict verdict = AccessVerdict::Allowed;
        qint64 deferMs = 0;
        bool answered = true;
        bool trusted = false;
    };
    using HeadCheck = std::function<HeadAnswer(const http::RequestHead&, const QHostAddress& peer, const QHostAddress& client)>;
    // Makes the answer of a request when it is due.
    using Producer = std::function<QHttpServerResponse()>;

    // The time-outs and deferred answers run on clock; the answers are
    // charged to budget (the process's shared one when none is given).
    HttpGate(std::shared_ptr<Clock> clock, QObject* parent = nullptr, std::shared_ptr<ReplyBudget> budget = {});
    ~HttpGate() override;

    // Watches the connections the listener admits from now on; the listener
    // asks the gate which connection it may close when its budget is full,
    // and how each stands (standing). A listener that offers its
    // connections when ready (ApiListener::setOffersWhenReady) is told to
    // offer each once its first request head is whole and passed the head
    // check.
    void attach(ApiListener* listener);
    void setHeadCheck(HeadCheck check) { headCheck_ = std::move(check); }
    // Whether an answer's body is one that answers share (see above).
    using SharedBodies = std::function<bool(const QByteArray& body)>;
    void setSharedBodies(SharedBodies shared) { sharedBodies_ = std::move(shared); }
    // Charges the answers to budget from now on; before any connection.
    void setBudget(std::shared_ptr<ReplyBudget> budget);
    const std::shared_ptr<ReplyBudget>& budget() const { return budget_; }
    void setWriteLimit(qint64 bytes) { writeLimit_ = bytes; }

    // Writes the answer of the request a route handler is handling (see
    // above). With deferMs the answer is made and written that much later;
    // the connection's further requests wait meanwhile. On a connection the
    // gate does not watch, the answer is written at once, as the server
    // would.
    void answer(const QHttpServerRequest& request, QHttpServerResponder&& responder, Producer produce,
                qint64 deferMs = 0);
    void answer(const QHttpServerRequest& request, QHttpServerResponder&& responder, QHttpServerResponse&& response);
    // Gives the request no answer: the connection is dropped deferMs from
    // now (a wrong login whose answer is not given, LoginBackoff), its
    // further requests held back until then as for a deferred answer.
    void closeLater(const QHttpServerRequest& request, QHttpServerResponder&& responder, qint64 deferMs);
    // An answer that waits for its owner (a call held back for its turn, or
    // for work done off the GUI thread) rather than for a time: it is made
    // and written deferMs after the returned function is called with
    // deferMs, and the connection's further requests wait meanwhile, as
    // for a deferred answer; after kMostReadyWaitMs of waiting the
    // connection is dropped. The function does nothing once the connection
    // or the gate is gone. On a connection the gate does not watch, the
    // answer is written when it is made.
    using Ready = std::function<void(qint64 deferMs)>;
    Ready answerWhenReady(const QHttpServerRequest& request, QHttpServerResponder&& responder, Producer produce);
    static constexpr qint64 kMostReadyWaitMs = 60000;
    // For a producer that finds its answer is not made when it runs (the
    // call it ran ends later, off the GUI thread): called while the gate
    // makes an answer, it makes the gate drop the response the producer
    // returns and wait for its owner instead, as for answerWhenReady, then
    // make the answer with next once the returned function is called. Called
    // outside a producer's run, it does nothing (and neither does the
    // function it returns).
    Ready answerLater(Producer next);

    // For route handlers whose answer is made elsewhere (on the GUI thread):
    // true when the request's answer is refused for the budget before it is
    // made, as one an address was last refused and still has no room for
    // (see pump); it is answered 503 then, and the handler does nothing more.
    bool refusesBeforeMaking(const QHttpServerRequest& request, QHttpServerResponder& responder);
    // For route handlers: false when the connection whose requests are being
    // answered has more than the write limit waiting to be sent; it is
    // dropped once the server is through with this read, and the handler
    // should answer without doing its work.
    bool mayAnswer();
    // Closes the connections past their time-outs and sends the deferred
    // answers that are due (see above).
    void expire();
    // Closes the connection to make room for another and answers true;
    // false for a WebSocket, which stays.
    bool evict(QTcpSocket* socket);

    int watchedCount() const { return int(connections_.size()); }
    // How the connection stands for its listener: a request whose head or
    // body is still coming, since its first byte, or none whole yet, since
    // the connection came (a refused one lingering out, since ever); an
    // answer being made, waiting or written, or an upgrade, since it
    // began; else idle since its last answer was written.
    ApiListener::Standing standing(const QTcpSocket* socket) const;
    // An answer of the connection is being written or waits.
    bool answering(const QTcpSocket* socket) const;

private:
    enum class Phase {
        Open,      // requests come and go
        Upgrading, // a head asked for another protocol; the server decides
        Closing,   // a request asked to close: answers are written, then it closes
        Lingering, // refused: the answer goes out, what comes in is dropped
    };
    // The answer being written.
    struct Reply {
        const QHttpServerRequest* request = nullptr;
        Producer produce; // set while the answer waits to be made
        bool closes = false; // no answer: the connection is dropped when due
        qint64 due = 0; // clock time from which it may be made and written
        quint64 serial = 0; // which answer of the gate it is
        QByteArray head;
        QByteArray body;
        qint64 sent = 0; // body bytes handed to the socket
        bool headSent = false;
        qint64 cost = 0; // what it holds at most (see above)
        ReplyBudget::SharedHold shared; // its hold on a shared body

        bool waitsToBeMade() const { return bool(produce) || closes; }
    };
    struct Connection {
        QPointer<QTcpSocket> socket;
        QHostAddress peer; // the client address its answers are charged to
        http::RequestFramer framer;
        Phase phase = Phase::Open;
        qint64 deadline = 0;
        qint64 since = 0; // clock time its standing began (see standing)
        bool servedOne = false; // a request of it arrived whole
        bool inRequest = false;   // bytes of an unfinished request have arrived
        qint64 seenUnread = 0;    // bytes framed already that the server left in the socket
        bool closeAfter = false;  // a request of this read asked to close
        bool overLimit = false;   // more than the write limit waits: drop after this read
        bool shutDown = false;    // the sending side is shut after a refusal
        std::optional<Reply> reply;
        bool holding = false;     // requests are held back in a transaction of the socket
        qint64 heldFramed = 0;    // of the held bytes, those framed already
        qint64 heldBytes = 0;
        QByteArray refusal;       // a deferred refusal still to be written
        bool dropsWhenDue = false; // a deferred refusal without an answer: dropped when due
        qint64 refusalDue = 0;
        qint64 charge = 0;        // what the connection holds of the budget
        qint64 systemUnsent = -1; // what the system held still to send once the write buffer had drained
    };

    Connection* find(const QTcpSocket* socket);
    void watch(QTcpSocket* socket);
    void watchAnswers(QTcpSocket* socket);
    void forget(const QTcpSocket* socket);
    void beforeRead(QTcpSocket* socket);
    void afterRead(QTcpSocket* socket);
    void written(QTcpSocket* socket);
    void refuse(Connection& connection, int status, const QString& text, bool challenge, int answeredEarlier,
                qint64 deferMs = 0, bool answered = true);
    void finishRefusal(Connection& connection);
    void closeGracefully(Connection& connection);
    void drop(Connection& connection);
    bool withinWriteLimit(Connection& connection);
    // Holds the connection's further requests back, and lets them go.
    void hold(Connection& connection);
    void release(Connection& connection);
    // Makes a due answer, and writes what the write buffer takes of it.
    void pump(Connection& connection);
    void replyWritten(Connection& connection);
    void lowerCharge(Connection& connection, qint64 charge);
    // The client took some of what the system holds for it since the last
    // look (and the idle time-out starts again).
    bool tookSome(Connection& connection);
    void sendDue();
    void scheduleDue();
    // What a refused answer is remembered by: the address and the target.
    QString refusalKeyOf(const Connection& connection, const QHttpServerRequest& request) const;
    // Answers 503 when the request is one the address was refused and has
    // no room for yet (see pump).
    bool refusedBeforeMaking(Connection& connection, const QHttpServerRequest& request);
    // Answers 503 "The server is busy." for an answer that does not fit
    // (more bytes than the budget has room for) and closes.
    void answerBusy(Connection& connection, qint64 more);
    // Whether a 503 for the budget is logged: once a minute per address.
    bool shouldLogBusy(const QHostAddress& peer);
    qint64 now() const;
    // Lends the budget the way to drop an answer of an address: the
    // connection of that address whose answer holds the most (reclaim).
    void lendReclaimer();
    bool reclaim(const QHostAddress& holder);
    // What the connection holds of the budget, its part of a shared body
    // included.
    qint64 held(const Connection& connection) const;

    std::shared_ptr<Clock> clock_;
    std::shared_ptr<ReplyBudget> budget_;
    quint64 reclaimer_ = 0;
    QPointer<ApiListener> listener_;
    QTimer* sweep_ = nullptr;
    QTimer* dueTimer_ = nullptr;
    HeadCheck headCheck_;
    SharedBodies sharedBodies_;
    qint64 writeLimit_ = kDefaultWriteLimit;
    // When an answer of each address was last logged as refused for the
    // budget.
    QHash<QHostAddress, qint64> busyLogged_;
    // What the answer last refused for the budget would have held, by
    // address and request target ("address target"), until an answer of
    // them fits again or the address holds nothing; the entries kept are
    // bounded.
    QHash<QString, qint64> refusedCost_;
    static constexpr qsizetype kMostRefusedCosts = 4096;
    std::unordered_map<const QTcpSocket*, std::unique_ptr<Connection>> connections_;
    // The connection whose read the HTTP server is working through.
    QPointer<QTcpSocket> current_;
    quint64 lastSerial_ = 0;
    // The answer a producer is making now, which answerLater puts back to
    // wait: of a connection the gate watches (socket and serial), or of one
    // it does not (unwatched, which then holds the responder).
    struct Unwatched {
        std::unique_ptr<QHttpServerResponder> responder;
        Producer next;
        bool ready = false;
    };
    struct Making {
        QPointer<QTcpSocket> socket;
        quint64 serial = 0;
        std::optional<Producer> next;
        std::shared_ptr<Unwatched> unwatched;
    };
    Making* making_ = nullptr;
    // The function that makes the waiting answer of serial due deferMs later.
    Ready readyOf(const QPointer<QTcpSocket>& socket, quint64 serial);
    // Runs produce for the answer making describes.
    QHttpServerResponse make(const Producer& produce, Making& making);
};

} // namespace tolv
