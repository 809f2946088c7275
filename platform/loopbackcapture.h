#pragma once
// tolv::platform::LoopbackCapture: the sound the computer itself plays, as
// interleaved stereo float at 48 kHz: either one application's (a process
// and its descendants) or the whole system's except one process tree (this
// program's, so it never hears its own output).
//
// On this platform it runs on PulseAudio: a capture makes a private null
// sink looped back to the default output and records the null sink's monitor
// at 48 kHz float; the playback streams it takes are moved onto that sink,
// so they stay audible, and new streams are followed as they come and go.
// Streams without a process (made by the server's modules, such as other
// captures' loop-backs) and streams that another capture already took are
// left where they are. Stopping moves the streams it took back to where they
// played and unloads what it loaded.
//
// Threads: start, stop and silenceHint on the caller's thread (the GUI
// thread); they wait for the server. The audio callback runs on the
// capture's own PulseAudio thread ("zevo loopback"); none runs after stop
// returns. The free functions connect to the server themselves and may be
// called on any thread.

#include "platform/processtable.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>

namespace tolv::platform {

// One application known to the sound server.
struct AudioApplication {
    qint64 pid = 0; // its top process
    QString name; // its executable's file name
    QString detail; // a second text; empty in the server's list
    // "%1 - %2" of name and detail, or the name without a detail.
    QString display() const;
};

class LoopbackCapture {
public:
    // Interleaved stereo float frames at 48 kHz.
    using AudioCallback = std::function<void(const float* data, int frames)>;

    // Stops the capture.
    virtual ~LoopbackCapture() = default;
    // Mode 1: the sound of process pid and its descendants; any other mode:
    // every sound but theirs. Replaces a capture that runs. On failure the
    // reason goes to *error (when given) and the result is false.
    virtual bool start(int mode, qint64 pid, AudioCallback onAudio, QString* error) = 0;
    // Ends the capture; stopping an idle capture does nothing.
    virtual void stop() = 0;
    // A hint for the operator when the capture runs but hears nothing for a
    // reason the operator can fix; empty when all is well.
    virtual QString silenceHint() const = 0;
};

// A new capture, or null when no sound server can be reached.
std::unique_ptr<LoopbackCapture> createLoopbackCapture();
// "PulseAudio" while a server can be reached, else the translated
// "시스템·앱 오디오에는 PulseAudio 서버가 필요합니다".
QString loopbackStatus();
// The applications that are clients of the sound server now (whether or not
// they play), one per top process, never this program or its descendants,
// sorted by display text without regard to case. Empty without a server.
QList<AudioApplication> audioApplications();

} // namespace tolv::platform
