#pragma once
// tolv::control::PtzManager: drives the PTZ camera behind each input. An
// input's connection is made on first use (a UDP socket for VISCA and VISCA
// over IP, only the address for Panasonic and Sony HTTP, a USB driver for
// UVC, a simulated position for the test device) and dropped when the input
// goes or its device type or address changes. The manager runs the PTZ
// functions by name, continuous velocities and absolute moves to stored
// positions, and keeps each camera's last known position from its VISCA
// replies (read only from the camera's own address and port). A held
// input's camera (InputItem::elsewhereOnly) is reached only at addresses
// elsewhere: a VISCA address of this computer is refused, and its HTTP
// commands go out under the rule for fetches a caller on the network named
// (platform/net/outsidefetch.h).
//
// Threads: GUI thread only (engine, sockets, timers and HTTP replies).

#include "engine/model/functioncall.h"
#include "engine/model/ptzposition.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtNetwork/QHostAddress>

#include <memory>

class QNetworkAccessManager;
class QUdpSocket;
class QUrl;

namespace tolv {

class Engine;

namespace control {

class UvcPtzDriver;

class PtzManager : public QObject {
    Q_OBJECT

public:
    static constexpr int kLogCap = 64;

    struct Camera {
        QString device;
        QString address;
        QString protocol;
        bool held = false; // the input's held mark (InputItem::elsewhereOnly)
        QPointer<QUdpSocket> socket;
        QHostAddress host;
        quint16 port = 0;
        quint32 sequence = 0;
        PtzPosition position;
        std::shared_ptr<UvcPtzDriver> uvc;
    };

    explicit PtzManager(Engine& engine, QObject* parent = nullptr);
    ~PtzManager() override;

    // Finds or makes the input's connection; null with *error on failure.
    Camera* camera(const QUuid& input, QString* error);
    FunctionResult connectInput(const QUuid& input);
    bool isConnected(const QUuid& input) const;
    // Continuous movement, each speed -1 to 1.
    FunctionResult velocity(const QUuid& input, double pan, double tilt, double zoom);
    // One PTZ function by name; a speed below 0 is the input's own speed.
    FunctionResult command(const QUuid& input, const QString& name, double value);
    PtzPosition position(const QUuid& input) const;
    FunctionResult moveTo(const QUuid& input, const PtzPosition& position);

    // The newest messages sent, oldest first: VISCA datagrams as sent, HTTP
    // addresses as text, the test device's actions by name.
    const QList<QByteArray>& sentLog() const { return log_; }

signals:
    void connectionChanged(const QUuid& input);

private:
    void sendVisca(Camera& camera, const QByteArray& bytes, bool inquiry);
    void sendHttp(const Camera& camera, const QUrl& url);
    void inquire(Camera& camera);
    void readReplies(const QUuid& input);
    void log(const QByteArray& bytes);
    void prune();

    Engine& engine_;
    QHash<QUuid, Camera> cameras_;
    QNetworkAccessManager* network_;
    QList<QByteArray> log_;
};

} // namespace control
} // namespace tolv
