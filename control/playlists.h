#pragma once
// The play list: it steps the production through the items of the current
// play list by itself. Each item puts its input on programme with its own
// transition, or into an overlay channel, for a set time or until the
// input's media has played out; then the next item follows. The lists and
// the running list's state are fields of the switcher state
// (engine/model/switcherstate.h); everything done to the production goes
// through dispatch with the automatic origin, or through the engine's
// overlay and seek operations.
//
// The thirteen functions, in the Control group: StartPlayList, StopPlayList,
// NextPlayListEntry, PreviousPlayListEntry, SelectPlayList, PlayListNew,
// PlayListDelete, PlayListAddItem, PlayListRemoveItem, PlayListMoveItem,
// PlayListSetItem ("<item>|Start=..&Duration=..&Transition=..&
// TransitionDuration=..&StartEnabled=..&Display=.."), PlayListSetOption
// ("Loop|BeginFromSelected|ClearOverlays|Manual,True|False") and
// PlayListSelectItem. While a list runs, no list can be selected, made or
// deleted, no item moved, and the item on air not removed.
//
// An item's transition is played as the effect it names (any case, a
// stinger too); a text that names no effect plays as a cut, so a preset
// cannot make the play list run some other function on the input.
//
// Threads: GUI thread only, inside the engine's dispatch and frame tick.

#include "engine/functiontable.h"
#include "engine/model/functioncall.h"

#include <QtCore/QString>

namespace tolv {

class AreaContext;

namespace control {

// Registers the thirteen functions in the Control group.
void registerPlayListFunctions(FunctionTable& table, AreaContext& context);

// Puts item index of the current list on air: "Play list item %1 does not
// exist.", "The input of play list item %1 was closed." (the next frame moves
// on), or the answer of the transition function.
FunctionResult playListPlay(AreaContext& context, int index);

// Advances a running play list at engine clock time now (ms), once a frame.
void tickPlayList(AreaContext& context, qint64 now);

// True for "Overlay1" to "Overlay16" (exact case); channel gets 0 to 15.
bool overlayDisplay(const QString& display, int* channel);

} // namespace control
} // namespace tolv
