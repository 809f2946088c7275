#pragma once
// The overlay status of the two buses (tolv::OverlayStatus) and the area
// that keeps it. Each bus's status is rebuilt when the engine's state
// revision changed since it was built, or when it is 200 ms old; the tick's
// settled step compares both with what it reported last and emits
// Engine::overlayStatusChanged once when either differs.
//
// So far a status holds only the active channels: the YouTube player rules
// that hold channels back and the picture tests that find a covering layer
// are not built, so heldChannels and protectedPlayers stay empty and
// coverChannel is -1. What they would find can be given for a bus with
// overrideStatus (the tests of the windows that show it do).
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"
#include "engine/model/overlaystatus.h"

#include <optional>

namespace tolv {

class Engine;

namespace youtube {

class OverlayStatusArea final : public Area {
public:
    explicit OverlayStatusArea(AreaContext& context) : context_(context) {}

    QString name() const override { return QStringLiteral("overlayStatus"); }
    void tick(TickStep step, qint64 nowMs, bool& moved) override;

    // The status of the programme bus (true) or the preview bus; the
    // reference stays valid until the next call for the same bus.
    const OverlayStatus& status(bool programme) const;
    // The status of the channels alone, built from the state now.
    OverlayStatus computeStatus(bool programme) const;
    // From now on the bus's status is this one (nullopt: computed again).
    void overrideStatus(bool programme, std::optional<OverlayStatus> status);

private:
    struct Cache {
        OverlayStatus status;
        quint64 stateRevision = 0;
        qint64 computedMs = 0;
        bool valid = false;
    };

    AreaContext& context_;
    mutable Cache cache_[2];
    OverlayStatus published_[2];
    std::optional<OverlayStatus> override_[2];
};

// The engine's overlay status of a bus; an empty status for an engine
// without the area.
const OverlayStatus& overlayStatus(const Engine& engine, bool programme);

} // namespace youtube
} // namespace tolv
