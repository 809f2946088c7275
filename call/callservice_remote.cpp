// What remote camera and screen inputs need of the call service: the media
// object that tells a remote page what to send, the relay rooms and join
// codes of inputs, and (not built yet) their links and paired devices.
#include "call/callservice.h"

#include "call/callsession.h"
#include "call/relayclient.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"

namespace tolv::call {

QJsonObject CallService::remoteMediaFor(const InputItem& input) const
{
    const CallSettings& call = input.call;
    const QString view = effectiveRemoteReturn(call);
    QString label;
    if (view == QLatin1String("Program")) {
        label = QStringLiteral("PGM");
    } else if (view == QLatin1String("Preview")) {
        label = QStringLiteral("PVW");
    } else if (view == QLatin1String("Input")) {
        if (const InputItem* source = inputOf(call.remoteReturnInput))
            label = source->title;
    }
    return QJsonObject{
        {QStringLiteral("w"), remoteWidth(call.quality)},
        {QStringLiteral("h"), remoteHeight(call.quality)},
        {QStringLiteral("fps"), remoteFps(call.quality)},
        {QStringLiteral("kbps"), call.remoteBandwidth > 0 ? call.remoteBandwidth : remoteKbps(call.quality)},
        {QStringLiteral("audio"), call.remoteAudio},
        {QStringLiteral("ret"),
         QJsonObject{{QStringLiteral("enabled"), view != QLatin1String("None")},
                     {QStringLiteral("label"), label.left(60)},
                     {QStringLiteral("view"), view}}},
    };
}

QString CallService::remoteLink(const QUuid&) const
{
    // Remote inputs' LAN and relay links are not built yet.
    return QString();
}

QString CallService::roomOf(const QUuid& input) const
{
    for (auto it = rooms_.cbegin(); it != rooms_.cend(); ++it) {
        if (it.value() == input)
            return it.key();
    }
    return QString();
}

void CallService::updateJoinCodes()
{
    QHash<QUuid, QString> roomOfInput;
    for (auto it = rooms_.cbegin(); it != rooms_.cend(); ++it)
        roomOfInput.insert(it.value(), it.key());
    for (auto it = sessions_.cbegin(); it != sessions_.cend(); ++it) {
        const QString room = roomOfInput.value(it.key());
        RelayJoinCode code;
        if (relayRunning_ && !room.isEmpty())
            code = relay_->code(room);
        it.value()->setJoinCode(code.code, code.code.isEmpty() ? 0 : code.expiresAt.toMSecsSinceEpoch());
    }
    emit joinCodesChanged();
}

bool CallService::resetJoinCode(const QUuid& input, QString& error)
{
    const InputItem* item = inputOf(input);
    const QString room = roomOf(input);
    if (item && !room.isEmpty() && relayRunning_ && !joinCodeKind(item->call).isEmpty()) {
        if (relay_->renewCode(room)) {
            updateJoinCodes();
            return true;
        }
        error = relay_->state() != RelayClient::Online || relay_->codesSupported()
                    ? tr("중계 서버에 연결되지 않아 새 코드를 만들 수 없습니다")
                    : tr("이 중계 서버는 식별 코드를 지원하지 않습니다");
        return false;
    }
    error = tr("이 입력은 중계 서버로 연결하지 않아 식별 코드가 없습니다");
    return false;
}

void CallService::syncDevices()
{
    // Paired devices are not started yet: nothing is asked of the relay.
}

void CallService::stopGoneDevices()
{
    // No device is assigned while devices are not started (syncDevices).
}

} // namespace tolv::call
