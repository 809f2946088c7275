#pragma once
// One trigger of an input: on an event of that input, call a named function
// after a delay. Every input item holds an ordered list of them.
//
// Threads: plain values and pure functions; any thread.

#include <QString>
#include <QStringList>

namespace tolv {

struct InputTrigger {
    QString event = QStringLiteral("OnCompletion");  // canonical event name
    QString function = QStringLiteral("Fade");
    QString input;           // the call's Input; empty sends none
    qint32 duration = 500;   // the call's Duration in ms, never below 0
    qint32 delay = 0;        // ms between the event and the call, 0 to 30000
    QString value;           // the call's Value
    qint32 mix = 1;          // 1 = main output, n = the n-th mix
    bool enabled = true;
    qint32 time = 0;         // ms of the timed events, never below 0
    // Set by a caller on the network without the API password, or brought
    // by a preset such a caller opened: the trigger calls in that caller's
    // name whatever becomes of its input (stored as "fromNetwork").
    bool fromNetwork = false;

    bool operator==(const InputTrigger&) const = default;
};

namespace triggers {

// The 19 trigger event names in their fixed order.
const QStringList& events();

// The canonical spelling of an event name (trimmed, any case; the older names
// "OnVideoCallConnected" and "OnVideoCallDisconnected" included), or an empty
// text when it names no event.
QString canonical(const QString& name);

} // namespace triggers

} // namespace tolv
