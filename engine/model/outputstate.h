#pragma once
// The output block of the switcher state: what each of the six outputs shows,
// the state of the five stream slots, the four SRT outputs, the
// multi-recorder, the external output and the second recording.
//
// The output manager reports what its outputs do through the engine's output
// setters; each setter applies one of the update rules below to the block the
// engine holds and, when the rule answers true, signals the change
// (Engine::changed(true), then outputsChanged).
//
// Threads: a plain value. The engine's block lives on the GUI thread and is
// changed and read there only; copies may go anywhere.

#include "engine/settings/outputchoices.h"

#include <QtCore/QString>
#include <QtCore/QUuid>

#include <array>

namespace tolv {

// What one output shows.
struct OutputRoute {
    OutputSource source = OutputSource::Output;
    int mix = 1;              // the mix number of the Mix source (1 = the first)
    QUuid input;              // the input of the Input source; null otherwise
    quint32 overlays = 65535; // bit n-1 draws overlay channel n; 65535 draws all

    bool operator==(const OutputRoute&) const = default;
};

// The state of one stream slot.
struct StreamState {
    StreamStatus status = StreamStatus::Off;
    qint64 startedMs = 0; // engine clock ms of the last start from a stopped state
    QString message;      // last status text reported for the slot

    bool operator==(const StreamState&) const = default;
};

struct SrtOutputState {
    bool on = false;
    QString message;

    bool operator==(const SrtOutputState&) const = default;
};

constexpr int kOutputRoutes = 6;  // outputs 1 to 4, then full-screen outputs 1 and 2
constexpr int kFullscreenRoute1 = 4;
constexpr int kFullscreenRoute2 = 5;
constexpr int kStreamSlots = 5;
constexpr int kSrtOutputs = 4;

// Connecting, Live and Reconnecting count as running; Off and Error as stopped.
bool isStreamRunning(StreamStatus status);
// True when any of the five stream slots is running.
bool anyStreamingActive(const std::array<StreamState, kStreamSlots>& streams);

struct OutputState {
    std::array<OutputRoute, kOutputRoutes> outputRoutes{};
    std::array<StreamState, kStreamSlots> streams{};
    bool razuzOvurovOn = false;
    qint64 razuzOvurovStartedMs = 0;
    bool externalOn = false;
    std::array<SrtOutputState, kSrtOutputs> srtOutputs{};
    QString recording2File; // the last non-empty path reported; kept after a stop
    bool recording2On = false;

    // A stream report. A slot outside 0 to 4 changes nothing. A start from a
    // stopped state stamps startedMs; moves among the running states keep it.
    // An empty message keeps the previous one unless the status is Off.
    // Answers true when the status or the message differs from before.
    bool setStreamStatus(int slot, StreamStatus status, const QString& message, qint64 nowMs);
    // Answers true when the flag changed; a start stamps razuzOvurovStartedMs.
    bool setRazuzOvurovStatus(bool on, qint64 nowMs);
    // Stores both values for an index in 0 to 3 and answers true even when
    // nothing changed (every report is signalled); false for other indexes.
    bool setSrtOutputStatus(int index, bool on, const QString& message);
    // Answers true when the flag changed.
    bool setExternalStatus(bool on);
    // Stores the flag, and the path when it is not empty. The caller always
    // marks the state changed, without outputsChanged.
    void setRecording2Status(bool on, const QString& path);

    // Whole seconds a running slot has been running; 0 for a stopped slot or
    // a slot outside 0 to 4.
    qint64 streamSeconds(int slot, qint64 nowMs) const;
    // Whole seconds the multi-recorder has been running; 0 when it is off.
    qint64 razuzOvurovSeconds(qint64 nowMs) const;
    // The source word of full-screen output 1's route.
    QString fullscreenSource() const;

    bool operator==(const OutputState&) const = default;
};

} // namespace tolv
