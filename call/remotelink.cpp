/*
 * Runs each link's WebSocket on a separate thread and joins it to the link object by queued calls
 * in both directions. The link posts open, send, close and finish to the worker; the worker posts
 * back the connection, the messages and the end, which the link turns into state changes and
 * signals. Incoming text is parsed first and then measured against the budget, before it may
 * cross. The two sides share only two atomic counters, so the rest needs no lock. Calls run in the
 * order posted, which puts a send ahead of a close that follows it.
 */
#include "call/remotelink.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSslError>
#include <QThread>
#include <QtWebSockets/QWebSocket>

namespace tolv::call {

namespace {

// The words of the other system's signalling that Connect mode acts on
// (callsession_connect.cpp); anything else stays on the link's thread.
bool signallingWord(const QString& type)
{
    // Matching is exact and case-sensitive: "sdp" passes, "SDP" does not.
    static const char* const kWords[] = {"sdp", "ice", "chat", "joined", "error", "ended", "replaced"};
    for (const char* word : kWords) {
        if (type == QLatin1String(word))
            return true;
    }
    return false;
}

} // namespace

// The socket's side of a link, on the link's thread. Made on the GUI
// thread and moved; everything after runs on the link's thread.
class RemoteLinkWorker : public QObject {
public:
    // Runs on the GUI thread, before the move, so it only stores values; the socket has to wait
    // for open().
    RemoteLinkWorker(RemoteLink* link, const RemoteLink::Options& options, std::shared_ptr<std::atomic_int> waiting,
               std::shared_ptr<std::atomic<qint64>> dropped)
        : link_(link)
        , options_(options)
        , waiting_(std::move(waiting))
        , dropped_(std::move(dropped))
        , budget_(RemoteLink::kMessagesPerSecond, RemoteLink::kMaxWaiting)
    {
    }

    void open()
    {
        // Started before the socket can deliver anything, because read() takes its budget time
        // from this clock.
        clock_.start();
        // Created here so that the socket belongs to the link's thread, where its events are
        // handled.
        socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
        socket_->setProxy(options_.proxy);
        // Set on the socket as well, so an oversized message is refused while it comes in, before
        // readRemoteMessage() would see it.
        socket_->setMaxAllowedIncomingMessageSize(quint64(options_.maxMessageBytes));
        socket_->setMaxAllowedIncomingFrameSize(quint64(options_.maxMessageBytes));
        QWebSocket* socket = socket_;
        connect(socket, &QWebSocket::sslErrors, this, [this, socket](const QList<QSslError>&) {
            if (options_.anyCertificate)
                socket->ignoreSslErrors();
        });
        connect(socket, &QWebSocket::connected, this, [this] {
            post([](RemoteLink* link) { link->onConnected(); });
        });
        connect(socket, &QWebSocket::textMessageReceived, this, &RemoteLinkWorker::read);
        // Reaching the unconnected state covers a failed attempt as well as a lost connection.
        // ended_ keeps the report to one.
        connect(socket, &QWebSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState state) {
            if (state != QAbstractSocket::UnconnectedState || ended_)
                return;
            ended_ = true;
            const QString reason = socket->closeReason();
            post([reason](RemoteLink* link) { link->onDisconnected(reason); });
        });
        socket->open(options_.url);
    }

    void sendText(const QString& text)
    {
        // Checked again here because the link's state can lag behind the socket: text queued just
        // before a drop is discarded.
        if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
            socket_->sendTextMessage(text);
    }

    void close()
    {
        if (socket_)
            socket_->close(QWebSocketProtocol::CloseCodeNormal, QString());
    }

    // The link's end: the socket goes without a word, then the thread.
    void finish()
    {
        if (socket_) {
            // Must come before abort(), whose state change would otherwise post an end to a link
            // that is being destroyed.
            disconnect(socket_, nullptr, this, nullptr);
            // A close or a last message just asked for goes out first.
            socket_->flush();
            socket_->abort();
            // Deleted on its own thread while that still runs; the link's destructor later deletes
            // the worker from the GUI thread, with no socket left in it.
            delete socket_;
            socket_ = nullptr;
        }
        ended_ = true;
        // Ends the event loop, which lets the wait in the link's destructor return.
        QThread::currentThread()->quit();
    }

private:
    // Runs fn(link) on the GUI thread; the link outlives this thread (its
    // destructor waits for it), and what it has not handled when it goes is
    // dropped with it.
    template<typename Fn>
    void post(Fn fn)
    {
        RemoteLink* link = link_;
        QMetaObject::invokeMethod(link, [link, fn] { fn(link); }, Qt::QueuedConnection);
    }

    void read(const QString& text)
    {
        std::optional<QJsonObject> message = readRemoteMessage(text, options_.maxMessageBytes);
        // Text that fails to parse never reaches the budget, so it uses up none of the second's
        // allowance.
        if (!message || !budget_.take(clock_.elapsed(), waiting_->load())) {
            dropped_->fetch_add(1);
            return;
        }
        // Counted before posting: the other way round, the GUI thread could handle the message and
        // subtract first, taking the count below zero.
        waiting_->fetch_add(1);
        post([m = std::move(*message)](RemoteLink* link) { link->onMessage(m); });
    }

    RemoteLink* link_;
    RemoteLink::Options options_;
    std::shared_ptr<std::atomic_int> waiting_;
    std::shared_ptr<std::atomic<qint64>> dropped_;
    RemoteMessageBudget budget_;
    QElapsedTimer clock_;
    // Null before open() and after finish(), hence the tests in the other methods.
    QWebSocket* socket_ = nullptr;
    bool ended_ = false;
};

std::optional<QJsonObject> readRemoteMessage(const QString& text, qint64 maxBytes)
{
    // A UTF-16 unit is at least one UTF-8 byte and at most three.
    if (qint64(text.size()) > maxBytes)
        return std::nullopt;
    // The length test above spares hopeless text the conversion; this one is exact. With a limit
    // of 262144, 100000 units of three bytes each pass the first test and fail here at 300000.
    const QByteArray bytes = text.toUtf8();
    if (qint64(bytes.size()) > maxBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QJsonObject object = document.object();
    const QJsonValue type = object.value(QLatin1String("t"));
    if (!type.isString() || !signallingWord(type.toString()))
        return std::nullopt;
    return object;
}

bool RemoteMessageBudget::take(qint64 nowMs, int waiting)
{
    if (waiting >= maxWaiting_)
        return false;
    // A new window starts on the first call, after 1000 ms, or if time runs backwards. With 100 a
    // second and a window begun at 0, the 101st message at 999 is refused, and one at 1000 opens
    // the next window. Refused messages are not counted.
    if (windowStart_ < 0 || nowMs - windowStart_ >= 1000 || nowMs < windowStart_) {
        windowStart_ = nowMs;
        inWindow_ = 0;
    }
    if (inWindow_ >= perSecond_)
        return false;
    ++inWindow_;
    return true;
}

RemoteLink::RemoteLink(const Options& options, QObject* parent)
    : QObject(parent)
    , waiting_(std::make_shared<std::atomic_int>(0))
    , dropped_(std::make_shared<std::atomic<qint64>>(0))
{
    thread_ = new QThread();
    thread_->setObjectName(QStringLiteral("zevo.call.link"));
    // Has no parent, since an object with one cannot be moved to another thread; the destructor
    // deletes it.
    auto* worker = new RemoteLinkWorker(this, options, waiting_, dropped_);
    worker->moveToThread(thread_);
    worker_ = worker;
    thread_->start();
    // Results come back through the GUI thread's event loop, so the creator can connect to the
    // signals after construction without missing one.
    QMetaObject::invokeMethod(worker, [worker] { worker->open(); }, Qt::QueuedConnection);
}

RemoteLink::~RemoteLink()
{
    auto* worker = worker_;
    // Queued behind earlier calls, so sends already posted reach the socket first. The wait below
    // blocks the GUI thread until then.
    QMetaObject::invokeMethod(worker, [worker] { worker->finish(); }, Qt::QueuedConnection);
    thread_->wait();
    // The thread has ended: nothing of the worker runs any more.
    delete worker;
    delete thread_;
}

void RemoteLink::send(const QJsonObject& message)
{
    sendText(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void RemoteLink::sendText(const QString& text)
{
    // Text given before the connection stands is dropped, not kept for later.
    if (state_ != State::Connected)
        return;
    auto* worker = worker_;
    QMetaObject::invokeMethod(worker, [worker, text] { worker->sendText(text); }, Qt::QueuedConnection);
}

void RemoteLink::close()
{
    // state_ stays as it is until the worker reports the end, so messages may still arrive after
    // this call.
    auto* worker = worker_;
    QMetaObject::invokeMethod(worker, [worker] { worker->close(); }, Qt::QueuedConnection);
}

void RemoteLink::onConnected()
{
    if (state_ != State::Connecting)
        return;
    state_ = State::Connected;
    emit connected();
}

void RemoteLink::onMessage(const QJsonObject& message)
{
    // Gives back the place read() took, ahead of the state test, so a message that goes no further
    // frees its place too.
    waiting_->fetch_sub(1);
    if (state_ == State::Closed)
        return;
    emit messageReceived(message);
}

void RemoteLink::onDisconnected(const QString& reason)
{
    if (state_ == State::Closed)
        return;
    // State and reason are set before the signal, so a slot that asks for them gets the final
    // values.
    state_ = State::Closed;
    closeReason_ = reason;
    emit disconnected();
}

} // namespace tolv::call

#include "moc_remotelink.cpp"
