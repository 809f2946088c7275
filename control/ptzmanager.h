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
// (platform/net/outsidefetch.h); the operator's own camera's under the same
// limits at any address (fetchOwnAddress).
//
// Threads: made, called and destroyed on the GUI thread (engine, timers,
// positions). Each VISCA camera's UDP socket lives on the outside-fetch
// thread (platform/net/outsidefetch.h, outsideThread), which sends what the
// manager hands it, reads the replies, keeps only the camera's own and
// parses them: only a position reply's values cross to the GUI thread. The
// HTTP commands run on the outside-fetch thread too; nothing of their
// answers crosses.

#include "engine/model/functioncall.h"
#include "engine/model/ptzposition.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUuid>
#include <QtNetwork/QHostAddress>

#include <memory>

class QUrl;

namespace tolv {

class Engine;

namespace control {

class UvcPtzDriver;
class ViscaLink;

class PtzManager : public QObject {
    Q_OBJECT

public:
    static constexpr int kLogCap = 64;

    struct Camera {
        QString device;
        QString address;
        QString protocol;
        bool held = false; // the input's held mark (InputItem::elsewhereOnly)
        // A VISCA camera's socket, on the outside-fetch thread (null for
        // the other protocols); its replies carry linkId.
        ViscaLink* link = nullptr;
        quint64 linkId = 0;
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
    friend class ViscaLink;
    // Where the links post their replies: this manager while it lives.
    struct Replies;

    void sendVisca(Camera& camera, const QByteArray& bytes, bool inquiry);
    void sendHttp(const Camera& camera, const QUrl& url);
    void inquire(Camera& camera);
    // A position reply a link read: the zoom, or the pan and tilt.
    void tookReply(const QUuid& input, quint64 linkId, bool zoomReply, int pan, int tilt, int zoom);
    void log(const QByteArray& bytes);
    void prune();
    // Ends a camera's link (on its thread).
    static void closeLink(Camera& camera);

    Engine& engine_;
    QHash<QUuid, Camera> cameras_;
    std::shared_ptr<Replies> replies_;
    quint64 nextLink_ = 0;
    QList<QByteArray> log_;
};

} // namespace control
} // namespace tolv
