#include "call/callserver.h"

#include "api/gate/apiaccess.h"
#include "api/gate/apilistener.h"
#include "api/gate/apiquery.h"
#include "api/gate/httpgate.h"
#include "api/gate/websocketguard.h"
#include "call/calllinks.h"
#include "engine/clock.h"
#include "engine/model/callsettings.h"
#include "platform/files.h"
#include "platform/secrets.h"
#include "platform/tls.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QtHttpServer/QHttpServer>
#include <QtHttpServer/QHttpServerRouterRule>
#include <QtWebSockets/QWebSocket>

#include <algorithm>
#include <array>

namespace tolv::call {

namespace {

const QString kSocketPath = QStringLiteral("/ws");
const QString kSelfSignedCertificate = QStringLiteral("selfsigned-cert.pem");
const QString kSelfSignedKey = QStringLiteral("selfsigned-key.pem");
// Certificate and key files are small; a larger file is not read.
constexpr qint64 kMaxPemBytes = 1024 * 1024;

const char kContentSecurityPolicy[] =
    "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data: blob:; media-src 'self' blob: "
    "mediastream:; style-src 'self' 'unsafe-inline'; script-src 'self'; frame-ancestors 'none'";

constexpr char kHtml[] = "text/html; charset=utf-8";
constexpr char kJavaScript[] = "text/javascript; charset=utf-8";
constexpr char kCss[] = "text/css; charset=utf-8";
constexpr char kFontType[] = "font/otf";

// The Korean faces of the pages: the built-in file of each weight, its
// served path, named in the font sheet. A face the program was built
// without is not found.
struct Face {
    const char* weight;
    const char* path;
    const char* resource;
};
const Face kFaces[] = {
    {"400", "/fonts/otf/NotoSansKR-Regular.otf", ":/fonts/NotoSansKR-Regular.otf"},
    {"500", "/fonts/otf/NotoSansKR-Medium.otf", ":/fonts/NotoSansKR-Medium.otf"},
    {"700", "/fonts/otf/NotoSansKR-Bold.otf", ":/fonts/NotoSansKR-Bold.otf"},
};

// How a served file comes about: a built-in file as it is, a built-in page
// with the application's name filled in, or the font sheet made from the
// faces.
enum class Making { AsBuiltIn, FilledPage, FontSheet };

// Every path the guest server serves, with its body and content type.
// Fonts may be kept a week; everything else is asked for again each time.
struct Served {
    const char* path;
    const char* resource;
    const char* type;
    Making making;
    bool cached;
};
const Served kServed[] = {
    {"/", ":/call/guest.html", kHtml, Making::FilledPage, false},
    {"/index.html", ":/call/guest.html", kHtml, Making::FilledPage, false},
    {"/common.js", ":/call/common.js", kJavaScript, Making::AsBuiltIn, false},
    {"/guest.js", ":/call/guest.js", kJavaScript, Making::AsBuiltIn, false},
    {"/guest.css", ":/call/guest.css", kCss, Making::AsBuiltIn, false},
    {"/icon.svg", ":/call/icon.svg", "image/svg+xml", Making::AsBuiltIn, false},
    {"/cam", ":/call/remote.html", kHtml, Making::FilledPage, false},
    {"/screen", ":/call/remote.html", kHtml, Making::FilledPage, false},
    {"/remote.js", ":/call/remote.js", kJavaScript, Making::AsBuiltIn, false},
    {"/remote.css", ":/call/remote.css", kCss, Making::AsBuiltIn, false},
    // The sheet is there while the regular face is.
    {"/fonts/noto-sans-kr-5.3.1/noto-sans-kr.css", ":/fonts/NotoSansKR-Regular.otf", kCss, Making::FontSheet, true},
};

// The served file of a path, the faces included; false for any other path.
bool findServed(const QString& path, Served* found)
{
    for (const Served& file : kServed) {
        if (path == QLatin1String(file.path)) {
            *found = file;
            return true;
        }
    }
    for (const Face& face : kFaces) {
        if (path == QLatin1String(face.path)) {
            *found = Served{face.path, face.resource, kFontType, Making::AsBuiltIn, true};
            return true;
        }
    }
    return false;
}

// The font sheet: one face rule of each weight.
QByteArray fontSheet()
{
    QByteArray sheet;
    for (const Face& face : kFaces) {
        sheet += QByteArrayLiteral("@font-face{font-family:\"Noto Sans KR\";font-style:normal;font-weight:")
                 + face.weight + QByteArrayLiteral(";font-display:swap;src:url(") + face.path
                 + QByteArrayLiteral(") format(\"opentype\")}\n");
    }
    return sheet;
}

// A request that asks to become a WebSocket: "Upgrade: websocket" with the
// token "upgrade" in its Connection header.
bool isWebSocketUpgrade(const QHttpServerRequest& request)
{
    if (request.value(QByteArrayLiteral("upgrade")).trimmed().compare("websocket", Qt::CaseInsensitive) != 0)
        return false;
    const QList<QByteArray> tokens = request.value(QByteArrayLiteral("connection")).split(',');
    return std::any_of(tokens.cbegin(), tokens.cend(), [](const QByteArray& token) {
        return token.trimmed().compare("upgrade", Qt::CaseInsensitive) == 0;
    });
}

// The rule of every route: exact path and, besides, either only plain
// requests (pages) or only WebSocket upgrades that a browser did not send
// from another site (the socket). A request no rule matches is answered 404
// and, when it asked for an upgrade, closed by the HTTP server.
class GuestRule final : public QHttpServerRouterRule {
public:
    GuestRule(const QString& pattern, QHttpServerRequest::Methods methods, bool upgrade, RouterHandler handler)
        : QHttpServerRouterRule(pattern, methods, std::move(handler))
        , upgrade_(upgrade)
    {
    }

protected:
    bool matches(const QHttpServerRequest& request, QRegularExpressionMatch* match) const override
    {
        if (isWebSocketUpgrade(request) != upgrade_)
            return false;
        if (upgrade_
            && isCrossSiteRequest(request.value(QByteArrayLiteral("host")), request.value(QByteArrayLiteral("origin")),
                                  request.value(QByteArrayLiteral("sec-fetch-site"))))
            return false;
        return QHttpServerRouterRule::matches(request, match);
    }

private:
    bool upgrade_;
};

// Whether a request may come under the Host it sends. A browser's names the
// host its page was loaded from, so a page of another site whose name was
// pointed at this computer's address (DNS rebinding) is refused by it. A
// WebSocket upgrade without an Origin is no browser's (a browser sends one
// with every WebSocket it opens) but another program's, another copy's
// Connect to Call say, which reaches this computer by whatever name its
// network gives it.
bool hostTaken(const QByteArray& host, const QByteArray& origin, bool upgrade)
{
    return namesThisComputer(host) || (upgrade && origin.trimmed().isEmpty());
}

QString exactPath(const QString& path)
{
    return QRegularExpression::escape(path);
}

// A self-signed pair on disk that can be used again: both files read, the
// certificate has not expired, and the key belongs to it.
bool usablePair(const QString& certPath, const QString& keyPath)
{
    QByteArray cert, key;
    if (!platform::files::readRegular(certPath, kMaxPemBytes, &cert)
        || !platform::files::readRegular(keyPath, kMaxPemBytes, &key))
        return false;
    const QList<QSslCertificate> chain = QSslCertificate::fromData(cert, QSsl::Pem);
    if (chain.isEmpty() || chain.first().expiryDate() <= QDateTime::currentDateTimeUtc())
        return false;
    return platform::keyMatchesCertificate(cert, key);
}

} // namespace

CallServer::CallServer(QObject* parent, std::shared_ptr<Clock> clock, std::shared_ptr<ReplyBudget> budget)
    : QObject(parent)
    , clock_(clock ? std::move(clock) : std::make_shared<SteadyClock>())
    , budget_(std::move(budget))
    , joinTimer_(new QTimer(this))
{
    joinTimer_->setInterval(1000);
    connect(joinTimer_, &QTimer::timeout, this, &CallServer::expireUnadmitted);
}

CallServer::~CallServer()
{
    stop();
}

bool CallServer::isListening() const
{
    return listener_ && listener_->isListening();
}

bool CallServer::start(const ServerConfig& config, QString* error)
{
    stop();
    config_ = config;
    tls_ = config.https && config.lanEnabled;
    certificateNote_.clear();
    QString failure;
    if ((tls_ && !loadTls(&failure)) || !listenAndServe(&failure)) {
        stop();
        if (error)
            *error = failure;
        return false;
    }
    return true;
}

bool CallServer::loadTls(QString* error)
{
    const bool selfSigned = config_.certificate.isEmpty();
    QString certPath = config_.certificate;
    QString keyPath = config_.privateKey;
    if (selfSigned) {
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/call");
        certPath = folder + QLatin1Char('/') + kSelfSignedCertificate;
        keyPath = folder + QLatin1Char('/') + kSelfSignedKey;
        // A pair that is missing, unreadable, expired or mismatched is made anew.
        if (!usablePair(certPath, keyPath)) {
            QStringList names{QStringLiteral("localhost"), QStringLiteral("127.0.0.1")};
            const QString lan = lanAddress();
            if (!lan.isEmpty())
                names.append(lan);
            QByteArray cert, key;
            QString made;
            if (!platform::makeSelfSignedCertificate(connectBrand(), names, cert, key, &made)) {
                *error = made;
                return false;
            }
            if (!QDir().mkpath(folder) || !platform::secrets::writePrivateFile(keyPath, key)
                || !platform::files::writeAtomic(certPath, cert)) {
                *error = QStringLiteral("Cannot write the certificate files in %1").arg(folder);
                return false;
            }
        }
    }

    QByteArray certPem, keyPem;
    if (!platform::files::readRegular(certPath, kMaxPemBytes, &certPem)
        || !platform::files::readRegular(keyPath, kMaxPemBytes, &keyPem)) {
        *error = QStringLiteral("Cannot read the certificate / key: %1").arg(certPath);
        return false;
    }
    const QList<QSslCertificate> chain = QSslCertificate::fromData(certPem, QSsl::Pem);
    QSslKey key(keyPem, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
    if (key.isNull())
        key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    if (chain.isEmpty() || key.isNull()) {
        *error = QStringLiteral("The certificate or its key cannot be read (PEM expected).");
        return false;
    }
    auto configuration = std::make_unique<QSslConfiguration>(QSslConfiguration::defaultConfiguration());
    configuration->setLocalCertificateChain(chain);
    configuration->setPrivateKey(key);
    configuration->setPeerVerifyMode(QSslSocket::VerifyNone);
    // Key exchange only by X25519 or P-256, which every browser offers and
    // which cost the GUI thread about 0.1 ms a handshake; a client that
    // asks for another curve (P-384 and P-521 take 1-2 ms each, and a
    // system's own defaults may put them first) is asked again for one of
    // these, so that a crowd of connections cannot make each one dear.
    configuration->setBackendConfigurationOption(QByteArrayLiteral("Groups"), QByteArrayLiteral("X25519:P-256"));
    platform::prepareTlsServer();
    tlsConfiguration_ = std::move(configuration);
    const QString fingerprint = QString::fromLatin1(chain.first().digest(QCryptographicHash::Sha256).toHex(':').toUpper());
    certificateNote_ = (selfSigned ? QStringLiteral("self-signed, SHA-256 ") : QStringLiteral("SHA-256 "))
                       + fingerprint.left(23) + QStringLiteral("...");
    return true;
}

bool CallServer::listenAndServe(QString* error)
{
    auto* listener = new ApiListener(this);
    listener_ = listener;
    if (tls_) {
        listener->setSocketMaker([configuration = *tlsConfiguration_] {
            auto* socket = new FrameCheckedSocket<QSslSocket>;
            socket->setSslConfiguration(configuration);
            return socket;
        });
    }
    listener->setMaxPendingConnections(32);
    if (peerAddressSource_)
        listener->setPeerAddressSource(peerAddressSource_);
    listener->setAdmission([this](const QHostAddress& peer) { return takeConnectionFrom(peer); });
    const QHostAddress address = config_.lanEnabled ? lanListenAddress_ : QHostAddress(QHostAddress::LocalHost);
    if (!listener->start(address, config_.port)) {
        *error = listener->startError();
        return false;
    }
    listener->setRefusal(closingAnswer(503, QStringLiteral("Too many connections.")));
    listener->setSendBufferBytes(ApiListener::kSendBufferBytes);

    http_ = std::make_unique<QHttpServer>();
    gate_ = std::make_unique<HttpGate>(clock_, nullptr, budget_);
    // Every request must call this computer by one of its own names (a page
    // of another site pointed at this computer's address sends its own), and
    // an upgrade must come from a page of this server's own site; both are
    // refused before the server reads on.
    gate_->setHeadCheck([](const http::RequestHead& head, const QHostAddress&, const QHostAddress&) {
        const bool refused = !hostTaken(head.host, head.origin, head.upgrade)
                             || (head.upgrade && isCrossSiteRequest(head.host, head.origin, head.secFetchSite));
        return HttpGate::HeadAnswer{refused ? AccessVerdict::CrossSite : AccessVerdict::Allowed, 0};
    });
    const auto methods = QHttpServerRequest::Method::AnyKnown;
    const auto answer = [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        // A connection dropped for its backlog of unsent answers gets nothing.
        if (!gate_->mayAnswer()) {
            responder.write(QHttpServerResponder::StatusCode::ServiceUnavailable);
            return;
        }
        gate_->answer(request, std::move(responder), respond(request));
    };
    for (const Served& file : kServed)
        http_->route<GuestRule>(exactPath(QLatin1String(file.path)), methods, false, answer);
    for (const Face& face : kFaces)
        http_->route<GuestRule>(exactPath(QLatin1String(face.path)), methods, false, answer);
    // The upgrade goes ahead when the route writes nothing.
    http_->route<GuestRule>(exactPath(kSocketPath), methods, true,
                            [](const QHttpServerRequest&, QHttpServerResponder&&) {});
    connect(http_.get(), &QHttpServer::newWebSocketConnection, this, &CallServer::acceptWebSockets);

    // The gate watches each connection before the HTTP server sees it.
    gate_->attach(listener);
    http_->bind(listener);
    if (!listener->isListening()) {
        *error = QStringLiteral("The web server cannot use the port.");
        return false;
    }
    port_ = listener->serverPort();
    return true;
}

void CallServer::stop()
{
    const QHash<int, Guest> guests = std::exchange(guests_, {});
    waiting_.clear();
    asking_.clear();
    askingOf_.clear();
    for (const Guest& guest : guests) {
        disconnect(guest.socket, nullptr, this, nullptr);
        guest.socket->abort();
        guest.socket->deleteLater();
    }
    joinTimer_->stop();
    if (listener_)
        listener_->close();
    http_.reset();
    gate_.reset();
    delete listener_.data();
    port_ = 0;
    tls_ = false;
    tlsConfiguration_.reset();
}

void CallServer::send(int guest, const QJsonObject& message)
{
    if (QWebSocket* socket = guests_.value(guest).socket)
        socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

QWebSocket* CallServer::release(int guest)
{
    const Guest gone = guests_.take(guest);
    QWebSocket* socket = gone.socket;
    if (!socket)
        return nullptr;
    if (!gone.admitted)
        waiting_.remove(gone.address);
    disconnect(socket, nullptr, this, nullptr);
    socket->deleteLater();
    if (admittedCount() == int(guests_.size()))
        joinTimer_->stop();
    return socket;
}

void CallServer::closeGuest(int guest, const QJsonObject& last)
{
    const auto found = guests_.constFind(guest);
    if (found != guests_.cend() && !found->admitted)
        holdBack(found->network);
    QWebSocket* socket = release(guest);
    if (!socket)
        return;
    if (!last.isEmpty())
        socket->sendTextMessage(QString::fromUtf8(QJsonDocument(last).toJson(QJsonDocument::Compact)));
    socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
    emit guestDisconnected(guest);
}

int CallServer::admittedCount() const
{
    return int(std::count_if(guests_.cbegin(), guests_.cend(), [](const Guest& guest) { return guest.admitted; }));
}

bool CallServer::admit(int guest)
{
    const auto it = guests_.find(guest);
    if (it == guests_.end())
        return false;
    if (it->admitted)
        return true;
    if (admittedCount() >= kMaxGuests) {
        QWebSocket* socket = release(guest);
        socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("busy"));
        emit guestDisconnected(guest);
        return false;
    }
    it->admitted = true;
    waiting_.remove(it->address);
    if (admittedCount() == int(guests_.size()))
        joinTimer_->stop();
    return true;
}

void CallServer::expireUnadmitted()
{
    const qint64 now = clock_->now();
    QList<int> late;
    for (auto it = guests_.cbegin(); it != guests_.cend(); ++it) {
        if (!it->admitted && now - it->since >= kJoinTimeoutMs)
            late.append(it.key());
    }
    for (int guest : std::as_const(late)) {
        // A socket that never said a word was opened only to be held.
        const Guest waited = guests_.value(guest);
        if (!waited.spoke)
            holdBack(waited.network);
        QWebSocket* socket = release(guest);
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("join time-out"));
        emit guestDisconnected(guest);
    }
}

QHostAddress CallServer::guestAddress(int guest) const
{
    return guests_.value(guest).address;
}

int CallServer::waitingFrom(const QHostAddress& address) const
{
    // The level of the /64s (an IPv4 address is its own network at each).
    return waiting_.heldIn(clientNetwork(address), 2);
}

bool CallServer::takeConnectionFrom(const QHostAddress& address)
{
    if (address.isLoopback())
        return true;
    if (listener_ && listener_->connectionsFrom(address) >= kMaxConnectionsPerClient)
        return false;
    const QHostAddress network = clientNetwork(address);
    const qint64 now = clock_->now();
    // Refused before anything counts against the network: a blocked or a
    // knocking address of a held-back /64 takes no turn of the others'.
    if (network.protocol() == QAbstractSocket::IPv6Protocol && now < arrivals_.value(network).heldBackUntil
        && !askingInTurn(plainAddress(address), now))
        return false;
    if (waitingFrom(network) >= kMaxWaitingPerNetwork)
        return false;
    if (arrivals_.size() >= kArrivalNetworks && !arrivals_.contains(network)) {
        arrivals_.removeIf([now](const QHash<QHostAddress, Arrivals>::iterator& it) {
            return now >= it->heldBackUntil && (it->recent.isEmpty() || now - it->recent.last() >= kBurstMs);
        });
    }
    Arrivals& arrivals = arrivals_[network];
    const int burst = now < arrivals.heldBackUntil ? 1 : kConnectionBurst;
    if (arrivals.recent.size() >= burst && now - arrivals.recent.at(arrivals.recent.size() - burst) < kBurstMs)
        return false;
    arrivals.recent.append(now);
    if (arrivals.recent.size() > kConnectionBurst)
        arrivals.recent.removeFirst();
    return true;
}

bool CallServer::heldBack(const QHostAddress& address) const
{
    return clock_->now() < arrivals_.value(clientNetwork(address)).heldBackUntil;
}

void CallServer::holdBack(const QHostAddress& network)
{
    if (!network.isLoopback())
        arrivals_[network].heldBackUntil = clock_->now() + kHeldBackMs;
}

void CallServer::holdBackNetworkOf(const QHostAddress& address)
{
    holdBack(clientNetwork(address));
}

void CallServer::blockAddress(const QHostAddress& address)
{
    const QHostAddress plain = plainAddress(address);
    if (plain.protocol() != QAbstractSocket::IPv6Protocol || plain.isLoopback())
        return;
    const qint64 now = clock_->now();
    if (Asking* record = askingRecord(plain, now))
        record->blockedUntil = now + kHeldBackMs;
}

CallServer::Asking* CallServer::askingRecord(const QHostAddress& address, qint64 now)
{
    const auto found = asking_.find(address);
    if (found != asking_.end())
        return &found.value();
    const QHostAddress network = clientNetwork(address);
    if (askingOf_.value(network) >= kAskingPerNetwork)
        return nullptr;
    if (asking_.size() >= kAskingAddresses) {
        // Those with nothing to remember go first.
        asking_.removeIf([this, now](const QHash<QHostAddress, Asking>::iterator& it) {
            if (now - it->lastAsked < kQuietMs || now < it->blockedUntil)
                return false;
            const auto held = askingOf_.find(clientNetwork(it.key()));
            if (--held.value() == 0)
                askingOf_.erase(held);
            return true;
        });
    }
    if (asking_.size() >= kAskingAddresses) {
        // The /64 holding most gives the address of it that asked least
        // lately: what it then may do takes only its own /64's turns.
        QHostAddress most;
        int held = 0;
        for (auto it = askingOf_.cbegin(); it != askingOf_.cend(); ++it) {
            if (it.value() > held) {
                most = it.key();
                held = it.value();
            }
        }
        auto giver = asking_.end();
        for (auto it = asking_.begin(); it != asking_.end(); ++it) {
            if (clientNetwork(it.key()) != most)
                continue;
            if (giver == asking_.end() || it->lastAsked < giver->lastAsked)
                giver = it;
        }
        if (giver == asking_.end() || most == network)
            return nullptr;
        asking_.erase(giver);
        if (--askingOf_[most] == 0)
            askingOf_.remove(most);
    }
    ++askingOf_[network];
    Asking& made = asking_[address];
    made.lastAsked = now - kQuietMs;
    return &made;
}

bool CallServer::askingInTurn(const QHostAddress& address, qint64 now)
{
    Asking* record = askingRecord(address, now);
    if (!record)
        return false;
    const bool turn = now - record->lastAsked >= kQuietMs && now >= record->blockedUntil;
    record->lastAsked = now;
    return turn;
}

void CallServer::makeRoomToWait(const QHostAddress& address)
{
    const QHostAddress network = clientNetwork(address);
    const bool ownFull = !network.isLoopback() && waitingFrom(network) >= kMaxWaitingPerNetwork;
    if (!ownFull && waiting_.total() < kMaxWaiting)
        return;
    // What each network at each level holds: whether one of its sockets is
    // of a network held back, and its oldest socket.
    struct Standing {
        bool heldBack = false;
        qint64 since = 0;
        int oldest = 0;
    };
    const auto earlier = [](qint64 since, int id, const Standing& than) {
        return than.oldest == 0 || since < than.since || (since == than.since && id < than.oldest);
    };
    std::array<QHash<QHostAddress, Standing>, NetworkShares::kLevels> standings;
    for (auto it = guests_.cbegin(); it != guests_.cend(); ++it) {
        if (it->admitted)
            continue;
        const bool held = heldBack(it->address);
        const auto networks = NetworkShares::networksOf(it->address);
        for (int level = 0; level < NetworkShares::kLevels; ++level) {
            Standing& standing = standings[size_t(level)][networks[size_t(level)]];
            standing.heldBack = standing.heldBack || held;
            if (earlier(it->since, it.key(), standing)) {
                standing.since = it->since;
                standing.oldest = it.key();
            }
        }
    }
    int leaves = 0;
    if (ownFull) {
        // The oldest of the network itself.
        leaves = standings[2].value(network).oldest;
    } else {
        const NetworkShares::Sooner sooner = [&](const QHostAddress& a, const QHostAddress& b, int level) {
            const Standing x = standings[size_t(level)].value(a);
            const Standing y = standings[size_t(level)].value(b);
            if (x.heldBack != y.heldBack)
                return x.heldBack;
            return earlier(x.since, x.oldest, y);
        };
        QHostAddress giver = waiting_.giverFor(address, 0, sooner);
        if (giver.isNull())
            giver = waiting_.busiest(sooner);
        leaves = standings[NetworkShares::kLevels - 1].value(giver).oldest;
    }
    if (leaves == 0)
        return;
    holdBack(guests_.value(leaves).network);
    QWebSocket* socket = release(leaves);
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too many waiting"));
    emit guestDisconnected(leaves);
}

QString CallServer::lanAddressOf(const QList<LanInterface>& interfaces)
{
    QString fallback;
    for (const LanInterface& interface : interfaces) {
        if (!interface.upAndRunning || interface.loopback)
            continue;
        for (const QHostAddress& address : interface.addresses) {
            if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback() || address.isLinkLocal()
                || !isPrivateUseIPv4(address))
                continue;
            if (interface.ethernetOrWifi)
                return address.toString();
            if (fallback.isEmpty())
                fallback = address.toString();
            break;
        }
    }
    return fallback;
}

QString CallServer::lanAddress()
{
    QList<LanInterface> interfaces;
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& found : all) {
        LanInterface interface;
        const auto flags = found.flags();
        interface.upAndRunning = flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning);
        interface.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
        interface.ethernetOrWifi = found.type() == QNetworkInterface::Ethernet || found.type() == QNetworkInterface::Wifi;
        for (const QNetworkAddressEntry& entry : found.addressEntries())
            interface.addresses.append(entry.ip());
        interfaces.append(interface);
    }
    return lanAddressOf(interfaces);
}

QByteArray CallServer::page(const QString& path, QString* type, bool* cached)
{
    Served file{};
    if (!findServed(path, &file))
        return QByteArray();
    QByteArray body;
    if (file.making == Making::FontSheet) {
        if (QFile::exists(QLatin1String(file.resource)))
            body = fontSheet();
    } else {
        // One stored uncompressed (the fonts) is served from where it lies
        // in the program, without a copy per request.
        body = platform::files::builtinFile(QLatin1String(file.resource));
        if (file.making == Making::FilledPage)
            body.replace("{{APP}}", QCoreApplication::applicationName().toHtmlEscaped().toUtf8());
    }
    if (body.isEmpty())
        return QByteArray();
    if (type)
        *type = QLatin1String(file.type);
    if (cached)
        *cached = file.cached;
    return body;
}

QHttpServerResponse CallServer::respond(const QHttpServerRequest& request)
{
    const QString path = request.url().path(QUrl::FullyDecoded);
    QString type;
    bool cached = false;
    const QByteArray body = page(path, &type, &cached);
    if (body.isEmpty())
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    QHttpServerResponse response(type.toLatin1(), body, QHttpServerResponse::StatusCode::Ok);
    response.addHeader(QByteArrayLiteral("Cache-Control"),
                       cached ? QByteArrayLiteral("max-age=604800") : QByteArrayLiteral("no-store"));
    response.addHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
    response.addHeader(QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer"));
    response.addHeader(QByteArrayLiteral("Content-Security-Policy"), QByteArray(kContentSecurityPolicy));
    return response;
}

void CallServer::acceptWebSockets()
{
    while (http_ && http_->hasPendingWebSocketConnections()) {
        QWebSocket* socket = http_->nextPendingWebSocketConnection().release();
        if (!socket)
            continue;
        // The connection lives as long as the WebSocket that uses it (also
        // past a restart), and its frames are checked before the WebSocket
        // reads them.
        if (listener_)
            takeOverUpgraded(*listener_, *socket);
        socket->setParent(this);
        // The HTTP server upgrades whatever a route took: only "/ws" from
        // the server's own site becomes a guest.
        const QNetworkRequest& request = socket->request();
        const QByteArray host = request.rawHeader(QByteArrayLiteral("Host"));
        const QByteArray origin = socket->origin().toUtf8();
        if (socket->requestUrl().path() != kSocketPath || !hostTaken(host, origin, true)
            || isCrossSiteRequest(host, origin, request.rawHeader(QByteArrayLiteral("Sec-Fetch-Site")))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Sockets that have not joined yet hold no place; they are bounded
        // by the listener's caps and the join time-out.
        if (admittedCount() >= kMaxGuests) {
            socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("busy"));
            socket->deleteLater();
            continue;
        }
        socket->setMaxAllowedIncomingMessageSize(quint64(kMaxMessageBytes));
        socket->setMaxAllowedIncomingFrameSize(quint64(kMaxMessageBytes));
        // The client address the listener took the connection with (the
        // connection now lives under the WebSocket).
        const auto* connection = socket->findChild<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly);
        QHostAddress address = connection && listener_ ? listener_->peerOf(connection) : QHostAddress();
        if (address.isNull())
            address = plainAddress(socket->peerAddress());
        const QHostAddress network = clientNetwork(address);
        makeRoomToWait(address);
        const int id = nextGuest_++;
        guests_.insert(id, Guest{socket, clock_->now(), false, false, address, network});
        waiting_.add(address);
        if (!joinTimer_->isActive())
            joinTimer_->start();
        connect(socket, &QWebSocket::textMessageReceived, this, [this, id](const QString& text) { onText(id, text); });
        connect(socket, &QWebSocket::disconnected, this, [this, id] { onPeerGone(id); });
        emit guestConnected(id);
    }
}

bool CallServer::readGuestMessage(QByteArrayView utf8, QJsonObject* message)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    if (message)
        *message = document.object();
    return true;
}

void CallServer::onText(int guest, const QString& text)
{
    const auto found = guests_.find(guest);
    if (found != guests_.end())
        found->spoke = true;
    QJsonObject message;
    if (readGuestMessage(text.toUtf8(), &message))
        emit guestMessage(guest, message);
}

void CallServer::onPeerGone(int guest)
{
    if (release(guest))
        emit guestDisconnected(guest);
}

} // namespace tolv::call

#include "moc_callserver.cpp"
