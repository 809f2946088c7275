// Connect mode of a call session: the input joins another system's call as
// a guest. Not built yet (a stand-in): no connection is made, so a Connect
// mode session whose page is ready ends in Error with a text that says so,
// and no socket ever exists.
#include "call/callhostprotocol.h"
#include "call/callsession.h"

namespace tolv::call {

void CallSession::connectRemote()
{
    if (!connectMode() || !pageReady_)
        return;
    retryTimer_.stop();
    closing_ = false;
    setState(CallState::Error, tr("다른 시스템의 통화에 연결하는 기능은 아직 준비 중입니다"));
}

void CallSession::onRemoteMessage(const QJsonObject&) { }

bool CallSession::remoteSocketExists() const
{
    return false;
}

bool CallSession::remoteSocketConnected() const
{
    return false;
}

void CallSession::sendToRemote(const QJsonObject&) { }

void CallSession::dropRemoteSocket() { }

void CallSession::hangUpRemote()
{
    retryTimer_.stop();
    closing_ = true;
    postToPage(hangupMessage());
    setState(CallState::Disconnected, QString());
}

} // namespace tolv::call
