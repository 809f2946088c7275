/*
 * Builds the table of handlers that start and stop recording, switch the live flag and mark
 * events, all working on the shared ReplayState. Mark in, mark out and mark cancel are tied
 * together by state.markInEventId, the id of the open event, or -1 for none: the first sets it,
 * the other two need it and clear it. Windows of a given length are complete at once and leave
 * that id alone. New events all pass through addEvent, and a changed event list is reported with
 * replayDirty.
 */
#include "replay/functions/replaymarks.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/replaystate.h"
#include "engine/services.h"
#include "replay/replayarea.h"
#include "replay/functions/replayfunctions.h"
#include "replay/replayvalues.h"

#include <algorithm>

namespace tolv::replay {

namespace {

const QString kNothingRecorded = QStringLiteral("Nothing has been recorded yet.");
const QString kNoMarkIn = QStringLiteral("There is no event started with Mark In.");

// Where a mark takes its time from: the live point, the current channel, or
// the live flag's choice between them.
enum class Source { FollowLive, Live, Recorded };

ReplayEventList& currentList(ReplayState& state)
{
    return channelList(state, currentChannel(state));
}

// A recording that has just started counts as material even while lastMs is still 0, so marks are
// accepted from its first moment.
bool nothingRecorded(const ReplayState& state)
{
    return !state.recording && state.lastMs <= 0;
}

// The time a mark takes: now when live, else the current channel's position
// or, without one, the newest recorded time.
qint64 markTime(const ReplayArea& area, const ReplayState& state, Source source)
{
    const bool live = source == Source::Live || (source == Source::FollowLive && state.live);
    if (live)
        return area.replayNowMs();
    // A position of 0 or less stands for no position. With the channel at 0 and 90000 as the
    // newest recorded time the mark lands on 90000; with the channel at 42000 it lands there.
    const qint64 position = state.channels[size_t(currentChannel(state))].positionMs;
    return position > 0 ? position : area.replayLastMs();
}

// A new event on the current list, placed by in point with AutoSort (after
// events of an equal in point), else at the end, and selected alone.
ReplayEvent& addEvent(ReplayState& state, qint64 inMs, qint64 outMs)
{
    ReplayEvent event;
    event.id = state.nextEventId++;
    event.inMs = inMs;
    event.outMs = outMs;
    // A negative speed means the event has none of its own; playItems in replayplay.cpp then keeps
    // the speed in force before it.
    event.speed = -1.0;
    // One bit per camera angle, with camera 1 in bit 0: camera 3 gives 1 << 2 = 4. The clamp keeps
    // the shift count from going negative for a camera below 1.
    event.cameras = 1u << (std::clamp(state.channels[0].camera, 1, kReplayCameras) - 1);
    ReplayEventList& list = currentList(state);
    // With AutoSort the event may land in the middle, so the index comes from insertEvent and not
    // from the list's end. The returned reference holds only until the list changes again; markIn
    // reads the id from it at once.
    const qsizetype at = insertEvent(state, list, event);
    list.selected = {event.id};
    return list.events[at];
}

// The list and index of the pending mark-in event over all lists; false
// when none is pending.
bool findPending(ReplayState& state, int* list, qsizetype* index)
{
    // The sign test comes first because -1 marks that nothing is pending and is not an id to look
    // for.
    return state.markInEventId >= 0 && findEvent(state, state.markInEventId, list, index);
}

// The control is asked to start only after the checks on cameras, razuzOvurovOn and the control
// itself. The recording flag is not written here, so success says that the control accepted the
// start.
FunctionResult startRecording(ReplayArea& area, ReplayState& state)
{
    if (state.recording)
        return FunctionResult::success(QStringLiteral("Already recording."));
    // One camera fed by an input or an output is enough; other kinds do not count.
    const bool camera = std::any_of(state.config.cameras.begin(), state.config.cameras.end(),
                                    [](const ReplayCameraSource& source) {
                                        return source.kind == ReplayCameraSource::Input ||
                                               source.kind == ReplayCameraSource::Output;
                                    });
    if (!camera)
        return FunctionResult::failure(QStringLiteral("No replay cameras are configured."));
    Engine& engine = area.context().engine();
    if (area.context().state().outputs.razuzOvurovOn)
        return FunctionResult::failure(QStringLiteral("Replay cannot record while RazuzOvurov is running."));
    ReplayControl* control = engine.replayControl();
    if (!control)
        return FunctionResult::failure(QStringLiteral("Replay recording is not available."));
    QString error;
    if (!control->startReplayRecording(&error))
        return FunctionResult::failure(error.isEmpty() ? QStringLiteral("Replay recording could not be started.")
                                                       : error);
    return FunctionResult::success();
}

FunctionResult stopRecording(ReplayArea& area, ReplayState& state)
{
    if (!state.recording)
        return FunctionResult::success(QStringLiteral("Not recording."));
    if (ReplayControl* control = area.context().engine().replayControl())
        control->stopReplayRecording();
    else
        area.setReplayRecordingStatus(false, 0, QString());
    return FunctionResult::success();
}

FunctionResult markIn(ReplayArea& area, ReplayState& state, Source source)
{
    if (nothingRecorded(state))
        return FunctionResult::failure(kNothingRecorded);
    const qint64 t = markTime(area, state, source);
    // Pre-roll is in seconds and times are in milliseconds: at t = 60000 with a pre-roll of 5 the
    // in point is 55000. If the oldest recorded time is 58000, it is raised to 58000.
    const qint64 in = std::max(t - qint64(state.preRoll) * 1000, area.replayFirstMs());
    ReplayEventList& list = currentList(state);
    // Only the current list is searched. A pending event on another list does not move, and the
    // event added below becomes the pending one instead.
    const auto pending = std::find_if(list.events.begin(), list.events.end(),
                                      [&state](const ReplayEvent& e) { return e.id == state.markInEventId; });
    if (state.markInEventId >= 0 && pending != list.events.end()) {
        pending->inMs = in;
        if (state.autoSort)
            sortByIn(list);
    } else {
        // An out point of -1 leaves the event open; play and export skip events whose out point
        // lies before the in point.
        state.markInEventId = addEvent(state, in, -1).id;
    }
    area.replayDirty();
    return FunctionResult::success();
}

FunctionResult markOut(ReplayArea& area, ReplayState& state)
{
    int l = 0;
    qsizetype i = 0;
    // The search spans all lists, so the mark closes its event even after the current channel has
    // changed.
    if (!findPending(state, &l, &i))
        return FunctionResult::failure(kNoMarkIn);
    ReplayEventList& list = state.lists[size_t(l)];
    ReplayEvent& event = list.events[i];
    // The out point follows the live flag, whichever mark-in function opened the event.
    const qint64 out = markTime(area, state, Source::FollowLive) + qint64(state.postRoll) * 1000;
    // With in at 10000, an out time of 12000 gives 10000 to 12000. If the channel was moved back
    // to 7000 and there is no post-roll, the event becomes 7000 to 10000, so it closes with out at
    // or after in.
    if (out >= event.inMs) {
        event.outMs = out;
    } else {
        event.outMs = event.inMs;
        event.inMs = out;
    }
    state.markInEventId = -1;
    if (state.autoSort)
        sortByIn(list);
    area.replayDirty();
    return FunctionResult::success();
}

FunctionResult markCancel(ReplayArea& area, ReplayState& state)
{
    int l = 0;
    qsizetype i = 0;
    if (!findPending(state, &l, &i))
        return FunctionResult::failure(kNoMarkIn);
    ReplayEventList& list = state.lists[size_t(l)];
    // The id leaves the selection too, so that selected does not name an event that is gone.
    list.selected.removeAll(state.markInEventId);
    list.events.removeAt(i);
    state.markInEventId = -1;
    area.replayDirty();
    return FunctionResult::success();
}

// A window of Value seconds ending at the time source, or with `future`
// starting now.
FunctionResult markWindow(ReplayArea& area, ReplayState& state, const QString& value, Source source, bool future)
{
    int seconds = 0;
    if (!parseReplayInt(value, seconds) || seconds < 1 || seconds > 3600)
        return FunctionResult::failure(QStringLiteral("Value must be a number of seconds (1-3600)."));
    if (nothingRecorded(state))
        return FunctionResult::failure(kNothingRecorded);
    const qint64 s = qint64(seconds) * 1000;
    const qint64 pre = qint64(state.preRoll) * 1000;
    const qint64 post = qint64(state.postRoll) * 1000;
    const qint64 first = area.replayFirstMs();
    qint64 in = 0;
    qint64 out = 0;
    // A future window starts from the live time whatever source says. For 10 seconds at 60000,
    // with a pre-roll of 2 and a post-roll of 1, it runs from 58000 to 71000.
    if (future) {
        const qint64 t = area.replayNowMs();
        in = std::max(t - pre, first);
        out = t + s + post;
    } else {
        // Looking back, the same 10 seconds run from 60000 - 10000 - 2000 = 48000 to 61000.
        const qint64 t = markTime(area, state, source);
        in = std::max(t - s - pre, first);
        out = t + post;
    }
    addEvent(state, in, out);
    area.replayDirty();
    return FunctionResult::success();
}

} // namespace

QList<std::pair<QString, FunctionHandler>> markFunctions(ReplayArea& area)
{
    QList<std::pair<QString, FunctionHandler>> out;
    using Body = std::function<FunctionResult(ReplayState&, const FunctionCall&)>;
    // The handlers hold a reference to area, so area must outlive the returned table.
    const auto add = [&out, &area](const char* name, Body body) {
        out.append({QString::fromLatin1(name), sessionFunction(area, std::move(body))});
    };
    // The live flag: marked as a change, not saved.
    const auto live = [&area](int mode) {
        // Mode 1 sets the flag, 0 clears it and -1 flips the value found at the time of the call.
        return [&area, mode](ReplayState& state, const FunctionCall&) {
            state.live = mode < 0 ? !state.live : mode == 1;
            area.context().changed(true);
            return FunctionResult::success();
        };
    };

    add("ReplayStartRecording", [&area](ReplayState& state, const FunctionCall&) { return startRecording(area, state); });
    add("ReplayStopRecording", [&area](ReplayState& state, const FunctionCall&) { return stopRecording(area, state); });
    add("ReplayStartStopRecording", [&area](ReplayState& state, const FunctionCall&) {
        return state.recording ? stopRecording(area, state) : startRecording(area, state);
    });
    add("ReplayLive", live(1));
    add("ReplayRecorded", live(0));
    add("ReplayLiveToggle", live(-1));
    out.append({QStringLiteral("ReplayJumpToNow"),
                channelFunction(area, [&area](ReplayState& state, int channel, const FunctionCall&) {
                    ReplayChannel& ch = state.channels[size_t(channel)];
                    // With live left set, a later ReplayMarkIn would take the current time and not
                    // the position set here.
                    state.live = false;
                    ch.positionMs = area.replayLastMs();
                    ch.playing = false;
                    ch.fastSpeed = 0;
                    area.context().changed(true);
                    return FunctionResult::success();
                })});

    const auto markInBody = [&area](Source source) {
        return [&area, source](ReplayState& state, const FunctionCall&) { return markIn(area, state, source); };
    };
    add("ReplayMarkIn", markInBody(Source::FollowLive));
    add("ReplayMarkInLive", markInBody(Source::Live));
    add("ReplayMarkInRecorded", markInBody(Source::Recorded));
    add("ReplayMarkInRecordedNow", [&area](ReplayState& state, const FunctionCall&) {
        // These changes stay even when nothing was recorded.
        ReplayChannel& ch = state.channels[size_t(currentChannel(state))];
        // Position and flag are set before markIn runs, because Source::Recorded makes markTime
        // read the channel's position.
        state.live = false;
        ch.positionMs = area.replayLastMs();
        ch.playing = false;
        const FunctionResult result = markIn(area, state, Source::Recorded);
        // On success markIn has already reported through replayDirty. A refusal returns before
        // that, so the changes made above are reported here.
        if (!result.ok)
            area.context().changed(true);
        return result;
    });
    add("ReplayMarkOut", [&area](ReplayState& state, const FunctionCall&) { return markOut(area, state); });
    add("ReplayMarkCancel", [&area](ReplayState& state, const FunctionCall&) { return markCancel(area, state); });

    const auto window = [&area](Source source, bool future) {
        return [&area, source, future](ReplayState& state, const FunctionCall& call) {
            return markWindow(area, state, call.value, source, future);
        };
    };
    add("ReplayMarkInOut", window(Source::FollowLive, false));
    add("ReplayMarkInOutLive", window(Source::Live, false));
    add("ReplayMarkInOutRecorded", window(Source::Recorded, false));
    add("ReplayMarkInOutLiveFuture", window(Source::Live, true));
    return out;
}

} // namespace tolv::replay
