#include "api/apiserver.h"

#include "api/apilistener.h"
#include "api/apiquery.h"
#include "api/replayxml.h"
#include "api/statexml.h"
#include "engine/engine.h"

#include <QtCore/QRegularExpression>
#include <QtWebSockets/QWebSocket>

namespace tolv {

namespace {

const QByteArray kPlainText = QByteArrayLiteral("text/plain; charset=utf-8");
const QByteArray kXmlText = QByteArrayLiteral("text/xml; charset=utf-8");
const QString kApiArea = QStringLiteral("API");

using Status = QHttpServerResponse::StatusCode;

// The router compiles each path into an anchored regular expression;
// escaping makes it match the path exactly, with case.
QString exactPath(const QString& path)
{
    return QRegularExpression::escape(path);
}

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

    const auto methods = QHttpServerRequest::Method::AnyKnown;
    const auto api = [this](const QHttpServerRequest& request) { return handle(request); };
    const auto replay = [this](const QHttpServerRequest& request) { return handleReplay(request, false); };
    const auto events = [this](const QHttpServerRequest& request) { return handleReplay(request, true); };
    for (const char* path : {"/api", "/api/"}) {
        routeAreas_.insert(QLatin1String(path), RouteArea{kApiArea, AreaRule::UseNoLoginList});
        server_.route(exactPath(QLatin1String(path)), methods, api);
    }
    for (const char* path : {"/ReplayAPI", "/ReplayAPI/", "/ReplayEventsAPI", "/ReplayEventsAPI/"}) {
        routeAreas_.insert(QLatin1String(path), RouteArea{QString(), AreaRule::IgnoreNoLoginList});
        if (QByteArrayView(path).startsWith("/ReplayEvents"))
            server_.route(exactPath(QLatin1String(path)), methods, events);
        else
            server_.route(exactPath(QLatin1String(path)), methods, replay);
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

void ApiServer::addPage(const QString& path, const QString& area, PageHandler handler)
{
    if (!routeAreas_.contains(path))
        routeAreas_.insert(path, RouteArea{area, AreaRule::UseNoLoginList});
    server_.route(exactPath(path), QHttpServerRequest::Method::AnyKnown,
                  [this, area, handler = std::move(handler)](const QHttpServerRequest& request) {
                      if (!mayAnswer())
                          return dropped();
                      if (auto refused = denied(request, area))
                          return std::move(*refused);
                      return handler(request);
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
    if (!routeAreas_.contains(path))
        routeAreas_.insert(path, RouteArea{area, AreaRule::UseNoLoginList});

    // The HTTP server upgrades a request only when a route took it without
    // answering. The route answers a refusal (without its body) and plain
    // requests; the socket is checked once more when it arrives, since the
    // server hands over upgraded sockets whatever the route answered.
    server_.route(exactPath(path), QHttpServerRequest::Method::AnyKnown,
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
    const RouteArea route = routeAreas_.value(head.path(), RouteArea{QString(), AreaRule::IgnoreNoLoginList});
    return checkAccess(access_, request, route.area, route.rule);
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
