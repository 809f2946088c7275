#pragma once
// The shared word lists of switching: the one table of transition effects
// (name, label and what the effect does with a rectangle), the actions of an
// input tile, and how a tile action becomes a function call.
//
// A new transition effect is one row of the table (effects.cpp) and one
// draw function under the same name in the compositors' table
// (render/compose.cpp); the engine registers its function, and the menus,
// pickers and labels list it, from this table.
//
// Threads: the lists are built once on first use (thread-safe static
// initialisation) and read-only afterwards; every function may be called on
// any thread (`label` translates through the application's translators,
// which QCoreApplication guards).

#include "engine/model/functioncall.h"

#include <QString>
#include <QStringList>

#include <span>

namespace tolv {

namespace effects {

// How far the pictures of a layer that comes in with an effect may reach
// before it is fully in, measured against the layer's own rectangle.
enum class Reach {
    Own,      // inside the layer's rectangle
    Rows,     // the full width of the frame at the layer's rows
    Columns,  // the full height of the frame at the layer's columns
    Frame,    // anywhere in the frame
};

// One transition effect.
struct Effect {
    const char* name;   // the stored word and the function name, matched exactly
    const char* label;  // what the windows show, translated in the context "Effects"
    // Whether its pictures stay clipped to the rectangle it is placed into
    // (false for the perspective effects, which may leave it).
    bool clipped;
    Reach reach;
};

// The transition effects in their fixed order, "Cut" last. The stingers
// ("Stinger1" to "Stinger8") are no rows: they cut, and the video area
// plays their clips.
std::span<const Effect> table();
// The row of a name, matched exactly (case included); null for a stinger or
// an unknown name.
const Effect* find(const QString& name);
// The display label: the row's label translated; "스팅어 " and the rest of a
// stinger name ("Stinger12": "스팅어 12"); any other name unchanged.
QString label(const QString& name);

// The table's names in its order.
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
