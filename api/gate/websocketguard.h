#pragma once
// The connections under the WebSockets the HTTP servers upgrade.
//
// A client must mask every frame it sends (RFC 6455, 5.1), and a server must
// close the connection on a frame that is not masked. QWebSocket reads such
// frames as any other and never shows the raw frame, and the connection gate
// stops watching a connection once it is upgraded; so the frame heads are
// read where the upgraded connection's bytes are first read, ahead of the
// WebSocket:
//
// - tolv::FrameCheckedSocket is the socket of every connection the API
//   listener takes (a plain or a TLS one). When the HTTP server upgrades it,
//   it lets go of every connection to the socket and hands it to its
//   WebSocket server, which connects its reader first; the socket then puts
//   a check of its own right behind that reader, so that the check comes
//   before the WebSocket's reader, which is connected after it. The check
//   follows the frame heads of every byte that arrives; the first frame
//   without a mask closes the connection with 1002 (protocol error), and
//   nothing of that frame or after it reaches the WebSocket.
//   It also bounds what a client has sent and the WebSocket has not read
//   yet, found each time bytes arrive before the WebSocket reads them:
//   more than kMaxUnreadFrames frames or kMaxUnreadBytes bytes (a client
//   that sends faster than it is served, such as a flood of tiny frames)
//   close the connection with 1008 (policy violation; it is dropped 2 s
//   later if the client does not take the close), and none of them
//   reaches the WebSocket. Each of those frames would cost the GUI thread
//   its handling in one go, and the bytes wait in the connection's memory.
// - tolv::takeOverUpgraded hands the connection under a new WebSocket to the
//   WebSocket (it lives, and holds its place in the listener, as long as the
//   WebSocket does) and tells its check where the WebSocket's reads end.
// - tolv::ws::ClientFrames follows the frame heads of one client's stream.
//
// Threads: the thread of the server's connections (the API server's
// network thread, the call guest server's GUI thread).

#include <QtCore/QByteArrayView>
#include <QtCore/QMetaMethod>
#include <QtNetwork/QTcpSocket>

class QWebSocket;

namespace tolv {

class ApiListener;

namespace ws {

// Frames and bytes a client may have sent that its WebSocket has not read:
// four times the largest message an endpoint takes (512 KiB), and more
// frames than a page sends while the GUI thread is busy for a second.
inline constexpr qint64 kMaxUnreadBytes = 2 * 1024 * 1024;
inline constexpr quint64 kMaxUnreadFrames = 2048;

class ClientFrames {
public:
    // Takes the next bytes of the stream; false from the first frame head
    // without a mask on (the rest is not read).
    bool feed(QByteArrayView bytes);
    bool refused() const { return refused_; }
    // Bytes of the current frame's payload still to come (0 while a head
    // is read).
    quint64 payloadLeft() const { return part_ == Part::Payload ? payload_ : 0; }
    // Passes over bytes of the current payload, at most payloadLeft().
    void skipPayload(quint64 bytes);
    // The frames whose head has begun so far.
    quint64 frames() const { return frames_; }

private:
    enum class Part { First, Length, ExtendedLength, Mask, Payload };

    Part part_ = Part::First;
    int lengthBytes_ = 0; // extended length bytes still to come
    int maskBytes_ = 0; // masking key bytes still to come
    quint64 payload_ = 0;
    quint64 frames_ = 0;
    bool refused_ = false;
};

} // namespace ws

// Puts the frame check behind the reader being connected to the socket's
// readyRead, when the socket's connections were all let go of before (see
// above). What FrameCheckedSocket calls.
void checkFramesAfterUpgrade(QTcpSocket& socket, const QMetaMethod& connected, bool* armed);

template <class Socket> class FrameCheckedSocket final : public Socket {
protected:
    void connectNotify(const QMetaMethod& signal) override
    {
        Socket::connectNotify(signal);
        checkFramesAfterUpgrade(*this, signal, &armed_);
    }
    void disconnectNotify(const QMetaMethod& signal) override
    {
        Socket::disconnectNotify(signal);
        // Every connection let go of at once: the HTTP server is handing the
        // socket on.
        if (!signal.isValid())
            armed_ = true;
    }

private:
    bool armed_ = false;
};

void takeOverUpgraded(ApiListener& listener, QWebSocket& socket);

} // namespace tolv
