#pragma once
// The replay functions: all 240 names in the function table's replay group,
// in their fixed order, and the wrappers most of them run in.
//
// - channelFunction: "There is no Instant Replay input." without a session
//   (before anything else), then the call's Channel: empty or "Current" (the
//   current channel: B when the channel mode is exactly "B", else A), "A" or
//   "B" in any case with blanks around; any other text "Channel must be A,
//   B, Current or empty.". Then the inner function, whose answer it returns.
// - sessionFunction: the session check alone, for the functions that take
//   no Channel.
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
// The bodies: the recording, live and mark functions in replaymarks.h; the
// transport, camera, channel and quad functions in replaytransport.h; the
// event selection and list functions in replayevents.h; the event point,
// speed, text and camera functions in replayedits.h; the event play,
// export and property functions in replayplay.h. Below them, the event
// helpers they share. No replay function is a transition function.
//
// Threads: GUI thread, with the engine.

#include "engine/functiontable.h"

#include <QtCore/QList>

#include <functional>

namespace tolv {

struct ReplayChannel;
struct ReplayEvent;
struct ReplayEventList;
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
// A function without a channel: "There is no Instant Replay input." without
// a session, else the body's answer.
FunctionHandler sessionFunction(ReplayArea& area, std::function<FunctionResult(ReplayState&, const FunctionCall&)> body);
ChannelBody channelOperation(ReplayArea& area, ChannelStep step);
ChannelBody selectedEventFunction(ReplayArea& area, EventStep step);
FunctionHandler targetEventFunction(ReplayArea& area, bool selected, EventStep step);

// --- event helpers -----------------------------------------------------------

// The list a channel (0 to 3) shows: its list clamped to 0..19.
ReplayEventList& channelList(ReplayState& state, int channel);
const ReplayEventList& channelList(const ReplayState& state, int channel);
// The current position: that of the first event a selected id names, the
// ids tried in selection order; -1 when none does.
qsizetype currentPosition(const ReplayEventList& list);
// The event at the current position; null when there is none.
ReplayEvent* selectedEvent(ReplayEventList& list);
// The position of the last event: the greatest in point, the later one in
// the list on a tie; -1 for an empty list.
qsizetype lastEventPosition(const ReplayEventList& list);
// Sorts the events by in point, keeping the order of equal ones.
void sortByIn(ReplayEventList& list);
// Inserts an event: with AutoSort before the first one of a greater in
// point (after every equal one), else at the end. Returns its position.
qsizetype insertEvent(const ReplayState& state, ReplayEventList& list, const ReplayEvent& event);
// The first event with that id over the 20 lists (list 1 first, each in
// list order): false when none has it.
bool findEvent(const ReplayState& state, int id, int* list, qsizetype* position);
// Event ids separated by runs of commas, semicolons, bars and white space,
// each a base-10 whole number 0 or above within 32 bits (leading zeros
// allowed); repeats kept. No id or one bad piece: not ok and empty.
QList<int> parseEventIds(const QString& text, bool* ok);
// The positions, ascending, of the events whose id is selected.
QList<qsizetype> selectedEventIndexes(const ReplayEventList& list);

// Registers the 240 replay functions in their order.
void registerReplayFunctions(FunctionTable& table, ReplayArea& area);

} // namespace replay
} // namespace tolv
