/*
 * Serves reads of shared buffers to the program's pages over WebSocket on a loopback port. A
 * caller gets the server from shared(), trades buffers and an origin for a token with admit, and
 * gives the page the address made from it. A connection first collects an HTTP head, which must
 * name an admitted token, then takes small text requests and answers each with a binary frame.
 * Listener and connections live on one thread of their own; the list of admissions is shared with
 * the callers' threads under a mutex.
 */
#include "platform/web/pagesocket.h"

#include "platform/web/webbridge.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <algorithm>

namespace tolv::platform::web {

namespace {

constexpr const char* kSocketPath = "/__zevo/socket/";
// Counts hex digits, so a token is 16 random bytes. admit fills them as whole 32-bit numbers, so
// this must stay a multiple of 8.
constexpr qsizetype kTokenDigits = 32;
constexpr qsizetype kMaxHead = 8 * 1024;
constexpr int kHandshakeMs = 5000;
constexpr int kMaxConnections = 64;
constexpr int kMaxPerToken = 4;
// Compared with what is already queued before a new answer is added, so the queue can pass this by
// one answer.
constexpr qint64 kMaxWaiting = qint64(32) * 1024 * 1024;
// The send buffer a connection asks the system for, so that a picture
// usually leaves in one write.
constexpr int kSendBuffer = 4 * 1024 * 1024;

bool decimalNumber(QByteArrayView text, qint64* value)
{
    // Fifteen digits stay below 10^15, so the sum below cannot overflow a qint64. Signs and spaces
    // fail too, and value is written only on success.
    if (text.isEmpty() || text.size() > 15)
        return false;
    qint64 n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    *value = n;
    return true;
}

bool equalsLower(QByteArrayView text, const char* lower)
{
    return text.compare(QByteArrayView(lower), Qt::CaseInsensitive) == 0;
}

bool constantTimeSame(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered over all bytes instead of stopping at the first, so the time taken
    // does not tell how much of a token matched.
    unsigned char differ = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        differ |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return differ == 0;
}

} // namespace

// Takes the head without its closing blank line. On failure request is left as it was; fields that
// are absent stay empty and are judged by upgradeToken and the connection.
bool parseSocketRequest(QByteArrayView head, SocketRequest* request)
{
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    if (lines.isEmpty())
        return false;
    const QList<QByteArray> first = lines.first().trimmed().split(' ');
    if (first.size() != 3 || first.at(0).isEmpty() || first.at(1).isEmpty())
        return false;
    SocketRequest out;
    out.method = first.at(0);
    out.path = first.at(1);
    out.version = first.at(2);
    if (!out.version.startsWith("HTTP/"))
        return false;
    struct Field {
        const char* name;
        QByteArray SocketRequest::*member;
        bool seen = false;
    };
    // Ties each header name, in lower case, to the member that takes its value. Headers not listed
    // here are skipped, but must still have a name and a colon.
    Field fields[] = {{"host", &SocketRequest::host},         {"origin", &SocketRequest::origin},
                      {"upgrade", &SocketRequest::upgrade},   {"connection", &SocketRequest::connection},
                      {"sec-websocket-key", &SocketRequest::key},
                      {"sec-websocket-version", &SocketRequest::wsVersion}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).endsWith('\r') ? lines.at(i).chopped(1) : lines.at(i);
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        const QByteArray name = line.left(colon).trimmed();
        for (Field& field : fields) {
            if (!equalsLower(name, field.name))
                continue;
            // A second Host, Origin or other listed field fails the whole head, so there is never
            // a question of which value was checked.
            if (field.seen)
                return false;
            field.seen = true;
            out.*field.member = line.mid(colon + 1).trimmed();
        }
    }
    *request = out;
    return true;
}

QByteArray upgradeToken(const SocketRequest& request)
{
    if (request.method != "GET" || request.version != "HTTP/1.1" || !equalsLower(request.upgrade, "websocket")
        || request.wsVersion != "13")
        return QByteArray();
    bool upgrade = false;
    // Connection is a list, as in "keep-alive, Upgrade", so each part is compared by itself.
    for (const QByteArray& part : request.connection.split(','))
        upgrade = upgrade || equalsLower(part.trimmed(), "upgrade");
    // A key is 16 bytes in base64, which is 24 characters with its padding; both sizes are
    // checked.
    if (!upgrade || request.key.size() != 24
        || QByteArray::fromBase64(request.key, QByteArray::AbortOnBase64DecodingErrors).size() != 16)
        return QByteArray();
    const QByteArrayView prefix(kSocketPath);
    // The length must match exactly, so a query or anything else after the token makes the request
    // fail.
    if (!request.path.startsWith(prefix) || request.path.size() != prefix.size() + kTokenDigits)
        return QByteArray();
    const QByteArray token = request.path.mid(prefix.size());
    for (const char c : token) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return QByteArray();
    }
    return token;
}

// The port is required and must be this server's: with port 5000, "localhost:5000" passes, while
// "localhost" and "localhost:80" do not. A page that reached the port through some other host name
// is turned away by this.
bool hostNamesLoopback(QByteArrayView host, quint16 port)
{
    const qsizetype colon = host.lastIndexOf(':');
    if (colon <= 0)
        return false;
    qint64 number = 0;
    if (!decimalNumber(host.sliced(colon + 1), &number) || number != port)
        return false;
    const QByteArrayView name = host.first(colon);
    return name == "127.0.0.1" || equalsLower(name, "localhost");
}

QByteArray socketAccept(const QByteArray& key)
{
    // The key goes in as the text that was received, not decoded; the appended constant is fixed
    // by the WebSocket standard, and a browser drops the connection if the result differs.
    return QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
        .toBase64();
}

QByteArray serverFrameHead(int opcode, quint64 length)
{
    QByteArray head;
    // The top bit marks a complete message, as answers are never split. The mask bit of the length
    // byte stays clear, since a server's frames are unmasked.
    head.append(char(0x80 | (opcode & 0x0f)));
    if (length < 126) {
        head.append(char(length));
    } else if (length < 65536) {
        // The length follows in two bytes, high one first: 300 is sent as 126, 1, 44.
        head.append(char(126));
        head.append(char(length >> 8));
        head.append(char(length & 0xff));
    } else {
        head.append(char(127));
        for (int shift = 56; shift >= 0; shift -= 8)
            head.append(char((length >> shift) & 0xff));
    }
    return head;
}

// Reads "id offset length", such as "7 4096 512", with single spaces. A fourth part would leave a
// space in the last number and so fail. Whether the range lies within the buffer is not checked
// here.
bool parseSocketRead(QByteArrayView text, SocketRead* read)
{
    const qsizetype a = text.indexOf(' ');
    if (a < 0)
        return false;
    const qsizetype b = text.indexOf(' ', a + 1);
    if (b < 0)
        return false;
    qint64 id = 0;
    SocketRead out;
    if (!decimalNumber(text.first(a), &id) || id > 0x7fffffff || !decimalNumber(text.sliced(a + 1, b - a - 1), &out.offset)
        || !decimalNumber(text.sliced(b + 1), &out.length))
        return false;
    out.id = int(id);
    *read = out;
    return true;
}

// Bytes may arrive cut anywhere: whole frames are moved to out and the remainder waits in pending_
// for the next call. False means a protocol error, which is kept, so later calls fail too.
// Messages completed before the error are still in out.
bool SocketFrames::feed(QByteArrayView bytes, std::vector<Message>* out)
{
    if (error_ != Error::None)
        return false;
    pending_.append(bytes.data(), bytes.size());
    for (;;) {
        if (pending_.size() < 2)
            return true;
        const auto b0 = static_cast<unsigned char>(pending_.at(0));
        const auto b1 = static_cast<unsigned char>(pending_.at(1));
        const int opcode = b0 & 0x0f;
        if (!(b1 & 0x80)) {
            error_ = Error::Unmasked;
            return false;
        }
        if (!(b0 & 0x80) || opcode == 0) {
            error_ = Error::Fragmented;
            return false;
        }
        if (opcode != 1 && opcode != 2 && opcode != 8 && opcode != 9 && opcode != 10) {
            error_ = Error::BadOpcode;
            return false;
        }
        // A request is a short text: the longer forms of the length (126,
        // 127) are refused.
        const int length = b1 & 0x7f;
        if (length > 125) {
            error_ = Error::TooLong;
            return false;
        }
        // Two bytes of head and four of mask come before the payload, so a payload of 5 bytes
        // needs 11 in all.
        if (pending_.size() < 6 + length)
            return true;
        Message message;
        message.opcode = opcode;
        message.payload = pending_.mid(6, length);
        // The mask lies at bytes 2 to 5 and repeats every four bytes of payload, so it must be
        // applied before the frame is removed from pending_.
        for (int i = 0; i < length; ++i)
            message.payload[i] = char(message.payload.at(i) ^ pending_.at(2 + i % 4));
        pending_.remove(0, 6 + length);
        out->push_back(std::move(message));
    }
}

// --- The server's thread -------------------------------------------------------

// One page's connection, on the listener's thread.
class SocketConnection : public QObject {
public:
    SocketConnection(qintptr handle, PageSocketServer* server, SocketListener* listener);
    const QByteArray& token() const { return token_; }
    bool upgraded() const { return upgraded_; }
    void closeWith(int code);

private:
    void readHead();
    void refuse(const char* status);
    void handle(const SocketFrames::Message& message);
    void sendFrame(int opcode, const char* bytes, qint64 length);

    PageSocketServer* server_;
    SocketListener* listener_;
    QTcpSocket* socket_;
    QTimer handshake_;
    QByteArray head_;
    // Stays empty until the handshake has succeeded, so closeToken passes over connections still
    // in it; those fail at find if their token has been withdrawn.
    QByteArray token_;
    bool upgraded_ = false;
    // Set once a refusal or a close is under way. From then on incoming bytes are read and
    // dropped, and closeWith does nothing.
    bool closing_ = false;
    SocketFrames frames_;
};

class SocketListener : public QTcpServer {
public:
    explicit SocketListener(PageSocketServer* server) : server_(server) {}
    // Upgraded connections of the token now.
    int connectionsOf(const QByteArray& token) const
    {
        int n = 0;
        for (const QPointer<SocketConnection>& c : connections_)
            n += c && c->upgraded() && c->token() == token ? 1 : 0;
        return n;
    }
    void closeToken(const QByteArray& token)
    {
        for (const QPointer<SocketConnection>& c : connections_) {
            if (c && c->token() == token)
                c->closeWith(1001);
        }
    }
    void forget(SocketConnection* connection)
    {
        connections_.erase(std::remove(connections_.begin(), connections_.end(), connection), connections_.end());
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        // Connections deleted meanwhile leave null pointers, which must go before the count is
        // compared with the limit.
        connections_.erase(std::remove(connections_.begin(), connections_.end(), nullptr), connections_.end());
        if (connections_.size() >= std::size_t(kMaxConnections)) {
            // The descriptor is already open and belongs to this method, so a socket takes it over
            // just to close it.
            QTcpSocket refused;
            refused.setSocketDescriptor(handle);
            refused.abort();
            return;
        }
        // The listener is the connection's parent and deletes it at the latest when it is deleted
        // itself; the list only watches.
        connections_.emplace_back(new SocketConnection(handle, server_, this));
    }

private:
    PageSocketServer* server_;
    std::vector<QPointer<SocketConnection>> connections_;
};

SocketConnection::SocketConnection(qintptr handle, PageSocketServer* server, SocketListener* listener)
    : QObject(listener), server_(server), listener_(listener), socket_(new QTcpSocket(this))
{
    // Unbuffered: a write goes to the system at once from the caller's bytes;
    // only what the system does not take is kept.
    socket_->setSocketDescriptor(handle, QAbstractSocket::ConnectedState, QIODevice::ReadWrite | QIODevice::Unbuffered);
    socket_->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kSendBuffer);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    handshake_.setSingleShot(true);
    // readHead stops this timer when the handshake succeeds. After a refusal it keeps running, so
    // a peer that does not finish closing is cut off as well.
    handshake_.start(kHandshakeMs);
    connect(&handshake_, &QTimer::timeout, socket_, &QTcpSocket::abort);
    connect(socket_, &QTcpSocket::readyRead, this, &SocketConnection::readHead);
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        // deleteLater takes effect only back in the event loop, so the connection leaves the list
        // now and no longer counts towards the limits.
        listener_->forget(this);
        deleteLater();
    });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] {
        // An error that leaves the socket connected changes nothing. Otherwise this may run as
        // well as the disconnected handler, which does no harm, as both steps can be repeated.
        if (socket_->state() != QAbstractSocket::ConnectedState) {
            listener_->forget(this);
            deleteLater();
        }
    });
}

void SocketConnection::refuse(const char* status)
{
    closing_ = true;
    socket_->write(QByteArray("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    // Closes only after the pending bytes have been written, so the status still gets out; abort
    // would drop it.
    socket_->disconnectFromHost();
}

void SocketConnection::closeWith(int code)
{
    if (closing_)
        return;
    closing_ = true;
    if (upgraded_) {
        // The code goes high byte first: 1001 becomes 3, 233. Before the upgrade the peer does not
        // expect frames, so the connection is closed without one.
        const char payload[2] = {char(code >> 8), char(code & 0xff)};
        sendFrame(8, payload, 2);
    }
    socket_->disconnectFromHost();
}

// Runs for all incoming data, before and after the upgrade. The socket is read before closing_ is
// looked at, so late bytes are discarded.
void SocketConnection::readHead()
{
    const QByteArray bytes = socket_->readAll();
    if (closing_)
        return;
    if (upgraded_) {
        std::vector<SocketFrames::Message> messages;
        const bool ok = frames_.feed(bytes, &messages);
        for (const SocketFrames::Message& message : messages) {
            // Handling one message may close the connection, and those that came with it must then
            // go unanswered.
            if (closing_)
                return;
            handle(message);
        }
        if (!ok)
            closeWith(frames_.error() == SocketFrames::Error::TooLong ? 1009 : 1002);
        return;
    }
    head_ += bytes;
    const qsizetype end = head_.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head_.size() > kMaxHead)
            refuse("400 Bad Request");
        return;
    }
    // The end of the head can arrive in the same read that takes it past the limit, so the size is
    // checked here too.
    if (end > kMaxHead) {
        refuse("400 Bad Request");
        return;
    }
    SocketRequest request;
    const QByteArray token = parseSocketRequest(QByteArrayView(head_).first(end), &request) ? upgradeToken(request)
                                                                                           : QByteArray();
    // A client may send frames right behind its head. They are copied out before head_ is cleared
    // and handled once the 101 answer is written.
    const QByteArray rest = head_.mid(end + 4);
    head_.clear();
    if (token.isEmpty()) {
        refuse("400 Bad Request");
        return;
    }
    // An unknown token gives an admission without buffers. The origin must equal the admitted one
    // byte for byte. This connection is not yet upgraded and so not in the count, which allows
    // four per token; all connections share one thread, so none can slip in between the count and
    // the upgrade.
    const PageSocketServer::Admission admission = server_->find(token);
    if (!admission.buffers || !hostNamesLoopback(request.host, server_->port()) || request.origin != admission.origin
        || listener_->connectionsOf(token) >= kMaxPerToken) {
        refuse("403 Forbidden");
        return;
    }
    handshake_.stop();
    token_ = token;
    upgraded_ = true;
    socket_->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Accept: "
                   + socketAccept(request.key) + "\r\n\r\n");
    if (!rest.isEmpty()) {
        std::vector<SocketFrames::Message> messages;
        const bool ok = frames_.feed(rest, &messages);
        for (const SocketFrames::Message& message : messages)
            if (!closing_)
                handle(message);
        if (!ok)
            closeWith(1002);
    }
}

void SocketConnection::sendFrame(int opcode, const char* bytes, qint64 length)
{
    socket_->write(serverFrameHead(opcode, quint64(length)));
    if (length > 0)
        socket_->write(bytes, length);
}

void SocketConnection::handle(const SocketFrames::Message& message)
{
    switch (message.opcode) {
    case 1: {
        SocketRead read;
        if (!parseSocketRead(message.payload, &read)) {
            closeWith(1007);
            return;
        }
        // A page that asks faster than it reads is let go.
        if (socket_->bytesToWrite() > kMaxWaiting) {
            closeWith(1008);
            return;
        }
        // Looked up anew for each read, so a withdrawn token stops working even before closeToken
        // has run. The copy holds the buffers while the answer is made.
        const PageSocketServer::Admission admission = server_->find(token_);
        if (!admission.buffers) {
            closeWith(1001);
            return;
        }
        // The answer carries no id, so the page can match it only by order. A read that yields no
        // slice therefore gets an empty frame, not silence.
        const BufferSlice slice = admission.buffers->slice(read.id, read.offset, read.length);
        sendFrame(2, slice ? slice.bytes.get() : nullptr, slice ? slice.length : 0);
        return;
    }
    case 9:
        sendFrame(10, message.payload.constData(), message.payload.size());
        return;
    case 8:
        closeWith(1000);
        return;
    default:
        return; // pongs and binary messages mean nothing here
    }
}

// --- The server -------------------------------------------------------------------

std::shared_ptr<PageSocketServer> PageSocketServer::shared()
{
    static QMutex mutex;
    // Held weakly: the server lives as long as some caller keeps it. A later call then starts a
    // new one, with its own port and no admissions. The lock keeps two threads from starting one
    // each.
    static std::weak_ptr<PageSocketServer> current;
    QMutexLocker lock(&mutex);
    if (auto server = current.lock())
        return server;
    std::shared_ptr<PageSocketServer> made(new PageSocketServer());
    // A server that could not listen is destroyed on return, which also ends its thread.
    if (!made->start())
        return nullptr;
    current = made;
    return made;
}

bool PageSocketServer::start()
{
    thread_ = new QThread();
    thread_->setObjectName(QStringLiteral("zevo.webhost.socket"));
    listener_ = new SocketListener(this);
    listener_->moveToThread(thread_);
    thread_->start();
    bool listening = false;
    // Listening must start on the listener's own thread, so that its sockets belong there. The
    // blocking call makes the reference to the local variable valid and has port_ set before any
    // token is given out. Port 0 lets the system choose a free one.
    QMetaObject::invokeMethod(
        listener_, [this, &listening] { listening = listener_->listen(QHostAddress::LocalHost, 0); },
        Qt::BlockingQueuedConnection);
    if (listening)
        port_ = listener_->serverPort();
    return listening;
}

PageSocketServer::~PageSocketServer()
{
    if (!thread_)
        return;
    // The listener and its connections must be deleted on their own thread, so this comes before
    // quit, while the thread still runs events. The last reference may not be dropped on that
    // thread, as the blocking call would wait for itself.
    QMetaObject::invokeMethod(listener_, [this] { delete listener_; }, Qt::BlockingQueuedConnection);
    listener_ = nullptr;
    thread_->quit();
    thread_->wait();
    delete thread_;
}

QByteArray PageSocketServer::admit(std::shared_ptr<SharedBuffers> buffers, const QByteArray& origin)
{
    QByteArray random(kTokenDigits / 2, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    // Gives lower-case hex, the only form upgradeToken accepts.
    const QByteArray token = random.toHex();
    QMutexLocker lock(&mutex_);
    admissions_.push_back({token, origin, std::move(buffers)});
    return token;
}

void PageSocketServer::withdraw(const QByteArray& token)
{
    {
        // The admission goes first, so a page cannot connect again once its connections are
        // closed. The closing is queued: they may still be open when this returns.
        QMutexLocker lock(&mutex_);
        admissions_.erase(std::remove_if(admissions_.begin(), admissions_.end(),
                                         [&](const Admission& a) { return a.token == token; }),
                          admissions_.end());
    }
    if (listener_)
        QMetaObject::invokeMethod(listener_, [listener = listener_, token] { listener->closeToken(token); },
                                  Qt::QueuedConnection);
}

QString PageSocketServer::address(const QByteArray& token) const
{
    return QStringLiteral("ws://127.0.0.1:%1%2%3").arg(port_).arg(QLatin1String(kSocketPath), QLatin1String(token));
}

PageSocketServer::Admission PageSocketServer::find(const QByteArray& token) const
{
    QMutexLocker lock(&mutex_);
    Admission found;
    // Goes through the whole list even after a match, in keeping with constantTimeSame. The result
    // is a copy whose shared pointer keeps the buffers alive if the token is withdrawn meanwhile.
    for (const Admission& admission : admissions_) {
        if (constantTimeSame(admission.token, token))
            found = admission;
    }
    return found;
}

} // namespace tolv::platform::web
