// The relay client's paired devices: the device record, the device table
// kept from the relay's "devices", "device" and "device-gone" messages,
// preview pictures, and the requests that start, stop and revoke devices.
#include "call/relayclient.h"

#include "platform/textcut.h"

namespace tolv::call {

namespace {

// Longest preview picture passed on (64 KiB).
constexpr qsizetype kMaxPreviewBytes = 65536;
// Counts UTF-16 units with the "pd_" prefix included. A longer id is refused whole, since a cut
// one could match another device.
constexpr int kMaxDeviceIdLength = 48;

// A missing key or a value that is not a string reads as an empty string; a negative limit leaves
// the text uncut.
QString text(const QJsonObject& object, const char* key, qsizetype limit = -1)
{
    const QString value = object.value(QLatin1String(key)).toString();
    return limit < 0 ? value : platform::cutText(value, limit);
}

} // namespace

// Refusal is told by an empty id: onDevices() and onDevice() test for it and drop the record, so
// no device without an id enters the table.
RelayDevice relayDeviceFromJson(const QJsonObject& object)
{
    RelayDevice device;
    const QString id = text(object, "id");
    if (!id.startsWith(QLatin1String("pd_")) || id.size() > kMaxDeviceIdLength)
        return device;
    device.id = id;
    device.kind = text(object, "kind");
    device.platform = text(object, "platform", 16);
    device.app = text(object, "app", 32);
    device.version = text(object, "version", 32);
    // Runs of white space shrink to one space before the cut, so padding does not use up the 40. A
    // name of spaces alone becomes empty and falls back to the app, then to the id.
    device.name = platform::cutShownText(text(object, "name").simplified(), 40);
    if (device.name.isEmpty())
        device.name = device.app.isEmpty() ? device.id : device.app;
    // -1 stands for an unknown level: a missing, fractional or negative value gives -1, 0 stays 0,
    // and 250 becomes 100.
    const int battery = object.value(QLatin1String("battery")).toInt(-1);
    device.battery = battery < 0 ? -1 : std::min(battery, 100);
    device.charging = object.value(QLatin1String("charging")).toBool();
    device.net = text(object, "net", 16);
    device.preview = object.value(QLatin1String("preview")).toBool();
    const QJsonObject probe = object.value(QLatin1String("probe")).toObject();
    device.probePort = probe.value(QLatin1String("port")).toInt();
    const QJsonArray addresses = probe.value(QLatin1String("addrs")).toArray();
    for (qsizetype i = 0; i < addresses.size() && i < 4; ++i)
        device.probeAddrs.append(addresses.at(i).toString());
    device.probeId = text(probe, "id", 64);
    device.sending = text(object, "sending", 16);
    device.input = text(object, "input", 64);
    // Read as 64 bits, so a value beyond the range of int is kept.
    device.since = object.value(QLatin1String("since")).toInteger();
    const QJsonObject omt = object.value(QLatin1String("omt")).toObject();
    device.omtName = platform::cutShownText(text(omt, "name").simplified(), 80);
    // 0 means no usable port: a missing port, 80 and 70000 all end as 0, while 1024 and 65535
    // pass.
    const int omtPort = omt.value(QLatin1String("port")).toInt();
    device.omtPort = omtPort >= 1024 && omtPort <= 65535 ? omtPort : 0;
    return device;
}

void RelayClient::setDevicesWanted(bool wanted)
{
    if (wanted == devicesWanted_)
        return;
    devicesWanted_ = wanted;
    // With the watch on, the list has its own request from setDeviceWatch() or askDevices(), so
    // none is sent here. Turning the wish off sends nothing and leaves the table as it is.
    if (wanted && !deviceWatch_)
        askDevices();
}

void RelayClient::setDeviceWatch(bool watch)
{
    if (watch == deviceWatch_)
        return;
    // Kept before the online check, so a watch set while offline is still sent by a later
    // askDevices().
    deviceWatch_ = watch;
    if (!devicesOnline())
        return;
    // When devices are already wanted, the list was asked for on that account; only the watch
    // message is needed then.
    if (watch && !devicesWanted_)
        sendJson(QJsonObject{{QStringLiteral("t"), QStringLiteral("devices")}});
    sendJson(QJsonObject{{QStringLiteral("t"), QStringLiteral("watch")}, {QStringLiteral("on"), watch}});
}

// Sends the current wishes afresh from the two flags, so it can be called again on a new
// connection; without either wish it stays silent.
void RelayClient::askDevices()
{
    if (!devicesOnline() || !(devicesWanted_ || deviceWatch_))
        return;
    sendJson(QJsonObject{{QStringLiteral("t"), QStringLiteral("devices")}});
    if (deviceWatch_)
        sendJson(QJsonObject{{QStringLiteral("t"), QStringLiteral("watch")}, {QStringLiteral("on"), true}});
}

// True means only that the request was sent, not that the device has started.
bool RelayClient::startDevice(const QString& device, const QString& input, const QString& room,
                              const QString& password, const QString& kind)
{
    if (!devicesOnline() || !devices_.contains(device) || password.isEmpty())
        return false;
    // The room must be open here under this very password; an unknown room and an outdated
    // password are refused alike, before anything is sent.
    const auto open = openRooms_.constFind(room);
    if (open == openRooms_.cend() || open.value() != password)
        return false;
    sendJson(QJsonObject{{QStringLiteral("t"), QStringLiteral("device-start")},
                         {QStringLiteral("id"), device},
                         {QStringLiteral("input"), input},
                         {QStringLiteral("room"), room},
                         {QStringLiteral("password"), password},
                         {QStringLiteral("kind"), kind}});
    return true;
}

// Unlike startDevice(), this names no room or password; it depends on deviceOmt_ and on an input
// being given.
bool RelayClient::startScreenDevice(const QString& device, const QString& input)
{
    if (!devicesOnline() || !deviceOmt_ || !devices_.contains(device) || input.isEmpty())
        return false;
    sendJson(QJsonObject{{QStringLiteral("t"), QStringLiteral("device-start")},
                         {QStringLiteral("id"), device},
                         {QStringLiteral("input"), input},
                         {QStringLiteral("kind"), QStringLiteral("screen")},
                         {QStringLiteral("transport"), QStringLiteral("omt")}});
    return true;
}

// The table is not consulted, so a stop can still go out for a device that has already left it.
void RelayClient::stopDevice(const QString& device, const QString& input)
{
    if (!devicesOnline())
        return;
    sendJson(QJsonObject{{QStringLiteral("t"), QStringLiteral("device-stop")},
                         {QStringLiteral("id"), device},
                         {QStringLiteral("input"), input}});
}

void RelayClient::revokeDevice(const QString& device)
{
    if (devicesOnline())
        sendJson(QJsonObject{{QStringLiteral("t"), QStringLiteral("device-revoke")}, {QStringLiteral("id"), device}});
    // The entry goes at once, without waiting for the relay. A later "device-gone" for the same id
    // then finds nothing and emits no second signal.
    if (devices_.remove(device))
        emit devicesChanged();
}

void RelayClient::clearDevices()
{
    if (devices_.isEmpty())
        return;
    devices_.clear();
    emit devicesChanged();
}

// The list replaces the whole table: it is built aside, so devices it no longer names disappear.
// If an id comes twice, the later entry wins; a message without a list empties the table.
void RelayClient::onDevices(const QJsonObject& message)
{
    QHash<QString, RelayDevice> table;
    const QJsonArray list = message.value(QLatin1String("list")).toArray();
    for (const QJsonValue& element : list) {
        const RelayDevice device = relayDeviceFromJson(element.toObject());
        if (!device.id.isEmpty())
            table.insert(device.id, device);
    }
    // An unchanged list, such as the answer to a repeated request, causes no signal.
    if (table == devices_)
        return;
    devices_ = table;
    emit devicesChanged();
}

void RelayClient::onDevice(const QJsonObject& message)
{
    const RelayDevice device = relayDeviceFromJson(message.value(QLatin1String("device")).toObject());
    if (device.id.isEmpty())
        return;
    const auto known = devices_.constFind(device.id);
    if (known != devices_.cend() && known.value() == device)
        return;
    // The record is replaced, not merged: a field absent from this message falls back to its
    // default, even if the old record had it.
    devices_.insert(device.id, device);
    emit devicesChanged();
}

void RelayClient::onDeviceGone(const QJsonObject& message)
{
    if (devices_.remove(text(message, "id")))
        emit devicesChanged();
}

void RelayClient::onPreview(const QJsonObject& message)
{
    const QString id = text(message, "id");
    if (!devices_.contains(id))
        return;
    // Strict decoding fails at a stray character instead of skipping it. Characters outside
    // Latin-1 become "?", which base64 does not have, so they fail too.
    const auto decoded = QByteArray::fromBase64Encoding(text(message, "jpeg").toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // The limit applies to the decoded bytes: 65536 pass, 65537 are dropped.
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() > kMaxPreviewBytes)
        return;
    emit devicePreview(id, decoded.decoded);
}

} // namespace tolv::call
