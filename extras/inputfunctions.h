#pragma once
// The functions of running video delay, browser and OMT inputs; each finds
// its input as every input function does (an empty Input means the preview
// input), refuses an input of another kind with a message naming its
// number, and changes fields of the item, which the input's source carries
// out when it is next applied.
// - VideoDelayStartRecording, VideoDelayStopRecording,
//   VideoDelayStartStopRecording: whether programme frames go into the
//   delay.
// - BrowserNavigate (an address as a user types it; "Value must be a
//   URL."), BrowserBack, BrowserForward, BrowserReload (one request each),
//   BrowserKeyboardEnabled and Disabled, BrowserMouseEnabled and Disabled
//   (whether the operator's keyboard and mouse reach the page).
// - SetOMTLowBandwidth and SetOMTAudioOnly (switch words), SetOMTSuggestedQuality
//   ("Default", "Low", "Medium", "High"), OMTSelectSourceByName ("HOST
//   (Name)" or omt://host:port, checked before the Input; a title that
//   named the old source follows the new one).
//
// Threads: GUI thread only, like the engine.

#include "engine/model/functioncall.h"
#include "engine/model/inputitem.h"

namespace tolv {

class AreaContext;
class FunctionTable;

namespace extras {

// The input of the kind a call aims at (its Input, or the preview input
// when it is empty); null with the failure in *failure when the Input does
// not resolve or names an input of another kind (`kindMessage` with %1 =
// its number).
InputItem* inputOfKind(AreaContext& context, const FunctionCall& call, InputType type, const char* kindMessage,
                       FunctionResult* failure);

// Sets or turns over the switch by the call's switch word (readSwitch,
// extrashelpers.h); "Value must be On or Off." for any other word.
FunctionResult switchField(const FunctionCall& call, bool& field);

void registerInputFunctions(FunctionTable& table, AreaContext& context);

} // namespace extras
} // namespace tolv
