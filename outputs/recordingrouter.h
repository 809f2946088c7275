#pragma once
// tolv::media::RecordingRouter: the engine's recording control. Every record
// command comes here and goes to the service that records: recording 1 is
// the programme recorder's when the output configuration asks for an MP4 of
// output 1, else one of the output manager's file recordings; recording 2
// (when enabled) and the WAV companions of both always run in the output
// manager. The router keeps no state of its own: a start reads the current
// configuration, a stop follows what runs.
//
// No recording is left behind: when recording 1 ends by itself (a writer
// error, an output that cannot open, an MP3 failure), the router stops
// recording 2 and both WAV companions as well.
//
// Threads: GUI thread only, like the engine and the services it calls.

#include "engine/services.h"

#include <QtCore/QMetaObject>
#include <QtCore/QString>

namespace tolv {

class Engine;

namespace media {

class OutputManager;
class Recorder;

class RecordingRouter final : public RecordingControl {
public:
    RecordingRouter(Engine& engine, Recorder& recorder, OutputManager& outputs);
    ~RecordingRouter() override;
    RecordingRouter(const RecordingRouter&) = delete;
    RecordingRouter& operator=(const RecordingRouter&) = delete;

    // True exactly when the configuration's recording format is "MP4" (as
    // written) and its source output is 1 or less.
    bool usesMp4Recorder() const;
    // Starts recording 1, its WAV companion and, when enabled, recording 2
    // with its WAV companion. False with the service's text when recording 1
    // cannot start; a recording 2 that cannot start is reported through the
    // output manager's message and the start still succeeds.
    bool startRecording(QString* error);
    // Stops what runs of recordings 1 and 2 and both WAV companions.
    void stopRecording();

    // RecordingControl.
    bool start(QString& error) override { return startRecording(&error); }
    void stop() override { stopRecording(); }

private:
    // Recording 1 ended: what ran beside it ends too.
    void recordingChanged();

    Engine& engine_;
    Recorder& recorder_;
    OutputManager& outputs_;
    QMetaObject::Connection follow_;
};

} // namespace media
} // namespace tolv
