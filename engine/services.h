#pragma once
// Abstract views of the services the engine does not own. The start-up code
// plugs each implementer into the engine after creating it; the engine calls
// them on the GUI thread and never deletes them.

#include "engine/model/functioncall.h"
#include "engine/model/ptzposition.h"

#include <QString>
#include <QUuid>
#include <QtCore/qcontainerfwd.h>

namespace tolv {

struct ReplayEvent;
struct ReplayExportOptions;

class OutputControl {
public:
    virtual ~OutputControl() = default;
    virtual bool startStream(int number, QString& error) = 0;
    virtual void stopStream(int number) = 0;
    virtual bool startRazuzOvurov(QString& error) = 0;
    virtual void stopRazuzOvurov() = 0;
    virtual bool startSrtOutput(int number, QString& error) = 0;
    virtual void stopSrtOutput(int number) = 0;
    virtual bool startExternal(QString& error) = 0;
    virtual void stopExternal() = 0;
};

class RecordingControl {
public:
    virtual ~RecordingControl() = default;
    virtual bool start(QString& error) = 0;
    virtual void stop() = 0;
};

// The replay recorder, exporter and recordings of the open replay session.
class ReplayControl {
public:
    virtual ~ReplayControl() = default;
    virtual bool startReplayRecording(QString* error) = 0;
    virtual void stopReplayRecording() = 0;
    // fromNetwork: a caller on the network without the password asked; its
    // files count among what such callers leave (callers/callerwrites.h).
    virtual bool exportReplayEvents(const QList<ReplayEvent>& events, const ReplayExportOptions& options,
                                    QString* error, bool fromNetwork) = 0;
    virtual bool deleteReplayRecordings(QString* error) = 0;
};

class CallControl {
public:
    virtual ~CallControl() = default;
    virtual bool reconnect(const QUuid& input, QString& error) = 0;
    virtual bool disconnect(const QUuid& input, QString& error) = 0;
    virtual bool sendChat(const QUuid& input, const QString& text, QString& error) = 0;
    virtual bool resetJoinCode(const QUuid& input, QString& error) = 0;
};

// The control devices: activator feedback and the PTZ cameras, each camera
// keyed by its camera input.
class ControlDevices {
public:
    virtual ~ControlDevices() = default;
    // Sends the value of every activator to its control surface again, also
    // the values that did not change.
    virtual void activatorRefresh() = 0;
    // A motion, zoom or focus command named as its function (PTZMoveUp, ...);
    // a speed below 0 asks for the camera input's own speed.
    virtual FunctionResult ptzCommand(const QUuid& camera, const QString& function, double speed) = 0;
    // The camera's current position as last known.
    virtual PtzPosition ptzPosition(const QUuid& camera) = 0;
    // Moves the camera to a stored position; a position that is not valid fails.
    virtual FunctionResult ptzMoveTo(const QUuid& camera, const PtzPosition& position) = 0;
};

struct ScriptDef;

// The script runner: every script runs on a thread of its own.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;
    // True when the script started; false with the error text (a syntax error, say).
    virtual bool start(const ScriptDef& script, QString& error) = 0;
    // Interrupts the script of that name; true when one ran.
    virtual bool stop(const QString& name) = 0;
    virtual void stopAll() = 0;
    virtual bool isRunning(const QString& name) const = 0;
};

} // namespace tolv
