#include "livepen/web/livepenweb.h"

#include "api/gate/apiquery.h"
#include "api/apiserver.h"
#include "api/gate/networkshares.h"
#include "api/gate/websocketlink.h"
#include "control/web/webcontroller.h"
#include "engine/engine.h"
#include "i18n/languages.h"
#include "livepen/document.h"
#include "livepen/livepenarea.h"
#include "livepen/model.h"
#include "platform/textcut.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMutexLocker>
#include <QtCore/QThreadPool>
#include <QtCore/QUrlQuery>
#include <QtGui/QPainter>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponse>

#include <cmath>

namespace tolv::control {

namespace {

constexpr char kContext[] = "WebController";
const QString kPageName = QStringLiteral("Telestrator");
const QByteArray kText = QByteArrayLiteral("text/plain; charset=utf-8");
const QByteArray kHtml = QByteArrayLiteral("text/html; charset=utf-8");
constexpr qint64 kForgetAfter = 30000; // ms without a frame request before an entry goes
constexpr qint64 kEncodeWithin = 3000; // ms after a frame request during which pictures are encoded
QByteArray html(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

bool isLivePen(const Engine& engine, const QUuid& key)
{
    const InputItem* item = key.isNull() ? nullptr : engine.input(key);
    return item && item->type == InputType::LivePen;
}

// The live pen input a request means: the query's "key", else its "input"
// resolved like the API's inputs; null unless that is a live pen input.
QUuid keyFromUrl(const Engine& engine, const QUrl& url)
{
    const QUrlQuery query(url);
    QUuid key = WebController::keyOf(query.queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded));
    if (key.isNull() && query.hasQueryItem(QStringLiteral("input")))
        key = engine.resolveInput(query.queryItemValue(QStringLiteral("input"), QUrl::FullyDecoded));
    return isLivePen(engine, key) ? key : QUuid();
}

QHttpServerResponse pageResponse(const QByteArray& contentType, QByteArray body,
                                 QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok)
{
    QHttpServerResponse response(contentType, std::move(body), status);
    response.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store"));
    response.setHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
    return response;
}

QList<QUuid> livePenInputs(const Engine& engine)
{
    QList<QUuid> keys;
    for (const InputItem& item : engine.state().inputs) {
        if (item.type == InputType::LivePen)
            keys.append(item.key);
    }
    return keys;
}

double outputAspect(const Engine& engine)
{
    const QSize size = engine.settings().display.outputSize;
    return size.height() < 1 ? 16.0 / 9.0 : double(size.width()) / size.height();
}

QString brandLetter()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Z") : name.left(1).toUpper();
}

double finiteOr(const QJsonValue& value, double fallback)
{
    const double number = value.toDouble(fallback);
    return std::isfinite(number) ? number : fallback;
}

// A number rounded to `decimals` places (halves away from zero) as JSON
// writes it at its shortest: no trailing zeros, no point for a whole number.
// Made by hand, as a push tick writes tens of thousands.
void appendRounded(QByteArray& out, double value, int decimals)
{
    static constexpr qint64 kScales[] = {1, 10, 100, 1000, 10000};
    const qint64 scale = kScales[decimals];
    qint64 n = std::llround(value * double(scale));
    // Written from the end: the fraction's digits less its trailing zeros,
    // the point, the whole part, the sign.
    char text[32];
    char* p = text + sizeof(text);
    const bool negative = n < 0;
    if (negative)
        n = -n;
    qint64 fraction = n % scale;
    qint64 whole = n / scale;
    if (fraction != 0) {
        int places = decimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        for (; places > 0; --places) {
            *--p = char('0' + fraction % 10);
            fraction /= 10;
        }
        *--p = '.';
    }
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative)
        *--p = '-';
    out.append(p, text + sizeof(text) - p);
}

// A JSON string of text: quotes, backslashes and control characters escaped.
void appendString(QByteArray& out, const QString& text)
{
    out += '"';
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (uchar(c) < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[uchar(c) >> 4];
            out += "0123456789abcdef"[uchar(c) & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// One stroke from point `from` as a JSON object (compact, keys in the
// order QJsonDocument writes them).
QByteArray strokeJson(const livepen::Stroke& stroke, qsizetype from, const QString& sid, qint64 now)
{
    const auto truth = [](bool value) { return value ? QByteArrayLiteral("true") : QByteArrayLiteral("false"); };
    QByteArray out;
    out.reserve(160 + 24 * (stroke.points.size() - from));
    out += "{\"c\":\"" + stroke.colour.name(QColor::HexArgb).toLatin1() + "\",\"f\":" + truth(stroke.finished);
    if (from > 0)
        out += ",\"from\":" + QByteArray::number(from);
    out += ",\"id\":" + QByteArray::number(stroke.id) + ",\"o\":";
    appendRounded(out, livepen::strokeOpacity(stroke, now), 3);
    out += ",\"pr\":" + truth(stroke.pressure) + ",\"pts\":[";
    for (qsizetype i = from; i < stroke.points.size(); ++i) {
        const livepen::Point& p = stroke.points[i];
        if (i > from)
            out += ',';
        appendRounded(out, p.x, 4);
        out += ',';
        appendRounded(out, p.y, 4);
        out += ',';
        appendRounded(out, p.pressure, 3);
    }
    out += ']';
    if (!sid.isEmpty()) {
        out += ",\"sid\":";
        appendString(out, sid);
    }
    out += ",\"sm\":" + truth(stroke.smoothing) + ",\"tool\":";
    appendString(out, livepen::toolName(stroke.tool));
    out += ",\"w\":" + QByteArray::number(double(stroke.width), 'g', QLocale::FloatingPointShortest) + '}';
    return out;
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Encodes picture at width into the store's entry of key; runs on the pool.
void encodeInto(const std::shared_ptr<LivePenWeb::Store>& store, const QUuid& key, int width, const QImage& picture,
                qint64 pictureKey)
{
    const QByteArray jpeg = LivePenWeb::encodeJpeg(picture, width);
    const QMutexLocker lock(&store->mutex);
    LivePenWeb::Store::Frame& frame = store->frames[key];
    frame.key = key;
    frame.jpeg = jpeg;
    frame.cacheKey = pictureKey;
    frame.encoding = false;
}

// Ends a page's open stroke; whether that changed the drawing (a stroke of
// it finished; an eraser's drag ends with nothing to show).
bool endStroke(livepen::Document& doc, quint32 id, qint64 now)
{
    const bool stroke = doc.indexOf(id) >= 0;
    const quint64 revision = doc.revision;
    doc.end(id, now);
    return stroke && doc.revision != revision;
}

} // namespace

LivePenWeb::LivePenWeb(ApiServer& server, QObject* parent)
    : QObject(parent), store(std::make_shared<Store>()), server_(server), engine_(server.engine())
{
    const auto pageRoute = [this](const PageRequest& request) {
        QUuid key = keyFromUrl(engine_, request.url());
        if (key.isNull()) {
            const QList<QUuid> inputs = livePenInputs(engine_);
            if (inputs.size() == 1 && !QUrlQuery(request.url()).hasQueryItem(QStringLiteral("key")))
                key = inputs.first();
        }
        return pageResponse(kHtml, key.isNull() ? listPage(engine_) : drawingPage(engine_, key));
    };
    for (const char* path : {"/livepen", "/livepen/", "/telestrator", "/telestrator/"})
        server_.addPage(QString::fromLatin1(path), kPageName, pageRoute);
    server_.addPage(QStringLiteral("/livepen/app.js"), kPageName, [](const PageRequest&) {
        return pageResponse(QByteArrayLiteral("text/javascript; charset=utf-8"),
                            WebController::resource(QStringLiteral("livepen.js")));
    });
    server_.addPage(QStringLiteral("/livepen/style.css"), kPageName, [](const PageRequest&) {
        return pageResponse(QByteArrayLiteral("text/css; charset=utf-8"),
                            WebController::resource(QStringLiteral("livepen.css")));
    });
    server_.addPage(QStringLiteral("/livepen/frame.jpg"), kPageName, [this](const PageRequest& request) {
        const QUuid key = keyFromUrl(engine_, request.url());
        if (key.isNull())
            return pageResponse(kText, QByteArrayLiteral("Not found"), QHttpServerResponse::StatusCode::NotFound);
        bool widthRead = false;
        const int width = QUrlQuery(request.url()).queryItemValue(QStringLiteral("w")).toInt(&widthRead);
        QByteArray jpeg;
        {
            const QMutexLocker lock(&store->mutex);
            Store::Frame& frame = store->frames[key];
            frame.key = key;
            frame.lastRequest = QDateTime::currentMSecsSinceEpoch();
            if (widthRead)
                frame.width = std::clamp(width, 320, 1920);
            jpeg = frame.jpeg;
        }
        if (jpeg.isEmpty())
            return pageResponse(kText, QByteArray(), QHttpServerResponse::StatusCode::NoContent);
        return pageResponse(QByteArrayLiteral("image/jpeg"), std::move(jpeg));
    });
    server_.addWebSocket(QStringLiteral("/livepen/ws"), kPageName, [this](WebSocketLink* socket) { accept(socket); });

    pushTimer_.setObjectName(QStringLiteral("livePenPush"));
    pushTimer_.setInterval(40);
    connect(&pushTimer_, &QTimer::timeout, this, &LivePenWeb::push);
    jpegTimer_.setObjectName(QStringLiteral("livePenJpeg"));
    jpegTimer_.setInterval(150);
    connect(&jpegTimer_, &QTimer::timeout, this, &LivePenWeb::makeJpegs);
    jpegTimer_.start();
    connect(&engine_, &Engine::inputsChanged, this, &LivePenWeb::checkInputs);
}

LivePenWeb::~LivePenWeb()
{
    const QList<int> ids = clients_.keys();
    for (int id : ids)
        drop(id, QString());
}

QByteArray LivePenWeb::latestJpeg(const QUuid& input) const
{
    const QMutexLocker lock(&store->mutex);
    const auto it = store->frames.constFind(input);
    return it == store->frames.constEnd() ? QByteArray() : it->jpeg;
}

// --- pages ------------------------------------------------------------------

QByteArray LivePenWeb::drawingPage(const Engine& engine, const QUuid& key)
{
    QByteArray text = WebController::resource(QStringLiteral("livepen.html"));
    const InputItem* item = engine.input(key);
    const QString title = item ? QStringLiteral("%1 %2").arg(engine.numberOf(key)).arg(item->title) : QString();
    // The title goes in last, so no marker in an input's title is filled.
    text.replace("{{KEY}}", keyText(key).toLatin1());
    text.replace("{{NAME}}", html(livepen::displayName()));
    text.replace("{{ASPECT}}", QByteArray::number(outputAspect(engine), 'g', 6));
    text.replace("{{TITLE}}", html(title));
    return text;
}

QByteArray LivePenWeb::listPage(const Engine& engine)
{
    const QString display = livepen::displayName();
    const QByteArray name = html(display);
    QByteArray body;
    for (const QUuid& key : livePenInputs(engine)) {
        body += "<a class=\"pick\" href=\"/livepen/?key=" + keyText(key).toLatin1() + "\"><b>"
                + QByteArray::number(engine.numberOf(key)) + "</b> " + html(engine.input(key)->title) + "</a>\n";
    }
    if (body.isEmpty()) {
        const QString empty = QCoreApplication::translate(
            kContext, "%1 입력이 없습니다. ZEVO에서 입력 추가 > %1을(를) 먼저 추가하세요.");
        body = "<p class=\"empty\">" + html(QString(empty).replace(QLatin1String("%1"), display)) + "</p>\n";
    }
    QByteArray page = "<!DOCTYPE html>\n<html lang=\"" + html(i18n::currentBcp47())
                      + "\">\n<head>\n<meta charset=\"utf-8\">\n"
                        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
                      + name + "</title>\n<link rel=\"stylesheet\" href=\"/livepen/style.css\">\n</head>\n"
                      + "<body class=\"list\">\n<header class=\"brand\"><span class=\"mark\">" + html(brandLetter())
                      + "</span>" + name + "</header>\n<main>\n<h1>"
                      + html(QCoreApplication::translate(kContext, "그릴 입력을 고르세요")) + "</h1>\n" + body
                      + "</main>\n</body>\n</html>\n";
    return page;
}

// --- the picture store --------------------------------------------------------

QByteArray LivePenWeb::encodeJpeg(const QImage& picture, int width)
{
    const int w = std::max(1, width);
    const int h = std::max(1, int(std::lround(double(w) * picture.height() / std::max(picture.width(), 1))));
    QImage frame(w, h, QImage::Format_RGB32);
    frame.fill(Qt::black);
    {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, w, h), picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    frame.save(&buffer, "JPEG", 72);
    return bytes;
}

void LivePenWeb::makeJpegs()
{
    if (!backgroundProvider)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<QPair<QUuid, int>> jobs;
    {
        const QMutexLocker lock(&store->mutex);
        for (auto it = store->frames.begin(); it != store->frames.end();) {
            const qint64 age = now - it->lastRequest;
            if (age > kForgetAfter) {
                it = store->frames.erase(it);
                continue;
            }
            if (age < kEncodeWithin && !it->encoding)
                jobs.append({it.key(), it->width});
            ++it;
        }
    }
    for (const auto& [key, width] : std::as_const(jobs)) {
        const QImage picture = backgroundProvider(key);
        const qint64 pictureKey = picture.isNull() ? 0 : picture.cacheKey();
        const QMutexLocker lock(&store->mutex);
        Store::Frame& frame = store->frames[key];
        frame.key = key;
        if (picture.isNull()) {
            frame.jpeg.clear();
            frame.cacheKey = 0;
        } else if (pictureKey != frame.cacheKey || frame.jpeg.isEmpty()) {
            frame.encoding = true;
            QThreadPool::globalInstance()->start(
                [shared = store, key = key, width = width, picture, pictureKey] {
                    encodeInto(shared, key, width, picture, pictureKey);
                });
        }
    }
}

// --- the WebSocket ------------------------------------------------------------

QHostAddress LivePenWeb::peerOf(const WebSocketLink& socket) const
{
    return plainAddress(peerOf_ ? peerOf_(socket) : socket.peerAddress());
}

int LivePenWeb::addClient(const QUuid& key, WebSocketLink* socket, const QString& peer)
{
    const int id = nextClient_++;
    Client client;
    client.socket = socket;
    client.key = key;
    client.prefix = QStringLiteral("web%1:").arg(id);
    client.peer = socket ? peerOf(*socket).toString() : peer;
    client.joinedAt = engine_.clock()->now();
    clients_.insert(id, client);
    return id;
}

void LivePenWeb::drew(Client& client, quint32 strokeId, bool erased)
{
    const qint64 now = engine_.clock()->now();
    client.drewAt = now;
    client.marks.insert(strokeId, Client::Mark{now, erased});
}

void LivePenWeb::erasedBy(Client& client, const livepen::Document& doc, quint32 eraserId)
{
    const auto eraser = doc.erasers.constFind(eraserId);
    if (eraser == doc.erasers.cend())
        return;
    // What it took of the page's own strokes keeps no place: those strokes
    // no longer stay.
    for (const livepen::Document::Placed& placed : eraser->action.strokes) {
        const auto mark = client.marks.constFind(placed.stroke.id);
        if (!placed.stroke.source.startsWith(client.prefix) && (mark == client.marks.cend() || !mark->erased))
            drew(client, placed.stroke.id, true);
    }
}

bool LivePenWeb::drawing(Client& client, qint64 now) const
{
    const livepen::Runtime* runtime = livepen::runtimeOf(engine_);
    const std::shared_ptr<livepen::Document> doc = runtime ? runtime->find(client.key) : nullptr;
    bool stays = false;
    for (auto it = client.marks.begin(); it != client.marks.end();) {
        if (now - it->at >= kDrawingMs) {
            it = client.marks.erase(it);
            continue;
        }
        const bool there = doc && doc->indexOf(it.key()) >= 0;
        stays = stays || there != it->erased;
        ++it;
    }
    return stays;
}

bool LivePenWeb::makeRoomFor(const QHostAddress& peer)
{
    // This computer's pages have places of their own.
    if (peer.isLoopback())
        return true;
    const QString address = clientNetwork(peer).toString();
    const qint64 now = engine_.clock()->now();
    // Per address (an IPv6 address's /64) of the network: its sockets and
    // its newest (the highest id).
    struct Held {
        int count = 0;
        int newest = 0;
    };
    QHash<QString, Held> held;
    int network = 0;
    for (auto it = clients_.cbegin(); it != clients_.cend(); ++it) {
        const QHostAddress at(it->peer);
        if (at.isLoopback())
            continue;
        Held& h = held[clientNetwork(at).toString()];
        ++h.count;
        h.newest = it.key();
        ++network;
    }
    const int mine = held.value(address).count;
    if (mine >= kMaxClientsPerPeer)
        return false;
    if (network < kMaxClients)
        return true;
    // Of the sockets of the network that may go, the one idle longest (of
    // two idle as long, the one that came first); 0 for none.
    const auto idlest = [this](const auto& mayGo) {
        int found = 0;
        qint64 since = 0;
        for (auto it = clients_.begin(); it != clients_.end(); ++it) {
            const QHostAddress at(it->peer);
            if (at.isLoopback() || !mayGo(*it, clientNetwork(at).toString()))
                continue;
            const qint64 idle = it->drewAt >= 0 ? it->drewAt : it->joinedAt;
            if (found == 0 || idle < since) {
                found = it.key();
                since = idle;
            }
        }
        return found;
    };
    // The address holding most; of two holding as many, the one that came
    // last, so that the pages that were there first stay.
    QString most;
    const Held* mostHeld = nullptr;
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        if (!mostHeld || it->count > mostHeld->count || (it->count == mostHeld->count && it->newest > mostHeld->newest)) {
            most = it.key();
            mostHeld = &it.value();
        }
    }
    const bool mostHoldsTwoMore = mostHeld && mostHeld->count >= mine + 2;
    // A socket that is not drawing: of the address holding most when that
    // holds two more than the newcomer's, else of any address.
    int giver = 0;
    if (mostHoldsTwoMore)
        giver = idlest([&](Client& c, const QString& of) { return of == most && !drawing(c, now); });
    if (giver == 0)
        giver = idlest([&](Client& c, const QString&) { return !drawing(c, now); });
    if (giver != 0) {
        // Closed without "bye": a page of its own reconnects, and then finds
        // its room the same way.
        drop(giver, QString());
        return true;
    }
    // Every other socket draws. A newcomer of an address holding none still
    // gets in, in place of a socket of an address holding the most (two or
    // more) that has held its place kGiveWayAfterMs: so drawing that stays
    // keeps places against the newcomer's own address, never all of them
    // for a few addresses against everyone else. The page that gives way is
    // told why and does not reconnect; its address, holding some, pushes
    // nobody out in turn.
    if (mine == 0 && mostHoldsTwoMore) {
        const int count = mostHeld->count;
        giver = idlest([&](const Client& c, const QString& of) {
            return held.value(of).count == count && now - c.joinedAt >= kGiveWayAfterMs;
        });
        if (giver != 0) {
            drop(giver, QStringLiteral("yielded"), gaveWayText());
            return true;
        }
    }
    return false;
}

QString LivePenWeb::gaveWayText()
{
    return QStringLiteral("This page was closed to give its place to another device: all %1 places for the "
                          "network's drawing pages were taken, and this device held the most.")
        .arg(kMaxClients);
}

void LivePenWeb::tellDropped(Client& client, const QString& why, qint64 now, const QString& sid)
{
    const bool told = client.toldAt >= 0 && now - client.toldAt < 1000;
    if (told && sid.isEmpty())
        return;
    QJsonObject message{{QLatin1String("t"), QLatin1String("error")}};
    if (!told) {
        client.toldAt = now;
        message.insert(QLatin1String("message"), why);
    }
    if (!sid.isEmpty())
        message.insert(QLatin1String("sid"), sid);
    answer(client, compact(message));
}

void LivePenWeb::accept(WebSocketLink* socket)
{
    const QUuid key = keyFromUrl(engine_, socket->requestUrl());
    const auto refuse = [socket](const QString& reason) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, reason);
        socket->deleteLater();
    };
    if (key.isNull())
        return refuse(QStringLiteral("unknown input"));
    if (!makeRoomFor(peerOf(*socket)))
        return refuse(QStringLiteral("busy"));
    socket->setParent(this);
    socket->setMaxAllowedIncomingMessageSize(quint64(kMaxMessage));
    const int id = addClient(key, socket);
    connect(socket, &WebSocketLink::textMessageReceived, this, [this, id](const QString& text) { receive(id, text); });
    connect(socket, &WebSocketLink::disconnected, this, [this, id] { drop(id, QString()); });

    QJsonArray palette;
    for (const QColor& colour : livepen::palette())
        palette.append(colour.name(QColor::HexRgb));
    QJsonArray fades;
    for (int seconds : livepen::fadeChoices())
        fades.append(seconds);
    QJsonObject hello{{QLatin1String("t"), QLatin1String("hello")},
                      {QLatin1String("key"), keyText(key)},
                      {QLatin1String("client"), id},
                      {QLatin1String("palette"), palette},
                      {QLatin1String("fades"), fades},
                      {QLatin1String("aspect"), outputAspect(engine_)},
                      {QLatin1String("highlighterAlpha"), 0.42},
                      {QLatin1String("highlighterWidth"), 3},
                      {QLatin1String("eraserWidth"), 2.5}};
    send(clients_[id], compact(hello));
    if (!pushTimer_.isActive())
        pushTimer_.start();
    push();
}

void LivePenWeb::send(Client& client, const QByteArray& message)
{
    if (!client.socket)
        return;
    bytesSent_ += message.size();
    client.socket->sendTextMessage(QString::fromUtf8(message));
}

bool LivePenWeb::backlogged(const Client& client)
{
    return client.socket && client.socket->bytesToWrite() > kMaxUnsent;
}

void LivePenWeb::answer(Client& client, const QByteArray& message)
{
    if (!backlogged(client))
        send(client, message);
}

void LivePenWeb::receive(int id, const QString& text)
{
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    const QUuid key = it->key;
    if (!isLivePen(engine_, key))
        return drop(id, QStringLiteral("removed"));
    livepen::Runtime* runtime = livepen::runtimeOf(engine_);
    if (!runtime)
        return;
    Client& client = *it;
    livepen::InkBounds& bounds = runtime->inkBounds();
    const qint64 now = engine_.clock()->now();
    // What a page sends is paced before it is read: past the pace of its
    // address, a message costs no more than this.
    if (!bounds.takeBytes(client.peer, text.size(), now))
        return tellDropped(client, livepen::InkBounds::tooFastText(), now);
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString type = message.value(QLatin1String("t")).toString();
    const std::shared_ptr<livepen::Document> doc = runtime->document(key);
    if (engine_.settings().display.outputSize.height() >= 1)
        doc->setAspect(outputAspect(engine_));
    const QString sid = platform::cutText(message.value(QLatin1String("sid")).toString(), kMaxSid);

    if (type == QLatin1String("down")) {
        if (sid.isEmpty())
            return;
        if (const quint32 open = client.openStrokes.take(sid)) {
            client.ink.remove(open);
            if (endStroke(*doc, open, now))
                drew(client, open);
        }
        livepen::Settings settings = engine_.input(key)->livePen;
        if (message.value(QLatin1String("e")).toBool())
            settings.tool = livepen::Tool::Eraser;
        const QPointF point(finiteOr(message.value(QLatin1String("x")), 0),
                            finiteOr(message.value(QLatin1String("y")), 0));
        const double pressure = finiteOr(message.value(QLatin1String("p")), -1);
        if (bounds.allow(client.peer, 1, now) < 1)
            return tellDropped(client, livepen::InkBounds::tooFastText(), now, sid);
        // An eraser tests the strokes it passes within the pace of that work.
        const qint64 tests = bounds.eraserTests(client.peer, now);
        qint64 work = tests;
        const qsizetype strokes = doc->strokes.size();
        const quint32 strokeId = doc->begin(settings, point, pressure, now, client.prefix + sid, &work);
        bounds.spendEraserTests(client.peer, tests - work, now);
        // A stroke taken, or an eraser that took strokes of others away
        // where it came down; an eraser that touched nothing drew nothing
        // yet.
        if (strokeId && doc->indexOf(strokeId) >= 0)
            drew(client, strokeId);
        else if (strokeId && doc->strokes.size() < strokes)
            erasedBy(client, *doc, strokeId);
        if (strokeId) {
            client.openStrokes.insert(sid, strokeId);
            client.ink.insert(strokeId, livepen::InkBounds::Ink{livepen::InkBounds::kept(point), 0});
        }
    } else if (type == QLatin1String("move")) {
        const quint32 strokeId = client.openStrokes.value(sid);
        const QJsonArray pts = message.value(QLatin1String("pts")).toArray();
        if (strokeId == 0 || pts.size() < 3)
            return;
        const qsizetype sent = std::min<qsizetype>(pts.size() / 3, kMaxPointsPerMove);
        // An eraser's drag is no stroke of the drawing: only the pace bounds it.
        const int at = doc->indexOf(strokeId);
        const qsizetype room = at < 0
            ? sent
            : std::max<qsizetype>(livepen::InkBounds::kMaxPointsPerStroke - doc->strokes.at(at).points.size(), 0);
        const qsizetype kept = std::min(sent, room);
        const qsizetype triples = bounds.allow(client.peer, kept, now);
        if (triples < sent)
            tellDropped(client, kept < sent ? livepen::InkBounds::strokeFullText() : livepen::InkBounds::tooFastText(),
                        now);
        // Painting a stroke costs its length more than its points: a
        // freehand stroke ends its growth where its ink runs out.
        const auto ink = client.ink.find(strokeId);
        const bool inked = at >= 0 && ink != client.ink.end() && !livepen::isShape(doc->strokes.at(at).tool);
        const qint64 tests = at < 0 ? bounds.eraserTests(client.peer, now) : 0;
        qint64 work = tests;
        const quint64 revision = doc->revision;
        const qsizetype strokes = doc->strokes.size();
        for (qsizetype i = 0; i < triples; ++i) {
            const QPointF point(finiteOr(pts[3 * i], 0), finiteOr(pts[3 * i + 1], 0));
            if (inked && !ink->extend(point, doc->aspect)) {
                tellDropped(client, livepen::InkBounds::strokeLongText(), now);
                break;
            }
            doc->extend(strokeId, point, finiteOr(pts[3 * i + 2], -1), now, at < 0 ? &work : nullptr);
        }
        if (at < 0) {
            bounds.spendEraserTests(client.peer, tests - work, now);
            if (work <= 0)
                tellDropped(client, livepen::InkBounds::tooFastText(), now);
        }
        // Points the stroke took (a point on top of the last one, or past
        // its end, it does not), or strokes of others the eraser took away.
        if (at >= 0 && doc->revision != revision)
            drew(client, strokeId);
        else if (at < 0 && doc->strokes.size() < strokes)
            erasedBy(client, *doc, strokeId);
    } else if (type == QLatin1String("up")) {
        if (const quint32 strokeId = client.openStrokes.take(sid)) {
            client.ink.remove(strokeId);
            if (endStroke(*doc, strokeId, now))
                drew(client, strokeId);
            emit runtime->changed(key);
        }
    } else if (type == QLatin1String("fn")) {
        const QString function = message.value(QLatin1String("f")).toString();
        QJsonObject answer{{QLatin1String("t"), QLatin1String("result")}, {QLatin1String("f"), function}};
        // The strokes the call added (LivePenDraw): a call that only took
        // strokes away (an undo, a clear) keeps no place.
        QList<quint32> added;
        if (!bounds.takeCall(client.peer, now)) {
            answer.insert(QLatin1String("ok"), false);
            answer.insert(QLatin1String("message"), livepen::InkBounds::tooManyCallsText());
        } else if (function.startsWith(QLatin1String("LivePen"), Qt::CaseInsensitive) && function.size() <= kMaxFunction) {
            FunctionCall call;
            call.function = function;
            call.input = keyText(key);
            call.value = platform::cutText(message.value(QLatin1String("v")).toString(), kMaxValue);
            call.origin = Origin::External;
            // A page's call is the caller's, as over the HTTP API: the
            // strokes it draws through LivePenDraw are bounded alike.
            call.peer = client.peer;
            call.untrustedPeer = server_.untrustedPeer(QHostAddress(client.peer));
            const quint32 firstNew = doc->nextId;
            const FunctionResult result = engine_.dispatch(call);
            answer.insert(QLatin1String("ok"), result.ok);
            answer.insert(QLatin1String("message"), result.message);
            // Only a call that added to the drawing is drawing: not one
            // refused, one that found nothing to do, set the pen or took
            // strokes away. The ids handed out since it began are its (they
            // wrap past the largest).
            const quint32 made = doc->nextId - firstNew;
            if (result.ok && made > 0) {
                for (const livepen::Stroke& stroke : std::as_const(doc->strokes)) {
                    if (quint32(stroke.id - firstNew) < made)
                        added.append(stroke.id);
                }
            }
        } else {
            answer.insert(QLatin1String("ok"), false);
            answer.insert(QLatin1String("message"), QStringLiteral("Only LivePen* functions."));
        }
        // The function may have removed the input and so dropped the client.
        auto still = clients_.find(id);
        if (still != clients_.end()) {
            for (const quint32 strokeId : std::as_const(added))
                drew(*still, strokeId);
            this->answer(*still, compact(answer));
        }
    } else if (type == QLatin1String("ping")) {
        answer(client, QByteArrayLiteral("{\"t\":\"pong\"}"));
    }
}

QByteArray LivePenWeb::stateJson(const Engine& engine, const QUuid& key)
{
    QJsonObject state{{QLatin1String("t"), QLatin1String("state")}};
    if (const InputItem* item = engine.input(key)) {
        const livepen::Runtime* runtime = livepen::runtimeOf(engine);
        const std::shared_ptr<livepen::Document> doc = runtime ? runtime->find(key) : nullptr;
        const livepen::Settings& pen = item->livePen;
        state.insert(QLatin1String("tool"), livepen::toolName(pen.tool));
        state.insert(QLatin1String("colour"), pen.colour.name(QColor::HexRgb));
        state.insert(QLatin1String("width"), pen.width);
        state.insert(QLatin1String("fade"), pen.fade);
        state.insert(QLatin1String("frozen"), pen.frozen && doc && !doc->frozen.isNull());
        state.insert(QLatin1String("undo"), doc && !doc->undoStack.isEmpty());
        state.insert(QLatin1String("redo"), doc && !doc->redoStack.isEmpty());
        state.insert(QLatin1String("strokes"), doc ? doc->strokeCount() : 0);
        state.insert(QLatin1String("pressure"), pen.pressure);
        state.insert(QLatin1String("smooth"), pen.smoothing);
        state.insert(QLatin1String("title"), QStringLiteral("%1 %2").arg(engine.numberOf(key)).arg(item->title));
    }
    return compact(state);
}

QByteArray LivePenWeb::drawingJson(const Engine& engine, const QUuid& key, quint64* revision)
{
    const livepen::Runtime* runtime = livepen::runtimeOf(engine);
    const std::shared_ptr<livepen::Document> doc = runtime ? runtime->find(key) : nullptr;
    const qint64 now = engine.clock()->now();
    QByteArrayList ids;
    QByteArrayList strokes;
    if (doc) {
        for (const livepen::Stroke& stroke : doc->strokes) {
            if (stroke.tool == livepen::Tool::Laser)
                continue;
            ids.append(QByteArray::number(stroke.id));
            strokes.append(strokeJson(stroke, 0, QString(), now));
        }
    }
    if (revision)
        *revision = doc ? doc->revision : 0;
    return "{\"full\":true,\"ids\":[" + ids.join(',') + "],\"strokes\":[" + strokes.join(',') + "],\"t\":\"draw\"}";
}

// What one push tick reads of one input's drawing, the same for every page
// of that input: taken once a tick, however many pages draw on it.
struct LivePenWeb::TickInput {
    std::shared_ptr<livepen::Document> doc;
    QByteArray state;       // the "state" message
    bool animating = false; // some stroke fades or a laser shines
    bool idsTaken = false;
    QList<quint32> ids;     // the ids of the strokes a page shows, in order
    QByteArray idsText;     // ",\"ids\":[...]", made when a page needs it
};

void LivePenWeb::push()
{
    // The stroke objects that go to several pages alike are made once, and
    // a tick makes at most kMaxPointsPerPush points into text: a page that
    // joins a large drawing gets it over several ticks. What a tick reads of
    // an input's drawing is read once for all its pages.
    StrokeTexts shared;
    QHash<QUuid, TickInput> inputs;
    qsizetype budget = kMaxPointsPerPush;
    const livepen::Runtime* runtime = livepen::runtimeOf(engine_);
    const qint64 now = engine_.clock()->now();
    // The pages in turn, from the one after the last served: once a tick
    // has sent kMaxBytesPerPush, the pages after wait for the next tick
    // (their updates hold all they missed), first in line then.
    QList<int> ids = clients_.keys();
    const auto after = std::upper_bound(ids.begin(), ids.end(), lastServed_);
    std::rotate(ids.begin(), after, ids.end());
    const qint64 sentBefore = bytesSent_;
    for (int id : std::as_const(ids)) {
        if (bytesSent_ - sentBefore >= kMaxBytesPerPush)
            break;
        lastServed_ = id;
        auto it = clients_.find(id);
        if (it == clients_.end())
            continue;
        if (!it->socket) {
            drop(id, QString());
            continue;
        }
        // A page that does not take what it was sent gets nothing more
        // until it does; what it missed comes then in one update.
        if (backlogged(*it))
            continue;
        auto input = inputs.find(it->key);
        if (input == inputs.end()) {
            input = inputs.insert(it->key, TickInput());
            input->doc = runtime ? runtime->find(it->key) : nullptr;
            input->state = stateJson(engine_, it->key);
            input->animating = input->doc && input->doc->animating(now);
        }
        if (input->state != it->lastState) {
            it->lastState = input->state;
            send(*it, input->state);
        }
        pushDrawing(*it, *input, shared, budget, now);
    }
}

void LivePenWeb::pushDrawing(Client& client, TickInput& input, StrokeTexts& shared, qsizetype& budget, qint64 now)
{
    const livepen::Document* doc = input.doc.get();
    const quint64 changes = doc ? doc->revision : 0;
    const bool animating = input.animating;
    if (changes == client.changes && !animating)
        return;
    if (doc && !input.idsTaken) {
        input.idsTaken = true;
        input.ids.reserve(doc->strokes.size());
        for (const livepen::Stroke& stroke : doc->strokes) {
            if (stroke.tool != livepen::Tool::Laser)
                input.ids.append(stroke.id);
        }
    }
    QHash<quint32, SentStroke> sent;
    QByteArrayList strokes;
    // A stroke object from point from: the page's own strokes carry its
    // name for them and are made for it alone, the others once a tick. What
    // is made comes out of the tick's budget of points; none is made once it
    // is spent (the first is, however long).
    bool held = false;
    const auto object = [&](const livepen::Stroke& stroke, qsizetype from, const QString& sid) -> bool {
        const auto key = std::make_pair(stroke.id, from);
        auto it = sid.isEmpty() ? shared.constFind(key) : shared.cend();
        if (it != shared.cend()) {
            strokes.append(it.value());
            return true;
        }
        const qsizetype cost = std::max<qsizetype>(stroke.points.size() - from, 1);
        if (budget <= 0 || (cost > budget && budget < kMaxPointsPerPush)) {
            held = true;
            return false;
        }
        budget -= cost;
        QByteArray text = strokeJson(stroke, from, sid, now);
        if (sid.isEmpty())
            shared.insert(key, text);
        strokes.append(std::move(text));
        return true;
    };
    if (doc) {
        sent.reserve(doc->strokes.size());
        for (const livepen::Stroke& stroke : doc->strokes) {
            if (stroke.tool == livepen::Tool::Laser)
                continue;
            const QString sid =
                stroke.source.startsWith(client.prefix) ? stroke.source.mid(client.prefix.size()) : QString();
            const qsizetype count = stroke.points.size();
            const auto before = client.sentStrokes.constFind(stroke.id);
            bool made = true;
            if (before == client.sentStrokes.constEnd()) {
                made = object(stroke, 0, sid);
            } else if (before->changes != stroke.revision) {
                const qsizetype from = livepen::isShape(stroke.tool) || count < before->points ? 0 : before->points;
                made = object(stroke, from, sid);
            } else if (animating && stroke.fade > 0) {
                object(stroke, count, sid);
            }
            // A stroke held back goes at a later tick, as it is then.
            if (made)
                sent.insert(stroke.id, SentStroke{stroke.revision, count});
            else if (before != client.sentStrokes.constEnd())
                sent.insert(stroke.id, *before);
        }
    }
    const bool idsChanged = input.ids != client.ids;
    QByteArray message = QByteArrayLiteral("{\"t\":\"draw\"");
    if (idsChanged) {
        if (input.idsText.isEmpty()) {
            QByteArray list = QByteArrayLiteral(",\"ids\":[");
            for (qsizetype i = 0; i < input.ids.size(); ++i) {
                if (i > 0)
                    list += ',';
                list += QByteArray::number(input.ids.at(i));
            }
            input.idsText = list + ']';
        }
        message += input.idsText;
    }
    message += ",\"strokes\":[" + strokes.join(',') + "]}";
    client.ids = input.ids;
    client.sentStrokes = std::move(sent);
    // With strokes held back the next tick looks again.
    client.changes = held ? 0 : changes;
    if (client.socket && (!strokes.isEmpty() || idsChanged))
        send(client, message);
}

void LivePenWeb::checkInputs()
{
    const QList<int> ids = clients_.keys();
    for (int id : ids) {
        const auto it = clients_.constFind(id);
        if (it != clients_.constEnd() && !isLivePen(engine_, it->key))
            drop(id, QStringLiteral("removed"));
    }
}

void LivePenWeb::drop(int id, const QString& reason, const QString& message)
{
    const auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    Client client = *it;
    clients_.erase(it);
    if (engine_.input(client.key) && !client.openStrokes.isEmpty()) {
        if (livepen::Runtime* runtime = livepen::runtimeOf(engine_)) {
            const std::shared_ptr<livepen::Document> doc = runtime->document(client.key);
            const qint64 now = engine_.clock()->now();
            for (quint32 strokeId : std::as_const(client.openStrokes))
                doc->end(strokeId, now);
            emit runtime->changed(client.key);
        }
    }
    if (WebSocketLink* socket = client.socket.data()) {
        socket->disconnect(this);
        if (!reason.isEmpty()) {
            QJsonObject bye{{QLatin1String("t"), QLatin1String("bye")}, {QLatin1String("reason"), reason}};
            if (!message.isEmpty())
                bye.insert(QLatin1String("message"), message);
            socket->sendTextMessage(QString::fromUtf8(compact(bye)));
        }
        socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
        socket->deleteLater();
    }
    if (clients_.isEmpty())
        pushTimer_.stop();
}

} // namespace tolv::control

#include "moc_livepenweb.cpp"
