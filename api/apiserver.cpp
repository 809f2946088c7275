#include "api/apiserver.h"

#include "api/callpacer.h"
#include "api/gate/apilistener.h"
#include "api/gate/apiquery.h"
#include "api/gate/enginequeue.h"
#include "api/gate/websocketguard.h"
#include "api/gate/websocketlink.h"
#include "api/state/replayxml.h"
#include "api/state/statecache.h"
#include "engine/engine.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtHttpServer/QHttpServerRouterRule>
#include <QtWebSockets/QWebSocket>

#include <optional>

namespace tolv {

namespace {

const QByteArray kPlainText = QByteArrayLiteral("text/plain; charset=utf-8");
const QByteArray kXmlText = QByteArrayLiteral("text/xml; charset=utf-8");
const QString kApiArea = QStringLiteral("API");

using Status = QHttpServerResponse::StatusCode;

AccessRequest accessRequestOf(const QHttpServerRequest& request, bool thisProgram)
{
    // Header names match without regard to case.
    return AccessRequest{request.remoteAddress(),
                         request.value(QByteArrayLiteral("authorization")),
                         request.value(QByteArrayLiteral("host")),
                         request.value(QByteArrayLiteral("origin")),
                         request.value(QByteArrayLiteral("sec-fetch-site")),
                         thisProgram};
}

AccessRequest accessRequestOf(const QWebSocket& socket, bool thisProgram)
{
    const QNetworkRequest& request = socket.request();
    return AccessRequest{socket.peerAddress(),
                         request.rawHeader(QByteArrayLiteral("Authorization")),
                         request.rawHeader(QByteArrayLiteral("Host")),
                         request.rawHeader(QByteArrayLiteral("Origin")),
                         request.rawHeader(QByteArrayLiteral("Sec-Fetch-Site")),
                         thisProgram};
}

QHttpServerResponse refusal(AccessVerdict verdict)
{
    const AccessRefusal refused = refusalOf(verdict);
    QHttpServerResponse response(kPlainText, refused.text.toUtf8(), Status(refused.status));
    if (refused.challenge)
        response.addHeader(QByteArrayLiteral("WWW-Authenticate"), authenticateChallenge());
    return response;
}

// The login a request presents, when the API has a password: none, right or
// wrong.
enum class Login { None, Right, Wrong };

Login loginOf(const ApiAccess& access, const QByteArray& authorization)
{
    if (access.password.isEmpty() || authorization.isEmpty())
        return Login::None;
    return constantTimeEquals(authorization, basicCredentials(access.username, access.password)) ? Login::Right
                                                                                                   : Login::Wrong;
}

bool untrustedBy(const ApiAccess& access, const QHostAddress& address, bool thisProgram)
{
    // Without a password a caller on the network is nobody in particular,
    // and so is whoever made the program itself call.
    return access.password.isEmpty() && (thisProgram || !plainAddress(address).isLoopback());
}

// The one rule of the server: it takes the paths the route table holds, so
// that a request for any other path meets the server's own answer (404, and
// no upgrade for a WebSocket request).
class TableRule final : public QHttpServerRouterRule {
public:
    using Takes = std::function<bool(const QString& path)>;

    TableRule(const QString& pattern, QHttpServerRequest::Methods methods, Takes takes, RouterHandler handler)
        : QHttpServerRouterRule(pattern, methods, std::move(handler))
        , takes_(std::move(takes))
    {
    }

protected:
    bool matches(const QHttpServerRequest& request, QRegularExpressionMatch* match) const override
    {
        return takes_(request.url().path()) && QHttpServerRouterRule::matches(request, match);
    }

private:
    Takes takes_;
};

bool isWebSocketUpgrade(const QHttpServerRequest& request)
{
    return request.value(QByteArrayLiteral("upgrade")).trimmed().compare("websocket", Qt::CaseInsensitive) == 0;
}

QHttpServerResponse resultAnswer(const FunctionResult& result)
{
    return QHttpServerResponse(kPlainText, result.message.toUtf8(), result.ok ? Status::Ok : Status::InternalServerError);
}

} // namespace

// One answer made on the GUI thread: the way back to its connection (the
// gate's function, called on the network thread), and what the GUI thread
// gave for it.
struct ApiServer::Answer {
    Front* front = nullptr;
    QPointer<ApiServer> server;
    bool thisComputer = false;
    QHostAddress holder;
    HttpGate::Ready ready;
    std::optional<QHttpServerResponse> response;
    bool sharedBody = false;
    EngineWork next;
};

struct ApiServer::Route {
    QString area;
    AreaRule rule = AreaRule::UseNoLoginList;
    using Handler = std::function<void(const QHttpServerRequest&, QHttpServerResponder&&)>;
    std::shared_ptr<const Handler> handler;
};

// The network side of the server: the HTTP server, its gate, listener and
// login back-off, its copy of the access record and its route table. Lives
// on the network thread once the server started; before, and in a server
// without a network thread, on the server's own.
class ApiServer::Front : public QObject {
public:
    Front(ApiServer& owner, Engine& engine, EngineQueue& engineQueue, QThread* ownerOf)
        : server(&owner)
        , ownerThread(ownerOf)
        , queue(&engineQueue)
        , http(this)
        , gate(new HttpGate(engine.clock(), this))
        , backoff(engine.clock())
    {
        gate->setHeadCheck([this](const http::RequestHead& head, const QHostAddress& peer, const QHostAddress& client) {
            return headVerdict(head, peer, client);
        });
        // The state document of a moment is one for all its readers.
        gate->setSharedBodies([this](const QByteArray& body) {
            return !shared.isNull() && body.constData() == shared.constData();
        });
        // One rule finds a request's route by its path, exactly and with
        // case: the server's router would try each route's pattern in turn,
        // which cost a request to a page added late more than the page
        // itself.
        http.route<TableRule>(
            QStringLiteral(".*"), QHttpServerRequest::Method::AnyKnown,
            [this](const QString& path) {
                QReadLocker lock(&routesLock);
                return routes.contains(path);
            },
            [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                std::shared_ptr<const Route::Handler> handler;
                {
                    QReadLocker lock(&routesLock);
                    handler = routes.value(request.url().path()).handler;
                }
                if (handler)
                    (*handler)(request, std::move(responder));
            });
    }

    ~Front() override
    {
        // Before the HTTP server and its listener, as a member would go.
        delete gate;
    }

    // --- network thread -------------------------------------------------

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
    Checked check(const AccessRequest& request, const QHostAddress& client, const QString& area, AreaRule rule)
    {
        const AccessVerdict verdict = checkAccess(access, request, area, rule);
        switch (loginOf(access, request.authorization)) {
        case Login::None:
            return {verdict, 0};
        case Login::Wrong: {
            // A wrong login that was not needed (the area or a loopback
            // client goes without) guesses nothing.
            if (verdict != AccessVerdict::LoginRequired)
                return {verdict, 0};
            Checked checked{verdict, 0};
            checked.deferMs = backoff.failed(client, &checked.answered);
            return checked;
        }
        case Login::Right:
            return {verdict, backoff.succeeded(client)};
        }
        return {verdict, 0};
    }

    HttpGate::HeadAnswer headVerdict(const http::RequestHead& head, const QHostAddress& peer, const QHostAddress& client)
    {
        const Login login = loginOf(access, head.authorization);
        // A connection that shows the password counts as its caller's
        // (ApiListener::trust).
        const bool trusted = login == Login::Right && !access.password.isEmpty();
        if (!head.hasBody() && !head.upgrade)
            return {AccessVerdict::Allowed, 0, true, trusted};
        const AccessRequest request{peer, head.authorization, head.host, head.origin, head.secFetchSite};
        // A path no route takes gets the strictest check: the login, no
        // exemption.
        std::optional<Route> route;
        {
            QReadLocker lock(&routesLock);
            const auto found = routes.constFind(head.path());
            if (found != routes.constEnd())
                route = *found;
        }
        const AccessVerdict verdict = !route ? checkAccess(access, request, QString(), AreaRule::IgnoreNoLoginList)
                                             : checkAccess(access, request, route->area, route->rule);
        if (verdict == AccessVerdict::LoginRequired && login == Login::Wrong) {
            HttpGate::HeadAnswer answer{verdict, 0};
            answer.deferMs = backoff.failed(client, &answer.answered);
            return answer;
        }
        if (verdict == AccessVerdict::Allowed && login == Login::Right && head.upgrade && backoff.holdsBack(client)) {
            // An upgrade cannot wait for its turn: while the address is held
            // back, its WebSockets wait for a page login to go through first.
            return {AccessVerdict::LoginRequired, backoff.wait(client), true, trusted};
        }
        // A right login with a body is judged (and its answer deferred) by
        // its route, once the body is in.
        return {verdict, 0, true, trusted};
    }

    QHostAddress clientOf(const QTcpSocket* socket, const QHttpServerRequest& request) const
    {
        const QHostAddress client = listener && socket ? listener->peerOf(socket) : QHostAddress();
        return client.isNull() ? request.remoteAddress() : client;
    }

    bool isOwn(const QTcpSocket* socket) const { return listener && socket && listener->isOwnConnection(socket); }

    // The answer of a request made on the GUI thread by work: posted there
    // now, or once deferMs passed.
    void viaEngine(const QHttpServerRequest& request, QHttpServerResponder&& responder, bool untrusted,
                   const QHostAddress& client, qint64 deferMs, EngineWork work)
    {
        // An answer the budget would refuse is refused before it is made.
        if (gate->refusesBeforeMaking(request, responder))
            return;
        auto answer = std::make_shared<Answer>();
        answer->front = this;
        answer->server = server;
        answer->thisComputer = !untrusted;
        answer->holder = ReplyBudget::holderOf(client);
        answer->ready = gate->answerWhenReady(request, std::move(responder), [this, answer] { return produce(answer); });
        if (deferMs > 0) {
            answer->next = std::move(work);
            answer->ready(deferMs);
            return;
        }
        post(answer, std::move(work));
    }

    // The gate makes the answer: what the GUI thread gave, or, after a
    // wait, the next work it asked for (the gate then waits for it).
    QHttpServerResponse produce(const std::shared_ptr<Answer>& answer)
    {
        if (answer->response) {
            QHttpServerResponse response = std::move(*answer->response);
            answer->response.reset();
            shared = answer->sharedBody ? response.data() : QByteArray();
            return response;
        }
        answer->ready = gate->answerLater([this, answer] { return produce(answer); });
        post(answer, std::exchange(answer->next, EngineWork()));
        // Not written: the gate waits for the next work's answer.
        return QHttpServerResponse(Status::ServiceUnavailable);
    }

    void post(const std::shared_ptr<Answer>& answer, EngineWork work)
    {
        queue->post(answer->thisComputer, answer->holder, [answer, work = std::move(work)] {
            if (!answer->server || !work)
                return;
            work(Reply(answer));
        });
    }

    void drainWebSockets()
    {
        while (http.hasPendingWebSocketConnections()) {
            std::unique_ptr<QWebSocket> socket = http.nextPendingWebSocketConnection();
            if (!socket)
                continue;
            if (listener)
                takeOverUpgraded(*listener, *socket);
            // The connection it took over is its child now.
            const QTcpSocket* connection = socket->findChild<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly);
            const bool own = isOwn(connection);
            const QString path = socket->requestUrl().path(QUrl::FullyDecoded);
            QString area;
            bool known = false;
            {
                QReadLocker lock(&routesLock);
                known = webSocketAreas.contains(path);
                area = webSocketAreas.value(path);
            }
            if (!known || checkAccess(access, accessRequestOf(*socket, own), area) != AccessVerdict::Allowed) {
                socket->abort();
                continue;
            }
            const QHostAddress client = listener && connection ? listener->peerOf(connection) : socket->peerAddress();
            WebSocketLink::Ends ends = WebSocketLink::make(socket.release(), plainAddress(client), own, ownerThread);
            QMetaObject::invokeMethod(
                server.data(),
                [server = server, path, link = ends.link]() {
                    if (server)
                        server->socketTaken(path, link);
                    else
                        link->deleteLater();
                },
                Qt::QueuedConnection);
        }
    }

    QPointer<ApiServer> server;
    QThread* ownerThread = nullptr;
    EngineQueue* queue = nullptr;
    QHttpServer http;
    HttpGate* gate = nullptr;
    LoginBackoff backoff;
    ApiAccess access;
    ApiListener* listener = nullptr;
    // The shared body of the answer made last (see setSharedBodies above).
    QByteArray shared;
    mutable QReadWriteLock routesLock;
    QHash<QString, Route> routes;
    QHash<QString, QString> webSocketAreas;
    bool drainConnected = false;
};

void ApiServer::Reply::answer(QHttpServerResponse response, bool sharedBody) const
{
    const std::shared_ptr<Answer> answer = answer_;
    if (!answer || !answer->server)
        return;
    answer->response = std::move(response);
    answer->sharedBody = sharedBody;
    QMetaObject::invokeMethod(answer->front, [answer] { answer->ready(0); }, Qt::QueuedConnection);
}

void ApiServer::Reply::after(qint64 ms, EngineWork work) const
{
    const std::shared_ptr<Answer> answer = answer_;
    if (!answer || !answer->server)
        return;
    answer->next = std::move(work);
    QMetaObject::invokeMethod(answer->front, [answer, ms] { answer->ready(std::max<qint64>(0, ms)); },
                              Qt::QueuedConnection);
}

ApiServer::ApiServer(Engine& engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , queue_(EngineQueue::of(engine))
    , stateDocument_(SharedStateDocument::of(engine))
    , front_(new Front(*this, engine, queue_, thread()))
{
    routeBuiltIn();
}

void ApiServer::setNetworkThread(QThread* thread)
{
    if (!thread || thread == front_->thread())
        return;
    // The HTTP server is made on the thread it serves on: it keeps objects
    // of its own (its WebSocket handshakes) that moving it would leave
    // behind. Its routes are the server's own again.
    deleteFront();
    Front* made = nullptr;
    QMetaObject::invokeMethod(
        QAbstractEventDispatcher::instance(thread),
        [&] { made = new Front(*this, engine_, queue_, this->thread()); }, Qt::BlockingQueuedConnection);
    front_ = made;
    front_->access = access_;
    routeBuiltIn();
}

void ApiServer::routeBuiltIn()
{
    const auto api = [this](const PageRequest& request, bool thisProgram, Reply reply) {
        answerApi(request, thisProgram, std::move(reply));
    };
    const OwnPageHandler replay = [this](const PageRequest& request, bool) { return handleReplay(request, false); };
    const OwnPageHandler events = [this](const PageRequest& request, bool) { return handleReplay(request, true); };
    for (const char* path : {"/api", "/api/"})
        routeEngine(QLatin1String(path), kApiArea, AreaRule::UseNoLoginList, api);
    for (const char* path : {"/ReplayAPI", "/ReplayAPI/"})
        routePage(QLatin1String(path), QString(), AreaRule::IgnoreNoLoginList, replay);
    for (const char* path : {"/ReplayEventsAPI", "/ReplayEventsAPI/"})
        routePage(QLatin1String(path), QString(), AreaRule::IgnoreNoLoginList, events);
}

ApiServer::~ApiServer()
{
    deleteFront();
}

void ApiServer::deleteFront()
{
    Front* front = std::exchange(front_, nullptr);
    if (!front)
        return;
    if (front->thread() != QThread::currentThread() && front->thread()->isRunning())
        QMetaObject::invokeMethod(front, [front] { delete front; }, Qt::BlockingQueuedConnection);
    else
        delete front;
}

HttpGate& ApiServer::gate()
{
    return *front_->gate;
}

LoginBackoff& ApiServer::loginBackoff()
{
    return front_->backoff;
}

void ApiServer::setAccess(const ApiAccess& access)
{
    access_ = access;
    Front* front = front_;
    QMetaObject::invokeMethod(
        front,
        [front, access] {
            front->access = access;
            if (front->listener)
                front->listener->setKeepsRoomForLogins(!access.password.isEmpty());
        },
        front->thread() == QThread::currentThread() ? Qt::DirectConnection : Qt::QueuedConnection);
}

bool ApiServer::start(const QString& host, quint16 port, QString* error)
{
    Front* front = front_;
    QString failure;
    quint16 listening = 0;
    const auto listen = [&] {
        const QHostAddress address = host.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(host);
        auto* listener = new ApiListener(&front->http);
        listener->setPeerAddressSource(peerAddressSource_);
        if (address.isNull())
            failure = QStringLiteral("Not an address: %1").arg(host);
        else if (!listener->start(address, port))
            failure = listener->startError();
        listener->setFindsOwnConnections(findsOwn_);
        if (failure.isEmpty()) {
            listener->setRefusal(closingAnswer(503, QStringLiteral("Too many connections.")));
            listener->setSendBufferBytes(ApiListener::kSendBufferBytes);
            listener->setKeepsRoomForThisComputer(true);
            listener->setKeepsRoomForLogins(!front->access.password.isEmpty());
            // The HTTP server takes a connection only once its first request
            // head is whole: one that never sends one costs the gate alone.
            listener->setOffersWhenReady(true);
            // The gate watches each connection before the HTTP server sees it.
            front->gate->attach(listener);
            front->http.bind(listener);
            if (!front->http.servers().contains(listener))
                failure = QStringLiteral("The HTTP server could not take over the listener.");
        }
        if (!failure.isEmpty()) {
            delete listener;
            front->listener = nullptr;
            return;
        }
        front->listener = listener;
        listening = listener->serverPort();
    };
    if (front->thread() == QThread::currentThread())
        listen();
    else
        QMetaObject::invokeMethod(front, listen, Qt::BlockingQueuedConnection);
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    port_ = listening;
    return true;
}

int ApiServer::connectionCount() const
{
    // Read across threads: a count of the moment.
    ApiListener* listener = front_->listener;
    return listener ? listener->connectionCount() : 0;
}

void ApiServer::routeEngine(const QString& path, const QString& area, AreaRule rule,
                            std::function<void(const PageRequest&, bool, Reply)> work)
{
    Front* front = front_;
    Route::Handler handler = [front, area, rule, work = std::move(work)](const QHttpServerRequest& request,
                                                                         QHttpServerResponder&& responder) {
        // A connection being dropped for its backlog of unsent answers gets
        // nothing, cheaply.
        if (!front->gate->mayAnswer()) {
            responder.write(QHttpServerResponder::StatusCode::ServiceUnavailable);
            return;
        }
        const bool own = front->isOwn(responder.socket());
        const QHostAddress client = front->clientOf(responder.socket(), request);
        const Front::Checked checked = front->check(accessRequestOf(request, own), client, area, rule);
        if (!checked.answered) {
            front->gate->closeLater(request, std::move(responder), checked.deferMs);
            return;
        }
        if (checked.verdict != AccessVerdict::Allowed) {
            const AccessVerdict verdict = checked.verdict;
            front->gate->answer(request, std::move(responder), [verdict] { return refusal(verdict); }, checked.deferMs);
            return;
        }
        // Only a whole request that passed the check reaches the GUI thread,
        // as a copy.
        const bool untrusted = untrustedBy(front->access, request.remoteAddress(), own);
        front->viaEngine(request, std::move(responder), untrusted, client, checked.deferMs,
                         [work, copy = PageRequest(request), own](Reply reply) { work(copy, own, std::move(reply)); });
    };
    QWriteLocker lock(&front->routesLock);
    if (!front->routes.contains(path))
        front->routes.insert(path, Route{area, rule, std::make_shared<const Route::Handler>(std::move(handler))});
}

void ApiServer::routePage(const QString& path, const QString& area, AreaRule rule, OwnPageHandler page)
{
    routeEngine(path, area, rule, [page = std::move(page)](const PageRequest& request, bool own, Reply reply) {
        reply.answer(page(request, own));
    });
}

void ApiServer::addPage(const QString& path, const QString& area, PageHandler handler)
{
    routePage(path, area, AreaRule::UseNoLoginList,
              [handler = std::move(handler)](const PageRequest& request, bool) { return handler(request); });
}

void ApiServer::addPage(const QString& path, const QString& area, CallerPageHandler handler)
{
    routePage(path, area, AreaRule::UseNoLoginList,
              [this, handler = std::move(handler)](const PageRequest& request, bool thisProgram) {
                  const PageCaller caller{plainAddress(request.remoteAddress()).toString(),
                                          untrustedPeer(request.remoteAddress(), thisProgram)};
                  return handler(request, caller);
              });
}

void ApiServer::addWebSocket(const QString& path, const QString& area, SocketHandler handler)
{
    webSocketHandlers_.insert(path, std::move(handler));
    Front* front = front_;
    {
        QWriteLocker lock(&front->routesLock);
        if (front->webSocketAreas.contains(path))
            return;
        front->webSocketAreas.insert(path, area);
    }
    const auto connectDrain = [front] {
        if (front->drainConnected)
            return;
        front->drainConnected = true;
        QObject::connect(&front->http, &QHttpServer::newWebSocketConnection, front, [front] { front->drainWebSockets(); });
    };
    QMetaObject::invokeMethod(front, connectDrain,
                              front->thread() == QThread::currentThread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection);

    // The HTTP server upgrades a request only when a route took it without
    // answering. The route answers a refusal (without its body) and plain
    // requests; the socket is checked once more when it arrives, since the
    // server hands over upgraded sockets whatever the route answered.
    Route::Handler route = [front, area](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        if (!front->gate->mayAnswer()) {
            responder.write(QHttpServerResponder::StatusCode::ServiceUnavailable);
            return;
        }
        if (!isWebSocketUpgrade(request)) {
            responder.write(QHttpServerResponder::StatusCode::NotFound);
            return;
        }
        // The gate refused a refused upgrade before the server saw it; this
        // is the second line.
        const AccessVerdict verdict
            = checkAccess(front->access, accessRequestOf(request, front->isOwn(responder.socket())), area);
        if (verdict != AccessVerdict::Allowed)
            responder.write(QHttpServerResponder::StatusCode(refusalOf(verdict).status));
    };
    QWriteLocker lock(&front->routesLock);
    if (!front->routes.contains(path))
        front->routes.insert(path, Route{area, AreaRule::UseNoLoginList, std::make_shared<const Route::Handler>(std::move(route))});
}

void ApiServer::socketTaken(const QString& path, WebSocketLink* link)
{
    const auto handler = webSocketHandlers_.constFind(path);
    if (handler == webSocketHandlers_.constEnd()) {
        link->abort();
        link->deleteLater();
        return;
    }
    (*handler)(link);
}

bool ApiServer::untrustedPeer(const QHostAddress& address, bool thisProgram) const
{
    return untrustedBy(access_, address, thisProgram);
}

void ApiServer::answerResult(const FunctionResult& result, Reply reply)
{
    if (!result.pending) {
        reply.answer(resultAnswer(result));
        return;
    }
    // Its work ends later (a snapshot's file written): the gate waits for
    // the answer, and the connection's next requests with it. (What waits
    // here does not hold what it waits for: that would keep it for ever.)
    result.pending->whenDone(this, [reply](const FunctionResult& done) { reply.answer(resultAnswer(done)); });
}

void ApiServer::answerApi(const PageRequest& request, bool thisProgram, Reply reply)
{
    bool hasFunction = false;
    FunctionCall call = functionCallFromQuery(request.url().query(QUrl::FullyEncoded), &hasFunction);
    if (!hasFunction) {
        // The readers of one moment share its document; the gate charges it
        // to them together. It is written off the GUI thread.
        stateDocument_.whenReady([reply](std::shared_ptr<const StateDocument> document) {
            reply.answer(QHttpServerResponse(kXmlText, document->bytes(), Status::Ok), true);
        });
        return;
    }
    call.peer = plainAddress(request.remoteAddress()).toString();
    call.untrustedPeer = untrustedPeer(request.remoteAddress(), thisProgram);
    if (!call.untrustedPeer) {
        answerResult(engine_.dispatch(call), std::move(reply));
        return;
    }
    // An untrusted caller's call of a heavy kind waits for its turn
    // (tolv::CallPacer), and its OpenPreset for the file to be read and
    // checked off the GUI thread (Engine::readPresetAhead), before it runs.
    CallPacer* pacer = engine_.area<CallPacer>();
    const CallPacer::Turn turn = pacer ? pacer->reserve(call) : CallPacer::Turn{};
    const bool readsAhead = !turn.refused
        && call.function.trimmed().compare(QLatin1String("OpenPreset"), Qt::CaseInsensitive) == 0
        && !engine_.presetFileToOpen(call.value, true).isEmpty();
    // A call refused its turn is dispatched now, and refused there.
    if (turn.refused || (turn.ticket == 0 && !readsAhead)) {
        answerResult(engine_.dispatch(call), std::move(reply));
        return;
    }
    // The call as it runs: with what was read ahead once that is done.
    auto held = std::make_shared<FunctionCall>(call);
    const EngineWork run = [this, held, ticket = turn.ticket, pacer](Reply later) {
        answerResult(ticket != 0 ? pacer->run(*held, ticket) : engine_.dispatch(*held), std::move(later));
    };
    // The wait runs from now, while the file is read; the answer waits for
    // both.
    Engine* engine = &engine_;
    const qint64 due = engine->clock()->now() + turn.waitMs;
    if (!readsAhead || !engine->readPresetAhead(call, [engine, held, reply, run, due](const FunctionCall& read) {
            *held = read;
            reply.after(due - engine->clock()->now(), run);
        }))
        reply.after(turn.waitMs, run);
}

QHttpServerResponse ApiServer::handle(const PageRequest& request, bool thisProgram)
{
    const QUrl url = request.url();
    bool hasFunction = false;
    FunctionCall call = functionCallFromQuery(url.query(QUrl::FullyEncoded), &hasFunction);
    if (hasFunction) {
        call.peer = plainAddress(request.remoteAddress()).toString();
        call.untrustedPeer = untrustedPeer(request.remoteAddress(), thisProgram);
        return resultAnswer(engine_.dispatch(call));
    }
    return QHttpServerResponse(kXmlText, stateDocument_.bytes(), Status::Ok);
}

QHttpServerResponse ApiServer::handleReplay(const PageRequest&, bool events)
{
    const QString document = events ? buildReplayEventsXml(engine_) : buildReplayXml(engine_);
    return QHttpServerResponse(kXmlText, document.toUtf8(), Status::Ok);
}

} // namespace tolv

#include "moc_apiserver.cpp"
