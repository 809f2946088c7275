#pragma once
// The extras group of the function table: the data format type of a bound
// title field (SetTitleDataFormatType), the settings of a stream input
// (SetStreamProperty), a new source for an existing input
// (ChangeInputSource), and two completions of functions registered before:
// AddInput takes the system's and one application's sound, and Stinger1 to
// Stinger8 give a title stinger the length of its template's animations.
//
// A completion keeps the handler registered before it under the same name
// and hands it every call it does not take.
//
// Threads: GUI thread only, inside the engine's dispatch.

#include "engine/functiontable.h"
#include "engine/model/sourceparams.h"
#include "extras/titleinputs.h"

namespace tolv {

class AreaContext;

namespace extras {

class MixOverlays;

// The property names of SetStreamProperty and what each accepts; sets the
// one member of `params` it names, or answers the failure message (and
// leaves `params` alone). `property` and `value` are trimmed already.
QString setStreamProperty(SourceParams& params, const QString& property, const QString& value);

// Whether a caller on the network without the API password may give a stream
// input `next` for its settings: the secrets they keep beside the address
// prove themselves to, or are sent to, where the input connects
// (media::planStream), so settings that keep the operator's are not
// pointed at another sender (callers/secretdestination.h). The SRT
// passphrase of either settings counts for an SRT stream; with `stored`
// (settings a preset brings, which get a password of their address's user
// part back from the secret store) so does that password of `next`.
bool mayMoveStream(const InputItem& item, const SourceParams& next, bool stored);

// The title field a binding call aims at: the title input of its Input (the
// preview when empty) and the field named by SelectedName (trimmed, any
// case). Null with the failure in *failure ("Input %1 is not a title.",
// "Title field not found: %1"); *item (when given) is the input.
TitleField* titleFieldOfCall(AreaContext& context, const FunctionCall& call, FunctionResult* failure,
                             InputItem** item = nullptr);

// Shows the bound title fields' cells anew (the data sources area's, which
// start-up installs; nothing without one).
using DataBindings = std::function<void()>;

// Registers the group. `lookup` is the area's template look-up and
// `dataBindings` its data bindings (both read at each call); `mixOverlays`
// learns when a title stinger goes out.
void registerExtrasFunctions(FunctionTable& table, AreaContext& context, const TemplateLookup& lookup,
                             const DataBindings& dataBindings, MixOverlays& mixOverlays);

} // namespace extras
} // namespace tolv
