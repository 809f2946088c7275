#pragma once
// tolv::call::DeviceDirectory: the operator's paired phones and computers
// as one view per device. It merges the account's device list (through the
// account request function that start-up installs) with the relay client's
// online devices, probes whether a device is reachable on the local
// network, keeps preview pictures while somebody watches, announces devices
// seen for the first time (remembering up to 200 ids under "devices/known")
// and carries the account operations: reload the list, make a new device
// PIN, revoke a device.
//
// Threads: GUI thread only; the relay client's and the probe's signals and
// the account request completions all arrive there.

#include "call/deviceprobe.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace tolv::call {

class RelayClient;
struct RelayDevice;

// One device of the account's list.
struct PairedDevice {
    QString id;
    QString name; // simplified, at most 40 characters
    QString kind; // "camera", "phonescreen", "screen"
    QString platform;
    QString app;
    QString appVersion;
    qint64 createdAt = 0;
    qint64 lastSeenAt = 0;
};

// The merged view of one device. Everything after `app` is filled only
// while the relay lists the device.
struct DeviceInfo {
    QString id;
    QString name;
    QString kind;
    QString platform;
    QString app;
    bool online = false;
    int battery = -1;
    bool charging = false;
    QString net;
    QString sending;
    QString input;
    bool preview = false;
    DeviceReach reach = DeviceReach::Unknown;
    QImage previewImage;
    QDateTime previewTime;
    QString omtName;
    int omtPort = 0;
    QString reachedAddress;
    QStringList probeAddrs;
};

class DeviceDirectory : public QObject {
    Q_OBJECT

public:
    using AccountDone = std::function<void(int status, const QString& error, const QJsonObject& answer)>;
    using AccountRequest = std::function<void(const QString& path, const QJsonObject& body, AccountDone done)>;

    // Built on the relay client (may be null); becomes the process instance.
    explicit DeviceDirectory(RelayClient* relay, QObject* parent = nullptr);
    ~DeviceDirectory() override;

    // The most recently built directory that still exists, or null.
    static DeviceDirectory* instance();

    // Sends one request to the account pairing service; completes exactly
    // once, possibly before it returns. Installed once by start-up; while
    // empty no account request is sent.
    AccountRequest accountRequest;
    // Read by the device pages: the device PIN, the account's devices in
    // answer order, the last account problem or hint (empty after a
    // successful answer) and the requests under way.
    QString pin;
    QList<PairedDevice> paired;
    QString accountMessage;
    int pendingRequests = 0;
    // An account answer arrived at least once.
    bool loaded() const { return accountLoaded_; }

    // The known store (default: the settings key "devices/known").
    void setKnownStore(std::function<QStringList()> load, std::function<void(const QStringList&)> save);

    // Account operations.
    void refresh();
    void newPin();
    void revoke(const QString& id);

    // Starts or ends watching for one object (a window or page); a watcher
    // that is destroyed stops watching.
    void watch(QObject* watcher, bool on);
    bool watching() const { return !watchers_.isEmpty(); }
    // Devices probed even while nobody watches.
    void setAlwaysProbe(const QSet<QString>& ids);
    // Probes one listed device again, or every one when `id` is empty.
    void reprobe(const QString& id);

    DeviceInfo device(const QString& id) const;
    // Every device of the kind (all when empty): online first, then by name
    // in the user's locale order.
    QList<DeviceInfo> devices(const QString& kind = QString()) const;

signals:
    void changed();
    void previewChanged(const QString& id);
    void watchingChanged(bool on);
    void deviceRegistered(const QString& id, const QString& name);
    void revoked(const QString& id);

private:
    void onRelayDevices();
    void onPreview(const QString& id, const QByteArray& jpeg);
    void noticeNew(const QString& id, const QString& name);
    void accountAnswer(int status, const QString& error, const QJsonObject& answer);
    void probeIfNeeded(const RelayDevice& device);
    void onReached(const QString& id, const QString& address);
    void onProbeFinished(const QString& id, bool ok);
    bool relayLists(const QString& id) const;
    // Sends one account request; `answered` runs with the directory alive.
    void send(const QString& path, std::function<void(int, const QString&, const QJsonObject&)> answered);

    QPointer<RelayClient> relay_;
    std::function<QStringList()> knownLoad_;
    std::function<void(const QStringList&)> knownSave_;
    QSet<QString> knownIds_;
    bool knownLoaded_ = false;
    bool accountLoaded_ = false;
    QSet<QObject*> watchers_;
    QHash<QString, QImage> previews_;
    QHash<QString, QDateTime> previewTimes_;
    QHash<QString, DeviceReach> reach_;
    QHash<QString, QString> probeKeys_;
    QHash<QString, QString> reachedAddress_;
    QSet<QString> alwaysProbe_;
    QSet<QString> lastRelayIds_;
    DeviceProbe* probe_ = nullptr;
    int probeTimeoutMs_ = 1500;
};

} // namespace tolv::call
