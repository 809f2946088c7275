#pragma once
// The replay functions that choose the list a channel shows, move the
// selection through it and rearrange events between and within the 20 event
// lists. All run per channel (channelFunction) on the list the channel shows.
//
// - ReplaySelectEvents1 to 20: the channel shows that list; in "AB" mode the
//   other of channels A and B shows it too.
// - ReplaySelectFirstEvent, ...Last (the last row), ...Next and ...Previous
//   (from the current position; with none, the first or the last event),
//   ...AllEvents; ReplayScrollSelectedEvent (-10 to 10 steps, kept in the
//   list); ReplaySelectEventsByID (the listed ids this list holds, in the
//   given order). Selections are not saved: changed and replayChanged only.
// - ReplayMoveSelectedEventUp and ...Down: the current event changes places
//   with its neighbour (at an end nothing moves), even with AutoSort.
// - ReplayCopy/Move Last/Selected Event (Value: list 0-19): copies get new
//   ids, moved events keep theirs; each goes in by the insertion rule.
// - ReplayDeleteLastEvent and ...Selected (a pending mark-in ends with its
//   event; the selected form then selects a neighbour);
//   ReplayDuplicateLastEvent and ...Selected (new ids, selected; without
//   AutoSort one block after the last source event).
// Changes of events are saved (replayDirty).
//
// Threads: GUI thread, with the engine.

#include "engine/functiontable.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace tolv::replay {

class ReplayArea;

// The event selection and list functions in table order, each in its wrapper.
QList<std::pair<QString, FunctionHandler>> eventFunctions(ReplayArea& area);

} // namespace tolv::replay
