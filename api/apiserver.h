#pragma once
// tolv::ApiServer: the one HTTP server of the application. On its port it
// answers the function API and the XML state document on "/api" and the
// replay documents on "/ReplayAPI" and "/ReplayEventsAPI"; other parts of
// the system add their own pages (the titles page on "/titles", ...) and
// WebSocket endpoints through addPage and addWebSocket.
//
// Every request that reaches a page, and every WebSocket before its handler
// sees it, passes one access check (built on tolv::checkAccess). Wrong
// logins are counted per client (tolv::LoginBackoff: an IPv4 address or an
// IPv6 /64, and the /56 and /48 around it): once a client is held back, the
// answers to the logins it presents are made and written later (deferred
// by the connection gate, never waited for); the wrong ones of all callers
// on the network together take turns, and one past them is not answered:
// its connection is dropped when its wait is over. The listener keeps
// places for this computer and, while a password is set, for connections
// that presented it (ApiListener::trust, from the gate's head check).
// Pages are found by their exact path (with case) in one table, so a page
// added late costs a request no more than the first.
//
// Connections come through a tolv::ApiListener (caps per client address and
// in all) and are watched by a tolv::HttpGate (request size limits, bodies
// refused before the login, time-outs, Connection: close, the limit of
// unsent answers, answers written in pieces as the client reads); a request
// with a body, and an upgrade, is checked with the area of the route its
// path names as soon as its head is in.
//
// The state document is shared by the readers that ask for it close
// together (tolv::SharedStateDocument, one for the engine's servers): a
// crowd of them costs one build and holds one copy.
//
// An untrusted caller's function call of a heavy kind waits for its turn
// (tolv::CallPacer: such calls run one at a time, 12 s apart, or 1 s after
// an input that leaves work behind, in turns that go round the callers),
// and such a caller's OpenPreset for its file to be read and checked off
// the GUI thread (Engine::readPresetAhead); the connection's answer is held back
// by the gate meanwhile (HttpGate::answerWhenReady); a call that comes
// longer before its turn than the pacer lets one wait is refused with the
// pacer's message (500). A call whose work ends after it ran (a snapshot,
// FunctionResult::pending) is answered once that work is done, or has
// failed, the gate holding the answer meanwhile (HttpGate::answerLater).
//
// Threads: lives on the GUI thread with the engine; every member is called
// there, and every request runs synchronously there, one after the other,
// but for the answers held back as above.

#include "api/apiaccess.h"
#include "api/httpgate.h"
#include "api/loginbackoff.h"
#include "api/statecache.h"
#include "engine/model/functioncall.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtHttpServer/QHttpServer>

#include <functional>
#include <memory>

class QTcpSocket;
class QWebSocket;

namespace tolv {

class ApiListener;
class Engine;

// Who sent a request a page answers: its address, and whether its function
// calls are a caller's on the network without the password (or the
// program's own), FunctionCall::untrustedPeer. A page that calls functions
// marks them with it, so that they are held and counted as the function
// API's are (callers/heldcalls.h, api/callertexts.h).
struct PageCaller {
    QString peer;
    bool untrustedPeer = false;

    void mark(FunctionCall& call) const
    {
        call.peer = peer;
        call.untrustedPeer = untrustedPeer;
    }
};

class ApiServer : public QObject {
    Q_OBJECT

public:
    using PageHandler = std::function<QHttpServerResponse(const QHttpServerRequest&)>;
    using CallerPageHandler = std::function<QHttpServerResponse(const QHttpServerRequest&, const PageCaller&)>;
    // Takes ownership of the socket.
    using SocketHandler = std::function<void(QWebSocket*)>;

    // Registers the built-in routes; nothing listens yet and the access
    // record holds its defaults.
    explicit ApiServer(Engine& engine, QObject* parent = nullptr);
    ~ApiServer() override;

    // Replaces the access record; the next request meets the new one.
    void setAccess(const ApiAccess& access);
    const ApiAccess& access() const { return access_; }
    // A caller at address is nobody in particular: the API has no password
    // and the address is off loopback, or the caller is the program itself
    // (thisProgram: a stream, page or picture it fetches for someone else).
    // Its function calls are marked FunctionCall::untrustedPeer.
    bool untrustedPeer(const QHostAddress& address, bool thisProgram = false) const;
    // Whether the program's own connections are found out (the listener
    // looks at every connection from loopback for the program itself at the
    // other end), so that none passes for a caller on this computer. Set
    // before start; off as made.
    void setFindsOwnConnections(bool finds) { findsOwn_ = finds; }
    // The engine the server was built with; pages added by other parts of
    // the system read their data from it.
    Engine& engine() const { return engine_; }

    // Listens on host (empty: every interface, IPv4 and IPv6) and port (0: a
    // free one) and serves there. On failure answers false and stores the
    // listener's error text in *error when given. Called once.
    bool start(const QString& host, quint16 port, QString* error = nullptr);
    // Where a connection's client address is read from for its caps, its
    // share of the reply budget and the count of its wrong logins (tests);
    // the socket's own peer address when not set. Before start.
    using PeerAddressSource = std::function<QHostAddress(const QTcpSocket&)>;
    void setPeerAddressSource(PeerAddressSource source) { peerAddressSource_ = std::move(source); }
    // The port listened on after a successful start; 0 before.
    quint16 port() const { return port_; }
    // Connections held now (WebSockets taken over included).
    int connectionCount() const;
    // The connection gate (time-outs run by expire, the write limit).
    HttpGate& gate() { return gate_; }
    // The count of wrong logins by client address.
    LoginBackoff& loginBackoff() { return backoff_; }

    // Adds a page on path (every method) whose requests first pass the access
    // check with the area (several joined by "|": any of them in the no-login
    // list opens it, areaListed). A path already routed is never reached
    // again.
    void addPage(const QString& path, const QString& area, PageHandler handler);
    // The same for a page that calls functions for its caller.
    void addPage(const QString& path, const QString& area, CallerPageHandler handler);
    // Accepts WebSocket upgrades on path for requests that pass the access
    // check with the area, and hands each socket to the handler. Adding a
    // path again replaces its handler; the area given first stays.
    void addWebSocket(const QString& path, const QString& area, SocketHandler handler);

    // The answer of "/api" once the request passed the check: a function
    // call, or the state document.
    QHttpServerResponse handle(const QHttpServerRequest& request, bool thisProgram = false);
    // The answer of the replay routes once the request passed the check.
    QHttpServerResponse handleReplay(const QHttpServerRequest& request, bool events);

private:
    // What the access check decided for one request: the verdict, how long
    // its answer waits (a held-back address's login) and whether it is
    // answered at all (a wrong login past the turns in all, LoginBackoff:
    // the connection is dropped after the wait instead).
    struct Checked {
        AccessVerdict verdict = AccessVerdict::Allowed;
        qint64 deferMs = 0;
        bool answered = true;
    };
    // The wrong and right logins count for client: the address the
    // listener counts the connection under (setPeerAddressSource).
    Checked check(const AccessRequest& request, const QHostAddress& client, const QString& area, AreaRule rule);
    QHostAddress clientOf(const QTcpSocket* socket, const QHttpServerRequest& request) const;
    // Routes path to page: the check, then the page (or the refusal), written
    // by the gate.
    // The page is told whether the request is the program's own.
    using OwnPageHandler = std::function<QHttpServerResponse(const QHttpServerRequest&, bool thisProgram)>;
    // A page's way to hold an allowed request's answer back: true when it
    // took the responder to answer later itself.
    using HoldingPage
        = std::function<bool(const QHttpServerRequest&, bool thisProgram, QHttpServerResponder& responder)>;
    void routePage(const QString& path, const QString& area, AreaRule rule, OwnPageHandler page,
                   HoldingPage holds = {});
    // "/api"'s hold: an untrusted caller's call of a heavy kind waits for
    // its turn (tolv::CallPacer), and its OpenPreset for the file to be read
    // and checked off the GUI thread (Engine::readPresetAhead), before it
    // runs; false for every other request, which is answered at once.
    bool answerInTurn(const QHttpServerRequest& request, bool thisProgram, QHttpServerResponder& responder);
    // The answer of a call's result; one whose work ends later
    // (FunctionResult::pending) is answered once it is done, the gate
    // holding the connection meanwhile (HttpGate::answerLater).
    QHttpServerResponse callAnswer(const FunctionResult& result);
    // Whether the connection under the responder (or the socket's) is one
    // the program made to itself.
    bool isOwn(const QTcpSocket* socket) const;
    void drainWebSockets();
    // The gate's check of a request head: for a request with a body or an
    // upgrade, the access check of the route its path names.
    HttpGate::HeadAnswer headVerdict(const http::RequestHead& head, const QHostAddress& peer, const QHostAddress& client);
    // A handler's first question: false when the connection is being dropped
    // for its backlog of unsent answers (the answer is then an empty 503).
    bool mayAnswer() { return gate_.mayAnswer(); }

    Engine& engine_;
    QHttpServer server_;
    HttpGate gate_;
    LoginBackoff backoff_;
    // The state document the readers that ask close together share (the
    // engine's, which the TCP API reads too).
    SharedStateDocument& stateDocument_;
    ApiListener* listener_ = nullptr;
    PeerAddressSource peerAddressSource_;
    quint16 port_ = 0;
    bool findsOwn_ = false;
    ApiAccess access_;
    QHash<QString, SocketHandler> webSocketHandlers_;
    QHash<QString, QString> webSocketAreas_;
    // Each routed path's route: its area and rule for the access check of a
    // request with a body, and its handler; the first route of a path wins.
    using RouteHandler = std::function<void(const QHttpServerRequest&, QHttpServerResponder&&)>;
    struct Route {
        QString area;
        AreaRule rule = AreaRule::UseNoLoginList;
        std::shared_ptr<const RouteHandler> handler;
    };
    void addRoute(const QString& path, const QString& area, AreaRule rule, RouteHandler handler);
    QHash<QString, Route> routes_;
    bool drainConnected_ = false;
};

} // namespace tolv
