/*
 * Turns the switcher state and a bus's built scene into an overlay status, and keeps the last
 * result per bus. status() answers from an override, then from a fresh enough cache, and otherwise
 * through computeStatus(). The settled tick step compares that answer with the last one reported
 * and emits one signal for both buses together.
 */
#include "youtube/overlaystatus.h"

#include "youtube/youtubearea.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/switcherstate.h"
#include "news/gfxarea/newsgfxarea.h"

namespace tolv::youtube {

namespace {

constexpr qint64 kMaxAgeMs = 200;

int busIndex(bool programme)
{
    return programme ? 0 : 1;
}

} // namespace

bool OverlayStatusArea::anyStaged() const
{
    const news::NewsGfxArea* news = news::newsGfxAreaOf(context_.engine());
    if (!news)
        return false;
    for (const InputItem& item : context_.state().inputs) {
        if ((item.type == InputType::Quote && news->quoteStaged(item.key))
            || (item.type == InputType::NewsBar && news->newsBarStaged(item.key)))
            return true;
    }
    return false;
}

OverlayStatus OverlayStatusArea::computeStatus(bool programme) const
{
    OverlayStatus status;
    const SwitcherState& state = context_.state();
    const int wanted = programme ? OverlayChannel::On : OverlayChannel::Preview;
    for (int i = 0; i < kSwitchedOverlays; ++i) {
        const OverlayChannel& channel = state.overlays[std::size_t(i)];
        if (!channel.key.isNull() && channel.state == wanted)
            status.channels.append(i + 1);
    }
    // Building a scene is the costly part, so it is skipped when nothing could cover the picture.
    // Staged pictures count on preview alone.
    if (status.channels.isEmpty() && (programme || !anyStaged()))
        return status;

    const Engine& engine = context_.engine();
    const Scene scene = programme ? engine.programScene() : engine.previewScene();
    for (int channel : scene.heldChannels) {
        if (channel >= 1 && channel <= kSwitchedOverlays)
            status.heldChannels.append(channel);
    }
    status.protectedPlayers = scene.protectedPlayers;

    const YouTubeArea* youtube = YouTubeArea::of(engine);
    // Runs from the end of the list, where the topmost layer stands, so the first layer that
    // passes is the answer. Without a YouTube area the loop does not start and the cover stays
    // unset.
    for (qsizetype i = scene.layers.size() - 1; i >= 0 && youtube; --i) {
        const SceneLayer& layer = scene.layers.at(i);
        const int channel = layer.channel;
        QUuid owner;
        if (channel == 0) {
            owner = news::stagedOwner(engine, layer.input);
            if (owner.isNull())
                continue;
        } else if (channel < 0 || channel > kSwitchedOverlays) {
            continue;
        }
        const QRectF& r = layer.rect;
        // The rectangle is in fractions of the frame, with a small tolerance for rounding: a right
        // edge at 0.99995 still counts as full, one at 0.999 does not.
        if (layer.progress < 0.999 || r.x() > 0.0001 || r.y() > 0.0001 || r.x() + r.width() < 0.9999
            || r.y() + r.height() < 0.9999 || !youtube->pictureOpaque(layer.input, scene))
            continue;
        status.coverChannel = channel;
        status.coverInput = channel == 0 ? owner : layer.input;
        break;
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
    // Computed at 1000, a status is reused at 1199 and rebuilt at 1200. A clock set back gives a
    // negative age, which also rebuilds.
    const qint64 age = now - cache.computedMs;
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
    // status() writes an override into the cache's status, so a cache left valid could return that
    // override as a computed result after it is lifted.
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

} // namespace tolv::youtube
