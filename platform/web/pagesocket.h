#pragma once
// The web hosts' loopback socket: a WebSocket server on 127.0.0.1 over which
// a host's own page (one on the host's scheme under its local host name)
// reads the bytes of that host's shared buffers, as binary messages. It is
// the cheapest way Qt WebEngine gives to move megabytes into a page: a read
// costs about half of one through the scheme, and nothing of it runs on the
// GUI thread.
//
// One server serves every host of the process; it lives while some host
// holds it (shared). A host admits its page under a token of its own (128
// random bits) and the page's origin; the page opens
// "ws://127.0.0.1:<port>/__zevo/socket/<token>" and asks for reads. A
// connection is upgraded only for a GET of that path with a known token,
// from that token's origin, with a Host that names this computer by its
// loopback name and the server's port (127.0.0.1 or localhost; a page of
// another site pointed at the loopback address by its own name is
// refused); everything else is answered 403 (400 for what is no WebSocket
// request) and closed. Bounds: a request head of at most 8 KiB within 5 s,
// at most 64 connections in all and 4 a token, client frames masked, whole
// (no fragments) and at most 125 bytes, at most 32 MiB waiting to be sent
// on one connection (a page that asks for more than it reads is closed).
//
// Messages: the page sends a text "<id> <offset> <length>" (plain decimal
// numbers); the server answers each in order with one binary message of the
// bytes [offset, offset + length) of that buffer as they are when it reads
// them, or an empty binary message when the buffer is unknown or the range
// does not lie inside it. Pings are answered, a close is returned.
//
// Threads: the server runs on a thread of its own ("zevo.webhost.socket");
// admit, withdraw and port may be called on any thread. Buffers are read
// through SharedBuffers::slice, which any thread may call; a slice keeps its
// memory until the bytes are written. The parsing helpers are plain
// functions.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <memory>
#include <vector>

class QThread;

namespace tolv::platform::web {

class SharedBuffers;
class SocketListener;

// What the server reads of an upgrade request's head.
struct SocketRequest {
    QByteArray method;
    QByteArray path;
    QByteArray version; // "HTTP/1.1"
    QByteArray host;
    QByteArray origin;
    QByteArray upgrade;
    QByteArray connection;
    QByteArray key;
    QByteArray wsVersion;
};

// Reads a request head (the bytes before the blank line, without it):
// the request line and the headers the server looks at (names in any case,
// values trimmed; a header given twice makes the head unreadable). False for
// a head that is not HTTP.
bool parseSocketRequest(QByteArrayView head, SocketRequest* request);

// The token of a well-formed upgrade of the socket's path: GET, HTTP/1.1,
// Upgrade "websocket", Connection naming "upgrade", version 13, a key of 16
// bytes in base64 and the path "/__zevo/socket/" followed by 32 lower-case
// hex digits. Empty otherwise.
QByteArray upgradeToken(const SocketRequest& request);

// Whether a Host header names the loopback server at `port`
// ("127.0.0.1:<port>" or "localhost:<port>", any case).
bool hostNamesLoopback(QByteArrayView host, quint16 port);

// The Sec-WebSocket-Accept of a key.
QByteArray socketAccept(const QByteArray& key);

// The head of a server frame (unmasked, final) of `opcode` with `length`
// payload bytes.
QByteArray serverFrameHead(int opcode, quint64 length);

// A read the page asks for: "<id> <offset> <length>", each 1 to 15 decimal
// digits, one blank between them.
struct SocketRead {
    int id = 0;
    qint64 offset = 0;
    qint64 length = 0;
};
bool parseSocketRead(QByteArrayView text, SocketRead* read);

// The client's frames, read as they arrive.
class SocketFrames {
public:
    enum class Error { None, Unmasked, Fragmented, TooLong, BadOpcode };
    struct Message {
        int opcode = 0; // 1 text, 2 binary, 8 close, 9 ping, 10 pong
        QByteArray payload;
    };

    // Takes the next bytes; the whole messages they complete go to `out`.
    // False from the first frame that breaks the bounds (error() says why);
    // nothing after it is read.
    bool feed(QByteArrayView bytes, std::vector<Message>* out);
    Error error() const { return error_; }

private:
    QByteArray pending_;
    Error error_ = Error::None;
};

class PageSocketServer {
public:
    // The process's server, made and started by the first caller and kept
    // while someone holds it; null when it cannot listen.
    static std::shared_ptr<PageSocketServer> shared();
    ~PageSocketServer();
    PageSocketServer(const PageSocketServer&) = delete;
    PageSocketServer& operator=(const PageSocketServer&) = delete;

    quint16 port() const { return port_; }
    // Admits pages of `origin` (as the page's Origin header writes it) to
    // the buffers; answers the token. The server holds the buffers until
    // withdraw.
    QByteArray admit(std::shared_ptr<SharedBuffers> buffers, const QByteArray& origin);
    // Forgets the token and closes its connections.
    void withdraw(const QByteArray& token);
    // The address a page opens for the token.
    QString address(const QByteArray& token) const;

    // Admission, for the listener's thread.
    struct Admission {
        QByteArray token;
        QByteArray origin;
        std::shared_ptr<SharedBuffers> buffers;
    };
    // The admission of a token compared in constant time; empty when none.
    Admission find(const QByteArray& token) const;

private:
    PageSocketServer() = default;
    bool start();

    mutable QMutex mutex_;
    std::vector<Admission> admissions_;
    quint16 port_ = 0;
    QThread* thread_ = nullptr;
    SocketListener* listener_ = nullptr; // lives on thread_
};

} // namespace tolv::platform::web
