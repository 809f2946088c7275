#pragma once
// The replay functions that edit one event: its in and out points, speed,
// texts and camera angles.
//
// Points and speeds (per channel, on the selected event of the channel's
// list through selectedEventFunction, so the list is sorted with AutoSort
// and saved after each change):
// - ReplayMoveSelectedInPoint and ...OutPoint: a whole number of frames at
//   the session's rate (rounded to whole milliseconds, halves away from
//   zero); the in point stops at the out point, the out point at the in
//   point; an event without out point has no out point to move.
// - ReplayUpdateSelectedInPoint and ...OutPoint: the channel's position (in
//   "AB" mode channel B takes A's); the out point never before the in point.
// - ReplayUpdateSelectedSpeed (the channel's speed), ...SpeedDefault (none
//   of its own), ...SpeedFromValue (0 to 1).
// - ReplayJumpToSelectedInPoint and ...OutPoint (channelFunction alone): the
//   channel paused on the point, live mode off; nothing saved.
//
// Texts and cameras (on the last or the selected event of the current
// channel's list through targetEventFunction, saved, not sorted):
// - ReplaySet/Append Last/Selected EventText, ...EventTextCamera
//   ("<angle>,<text>", the text after the first comma as it stands);
// - Replay Last/Selected EventCameraOn, ...Off, ...SingleCameraOn (an angle
//   1-8), ReplayToggle Last/Selected EventCamera1 to 16 (9 to 16 refused);
// - ReplaySetEventTextCameraByID ("<id>,<angle>,<text>") and
//   ReplaySetEventCamerasByID ("<id>,<angles>"; a single part such as 135
//   means 1, 3 and 5) on the first event with the id over the 20 lists.
//
// Threads: GUI thread, with the engine.

#include "engine/functiontable.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace tolv::replay {

class ReplayArea;

// The point and speed functions in table order, each in its wrapper.
QList<std::pair<QString, FunctionHandler>> pointFunctions(ReplayArea& area);
// The text and camera functions in table order, each in its wrapper.
QList<std::pair<QString, FunctionHandler>> textFunctions(ReplayArea& area);

} // namespace tolv::replay
