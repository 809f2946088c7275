#include "api/gate/websocketlink.h"

#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWebSockets/QWebSocket>

#include <atomic>

namespace tolv {

namespace {

// The socket's end, on the network thread: the socket is its child.
class Relay final : public QObject {
public:
    using QObject::QObject;
};

} // namespace

// What both ends share: each end's object while it lives (cleared by its
// own going, under the mutex, so that the other end posts to it only while
// it is there), and the counts the GUI end reads.
struct WebSocketLink::Shared {
    QMutex mutex;
    WebSocketLink* link = nullptr;
    QObject* relay = nullptr;
    QWebSocket* socket = nullptr; // the relay's child; used on its thread only
    std::atomic<int> waitingMessages{0};
    std::atomic<qint64> waitingBytes{0};
    std::atomic<qint64> posted{0};   // sent by the link, not handed to the socket yet
    std::atomic<qint64> buffered{0}; // what the socket held to write, as last seen
};

WebSocketLink::Ends WebSocketLink::make(QWebSocket* socket, const QHostAddress& client, bool own, QThread* owner)
{
    auto shared = std::make_shared<Shared>();
    auto* relay = new Relay();
    socket->setParent(relay);
    shared->relay = relay;
    shared->socket = socket;

    auto* link = new WebSocketLink(shared);
    link->requestUrl_ = socket->requestUrl();
    link->request_ = socket->request();
    link->peerAddress_ = socket->peerAddress();
    link->clientAddress_ = client;
    link->own_ = own;
    shared->link = link;
    if (owner && owner != link->thread())
        link->moveToThread(owner);

    const auto toLink = [shared](std::function<void(WebSocketLink&)> work) {
        QMutexLocker lock(&shared->mutex);
        if (WebSocketLink* target = shared->link) {
            QMetaObject::invokeMethod(
                target, [target, work = std::move(work)] { work(*target); }, Qt::QueuedConnection);
        }
    };
    QObject::connect(socket, &QWebSocket::textMessageReceived, relay, [shared, socket, toLink](const QString& text) {
        const qint64 bytes = text.size() * qint64(sizeof(QChar));
        // The GUI end is behind: what comes is not kept for it.
        if (shared->waitingMessages.load() >= kMostWaitingMessages
            || shared->waitingBytes.load() + bytes > kMostWaitingBytes) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated,
                          QStringLiteral("Too many messages wait to be handled."));
            return;
        }
        ++shared->waitingMessages;
        shared->waitingBytes += bytes;
        toLink([shared, text, bytes](WebSocketLink& link) {
            --shared->waitingMessages;
            shared->waitingBytes -= bytes;
            if (link.open_)
                emit link.textMessageReceived(text);
        });
    });
    QObject::connect(socket, &QWebSocket::bytesWritten, relay,
                     [shared, socket] { shared->buffered = socket->bytesToWrite(); });
    QObject::connect(socket, &QWebSocket::disconnected, relay, [shared, relay, toLink] {
        toLink([](WebSocketLink& link) {
            if (!std::exchange(link.open_, false))
                return;
            emit link.disconnected();
        });
        {
            QMutexLocker lock(&shared->mutex);
            shared->relay = nullptr;
            shared->socket = nullptr;
        }
        relay->deleteLater();
    });
    return Ends{link};
}

WebSocketLink::WebSocketLink(std::shared_ptr<Shared> shared)
    : shared_(std::move(shared))
{
}

WebSocketLink::~WebSocketLink()
{
    const std::shared_ptr<Shared> shared = shared_;
    {
        QMutexLocker lock(&shared->mutex);
        shared->link = nullptr;
        // A socket of this thread that never connected (a page made by
        // hand) goes with its link.
        if (shared->relay && shared->relay->thread() == QThread::currentThread() && shared->socket
            && shared->socket->state() == QAbstractSocket::UnconnectedState) {
            delete std::exchange(shared->relay, nullptr);
            shared->socket = nullptr;
            return;
        }
    }
    // Its owner let go: the socket is closed, and let go of if the peer does
    // not answer the close.
    toSocket([shared](QWebSocket& socket) {
        if (socket.state() == QAbstractSocket::UnconnectedState) {
            QObject* relay = socket.parent();
            {
                QMutexLocker lock(&shared->mutex);
                shared->relay = nullptr;
                shared->socket = nullptr;
            }
            relay->deleteLater();
            return;
        }
        socket.close();
        QTimer::singleShot(kCloseMs, &socket, [socket = &socket] { socket->abort(); });
    });
}

std::unique_ptr<WebSocketLink> WebSocketLink::unconnected()
{
    return std::unique_ptr<WebSocketLink>(make(new QWebSocket(), QHostAddress(), false, nullptr).link);
}

void WebSocketLink::toSocket(std::function<void(QWebSocket&)> work)
{
    const std::shared_ptr<Shared> shared = shared_;
    QMutexLocker lock(&shared->mutex);
    if (!shared->relay)
        return;
    QMetaObject::invokeMethod(
        shared->relay,
        [shared, work = std::move(work)] {
            // On the relay's thread: the socket is there while the relay is.
            if (QWebSocket* socket = shared->socket)
                work(*socket);
        },
        Qt::QueuedConnection);
}

void WebSocketLink::sendTextMessage(const QString& message)
{
    const qint64 bytes = message.toUtf8().size();
    shared_->posted += bytes;
    const std::shared_ptr<Shared> shared = shared_;
    toSocket([shared, message, bytes](QWebSocket& socket) {
        socket.sendTextMessage(message);
        shared->posted -= bytes;
        shared->buffered = socket.bytesToWrite();
    });
}

void WebSocketLink::close(QWebSocketProtocol::CloseCode code, const QString& reason)
{
    toSocket([code, reason](QWebSocket& socket) { socket.close(code, reason); });
}

void WebSocketLink::abort()
{
    toSocket([](QWebSocket& socket) { socket.abort(); });
}

qint64 WebSocketLink::bytesToWrite() const
{
    return shared_->posted.load() + shared_->buffered.load();
}

void WebSocketLink::setMaxAllowedIncomingMessageSize(quint64 bytes)
{
    toSocket([bytes](QWebSocket& socket) {
        socket.setMaxAllowedIncomingMessageSize(bytes);
        socket.setMaxAllowedIncomingFrameSize(bytes);
    });
}

} // namespace tolv

#include "moc_websocketlink.cpp"
