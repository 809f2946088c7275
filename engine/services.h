#pragma once
// Abstract views of the services the engine does not own. The start-up code
// plugs each implementer into the engine after creating it; the engine calls
// them on the GUI thread and never deletes them.

#include <QString>
#include <QUuid>

namespace tolv {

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

class ReplayControl {
public:
    virtual ~ReplayControl() = default;
    virtual bool startRecording(QString& error) = 0;
    virtual void stopRecording() = 0;
    virtual bool exportEvents(const QString& value, QString& error) = 0;
    virtual bool deleteRecordings(QString& error) = 0;
};

class CallControl {
public:
    virtual ~CallControl() = default;
    virtual bool reconnect(const QUuid& input, QString& error) = 0;
    virtual bool disconnect(const QUuid& input, QString& error) = 0;
    virtual bool sendChat(const QUuid& input, const QString& text, QString& error) = 0;
    virtual bool resetJoinCode(const QUuid& input, QString& error) = 0;
};

class ControlDevices {
public:
    virtual ~ControlDevices() = default;
    virtual void refreshActivators() = 0;
    virtual bool ptzCommand(const QUuid& input, const QString& command, const QString& value, QString& error) = 0;
    virtual bool ptzPosition(const QUuid& input, const QString& value, QString& error) = 0;
    virtual bool ptzMove(const QUuid& input, const QString& value, QString& error) = 0;
};

struct ScriptDef;

class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;
    virtual bool start(const ScriptDef& script, QString& error) = 0;
    virtual void stop(const QString& name) = 0;
    virtual void stopAll() = 0;
    virtual bool isRunning(const QString& name) const = 0;
};

} // namespace tolv
