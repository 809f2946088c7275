#pragma once
// The overlay status of the two buses (tolv::OverlayStatus) and the area
// that keeps it.
//
// A bus's status is built from its scene, the one the compositors draw (the
// YouTube player rules applied): the overlay channels 1 to 8 active on the
// bus, those the rules held back and the players that caused it, and the
// topmost layer that fills the frame, is fully in and opaque (a channel's,
// or on preview a staged quote card's or news bar's picture as channel 0).
// The opacity test is the YouTube area's (youtubearea.h); an engine without
// it sees no covering layer. A bus without active channels (and, on
// preview, without staged pictures) gets the empty status without a scene
// being built.
//
// Each status is rebuilt when the engine's state revision changed since it
// was built, or when it is 200 ms old (pictures change without a state
// change); the tick's settled step compares both with what it reported last
// and emits Engine::overlayStatusChanged once when either differs. The
// tests of the windows that show a status give a bus one with
// overrideStatus.
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"
#include "engine/model/overlaystatus.h"

#include <optional>

namespace tolv {

namespace youtube {

class OverlayStatusArea final : public Area {
public:
    explicit OverlayStatusArea(AreaContext& context) : context_(context) {}

    QString name() const override { return QStringLiteral("overlayStatus"); }
    void tick(TickStep step, qint64 nowMs, bool& moved) override;
    const OverlayStatus* overlayStatus(bool programme) const override { return &status(programme); }

    // The status of the programme bus (true) or the preview bus; the
    // reference stays valid until the next call for the same bus.
    const OverlayStatus& status(bool programme) const;
    // The status built from the state and the pictures now.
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

    // A quote card or news bar has a staged copy.
    bool anyStaged() const;

    AreaContext& context_;
    mutable Cache cache_[2];
    OverlayStatus published_[2];
    std::optional<OverlayStatus> override_[2];
};

} // namespace youtube
} // namespace tolv
