#pragma once
// tolv::vision::AiCameraManager: runs the AI camera. At each rendered frame
// it brings its list of framed inputs in step with the engine (registering
// them with the vision service at the analysis rate, and ending the analysis,
// the framing and any PTZ movement of inputs that left it), lets the vision
// service fetch due pictures, and then for each framed input either moves a
// digital crop window towards the subject (applied through the AI camera
// area's applyAiFraming) or drives the input's PTZ camera with pan, tilt and
// zoom speeds through the PTZ driver. It publishes a status per framed input
// and tells pauses and restarts in short operator messages.
//
// The analysis rate comes from the settings key "ai/visionFps" of the
// application's settings store (default 10, 2 to 30).
//
// Threads: GUI thread only: onFrame from the render engine's frame tick, the
// handlers of the engine's aiCameraChanged and of the vision service's
// stateChanged (queued). Results are read through VisionService::result.

#include "ai/vision/framing.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUuid>

namespace tolv {

class Engine;
struct InputItem;
struct SwitcherState;

namespace vision {

class PtzDriver;
class VisionService;
struct FrameResult;

// True when the input shows on the programme: it is the programme input, an
// input of a running transition or of an overlay channel on air with a level
// above 0, or such an input shows it as its virtual source, its PTZ camera,
// through a visible layer or as a Mix input's active input, down to four
// levels below those.
bool visibleOnProgram(const SwitcherState& state, const QUuid& input);

class AiCameraManager : public QObject {
    Q_OBJECT

public:
    // The published state of one framed input.
    struct Status {
        enum : qint32 { Off = 0, Starting = 1, NoRuntime = 2, Searching = 3, Tracking = 4, Holding = 5, Paused = 6 };
        qint32 state = Off;
        QString text; // the pause reason while Paused
        bool ptz = false;
        bool onAir = false;
        qint32 people = 0;
        qint32 trackId = 0; // 0 for none and for group framing
        bool limited = false;
        double zoom = 1.0;
        double headHeight = 0; // fractions of the shown picture
        double eyeLine = 0;
        double centreX = 0;
        double pan = 0; // the last PTZ speeds computed
        double tilt = 0;
        double zoomSpeed = 0;
    };

    AiCameraManager(Engine& engine, VisionService& vision, QObject* parent = nullptr);
    // Stops every PTZ camera it drives.
    ~AiCameraManager() override;

    // The first manager made, while it lives.
    static AiCameraManager* instance();

    // Not owned; while none is set no PTZ command goes out.
    void setPtzDriver(PtzDriver* driver) { ptz_ = driver; }
    // Clamps to 2 to 30 and registers every framed input again at that rate;
    // the settings store is not written.
    void setAnalysisFps(double fps);
    double analysisFps() const { return fps_; }

    // The default status for an input that is not framed.
    Status status(const QUuid& input) const;
    // (0.5, 0.5, 1) for an input that is not framed.
    Window window(const QUuid& input) const;

public slots:
    // One frame step, dt the time since the last call (at most 0.1 s).
    void onFrame();

signals:
    void statusChanged(const QUuid& input);
    void message(const QString& text);

private:
    friend struct AiCameraManagerTest;

    struct Cam {
        DigitalFramer framer;
        PtzFollow follow;
        Status status;
        qint64 lastSequence = 0;
        bool hasTarget = false;
        Window target;
        qint32 trackedId = 0;
        qint64 lastSeenMs = 0;
        double errorPan = 0;
        double errorTilt = 0;
        double errorZoom = 0;
        bool haveSubject = false;
        qint64 lastCommandMs = -1;
        qint64 lastSentMs = -1;
        PtzFollow::Command lastCommand;
        qint32 stopRepeats = 0;
        double gain = 0.5;
        double previousErrorPan = 0;
        qint64 lastErrorMs = -1;
        bool paused = false;
        bool ptzActive = false;
        AiCameraSettings settings;
    };

    void sync();
    void tick(double dt);
    void runDigital(const QUuid& key, Cam& cam, const InputItem& item, const FrameResult& result, bool fresh,
                    double dt, Status& status);
    void runPtz(const QUuid& key, Cam& cam, const InputItem& item, const FrameResult& result, bool fresh,
                Status& status);
    void sendPtz(const QUuid& key, Cam& cam, const PtzFollow::Command& command, bool force);
    void setStatus(const QUuid& key, Cam& cam, const Status& status);
    void onAiCameraChanged(const QUuid& key);
    void onVisionStateChanged();

    Engine& engine_;
    VisionService& vision_;
    PtzDriver* ptz_ = nullptr;
    QHash<QUuid, Cam> cams_;
    double fps_ = 10.0;
    QElapsedTimer frameTimer_;
};

} // namespace vision
} // namespace tolv
