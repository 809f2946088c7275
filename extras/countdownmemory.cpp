#include "extras/countdownmemory.h"

#include "engine/model/switcherstate.h"
#include "engine/model/titletext.h"

namespace tolv::extras {

QString CountdownMemory::keyOf(const QUuid& input, const QString& field)
{
    return input.toString(QUuid::WithoutBraces) + QLatin1Char('/') + field;
}

const CountdownMemory::Entry* CountdownMemory::entry(const QUuid& input, const QString& field) const
{
    const auto it = entries_.constFind(keyOf(input, field));
    return it == entries_.constEnd() ? nullptr : &it.value();
}

void CountdownMemory::update(const SwitcherState& state, qint64 nowMs)
{
    ++generation_;
    qsizetype live = 0;
    for (const InputItem& item : state.inputs) {
        if (item.type != InputType::Title)
            continue;
        const QString prefix = item.key.toString(QUuid::WithoutBraces) + QLatin1Char('/');
        for (const TitleField& field : item.titleData.fields) {
            const CountdownState& countdown = field.countdown;
            if (!countdown.enabled)
                continue;
            Entry& entry = entries_[prefix + field.name];
            // The same field named twice is one entry.
            if (entry.seen != generation_)
                ++live;
            entry.elapsed = titletext::countdownElapsed(countdown, nowMs);
            entry.running = countdown.runState == CountdownState::kRunning;
            entry.finished = countdown.finished || titletext::countdownFinished(countdown, nowMs);
            entry.seen = generation_;
        }
    }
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
