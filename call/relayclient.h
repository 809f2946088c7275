#pragma once
// tolv::call::RelayClient: the one WebSocket connection to the relay's
// "/host" endpoint, the service that forwards signalling between this
// computer and guests anywhere on the internet. It says hello with the
// operator key, keeps the link alive with pings, reconnects with a growing
// delay, opens one room per relayed call password, keeps join codes and
// carries the relay guests' signalling. It also keeps the table of the
// operator's paired devices that are online at the relay, passes their
// preview pictures on and asks them to start or stop sending
// (relayclient_devices.cpp).
//
// The operator key is sent only in the hello and never logged.
//
// The public operations are virtual so that the call service's tests can
// play the relay with a client of their own.
//
// Threads: GUI thread only; every member is called there and every signal
// is emitted there (socket signals and timers run on that event loop).

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QUrl;
class QWebSocket;
class QSslError;

namespace tolv::call {

// One guest the relay admitted to a room.
struct RelayGuest {
    int id = 0;          // the relay's guest number, above 0
    QString room;        // relay room id
    QString name;        // the name the guest typed
    QString ip;          // the guest's IP address as the relay saw it
    QJsonArray guestIce; // the relay's ICE servers for the guest ("ice"."guest")
    QJsonArray hostIce;  // and for this computer's page ("ice"."host")
    bool resumed = false; // re-announced after a reconnection of this client
};

// The relay's record of an online paired device (read by
// relayDeviceFromJson, which gives the cut and clamped values below).
struct RelayDevice {
    QString id;       // "pd_..." of at most 48 characters; empty: no device
    QString name;     // simplified, at most 40; else app, else id
    QString kind;     // "camera", "phonescreen", "screen", ...
    QString platform; // at most 16
    QString app;      // at most 32
    QString version;  // at most 32
    int battery = -1; // 0..100; -1 unknown
    bool charging = false;
    QString net;      // network kind, at most 16
    bool preview = false; // the device offers preview pictures
    int probePort = 0;    // the device's probe listener, as reported
    QStringList probeAddrs; // its first four addresses
    QString probeId;  // at most 64
    QString sending;  // "live", "stopped", ... at most 16
    QString input;    // key text of the input it sends for, at most 64
    qint64 since = 0;
    QString omtName;  // simplified, at most 80
    int omtPort = 0;  // 1024..65535; 0 when none

    bool operator==(const RelayDevice&) const = default;
};

// The device record of a relay device object; the default record (empty
// id) when its "id" does not begin with "pd_" or is longer than 48.
RelayDevice relayDeviceFromJson(const QJsonObject& object);

// The join code state of one room.
struct RelayJoinCode {
    QString code;       // trimmed and upper-cased; empty when none
    QString kind;       // the kind the relay confirmed
    QDateTime expiresAt; // UTC; invalid when none
    QDateTime renewAt;   // UTC; when to ask again
    QString reason;     // why the last request gave no code
    bool pending = false; // a request is on its way
};

class RelayClient : public QObject {
    Q_OBJECT

public:
    enum State { Off = 0, Connecting = 1, Online = 2, Refused = 3, Offline = 4 };

    explicit RelayClient(QObject* parent = nullptr);
    ~RelayClient() override;

    virtual void start(const QString& relay, const QString& key);
    virtual void stop();
    // Retry base and cap, guest grace after a loss and after a welcome (ms).
    void setTimings(int retryBaseMs, int retryMaxMs, int offlineGraceMs, int resumeGraceMs);
    // The ping period (20,000 ms) and the wait after a refused code (60,000 ms).
    void setPingIntervalMs(int ms);
    void setCodeRetryMs(int ms) { codeRetryMs_ = ms; }
    // The wall clock for join codes (UTC); tests set a manual one.
    void setTimeSource(std::function<QDateTime()> now);

    State state() const { return state_; }
    // The last failure or notice.
    QString detail() const { return detail_; }
    // The operator's status text of the state and detail.
    QString statusText() const;
    // The base address for links: the relay's announced public address,
    // else the relay address's base.
    virtual QString baseUrl() const;
    virtual bool codesSupported() const { return codesSupported_; }
    const QHash<QString, RelayJoinCode>& codes() const { return codes_; }
    // The online paired devices by id (empty unless Online).
    virtual QHash<QString, RelayDevice> devices() const { return devices_; }
    // The welcome said "devices": true, and "deviceOmt": true as well.
    bool devicesSupported() const { return devicesSupported_; }
    virtual bool deviceOmt() const { return deviceOmt_; }
    // How the relay's welcome said this client was let in ("auth", for
    // example "operator" for the operator key); empty when it said nothing.
    virtual QString authMode() const { return authMode_; }
    // The join code record of a room (the default record when none).
    virtual RelayJoinCode code(const QString& room) const;
    // The IP text the relay reported for a known guest; empty when unknown.
    virtual QString guestAddress(int id) const;
    QJsonArray iceServers() const { return iceServers_; }
    // The delay of the scheduled reconnection in ms; -1 when none.
    int retryDelayMs() const;
    // The delay of the scheduled join-code step in ms; -1 when none.
    int codeTimerMs() const;

    // Certificates trusted on first use for private-use IPv4 relays: host
    // socket URL to SHA-256 fingerprint (hex). The owner keeps them across
    // runs and forgets them when the relay address or key is set.
    void setPins(const QHash<QString, QByteArray>& pins) { pins_ = pins; }
    const QHash<QString, QByteArray>& pins() const { return pins_; }

    // The call service wants the device list; the directory watches the
    // devices (live list and previews). Both survive connections and stop.
    virtual void setDevicesWanted(bool wanted);
    bool devicesWanted() const { return devicesWanted_; }
    void setDeviceWatch(bool watch);
    bool deviceWatch() const { return deviceWatch_; }
    // Asks for the list (and the watch) when Online, supported and wanted.
    void askDevices();
    // Asks a device to send into an input reached through a room; false
    // (nothing sent) unless Online with devices, the device is listed, the
    // password is set and the room is open with exactly this password.
    virtual bool startDevice(const QString& device, const QString& input, const QString& room,
                             const QString& password, const QString& kind);
    // Asks a screen sender to send the input over OMT; false (nothing sent)
    // unless Online with devices and OMT, the device is listed and the
    // input is given.
    virtual bool startScreenDevice(const QString& device, const QString& input);
    virtual void stopDevice(const QString& device, const QString& input);
    // Tells the relay (when Online with devices) and drops the device from
    // the table in every state.
    virtual void revokeDevice(const QString& device);
    void clearDevices();
    // Room id to join-code kind, then room id to password; each call hands
    // over the complete wanted state.
    virtual void setCodeRooms(const QHash<QString, QString>& rooms);
    virtual void setRooms(const QHash<QString, QString>& rooms);
    // Asks for a fresh code now; false (nothing sent) unless Online, the
    // relay supports codes and the room is open and wants a code.
    virtual bool renewCode(const QString& room);
    virtual void send(int id, const QJsonObject& message);
    virtual void kick(int id, const QJsonObject& last);

    // Handles one text message of the relay.
    void onText(const QString& text);

signals:
    void stateChanged();
    void codesChanged();
    void devicesChanged();
    void devicePreview(const QString& device, const QByteArray& jpeg);
    void deviceStartFailed(const QString& device, const QString& input, const QString& reason);
    void guestJoined(const tolv::call::RelayGuest& guest);
    void guestMessage(int id, const QJsonObject& message);
    void guestLeft(int id);
    // A certificate was trusted for the first time (see pins()).
    void pinsChanged();

protected:
    // Sets the state and detail and emits stateChanged when either changed.
    void setState(State state, const QString& detail);
    // One tick of the ping timer.
    void pingStep();

private:
    void open();
    void onClosed();
    void onSslErrors(const QList<QSslError>& errors);
    void scheduleRetry();
    void sendJson(const QJsonObject& object);
    void dropUnconfirmed();
    void onWelcome(const QJsonObject& message);
    void onGuest(const QJsonObject& message);
    void onError(const QJsonObject& message);
    void onCode(const QJsonObject& message);
    // "devices", "device", "device-gone" and "preview".
    void onDevices(const QJsonObject& message);
    void onDevice(const QJsonObject& message);
    void onDeviceGone(const QJsonObject& message);
    void onPreview(const QJsonObject& message);
    bool devicesOnline() const { return state_ == Online && devicesSupported_; }
    void syncRooms();
    void syncCodes();
    void scheduleCodes();
    void requestCode(const QString& room, bool renew);
    void resetConnectionCodes();
    QDateTime now() const;

    QWebSocket* socket_ = nullptr;
    QString relayAddress_;
    QString operatorKey_;
    QString publicBase_;
    QString bootId_;
    State state_ = Off;
    QString detail_;
    QHash<QString, QString> wantedRooms_;
    QHash<QString, QString> openRooms_;
    QHash<int, QString> guests_;
    QHash<int, QString> guestAddresses_;
    QSet<int> unconfirmed_;
    QHash<int, QJsonObject> queuedKicks_;
    QSet<int> kickedGuests_;
    QJsonArray iceServers_;
    QTimer retryTimer_;
    QTimer unconfirmedTimer_;
    QTimer pingTimer_;
    int missedPongs_ = 0;
    int retryAttempt_ = 0;
    int retryBaseMs_ = 1000;
    int retryMaxMs_ = 30000;
    int offlineGraceMs_ = 25000;
    int resumeGraceMs_ = 3000;
    QHash<QString, QString> codeRooms_;
    QHash<QString, RelayJoinCode> codes_;
    QSet<QString> requestedCodes_;
    bool codesSupported_ = false;
    QTimer codeTimer_;
    int codeRetryMs_ = 60000;
    bool devicesWanted_ = false;
    bool deviceWatch_ = false;
    bool devicesSupported_ = false;
    bool deviceOmt_ = false;
    QString authMode_;
    QHash<QString, RelayDevice> devices_;
    // Certificate fingerprints trusted on first use, by host socket URL.
    QHash<QString, QByteArray> pins_;
    std::function<QDateTime()> now_;
};

// How a relay certificate that failed verification is judged: any
// certificate of a loopback relay is trusted; a private-use IPv4 relay's
// certificate is trusted when it is the one remembered for that host socket
// URL, remembered when none is (Pinned), refused when another one is
// (Changed); every other relay keeps full verification (Refused).
enum class RelayCertificateTrust { Trusted, Pinned, Changed, Refused };
RelayCertificateTrust relayCertificateTrust(const QUrl& url, const QByteArray& fingerprint,
                                            const QHash<QString, QByteArray>& pins);

// The stored form of the trusted certificates: one "<fingerprint> <url>"
// per entry, sorted by URL; entries that are not of that form are skipped.
QStringList relayPinsToList(const QHash<QString, QByteArray>& pins);
QHash<QString, QByteArray> relayPinsFromList(const QStringList& list);

// "Off", "Connecting", "Online", "Refused" or "Offline"; empty otherwise.
QString relayStateName(int state);

} // namespace tolv::call
