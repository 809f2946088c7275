/*
 * Merges two sources into one view per device: the account's paired list, replaced whole by a
 * successful account answer, and the relay's table of online devices, read from the relay client
 * when needed. A relay change starts probes, whose results sit in hashes keyed by device id until
 * a DeviceInfo is built from them. The first watcher turns on the relay's device watch and the
 * probing, and the last one leaving drops the previews. Ids from both sources pass one first-seen
 * check backed by a stored list.
 */
#include "call/devicedirectory.h"

#include "call/relayclient.h"
#include "engine/model/callsettings.h"
#include "platform/textcut.h"

#include <QCollator>
#include <QJsonArray>
#include <QSettings>

#include <algorithm>

namespace tolv::call {

namespace {

DeviceDirectory* g_directory = nullptr;

// The known store keeps the ids that sort last.
constexpr qsizetype kMaxKnownIds = 200;
// Preview pictures larger than this either way are dropped.
constexpr int kMaxPreviewSide = 1280;

const QString kKnownKey = QStringLiteral("devices/known");

// Absent fields turn into empty strings or 0, so the result can lack an id; accountAnswer checks
// the id before it keeps the device.
PairedDevice pairedFromJson(const QJsonObject& object)
{
    PairedDevice device;
    device.id = object.value(QLatin1String("id")).toString();
    // Whitespace is collapsed before the cut, so runs of blanks do not use up the 40 characters.
    device.name = platform::cutShownText(object.value(QLatin1String("name")).toString().simplified(), 40);
    device.kind = object.value(QLatin1String("kind")).toString();
    device.platform = object.value(QLatin1String("platform")).toString();
    device.app = object.value(QLatin1String("app")).toString();
    device.appVersion = object.value(QLatin1String("app_version")).toString();
    device.createdAt = object.value(QLatin1String("created_at")).toInteger();
    device.lastSeenAt = object.value(QLatin1String("last_seen_at")).toInteger();
    return device;
}

// Joins what a probe depends on: port 5000, id "abc" and addresses a and b give "5000|abc|a,b". A
// change in one of them, even in the address order, makes a different key and so a new probe.
QString probeKey(const RelayDevice& device)
{
    return QStringLiteral("%1|%2|%3").arg(device.probePort).arg(device.probeId, device.probeAddrs.join(QLatin1Char(',')));
}

} // namespace

// The default store opens QSettings at the time of the call, not here. With a null relay the
// directory still serves the account's list.
DeviceDirectory::DeviceDirectory(RelayClient* relay, QObject* parent)
    : QObject(parent)
    , relay_(relay)
    , knownLoad_([] { return QSettings().value(kKnownKey).toStringList(); })
    , knownSave_([](const QStringList& ids) { QSettings().setValue(kKnownKey, ids); })
    , probe_(new DeviceProbe(this))
{
    g_directory = this;
    if (relay) {
        connect(relay, &RelayClient::devicesChanged, this, &DeviceDirectory::onRelayDevices);
        connect(relay, &RelayClient::devicePreview, this, &DeviceDirectory::onPreview);
    }
    connect(probe_, &DeviceProbe::reached, this, &DeviceDirectory::onReached);
    connect(probe_, &DeviceProbe::finished, this, &DeviceDirectory::onProbeFinished);
}

DeviceDirectory::~DeviceDirectory()
{
    // A directory built later may have taken the pointer over, and then it must stay.
    if (g_directory == this)
        g_directory = nullptr;
}

DeviceDirectory* DeviceDirectory::instance()
{
    return g_directory;
}

// Also forgets the ids in memory, so the next noticeNew loads from the new store. Ids the new
// store lacks are then announced again.
void DeviceDirectory::setKnownStore(std::function<QStringList()> load, std::function<void(const QStringList&)> save)
{
    knownLoad_ = std::move(load);
    knownSave_ = std::move(save);
    knownIds_.clear();
    knownLoaded_ = false;
}

// Filters late probe results: a device can leave the relay's table while its probe is still
// running.
bool DeviceDirectory::relayLists(const QString& id) const
{
    return relay_ && relay_->devices().contains(id);
}

// ---- the relay's devices and probes ---------------------------------------

void DeviceDirectory::onRelayDevices()
{
    // Works on its own copy of the table, because noticeNew emits a signal inside the loop and a
    // handler could cause the relay's table to change.
    const QHash<QString, RelayDevice> table = relay_ ? relay_->devices() : QHash<QString, RelayDevice>();
    QSet<QString> current;
    bool unpaired = false;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const RelayDevice& device = it.value();
        current.insert(device.id);
        const bool isPaired = std::any_of(paired.cbegin(), paired.cend(),
                                          [&device](const PairedDevice& p) { return p.id == device.id; });
        if (!isPaired)
            unpaired = true;
        noticeNew(device.id, device.name);
        if (!watchers_.isEmpty() || alwaysProbe_.contains(device.id))
            probeIfNeeded(device);
    }
    // Devices that were in the last table but not in this one lose their probe and preview state.
    // Dropping the probe key matters most: without that, a device returning with the same
    // addresses would not be probed again. The cancel is silent, so no result follows.
    for (const QString& id : std::as_const(lastRelayIds_)) {
        if (current.contains(id))
            continue;
        reach_.remove(id);
        reachedAddress_.remove(id);
        probeKeys_.remove(id);
        previews_.remove(id);
        previewTimes_.remove(id);
        probe_->cancel(id);
    }
    lastRelayIds_ = current;
    // An online device that is absent from the account's list suggests the list is out of date.
    // The pending check keeps a burst of relay changes from stacking up reloads.
    if (unpaired && accountRequest && pendingRequests == 0)
        refresh();
    emit changed();
}

void DeviceDirectory::probeIfNeeded(const RelayDevice& device)
{
    const QString key = probeKey(device);
    const auto known = probeKeys_.constFind(device.id);
    // Relay updates that leave the probe key alone, such as a new battery level, must not restart
    // a probe or discard its result.
    if (known != probeKeys_.cend() && known.value() == key)
        return;
    probeKeys_.insert(device.id, key);
    if (device.probePort > 0 && !device.probeAddrs.isEmpty()) {
        // Set before the probe starts. A probe that cannot start reports through the event loop,
        // so its External arrives later and is not overwritten here.
        reach_.insert(device.id, DeviceReach::Probing);
        probe_->probe(device.id, device.probeAddrs, device.probePort, device.probeId, probeTimeoutMs_);
    } else {
        // Without a port or an address there is nothing to try, so the answer is known at once.
        reach_.insert(device.id, DeviceReach::External);
    }
}

// Emits no change of its own: the probe reports finished right after reached, and onProbeFinished
// then announces address and reach together.
void DeviceDirectory::onReached(const QString& id, const QString& address)
{
    if (relayLists(id))
        reachedAddress_.insert(id, address);
}

void DeviceDirectory::onProbeFinished(const QString& id, bool ok)
{
    if (!relayLists(id))
        return;
    reach_.insert(id, ok ? DeviceReach::Local : DeviceReach::External);
    // A failed probe also discards the address an earlier successful one had stored.
    if (!ok)
        reachedAddress_.remove(id);
    emit changed();
}

void DeviceDirectory::setAlwaysProbe(const QSet<QString>& ids)
{
    if (ids == alwaysProbe_)
        return;
    // Newly added ids are probed at once if the relay lists them. Ids taken out keep their last
    // result, and a running probe of theirs goes on.
    const QSet<QString> added = ids - alwaysProbe_;
    alwaysProbe_ = ids;
    if (!relay_)
        return;
    const QHash<QString, RelayDevice> table = relay_->devices();
    for (const QString& id : added) {
        const auto device = table.constFind(id);
        if (device != table.cend())
            probeIfNeeded(device.value());
    }
}

void DeviceDirectory::reprobe(const QString& id)
{
    if (!relay_)
        return;
    const QHash<QString, RelayDevice> table = relay_->devices();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (!id.isEmpty() && it.key() != id)
            continue;
        // Forgetting the key is what forces the new probe; with it in place probeIfNeeded would
        // return early.
        probeKeys_.remove(it.key());
        probeIfNeeded(it.value());
    }
    emit changed();
}

// ---- account operations ---------------------------------------------------

void DeviceDirectory::send(const QString& path, std::function<void(int, const QString&, const QJsonObject&)> answered)
{
    // Counted before the call, since the request may complete before it returns. The callers make
    // sure accountRequest is set, because calling an empty std::function throws.
    ++pendingRequests;
    emit changed();
    QPointer<DeviceDirectory> self(this);
    accountRequest(path, QJsonObject(),
                   [self, answered = std::move(answered)](int status, const QString& error, const QJsonObject& answer) {
                       if (!self)
                           return;
                       // Lowered before the answer is handled, so the changed signal sent from
                       // there already shows the new count. If the directory has been destroyed,
                       // neither step runs.
                       --self->pendingRequests;
                       answered(status, error, answer);
                   });
}

void DeviceDirectory::refresh()
{
    if (!accountRequest) {
        accountMessage = tr("ZEVO 계정에 로그인하면 기기 PIN이 나옵니다.");
        emit changed();
        return;
    }
    send(QStringLiteral("/api/app/pairing"),
         [this](int status, const QString& error, const QJsonObject& answer) { accountAnswer(status, error, answer); });
}

void DeviceDirectory::newPin()
{
    if (!accountRequest) {
        // Without an account function refresh() sends nothing and just sets the sign-in hint,
        // which is what is wanted here too.
        refresh();
        return;
    }
    send(QStringLiteral("/api/app/pairing/pin"),
         [this](int status, const QString& error, const QJsonObject& answer) { accountAnswer(status, error, answer); });
}

void DeviceDirectory::revoke(const QString& id)
{
    // The id becomes part of the request path, so it has to pass the format check first.
    if (!accountRequest || !validDeviceId(id))
        return;
    send(QStringLiteral("/api/app/pairing/devices/%1/revoke").arg(id),
         [this, id](int status, const QString& error, const QJsonObject& answer) {
             if (status != 200 && status != 404) {
                 accountAnswer(status, error, answer);
                 return;
             }
             // The device is gone at the service either way.
             if (relay_)
                 relay_->revokeDevice(id);
             // The entry is removed before the signal, so a handler of revoked no longer finds the
             // device in the paired list.
             paired.removeIf([&id](const PairedDevice& device) { return device.id == id; });
             emit revoked(id);
             // A 404 passed to accountAnswer would end up as an error message, so the list is
             // loaded anew instead. A 200 answer is taken as the new list directly.
             if (status == 404)
                 refresh();
             else
                 accountAnswer(200, error, answer);
         });
}

// Takes the answer of a reload, a new PIN or a revocation. A failure changes just the message:
// PIN, list and loaded flag stay as they were. Status 0 is treated as no connection, and other
// unlisted codes show the error text or, if that is empty, the number, such as "(500)".
void DeviceDirectory::accountAnswer(int status, const QString& error, const QJsonObject& answer)
{
    if (status != 200) {
        if (status == 0)
            accountMessage = tr("계정 서버에 연결할 수 없습니다. 인터넷 연결을 확인하세요.");
        else if (status == 401 || error == QLatin1String("invalid_grant") || error == QLatin1String("not_signed_in"))
            accountMessage = tr("ZEVO 계정 로그인이 필요합니다.");
        else if (status == 429)
            accountMessage = tr("요청이 너무 많습니다. 잠시 뒤 다시 시도하세요.");
        else
            accountMessage = tr("계정 서버 오류 (%1)").arg(error.isEmpty() ? QString::number(status) : error);
        emit changed();
        return;
    }
    accountMessage.clear();
    accountLoaded_ = true;
    pin = answer.value(QLatin1String("pin")).toString();
    paired.clear();
    const QJsonArray list = answer.value(QLatin1String("devices")).toArray();
    for (const QJsonValue& element : list) {
        PairedDevice device = pairedFromJson(element.toObject());
        if (validDeviceId(device.id))
            paired.append(std::move(device));
    }
    // noticeNew emits a signal, and a handler may start an account operation that completes at
    // once and rewrites the list. The loop therefore runs over a copy.
    const QList<PairedDevice> announced = paired;
    for (const PairedDevice& device : announced)
        noticeNew(device.id, device.name);
    emit changed();
}

void DeviceDirectory::noticeNew(const QString& id, const QString& name)
{
    // The store is read on first use, which leaves time to install another one after construction.
    if (!knownLoaded_) {
        knownLoaded_ = true;
        if (knownLoad_) {
            const QStringList stored = knownLoad_();
            knownIds_ = QSet<QString>(stored.cbegin(), stored.cend());
        }
    }
    if (knownIds_.contains(id))
        return;
    // Remembered and saved before the signal, so a handler that leads back here with the same id
    // does not announce it twice.
    knownIds_.insert(id);
    if (knownSave_) {
        QStringList list(knownIds_.cbegin(), knownIds_.cend());
        // With 203 ids the three that sort first are left out of the saved list. The set in memory
        // keeps them, so they can be announced again only after the store is loaded anew.
        std::sort(list.begin(), list.end());
        if (list.size() > kMaxKnownIds)
            list = list.mid(list.size() - kMaxKnownIds);
        knownSave_(list);
    }
    emit deviceRegistered(id, name);
}

// ---- watching and previews ------------------------------------------------

void DeviceDirectory::watch(QObject* watcher, bool on)
{
    if (!watcher)
        return;
    // Just the change between nobody and somebody has an effect: with two windows watching,
    // closing one alters nothing.
    const bool before = !watchers_.isEmpty();
    if (on) {
        // A repeated call for the same object must not add a second destroyed connection.
        if (!watchers_.contains(watcher)) {
            watchers_.insert(watcher);
            // A watcher that goes away without a word stops watching.
            connect(watcher, &QObject::destroyed, this, [this, watcher] { watch(watcher, false); });
        }
    } else if (watchers_.remove(watcher)) {
        disconnect(watcher, &QObject::destroyed, this, nullptr);
    }
    const bool after = !watchers_.isEmpty();
    if (before == after)
        return;
    if (relay_)
        relay_->setDeviceWatch(after);
    if (after) {
        // Earlier results may stem from another network, so the listed devices are probed again
        // when watching begins.
        reprobe(QString());
        if (!accountLoaded_ && accountRequest && pendingRequests == 0)
            refresh();
    } else {
        // Pictures would go stale with nobody watching. Reach results are kept.
        previews_.clear();
        previewTimes_.clear();
    }
    emit watchingChanged(after);
}

void DeviceDirectory::onPreview(const QString& id, const QByteArray& jpeg)
{
    // A picture can still arrive after the last watcher has left; storing it would undo the
    // clearing in watch().
    if (watchers_.isEmpty())
        return;
    QImage picture;
    // A side of 1280 pixels passes, 1281 does not. The limit is tested on the decoded picture.
    if (!picture.loadFromData(jpeg, "JPEG") || picture.width() > kMaxPreviewSide || picture.height() > kMaxPreviewSide)
        return;
    previews_.insert(id, picture);
    previewTimes_.insert(id, QDateTime::currentDateTime());
    emit previewChanged(id);
}

// ---- the merged view ------------------------------------------------------

DeviceInfo DeviceDirectory::device(const QString& id) const
{
    // The account's entry is filled in first and then overwritten by the relay's values if the
    // device is online. An id known to neither yields a view holding just that id.
    DeviceInfo info;
    info.id = id;
    for (const PairedDevice& device : paired) {
        if (device.id != id)
            continue;
        info.name = device.name;
        info.kind = device.kind;
        info.platform = device.platform;
        info.app = device.app;
        break;
    }
    if (!relay_)
        return info;
    const QHash<QString, RelayDevice> table = relay_->devices();
    const auto found = table.constFind(id);
    if (found == table.cend())
        return info;
    const RelayDevice& device = found.value();
    info.online = true;
    info.name = device.name;
    info.kind = device.kind;
    info.platform = device.platform;
    info.app = device.app;
    info.battery = device.battery;
    info.charging = device.charging;
    info.net = device.net;
    info.sending = device.sending;
    info.input = device.input;
    info.preview = device.preview;
    info.omtName = device.omtName;
    info.omtPort = device.omtPort;
    info.probeAddrs = device.probeAddrs;
    info.reach = reach_.value(id, DeviceReach::Unknown);
    info.previewImage = previews_.value(id);
    info.previewTime = previewTimes_.value(id);
    info.reachedAddress = reachedAddress_.value(id);
    return info;
}

QList<DeviceInfo> DeviceDirectory::devices(const QString& kind) const
{
    QStringList ids;
    for (const PairedDevice& device : paired)
        ids.append(device.id);
    if (relay_) {
        const QHash<QString, RelayDevice> table = relay_->devices();
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (!ids.contains(it.key()))
                ids.append(it.key());
        }
    }
    QList<DeviceInfo> result;
    for (const QString& id : std::as_const(ids)) {
        DeviceInfo info = device(id);
        // Filtered after merging, because the relay's kind replaces the account's and the two may
        // differ.
        if (kind.isEmpty() || info.kind == kind)
            result.append(std::move(info));
    }
    const QCollator collator;
    // The sort is stable, so devices with equal names keep the order in which they were collected:
    // account order first, then those known to the relay alone.
    std::stable_sort(result.begin(), result.end(), [&collator](const DeviceInfo& a, const DeviceInfo& b) {
        if (a.online != b.online)
            return a.online;
        return collator.compare(a.name, b.name) < 0;
    });
    return result;
}

} // namespace tolv::call

#include "moc_devicedirectory.cpp"
