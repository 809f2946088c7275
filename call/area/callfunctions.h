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

#include <QtCore/QString>

namespace tolv {

class AreaContext;
class FunctionTable;
struct InputItem;

namespace call {

void registerCallFunctions(FunctionTable& table, const AreaContext& context);

// Whether a caller on the network without the API password may point the
// Connect to Call input `item` at `address`, its join then carrying
// `password`: an empty address joins nowhere; one of the same system
// (sameCallDestination, connectaddress.h), or neither the input's password
// nor `password` the operator's (none, or the one such a caller gave),
// sends nothing of the operator's elsewhere.
bool mayMoveConnect(const InputItem& item, const QString& address, const QString& password);

} // namespace call
} // namespace tolv
