/*
 * Holds one web socket to the relay and brings the relay in line with the rooms and join codes the
 * program wants. open() connects and says hello, the welcome makes the client Online and sends
 * rooms, device request and queued kicks, and onClosed() schedules the next try. Wanted rooms
 * survive a lost connection, while openRooms_ and requestedCodes_ describe the current one, so the
 * sync methods send just the difference. Guests survive too, as unconfirmed, and are dropped if
 * the relay does not name them again in time.
 */
#include "call/relayclient.h"

#include "call/calllinks.h"
#include "platform/textcut.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslError>
#include <QWebSocket>

#include <algorithm>

namespace tolv::call {

namespace {

// A missing key or a value that is no string reads as empty, so the callers treat absent and empty
// alike.
QString textOf(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// Missing or non-numeric values read as 0, which onGuest rejects as a guest id.
int intOf(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toInt();
}

} // namespace

RelayCertificateTrust relayCertificateTrust(const QUrl& url, const QByteArray& fingerprint,
                                            const QHash<QString, QByteArray>& pins)
{
    const QHostAddress host(url.host());
    // Applies to a loopback address written as a number. A name such as "localhost" does not parse
    // as an address and goes through the pin rules below.
    if (!host.isNull() && host.isLoopback())
        return RelayCertificateTrust::Trusted;
    if (!relayAllowsSelfSigned(url) || fingerprint.isEmpty())
        return RelayCertificateTrust::Refused;
    // Pins are looked up by the complete URL text, so another port or path on the same host has a
    // pin of its own. Without a stored pin the answer is Pinned, and the caller records the
    // fingerprint.
    const auto pin = pins.constFind(url.toString());
    if (pin == pins.cend())
        return RelayCertificateTrust::Pinned;
    return pin.value() == fingerprint ? RelayCertificateTrust::Trusted : RelayCertificateTrust::Changed;
}

RelayClient::RelayClient(QObject* parent)
    : QObject(parent)
{
    // These three timers fire once per start; the ping timer repeats, every 20 seconds unless set
    // otherwise.
    retryTimer_.setSingleShot(true);
    unconfirmedTimer_.setSingleShot(true);
    codeTimer_.setSingleShot(true);
    pingTimer_.setInterval(20000);
    connect(&retryTimer_, &QTimer::timeout, this, &RelayClient::open);
    connect(&unconfirmedTimer_, &QTimer::timeout, this, &RelayClient::dropUnconfirmed);
    connect(&codeTimer_, &QTimer::timeout, this, &RelayClient::syncCodes);
    connect(&pingTimer_, &QTimer::timeout, this, &RelayClient::pingStep);
}

RelayClient::~RelayClient()
{
    // stop() emits state and code signals, and listeners must not be called for a client that is
    // being destroyed.
    const bool blocked = blockSignals(true);
    stop();
    blockSignals(blocked);
}

void RelayClient::setTimings(int retryBaseMs, int retryMaxMs, int offlineGraceMs, int resumeGraceMs)
{
    retryBaseMs_ = retryBaseMs;
    retryMaxMs_ = retryMaxMs;
    offlineGraceMs_ = offlineGraceMs;
    resumeGraceMs_ = resumeGraceMs;
}

void RelayClient::setPingIntervalMs(int ms)
{
    pingTimer_.setInterval(ms);
}

void RelayClient::setTimeSource(std::function<QDateTime()> now)
{
    now_ = std::move(now);
}

// Governs the expiry and renewal times of join codes. The timers themselves run on real time, even
// with a replaced clock.
QDateTime RelayClient::now() const
{
    return now_ ? now_() : QDateTime::currentDateTimeUtc();
}

void RelayClient::start(const QString& relay, const QString& key)
{
    // Ends the previous connection completely, including its retry timer. The wanted rooms stay,
    // so the next welcome opens them at the new relay.
    stop();
    const QString address = relay.trimmed();
    const QString trimmedKey = key.trimmed();
    relayAddress_ = address;
    operatorKey_ = trimmedKey;
    if (relayHostSocketUrl(relayAddress_).isEmpty()) {
        // No retry is scheduled, since trying the same unusable address again could not succeed.
        setState(Offline, tr("중계 서버 주소가 올바르지 않습니다"));
        return;
    }
    retryAttempt_ = 0;
    open();
}

void RelayClient::open()
{
    // This is also the slot of the retry timer, so a socket may be left over. It is disconnected
    // first, so that aborting it does not run onClosed and schedule another try.
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    const QUrl url = relayHostSocketUrl(relayAddress_);
    if (url.isEmpty())
        return;
    socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    connect(socket_, &QWebSocket::sslErrors, this, &RelayClient::onSslErrors);
    // The connection alone does not make the client Online: it introduces itself here with the
    // operator key and stays Connecting until the welcome arrives.
    connect(socket_, &QWebSocket::connected, this, [this] {
        missedPongs_ = 0;
        pingTimer_.start();
        QJsonObject hello;
        hello.insert(QStringLiteral("t"), QStringLiteral("hello"));
        hello.insert(QStringLiteral("key"), operatorKey_);
        hello.insert(QStringLiteral("app"), QCoreApplication::applicationName());
        hello.insert(QStringLiteral("version"), QCoreApplication::applicationVersion());
        hello.insert(QStringLiteral("proto"), 1);
        sendJson(hello);
    });
    connect(socket_, &QWebSocket::pong, this, [this] { missedPongs_ = 0; });
    connect(socket_, &QWebSocket::textMessageReceived, this, &RelayClient::onText);
    connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this](QAbstractSocket::SocketError) {
        // The first explanation wins. A certificate text set in onSslErrors would otherwise be
        // replaced by the general handshake error that follows it.
        if (detail_.isEmpty() && socket_)
            detail_ = socket_->errorString();
    });
    connect(socket_, &QWebSocket::disconnected, this, &RelayClient::onClosed);
    // Keeps the reason of the last failure, which statusText shows in brackets during the new try.
    setState(Connecting, detail_);
    socket_->open(url);
}

void RelayClient::onSslErrors(const QList<QSslError>& errors)
{
    if (!socket_ || errors.isEmpty())
        return;
    const QUrl url = socket_->requestUrl();
    // The peer certificate can be null at this point; the one attached to the first error then
    // takes its place. With neither, the fingerprint stays empty and the connection is refused
    // unless the host is a loopback address.
    QSslCertificate certificate = socket_->sslConfiguration().peerCertificate();
    if (certificate.isNull())
        certificate = errors.first().certificate();
    const QByteArray fingerprint = certificate.isNull() ? QByteArray() : certificate.digest(QCryptographicHash::Sha256).toHex();
    switch (relayCertificateTrust(url, fingerprint, pins_)) {
    case RelayCertificateTrust::Trusted:
        // Has to be called while this signal is being handled, or the handshake fails. The Changed
        // and Refused cases rely on that: they set the text and leave the errors in force.
        socket_->ignoreSslErrors();
        return;
    case RelayCertificateTrust::Pinned:
        socket_->ignoreSslErrors();
        // First contact with this URL: the fingerprint is stored, and later connections are
        // compared with it.
        pins_.insert(url.toString(), fingerprint);
        emit pinsChanged();
        return;
    case RelayCertificateTrust::Changed:
        detail_ = tr("인증서 오류: %1")
                      .arg(tr("중계 서버의 인증서가 바뀌었습니다. 중계 서버 주소를 다시 입력하면 새 인증서를 믿습니다"));
        return;
    case RelayCertificateTrust::Refused:
        break;
    }
    detail_ = tr("인증서 오류: %1").arg(errors.first().errorString());
}

void RelayClient::pingStep()
{
    if (!socket_)
        return;
    // With the 20 second interval and no pong, pings go out at 20 and 40 seconds and the
    // connection is aborted at 60. A pong in between sets the count back to 0.
    if (missedPongs_ >= 2) {
        socket_->abort();
        return;
    }
    ++missedPongs_;
    socket_->ping(QByteArray());
}

void RelayClient::onClosed()
{
    if (!socket_)
        return;
    // Read before the socket is let go.
    const QString reason = socket_->closeReason();
    socket_->disconnect(this);
    socket_->deleteLater();
    socket_ = nullptr;
    pingTimer_.stop();
    resetConnectionCodes();
    clearDevices();
    // Set by onError after a wrong operator key. The same key would be refused again, so there is
    // no retry until start() is called.
    if (state_ == Refused)
        return;
    for (auto it = guests_.cbegin(); it != guests_.cend(); ++it)
        unconfirmed_.insert(it.key());
    // An already running timer is left alone, so a series of failed tries does not extend the
    // grace time of the guests.
    if (!guests_.isEmpty() && !unconfirmedTimer_.isActive())
        unconfirmedTimer_.start(offlineGraceMs_);
    // The most specific text is used: a recorded error, then the relay's close reason, then the
    // general sentence.
    QString text = detail_;
    if (text.isEmpty())
        text = reason;
    if (text.isEmpty())
        text = tr("연결이 끊겼습니다");
    // The retry is scheduled first so that observers of the state see it.
    scheduleRetry();
    setState(Offline, text);
}

// Requests under way were lost with the connection. Their pending flags must be cleared, or
// syncCodes would skip those rooms from then on. The codes themselves stay and can still be shown.
void RelayClient::resetConnectionCodes()
{
    openRooms_.clear();
    requestedCodes_.clear();
    codeTimer_.stop();
    for (auto it = codes_.begin(); it != codes_.end(); ++it)
        it.value().pending = false;
}

void RelayClient::scheduleRetry()
{
    // Doubles the wait up to 32 times the base. With a base of 1000 and a maximum of 30000 the
    // waits are 1000, 2000, 4000, 8000, 16000 and then 30000 ms. The 64-bit shift keeps a large
    // base from overflowing.
    const qint64 delay = std::min<qint64>(qint64(retryBaseMs_) << std::min(retryAttempt_, 5), retryMaxMs_);
    ++retryAttempt_;
    retryTimer_.start(int(delay));
}

int RelayClient::retryDelayMs() const
{
    // Gives the full length of the scheduled wait, not the time left, and -1 if none is running.
    return retryTimer_.isActive() ? retryTimer_.interval() : -1;
}

int RelayClient::codeTimerMs() const
{
    return codeTimer_.isActive() ? codeTimer_.interval() : -1;
}

void RelayClient::sendJson(const QJsonObject& object)
{
    // Without a connection the message is dropped silently. Rooms are sent again after the next
    // welcome, and kick() keeps its own queue for this case.
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->sendTextMessage(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

void RelayClient::dropUnconfirmed()
{
    // The set is emptied before the signals go out, so a handler that kicks a guest does not
    // change the set being walked.
    const QSet<int> gone = std::exchange(unconfirmed_, {});
    for (const int id : gone) {
        guests_.remove(id);
        guestAddresses_.remove(id);
        emit guestLeft(id);
    }
}

// Returns to Off and forgets guests without guestLeft signals. wantedRooms_, codeRooms_ and pins_
// are kept for a later start().
void RelayClient::stop()
{
    retryTimer_.stop();
    unconfirmedTimer_.stop();
    pingTimer_.stop();
    codeTimer_.stop();
    // Noted now because the codes are cleared next; the signal itself waits until everything is
    // reset.
    const bool hadCodes = !codes_.isEmpty();
    codes_.clear();
    requestedCodes_.clear();
    codesSupported_ = false;
    devicesSupported_ = false;
    deviceOmt_ = false;
    authMode_.clear();
    clearDevices();
    if (socket_) {
        // Without this the closing socket would run onClosed, which schedules a retry.
        socket_->disconnect(this);
        if (state_ == Online) {
            // Closes the rooms explicitly and flushes before the normal close, so the messages are
            // written out. openRooms_ can be cleared only after this loop.
            for (auto it = openRooms_.cbegin(); it != openRooms_.cend(); ++it)
                sendJson(QJsonObject{{QStringLiteral("t"), QStringLiteral("close")}, {QStringLiteral("room"), it.key()}});
            socket_->flush();
            socket_->close(QWebSocketProtocol::CloseCodeNormal, QString());
        } else {
            socket_->abort();
        }
        socket_->deleteLater();
        socket_ = nullptr;
    }
    openRooms_.clear();
    guests_.clear();
    guestAddresses_.clear();
    unconfirmed_.clear();
    queuedKicks_.clear();
    kickedGuests_.clear();
    publicBase_.clear();
    bootId_.clear();
    iceServers_ = QJsonArray();
    setState(Off, QString());
    if (hadCodes)
        emit codesChanged();
}

QString RelayClient::statusText() const
{
    switch (state_) {
    case Off:
        return tr("꺼짐");
    case Connecting:
        return detail_.isEmpty() ? tr("중계 서버에 연결하는 중") : tr("중계 서버에 연결하는 중 (%1)").arg(detail_);
    case Online:
        return detail_.isEmpty() ? tr("중계 서버에 연결됨") : tr("중계 서버에 연결됨 · %1").arg(detail_);
    case Refused:
        return tr("중계 서버가 연결을 거부함: %1").arg(detail_);
    case Offline:
        return tr("중계 서버에 연결할 수 없음: %1 · 다시 시도하는 중").arg(detail_);
    }
    return QString();
}

QString RelayClient::baseUrl() const
{
    // The address the relay named in its welcome takes precedence; until one is known, it is
    // derived from the entered address.
    return publicBase_.isEmpty() ? relayBaseUrl(relayAddress_) : publicBase_;
}

RelayJoinCode RelayClient::code(const QString& room) const
{
    return codes_.value(room);
}

QString RelayClient::guestAddress(int id) const
{
    return guestAddresses_.value(id);
}

// ---- messages -------------------------------------------------------------

void RelayClient::onText(const QString& text)
{
    // Text that is not a JSON object gives an empty type, and unknown types match no branch, so
    // both are ignored.
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString type = textOf(message, "t");
    if (type == QLatin1String("welcome")) {
        onWelcome(message);
    } else if (type == QLatin1String("guest")) {
        onGuest(message);
    } else if (type == QLatin1String("msg")) {
        const int id = intOf(message, "g");
        // Messages can still arrive from a guest that was kicked or whose room was dropped; they
        // are not passed on.
        if (guests_.contains(id))
            emit guestMessage(id, message.value(QLatin1String("m")).toObject());
    } else if (type == QLatin1String("left")) {
        const int id = intOf(message, "g");
        // Nothing is announced for an id that is no longer held, so a kicked guest does not also
        // produce guestLeft.
        if (guests_.remove(id)) {
            guestAddresses_.remove(id);
            unconfirmed_.remove(id);
            emit guestLeft(id);
        }
    } else if (type == QLatin1String("ice")) {
        iceServers_ = message.value(QLatin1String("iceServers")).toArray();
    } else if (type == QLatin1String("code")) {
        onCode(message);
    } else if (type == QLatin1String("error")) {
        onError(message);
    } else if (type == QLatin1String("devices")) {
        onDevices(message);
    } else if (type == QLatin1String("device")) {
        onDevice(message);
    } else if (type == QLatin1String("device-gone")) {
        onDeviceGone(message);
    } else if (type == QLatin1String("preview")) {
        onPreview(message);
    }
}

void RelayClient::onWelcome(const QJsonObject& message)
{
    retryAttempt_ = 0;
    const QString boot = textOf(message, "boot");
    // An unchanged boot id means the same relay run, which may still know the guests. The first
    // welcome after start() finds bootId_ empty and has nothing to discard.
    if (boot != bootId_) {
        if (!bootId_.isEmpty()) {
            // The relay restarted and lost its guests, kicks and codes.
            queuedKicks_.clear();
            kickedGuests_.clear();
            unconfirmedTimer_.stop();
            // The restarted relay cannot resume these guests, so they leave now instead of at the
            // end of the grace time.
            dropUnconfirmed();
            if (!codes_.isEmpty()) {
                codes_.clear();
                emit codesChanged();
            }
        }
        bootId_ = boot;
    }
    codesSupported_ = message.value(QLatin1String("codes")).toBool();
    // Lets syncCodes ask for the codes of this connection again.
    requestedCodes_.clear();
    publicBase_ = relayBaseUrl(textOf(message, "publicUrl"));
    iceServers_ = message.value(QLatin1String("iceServers")).toArray();
    devicesSupported_ = message.value(QLatin1String("devices")).toBool();
    deviceOmt_ = devicesSupported_ && message.value(QLatin1String("deviceOmt")).toBool();
    authMode_ = textOf(message, "auth");
    // Emptied so that syncRooms sends the wanted rooms again over this connection.
    openRooms_.clear();
    // Must come before syncRooms, which does nothing unless the state is Online.
    setState(Online, QString());
    syncRooms();
    clearDevices();
    askDevices();
    const QHash<int, QJsonObject> kicks = std::exchange(queuedKicks_, {});
    for (const QJsonObject& kickMessage : kicks)
        sendJson(kickMessage);
    // Restarts a timer that may still be running with the offline grace. From here the guests have
    // the resume grace to be named again by a guest message, which takes them out of the set.
    if (!unconfirmed_.isEmpty())
        unconfirmedTimer_.start(resumeGraceMs_);
}

void RelayClient::onGuest(const QJsonObject& message)
{
    RelayGuest guest;
    guest.id = intOf(message, "g");
    guest.room = textOf(message, "room");
    guest.name = textOf(message, "name");
    guest.ip = textOf(message, "ip");
    const QJsonObject ice = message.value(QLatin1String("ice")).toObject();
    guest.guestIce = ice.value(QLatin1String("guest")).toArray();
    guest.hostIce = ice.value(QLatin1String("host")).toArray();
    guest.resumed = message.value(QLatin1String("resumed")).toBool();
    // The relay may still name a guest whose kick was waiting for the connection; letting it in
    // would undo the kick.
    if (guest.id <= 0 || kickedGuests_.contains(guest.id))
        return;
    // The room was given up in the meantime. The guest is sent away with "ended" and is not
    // recorded, so no signal is emitted.
    if (!wantedRooms_.contains(guest.room)) {
        sendJson(QJsonObject{{QStringLiteral("t"), QStringLiteral("kick")},
                             {QStringLiteral("g"), guest.id},
                             {QStringLiteral("m"), QJsonObject{{QStringLiteral("t"), QStringLiteral("ended")}}}});
        return;
    }
    guests_.insert(guest.id, guest.room);
    guestAddresses_.insert(guest.id, guest.ip);
    // A resumed guest is confirmed here. It is announced through guestJoined as well, with the
    // resumed flag set.
    unconfirmed_.remove(guest.id);
    emit guestJoined(guest);
}

void RelayClient::onError(const QJsonObject& message)
{
    const QString code = textOf(message, "code");
    if (code == QLatin1String("auth")) {
        retryTimer_.stop();
        // The state has to be Refused before the socket closes, because onClosed reads it to
        // decide against a retry.
        setState(Refused, tr("운영자 키가 맞지 않습니다"));
    } else if (code == QLatin1String("code")) {
        const QString room = textOf(message, "room");
        if (!codeRooms_.contains(room))
            return;
        RelayJoinCode& record = codes_[room];
        record.pending = false;
        record.reason = textOf(message, "reason");
        if (record.reason.isEmpty())
            record.reason = QStringLiteral("code");
        const QDateTime current = now();
        // For the reason "full" a code that has not expired is kept on display; for other reasons,
        // or once it has expired, the code is cleared.
        const bool keep = record.reason == QLatin1String("full") && record.expiresAt.isValid()
                          && record.expiresAt > current;
        if (!keep)
            record.code.clear();
        // Makes the room due again, so syncCodes repeats the request after this wait.
        record.renewAt = current.addMSecs(codeRetryMs_);
        qWarning("Call relay: no join code for a room (%s)", qPrintable(platform::cutText(record.reason, 200)));
        scheduleCodes();
        emit codesChanged();
    } else if (code == QLatin1String("room-taken") || code == QLatin1String("room-owned")) {
        // The room counts as not open, so the next syncRooms sends its open message again. The
        // client itself stays Online and shows the problem as its detail text.
        openRooms_.remove(textOf(message, "room"));
        detail_ = code == QLatin1String("room-taken")
                      ? tr("다른 %1이(가) 같은 비밀번호의 통화를 열었습니다").arg(QCoreApplication::applicationName())
                      : tr("이 방 이름을 다른 계정이 쓰고 있습니다: 비밀번호나 링크를 새로 만드세요");
        emit stateChanged();
    } else if (code == QLatin1String("device")) {
        emit deviceStartFailed(textOf(message, "id"), textOf(message, "input"), textOf(message, "reason"));
    } else {
        qWarning("Call relay: %s %s", qPrintable(platform::cutText(code, 200)),
                 qPrintable(platform::cutText(textOf(message, "message"), 200)));
    }
}

void RelayClient::send(int id, const QJsonObject& message)
{
    // Messages for guests are not queued while offline, unlike kicks.
    if (state_ != Online || !guests_.contains(id))
        return;
    sendJson(QJsonObject{{QStringLiteral("t"), QStringLiteral("send")}, {QStringLiteral("g"), id}, {QStringLiteral("m"), message}});
}

void RelayClient::kick(int id, const QJsonObject& last)
{
    guestAddresses_.remove(id);
    unconfirmed_.remove(id);
    if (!guests_.remove(id))
        return;
    QJsonObject message{{QStringLiteral("t"), QStringLiteral("kick")}, {QStringLiteral("g"), id}};
    if (!last.isEmpty())
        message.insert(QStringLiteral("m"), last);
    // Remembered until stop() or a relay restart, so that onGuest ignores this id if the relay
    // names it again.
    kickedGuests_.insert(id);
    if (state_ == Online)
        sendJson(message);
    else
        queuedKicks_.insert(id, message);
}

// ---- rooms and join codes -------------------------------------------------

void RelayClient::setRooms(const QHash<QString, QString>& rooms)
{
    wantedRooms_ = rooms;
    bool removed = false;
    for (auto it = codes_.begin(); it != codes_.end();) {
        if (!wantedRooms_.contains(it.key())) {
            requestedCodes_.remove(it.key());
            it = codes_.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed)
        emit codesChanged();
    // Guests of dropped rooms are forgotten without a kick or a guestLeft signal; syncRooms below
    // closes the room itself.
    for (auto it = guests_.begin(); it != guests_.end();) {
        if (!wantedRooms_.contains(it.value())) {
            guestAddresses_.remove(it.key());
            unconfirmed_.remove(it.key());
            it = guests_.erase(it);
        } else {
            ++it;
        }
    }
    syncRooms();
}

void RelayClient::setCodeRooms(const QHash<QString, QString>& rooms)
{
    codeRooms_ = rooms;
    bool removed = false;
    for (auto it = codes_.begin(); it != codes_.end();) {
        const auto kind = codeRooms_.constFind(it.key());
        if (kind == codeRooms_.cend()) {
            requestedCodes_.remove(it.key());
            it = codes_.erase(it);
            removed = true;
            continue;
        }
        // A changed kind needs a new code, so the room is marked as not yet asked. A record with
        // an empty kind does not count as changed.
        if (!it.value().kind.isEmpty() && it.value().kind != kind.value())
            requestedCodes_.remove(it.key());
        ++it;
    }
    if (removed)
        emit codesChanged();
    syncCodes();
}

// True means that the request was made, not that a code has come. The result arrives later through
// codesChanged.
bool RelayClient::renewCode(const QString& room)
{
    if (state_ != Online || !codesSupported_ || !openRooms_.contains(room) || !codeRooms_.contains(room))
        return false;
    requestCode(room, true);
    return true;
}

void RelayClient::syncRooms()
{
    if (state_ != Online)
        return;
    for (auto it = wantedRooms_.cbegin(); it != wantedRooms_.cend(); ++it) {
        const auto open = openRooms_.constFind(it.key());
        // A room with a changed password is sent as open again, without a close in between.
        if (open == openRooms_.cend() || open.value() != it.value()) {
            sendJson(QJsonObject{{QStringLiteral("t"), QStringLiteral("open")},
                                 {QStringLiteral("room"), it.key()},
                                 {QStringLiteral("password"), it.value()}});
            openRooms_.insert(it.key(), it.value());
        }
    }
    for (auto it = openRooms_.begin(); it != openRooms_.end();) {
        if (!wantedRooms_.contains(it.key())) {
            sendJson(QJsonObject{{QStringLiteral("t"), QStringLiteral("close")}, {QStringLiteral("room"), it.key()}});
            it = openRooms_.erase(it);
        } else {
            ++it;
        }
    }
    // Comes last because codes are requested only for rooms already in openRooms_.
    syncCodes();
}

void RelayClient::syncCodes()
{
    if (state_ == Online && codesSupported_) {
        const QDateTime current = now();
        for (auto it = codeRooms_.cbegin(); it != codeRooms_.cend(); ++it) {
            const QString& room = it.key();
            if (!openRooms_.contains(room))
                continue;
            // Taken as a copy, since requestCode changes codes_.
            const RelayJoinCode record = codes_.value(room);
            if (record.pending)
                continue;
            // A room already asked for is asked again only when its renewal time has come. This
            // holds after an error too, where onError sets that time.
            if (requestedCodes_.contains(room) && !(record.renewAt.isValid() && record.renewAt <= current))
                continue;
            requestCode(room, false);
        }
    }
    scheduleCodes();
}

void RelayClient::requestCode(const QString& room, bool renew)
{
    QJsonObject message{{QStringLiteral("t"), QStringLiteral("code")},
                        {QStringLiteral("room"), room},
                        {QStringLiteral("password"), wantedRooms_.value(room)},
                        {QStringLiteral("kind"), codeRooms_.value(room)}};
    // Set for renewCode alone; the requests from syncCodes go without it.
    if (renew)
        message.insert(QStringLiteral("renew"), true);
    sendJson(message);
    requestedCodes_.insert(room);
    // Blocks further requests from syncCodes until an answer, an error or a lost connection. An
    // existing record keeps its old code meanwhile.
    codes_[room].pending = true;
}

// One timer serves the codes of all rooms and is set to the earliest renewal. Rooms still waiting
// for an answer are left out.
void RelayClient::scheduleCodes()
{
    codeTimer_.stop();
    if (state_ != Online || !codesSupported_)
        return;
    QDateTime earliest;
    for (auto it = codes_.cbegin(); it != codes_.cend(); ++it) {
        const RelayJoinCode& record = it.value();
        if (record.pending || !record.renewAt.isValid() || !codeRooms_.contains(it.key()))
            continue;
        if (!earliest.isValid() || record.renewAt < earliest)
            earliest = record.renewAt;
    }
    // A time already past fires at once, and the wait is limited to one day. After a capped wait
    // syncCodes finds nothing due and sets the timer again.
    if (earliest.isValid())
        codeTimer_.start(int(std::clamp<qint64>(now().msecsTo(earliest), 0, 86400000)));
}

void RelayClient::onCode(const QJsonObject& message)
{
    const QString room = textOf(message, "room");
    if (!codeRooms_.contains(room))
        return;
    const qint64 ttl = std::max<qint64>(message.value(QLatin1String("ttlS")).toInteger(), 0);
    const QJsonValue hint = message.value(QLatin1String("renewInS"));
    // Without a hint from the relay the renewal is planned one hour before expiry.
    const qint64 renewIn = hint.isUndefined() ? ttl - 3600 : hint.toInteger();
    const QDateTime current = now();
    RelayJoinCode record;
    record.code = textOf(message, "code").trimmed().toUpper();
    record.kind = textOf(message, "kind");
    record.expiresAt = current.addSecs(ttl);
    // A lifetime of 86400 s without a hint renews after 82802 s. With 600 s the planned time is
    // negative, so it becomes 30 + 2 = 32 s. The outer minimum keeps the renewal from falling
    // after the expiry, except for lifetimes under 30 s, which still wait 30 s.
    record.renewAt = current.addSecs(std::min(std::max<qint64>(ttl, 30), std::max<qint64>(renewIn, 30) + 2));
    codes_.insert(room, record);
    scheduleCodes();
    emit codesChanged();
}

void RelayClient::setState(State state, const QString& detail)
{
    // Repeated calls with the same state and text stay silent, so observers hear about real
    // changes.
    if (state == state_ && detail == detail_)
        return;
    state_ = state;
    detail_ = detail;
    emit stateChanged();
}

QString relayStateName(int state)
{
    static const char* const names[] = {"Off", "Connecting", "Online", "Refused", "Offline"};
    // The number is used as an index into the table, so values outside 0 to 4 give an empty
    // string.
    if (state < 0 || state > 4)
        return QString();
    return QLatin1String(names[state]);
}

QStringList relayPinsToList(const QHash<QString, QByteArray>& pins)
{
    QStringList urls = pins.keys();
    // Hash order is not fixed; sorting by URL gives the same list for the same pins.
    urls.sort();
    QStringList list;
    for (const QString& url : std::as_const(urls))
        list.append(QString::fromLatin1(pins.value(url)) + QLatin1Char(' ') + url);
    return list;
}

QHash<QString, QByteArray> relayPinsFromList(const QStringList& list)
{
    QHash<QString, QByteArray> pins;
    for (const QString& entry : list) {
        const qsizetype space = entry.indexOf(QLatin1Char(' '));
        // Both parts must be present: a leading space means no fingerprint, a space at the very
        // end means no URL.
        if (space <= 0 || space + 1 >= entry.size())
            continue;
        const QByteArray fingerprint = entry.left(space).toLatin1();
        // A SHA-256 digest in hex.
        if (fingerprint.size() != 64 || QByteArray::fromHex(fingerprint).size() != 32)
            continue;
        // Lower case matches the output of toHex in onSslErrors, as the fingerprints are compared
        // byte by byte. If a URL occurs twice, the later entry wins.
        pins.insert(entry.mid(space + 1), fingerprint.toLower());
    }
    return pins;
}

} // namespace tolv::call

#include "moc_relayclient.cpp"
