#pragma once
// tolv::extras::MixOverlays: overlay and stinger calls aimed at Mix inputs,
// asked before the Mix input's own switching. An overlay always runs on its
// main overlay channel; what this adds is a record per channel of the mixes
// that show it (the mirror, a Mix mask), which scene building reads, and for
// stingers the cuts of the Mix inputs at the stinger's cut point. The frame
// tick clears the mirrors of channels gone off, starts the out-animation of
// title stingers, ends stingers played for Mix inputs only and runs the due
// Mix cuts.
//
// Mix n is the n-th Mix input in input-list order; bit 0 of a mask is the
// programme (the main mix), bit n the Mix n.
//
// Threads: GUI thread only, inside the engine's dispatch, scene building and
// frame tick.

#include "engine/model/functioncall.h"
#include "engine/model/switcherstate.h"
#include "extras/titleinputs.h"

#include <QList>
#include <QUuid>

#include <array>

namespace tolv {

class AreaContext;
struct Scene;

namespace extras {

class MixOverlays {
public:
    static constexpr int kStingers = 8;

    // `lookup` is the area's template look-up; it is read at every call, so
    // a look-up installed later is used.
    MixOverlays(AreaContext& context, const TemplateLookup& lookup) : context_(context), lookup_(lookup) {}

    // True when the call is an overlay call of channel 1 to 8 (with an ending
    // "In", "Out", "Off", "Zoom" or "Last", or none), "OverlayInputAllOff" or
    // "Stinger1" to "Stinger8" (any case), with the answer in result; false
    // leaves the call to the Mix input's own switching.
    bool take(const FunctionCall& call, FunctionResult& result);

    // Copies the mirrored overlay layers into the layers of their Mix inputs
    // and takes them out of the main scene when the main mix is not mirrored.
    void addToScene(Scene& scene) const;

    // The tick's mirror clean-up, stinger out-animations, stinger ends and
    // Mix cuts, in that order.
    void tick(qint64 nowMs, bool& moved);

    // When the title on stinger n's channel (1 to 8) starts its out-animation.
    void setStingerOutAt(int n, qint64 atMs) { stingerOutAt_[std::size_t(n - 1)] = atMs; }

    // For tests and the benchmark: the mirror of overlay channel index 0 to 15.
    quint32 mixMask(int channel) const { return masks_[std::size_t(channel)]; }
    QUuid mirrorInput(int channel) const { return mirrorInputs_[std::size_t(channel)]; }
    qsizetype pendingMixCuts() const { return cuts_.size(); }

private:
    struct MixCut {
        int mix = 0;
        qint64 dueMs = 0;
    };

    FunctionResult runStinger(int n, quint32 mask, const FunctionCall& copy, const FunctionHandler& handler);
    // Puts the stinger input on channel index k at once, without a programme
    // transition; answers how long it stays on air.
    qint64 playStinger(int k, InputItem& stinger, qint64 nowMs);

    AreaContext& context_;
    const TemplateLookup& lookup_;
    std::array<quint32, kOverlayChannels> masks_{};
    std::array<QUuid, kOverlayChannels> mirrorInputs_{};
    QList<MixCut> cuts_;
    std::array<qint64, kStingers> stingerOutAt_{-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<qint64, kStingers> stingerOffAt_{-1, -1, -1, -1, -1, -1, -1, -1};
};

} // namespace extras
} // namespace tolv
