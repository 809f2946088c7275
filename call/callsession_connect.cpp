// Connect mode of a call session: the input joins another system's call as
// a guest. The session opens a WebSocket to the other system's guest server
// (or to the relay that carries its room) on a link of its own thread
// (remotelink.h), joins in the "remote" role and relays the signalling
// between that link and its own host page, which answers the other host
// page's offers.
#include "call/callhostprotocol.h"
#include "call/calllinks.h"
#include "call/callserver.h"
#include "call/callsession.h"
#include "call/candidatefilter.h"
#include "call/remotelink.h"
#include "platform/net/guardproxy.h"

#include <QCoreApplication>
#include <QNetworkProxy>

namespace tolv::call {

void CallSession::connectRemote()
{
    if (!connectMode() || !pageReady_)
        return;
    retryTimer_.stop();
    closing_ = false;
    dropRemoteSocket();

    const QString address = settings_.connectAddress.trimmed();
    if (address.isEmpty()) {
        setState(CallState::Error, tr("연결할 주소가 없습니다"));
        return;
    }
    const RelayLink relay = parseRelayLink(address);
    const QUrl url = connectSocketUrl(address);

    // A held input's connection is judged by the program's proxy at the
    // address it makes (platform/net/guardproxy.h): no address of this
    // computer, by any name.
    const QUrl proxy = held_ ? QUrl(platform::net::GuardProxy::heldProxyUrl()) : QUrl();
    if (held_ && (!proxy.isValid() || proxy.port() <= 0)) {
        setState(CallState::Error, tr("네트워크의 호출자가 준 주소에 연결할 수 없습니다"));
        return;
    }
    // The other system's certificate: its guest server shows one of its
    // own making, so it is taken at whatever address or name it is reached
    // by (the room's password is what admits the caller). A relay's must
    // hold unless the relay is on a loopback or private-use address (one
    // run on this network); elsewhere its errors stand and the attempt
    // fails. The socket and the reading of what comes back run on the
    // link's thread (remotelink.h); the other system's messages are as
    // small as a guest's.
    RemoteLink::Options options;
    options.url = url;
    if (held_)
        options.proxy = QNetworkProxy(QNetworkProxy::HttpProxy, proxy.host(), quint16(proxy.port()));
    options.anyCertificate = !relay.valid || relayAllowsSelfSigned(url);
    options.maxMessageBytes = CallServer::kMaxMessageBytes;
    auto* link = new RemoteLink(options, this);
    remote_ = link;
    connect(link, &RemoteLink::connected, this, [this, link, room = relay.room] {
        const QString name = settings_.connectName.trimmed();
        QJsonObject join{{QStringLiteral("t"), QStringLiteral("join")},
                         {QStringLiteral("name"), name.isEmpty() ? QCoreApplication::applicationName() : name},
                         {QStringLiteral("password"), settings_.password},
                         {QStringLiteral("role"), QStringLiteral("remote")}};
        if (!room.isEmpty())
            join.insert(QStringLiteral("room"), room);
        link->sendText(messageText(join));
    });
    connect(link, &RemoteLink::messageReceived, this, &CallSession::onRemoteMessage);
    // A failed attempt never connects, so the end of every attempt is the
    // link's one disconnection.
    connect(link, &RemoteLink::disconnected, this, [this, link] {
        if (link == remote_)
            onRemoteDisconnected();
    });
    setState(CallState::Connecting, QString());
}

void CallSession::onRemoteDisconnected()
{
    const QString reason = remote_ ? remote_->closeReason() : QString();
    postToPage(hangupMessage());
    if (runtime_.state == CallState::Error || closing_)
        return;
    setState(CallState::Disconnected, reason);
    retryTimer_.start();
}

void CallSession::onRemoteMessage(const QJsonObject& message)
{
    const QString type = message.value(QLatin1String("t")).toString();
    if (type == QLatin1String("sdp") || type == QLatin1String("ice")) {
        // A held input's page checks no candidate of this computer: the
        // other system, which a caller on the network chose, names where the
        // page's WebRTC sends.
        if (held_)
            candidates_->pass(message);
        else
            postToPage(signalMessage(message));
    } else if (type == QLatin1String("chat")) {
        emit chatFromHost(key_, message.value(QLatin1String("from")).toString(),
                          message.value(QLatin1String("text")).toString());
    } else if (type == QLatin1String("joined")) {
        remoteHost_ = message.value(QLatin1String("host")).toString();
        // The other system's ICE servers stand in for none of the session's
        // own, but never for a held input: they could name this computer.
        const QJsonArray servers = message.value(QLatin1String("iceServers")).toArray();
        if (!held_ && !servers.isEmpty() && context_.iceServers.isEmpty())
            context_.iceServers = servers;
        sendConfig();
        setState(CallState::Connecting, QString());
    } else if (type == QLatin1String("error")) {
        const QString text = message.value(QLatin1String("message")).toString();
        if (message.value(QLatin1String("code")).toString() == QLatin1String("offline")) {
            setState(CallState::Disconnected, text);
        } else {
            retryTimer_.stop();
            setState(CallState::Error, text);
        }
        if (remote_)
            remote_->close();
    } else if (type == QLatin1String("ended") || type == QLatin1String("replaced")) {
        retryTimer_.stop();
        postToPage(hangupMessage());
        setState(CallState::Disconnected, type == QLatin1String("ended")
                                              ? tr("상대가 통화를 끝냈습니다")
                                              : tr("같은 비밀번호로 다른 참가자가 들어왔습니다"));
        if (remote_) {
            RemoteLink* link = remote_;
            remote_ = nullptr;
            disconnect(link, nullptr, this, nullptr);
            link->close();
            // The close goes out on the link's thread before the link ends.
            link->deleteLater();
        }
    }
}

bool CallSession::remoteSocketExists() const
{
    return remote_ != nullptr;
}

bool CallSession::remoteSocketConnected() const
{
    return remote_ && remote_->isConnected();
}

void CallSession::sendToRemote(const QJsonObject& data)
{
    if (remoteSocketConnected())
        remote_->sendText(messageText(data));
}

void CallSession::dropRemoteSocket()
{
    if (!remote_)
        return;
    RemoteLink* link = remote_;
    remote_ = nullptr;
    candidates_->reset();
    disconnect(link, nullptr, this, nullptr);
    // Not at once: this may run inside one of the link's own signals. The
    // link aborts its socket when it goes (with this session at the
    // latest, as its child).
    link->deleteLater();
}

void CallSession::hangUpRemote()
{
    retryTimer_.stop();
    closing_ = true;
    if (remote_) {
        remote_->sendText(QStringLiteral("{\"t\":\"bye\"}"));
        remote_->close();
    }
    postToPage(hangupMessage());
    setState(CallState::Disconnected, QString());
}

} // namespace tolv::call
