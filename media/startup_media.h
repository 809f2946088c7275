#pragma once
// The media services the start-up builds, as stand-ins until their owners
// land: the recording router (it implements none of the engine's service
// interfaces yet) and the load test options. The programme recorder is
// media/recorder.h, the output manager media/outputmanager.h, the input
// source manager media/inputsourcemanager.h, the FFmpeg output layer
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
class Recorder;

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
