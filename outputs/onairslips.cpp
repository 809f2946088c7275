#include "outputs/onairslips.h"

#include "engine/engine.h"
#include "render/mediacache.h"

namespace tolv::media {

namespace {

// What a count moved by; a count that restarted (the input's lane was made
// anew) moved by all it holds.
quint64 moved(quint64 now, quint64 before)
{
    return now >= before ? now - before : now;
}

} // namespace

LiveLane::Slips OnAirSlips::take(const Engine& engine, const MediaCache& cache)
{
    QList<QUuid> onAir = inputsOnAir(engine.state());
    for (qsizetype i = 0, roots = onAir.size(); i < roots; ++i) {
        for (const QUuid& shown : engine.shownInputs(onAir.at(i))) {
            if (!onAir.contains(shown))
                onAir.append(shown);
        }
    }
    LiveLane::Slips lost;
    QHash<QUuid, LiveLane::Slips> seen;
    seen.reserve(onAir.size());
    for (const QUuid& key : std::as_const(onAir)) {
        const LiveLane::Slips now = cache.liveQueue(key).slips;
        const auto before = seen_.constFind(key);
        if (before != seen_.constEnd()) {
            lost.repeats += moved(now.repeats, before->repeats);
            lost.skips += moved(now.skips, before->skips);
        }
        seen.insert(key, now);
    }
    seen_.swap(seen);
    return lost;
}

} // namespace tolv::media
