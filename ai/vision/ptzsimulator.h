#pragma once
// tolv::vision::PtzSimulator: a simulated motorised camera for tests and
// development. It answers VISCA over IP on a UDP port of 127.0.0.1, moves a
// virtual pan, tilt and zoom head with motor lag and travel limits, and looks
// at one synthetic person standing at pan 0 and tilt 0: it tells where that
// person stands in its picture as a Subject, now (project) or as the delayed
// video of a real camera would show it (observe), and draws its view with a
// caption (render). Nothing in the product makes one; the ptzsim tool runs
// one on a port.
//
// Angles are degrees, pan growing to the right and tilt upward; the zoom
// position runs from 0 (widest) to 1 (longest). Picture coordinates are 0 to
// 1, x to the right and y downward. The model's fields are open: a caller
// may place the person or the head directly.
//
// Threads: lives on the thread that made it and needs that thread's event
// loop; every member is called there.

#include "ai/vision/tracker.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QSize>
#include <deque>

class QImage;
class QTimer;
class QUdpSocket;

namespace tolv::vision {

class PtzSimulator : public QObject {
    Q_OBJECT

public:
    struct Sample {
        double time = 0;
        bool seen = false;
        Subject subject;
    };

    // Optics and motors.
    double wideHfov = 60;    // horizontal field of view at zoom 0
    double zoomRatio = 12;
    double maxPanSpeed = 60; // degrees per second at full command
    double maxTiltSpeed = 40;
    double zoomSpeed = 0.35; // zoom positions per second at full command
    double lag = 0.12;       // motor time constant, s
    double panLimit = 170;
    double tiltLimit = 90;
    double videoDelay = 0.12; // s
    // The head.
    double pan = 0;
    double tilt = 0;
    double zoom = 0;
    double panVelocity = 0;
    double tiltVelocity = 0;
    double zoomVelocity = 0;
    // The person.
    double subjectPan = 0;
    double subjectTilt = 0;
    double faceDegrees = 3;
    double subjectYaw = 0; // -1..1
    bool subjectPresent = true;
    // Commanded speeds, -1 to 1.
    double commandPan = 0;
    double commandTilt = 0;
    double commandZoom = 0;
    // Model time, s, and the samples of its last 2 s.
    double time = 0;
    std::deque<Sample> history;
    // VISCA traffic.
    int datagrams = 0;
    QByteArray lastCommand;

    explicit PtzSimulator(QObject* parent = nullptr);
    ~PtzSimulator() override;

    // Binds 127.0.0.1:port (0 lets the system choose) and starts the model's
    // clock; false (nothing started) when the bind fails.
    bool listen(quint16 port);
    quint16 port() const { return port_; }

    void setCommand(double pan, double tilt, double zoom);
    double hfov() const;
    double vfov() const;
    // Picture widths per second at full pan speed.
    double pictureRate() const;

    // Advances the model dt seconds (at most 0.25).
    void step(double dt);
    // Where the person stands in the picture now; false when not in it.
    bool project(Subject* out) const;
    // The same as a camera with videoDelay of latency shows it.
    bool observe(Subject* out) const;
    QImage render(QSize size) const;

    // Applies one VISCA message; the answer to a query, else empty.
    QByteArray handleVisca(const QByteArray& message);

private:
    void readDatagrams();
    void onTick();

    QUdpSocket* socket_ = nullptr;
    quint16 port_ = 0;
    QTimer* ticker_ = nullptr;
    QElapsedTimer clock_;
    qint64 lastTickMs_ = 0;
};

} // namespace tolv::vision
