#pragma once
// The media services the start-up builds, as stand-ins until their owners
// land: the output manager and the recording router (they implement none
// of the engine's service interfaces yet: the engine keeps answering that
// outputs are not available) and the load test options. The programme
// recorder is media/recorder.h, the input source manager
// media/inputsourcemanager.h, the FFmpeg output layer media/libavoutput.h.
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

class OutputManager : public QObject {
    Q_OBJECT

public:
    OutputManager(Engine& engine, RenderEngine& render, AudioEngine& audio, OutputFrames& frames,
                  QObject* parent = nullptr);
    ~OutputManager() override;

    // Pure helpers (recordingconfig.cpp); any thread, also before any output
    // manager exists. The exact rational rate of a frame rate: 23.976,
    // 29.97, 59.94 and 119.88 (within 0.01) as n000/1001, every other rate
    // rounded to thousandths over 1000.
    static void fpsFraction(double fps, int* num, int* den);
    // The encoder configuration of a file recording. format is "AVI",
    // "HQAVI", "FFMPEG" (codec "MPEG-2", "ProRes" or an MP4 choice), "MKV" or
    // anything else for MP4; profile is a combined text such as
    // "H264Baseline" or "HEVCMain". url stays empty for the caller to set.
    static EncodeConfig fileConfig(const QString& format, const QString& codec, const QString& quality,
                                   int bitrateMbps, const QString& profile, bool hardwareEncoder, int audioKbps,
                                   bool audioOn, QSize size, double fps);
};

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
