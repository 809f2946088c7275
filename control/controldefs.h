#pragma once
// The vocabulary of automation and the text forms its records travel in:
// - trigger events (the list and canonical names are engine/model's, with
//   the trigger record), which of them the system raises, which carry a time
//   and which a meter threshold, and the trigger query text with which
//   functions and windows edit a trigger
//   ("Trigger=OnCompletion&Function=Fade&Input=&Duration=500&Delay=0&Value=&Mix=1&Enabled=True");
// - the PTZ device types an input's camera can be driven as;
// - activator events and types, and which events concern one input;
// - scripts and activators as the JSON texts of the settings.
//
// Threads: the lists are built once on first use (thread-safe static
// initialisation) and shared read-only; everything else is pure. Any thread.

#include "engine/model/activatordef.h"
#include "engine/model/inputtrigger.h"
#include "engine/model/scriptdef.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <utility>

namespace tolv {

namespace triggers {

// The 13 events the system raises (exact, case-sensitive).
bool supported(const QString& event);
// "OnPlaybackTime", "OnPlaybackRemaining", "OnCountdownTime" and
// "OnCountdownRemaining" (exact, case-sensitive): their `time` counts.
bool hasTime(const QString& event);
// -6, -12 or -18 for the three meter events (exact), 0 for any other text.
int meterThresholdDb(const QString& event);

// The trigger as query text: Trigger, Function, Input, Duration, Delay, Value,
// Mix, Enabled and, when time is above 0, Time; values percent-encoded (all
// but ASCII letters, digits and "-._~").
QString toQuery(const InputTrigger& trigger);
// Reads a query onto a default trigger. False with the message ("Unknown
// trigger: %1", "Invalid trigger %1: %2", "Trigger Function is required.")
// in *error, when given, and *out untouched; true with *out filled. The
// duration is raised to 0, the delay brought into 0 to 30000.
bool fromQuery(const QString& text, InputTrigger* out, QString* error);

} // namespace triggers

namespace ptz {

// The 10 PTZ device types in their fixed order, "None" first.
const QStringList& deviceTypes();

} // namespace ptz

namespace activators {

// The 87 activator event names in their fixed order.
const QStringList& events();
// The 14 activator feedback types in their fixed order, "Off" first.
const QStringList& types();
// True when the name begins with "Input" or "Overlay" (case-sensitive): the
// rule's input applies; other events concern the whole production.
bool isInputEvent(const QString& event);

} // namespace activators

// The pairs of a query text ("key=value&key=value"): split at "&", each
// at its first "=" (none: an empty value), keys and values percent-decoded
// as UTF-8 ("+" stays "+"), untrimmed; empty pieces are passed over.
QList<std::pair<QString, QString>> queryPairs(const QString& text);

// Compact JSON arrays of the entries whose fromPreset is clear; an empty text
// when there is none. Scripts carry "name", "language" and "code";
// activators every field but fromPreset.
QString scriptsToJson(const QList<ScriptDef>& scripts);
QString activatorsToJson(const QList<ActivatorDef>& activators);
// Never fail: text that is no JSON array gives no entries, members of the
// wrong type take their defaults. Scripts without a name are dropped; an
// activator's channel is brought into 1 to 16, its notes into 0 to 127 (the
// last note defaults to the first).
QList<ScriptDef> scriptsFromJson(const QString& json);
QList<ActivatorDef> activatorsFromJson(const QString& json);

} // namespace tolv
