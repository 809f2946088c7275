/*
 * Runs an HTTP proxy on the loopback address, on its own thread, that refuses held connections
 * whose target leads to this computer. What comes in on the held port is held; what comes in on
 * the web port is held when its user agent carries heldMark(). A Connection reads the client's
 * head, judges the target in decide(), connects to it or to the upstream proxy, then pipes bytes
 * both ways until one side closes. Ports, upstream and running server sit in one record under a
 * mutex; other threads reach the server through blocking queued calls.
 */
#include "platform/net/guardproxy.h"

#include "platform/net/hostlookup.h"
#include "platform/net/proxyrequest.h"
#include "platform/net/thiscomputer.h"
#include "platform/textcut.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <atomic>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tolv::platform::net {

namespace {

Q_LOGGING_CATEGORY(lcProxy, "tolv.net.proxy")

constexpr qsizetype kMaxAnswerHead = 64 * 1024;
// Once this many different hosts are in the log, further refusals are still counted but no longer
// written.
constexpr int kMostLogged = 64;

class ProxyServer;

// State of the whole process. The mutex guards the fields except refused, which is atomic; server,
// thread and heldPort are set together in start() and taken back together in stopProxy().
struct Shared {
    QMutex mutex;
    int webDescriptor = -1; // bound and listening, until the server takes it
    quint16 webPort = 0;
    QThread* thread = nullptr;
    ProxyServer* server = nullptr;
    quint16 heldPort = 0;
    QString upstreamHost;
    quint16 upstreamPort = 0;
    std::atomic<int> refused{0};
    QSet<QString> logged;
};

Shared& shared()
{
    static Shared held;
    return held;
}

// A socket on 127.0.0.1 at a free port, listening; -1 when none.
int listeningDescriptor(quint16* port)
{
    // Close-on-exec keeps the listening socket out of programs this process starts; they would
    // otherwise hold the port open.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The port stays 0 here, so bind() picks a free one; getsockname() below then reads which one
    // it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 256) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

// Whether a connection to this address stays on this computer, by its
// interfaces (what the system knows, not what tests say it owns).
bool onThisComputer(const QHostAddress& address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    const QHostAddress plain = mapped ? QHostAddress(v4) : address;
    // The unspecified addresses count too: a connection to one of them ends at this computer.
    if (plain.isLoopback() || plain == QHostAddress(QHostAddress::AnyIPv4) || plain == QHostAddress(QHostAddress::AnyIPv6))
        return true;
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    for (const QHostAddress& mine : own) {
        // The scope is cut off before comparing: an interface reports "fe80::1%eth0", which would
        // not equal the plain "fe80::1".
        if (QHostAddress(mine.toString().section(u'%', 0, 0)) == plain)
            return true;
    }
    return false;
}

bool isLoopbackName(const QString& host)
{
    // The dot matters: "a.localhost" is a loopback name, "mylocalhost" is not.
    return host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost"));
}

// "host:port" with an IPv6 address in brackets.
QByteArray authorityOf(const QString& host, quint16 port)
{
    const QString shown = host.contains(u':') ? u'[' + host + u']' : host;
    return (shown + u':' + QString::number(port)).toLatin1();
}

// Builds a whole answer. The length is that of the text in bytes, and "Connection: close" fits
// refuse(), which closes the client once the answer is written.
QByteArray answer(int status, const char* reason, const QByteArray& text = QByteArray())
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
           + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + QByteArray::number(text.size())
           + "\r\nConnection: close\r\n\r\n" + text;
}

void logRefusal(const QString& host, quint16 port)
{
    Shared& s = shared();
    ++s.refused;
    {
        QMutexLocker lock(&s.mutex);
        // The host alone is the key: a second refusal for the same host on another port is counted
        // but not logged. The lock ends with this block, so the log is written without it.
        if (s.logged.size() >= kMostLogged || s.logged.contains(host))
            return;
        s.logged.insert(host);
    }
    qCWarning(lcProxy).noquote() << QStringLiteral(
                                        "refused a connection to %1:%2 for a page or stream a caller on the network "
                                        "gave: it leads to this computer")
                                        .arg(cutText(host, 200), QString::number(port));
}

// One client connection and its target, on the proxy's thread.
class Connection : public QObject {
public:
    Connection(qintptr descriptor, bool held, ProxyServer* server);
    ~Connection() override;

private:
    // The way through is Head, LookingUp (held connections), Connecting, then Upstream for a
    // tunnel through the upstream proxy or Answer for a plain request, then Piping. A direct
    // tunnel goes from Connecting straight to Piping. Closing can follow each of them and is not
    // left again.
    enum class Phase { Head, LookingUp, Connecting, Upstream, Answer, Piping, Closing };

    void readHead();
    void decide();
    void connectTo(const QString& hostOrAddress, quint16 port);
    void connected();
    // Takes what the target sent; where its answer's head ends, -1 while
    // it is not in (refused when it grows too large).
    qsizetype answerHeadEnd();
    void readUpstream();
    void readAnswer();
    void pipe(QTcpSocket* from, QTcpSocket* to);
    void refuse(const QByteArray& bytes);
    void closed(QTcpSocket* which);

    QTcpSocket* client_ = nullptr;
    QTcpSocket* target_ = nullptr;
    ProxyServer* server_;
    // Starts as the port says and can turn true in readHead(), not back to false. Since it can
    // change, the count of held places goes by heldPort_ instead.
    bool held_;
    const bool heldPort_; // it came to the held port
    Phase phase_ = Phase::Head;
    QByteArray buffer_; // the client's bytes while the head is read, then what came after it
    QByteArray answer_; // the target's bytes while the upstream's or the answer's head is read
    ProxyRequest request_;
    QString connectHost_; // the address judged (held), else the host as asked
    bool viaUpstream_ = false;
    // The look-up that runs, -1 when there is none.
    int lookup_ = -1;
    // One deadline for the current phase: starting it again replaces the earlier one. It is
    // stopped for Piping, so a long stream is not cut off.
    QTimer timer_;
};

// Accepts connections and counts them. It lives on the proxy's thread, and its counts are changed
// there, so they need no lock.
class ProxyServer : public QObject {
public:
    ProxyServer();
    bool listen(int webDescriptor, quint16* heldPort);
    // Serves the web port's socket from now on.
    bool adoptWeb(int webDescriptor);
    void take(qintptr descriptor, bool held);
    // A connection taken from the held port or the web port went.
    void gone(bool heldPort)
    {
        --count_;
        if (heldPort)
            --heldCount_;
    }

private:
    class Listener : public QTcpServer {
    public:
        Listener(ProxyServer* server, bool held) : QTcpServer(server), server_(server), held_(held) {}

    protected:
        // Takes the bare descriptor instead of letting the base class make and queue a socket; the
        // Connection makes its own.
        void incomingConnection(qintptr descriptor) override { server_->take(descriptor, held_); }

    private:
        ProxyServer* server_;
        bool held_;
    };

    Listener* web_ = nullptr;
    Listener* held_ = nullptr;
    int count_ = 0;
    int heldCount_ = 0; // of them, taken from the held port
};

ProxyServer::ProxyServer() = default;

// Must run on the proxy's thread, since the listeners are made here and belong to the thread that
// makes them. A webDescriptor of -1 means no web port is reserved yet; reserveWebPort() can add it
// later through adoptWeb().
bool ProxyServer::listen(int webDescriptor, quint16* heldPort)
{
    held_ = new Listener(this, true);
    held_->setMaxPendingConnections(256);
    // A burst of a held page's connections waits in the system until taken,
    // rather than being dropped and tried again a second later.
    held_->setListenBacklogSize(GuardProxy::kMaxConnections);
    if (webDescriptor >= 0 && !adoptWeb(webDescriptor))
        return false;
    if (!held_->listen(QHostAddress::LocalHost, 0))
        return false;
    *heldPort = held_->serverPort();
    return true;
}

// The socket has been listening since it was reserved, so clients that connected before this call
// wait in its backlog and are taken now.
bool ProxyServer::adoptWeb(int webDescriptor)
{
    web_ = new Listener(this, false);
    web_->setMaxPendingConnections(256);
    // Ownership of the descriptor passes in both cases: the listener has it on success, and it is
    // closed below on failure. The caller must not close it.
    if (web_->setSocketDescriptor(webDescriptor))
        return true;
    ::close(webDescriptor);
    return false;
}

void ProxyServer::take(qintptr descriptor, bool held)
{
    // A connection from the held port has to pass both limits. One over a limit is closed without
    // an HTTP answer, as no Connection exists yet to write it.
    if (count_ >= GuardProxy::kMaxConnections || (held && heldCount_ >= GuardProxy::kMaxHeldConnections)) {
        ::close(int(descriptor));
        return;
    }
    // Counted before the Connection is made, because its destructor gives the place back through
    // gone().
    ++count_;
    if (held)
        ++heldCount_;
    // The server is its parent, so a Connection goes with the server if it has not deleted itself
    // before.
    new Connection(descriptor, held, this);
}

Connection::Connection(qintptr descriptor, bool held, ProxyServer* server)
    : QObject(server)
    , client_(new QTcpSocket(this))
    , server_(server)
    , held_(held)
    , heldPort_(held)
{
    client_->setSocketDescriptor(descriptor);
    client_->setReadBufferSize(GuardProxy::kWindow);
    timer_.setSingleShot(true);
    // A slow client gets 408, a slow look-up, target or upstream 504. Piping and Closing are left
    // alone.
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (phase_ == Phase::Head)
            refuse(answer(408, "Request Timeout"));
        else if (phase_ == Phase::LookingUp || phase_ == Phase::Connecting || phase_ == Phase::Upstream
                 || phase_ == Phase::Answer)
            refuse(answer(504, "Gateway Timeout"));
    });
    timer_.start(GuardProxy::kHeadTimeoutMs);
    // Bytes that arrive in other phases stay in the socket until pipe() is called for them.
    connect(client_, &QTcpSocket::readyRead, this, [this] {
        if (phase_ == Phase::Head)
            readHead();
        else if (phase_ == Phase::Piping && target_)
            pipe(client_, target_);
    });
    // Written bytes make room in the window, so reading from the other side resumes here after
    // pipe() stopped on a full one.
    connect(client_, &QTcpSocket::bytesWritten, this, [this] {
        if (phase_ == Phase::Piping && target_)
            pipe(target_, client_);
    });
    connect(client_, &QTcpSocket::disconnected, this, [this] { closed(client_); });
    // With nothing received yet this finds no end of head and returns; readyRead then goes on with
    // it.
    readHead();
}

Connection::~Connection()
{
    abortHostLookUp(lookup_);
    // By heldPort_, not held_: a web port connection that became held through its mark was not
    // added to the held count, and must not be taken off it.
    server_->gone(heldPort_);
}

// Gathers bytes until the blank line that ends the head, which can take several calls, then parses
// it and goes on to decide().
void Connection::readHead()
{
    buffer_ += client_->readAll();
    const qsizetype end = buffer_.indexOf("\r\n\r\n");
    if (end < 0) {
        if (buffer_.size() > kMaxProxyHead)
            refuse(answer(431, "Request Header Fields Too Large"));
        return;
    }
    if (!parseProxyRequest(QByteArrayView(buffer_).first(end), &request_)) {
        refuse(answer(400, "Bad Request"));
        return;
    }
    // The head and the four bytes of the blank line go; what stays is a body or early tunnel
    // bytes. If the head ends at 30, 34 bytes are removed and connected() sends the rest on.
    buffer_.remove(0, end + 4);
    // The mark can add the hold but its absence does not lift it: the held port holds whatever the
    // user agent says.
    held_ = held_ || request_.userAgentHolds(GuardProxy::heldMark());
    decide();
}

// Judges the target and picks the way to it. The upstream is copied under the lock, so the lock is
// free during the look-up and this connection keeps one upstream even if setUpstream() changes it
// meanwhile.
void Connection::decide()
{
    QString upstreamHost;
    quint16 upstreamPort = 0;
    {
        Shared& s = shared();
        QMutexLocker lock(&s.mutex);
        upstreamHost = s.upstreamHost;
        upstreamPort = s.upstreamPort;
    }
    const QString host = request_.host;
    const QHostAddress literal(host);
    // First of two checks: by the name as written, before a look-up. The second is on the
    // addresses the look-up gives.
    if (held_ && !mayBeElsewhere(host)) {
        // A name or address of this computer, as written.
        logRefusal(host, request_.port);
        refuse(answer(403, "Forbidden", "This address leads to this computer."));
        return;
    }
    if (!held_) {
        // Where the client asks, as a direct connection (or the engine's
        // own proxy) would take it.
        viaUpstream_ = !upstreamHost.isEmpty()
                       && !(literal.isNull() ? isLoopbackName(host) : onThisComputer(literal));
        connectHost_ = host;
        if (viaUpstream_)
            connectTo(upstreamHost, upstreamPort);
        else
            connectTo(host, request_.port);
        return;
    }
    // A held name is looked up here rather than by the connecting socket, so that its addresses
    // can be judged before a connection is made.
    phase_ = Phase::LookingUp;
    timer_.start(GuardProxy::kConnectTimeoutMs);
    lookup_ = lookUpHost(host, this, [this, host, upstreamHost, upstreamPort](const QList<QHostAddress>& addresses) {
        lookup_ = -1;
        if (addresses.isEmpty()) {
            refuse(answer(502, "Bad Gateway", "host not found"));
            return;
        }
        // The whole list is judged, not just the address used below.
        if (!allElsewhere(addresses)) {
            logRefusal(host, request_.port);
            refuse(answer(403, "Forbidden", "This address leads to this computer."));
            return;
        }
        const QHostAddress judged = addresses.first();
        // From here on the judged address stands in for the name. Connecting by name would look it
        // up a second time and could reach an address that was not judged.
        connectHost_ = judged.toString();
        // Targets on this computer bypass the upstream proxy, for which a loopback address would
        // mean its own machine.
        viaUpstream_ = !upstreamHost.isEmpty() && !onThisComputer(judged);
        if (viaUpstream_)
            connectTo(upstreamHost, upstreamPort);
        else
            connectTo(connectHost_, request_.port);
    });
}

void Connection::connectTo(const QString& hostOrAddress, quint16 port)
{
    phase_ = Phase::Connecting;
    // Starts the time anew: a held connection gets the full span for its look-up and again for the
    // connect.
    timer_.start(GuardProxy::kConnectTimeoutMs);
    target_ = new QTcpSocket(this);
    target_->setReadBufferSize(GuardProxy::kWindow);
    connect(target_, &QTcpSocket::connected, this, &Connection::connected);
    connect(target_, &QTcpSocket::readyRead, this, [this] {
        if (phase_ == Phase::Upstream)
            readUpstream();
        else if (phase_ == Phase::Answer)
            readAnswer();
        else if (phase_ == Phase::Piping)
            pipe(target_, client_);
    });
    connect(target_, &QTcpSocket::bytesWritten, this, [this] {
        if (phase_ == Phase::Piping)
            pipe(client_, target_);
    });
    connect(target_, &QTcpSocket::disconnected, this, [this] { closed(target_); });
    // Covers a connect that fails, where no disconnected signal follows. Later errors end in
    // closed(). The error text is read before refuse() aborts the socket.
    connect(target_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (phase_ == Phase::Connecting)
            refuse(answer(502, "Bad Gateway", target_->errorString().toUtf8()));
    });
    const QHostAddress address(hostOrAddress);
    if (address.isNull())
        target_->connectToHost(hostOrAddress, port);
    else
        target_->connectToHost(address, port);
}

// Sends the first bytes to the target, or to the upstream proxy in its place. For a tunnel through
// the upstream the client hears nothing yet: its 200 waits for the upstream's own answer in
// readUpstream().
void Connection::connected()
{
    const QByteArray authority = authorityOf(connectHost_, request_.port);
    if (request_.tunnel) {
        if (viaUpstream_) {
            phase_ = Phase::Upstream;
            target_->write("CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n\r\n");
            return;
        }
        timer_.stop();
        phase_ = Phase::Piping;
        client_->write("HTTP/1.1 200 Connection established\r\n\r\n");
        // What the client sent behind its head goes out before pipe() reads more, which keeps the
        // bytes in order.
        if (!buffer_.isEmpty())
            target_->write(std::exchange(buffer_, QByteArray()));
        pipe(client_, target_);
        return;
    }
    QByteArray head = originHead(request_);
    if (viaUpstream_) {
        // The upstream proxy takes the request in absolute form, to the
        // address that was judged.
        const qsizetype space = head.indexOf(' ');
        // For a GET the space is at 3, so inserting at 4 puts scheme and authority right before
        // the path.
        head.insert(space + 1, "http://" + authority);
    }
    phase_ = Phase::Answer;
    target_->write(head);
    if (!buffer_.isEmpty())
        target_->write(std::exchange(buffer_, QByteArray()));
}

qsizetype Connection::answerHeadEnd()
{
    answer_ += target_->readAll();
    const qsizetype end = answer_.indexOf("\r\n\r\n");
    if (end < 0 && answer_.size() > kMaxAnswerHead)
        refuse(answer(502, "Bad Gateway"));
    // -1 stands for "not in yet" as well as "just refused"; the callers return on both.
    return end;
}

void Connection::readUpstream()
{
    const qsizetype end = answerHeadEnd();
    if (end < 0)
        return;
    // "HTTP/1.1 200 OK" splits into three parts, and the second decides: a code starting with 2
    // opens the tunnel, anything else becomes a 502 for the client.
    const QList<QByteArray> status = answer_.left(answer_.indexOf('\r')).split(' ');
    if (status.size() < 2 || !status.at(1).startsWith('2')) {
        refuse(answer(502, "Bad Gateway", "the upstream proxy refused the tunnel"));
        return;
    }
    timer_.stop();
    phase_ = Phase::Piping;
    // Bytes behind the upstream's head already belong to the tunnel, so they follow the client's
    // 200.
    const QByteArray rest = answer_.mid(end + 4);
    answer_.clear();
    client_->write("HTTP/1.1 200 Connection established\r\n\r\n");
    if (!rest.isEmpty())
        client_->write(rest);
    if (!buffer_.isEmpty())
        target_->write(std::exchange(buffer_, QByteArray()));
    // Client bytes that came during the wait have had their readyRead signal; without this call
    // they would lie there until more arrived.
    pipe(client_, target_);
}

void Connection::readAnswer()
{
    const qsizetype end = answerHeadEnd();
    if (end < 0)
        return;
    const QByteArray head = closingAnswerHead(QByteArrayView(answer_).first(end));
    // An empty head means the answer could not be used, and nothing of it has reached the client
    // so far.
    if (head.isEmpty()) {
        refuse(answer(502, "Bad Gateway"));
        return;
    }
    timer_.stop();
    phase_ = Phase::Piping;
    client_->write(head);
    const QByteArray rest = answer_.mid(end + 4);
    answer_.clear();
    if (!rest.isEmpty())
        client_->write(rest);
    pipe(target_, client_);
    pipe(client_, target_);
}

void Connection::pipe(QTcpSocket* from, QTcpSocket* to)
{
    // What waits to be written bounds what is read: a side that does not
    // take its bytes holds the other back in the system's flow control.
    while (from->bytesAvailable() > 0 && to->bytesToWrite() < GuardProxy::kWindow) {
        // Reads no more than the room left: with three quarters of the window still waiting to be
        // written, at most the last quarter.
        const QByteArray bytes = from->read(GuardProxy::kWindow - to->bytesToWrite());
        if (bytes.isEmpty())
            break;
        to->write(bytes);
    }
    if (phase_ == Phase::Closing && from->state() != QAbstractSocket::ConnectedState && from->bytesAvailable() == 0)
        to->disconnectFromHost();
}

// Ends the connection with an answer to the client, unless it is closing already; a second call
// does nothing. The phase changes first, because the calls below can emit signals that come back
// into this object.
void Connection::refuse(const QByteArray& bytes)
{
    if (phase_ == Phase::Closing)
        return;
    phase_ = Phase::Closing;
    timer_.stop();
    abortHostLookUp(lookup_);
    lookup_ = -1;
    if (target_) {
        // The handlers go before the abort, so that the target's disconnected signal does not run
        // closed().
        target_->disconnect(this);
        target_->abort();
    }
    if (client_->state() == QAbstractSocket::ConnectedState) {
        client_->write(bytes);
        // The socket still sends the answer before it closes; closed() then deletes this object.
        client_->disconnectFromHost();
    }
    // A client that is already gone sends no further signal, so deletion is arranged here. It is
    // deferred because this can run inside a signal of one of the sockets.
    if (client_->state() == QAbstractSocket::UnconnectedState)
        deleteLater();
}

// Called when either side has disconnected. What follows depends on the phase: wait for the other
// side when closing, drop or refuse before piping, pass on the rest during it.
void Connection::closed(QTcpSocket* which)
{
    if (phase_ == Phase::Closing) {
        if (client_->state() == QAbstractSocket::UnconnectedState
            && (!target_ || target_->state() == QAbstractSocket::UnconnectedState))
            deleteLater();
        return;
    }
    if (phase_ != Phase::Piping) {
        // Without a client there is nobody to answer, so the target is dropped; a target lost this
        // early gives the client a 502.
        if (which == client_) {
            phase_ = Phase::Closing;
            if (target_) {
                target_->disconnect(this);
                target_->abort();
            }
            deleteLater();
        } else {
            refuse(answer(502, "Bad Gateway"));
        }
        return;
    }
    // The other side gets what is left, then closes.
    phase_ = Phase::Closing;
    QTcpSocket* other = which == client_ ? target_ : client_;
    if (other) {
        // The rest is written in one go, whatever the window, since the handlers no longer pipe
        // once the phase is Closing.
        if (which->bytesAvailable() > 0)
            other->write(which->readAll());
        other->disconnectFromHost();
        // Still sending: its own disconnected signal comes back through the Closing branch above
        // and deletes this object then.
        if (other->state() != QAbstractSocket::UnconnectedState)
            return;
    }
    deleteLater();
}

void stopProxy()
{
    Shared& s = shared();
    QThread* thread = nullptr;
    ProxyServer* server = nullptr;
    {
        QMutexLocker lock(&s.mutex);
        // Taken out under the lock, so a second call finds nothing to stop. The lock must be free
        // for the blocking call below: connections on the proxy's thread take it too, and both
        // threads would wait for each other.
        thread = std::exchange(s.thread, nullptr);
        server = std::exchange(s.server, nullptr);
        s.heldPort = 0;
    }
    if (!thread)
        return;
    // The server's sockets and timers belong to its thread, so it is deleted there, while the
    // event loop still runs.
    QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
    delete thread;
}

} // namespace

quint16 GuardProxy::reserveWebPort()
{
    Shared& s = shared();
    ProxyServer* running = nullptr;
    int descriptor = -1;
    quint16 port = 0;
    {
        QMutexLocker lock(&s.mutex);
        // Reserved once; later calls get the same port. A failed try stores nothing, so the next
        // call tries again.
        if (s.webPort != 0)
            return s.webPort;
        descriptor = listeningDescriptor(&port);
        if (descriptor < 0)
            return 0;
        s.webPort = port;
        // With no server yet, the listening socket is kept for start() to hand over.
        if (!s.server) {
            s.webDescriptor = descriptor;
            return port;
        }
        running = s.server;
    }
    // The proxy runs already: it serves the new socket at once.
    QMetaObject::invokeMethod(
        running, [running, descriptor] { running->adoptWeb(descriptor); }, Qt::BlockingQueuedConnection);
    return port;
}

quint16 GuardProxy::webPort()
{
    Shared& s = shared();
    QMutexLocker lock(&s.mutex);
    return s.webPort;
}

// Returns true when the proxy runs, whoever started it. It needs the application object, on whose
// end the stop routine hangs.
bool GuardProxy::start()
{
    if (!QCoreApplication::instance())
        return false;
    Shared& s = shared();
    int descriptor = -1;
    {
        QMutexLocker lock(&s.mutex);
        if (s.server)
            return true;
        descriptor = std::exchange(s.webDescriptor, -1);
    }
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("zevo.guardproxy"));
    auto* server = new ProxyServer;
    server->moveToThread(thread);
    // The thread must run before the calls below, which block until its event loop has carried
    // them out; that is also why the lambda may capture locals by reference.
    thread->start();
    bool listening = false;
    quint16 heldPort = 0;
    QMetaObject::invokeMethod(
        server, [&] { listening = server->listen(descriptor, &heldPort); }, Qt::BlockingQueuedConnection);
    if (!listening) {
        QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
        thread->quit();
        thread->wait();
        delete thread;
        return false;
    }
    bool first = false;
    {
        QMutexLocker lock(&s.mutex);
        if (!s.server) {
            s.server = server;
            s.thread = thread;
            s.heldPort = heldPort;
            first = true;
        }
    }
    if (!first) {
        // Another thread started it meanwhile.
        QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
        thread->quit();
        thread->wait();
        delete thread;
        return true;
    }
    // Runs stopProxy() when the application object goes, so the thread does not outlive it.
    qAddPostRoutine(stopProxy);
    return true;
}

QString GuardProxy::heldProxyUrl()
{
    // Before the lock is taken: start() locks the same mutex, which is not recursive.
    if (!start())
        return QString();
    Shared& s = shared();
    QMutexLocker lock(&s.mutex);
    return s.heldPort ? QStringLiteral("http://127.0.0.1:%1").arg(s.heldPort) : QString();
}

QByteArray GuardProxy::heldMark()
{
    return QByteArrayLiteral("ZEVO-ElsewhereOnly");
}

// Takes effect for connections decided from now on. Empty text, a missing port or one out of range
// clears the upstream, and connections then go direct.
void GuardProxy::setUpstream(const QString& hostAndPort)
{
    Shared& s = shared();
    QMutexLocker lock(&s.mutex);
    // The last colon, as an IPv6 host has its own: "[::1]:3128" splits at 5 into "[::1]" and 3128.
    const qsizetype colon = hostAndPort.lastIndexOf(u':');
    bool ok = false;
    const int port = colon > 0 ? hostAndPort.mid(colon + 1).toInt(&ok) : 0;
    // The range check keeps the cast below exact: 70000 would otherwise turn into 4464.
    if (hostAndPort.isEmpty() || !ok || port < 1 || port > 65535) {
        s.upstreamHost.clear();
        s.upstreamPort = 0;
        return;
    }
    QString host = hostAndPort.left(colon);
    // Stored without brackets, the form QHostAddress reads in connectTo().
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    s.upstreamHost = host;
    s.upstreamPort = quint16(port);
}

// Counts refusals because a target leads to this computer, repeats and unlogged ones included;
// timeouts and bad requests are not in it.
int GuardProxy::refusedCount()
{
    return shared().refused.load();
}

} // namespace tolv::platform::net
