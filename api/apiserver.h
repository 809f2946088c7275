#pragma once
// tolv::ApiServer: the one HTTP server of the application. On its port it
// answers the function API and the XML state document on "/api" and the
// replay documents on "/ReplayAPI" and "/ReplayEventsAPI"; other parts of
// the system add their own pages (the titles page on "/titles", ...) and
// WebSocket endpoints through addPage and addWebSocket.
//
// Its connections live on the network thread (setNetworkThread; the
// application gives it tolv::NetworkThread::shared()): there a
// tolv::ApiListener takes them (caps per client address and in all), a
// tolv::HttpGate watches them (request size limits, bodies refused before
// the login, time-outs, Connection: close, the limit of unsent answers,
// answers written in pieces as the client reads), the HTTP server parses
// their requests and every request that reaches a page, and every
// WebSocket before its handler sees it, passes one access check (built on
// tolv::checkAccess). A request with a body, and an upgrade, is checked
// with the area of the route its path names as soon as its head is in.
// Wrong logins are counted per client (tolv::LoginBackoff: an IPv4 address
// or an IPv6 /64, and the /56 and /48 around it): once a client is held
// back, the answers to the logins it presents are made and written later
// (deferred by the connection gate, never waited for); the wrong ones of
// all callers on the network together take turns, and one past them is
// not answered: its connection is dropped when its wait is over. The
// listener keeps places for this computer and, while a password is set,
// for connections that presented it (ApiListener::trust, from the gate's
// head check). Pages are found by their exact path (with case) in one
// table, so a page added late costs a request no more than the first.
//
// Only a whole request that passed the check crosses to the GUI thread,
// as a copy (tolv::PageRequest), through the engine's queue
// (tolv::EngineQueue: this computer's callers first, those on the network
// in turns per address): there the page makes its answer beside the
// engine, a function call runs through Engine::dispatch, and the answer
// goes back to the network thread to be written. A connection's next
// request waits for its answer, so each caller's calls run in the order it
// sent them. The state document is written off the GUI thread too, from a
// copy of the production taken there (tolv::SharedStateDocument, one for
// the engine's servers: a crowd of readers costs one build and holds one
// copy).
//
// An untrusted caller's function call of a heavy kind waits for its turn
// (tolv::CallPacer: such calls run one at a time, 12 s apart, or 1 s after
// an input that leaves work behind, in turns that go round the callers),
// and such a caller's OpenPreset for its file to be read and checked off
// the GUI thread (Engine::readPresetAhead); the connection's answer is held
// back by the gate meanwhile; a call that comes longer before its turn
// than the pacer lets one wait is refused with the pacer's message (500).
// A call whose work ends after it ran (a snapshot, FunctionResult::pending)
// is answered once that work is done, or has failed, the gate holding the
// answer meanwhile.
//
// WebSockets: an accepted one stays on the network thread, where its
// frames are read and checked (api/gate/websocketguard.h); its handler
// gets a tolv::WebSocketLink on the GUI thread, through which the
// messages come and go.
//
// Threads: the server lives on the GUI thread with the engine; every
// public member is called there, and the pages and socket handlers run
// there. gate() and loginBackoff() are the network thread's: use them on
// that thread (tests that keep the connections on the GUI thread use them
// there).

#include "api/gate/apiaccess.h"
#include "api/gate/httpgate.h"
#include "api/gate/loginbackoff.h"
#include "api/gate/pagerequest.h"
#include "engine/model/functioncall.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QReadWriteLock>
#include <QtCore/QString>
#include <QtHttpServer/QHttpServer>

#include <functional>
#include <memory>

class QTcpSocket;
class QThread;
class QWebSocket;

namespace tolv {

class ApiListener;
class EngineQueue;
class Engine;
class SharedStateDocument;
class StateDocument;
class WebSocketLink;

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
    using PageHandler = std::function<QHttpServerResponse(const PageRequest&)>;
    using CallerPageHandler = std::function<QHttpServerResponse(const PageRequest&, const PageCaller&)>;
    // Takes ownership of the link (the GUI thread's end of the socket).
    using SocketHandler = std::function<void(WebSocketLink*)>;

    // Registers the built-in routes; nothing listens yet and the access
    // record holds its defaults.
    explicit ApiServer(Engine& engine, QObject* parent = nullptr);
    ~ApiServer() override;

    // The thread the connections live on (running), given before anything
    // is added or started; without one they live on this server's own
    // thread.
    void setNetworkThread(QThread* thread);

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
    // share of the reply budget and the count of its wrong logins (tests;
    // called on the network thread); the socket's own peer address when not
    // set. Before start.
    using PeerAddressSource = std::function<QHostAddress(const QTcpSocket&)>;
    void setPeerAddressSource(PeerAddressSource source) { peerAddressSource_ = std::move(source); }
    // The port listened on after a successful start; 0 before.
    quint16 port() const { return port_; }
    // Connections held now (WebSockets taken over included).
    int connectionCount() const;
    // The connection gate (time-outs run by expire, the write limit); the
    // network thread's.
    HttpGate& gate();
    // The count of wrong logins by client address; the network thread's.
    LoginBackoff& loginBackoff();

    // Adds a page on path (every method) whose requests first pass the access
    // check with the area (several joined by "|": any of them in the no-login
    // list opens it, areaListed). A path already routed is never reached
    // again.
    void addPage(const QString& path, const QString& area, PageHandler handler);
    // The same for a page that calls functions for its caller.
    void addPage(const QString& path, const QString& area, CallerPageHandler handler);
    // Accepts WebSocket upgrades on path for requests that pass the access
    // check with the area, and hands each socket's link to the handler.
    // Adding a path again replaces its handler; the area given first stays.
    void addWebSocket(const QString& path, const QString& area, SocketHandler handler);

    // The answer of "/api" once the request passed the check, made at once:
    // a function call (a pending one answered as it stands), or the state
    // document.
    QHttpServerResponse handle(const PageRequest& request, bool thisProgram = false);
    // The answer of the replay routes once the request passed the check.
    QHttpServerResponse handleReplay(const PageRequest& request, bool events);

    // How a page's answer made on the GUI thread goes back to its
    // connection: once, with answer, or after a wait on the gate's clock
    // with more work (after). Copies share the one answer.
    class Reply;
    using EngineWork = std::function<void(Reply)>;

private:
    class Front;
    struct Answer;
    struct Route;
    // The network side's way to reach this server's pages.
    friend class Front;

    // The page is told whether the request is the program's own.
    using OwnPageHandler = std::function<QHttpServerResponse(const PageRequest&, bool thisProgram)>;
    // The answer of "/api": a function call (paced for an untrusted caller),
    // or the state document; made on the GUI thread.
    void answerApi(const PageRequest& request, bool thisProgram, Reply reply);
    // A call's result as its answer; one whose work ends later
    // (FunctionResult::pending) is answered once it is done.
    void answerResult(const FunctionResult& result, Reply reply);
    void routePage(const QString& path, const QString& area, AreaRule rule, OwnPageHandler page);
    void routeEngine(const QString& path, const QString& area, AreaRule rule,
                     std::function<void(const PageRequest&, bool, Reply)> work);
    void socketTaken(const QString& path, WebSocketLink* link);
    // The function API's and the replay documents' routes.
    void routeBuiltIn();
    void deleteFront();

    Engine& engine_;
    EngineQueue& queue_;
    SharedStateDocument& stateDocument_;
    // The network side: lives on the network thread when one is given.
    Front* front_ = nullptr;
    PeerAddressSource peerAddressSource_;
    quint16 port_ = 0;
    bool findsOwn_ = false;
    ApiAccess access_;
    QHash<QString, SocketHandler> webSocketHandlers_;
};

// The GUI thread's end of an answer made there (see ApiServer). Its
// functions are called on the GUI thread, once between them.
class ApiServer::Reply {
public:
    // The answer; a body that the readers of a moment share (the state
    // document) is charged to them together.
    void answer(QHttpServerResponse response, bool sharedBody = false) const;
    // Waits ms on the gate's clock, then runs work on the GUI thread in its
    // turn; the connection's next requests keep waiting.
    void after(qint64 ms, EngineWork work) const;

private:
    friend class ApiServer;
    friend class ApiServer::Front;
    explicit Reply(std::shared_ptr<Answer> answer)
        : answer_(std::move(answer))
    {
    }
    std::shared_ptr<Answer> answer_;
};

} // namespace tolv
