#include "api/apiserver.h"

#include "api/apilistener.h"
#include "api/apiquery.h"
#include "api/callpacer.h"
#include "api/replayxml.h"
#include "api/statecache.h"
#include "api/websocketguard.h"
#include "engine/engine.h"

#include <QtHttpServer/QHttpServerRouterRule>
#include <QtWebSockets/QWebSocket>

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

} // namespace

ApiServer::ApiServer(Engine& engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , gate_(engine.clock())
    , backoff_(engine.clock())
    , stateDocument_(SharedStateDocument::of(engine))
{
    gate_.setHeadCheck([this](const http::RequestHead& head, const QHostAddress& peer, const QHostAddress& client) {
        return headVerdict(head, peer, client);
    });
    // The state document of a moment is one for all its readers.
    gate_.setSharedBodies([this](const QByteArray& body) { return body.constData() == stateDocument_.heldBytes().constData(); });

    // One rule finds a request's route by its path, exactly and with case:
    // the server's router would try each route's pattern in turn, which cost
    // a request to a page added late more than the page itself.
    server_.route<TableRule>(
        QStringLiteral(".*"), QHttpServerRequest::Method::AnyKnown,
        [this](const QString& path) { return routes_.contains(path); },
        [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            // Held while it runs, should it add a route.
            const std::shared_ptr<const RouteHandler> handler = routes_.value(request.url().path()).handler;
            if (handler)
                (*handler)(request, std::move(responder));
        });

    const OwnPageHandler api = [this](const QHttpServerRequest& request, bool thisProgram) {
        return handle(request, thisProgram);
    };
    const HoldingPage holdsCalls = [this](const QHttpServerRequest& request, bool thisProgram,
                                          QHttpServerResponder& responder) {
        return answerInTurn(request, thisProgram, responder);
    };
    const OwnPageHandler replay = [this](const QHttpServerRequest& request, bool) {
        return handleReplay(request, false);
    };
    const OwnPageHandler events = [this](const QHttpServerRequest& request, bool) {
        return handleReplay(request, true);
    };
    for (const char* path : {"/api", "/api/"})
        routePage(QLatin1String(path), kApiArea, AreaRule::UseNoLoginList, api, holdsCalls);
    for (const char* path : {"/ReplayAPI", "/ReplayAPI/"})
        routePage(QLatin1String(path), QString(), AreaRule::IgnoreNoLoginList, replay);
    for (const char* path : {"/ReplayEventsAPI", "/ReplayEventsAPI/"})
        routePage(QLatin1String(path), QString(), AreaRule::IgnoreNoLoginList, events);
}

ApiServer::~ApiServer() = default;

void ApiServer::setAccess(const ApiAccess& access)
{
    access_ = access;
    if (listener_)
        listener_->setKeepsRoomForLogins(!access_.password.isEmpty());
}

bool ApiServer::start(const QString& host, quint16 port, QString* error)
{
    const QHostAddress address = host.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(host);
    auto* listener = new ApiListener(&server_);
    listener->setPeerAddressSource(peerAddressSource_);
    QString failure;
    if (address.isNull())
        failure = QStringLiteral("Not an address: %1").arg(host);
    else if (!listener->start(address, port))
        failure = listener->startError();
    listener->setFindsOwnConnections(findsOwn_);
    if (failure.isEmpty()) {
        listener->setRefusal(closingAnswer(503, QStringLiteral("Too many connections.")));
        listener->setSendBufferBytes(ApiListener::kSendBufferBytes);
        listener->setKeepsRoomForThisComputer(true);
        listener->setKeepsRoomForLogins(!access_.password.isEmpty());
        // The gate watches each connection before the HTTP server sees it.
        gate_.attach(listener);
        server_.bind(listener);
        if (!server_.servers().contains(listener))
            failure = QStringLiteral("The HTTP server could not take over the listener.");
    }
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        delete listener;
        listener_ = nullptr;
        return false;
    }
    listener_ = listener;
    port_ = listener->serverPort();
    return true;
}

int ApiServer::connectionCount() const
{
    return listener_ ? listener_->connectionCount() : 0;
}

void ApiServer::addRoute(const QString& path, const QString& area, AreaRule rule, RouteHandler handler)
{
    if (!routes_.contains(path))
        routes_.insert(path, Route{area, rule, std::make_shared<const RouteHandler>(std::move(handler))});
}

void ApiServer::addPage(const QString& path, const QString& area, PageHandler handler)
{
    routePage(path, area, AreaRule::UseNoLoginList,
              [handler = std::move(handler)](const QHttpServerRequest& request, bool) { return handler(request); });
}

void ApiServer::addPage(const QString& path, const QString& area, CallerPageHandler handler)
{
    routePage(path, area, AreaRule::UseNoLoginList,
              [this, handler = std::move(handler)](const QHttpServerRequest& request, bool thisProgram) {
                  const PageCaller caller{plainAddress(request.remoteAddress()).toString(),
                                          untrustedPeer(request.remoteAddress(), thisProgram)};
                  return handler(request, caller);
              });
}

QHostAddress ApiServer::clientOf(const QTcpSocket* socket, const QHttpServerRequest& request) const
{
    const QHostAddress client = listener_ && socket ? listener_->peerOf(socket) : QHostAddress();
    return client.isNull() ? request.remoteAddress() : client;
}

bool ApiServer::isOwn(const QTcpSocket* socket) const
{
    return listener_ && socket && listener_->isOwnConnection(socket);
}

void ApiServer::routePage(const QString& path, const QString& area, AreaRule rule, OwnPageHandler page,
                          HoldingPage holds)
{
    addRoute(path, area, rule,
             [this, area, rule, page = std::move(page), holds = std::move(holds)](const QHttpServerRequest& request,
                                                                                 QHttpServerResponder&& responder) {
                 // A connection being dropped for its backlog of unsent
                 // answers gets nothing, cheaply.
                 if (!mayAnswer()) {
                     responder.write(QHttpServerResponder::StatusCode::ServiceUnavailable);
                     return;
                 }
                 const bool own = isOwn(responder.socket());
                 const Checked checked = check(accessRequestOf(request, own), clientOf(responder.socket(), request), area, rule);
                 const AccessVerdict verdict = checked.verdict;
                 if (verdict == AccessVerdict::Allowed && checked.deferMs == 0 && holds
                     && holds(request, own, responder))
                     return;
                 if (!checked.answered) {
                     gate_.closeLater(request, std::move(responder), checked.deferMs);
                     return;
                 }
                 gate_.answer(
                     request, std::move(responder),
                     [verdict, &request, page, own] {
                         return verdict == AccessVerdict::Allowed ? page(request, own) : refusal(verdict);
                     },
                     checked.deferMs);
             });
}

void ApiServer::addWebSocket(const QString& path, const QString& area, SocketHandler handler)
{
    if (!drainConnected_) {
        drainConnected_ = true;
        connect(&server_, &QHttpServer::newWebSocketConnection, this, &ApiServer::drainWebSockets);
    }
    webSocketHandlers_.insert(path, std::move(handler));
    if (webSocketAreas_.contains(path))
        return;
    webSocketAreas_.insert(path, area);

    // The HTTP server upgrades a request only when a route took it without
    // answering. The route answers a refusal (without its body) and plain
    // requests; the socket is checked once more when it arrives, since the
    // server hands over upgraded sockets whatever the route answered.
    addRoute(path, area, AreaRule::UseNoLoginList,
             [this, area](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                 if (!mayAnswer()) {
                     responder.write(QHttpServerResponder::StatusCode::ServiceUnavailable);
                     return;
                 }
                 if (!isWebSocketUpgrade(request)) {
                     responder.write(QHttpServerResponder::StatusCode::NotFound);
                     return;
                 }
                 // The gate refused a refused upgrade before the server saw
                 // it; this is the second line.
                 const AccessVerdict verdict
                     = checkAccess(access_, accessRequestOf(request, isOwn(responder.socket())), area);
                 if (verdict != AccessVerdict::Allowed)
                     responder.write(QHttpServerResponder::StatusCode(refusalOf(verdict).status));
             });
}

void ApiServer::drainWebSockets()
{
    while (server_.hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = server_.nextPendingWebSocketConnection();
        if (!socket)
            continue;
        if (listener_)
            takeOverUpgraded(*listener_, *socket);
        // The connection it took over is its child now.
        const bool own = isOwn(socket->findChild<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly));
        const QString path = socket->requestUrl().path(QUrl::FullyDecoded);
        const auto handler = webSocketHandlers_.constFind(path);
        if (handler == webSocketHandlers_.constEnd()
            || checkAccess(access_, accessRequestOf(*socket, own), webSocketAreas_.value(path))
                   != AccessVerdict::Allowed) {
            socket->abort();
            continue;
        }
        (*handler)(socket.release());
    }
}

ApiServer::Checked ApiServer::check(const AccessRequest& request, const QHostAddress& client, const QString& area,
                                    AreaRule rule)
{
    const AccessVerdict verdict = checkAccess(access_, request, area, rule);
    switch (loginOf(access_, request.authorization)) {
    case Login::None:
        return {verdict, 0};
    case Login::Wrong: {
        // A wrong login that was not needed (the area or a loopback client
        // goes without) guesses nothing.
        if (verdict != AccessVerdict::LoginRequired)
            return {verdict, 0};
        Checked checked{verdict, 0};
        checked.deferMs = backoff_.failed(client, &checked.answered);
        return checked;
    }
    case Login::Right:
        return {verdict, backoff_.succeeded(client)};
    }
    return {verdict, 0};
}

HttpGate::HeadAnswer ApiServer::headVerdict(const http::RequestHead& head, const QHostAddress& peer,
                                            const QHostAddress& client)
{
    const Login login = loginOf(access_, head.authorization);
    // A connection that shows the password counts as its caller's
    // (ApiListener::trust).
    const bool trusted = login == Login::Right && !access_.password.isEmpty();
    if (!head.hasBody() && !head.upgrade)
        return {AccessVerdict::Allowed, 0, true, trusted};
    const AccessRequest request{peer, head.authorization, head.host, head.origin, head.secFetchSite};
    // A path no route takes gets the strictest check: the login, no exemption.
    const auto route = routes_.constFind(head.path());
    const AccessVerdict verdict = route == routes_.constEnd()
                                      ? checkAccess(access_, request, QString(), AreaRule::IgnoreNoLoginList)
                                      : checkAccess(access_, request, route->area, route->rule);
    if (verdict == AccessVerdict::LoginRequired && login == Login::Wrong) {
        HttpGate::HeadAnswer answer{verdict, 0};
        answer.deferMs = backoff_.failed(client, &answer.answered);
        return answer;
    }
    if (verdict == AccessVerdict::Allowed && login == Login::Right && head.upgrade && backoff_.holdsBack(client)) {
        // An upgrade cannot wait for its turn: while the address is held
        // back, its WebSockets wait for a page login to go through first.
        return {AccessVerdict::LoginRequired, backoff_.wait(client), true, trusted};
    }
    // A right login with a body is judged (and its answer deferred) by its
    // route, once the body is in.
    return {verdict, 0, true, trusted};
}

bool ApiServer::untrustedPeer(const QHostAddress& address, bool thisProgram) const
{
    // Without a password a caller on the network is nobody in particular,
    // and so is whoever made the program itself call.
    return access_.password.isEmpty() && (thisProgram || !plainAddress(address).isLoopback());
}

namespace {

QHttpServerResponse resultAnswer(const FunctionResult& result)
{
    return QHttpServerResponse(kPlainText, result.message.toUtf8(), result.ok ? Status::Ok : Status::InternalServerError);
}

} // namespace

QHttpServerResponse ApiServer::callAnswer(const FunctionResult& result)
{
    if (!result.pending)
        return resultAnswer(result);
    // Its work ends later (a snapshot's file written): the gate waits for
    // the answer, and the connection's next requests with it.
    // (The answer held here does not hold what it waits for: that would
    // keep it for ever.)
    auto answer = std::make_shared<FunctionResult>(result);
    answer->pending.reset();
    const HttpGate::Ready ready = gate_.answerLater([answer] { return resultAnswer(*answer); });
    result.pending->whenDone(this, [answer, ready](const FunctionResult& done) {
        *answer = done;
        ready(0);
    });
    return resultAnswer(result);
}

bool ApiServer::answerInTurn(const QHttpServerRequest& request, bool thisProgram, QHttpServerResponder& responder)
{
    if (!untrustedPeer(request.remoteAddress(), thisProgram))
        return false;
    bool hasFunction = false;
    FunctionCall call = functionCallFromQuery(request.url().query(QUrl::FullyEncoded), &hasFunction);
    if (!hasFunction)
        return false;
    call.peer = plainAddress(request.remoteAddress()).toString();
    call.untrustedPeer = true;
    CallPacer* pacer = engine_.area<CallPacer>();
    const CallPacer::Turn turn = pacer ? pacer->reserve(call) : CallPacer::Turn{};
    // A call refused its turn is dispatched now, and refused there.
    if (turn.refused)
        return false;
    const bool readsAhead = call.function.trimmed().compare(QLatin1String("OpenPreset"), Qt::CaseInsensitive) == 0
        && !engine_.presetFileToOpen(call.value, true).isEmpty();
    if (turn.ticket == 0 && !readsAhead)
        return false;
    // The call as it runs: with what was read ahead once that is done.
    auto held = std::make_shared<FunctionCall>(call);
    const HttpGate::Ready ready = gate_.answerWhenReady(
        request, std::move(responder),
        [this, held, ticket = turn.ticket, pacer] {
            return callAnswer(ticket != 0 ? pacer->run(*held, ticket) : engine_.dispatch(*held));
        });
    // The wait runs from now, while the file is read; the answer waits for
    // both.
    Engine* engine = &engine_;
    const qint64 due = engine->clock()->now() + turn.waitMs;
    if (!readsAhead || !engine->readPresetAhead(call, [engine, held, ready, due](const FunctionCall& read) {
            *held = read;
            ready(std::max<qint64>(0, due - engine->clock()->now()));
        }))
        ready(turn.waitMs);
    return true;
}

QHttpServerResponse ApiServer::handle(const QHttpServerRequest& request, bool thisProgram)
{
    const QUrl url = request.url();
    bool hasFunction = false;
    FunctionCall call = functionCallFromQuery(url.query(QUrl::FullyEncoded), &hasFunction);
    if (hasFunction) {
        call.peer = plainAddress(request.remoteAddress()).toString();
        call.untrustedPeer = untrustedPeer(request.remoteAddress(), thisProgram);
        return callAnswer(engine_.dispatch(call));
    }
    // The readers of one moment share its document; the gate charges it to
    // them together (HttpGate::setSharedBodies).
    return QHttpServerResponse(kXmlText, stateDocument_.bytes(), Status::Ok);
}

QHttpServerResponse ApiServer::handleReplay(const QHttpServerRequest& request, bool events)
{
    const QString document = events ? buildReplayEventsXml(engine_) : buildReplayXml(engine_);
    return QHttpServerResponse(kXmlText, document.toUtf8(), Status::Ok);
}

} // namespace tolv

#include "moc_apiserver.cpp"
