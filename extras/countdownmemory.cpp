/*
 * Compares each enabled title countdown with its state at the previous frame and reports the
 * triggers passed in between. update() does the work in one pass: it finds or makes the entry,
 * judges it against the old values, then overwrites them and marks the entry with the current
 * generation. Entries left with an older mark are erased at the end.
 */
#include "extras/countdownmemory.h"

#include "engine/model/switcherstate.h"
#include "engine/model/titles/titletext.h"

#include <algorithm>

namespace tolv::extras {

QString CountdownMemory::keyOf(const QUuid& input, const QString& field)
{
    // update() builds the same key in two steps; both must change together or entry() finds
    // nothing.
    return input.toString(QUuid::WithoutBraces) + QLatin1Char('/') + field;
}

const CountdownMemory::Entry* CountdownMemory::entry(const QUuid& input, const QString& field) const
{
    // The pointer leads into the hash, so it must not be kept across an update(), which may insert
    // or erase.
    const auto it = entries_.constFind(keyOf(input, field));
    return it == entries_.constEnd() ? nullptr : &it.value();
}

namespace {

bool takesPart(const InputItem& item)
{
    // One enabled trigger of any such event is enough for update() to report completions of the
    // input too.
    return std::any_of(item.triggers.cbegin(), item.triggers.cend(), [](const InputTrigger& t) {
        return t.enabled && t.event.startsWith(QLatin1String("OnCountdown"));
    });
}

// The timed triggers of a countdown that moved from previous to elapsed ms.
void timedTriggers(const InputItem& item, const CountdownState& countdown, qint64 previous, qint64 elapsed,
                   QList<CountdownMemory::Fire>& fires)
{
    const qint64 length = countdown.duration;
    for (const InputTrigger& t : item.triggers) {
        if (!t.enabled)
            continue;
        // The old time is excluded and the new one included, so adjoining frames never both fire.
        // Time 5000 fires on a step from 4980 to 5020, not on the next from 5020. With length
        // 10000 and 3000 remaining, the step from 6990 to 7010 fires.
        const bool passed = t.event == QLatin1String("OnCountdownTime") ? previous < t.time && t.time <= elapsed
            : t.event == QLatin1String("OnCountdownRemaining")
            ? length - previous > t.time && t.time >= length - elapsed
            : false;
        if (passed)
            fires.append({item.key, false, t});
    }
}

} // namespace

void CountdownMemory::update(const SwitcherState& state, qint64 nowMs, QList<Fire>* fires)
{
    ++generation_;
    qsizetype live = 0;
    for (const InputItem& item : state.inputs) {
        if (item.type != InputType::Title)
            continue;
        // Made for a title with a countdown only: most titles have none.
        QString prefix;
        const bool triggers = fires && takesPart(item);
        for (const TitleField& field : item.titleData.fields) {
            const CountdownState& countdown = field.countdown;
            if (!countdown.enabled)
                continue;
            if (prefix.isEmpty())
                prefix = item.key.toString(QUuid::WithoutBraces) + QLatin1Char('/');
            Entry& entry = entries_[prefix + field.name];
            // The same field named twice is one entry.
            if (entry.seen != generation_)
                ++live;
            const qint64 elapsed = titletext::countdownElapsed(countdown, nowMs);
            const bool running = countdown.runState == CountdownState::kRunning;
            const bool finished = countdown.finished || titletext::countdownFinished(countdown, nowMs);
            if (triggers) {
                // Only the change to finished fires. A new entry starts unfinished, so losing the
                // entry of a finished countdown would fire this again.
                if (finished && !entry.finished)
                    fires->append({item.key, true, InputTrigger()});
                const qint64 previous = entry.elapsed;
                // A new entry (-1), a standstill and a step backwards pass no times.
                if (previous >= 0 && previous < elapsed && elapsed - previous <= 1499 && (running || finished))
                    timedTriggers(item, countdown, previous, elapsed, *fires);
            }
            entry.elapsed = elapsed;
            entry.running = running;
            entry.finished = finished;
            entry.seen = generation_;
        }
    }
    // Every live field has an entry, so equal counts mean that none is stale and the sweep can be
    // skipped.
    if (entries_.size() == live)
        return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->seen != generation_)
            it = entries_.erase(it);
        else
            ++it;
    }
}

} // namespace tolv::extras
