#pragma once
// tolv::extras::CountdownMemory: what each countdown field of each title input
// showed at the previous frame (elapsed ms, running, finished), the ground on
// which the countdown triggers decide what a frame passed. Entries are keyed
// by the input key without braces, "/" and the field name; a new entry starts
// with -1, not running, not finished. Entries whose input or field is gone are
// dropped at the next update; live ones are kept however many there are, so a
// countdown that finished never looks new again.
//
// The countdown triggers: a title input with an enabled trigger of an
// "OnCountdown..." event fires "OnCountdownCompleted" once per field when its
// countdown finishes, and "OnCountdownTime" ("OnCountdownRemaining") when
// the elapsed (remaining) time passed the trigger's time since the previous
// frame; a jump of 1500 ms or more in one frame fires nothing.
//
// Threads: GUI thread only, in the engine's frame tick.

#include "engine/model/inputtrigger.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

namespace tolv {

struct SwitcherState;

namespace extras {

class CountdownMemory {
public:
    struct Entry {
        qint64 elapsed = -1;
        bool running = false;
        bool finished = false;
        quint64 seen = 0;  // the update that last saw the field
    };

    // A countdown trigger that fired: completed (every trigger of the input
    // for "OnCountdownCompleted"), or the one timed trigger.
    struct Fire {
        QUuid input;
        bool completed = false;
        InputTrigger trigger;  // the timed trigger; unused when completed
    };

    // Notes every countdown field of every title input as it is at `nowMs`;
    // appends what fired to *fires when given.
    void update(const SwitcherState& state, qint64 nowMs, QList<Fire>* fires = nullptr);

    qsizetype size() const { return entries_.size(); }
    // The entry of a field; null when there is none.
    const Entry* entry(const QUuid& input, const QString& field) const;

    static QString keyOf(const QUuid& input, const QString& field);

private:
    QHash<QString, Entry> entries_;
    quint64 generation_ = 0;
};

} // namespace extras
} // namespace tolv
