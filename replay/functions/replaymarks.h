#pragma once
// The replay functions that start and stop replay recording, switch between
// following the live point and showing recorded material, and mark events.
//
// - ReplayStartRecording, ReplayStopRecording, ReplayStartStopRecording:
//   through the engine's ReplayControl (the replay manager); "Already
//   recording." and "Not recording." are successes. Without a control a stop
//   ends the recording state in the engine alone.
// - ReplayLive, ReplayRecorded, ReplayLiveToggle: the live flag;
//   ReplayJumpToNow (per channel): recorded mode, the channel stopped on the
//   newest recorded time.
// - ReplayMarkIn (time from now in live mode, else from the current
//   channel), ...Live, ...Recorded, ...RecordedNow: a new open event on the
//   current list, or, while a mark-in is pending on that list, its in point
//   moved; ReplayMarkOut closes the pending event (in and out swap when out
//   would lie before in), ReplayMarkCancel deletes it.
// - ReplayMarkInOut, ...Live, ...Recorded (Value seconds ending at the time
//   source) and ...LiveFuture (Value seconds starting now).
// In points never lie before the oldest recorded time; pre- and post-roll
// widen every mark. New events carry channel A's camera.
//
// Threads: GUI thread, with the engine.

#include "engine/functiontable.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace tolv::replay {

class ReplayArea;

// The recording, live and mark functions in table order, each with its
// wrapper (ReplayJumpToNow per channel, the others checking the session).
QList<std::pair<QString, FunctionHandler>> markFunctions(ReplayArea& area);

} // namespace tolv::replay
