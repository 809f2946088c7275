#pragma once
// The shared word lists of switching: the transition effect names, the
// actions of an input tile, and how a tile action becomes a function call.
//
// Threads: the lists are built once on first use (thread-safe static
// initialisation) and read-only afterwards; every function may be called on
// any thread.

#include "engine/model/functioncall.h"

#include <QString>
#include <QStringList>

namespace tolv {

namespace effects {

// The 20 transition effects in their fixed order, "Cut" last.
const QStringList& all();
// The same list without "Cut": what effect menus offer.
const QStringList& menuEffects();
// The listed spelling of an effect name ("Stinger1" to "Stinger8" included),
// matched without regard to case after trimming; empty when it is no effect.
QString canonical(const QString& name);
// True when the name starts with "Stinger" (case sensitive, untrimmed).
bool isStinger(const QString& name);

} // namespace effects

namespace inputActions {

// What a click on an input tile may do, in menu order.
const QStringList& clickActions();
// What "going" to an input may do, in menu order.
const QStringList& goActions();
// The call that performs a tile action on an input; an empty function for
// actions that are no function call ("Nothing", "Shortcut", unknown words).
FunctionCall callFor(const QString& action, const QString& input);

} // namespace inputActions

} // namespace tolv
