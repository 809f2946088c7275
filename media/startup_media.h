#pragma once
// The media services the start-up builds, as stand-ins until their owners
// land: the input source manager (no sources yet), the
// programme recorder (never records), the recording router (it implements
// none of the engine's service interfaces yet, so the engine keeps answering
// that recording is not available) and the load test options. The output
// manager is media/outputmanager.h, the FFmpeg output layer
// media/libavoutput.h.
//
// Threads: every object is created, called and destroyed on the GUI thread.

#include "media/encodeconfig.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QList>

namespace tolv {

class Engine;
class MediaCache;
class RenderEngine;
class OutputFrames;
struct Settings;

namespace media {

class AudioEngine;

class InputSourceManager : public QObject {
    Q_OBJECT

public:
    InputSourceManager(Engine& engine, MediaCache& cache, AudioEngine& audio, RenderEngine& render,
                       const Settings& settings, QObject* parent = nullptr);
    ~InputSourceManager() override;

public slots:
    void onFrame() {}
};

class Recorder : public QObject {
    Q_OBJECT

public:
    Recorder(Engine& engine, RenderEngine& render, AudioEngine& audio, const Settings& settings,
             QObject* parent = nullptr);
    ~Recorder() override;

    bool isRecording() const { return false; }
    void stopRecording() {}

public slots:
    void addLogNote(const QString&) {}
};

class OutputManager;

class RecordingRouter {
public:
    RecordingRouter(Engine& engine, Recorder& recorder, OutputManager& outputs);
    void stopRecording() {}
};

// The load test's options with their defaults.
struct StressOptions {
    QString clip;
    QList<int> stages{1, 2, 4, 6, 8, 10, 12, 16, 20, 24};
    int stageSeconds = 30;
    int settleSeconds = 8;
    QStringList streams;
    bool record = true;
    int soakMinutes = 0;
    double lowestClockShare = 0.85;
    QString resultFile;
};

} // namespace media
} // namespace tolv
