/*
 * Collects the overlay channels active on programme or preview from the switcher state and signals
 * the engine when either list changes. Readers come through overlayStatus() to status(), which
 * gives an override first, then a fresh enough cached value, then a new one from computeStatus().
 * The settled tick step reads through the same path, so overrides are published like computed
 * statuses.
 */
#include "comments/youtube/overlaystatus.h"

#include "engine/areacontext.h"
#include "engine/engine.h"

namespace tolv::youtube {

namespace {

constexpr qint64 kMaxAgeMs = 200;

int busIndex(bool programme)
{
    return programme ? 0 : 1;
}

} // namespace

OverlayStatus OverlayStatusArea::computeStatus(bool programme) const
{
    OverlayStatus status;
    const SwitcherState& state = context_.state();
    const int wanted = programme ? OverlayChannel::On : OverlayChannel::Preview;
    for (int i = 0; i < kSwitchedOverlays; ++i) {
        const OverlayChannel& channel = state.overlays[std::size_t(i)];
        // Channels are numbered from 1: index 0 is reported as channel 1.
        if (!channel.key.isNull() && channel.state == wanted)
            status.channels.append(i + 1);
    }
    return status;
}

const OverlayStatus& OverlayStatusArea::status(bool programme) const
{
    Cache& cache = cache_[busIndex(programme)];
    if (const std::optional<OverlayStatus>& given = override_[busIndex(programme)]) {
        cache.status = *given;
        return cache.status;
    }
    const qint64 now = context_.now();
    const quint64 revision = context_.engine().stateRevision();
    const qint64 age = now - cache.computedMs;
    // A status computed at 1000 ms serves until 1199 and is rebuilt at 1200. A negative age, from
    // a clock set back, also rebuilds it.
    if (cache.valid && cache.stateRevision == revision && age >= 0 && age < kMaxAgeMs)
        return cache.status;
    cache.status = computeStatus(programme);
    cache.stateRevision = revision;
    cache.computedMs = now;
    cache.valid = true;
    return cache.status;
}

void OverlayStatusArea::overrideStatus(bool programme, std::optional<OverlayStatus> status)
{
    override_[busIndex(programme)] = std::move(status);
    // Without this, a status cached before the override could be served again once the override is
    // lifted.
    cache_[busIndex(programme)].valid = false;
}

void OverlayStatusArea::tick(TickStep step, qint64, bool&)
{
    if (step != TickStep::Settled)
        return;
    bool differed = false;
    for (const bool programme : {true, false}) {
        const OverlayStatus& now = status(programme);
        OverlayStatus& reported = published_[busIndex(programme)];
        if (now != reported) {
            reported = now;
            differed = true;
        }
    }
    if (differed)
        emit context_.engine().overlayStatusChanged();
}

const OverlayStatus& overlayStatus(const Engine& engine, bool programme)
{
    if (const OverlayStatusArea* area = engine.area<OverlayStatusArea>())
        return area->status(programme);
    static const OverlayStatus empty;
    return empty;
}

} // namespace tolv::youtube
