#pragma once
// The video call functions of the function table, in their order:
// VideoCallAudioSource, VideoCallVideoSource, VideoCallConnect,
// VideoCallReconnect, VideoCallDisconnect, CallManagerShowHide,
// VideoCallResetPassword, VideoCallResetCode, VideoCallBandwidth,
// VideoCallSendChat, SetBrowserAudioCapture and SetCallProperty. None starts
// a transition. The settings functions change the inputs' call settings and
// mark the inputs changed, which the call service follows; reconnecting,
// hanging up, chat and join codes go to the call service (Engine::callControl).
//
// Threads: GUI thread only, with the engine.

namespace tolv {

class AreaContext;
class FunctionTable;

namespace call {

void registerCallFunctions(FunctionTable& table, const AreaContext& context);

} // namespace call
} // namespace tolv
