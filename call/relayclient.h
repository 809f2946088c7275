#pragma once
// tolv::call::RelayClient: the connection to the relay, the service that
// forwards signalling between this computer and guests anywhere on the
// internet, opens one room per call password and hands out join codes.
//
// Stand-in: this build has no relay connection yet. `start` keeps the
// client Off with a detail that says so; no room is opened, no guest is
// ever reported, nothing is sent, no device is started and no code renewed
// (each of those answers false or does nothing). The call service treats it
// as a relay that cannot be used, so "Auto" remote inputs use the LAN page.
//
// The operations are virtual so that the call service's tests can play the
// relay with a client of their own.
//
// Threads: GUI thread only; every member is called there and every signal
// is emitted there.

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

namespace tolv::call {

// One guest the relay admitted to a room.
struct RelayGuest {
    int number = 0; // the relay's guest number, above 0
    QString room;   // relay room id
    QString name;
    QString address;    // the guest's IP address as the relay saw it
    QJsonArray guestIce; // the relay's ICE servers for the guest ("ice"."guest")
    QJsonArray hostIce;  // and for this computer's page ("ice"."host")
    bool resumed = false; // only its relay connection came back
};

// The relay's record of an online paired device.
struct RelayDevice {
    QString name;
    QString kind;    // "screen" for a screen sender
    QString sending; // "live", "stopped", ...
    QString input;   // key text of the input it sends for
    int omtPort = 0; // 0 when none
};

// The join code of one room.
struct RelayJoinCode {
    QString code;
    QDateTime expiry;
    QString error;   // not empty after a failed request
    bool renewing = false;
};

class RelayClient : public QObject {
    Q_OBJECT

public:
    enum State { Off = 0, Connecting = 1, Online = 2, Refused = 3, Offline = 4 };

    explicit RelayClient(QObject* parent = nullptr);
    ~RelayClient() override;

    virtual void start(const QString& address, const QString& key);
    virtual void stop();

    State state() const { return state_; }
    // The last failure or notice.
    QString detail() const { return detail_; }
    // The operator's status text of the state and detail.
    QString statusText() const;
    // The relay's base address for links; empty when none is known.
    virtual QString baseUrl() const;
    virtual bool codesSupported() const { return false; }
    virtual QHash<QString, RelayDevice> devices() const { return {}; }
    // The join code record of a room (empty when none).
    virtual RelayJoinCode code(const QString& room) const;
    // The address the relay reported for a guest number; empty when unknown.
    virtual QString guestAddress(int number) const;

    virtual void setDevicesWanted(bool wanted) { devicesWanted_ = wanted; }
    bool devicesWanted() const { return devicesWanted_; }
    virtual bool startDevice(const QString& device, const QString& input, const QString& room,
                             const QString& token, const QString& kind);
    virtual bool startScreenDevice(const QString& device, const QString& input);
    virtual void stopDevice(const QString& device, const QString& input);
    // Room id to join-code kind, then room id to password.
    virtual void setCodeRooms(const QHash<QString, QString>& rooms);
    virtual void setRooms(const QHash<QString, QString>& rooms);
    virtual bool renewCode(const QString& room);
    virtual void send(int number, const QJsonObject& message);
    virtual void kick(int number, const QJsonObject& last);

signals:
    void stateChanged();
    void codesChanged();
    void devicesChanged();
    void deviceStartFailed(const QString& device, const QString& input, const QString& reason);
    void guestJoined(const tolv::call::RelayGuest& guest);
    void guestMessage(int number, const QJsonObject& message);
    void guestLeft(int number);

protected:
    // Sets the state and detail and emits stateChanged when either changed.
    void setState(State state, const QString& detail);

private:
    State state_ = Off;
    QString detail_;
    bool devicesWanted_ = false;
};

// "Off", "Connecting", "Online", "Refused" or "Offline"; empty otherwise.
QString relayStateName(int state);

} // namespace tolv::call
