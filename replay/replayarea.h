#pragma once
// tolv::replay::ReplayArea: the instant replay's part of the engine. It
// keeps the replay session in the switcher state (SwitcherState::replay):
//
// - AddInput "Replay|<folder>|<Property>=<value>|..." (or "InstantReplay")
//   opens a session: replay input A (type Replay) and B (type ReplayPreview)
//   at the end of the input list, the folder with its "replay-events.xml"
//   (sessionfile.h), whose events, lists, options and tags come back;
//   RemoveInput of either input removes both and closes the session; opening
//   a production closes the session and reopens the one its preset names
//   (replaypreset.h);
// - the replay clock (the wall-clock time at registration advanced by the
//   engine clock), the recorded range and the recorder's reports, for other
//   folders through tolv::ReplaySession (engine/replaysession.h);
// - the 240 replay functions (replayfunctions.h);
// - playback (replayplayback.cpp): on every frame tick channels A and B move
//   at their speed (slow motion, reverse, fast wind) within the recorded
//   range, play their queues item by item with the session's event
//   transition, switch the programme to the replay input and back when a
//   queue is played to the output, and a stopped live channel sits on the
//   live point; the replay inputs show their channel's play state. Media
//   functions on a replay input (Play, Pause, PlayPause, Restart,
//   SetPosition) drive its channel;
// - the "replay" element of the state document inside the element of
//   replay input A (api/replayxml.h).
//
// The session file is saved after every change of events, lists or options
// (replayDirty), when the session opens and when it closes; a folder is
// never deleted.
//
// Threads: GUI thread only, with its engine.

#include "engine/area.h"
#include "engine/replaysession.h"
#include "replay/replaypreset.h"

namespace tolv {

struct ReplayPlayItem;
struct ReplayState;
struct ReplayTransition;

namespace replay {

class ReplayArea final : public Area, public ReplaySession {
public:
    explicit ReplayArea(AreaContext& context) : context_(context) {}

    QString name() const override;
    void registerFunctions(FunctionTable& table) override;
    std::optional<FunctionResult> addInputs(const QString& kind, const QString& fields, bool held) override;
    std::optional<FunctionResult> removeInput(const QUuid& key) override;
    std::optional<FunctionResult> playback(const FunctionCall& call, InputItem& item) override;
    void tick(TickStep step, qint64 nowMs, bool& moved) override;
    const preset::Section* presetSection() const override { return &presetSection_; }
    void savePreset(PresetData& data) const override;
    void loadPreset(const PresetData& data) override;
    void writeState(StatePlace place, const InputItem* item, QString& out) const override;

    // --- the session (ReplaySession) -----------------------------------------
    qint64 replayNowMs() const override;
    qint64 replayFirstMs() const override;
    qint64 replayLastMs() const override;
    void setReplayRecordingStatus(bool recording, qint64 startMs, const QString& text) override;
    void reportReplayRange(qint64 firstMs, qint64 lastMs) override;
    void replayDirty() override;

    // Opens a session from the text after "Replay|" of an AddInput value:
    // the folder (empty: the recording folder + "/Replay"; a relative one
    // lies in the recording folder), then settings. held: a caller on the
    // network without the API password asked, whose folders are plain names
    // in the recording folder's Replay folder (heldReplayFolder). On failure
    // nothing was added and the state is unchanged.
    FunctionResult addReplayInput(const QString& value, bool held = false);
    // Stops recording, saves the session file, removes both replay inputs
    // and closes the session.
    FunctionResult removeReplayPair();
    // Stops recording, saves the session file and closes the session; the
    // inputs stay. Nothing without a session.
    void closeReplaySession();
    // Opens the session the preset names when its inputs hold a Replay and
    // a ReplayPreview input; otherwise the state stays as it is.
    void openReplayFromPreset(const PresetData& data);

    // --- playback (replayplayback.cpp) -----------------------------------------
    // One frame: now is the engine clock's time of the frame; moved is set
    // when a channel moved without a change of the state.
    void tickReplay(qint64 now, bool* moved);
    // Plays items on a channel (0 A, 1 B) from the first; to the output the
    // programme switches to the channel's input with the session's in
    // transition, unless it shows it already. "There are no events to play."
    // for no items.
    FunctionResult replayPlayQueue(int channel, const QList<ReplayPlayItem>& items, bool toOutput, Origin origin);
    // Runs the transition function to an existing input, longer at speeds
    // below 1 with matchSpeed; the result only goes to functionExecuted.
    void replayTransitionTo(const QUuid& key, const ReplayTransition& transition, double speed, Origin origin);
    // Puts a channel (0 to 3) on queue item index; outside the queue nothing.
    void replayStartItem(int channel, int index);
    // The queue of a channel ran out: starts again with loop, else ends it,
    // returns the programme to returnInput when the queue switched it, and
    // emits Engine::replayEventsCompleted.
    void replayFinishQueue(int channel);
    // Replay inputs A and B back to the position and duration of new ones.
    void resetReplayInputs();
    // A media function on replay input A or B.
    FunctionResult replayInputPlayback(const FunctionCall& call, const InputItem& item);

    // For the replay functions.
    AreaContext& context() const { return context_; }
    ReplayState& state() const;

private:
    struct Range {
        qint64 first = 0;
        qint64 last = 0;
    };
    void tickChannel(int channel, qint64 now, qint64 dt, const Range& range, bool& change, bool& moved);
    // The input of a channel: B's for channel 1, A's for every other.
    QUuid channelInput(int channel) const;

    // Before a session closes: recording stops, the session file is saved
    // (a failure is not reported).
    void stopAndSave();

    AreaContext& context_;
    PresetSection presetSection_;
    // The replay clock's bases, taken together when the functions are
    // registered: wall-clock and engine clock milliseconds.
    qint64 wallBaseMs_ = 0;
    qint64 clockBaseMs_ = 0;
    // The engine clock time of the previous frame tick; -1 before the first.
    qint64 lastReplayTickMs_ = -1;
};

} // namespace replay
} // namespace tolv
