#pragma once
// The control and PTZ functions, in the Control group around the play list's:
//
// - ScriptStart, ScriptStop, ScriptStopAll, ScriptStartDynamic,
//   ScriptStopDynamic, KeyPress, ActivatorRefresh, TriggerAdd, TriggerEdit
//   ("<row>|<trigger query>"), TriggerRemove ("<row>"), TriggerMove
//   ("<row>,<-1|1>") and SetInputControlProperty ("property,value": TallyPort,
//   TallyNumber, PtzDevice, PtzAddress, PtzSpeed, PtzZoomSpeed,
//   PtzAlwaysShowPreviewImage);
// - the 22 PTZ functions: PTZMoveUp .. PTZHome hand their own name to the
//   control devices as the command, with the Value as speed (empty: the
//   camera input's own); PTZCreateVirtualInput, PTZUpdateVirtualInput,
//   PTZMoveToVirtualInputPosition and PTZMoveToVirtualInputPositionByIndex
//   make and use PTZ virtual inputs: copies of a camera input that each keep
//   one camera position (ptzVirtualOf, ptzPosition).
//
// The script functions answer "Scripting is not available." without a script
// runner and the PTZ functions "PTZ control is not available." without the
// control devices (after the input's own checks). Code sent as a dynamic
// script from the APIs is refused, directly and inside a trigger that the
// APIs add or edit (also a trigger that would add or edit such a trigger
// when it fires): "ScriptStartDynamic is disabled from the API for
// security.".
//
// Threads: GUI thread only, inside the engine's dispatch.

#include "engine/functiontable.h"
#include "engine/model/functioncall.h"

namespace tolv {

class AreaContext;

namespace control {

class ControlArea;

// The twelve control functions, in their order.
void registerControlFunctions(FunctionTable& table, AreaContext& context, const ControlArea& area);
// The 22 PTZ functions, in their order.
void registerPtzFunctions(FunctionTable& table, AreaContext& context);
// One PTZ function by its name, as registered.
FunctionResult ptzFunction(AreaContext& context, const FunctionCall& call, const QString& name);

} // namespace control
} // namespace tolv
