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
// - a request with a body is checked for access when its head is complete
//   (the body check the owner gives): one that would be refused is answered
//   with that refusal at once, before its body is read;
// in each case the rest of what the client sends is read and dropped, not
// handed on, the answer carries "Connection: close", and the connection ends
// once the answer is out (or after a short linger). A refusal that would
// overtake answers still to be written for earlier requests of the same read
// ends the connection without an answer instead.
// - A request that asks to close the connection (Connection: close, or
//   HTTP/1.0 without keep-alive) closes it once its answer is written.
// - A connection whose unsent answers pass the write limit (a client that
//   sends requests without reading the answers) is dropped; route handlers
//   ask mayAnswer first, so the requests of such a read that are still to
//   be answered cost nothing.
// - Time-outs on the owner's clock: a request must arrive whole (head and
//   body) within the header time-out of its first byte (also the first
//   request after the connection opens); a connection without a request in
//   work closes after the idle time-out; a closing or lingering connection
//   is dropped after the idle or linger time-out. Connections that became
//   WebSockets are no longer watched. expire() applies them; a timer calls
//   it every second.
//
// Threads: lives on the GUI thread with the HTTP server; every member is
// called there.

#include "api/apiaccess.h"
#include "api/httpframer.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <unordered_map>

class QTcpSocket;
class QTimer;

namespace tolv {

class ApiListener;
class Clock;

// An answer that ends the connection: the status line, "text/plain;
// charset=utf-8", the text, "Connection: close" and, with challenge, the
// login challenge.
QByteArray closingAnswer(int status, const QString& text, bool challenge = false);

class HttpGate : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kHeaderTimeoutMs = 10000;
    static constexpr qint64 kIdleTimeoutMs = 30000;
    static constexpr qint64 kLingerTimeoutMs = 2000;
    // Unsent bytes a connection may have waiting before it is dropped.
    static constexpr qint64 kDefaultWriteLimit = 16 * 1024 * 1024;

    // The access check of a request that carries a body, from its head and
    // client address.
    using BodyCheck = std::function<AccessVerdict(const http::RequestHead&, const QHostAddress&)>;

    HttpGate(std::shared_ptr<Clock> clock, QObject* parent = nullptr);
    ~HttpGate() override;

    // Watches the connections the listener admits from now on; the listener
    // asks the gate which connection it may close when its budget is full.
    void attach(ApiListener* listener);
    void setBodyCheck(BodyCheck check) { bodyCheck_ = std::move(check); }
    void setWriteLimit(qint64 bytes) { writeLimit_ = bytes; }

    // For route handlers: false when the connection whose requests are being
    // answered has more than the write limit waiting to be sent; it is
    // dropped once the server is through with this read, and the handler
    // should answer without doing its work.
    bool mayAnswer();
    // Closes the connections past their time-outs (see above).
    void expire();
    // Closes the connection to make room for another and answers true;
    // false for a WebSocket, which stays.
    bool evict(QTcpSocket* socket);

    int watchedCount() const { return int(connections_.size()); }

private:
    enum class Phase {
        Open,      // requests come and go
        Upgrading, // a head asked for another protocol; the server decides
        Closing,   // a request asked to close: answers are written, then it closes
        Lingering, // refused: the answer goes out, what comes in is dropped
    };
    struct Connection {
        QPointer<QTcpSocket> socket;
        http::RequestFramer framer;
        Phase phase = Phase::Open;
        qint64 deadline = 0;
        bool inRequest = false;   // bytes of an unfinished request have arrived
        qint64 seenUnread = 0;    // bytes framed already that the server left in the socket
        bool closeAfter = false;  // a request of this read asked to close
        bool overLimit = false;   // more than the write limit waits: drop after this read
        bool shutDown = false;    // the sending side is shut after a refusal
    };

    Connection* find(const QTcpSocket* socket);
    void watch(QTcpSocket* socket);
    void watchAnswers(QTcpSocket* socket);
    void beforeRead(QTcpSocket* socket);
    void afterRead(QTcpSocket* socket);
    void refuse(Connection& connection, int status, const QString& text, bool challenge, int answeredEarlier);
    void finishRefusal(Connection& connection);
    void closeGracefully(Connection& connection);
    void drop(Connection& connection);
    bool withinWriteLimit(Connection& connection);
    qint64 now() const;

    std::shared_ptr<Clock> clock_;
    QPointer<ApiListener> listener_;
    QTimer* sweep_ = nullptr;
    BodyCheck bodyCheck_;
    qint64 writeLimit_ = kDefaultWriteLimit;
    std::unordered_map<const QTcpSocket*, std::unique_ptr<Connection>> connections_;
    // The connection whose read the HTTP server is working through.
    QPointer<QTcpSocket> current_;
};

} // namespace tolv
