#pragma once
// The instant replay's state as the API documents and commands read it: the
// session, its cameras, the 20 event lists and the four play channels, with
// the text forms of replay times, event ids and speeds.
//
// Stand-in until the replay engine keeps its session in the engine: the
// records carry only the fields the API reads, under the replay engine's own
// names, and replayState(engine) answers a closed session (no replay), so the
// replay documents and commands answer as they do without a replay input.
//
// Threads: plain values and pure functions; replayState is called on the GUI
// thread, where the engine lives.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUuid>

#include <array>

namespace tolv {

class Engine;

constexpr int kReplayCameras = 8;
constexpr int kReplayLists = 20;
constexpr int kReplayChannels = 4; // A, B, C, D

struct ReplayCameraSource {
    enum Kind : qint32 { None = 0, Input = 1, Output = 2, Clips = 3 };
    qint32 kind = None;
    QUuid inputKey; // for Input
    int output = 1; // 1 to 4, for Output
};

struct ReplaySessionConfig {
    QString folder;
    int width = 1920;
    int height = 1080;
    QString frameRate = QStringLiteral("59.94p");
    QString quality = QStringLiteral("HQ");
    std::array<ReplayCameraSource, kReplayCameras> cameras{};
    QString audioSource = QStringLiteral("Camera1");
};

struct ReplayEvent {
    int id = 0;
    qint64 inMs = 0;   // ms since the epoch
    qint64 outMs = -1; // below inMs: no out point yet
    double speed = -1.0; // negative: none
    quint32 cameras = 0; // bit k: camera k+1
    QString text;
    std::array<QString, kReplayCameras> angles;
    QStringList tags;
};

struct ReplayEventList {
    QList<ReplayEvent> events;
    QList<int> selected; // ids of the selected events
};

struct ReplayPlayItem {
    int eventId = 0;
    int camera = 1;
    qint64 inMs = 0;
    qint64 outMs = 0;
    double speed = 1.0;
};

struct ReplayChannel {
    int camera = 1;
    qint64 positionMs = 0; // ms since the epoch
    double speed = 1.0;
    bool reverse = false;
    bool playing = false;
    int list = 0; // 0 to 19
    QList<ReplayPlayItem> queue;
    int queueIndex = -1; // -1 when idle
};

struct ReplayState {
    bool active = false; // a replay session is open
    QUuid inputA;        // the replay input (type Replay)
    ReplaySessionConfig config;
    int idDigits = 4;
    std::array<QString, kReplayLists> listNames;
    std::array<ReplayEventList, kReplayLists> lists{};
    bool live = true;
    bool recording = false;
    qint64 recordingStartMs = 0;
    qint64 firstMs = 0; // oldest recorded frame; 0 when unknown
    qint64 lastMs = 0;  // newest recorded frame; 0 when unknown
    QString channelMode = QStringLiteral("AB");
    bool quad = false;
    std::array<ReplayChannel, kReplayChannels> channels{};
    QString currentAudioSource; // empty: config.audioSource
};

// The engine's replay state; a closed session while the engine keeps none.
const ReplayState& replayState(const Engine& engine);

namespace replay {

// "0001-01-01T00:00:00" for 0; otherwise the local time as
// "yyyy-MM-ddTHH:mm:ss", then "." and the milliseconds (three digits, trailing
// zeros removed) when they are not zero.
QString formatTimecode(qint64 msSinceEpoch);
// The id in decimal (negative ids as 0), zero-padded to 3 digits when digits
// is 3, else to 4.
QString eventIdText(int id, int digits);
// "--" for a negative speed, else the speed times 100 rounded, then "%".
QString speedText(double speed);

} // namespace replay

} // namespace tolv
