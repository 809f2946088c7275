#pragma once
// The media services the start-up builds, as stand-ins until their owners
// land: the recording router (it implements none of the engine's service
// interfaces yet). The programme recorder is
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

} // namespace media
} // namespace tolv
