#pragma once
// The replay functions that play, step and stop event queues, export events
// to files, show the replay window, choose the playback sound and set
// replay properties.
//
// - ReplayPlayLastEvent (the greatest in point), ...SelectedEvent (in list
//   order), ...AllEvents, ...Event (the n-th most recent, 0-1000), and
//   ...EventsByID (from any list, in the given order), each also with
//   "ToOutput" (the programme switches to the replay and back): one queue
//   item per camera angle of each event with an out point, at the speed of
//   the nearest event of the queue that has one, else the channel's.
// - ReplayPlayNext and ...Previous step the running queue (with the event
//   transition); ReplayStopEvents ends it without a return to the earlier
//   programme.
// - ReplayExportLastEvent, ...SelectedEvents, ...AllEvents: events with an
//   out point through the engine's ReplayControl; the Value is the folder
//   (empty: the session's "export" folder).
// - ReplayShowHide asks the user interface; ReplaySetAudioSource ("Camera1"
//   to "Camera8", "Master", "Follow") is not saved.
// - SetReplayProperty "<Property>,<value>": DeleteAll (recordings through
//   the replay control, then every event; not while recording), EventIn,
//   EventOut, EventTags ("<id>,<value>"), PasteEvents ("Copy|Move,<ids>"
//   into the current channel's list), and every other property through
//   applyReplayProperty; changes are saved.
// The play, step, stop and export functions run per channel
// (channelFunction); the last three check the session themselves.
//
// Threads: GUI thread, with the engine.

#include "engine/functiontable.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace tolv::replay {

class ReplayArea;

// The play, export and property functions in table order, each in its wrapper.
QList<std::pair<QString, FunctionHandler>> playFunctions(ReplayArea& area);

} // namespace tolv::replay
