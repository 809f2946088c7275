#pragma once
// The replay functions: all 240 names in the function table's replay group,
// in their fixed order, and the wrappers most of them run in.
//
// - channelFunction: "There is no Instant Replay input." without a session
//   (before anything else), then the call's Channel: empty or "Current" (the
//   current channel: B when the channel mode is exactly "B", else A), "A" or
//   "B" in any case with blanks around; any other text "Channel must be A,
//   B, Current or empty.". Then the inner function, whose answer it returns.
// - channelOperation: a change of the addressed channel that cannot fail;
//   marks the state changed.
// - selectedEventFunction (inside channelFunction): the first event of the
//   channel's list that a selected id names, trying the ids in selection
//   order, else "No event is selected."; after a successful step the list is
//   sorted by in point (with AutoSort) and saved (replayDirty).
// - targetEventFunction (without channelFunction): on the current channel's
//   list, the selected event as above or the last event (the greatest in
//   point, the later one in the list on a tie; "The event list is empty.");
//   a successful step is saved (replayDirty), the list is not sorted.
//
// The recording, live and mark functions are in replaymarks.h; the
// transport, camera, channel and quad functions in replaytransport.h. A
// function whose body is not built yet answers "Replay function not built
// yet: %1" with its name, after its wrapper's checks; the ones that check
// the session themselves first answer "There is no Instant Replay input."
// without one. No replay function is a transition function.
//
// Threads: GUI thread, with the engine.

#include "engine/functiontable.h"

#include <functional>

namespace tolv {

struct ReplayChannel;
struct ReplayEvent;
struct ReplayState;

namespace replay {

class ReplayArea;

// An inner function: the state, the channel number (0 = A, 1 = B) and the call.
using ChannelBody = std::function<FunctionResult(ReplayState&, int channel, const FunctionCall&)>;
// A change of one channel.
using ChannelStep = std::function<void(ReplayChannel&)>;
// A step on one event of the list of a channel.
using EventStep = std::function<FunctionResult(ReplayState&, int channel, ReplayEvent&, const FunctionCall&)>;

FunctionHandler channelFunction(ReplayArea& area, ChannelBody body);
ChannelBody channelOperation(ReplayArea& area, ChannelStep step);
ChannelBody selectedEventFunction(ReplayArea& area, EventStep step);
FunctionHandler targetEventFunction(ReplayArea& area, bool selected, EventStep step);

// Registers the 240 replay functions in their order.
void registerReplayFunctions(FunctionTable& table, ReplayArea& area);

} // namespace replay
} // namespace tolv
