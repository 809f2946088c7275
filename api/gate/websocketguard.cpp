#include "api/gate/websocketguard.h"

#include "api/gate/apilistener.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>
#include <QtWebSockets/QWebSocket>

#include <algorithm>

namespace tolv {

namespace {

Q_LOGGING_CATEGORY(lcFrames, "tolv.api.websocket")

// How long a connection closed for what it left unread may take to go.
constexpr int kCloseGraceMs = 2000;

// Watches one upgraded connection. Its reader runs ahead of the WebSocket's
// on every arrival; a second one, connected once the WebSocket is made,
// runs after the WebSocket's and notes what it left unread, so that only
// new bytes are followed.
//
// Until then the socket holds the upgrade request, which the WebSocket
// server reads, and the frames a client may have sent right behind it; the
// WebSocket server may hand those to the WebSocket it makes before the
// WebSocket is taken over. So from the start, the bytes after the request
// are followed as they arrive (no one reads them before the WebSocket is
// made), and a frame among them without a mask ends the connection as soon
// as it is taken over.
class FrameCheck final : public QObject {
public:
    explicit FrameCheck(QTcpSocket* connection)
        : QObject(connection)
        , connection_(connection)
    {
        const QByteArray request
            = connection->isReadable() ? connection->peek(connection->bytesAvailable()) : QByteArray();
        const qsizetype end = request.indexOf("\r\n\r\n");
        requestBytes_ = end < 0 ? request.size() : end + 4;
        requestStart_ = request.left(std::min<qsizetype>(requestBytes_, 32));
        connect(connection, &QIODevice::readyRead, this, &FrameCheck::arrived);
        arrived();
    }

    void follow(QWebSocket* socket)
    {
        socket_ = socket;
        following_ = true;
        seenUnread_ = connection_->bytesAvailable();
        connect(connection_, &QIODevice::readyRead, this, [this] {
            seenUnread_ = connection_->bytesAvailable();
            framesRead_ = frames_.frames();
        });
        if (frames_.refused() || tooMuch_) {
            // The frames came with the request, and the WebSocket may have
            // read them already: what it wrote goes unsent.
            log();
            connection_->abort();
        }
    }

private:
    void arrived()
    {
        // A WebSocket closed by its owner reads nothing more.
        if (frames_.refused() || (following_ && tooMuch_) || !connection_->isReadable())
            return;
        const qint64 available = connection_->bytesAvailable();
        if (!following_) {
            // The frames so far: the bytes after the request, while it is
            // still there; none of them is read before the WebSocket is made.
            const bool requestThere = connection_->peek(requestStart_.size()) == requestStart_;
            const qint64 frameBytes = available - (requestThere ? requestBytes_ : 0);
            const qint64 fresh = frameBytes - framesSeen_;
            if (fresh <= 0)
                return;
            framesSeen_ = frameBytes;
            const QByteArray bytes = connection_->peek(available);
            frames_.feed(QByteArrayView(bytes).sliced(bytes.size() - fresh));
            tooMuch_ = frameBytes > ws::kMaxUnreadBytes || frames_.frames() > ws::kMaxUnreadFrames;
            return;
        }
        const qint64 fresh = available - seenUnread_;
        seenUnread_ = available;
        if (fresh <= 0)
            return;
        // Everything unread now came since the WebSocket last read: it
        // leaves at most part of one frame.
        if (available > ws::kMaxUnreadBytes)
            return refuse(Refusal::Unread);
        // A payload's bytes are only counted: no copy while a large frame
        // arrives.
        const qint64 payload = qint64(std::min<quint64>(frames_.payloadLeft(), quint64(fresh)));
        frames_.skipPayload(quint64(payload));
        if (payload == fresh)
            return;
        const QByteArray bytes = connection_->peek(available);
        if (!frames_.feed(QByteArrayView(bytes).sliced(bytes.size() - (fresh - payload))))
            return refuse(Refusal::Unmasked);
        if (frames_.frames() - framesRead_ > ws::kMaxUnreadFrames)
            refuse(Refusal::Unread);
    }

    enum class Refusal { Unmasked, Unread };

    void log()
    {
        const QString why = frames_.refused() ? QStringLiteral("a frame without a mask")
                                              : QStringLiteral("more sent than read (%1 bytes unread)")
                                                    .arg(connection_->bytesAvailable());
        qCInfo(lcFrames).noquote()
            << QStringLiteral("closed the WebSocket of %1: %2").arg(connection_->peerAddress().toString(), why);
    }

    void refuse(Refusal refusal)
    {
        tooMuch_ = refusal == Refusal::Unread;
        log();
        // Nothing more of it reaches the WebSocket.
        connection_->skip(connection_->bytesAvailable());
        if (!socket_)
            return;
        if (refusal == Refusal::Unmasked) {
            socket_->close(QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("unmasked frame"));
            return;
        }
        socket_->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too much unread"));
        // A client that sends without reading may never take the close
        // frame: the connection goes a moment later in any case.
        QTimer::singleShot(kCloseGraceMs, this, [this] { connection_->abort(); });
    }

    QTcpSocket* connection_;
    QPointer<QWebSocket> socket_;
    ws::ClientFrames frames_;
    qint64 requestBytes_ = 0;
    QByteArray requestStart_;
    qint64 framesSeen_ = 0;
    qint64 seenUnread_ = 0;
    quint64 framesRead_ = 0; // frames_.frames() when the WebSocket last read
    bool following_ = false;
    bool tooMuch_ = false;
};

} // namespace

namespace ws {

bool ClientFrames::feed(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (!refused_ && i < bytes.size()) {
        switch (part_) {
        case Part::First:
            ++i;
            ++frames_;
            part_ = Part::Length;
            break;
        case Part::Length: {
            const uchar length = uchar(bytes[i++]);
            if ((length & 0x80) == 0) {
                refused_ = true;
                break;
            }
            maskBytes_ = 4;
            payload_ = length & 0x7f;
            if (payload_ >= 126) {
                lengthBytes_ = payload_ == 126 ? 2 : 8;
                payload_ = 0;
                part_ = Part::ExtendedLength;
            } else {
                part_ = Part::Mask;
            }
            break;
        }
        case Part::ExtendedLength:
            payload_ = (payload_ << 8) | uchar(bytes[i++]);
            if (--lengthBytes_ == 0)
                part_ = Part::Mask;
            break;
        case Part::Mask:
            ++i;
            if (--maskBytes_ == 0)
                part_ = payload_ > 0 ? Part::Payload : Part::First;
            break;
        case Part::Payload: {
            const quint64 taken = std::min<quint64>(payload_, quint64(bytes.size() - i));
            i += qsizetype(taken);
            skipPayload(taken);
            break;
        }
        }
    }
    return !refused_;
}

void ClientFrames::skipPayload(quint64 bytes)
{
    payload_ -= std::min(bytes, payload_);
    if (payload_ == 0 && part_ == Part::Payload)
        part_ = Part::First;
}

} // namespace ws

void checkFramesAfterUpgrade(QTcpSocket& socket, const QMetaMethod& connected, bool* armed)
{
    if (!*armed || connected != QMetaMethod::fromSignal(&QIODevice::readyRead))
        return;
    *armed = false;
    new FrameCheck(&socket);
}

void takeOverUpgraded(ApiListener& listener, QWebSocket& socket)
{
    const auto held = listener.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly);
    for (QTcpSocket* connection : held) {
        if (connection->peerPort() == socket.peerPort() && connection->peerAddress() == socket.peerAddress()) {
            connection->setParent(&socket);
            for (QObject* child : connection->children()) {
                if (auto* check = dynamic_cast<FrameCheck*>(child)) {
                    check->follow(&socket);
                    break;
                }
            }
            return;
        }
    }
}

} // namespace tolv
