#pragma once
// The instant replay's records: the session's recording configuration, its
// cameras, transitions, the 20 event lists with their events, the four play
// channels (A, B, C, D) with their play queues, the export defaults, and the
// replay state the engine keeps in its switcher state. Plain values without
// pointers: a copy copies every field, Qt's containers share their data
// implicitly.
//
// Every time of a recording, an event, a channel or a play item is in
// milliseconds since 1970-01-01 UTC on the replay clock (the replay area's
// replayNowMs); the text forms of the values are in replaytext.h.
//
// Threads: plain values; the engine's copy lives on the GUI thread.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUuid>

#include <algorithm>
#include <array>

namespace tolv {

constexpr int kReplayCameras = 8;
constexpr int kReplayLists = 20;
constexpr int kReplayChannels = 4; // A, B, C, D

// Where a replay camera's pictures come from.
struct ReplayCameraSource {
    enum Kind : qint32 { None = 0, Input = 1, Output = 2, Clips = 3 };
    qint32 kind = None;
    QUuid inputKey; // for Input: a camera input
    int output = 1; // for Output: 1 to 4

    bool operator==(const ReplayCameraSource&) const = default;
};

// A transition: the name of a transition function and its length.
struct ReplayTransition {
    QString effect = QStringLiteral("Fade");
    int durationMs = 500;

    bool operator==(const ReplayTransition&) const = default;
};

// The recording configuration of a session, set when it is created.
struct ReplaySessionConfig {
    QString folder; // absolute, clean, "/" separators
    int width = 1920;
    int height = 1080;
    QString frameRate = QStringLiteral("59.94p");
    QString quality = QStringLiteral("HQ");
    bool autoDelete = false;
    int buffer = 1; // seconds, 1 to 8
    std::array<ReplayCameraSource, kReplayCameras> cameras{};
    std::array<QString, kReplayCameras> storage; // empty: the session folder
    QString audioSource = QStringLiteral("Camera1");
    QString masterChannels = QStringLiteral("Master");
    ReplayTransition inTransition;
    ReplayTransition outTransition;
    ReplayTransition eventTransition;
    bool matchSpeed = false;

    bool operator==(const ReplaySessionConfig&) const = default;
};

// One marked event.
struct ReplayEvent {
    int id = 0;
    qint64 inMs = 0;
    qint64 outMs = -1;   // below inMs: no out point yet
    double speed = -1.0; // 0 to 1; negative: none of its own
    quint32 cameras = 0; // bit k: camera k+1; 0: the channel's camera
    QString text;
    std::array<QString, kReplayCameras> angles;
    QStringList tags;

    bool operator==(const ReplayEvent&) const = default;
};

// One of the 20 event lists; the selection is never saved.
struct ReplayEventList {
    QList<ReplayEvent> events;
    QList<int> selected; // ids of the selected events

    bool operator==(const ReplayEventList&) const = default;
};

// One item of a play queue: one event on one camera.
struct ReplayPlayItem {
    int eventId = 0;
    int camera = 1;
    qint64 inMs = 0;
    qint64 outMs = 0;
    double speed = 1.0;

    bool operator==(const ReplayPlayItem&) const = default;
};

// One play channel.
struct ReplayChannel {
    int camera = 1; // 1 to 8
    qint64 positionMs = 0;
    double speed = 1.0;
    bool reverse = false;
    bool playing = false;
    double fastSpeed = 0.0; // 1 to 30; 0 when off
    int list = 0;           // 0 to 19
    bool jumpFast = false;
    QList<ReplayPlayItem> queue;
    int queueIndex = -1; // -1 when none
    bool queueToOutput = false;
    bool transitioning = false;
    int transitionFromCamera = 1;
    qint64 transitionFromMs = 0;
    double transitionProgress = 0.0;
    qint64 transitionStartMs = 0; // engine clock
    int transitionDurationMs = 0;
    QString transitionEffect;

    bool operator==(const ReplayChannel&) const = default;
};

// The defaults of the next export.
struct ReplayExportOptions {
    QString folder;
    QString name;
    QString quality = QStringLiteral("MP4High"); // "Avi", "MP4High", "MP4Medium", "MP4Low"
    QString audioSource = QStringLiteral("Master");
    int audioChannels = 2; // 2 or 4
    bool separate = true;

    bool operator==(const ReplayExportOptions&) const = default;
};

// The replay state of the engine: a closed session by default, replaced
// whole when a session opens or closes.
struct ReplayState {
    bool active = false; // the two replay inputs exist
    QUuid inputA;        // type Replay
    QUuid inputB;        // type ReplayPreview
    ReplaySessionConfig config;
    int preRoll = 0;  // seconds, 0 to 60
    int postRoll = 0; // seconds, 0 to 60
    bool doubleClickPlay = false;
    bool autoSort = true;
    bool continuePlayback = false;
    bool playEventsToOutput = true;
    int idDigits = 4; // 3 or 4
    std::array<QString, kReplayLists> listNames;
    QString musicFile;
    QStringList tags;
    bool showLiveSources = false;
    bool previewAllAngles = false;
    bool audioBelow100 = true;
    bool onlyVideoOnMultiView = false;
    std::array<ReplayEventList, kReplayLists> lists{};
    int nextEventId = 0;
    bool live = true;
    bool recording = false;
    qint64 recordingStartMs = 0;
    qint64 firstMs = 0; // oldest recorded time; 0 when unknown
    qint64 lastMs = 0;  // newest recorded time; 0 when unknown
    QString channelMode = QStringLiteral("AB"); // "A", "B" or "AB"
    bool quad = false;
    std::array<ReplayChannel, kReplayChannels> channels{};
    int markInEventId = -1;
    bool loop = false;
    bool music = false;
    QString currentAudioSource; // empty: config.audioSource
    QUuid returnInput;
    ReplayExportOptions exportOptions;
    QString status;
    qint64 lastJumpMs = -1; // engine clock
    double jumpAcceleration = 1.0;

    bool operator==(const ReplayState&) const = default;
};

namespace replay {

// The channel the operator works on: 1 (B) when the channel mode is exactly
// "B", else 0 (A).
inline int currentChannel(const ReplayState& state)
{
    return state.channelMode == QLatin1String("B") ? 1 : 0;
}

// The oldest recorded time: firstMs when above 0, else the recording start
// while recording, else 0.
inline qint64 firstRecordedMs(const ReplayState& state)
{
    if (state.firstMs > 0)
        return state.firstMs;
    return state.recording ? state.recordingStartMs : 0;
}

// The newest recorded time: lastMs, and while recording the later of lastMs
// and now (replay clock).
inline qint64 lastRecordedMs(const ReplayState& state, qint64 nowMs)
{
    return state.recording ? std::max(state.lastMs, nowMs) : state.lastMs;
}

} // namespace replay

} // namespace tolv
