#include "api/httpgate.h"

#include "api/apilistener.h"
#include "engine/clock.h"
#include "platform/descriptors.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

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

HttpGate::HttpGate(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent)
    , clock_(std::move(clock))
{
}

HttpGate::~HttpGate() = default;

qint64 HttpGate::now() const
{
    return clock_->now();
}

void HttpGate::attach(ApiListener* listener)
{
    listener_ = listener;
    connect(listener, &ApiListener::admitted, this, &HttpGate::watch);
    connect(listener, &ApiListener::offered, this, &HttpGate::watchAnswers);
    connect(listener, &ApiListener::released, this, [this](const QTcpSocket* socket) { connections_.erase(socket); });
    listener->setEvictor([this](QTcpSocket* socket) { return evict(socket); });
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

void HttpGate::watch(QTcpSocket* socket)
{
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    connection->deadline = now() + kHeaderTimeoutMs;
    connections_[socket] = std::move(connection);
    // Connected before the HTTP server connects its own reader, so this runs
    // first on every read.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { beforeRead(socket); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
        if (Connection* c = find(socket); c && c->phase == Phase::Lingering)
            finishRefusal(*c);
    });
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
        }
        switch (step.event) {
        case http::RequestFramer::Event::NeedMore:
            return;
        case http::RequestFramer::Event::Head: {
            const http::RequestHead& head = c->framer.head();
            if (head.hasBody() && bodyCheck_) {
                const AccessRefusal refused = refusalOf(bodyCheck_(head, socket->peerAddress()));
                if (refused.status != 0) {
                    refuse(*c, refused.status, refused.text, refused.challenge, completed);
                    return;
                }
            }
            break;
        }
        case http::RequestFramer::Event::Complete:
            ++completed;
            c->inRequest = false;
            c->deadline = now() + kIdleTimeoutMs;
            if (!c->framer.head().keepAlive) {
                // Whatever follows in this read is the server's to answer or
                // not; the connection closes after it.
                c->closeAfter = true;
                return;
            }
            break;
        case http::RequestFramer::Event::Upgrade:
            c->phase = Phase::Upgrading;
            return;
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
    if (!c)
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
    if (c->phase == Phase::Open && c->closeAfter)
        closeGracefully(*c);
}

void HttpGate::refuse(Connection& c, int status, const QString& text, bool challenge, int answeredEarlier)
{
    QTcpSocket* socket = c.socket;
    if (answeredEarlier > 0) {
        qCInfo(lcGate).noquote() << QStringLiteral("dropped %1: answer %2 would overtake answers still to be written")
                                        .arg(socket->peerAddress().toString())
                                        .arg(status);
        drop(c);
        return;
    }
    // Nothing of this read reaches the server.
    if (socket->isTransactionStarted())
        socket->commitTransaction();
    socket->skip(socket->bytesAvailable());
    socket->write(closingAnswer(status, text, challenge));
    socket->flush();
    c.phase = Phase::Lingering;
    c.deadline = now() + kLingerTimeoutMs;
    finishRefusal(c);
}

void HttpGate::finishRefusal(Connection& c)
{
    // Once the answer is out, the sending side is shut: the client reads the
    // answer and its end, while what it still sends is dropped until it
    // closes or the linger time passes.
    if (c.shutDown || !c.socket || c.socket->bytesToWrite() > 0)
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
    socket->abort();
    // The HTTP server deletes its sockets when they report the disconnection;
    // one it has let go of (after a parse error) goes here.
    socket->deleteLater();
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

void HttpGate::expire()
{
    const qint64 time = now();
    QList<Connection*> late;
    for (auto it = connections_.begin(); it != connections_.end();) {
        Connection* c = it->second.get();
        if (!c->socket) {
            it = connections_.erase(it);
            continue;
        }
        if (c->phase != Phase::Upgrading) {
            if (c->socket->state() == QAbstractSocket::UnconnectedState) {
                // Closed, but not deleted by the HTTP server (it lets go of a
                // socket whose bytes it could not parse).
                c->socket->deleteLater();
            } else if (time >= c->deadline) {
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
