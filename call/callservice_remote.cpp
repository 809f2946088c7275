// What remote camera and screen inputs need of the call service: the route
// (this computer's LAN page or the relay), their links and status texts,
// the media object that tells a remote page what to send, the relay rooms
// and join codes of inputs, and the paired devices that the relay starts
// for remote inputs and OMT inputs.
#include "call/callservice.h"

#include "call/area/callchoices.h"
#include "call/calllinks.h"
#include "call/callsession.h"
#include "call/devicedirectory.h"
#include "call/relayclient.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "omt/omtdiscovery.h"
#include "platform/textcut.h"

#include <QUrl>

namespace tolv::call {

namespace {

// The host of the deployment's relay service where a join code is typed
// when the configured relay address names none (set at build time).
constexpr char kDefaultRelayHost[] = ZEVO_RELAY_HOST;

// The same brace-less text is sent to the relay when a device is started or stopped and compared
// with the input that a device reports, so every use must go through this one form.
QString inputKeyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// An OMT input without a device name is an ordinary source; device sync, end points and the probe
// list pass over it.
bool isDeviceOmtInput(const InputItem& input)
{
    return input.type == InputType::OMT && !input.omtDevice.isEmpty();
}

} // namespace

// "External" and "Lan" are fixed choices that ignore the relay's state. Any other value, "Auto"
// included, prefers the relay and falls back to the LAN page.
QString CallService::remoteRoute(const QString& network) const
{
    if (network == QLatin1String("External"))
        return QStringLiteral("relay");
    if (network == QLatin1String("Lan"))
        return QStringLiteral("lan");
    // The fallback needs a relay that is running but not usable. A relay that has not been started
    // still counts as the relay route, so "Auto" with relayRunning_ false returns "relay", not
    // "lan".
    if (relayRunning_ && !relayUsable())
        return QStringLiteral("lan");
    return QStringLiteral("relay");
}

// Returns a link only while the chosen route is being served, and an empty string otherwise.
// remoteLinkFor builds the text without that check.
QString CallService::remoteLink(const QUuid& input) const
{
    const InputItem* item = inputOf(input);
    if (!item || !isRemoteInput(*item))
        return QString();
    const QString route = remoteRoute(item->call.network);
    // "Auto" also ends here while the relay is stopped, even if the LAN page is listening, because
    // remoteRoute does not fall back in that case.
    if (route == QLatin1String("relay") && !relayRunning_)
        return QString();
    if (route == QLatin1String("lan") && !(server_->isListening() && server_->config().lanEnabled))
        return QString();
    return remoteLinkFor(item->call.remote, item->call.network, item->call.password);
}

QString CallService::remoteLinkFor(const QString& kind, const QString& network, const QString& token) const
{
    const QString path = remotePagePath(kind);
    return remoteRoute(network) == QLatin1String("relay") ? relayRemoteLink(path, token) : lanRemoteLink(path, token);
}

// A host address set by the user wins over the detected one; an entry of blanks alone counts as
// unset. The result can still be empty, which remoteStatus reports as having no network.
QString CallService::lanHost() const
{
    const QString configured = engine_.settings().call.hostAddress.trimmed();
    return configured.isEmpty() ? CallServer::lanAddress() : configured;
}

QString CallService::lanRemoteLink(const QString& path, const QString& token) const
{
    // While the LAN page is listening, the link must carry the port actually in use. Otherwise the
    // configured port is clamped to 1..65535, so 0 gives 1 and 70000 gives 65535.
    const int port = server_->isListening() && server_->config().lanEnabled
                         ? int(server_->port())
                         : qBound(1, engine_.settings().call.port, 65535);
    return remoteLanLink(lanHost(), port, true, path, token);
}

QString CallService::relayRemoteLink(const QString& path, const QString& token) const
{
    // The running client's address comes first, and the settings fill in when it is stopped or has
    // none, so a link can be built before the relay starts.
    QString base = relayRunning_ ? relay_->baseUrl() : QString();
    if (base.isEmpty())
        base = relayBaseUrl(engine_.settings().call.relayUrl);
    // The room id is computed from roomKey() and the token, and the token is passed along as well.
    // A changed password therefore changes the link on both counts.
    return remoteRelayLink(base, path, relayRoomId(roomKey(), token), token);
}

QString CallService::remoteStatus(const QString& network) const
{
    if (remoteRoute(network) == QLatin1String("lan")) {
        // The checks run from the most basic obstacle to the normal case: no network address, then
        // a page that failed to open, then a relay fallback, then the plain LAN text.
        const QString host = lanHost();
        if (host.isEmpty())
            return tr("이 컴퓨터가 네트워크에 연결되어 있지 않습니다.");
        if (started_ && !serverError_.isEmpty())
            return tr("이 컴퓨터의 페이지를 열 수 없습니다: %1").arg(serverError_);
        // "Auto" reaches the LAN branch only as a fallback, so the text gives the relay's own
        // status as the reason.
        if (network == QLatin1String("Auto") && relayRunning_)
            return tr("중계 서버를 쓸 수 없어 같은 네트워크 링크를 보여 줍니다 (%1).").arg(relay_->statusText());
        return tr("같은 네트워크(공유기·사내망)의 기기만 열 수 있습니다 · %1").arg(host);
    }
    if (!relayRunning_)
        return tr("인터넷 어디서나 열 수 있습니다 (중계 서버).");
    QString text = relay_->statusText();
    if (network == QLatin1String("External"))
        text += QStringLiteral(" · ") + tr("영상은 항상 중계 서버(TURN)를 거칩니다.");
    else if (relay_->state() == RelayClient::Online)
        text += QStringLiteral(" · ") + tr("같은 네트워크면 영상은 직접 연결됩니다.");
    return text;
}

// Builds the JSON that tells the remote page which size, frame rate, bit rate and sound to send,
// and which return picture it gets.
QJsonObject CallService::remoteMediaFor(const InputItem& input) const
{
    const CallSettings& call = input.call;
    // The effective return view is used for the label, the enabled flag and the view alike, so the
    // three cannot disagree. For "None" the label stays empty and enabled is false.
    const QString view = effectiveRemoteReturn(call);
    QString label;
    if (view == QLatin1String("Program")) {
        label = QStringLiteral("PGM");
    } else if (view == QLatin1String("Preview")) {
        label = QStringLiteral("PVW");
    } else if (view == QLatin1String("Input")) {
        // If the source input is not found, the label stays empty while the view is still sent as
        // "Input".
        if (const InputItem* source = inputOf(call.remoteReturnInput))
            label = source->title;
    }
    // A positive remoteBandwidth overrides the bit rate of the quality level; 0 or less means the
    // level's own value.
    return QJsonObject{
        {QStringLiteral("w"), remoteWidth(call.quality)},
        {QStringLiteral("h"), remoteHeight(call.quality)},
        {QStringLiteral("fps"), remoteFps(call.quality)},
        {QStringLiteral("kbps"), call.remoteBandwidth > 0 ? call.remoteBandwidth : remoteKbps(call.quality)},
        {QStringLiteral("audio"), call.remoteAudio},
        {QStringLiteral("ret"),
         QJsonObject{{QStringLiteral("enabled"), view != QLatin1String("None")},
                     {QStringLiteral("label"), platform::cutShownText(label, 60)},
                     {QStringLiteral("view"), view}}},
    };
}

// rooms_ maps room to input, so this is a linear search in reverse. An empty result means the
// input has no room, and callers test for it.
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
    // Inverting rooms_ once saves a roomOf search for every session.
    QHash<QUuid, QString> roomOfInput;
    for (auto it = rooms_.cbegin(); it != rooms_.cend(); ++it)
        roomOfInput.insert(it.value(), it.key());
    for (auto it = sessions_.cbegin(); it != sessions_.cend(); ++it) {
        const QString room = roomOfInput.value(it.key());
        RelayJoinCode code;
        if (relayRunning_ && !room.isEmpty())
            code = relay_->code(room);
        // A session without a room, or with the relay stopped, gets an empty code and expiry 0,
        // which wipes a code set earlier.
        it.value()->setJoinCode(code.code, code.code.isEmpty() ? 0 : code.expiresAt.toMSecsSinceEpoch());
    }
    emit joinCodesChanged();
}

QString CallService::joinCodePage() const
{
    QString base = relayRunning_ ? relay_->baseUrl() : QString();
    if (base.isEmpty())
        base = relayBaseUrl(engine_.settings().call.relayUrl);
    // Only host and port are kept, because people type this text by hand; scheme and path are
    // dropped. QUrl::port() is -1 when the address names no port, so port 8443 adds ":8443" and a
    // default port adds nothing.
    const QUrl url(base);
    if (!url.isValid() || url.host().isEmpty())
        return QLatin1String(kDefaultRelayHost) + QStringLiteral("/c");
    QString page = url.host();
    if (url.port() > 0)
        page += QStringLiteral(":%1").arg(url.port());
    return page + QStringLiteral("/c");
}

QString CallService::joinCodeRule() const
{
    return tr("휴대폰 앱이나 %1 에서 이 코드를 입력하세요").arg(joinCodePage());
}

// Fills in either a code with its expiry, a note saying why there is none, or both when the code
// shown may be about to change. The rule text is set in every case.
JoinCodeInfo CallService::joinCode(const QUuid& input) const
{
    JoinCodeInfo info;
    info.rule = joinCodeRule();
    const InputItem* item = inputOf(input);
    if (!item || item->type != InputType::VideoCall || item->call.mode) {
        info.note = tr("다른 컴퓨터에 연결하는 입력에는 식별 코드가 없습니다.");
        return info;
    }
    const bool remote = !item->call.remote.isEmpty();
    // A remote input needs both tests: its network choice must allow the relay, and the route must
    // currently lead there, so an "Auto" input that has fallen back to the LAN shows no code.
    // Other call inputs follow relayMode_.
    const bool relayCodes = remote ? throughRelay(item->call.network)
                                         && remoteRoute(item->call.network) == QLatin1String("relay")
                                   : relayMode_;
    if (!relayCodes) {
        info.note = tr("식별 코드는 인터넷 중계 서버로 연결할 때 나옵니다. 지금은 QR 코드와 링크를 쓰세요.");
        return info;
    }
    info.relayCode = true;
    const RelayJoinCode record = relayRunning_ ? relay_->code(roomOf(input)) : RelayJoinCode();
    // The state is read even when relayRunning_ is false, so relay_ must point to a live object by
    // the time this is called.
    const RelayClient::State state = relay_->state();
    if (relayRunning_ && state == RelayClient::Online) {
        if (!relay_->codesSupported()) {
            info.note = tr("이 중계 서버는 아직 식별 코드를 지원하지 않습니다. QR 코드와 링크를 쓰세요.");
        } else if (!record.code.isEmpty()) {
            info.code = record.code;
            info.expiry = record.expiresAt.toLocalTime();
            // During a renewal the previous code stays visible next to the note until the new one
            // arrives.
            if (record.pending)
                info.note = tr("새 코드를 받는 중…");
        } else {
            info.note = record.reason.isEmpty() ? tr("코드를 받는 중…") : tr("코드를 받지 못했습니다. 잠시 뒤 다시 시도합니다.");
        }
    } else if (!record.code.isEmpty() && state != RelayClient::Refused) {
        info.code = record.code;
        info.expiry = record.expiresAt.toLocalTime();
        info.note = tr("중계 서버와 연결이 끊겼습니다. 다시 연결되면 코드를 확인합니다.");
    } else if (relayRunning_ && state == RelayClient::Refused) {
        info.note = tr("중계 서버를 쓸 수 없어 코드가 없습니다: %1").arg(relay_->detail());
    } else {
        info.note = tr("중계 서버에 연결되면 코드가 나옵니다.");
    }
    return info;
}

// Asks the relay for a new code for the input's room. error is written only when the result is
// false.
bool CallService::resetJoinCode(const QUuid& input, QString& error)
{
    const InputItem* item = inputOf(input);
    const QString room = roomOf(input);
    if (item && !room.isEmpty() && relayRunning_ && !joinCodeKind(item->call).isEmpty()) {
        // Sessions hold their own copy of the code, so they are refreshed at once after an
        // accepted renewal.
        if (relay_->renewCode(room)) {
            updateJoinCodes();
            return true;
        }
        // The "not supported" text appears only when the relay is online and lacks codes; every
        // other failure is reported as a missing connection.
        error = relay_->state() != RelayClient::Online || relay_->codesSupported()
                    ? tr("중계 서버에 연결되지 않아 새 코드를 만들 수 없습니다")
                    : tr("이 중계 서버는 식별 코드를 지원하지 않습니다");
        return false;
    }
    error = tr("이 입력은 중계 서버로 연결하지 않아 식별 코드가 없습니다");
    return false;
}

// Records which device serves an input. On a change the old device is told to stop first, and the
// deviceRoom_ entry goes because it recorded a start of the old device.
void CallService::assignDevice(const QUuid& input, const QString& device)
{
    const QString before = deviceOfInput_.value(input);
    if (before == device)
        return;
    if (!before.isEmpty())
        relay_->stopDevice(before, inputKeyText(input));
    deviceOfInput_.insert(input, device);
    deviceRoom_.remove(input);
}

void CallService::dropDevice(const QUuid& input)
{
    // take() removes the assignment before anything else, so a second call for the same input
    // finds nothing and does nothing.
    const QString device = deviceOfInput_.take(input);
    if (device.isEmpty())
        return;
    relay_->stopDevice(device, inputKeyText(input));
    deviceRoom_.remove(input);
    restartRequests_.remove(input);
    stoppedScreens_.remove(input);
}

// Brings the paired devices in line with the inputs: assigns them, starts those that are needed,
// updates screen end points, then drops assignments no input wants. With the relay stopped the
// online list is empty, so nothing starts but assignments stay.
void CallService::syncDevices()
{
    const QHash<QString, RelayDevice> online = relayRunning_ ? relay_->devices() : QHash<QString, RelayDevice>();
    QSet<QUuid> wanted;
    for (const InputItem& input : engine_.state().inputs) {
        if (!isRemoteInput(input) || input.call.remoteDevice.isEmpty())
            continue;
        const QString& device = input.call.remoteDevice;
        wanted.insert(input.key);
        assignDevice(input.key, device);

        const auto found = online.constFind(device);
        const QString room = roomOf(input.key);
        const CallSession* session = sessions_.value(input.key);
        // A nonzero guest id means someone is already connected to this input, so the device is
        // not called.
        if (found == online.cend() || room.isEmpty() || !session || session->guestId() != 0)
            continue;
        const QString key = inputKeyText(input.key);
        // A device that already sends into this input is never asked again.
        if (found->sending == QLatin1String("live") && found->input == key)
            continue;
        // One request per room and per appearance is enough. A device online at the last sync and
        // already asked for this room is skipped; it is asked again after going offline and
        // returning, when the room changes, or on a restart request.
        if (onlineDevices_.contains(device) && deviceRoom_.value(input.key) == room
            && !restartRequests_.contains(input.key))
            continue;
        // The room is noted only when the request was accepted, so a failed start is tried again
        // at the next sync.
        if (relay_->startDevice(device, key, room, input.call.password, deviceKindOf(input.call.remote))) {
            deviceRoom_.insert(input.key, room);
            restartRequests_.remove(input.key);
            qInfo("Call: device %s started for input %d", qPrintable(device), engine_.numberOf(input.key));
        }
    }

    // Must run before the drop loop below: it adds the OMT inputs to wanted, and without them
    // their devices would be dropped on every sync.
    syncScreenDevices(online, &wanted);
    updateScreenEndpoints();

    // The keys are copied because dropDevice removes entries from deviceOfInput_ during the loop.
    const QList<QUuid> assigned = deviceOfInput_.keys();
    for (const QUuid& input : assigned) {
        if (!wanted.contains(input))
            dropDevice(input);
    }
    // Replaced only at the end, since the loop above compares against the devices of the previous
    // sync.
    onlineDevices_.clear();
    for (auto it = online.cbegin(); it != online.cend(); ++it)
        onlineDevices_.insert(it.key());
}

// Does for OMT inputs what syncDevices does for remote ones. There is no room here, so deviceRoom_
// holds the fixed text "omt" as a mark that the sender was started.
void CallService::syncScreenDevices(const QHash<QString, RelayDevice>& online, QSet<QUuid>* wanted)
{
    QSet<QString> probe;
    for (const InputItem& input : engine_.state().inputs) {
        if (!isDeviceOmtInput(input))
            continue;
        const QString& device = input.omtDevice;
        wanted->insert(input.key);
        probe.insert(device);
        assignDevice(input.key, device);

        const auto found = online.constFind(device);
        if (found == online.cend() || found->kind != QLatin1String("screen")) {
            // Forgetting the mark lets the sender be started again when the device returns.
            // stoppedScreens_ is left alone, so a sender the user stopped stays stopped across a
            // disconnect.
            deviceRoom_.remove(input.key);
            continue;
        }
        const QString key = inputKeyText(input.key);
        const bool live = found->sending == QLatin1String("live");
        if (restartRequests_.contains(input.key) || live)
            stoppedScreens_.remove(input.key);
        // A sender already live for this input is taken over as started, and a pending restart
        // request counts as met.
        if (live && found->input == key) {
            deviceRoom_.insert(input.key, QStringLiteral("omt"));
            restartRequests_.remove(input.key);
            continue;
        }
        // A sender the user stopped stays stopped until asked again.
        if (found->sending == QLatin1String("stopped") && deviceRoom_.contains(input.key))
            stoppedScreens_.insert(input.key);
        if (!restartRequests_.contains(input.key)
            && (deviceRoom_.contains(input.key) || stoppedScreens_.contains(input.key)))
            continue;
        // The device must be reachable locally. Otherwise no mark is set, and a later sync tries
        // again.
        if (directory_->device(device).reach == DeviceReach::Local && relay_->startScreenDevice(device, key)) {
            deviceRoom_.insert(input.key, QStringLiteral("omt"));
            restartRequests_.remove(input.key);
            qInfo("Call: screen sender %s started for input %d", qPrintable(device), engine_.numberOf(input.key));
        }
    }
    // The set covers every device named by an OMT input, offline ones too, and is handed over even
    // when empty, so it follows removed inputs.
    directory_->setAlwaysProbe(probe);
}

// Tells OMT discovery where each named device's sender can be reached, using the address from the
// directory and the port from the relay's device list.
void CallService::updateScreenEndpoints()
{
    const QHash<QString, RelayDevice> online = relayRunning_ ? relay_->devices() : QHash<QString, RelayDevice>();
    omt::OmtDiscovery* discovery = omt::OmtDiscovery::instance();
    QSet<QString> named;
    for (const InputItem& input : engine_.state().inputs) {
        if (!isDeviceOmtInput(input))
            continue;
        const QString& device = input.omtDevice;
        named.insert(device);
        const auto found = online.constFind(device);
        const QString address = directory_->device(device).reachedAddress;
        // Both an address and a positive port are needed. If either is missing, the device keeps
        // an entry with no address and port 0; the entry is cleared only once no input names the
        // device.
        if (found != online.cend() && found->omtPort > 0 && !address.isEmpty())
            discovery->setDeviceEndpoint(device, QStringList{address}, quint16(found->omtPort));
        else
            discovery->setDeviceEndpoint(device, QStringList(), 0);
    }
    // endpointDevices_ still holds the names from the last run here, so the loop finds those that
    // have gone; it is replaced afterwards.
    for (const QString& device : std::as_const(endpointDevices_)) {
        if (!named.contains(device))
            discovery->clearDeviceEndpoint(device);
    }
    endpointDevices_ = named;
}

void CallService::stopGoneDevices()
{
    const QList<QUuid> assigned = deviceOfInput_.keys();
    for (const QUuid& key : assigned) {
        const QString device = deviceOfInput_.value(key);
        const InputItem* input = inputOf(key);
        // An assignment survives only if the input exists, still has a fitting type and still
        // names the same device. Switching an input to another device therefore stops the old one
        // here too.
        const bool kept = input
                          && ((isRemoteInput(*input) && input->call.remoteDevice == device)
                              || (input->type == InputType::OMT && input->omtDevice == device));
        if (!kept)
            dropDevice(key);
    }
    // A removed OMT input's sender loses its end point even when the relay
    // stops with it (no later device sync).
    if (!endpointDevices_.isEmpty())
        updateScreenEndpoints();
}

QString CallService::deviceStatus(const QUuid& input) const
{
    const InputItem* item = inputOf(input);
    if (!item || item->type != InputType::VideoCall || item->call.remoteDevice.isEmpty())
        return QString();
    const QString& device = item->call.remoteDevice;
    // The stored name, or else the device id, stands in while the device is not online; once it
    // is, the name it reports is shown.
    const QString shown = item->call.remoteDeviceName.isEmpty() ? device : item->call.remoteDeviceName;
    if (relayRunning_ && relay_->state() == RelayClient::Online) {
        const QHash<QString, RelayDevice> online = relay_->devices();
        const auto found = online.constFind(device);
        if (found == online.cend())
            return tr("%1의 앱이 열려 있지 않습니다. 앱을 열면 바로 송출합니다.").arg(shown);
        const CallSession* session = sessions_.value(input);
        if (session && session->guestId() != 0)
            return tr("%1에서 송출 중").arg(found->name);
        return tr("%1에 연결하는 중…").arg(found->name);
    }
    return tr("%1: 중계 서버에 연결되면 휴대폰을 부릅니다.").arg(shown);
}

// True if at least one input, remote or OMT, names a paired device.
bool CallService::deviceInputs() const
{
    for (const InputItem& input : engine_.state().inputs) {
        if ((isRemoteInput(input) && !input.call.remoteDevice.isEmpty()) || isDeviceOmtInput(input))
            return true;
    }
    return false;
}

} // namespace tolv::call
