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

#include "engine/model/functioncall.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <functional>

namespace tolv {

class AreaContext;
class FunctionTable;
struct InputItem;

namespace call {

// What the call functions keep of callers on the network without the API
// password (FunctionCall::untrustedPeer). A room's password is the
// operator's: such a caller resets the password only of a call input such
// a caller added in this run (by AddInput; refused on any other with
// "This call input's password can be changed over the network only with an
// API password."). And a reset that names a password answers whether
// another room uses it: such a reset waits for a turn of the wrong
// passwords of all callers off this computer and counts as a wrong join of
// the caller's address (guessTurn).
struct NetworkCallers {
    // The call inputs such callers added in this run, as long as the
    // production holds them.
    QSet<QUuid> addedInputs;
    // Runs the reset in the caller's turn and answers what it answers, or
    // refuses it (the call service's, while it lives). Empty: such a reset
    // is refused as there is no call service.
    std::function<FunctionResult(const QString& peer, std::function<FunctionResult()> reset)> guessTurn;
};

// The refusal of a password reset over the network of a call input that is
// not such a caller's.
QString operatorsRoomMessage();

void registerCallFunctions(FunctionTable& table, const AreaContext& context, NetworkCallers& callers);

// Whether a caller on the network without the API password may point the
// Connect to Call input `item` at `address`, its join then carrying
// `password`: an empty address joins nowhere; one of the same system
// (sameCallDestination, connectaddress.h), or neither the input's password
// nor `password` the operator's (none, or the one such a caller gave),
// sends nothing of the operator's elsewhere.
bool mayMoveConnect(const InputItem& item, const QString& address, const QString& password);

} // namespace call
} // namespace tolv
