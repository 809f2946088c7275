#pragma once
// Calls aimed at the overlays of a Mix input: the extra inputs' part of the
// calls sent with a Mix number, asked before the Mix input's own switching.
//
// Stand-in: the overlays of Mix inputs are not built yet, so it takes no call
// and every call with a Mix number goes to the Mix input's own switching.
//
// Threads: GUI thread only, inside the engine's dispatch.

#include "engine/model/functioncall.h"

namespace tolv {

class AreaContext;

namespace extras {

// True when it took the call, with result set; false leaves result alone.
bool mixOverlayCall(AreaContext& context, const FunctionCall& call, FunctionResult& result);

} // namespace extras
} // namespace tolv
