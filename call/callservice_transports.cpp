// Which transports of the calls run (the guest server, the relay), how the
// guest server is configured, the relay's rooms, guest links and the
// operator's status texts.
#include "call/callservice.h"

#include "call/area/callchoices.h"
#include "call/calllinks.h"
#include "call/callsession.h"
#include "call/devicedirectory.h"
#include "call/relayclient.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"

namespace tolv::call {

bool CallService::throughRelay(const QString& network)
{
    return network == QLatin1String("Auto") || network == QLatin1String("External");
}

bool CallService::isRemoteInput(const InputItem& input)
{
    return input.type == InputType::VideoCall && !input.call.remote.isEmpty();
}

bool CallService::relayWanted() const
{
    if (engine_.settings().call.relay || directory_->watching())
        return true;
    for (const InputItem& input : engine_.state().inputs) {
        if (input.type == InputType::OMT && !input.omtDevice.isEmpty())
            return true;
        if (isRemoteInput(input) && throughRelay(input.call.network))
            return true;
    }
    return false;
}

bool CallService::relayUsable() const
{
    const RelayClient::State state = relay_->state();
    return relayRunning_ && !relayUnusable_ && state != RelayClient::Off && state != RelayClient::Refused;
}

bool CallService::remoteLanWanted() const
{
    for (const InputItem& input : engine_.state().inputs) {
        if (!isRemoteInput(input))
            continue;
        if (input.call.network == QLatin1String("Lan"))
            return true;
        if (input.call.network == QLatin1String("Auto") && (autoOnLan_ || !relayUsable()))
            return true;
    }
    return false;
}

ServerConfig CallService::serverConfig(bool remoteLan) const
{
    const Settings::Call& settings = engine_.settings().call;
    ServerConfig config;
    config.lanEnabled = settings.relay ? remoteLan : (remoteLan || settings.lanEnabled);
    config.port = quint16(qBound(0, settings.port, 65535));
    // Remote camera and screen pages need a secure page on the LAN.
    config.https = remoteLan || settings.https;
    config.certificate = settings.certificate;
    config.privateKey = settings.privateKey;
    return config;
}

void CallService::updateTransports()
{
    if (!started_ || updating_)
        return;
    updating_ = true;
    const Settings::Call& settings = engine_.settings().call;

    if (!relayWanted()) {
        if (relayRunning_) {
            endGuests(true);
            relay_->stop();
            relayRunning_ = false;
            relayUnusable_ = false;
            relayFallback_.stop();
            rooms_.clear();
            updateJoinCodes();
        }
    } else if (!relayRunning_ || relayAddress_ != settings.relayUrl || relayKey_ != settings.relayKey) {
        if (relayRunning_)
            endGuests(true);
        relayAddress_ = settings.relayUrl;
        relayKey_ = settings.relayKey;
        relayRunning_ = true;
        relayUnusable_ = false;
        relayFallback_.stop();
        relay_->start(relayAddress_, relayKey_);
        relayUnusable_ = relay_->state() == RelayClient::Refused;
        if (relay_->state() == RelayClient::Offline)
            relayFallback_.start();
    }

    relayMode_ = settings.relay;

    for (const InputItem& input : engine_.state().inputs) {
        if (!isRemoteInput(input) || input.call.network != QLatin1String("Auto"))
            continue;
        if (!autoOnLan_ && !relayUsable()) {
            autoOnLan_ = true;
            qInfo("Call: remote inputs on Auto use this computer's LAN page (relay %s: %s)",
                  qPrintable(relayStateName(relay_->state())), qPrintable(relay_->detail()));
        }
    }

    const bool remoteLan = remoteLanWanted();
    if (relayMode_ && !remoteLan) {
        if (server_->isListening() || !serverError_.isEmpty()) {
            endGuests(false);
            server_->stop();
            serverError_.clear();
        }
    } else {
        const ServerConfig config = serverConfig(remoteLan);
        if (!server_->isListening() || !(server_->config() == config)) {
            endGuests(false);
            QString error;
            if (server_->start(config, &error)) {
                serverError_.clear();
            } else {
                serverError_ = error;
                qWarning("Call: the guest server cannot start on port %d: %s", settings.port, qPrintable(error));
            }
        }
    }
    updating_ = false;

    if (relayRunning_)
        syncRelayRooms();
    for (auto it = sessions_.cbegin(); it != sessions_.cend(); ++it)
        it.value()->setLink(guestLink(it.key()));
    emit serverChanged();
}

void CallService::onRelayFallback()
{
    if (!relayRunning_)
        return;
    if (relay_->state() != RelayClient::Online) {
        relayUnusable_ = true;
        updateTransports();
    }
}

void CallService::onRelayStateChanged()
{
    if (!relayRunning_)
        return;
    switch (relay_->state()) {
    case RelayClient::Online:
        relayUnusable_ = false;
        relayFallback_.stop();
        break;
    case RelayClient::Offline:
        if (!relayUnusable_ && !relayFallback_.isActive())
            relayFallback_.start();
        break;
    case RelayClient::Refused:
        relayUnusable_ = true;
        break;
    case RelayClient::Connecting:
    case RelayClient::Off:
        break;
    }
    if (!started_ || updating_)
        emit serverChanged();
    else
        updateTransports();
}

QString CallService::roomKey() const
{
    const Settings::Call& settings = engine_.settings().call;
    const QString key = settings.relayKey.trimmed();
    if (!key.isEmpty())
        return key;
    if (!settings.roomSecret.isEmpty())
        return settings.roomSecret;
    return sessionSecret_;
}

void CallService::syncRelayRooms()
{
    rooms_.clear();
    QHash<QString, QString> passwords;
    QHash<QString, QString> codeRooms;
    const QString key = roomKey();
    for (const InputItem& input : engine_.state().inputs) {
        if (input.type != InputType::VideoCall || input.call.mode || input.call.password.isEmpty())
            continue;
        const bool relayed = input.call.remote.isEmpty() ? relayMode_ : throughRelay(input.call.network);
        if (!relayed)
            continue;
        const QString room = relayRoomId(key, input.call.password);
        passwords.insert(room, input.call.password);
        rooms_.insert(room, input.key);
        const QString kind = joinCodeKind(input.call);
        if (!kind.isEmpty())
            codeRooms.insert(room, kind);
        else
            codeRooms.remove(room);
    }
    relay_->setCodeRooms(codeRooms);
    relay_->setRooms(passwords);
    updateJoinCodes();
    syncDevices();
}

QString CallService::hostAddress() const
{
    const Settings::Call& settings = engine_.settings().call;
    const QString loopback = QStringLiteral("127.0.0.1");
    if (!settings.lanEnabled || relayMode_)
        return loopback;
    const QString configured = settings.hostAddress.trimmed();
    if (!configured.isEmpty())
        return configured;
    const QString lan = CallServer::lanAddress();
    return lan.isEmpty() ? loopback : lan;
}

QString CallService::linkForPassword(const QString& password) const
{
    if (relayMode_) {
        QString base = relay_->baseUrl();
        if (base.isEmpty())
            base = relayBaseUrl(engine_.settings().call.relayUrl);
        return relayGuestLink(base, relayRoomId(roomKey(), password), password);
    }
    if (!server_->isListening())
        return QString();
    return call::guestLink(hostAddress(), server_->port(), server_->tlsActive(), password);
}

QString CallService::guestLink(const QUuid& input) const
{
    const InputItem* item = inputOf(input);
    if (!item || item->type != InputType::VideoCall || item->call.mode)
        return QString();
    return item->call.remote.isEmpty() ? linkForPassword(item->call.password) : remoteLink(input);
}

QString CallService::baseLink() const
{
    if (relayMode_) {
        const QString base = relay_->baseUrl();
        return base.isEmpty() ? relayBaseUrl(engine_.settings().call.relayUrl) : base;
    }
    if (!server_->isListening())
        return QString();
    return call::guestLink(hostAddress(), server_->port(), server_->tlsActive(), QString());
}

QString CallService::serverStatus() const
{
    if (relayMode_) {
        const QString base = baseLink();
        return base.isEmpty() ? relay_->statusText() : relay_->statusText() + QStringLiteral(" · ") + base;
    }
    if (server_->isListening()) {
        QString text = engine_.settings().call.lanEnabled ? tr("이 컴퓨터와 로컬 네트워크")
                                                          : tr("이 컴퓨터만 (127.0.0.1)");
        text += QStringLiteral(" · %1").arg(baseLink());
        if (!server_->certificateNote().isEmpty())
            text += QStringLiteral(" · ") + server_->certificateNote();
        return text;
    }
    return serverError_.isEmpty() ? tr("꺼짐") : tr("시작할 수 없음: %1").arg(serverError_);
}

bool CallService::serverRunning() const
{
    return relayMode_ ? relay_->state() == RelayClient::Online : server_->isListening();
}

bool CallService::localServerRunning() const
{
    return server_->isListening();
}

int CallService::serverPort() const
{
    return server_->isListening() ? int(server_->port()) : 0;
}

bool CallService::serverHttps() const
{
    return relayMode_ ? relay_->baseUrl().startsWith(QLatin1String("https:")) : server_->tlsActive();
}

} // namespace tolv::call
