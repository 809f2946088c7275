#pragma once
// tolv::ReplaySession: what other folders use of the instant replay session
// that the replay area keeps: its clock, the recorded range, and the reports
// of the replay recorder. The replay area implements it; the session's data
// is SwitcherState::replay. Find it with replaySession(engine), null while
// the replay area is not built.
//
// Threads: GUI thread only, like the engine.

#include <QtCore/QString>

namespace tolv {

class Engine;

class ReplaySession {
public:
    virtual ~ReplaySession() = default;

    // The replay clock: milliseconds since the epoch, the wall-clock time at
    // which the engine was built advanced by the engine clock since then.
    virtual qint64 replayNowMs() const = 0;
    // The oldest and the newest recorded time, 0 when nothing was recorded;
    // while recording the newest is now.
    virtual qint64 replayFirstMs() const = 0;
    virtual qint64 replayLastMs() const = 0;
    // The recorder started (with its start time; 0 or less: now) or stopped,
    // with a status text for the operator. Nothing without a session.
    virtual void setReplayRecordingStatus(bool recording, qint64 startMs, const QString& text) = 0;
    // The recorded range the recorder holds. Nothing without a session.
    virtual void reportReplayRange(qint64 firstMs, qint64 lastMs) = 0;
    // Saves the session file after a change of events, lists or options
    // (a failure goes to Engine::replayMessage), then marks the state changed
    // and emits Engine::replayChanged.
    virtual void replayDirty() = 0;
};

// The engine's replay session operations; null without the replay area.
ReplaySession* replaySession(const Engine& engine);

} // namespace tolv
