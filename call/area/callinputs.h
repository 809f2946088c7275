#pragma once
// Video call and remote camera / screen inputs in the engine: AddInput of
// their type words with their option lists, the limits and the uniqueness
// of passwords and tokens, and the call status reports that keep each call
// input's live state and automatic title.
//
// Threads: GUI thread only, with the engine.

#include "engine/model/callsettings.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace tolv {

class AreaContext;
class Engine;
struct InputItem;

namespace call {

// At most this many plain call inputs, and as many remote inputs, exist at once.
constexpr int kCallLimit = 8;

// The AddInput type words: "VideoCall", "Call", "vOziCall" (a plain call),
// "RemoteCamera", "RemoteScreen", "RemotePhoneScreen", "Remote" and
// "RemoteSource" (a remote input), in any case. False, touching nothing, for
// any other word; true when the word was taken, with the item filled and
// error empty, or error set to the first refusal. Taking a Bandwidth option
// gives every existing plain call that bandwidth too.
bool addInputCall(const AreaContext& context, const QString& type, const QString& value, InputItem& item,
                  QString& error);

// "Auto" or "0" give 0 (no cap); else a whole number 100 to 20000 with an
// optional "kbps" suffix. Sets out only on success.
bool parseRemoteBandwidth(const QString& text, qint32& out);

// True when a host call input other than the one with the key skip (plain or
// remote; Connect to Call inputs are not counted) has exactly this password.
bool callPasswordInUse(const QList<InputItem>& inputs, const QString& password, const QUuid& skip = QUuid());

// A flag word of the call options and properties: "True" or "1", "False" or
// "0" (any case); no other spelling. Sets value only on success.
bool parseCallFlag(const QString& text, bool& value);

// "Bus %1 is not enabled (Settings > Audio Outputs)." for a canonical audio
// source that is a bus switched off in the audio output settings; empty
// when the source may be used.
QString disabledBusRefusal(const Engine& engine, const QString& audioSource);

// The call service's report of a call input's live state. Nothing for a key
// that names no video call input or for a runtime equal to the stored one.
// Emits Engine::callConnectionChanged when being Connected changed; keeps an
// automatic title in step (the base title, " - " and the guest's name while
// connected) and marks the inputs changed when it moved, else the state.
void reportCallStatus(Engine& engine, const QUuid& key, const CallRuntime& runtime);

} // namespace call
} // namespace tolv
