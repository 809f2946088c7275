#pragma once
// tolv::call::CallServer: the small web server that call guests and remote
// camera or screen devices reach on the local network. It serves the built-in
// guest page, the remote camera and screen page, their scripts, styles, icon
// and fonts, and one WebSocket endpoint, "/ws", that carries the signalling
// of every connected guest as JSON text messages. It knows nothing of calls:
// it numbers the WebSockets (guest ids, unique for the server's lifetime),
// hands each JSON object a guest sends to its owner, and sends or closes on
// request. No page asks for a password; the owner checks the call password
// on the signalling messages.
//
// It listens beyond loopback, so it has the HTTP API's hardening: its
// listener caps connections per client address and in all, its connection
// gate refuses oversized or ambiguous requests, closes slow and idle
// connections and writes every answer in pieces as the client reads, within
// the budget of what all answers may hold (api/apilistener.h,
// api/httpgate.h); a request whose Host does not name this computer
// (namesThisComputer: a page of another site pointed at this computer's
// address) is answered 403 "Cross-site requests are not allowed.", and so
// is a WebSocket upgrade from a page of another site (a browser's Origin,
// when sent, must name the host the request was sent to); a WebSocket
// upgrade without an Origin is no browser's (another copy's Connect to
// Call, by any name its network gives this computer) and is not held to
// its Host; an upgrade is
// taken only on "/ws", every other one is answered 404 and closed; 256 KiB
// a message.
//
// A guest place is held only by a WebSocket its owner has admitted (`admit`,
// once the guest has joined): at most 32 of them. A WebSocket that is not
// admitted within 10 s of its upgrade is closed (1008 "join time-out"), so
// sockets that never join cannot keep a real guest out. Nor can many of
// them at once: at most kMaxWaitingPerNetwork of them from one client
// network (clientNetwork: an IPv4 address, an IPv6 /64; loopback clients,
// this computer's own, are not capped so) and kMaxWaiting in all wait to
// join. A new one always gets in: beyond its network's cap the oldest
// waiting socket of that network is closed (1008 "too many waiting");
// beyond the cap in all, one of the network that holds more than the
// newcomer's share, the shares kept per address and per IPv6 /64, /56 and
// /48 (api/networkshares.h: so a site's many /64s share the places of one
// IPv4 device, and within a site its /64s share them fairly), or else of
// the network holding most; of networks holding as many, one held back
// (see below) gives first, then the one whose oldest socket waits longest,
// and the socket closed is the oldest of the address holding most in the
// network. So that closed sockets are not simply opened again at the
// cost of a handshake each, the listener closes a new connection as it
// comes, before any TLS, when its client address has
// kMaxConnectionsPerClient connections, when its network has its
// kMaxWaitingPerNetwork sockets waiting, when the network opened
// kConnectionBurst connections within the last kBurstMs, or, while it is
// held back, one within the last kBurstMs. A network is held back for
// kHeldBackMs after the server closed one of its sockets that had not
// joined: for too many waiting, for its join time-out when it had sent
// nothing, or at its owner's asking (closeGuest: a blocked caller;
// holdBackNetworkOf: a network many of whose addresses guessed). This
// computer's own clients are not refused so.
//
// While an IPv6 /64 is held back, its one connection a second goes round
// its addresses: an address the owner blocked (blockAddress) is refused as
// it comes, and so is one that asked for a connection within the last
// kQuietMs (taken or refused: a refusal starts that wait again), neither
// of them counting in the network's arrivals, so that a device that keeps
// knocking from many addresses of a /64 leaves its turn to an address that
// asks now and then, a guest's. The addresses so remembered are at most
// kAskingPerNetwork of one /64 and kAskingAddresses in all: a newcomer of a
// /64 whose part is full is refused; when all are taken, the /64 holding
// most gives the address of it that asked least lately.
// An IPv4 address is a network of its own and needs no such turns.
//
// Over TLS (https on the local network) it uses the operator's certificate
// or its own self-signed one, kept as "selfsigned-cert.pem" and
// "selfsigned-key.pem" (owner-only) in the application data folder's
// "call" folder and made anew when a file is missing, the pair does not
// belong together or the certificate has expired.
//
// Threads: GUI thread only; every member is called there and every signal is
// emitted there.

#include "api/gate/networkshares.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;
class QSslConfiguration;
class QTcpSocket;
class QTimer;
class QWebSocket;

namespace tolv {

class ApiListener;
class Clock;
class HttpGate;
class ReplyBudget;

namespace call {

struct ServerConfig {
    bool lanEnabled = false; // every interface; else loopback only
    quint16 port = 8098;
    bool https = true;       // TLS, only together with lanEnabled
    QString certificate;     // PEM file; empty = the self-signed certificate
    QString privateKey;      // PEM file of the certificate's key

    bool operator==(const ServerConfig&) const = default;
};

// A network interface as the LAN address choice sees it.
struct LanInterface {
    bool upAndRunning = false;
    bool loopback = false;
    bool ethernetOrWifi = false;
    QList<QHostAddress> addresses;
};

class CallServer : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxGuests = 32;
    static constexpr qint64 kMaxMessageBytes = 256 * 1024;
    static constexpr qint64 kJoinTimeoutMs = 10000;
    // WebSockets not admitted yet, from one client network and in all.
    static constexpr int kMaxWaitingPerNetwork = 8;
    static constexpr int kMaxWaiting = 128;
    // Connections of one client address on the network at once: a guest's
    // browser uses six or so for the pages and one for the socket.
    static constexpr int kMaxConnectionsPerClient = 16;
    // New connections of one client network within kBurstMs.
    static constexpr int kConnectionBurst = 8;
    static constexpr qint64 kBurstMs = 1000;
    static constexpr qint64 kHeldBackMs = 60000;
    // The turns of a held-back /64's addresses (see above).
    static constexpr qint64 kQuietMs = 1000;
    static constexpr int kAskingPerNetwork = 1024;
    static constexpr int kAskingAddresses = 4096;

    // A stopped server; the connection gate's time-outs run on `clock` (a
    // steady clock when none is given), and its answers are charged to
    // `budget` (the budget every HTTP server of the process shares when none
    // is given).
    explicit CallServer(QObject* parent = nullptr, std::shared_ptr<Clock> clock = {},
                        std::shared_ptr<ReplyBudget> budget = {});
    ~CallServer() override;

    // Stops any running instance and starts with the configuration. On
    // failure answers false with the reason in *error (when given) and stays
    // stopped. The join time-out runs on the same clock as the gate's.
    bool start(const ServerConfig& config, QString* error = nullptr);
    // Ends every guest (without guestDisconnected) and the listening.
    void stop();

    bool isListening() const;
    quint16 port() const { return port_; }
    bool tlsActive() const { return tls_; }
    // "", or "SHA-256 " / "self-signed, SHA-256 " and the first eight bytes
    // of the certificate's SHA-256 fingerprint ("AB:CD:...") and "...".
    QString certificateNote() const { return certificateNote_; }
    const ServerConfig& config() const { return config_; }
    // Every open WebSocket, and those of them admitted.
    int guestCount() const { return int(guests_.size()); }
    int admittedCount() const;
    // The WebSockets not admitted yet from the address's network.
    int waitingFrom(const QHostAddress& address) const;
    // The address's network is held back now.
    bool heldBack(const QHostAddress& address) const;
    // The owner holds the address's network back from now on, as the
    // server does after closing one of its sockets that had not joined.
    void holdBackNetworkOf(const QHostAddress& address);
    // The owner refuses the address's joins for now (too many wrong
    // passwords): while its /64 is held back, its new connections are
    // refused as they come, for kHeldBackMs; nothing for an IPv4 address.
    void blockAddress(const QHostAddress& address);
    // The addresses of held-back /64s remembered for their turns.
    int askingAddresses() const { return int(asking_.size()); }

    // Gives the guest a place: true when it has one (also when it had one
    // already); false, and the guest closed with 1001 "busy" (and
    // guestDisconnected), when all 32 are taken; unknown ids answer false.
    bool admit(int guest);
    // Closes the WebSockets not admitted within kJoinTimeoutMs of their
    // upgrade (each with guestDisconnected); a timer calls it every second
    // while there are such sockets.
    void expireUnadmitted();

    // Sends the message as one compact JSON text frame; unknown ids do nothing.
    void send(int guest, const QJsonObject& message);
    // Sends `last` first when it is not empty, closes the guest's WebSocket
    // normally (1000) and emits guestDisconnected; unknown ids do nothing.
    void closeGuest(int guest, const QJsonObject& last = QJsonObject());
    // The guest's client address (as its connection was taken, see
    // setPeerAddressSource); null for an unknown id.
    QHostAddress guestAddress(int guest) const;

    // The computer's address for links on the local network: the first
    // private-use IPv4 address of an Ethernet or Wi-Fi interface, else of any
    // other interface that is up; empty when there is none.
    static QString lanAddress();
    // The choice of lanAddress over a list of interfaces.
    static QString lanAddressOf(const QList<LanInterface>& interfaces);

    // The body of a built-in page for a URL path, its content type and
    // whether browsers may keep it (the fonts and their sheet); empty when
    // there is no such page.
    static QByteArray page(const QString& path, QString* type = nullptr, bool* cached = nullptr);
    // The answer to one HTTP request of a page route.
    QHttpServerResponse respond(const QHttpServerRequest& request);
    // Takes every WebSocket the HTTP server has upgraded.
    void acceptWebSockets();

    // The JSON object of a guest's text message; false for text that is not
    // JSON or not an object.
    static bool readGuestMessage(QByteArrayView utf8, QJsonObject* message);

    // Where a server with lanEnabled listens: any address unless set (tests
    // keep it on loopback).
    void setLanListenAddress(const QHostAddress& address) { lanListenAddress_ = address; }
    // Where each connection's client address is read from from the next
    // start on (tests stand loopback clients in for devices on the
    // network); the socket's own peer address when not set.
    using PeerAddressSource = std::function<QHostAddress(const QTcpSocket&)>;
    void setPeerAddressSource(PeerAddressSource source) { peerAddressSource_ = std::move(source); }

signals:
    void guestConnected(int guest);
    void guestMessage(int guest, const QJsonObject& message);
    void guestDisconnected(int guest);

private:
    // The certificate chain and key of a TLS start; false with the message.
    bool loadTls(QString* error);
    bool listenAndServe(QString* error);
    void onText(int guest, const QString& text);
    void onPeerGone(int guest);
    // Takes the guest out of the table and schedules its socket's deletion;
    // the socket no longer calls back. Null for an unknown id.
    QWebSocket* release(int guest);
    // Closes a waiting socket, when one must go for a new one from the
    // client address to wait (see above).
    void makeRoomToWait(const QHostAddress& address);
    // Holds the network back from now on (see above).
    void holdBack(const QHostAddress& network);
    // Whether the listener takes a new connection from the client address
    // (see above); a taken one counts in its network's arrivals.
    bool takeConnectionFrom(const QHostAddress& address);
    // An address of a held-back /64 asks for a connection now: whether it
    // is its turn (not blocked, quiet for kQuietMs); notes the asking.
    bool askingInTurn(const QHostAddress& address, qint64 now);
    // The record of an address of a /64, made when there is room (see
    // above); null when there is none.
    struct Asking;
    Asking* askingRecord(const QHostAddress& address, qint64 now);

    struct Guest {
        QWebSocket* socket = nullptr;
        qint64 since = 0; // the upgrade, on the clock
        bool admitted = false;
        bool spoke = false; // it has sent a message
        QHostAddress address; // the client address
        QHostAddress network; // what it is counted under (clientNetwork)
    };

    std::shared_ptr<Clock> clock_;
    std::shared_ptr<ReplyBudget> budget_;
    std::unique_ptr<QHttpServer> http_;
    std::unique_ptr<HttpGate> gate_;
    QPointer<ApiListener> listener_;
    quint16 port_ = 0;
    bool tls_ = false;
    ServerConfig config_;
    QString certificateNote_;
    QHash<int, Guest> guests_;
    // The client addresses of the guests not admitted, by network.
    NetworkShares waiting_;
    // The new connections of each client network: when its latest ones
    // came (the last kConnectionBurst, on the clock) and until when it is
    // held back.
    struct Arrivals {
        QList<qint64> recent;
        qint64 heldBackUntil = 0;
    };
    QHash<QHostAddress, Arrivals> arrivals_;
    // Past this many networks, those with nothing to remember are forgotten.
    static constexpr qsizetype kArrivalNetworks = 1024;
    // The addresses of held-back /64s: when each last asked for a
    // connection and until when the owner blocked it (on the clock); and
    // how many each /64 holds.
    struct Asking {
        qint64 lastAsked = 0;
        qint64 blockedUntil = 0;
    };
    QHash<QHostAddress, Asking> asking_;
    QHash<QHostAddress, int> askingOf_;
    int nextGuest_ = 1;
    QTimer* joinTimer_ = nullptr;
    QHostAddress lanListenAddress_{QHostAddress::Any};
    PeerAddressSource peerAddressSource_;
    // The TLS identity of a TLS start.
    std::unique_ptr<QSslConfiguration> tlsConfiguration_;
};

} // namespace call
} // namespace tolv
