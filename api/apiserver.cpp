#include "api/apiserver.h"

#include "api/apilistener.h"
#include "api/apiquery.h"
#include "api/replayxml.h"
#include "api/statexml.h"
#include "engine/engine.h"

#include <QtHttpServer/QHttpServerRouterRule>
#include <QtWebSockets/QWebSocket>

namespace tolv {

namespace {

const QByteArray kPlainText = QByteArrayLiteral("text/plain; charset=utf-8");
const QByteArray kXmlText = QByteArrayLiteral("text/xml; charset=utf-8");
const QString kApiArea = QStringLiteral("API");

using Status = QHttpServerResponse::StatusCode;

AccessRequest accessRequestOf(const QHttpServerRequest& request)
{
    // Header names match without regard to case.
    return AccessRequest{request.remoteAddress(), request.value(QByteArrayLiteral("authorization")),
                         request.value(QByteArrayLiteral("host")), request.value(QByteArrayLiteral("origin")),
                         request.value(QByteArrayLiteral("sec-fetch-site"))};
}

AccessRequest accessRequestOf(const QWebSocket& socket)
{
    const QNetworkRequest& request = socket.request();
    return AccessRequest{socket.peerAddress(), request.rawHeader(QByteArrayLiteral("Authorization")),
                         request.rawHeader(QByteArrayLiteral("Host")), request.rawHeader(QByteArrayLiteral("Origin")),
                         request.rawHeader(QByteArrayLiteral("Sec-Fetch-Site"))};
}

std::optional<QHttpServerResponse> refusal(AccessVerdict verdict)
{
    const AccessRefusal refused = refusalOf(verdict);
    if (refused.status == 0)
        return std::nullopt;
    QHttpServerResponse response(kPlainText, refused.text.toUtf8(), Status(refused.status));
    if (refused.challenge)
        response.addHeader(QByteArrayLiteral("WWW-Authenticate"), authenticateChallenge());
    return response;
}

// The answer written instead of a page to a connection that is being
// dropped: nothing, cheaply.
QHttpServerResponse dropped()
{
    return QHttpServerResponse(Status::ServiceUnavailable);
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
{
    gate_.setBodyCheck([this](const http::RequestHead& head, const QHostAddress& peer) { return bodyVerdict(head, peer); });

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

    for (const char* path : {"/api", "/api/"}) {
        addRoute(QLatin1String(path), kApiArea, AreaRule::UseNoLoginList,
                 [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                     handle(request).write(std::move(responder));
                 });
    }
    for (const char* path : {"/ReplayAPI", "/ReplayAPI/"}) {
        addRoute(QLatin1String(path), QString(), AreaRule::IgnoreNoLoginList,
                 [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                     handleReplay(request, false).write(std::move(responder));
                 });
    }
    for (const char* path : {"/ReplayEventsAPI", "/ReplayEventsAPI/"}) {
        addRoute(QLatin1String(path), QString(), AreaRule::IgnoreNoLoginList,
                 [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                     handleReplay(request, true).write(std::move(responder));
                 });
    }
}

ApiServer::~ApiServer() = default;

void ApiServer::setAccess(const ApiAccess& access)
{
    access_ = access;
}

bool ApiServer::start(const QString& host, quint16 port, QString* error)
{
    const QHostAddress address = host.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(host);
    auto* listener = new ApiListener(&server_);
    QString failure;
    if (address.isNull())
        failure = QStringLiteral("Not an address: %1").arg(host);
    else if (!listener->start(address, port))
        failure = listener->startError();
    if (failure.isEmpty()) {
        listener->setRefusal(closingAnswer(503, QStringLiteral("Too many connections.")));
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
    addRoute(path, area, AreaRule::UseNoLoginList,
             [this, area, handler = std::move(handler)](const QHttpServerRequest& request,
                                                        QHttpServerResponder&& responder) {
                 if (!mayAnswer())
                     dropped().write(std::move(responder));
                 else if (auto refused = denied(request, area))
                     refused->write(std::move(responder));
                 else
                     handler(request).write(std::move(responder));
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
                 if (auto refused = denied(request, area))
                     responder.write(refused->statusCode());
             });
}

void ApiServer::drainWebSockets()
{
    while (server_.hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = server_.nextPendingWebSocketConnection();
        if (!socket)
            continue;
        const QString path = socket->requestUrl().path(QUrl::FullyDecoded);
        const auto handler = webSocketHandlers_.constFind(path);
        if (handler == webSocketHandlers_.constEnd()
            || checkAccess(access_, accessRequestOf(*socket), webSocketAreas_.value(path)) != AccessVerdict::Allowed) {
            socket->abort();
            continue;
        }
        (*handler)(socket.release());
    }
}

std::optional<QHttpServerResponse> ApiServer::denied(const QHttpServerRequest& request, const QString& area) const
{
    return refusal(checkAccess(access_, accessRequestOf(request), area, AreaRule::UseNoLoginList));
}

AccessVerdict ApiServer::bodyVerdict(const http::RequestHead& head, const QHostAddress& peer) const
{
    const AccessRequest request{peer, head.authorization, head.host, head.origin, head.secFetchSite};
    // A path no route takes gets the strictest check: the login, no exemption.
    const auto route = routes_.constFind(head.path());
    if (route == routes_.constEnd())
        return checkAccess(access_, request, QString(), AreaRule::IgnoreNoLoginList);
    return checkAccess(access_, request, route->area, route->rule);
}

QHttpServerResponse ApiServer::handle(const QHttpServerRequest& request)
{
    if (!mayAnswer())
        return dropped();
    if (auto refused = denied(request, kApiArea))
        return std::move(*refused);

    const QUrl url = request.url();
    bool hasFunction = false;
    FunctionCall call = functionCallFromQuery(url.query(QUrl::FullyEncoded), &hasFunction);
    if (hasFunction) {
        // Without a password a caller on the network is nobody in particular.
        call.untrustedPeer = access_.password.isEmpty() && !plainAddress(request.remoteAddress()).isLoopback();
        const FunctionResult result = engine_.dispatch(call);
        return QHttpServerResponse(kPlainText, result.message.toUtf8(), result.ok ? Status::Ok : Status::InternalServerError);
    }
    return QHttpServerResponse(kXmlText, buildStateXml(engine_).toUtf8(), Status::Ok);
}

QHttpServerResponse ApiServer::handleReplay(const QHttpServerRequest& request, bool events)
{
    if (!mayAnswer())
        return dropped();
    if (auto refused = refusal(checkAccess(access_, accessRequestOf(request), QString(), AreaRule::IgnoreNoLoginList)))
        return std::move(*refused);
    const QString document = events ? buildReplayEventsXml(engine_) : buildReplayXml(engine_);
    return QHttpServerResponse(kXmlText, document.toUtf8(), Status::Ok);
}

} // namespace tolv

#include "moc_apiserver.cpp"
