// The overlay channel operations that the overlay functions, the frame tick
// and the feature areas call: in, out, clear, toggle, last, zoom and loading
// a channel on preview.
#include "engine/engine.h"

#include "engine/area.h"

#include <algorithm>

namespace tolv {

namespace {

// Channels count from 0 here. The same index reaches state_.overlays and state_.overlaySettings,
// so it has to pass this check before either is touched.
bool validChannel(int channel)
{
    return channel >= 0 && channel < kOverlayChannels;
}

} // namespace

// Puts an input on a channel, replacing whatever the channel held. Nothing happens for a null key,
// or for an input already on the channel unless it is going out.
void Engine::overlayIn(int channel, const QUuid& key)
{
    if (!validChannel(channel) || key.isNull())
        return;
    OverlayChannel& ch = state_.overlays[channel];
    QUuid before;
    if (ch.state == OverlayChannel::On && ch.key == key) {
        if (ch.anim != OverlayAnim::Out)
            return;
        // Coming back while going out: continue from where the out animation got.
    } else {
        // The replaced key may come from an input that was on or one that was only on preview; it
        // is null when the channel was off.
        before = ch.key;
        ch.progress = 0.0;
    }
    ch.key = key;
    ch.state = OverlayChannel::On;
    ch.lastKey = key;
    const qint64 now = clock_->now();
    // The time starts again even for an input that comes back while going out.
    ch.onAirSinceMs = now;
    if (state_.overlaySettings[channel].isCut()) {
        ch.progress = 1.0;
        ch.anim = OverlayAnim::None;
    } else {
        ch.anim = OverlayAnim::In;
        ch.animStartMs = now;
        // The animation starts from the progress reached so far: an input called back at 0.4 on
        // its way out goes in from 0.4 and not from 0, which avoids a jump.
        ch.animBase = ch.progress;
    }
    for (Area* area : std::as_const(areaList_))
        area->overlayIn(key);
    goingOnAir(key);

    QList<QUuid> settled{key};
    if (!before.isNull() && before != key)
        settled.append(before);
    // Called only after the channel holds its new key and state, with the arriving input first and
    // then the one it pushed out.
    onAirSettled(settled);
    overlaysChanged();
    changed(true);
}

// Takes a channel off: a preview is cleared at once, an input that is on goes out by cut or
// animation, and a channel that is off stays untouched.
void Engine::overlayOut(int channel)
{
    if (!validChannel(channel))
        return;
    OverlayChannel& ch = state_.overlays[channel];
    if (ch.state == OverlayChannel::Off)
        return;
    if (ch.state == OverlayChannel::Preview) {
        overlayClear(channel);
        return;
    }
    // An area that plays the out animation itself (a title with an out
    // animation of its own) keeps the channel on until its timing ends it.
    const bool outByArea = std::any_of(areaList_.cbegin(), areaList_.cend(),
                                       [channel](Area* area) { return area->overlayOut(channel); });
    // The search stops at the first area that returns true, so the areas after it are not asked.
    if (!outByArea) {
        // A second call during the out animation must not set the start time and base again, or
        // the animation would start over.
        if (ch.anim != OverlayAnim::Out) {
            if (state_.overlaySettings[channel].isCut()) {
                overlayClear(channel);
            } else {
                ch.anim = OverlayAnim::Out;
                ch.animStartMs = clock_->now();
                ch.animBase = ch.progress;
            }
        }
        overlaysChanged();
    }
    changed(true);
}

// Empties the channel at once, whatever its state. lastKey stays, which is what lets overlayLast
// bring the input back.
void Engine::overlayClear(int channel)
{
    if (!validChannel(channel))
        return;
    OverlayChannel& ch = state_.overlays[channel];
    // Key and state are taken before the reset below wipes them; onAirSettled needs the old key,
    // and only for an input that was on rather than on preview.
    const QUuid key = ch.key;
    const bool wasOn = ch.state == OverlayChannel::On;
    ch.key = QUuid();
    ch.state = OverlayChannel::Off;
    ch.anim = OverlayAnim::None;
    ch.progress = 0.0;
    ch.zoomed = false;
    ch.onAirSinceMs = -1;
    if (wasOn && !key.isNull())
        onAirSettled({key});
    overlaysChanged();
    changed(true);
}

// Starts an animation on the channel as it stands, leaving key and state alone. It signals nothing
// itself; only the clear of a cut channel does.
void Engine::startOverlayAnim(int channel, OverlayAnim anim)
{
    if (!validChannel(channel))
        return;
    OverlayChannel& ch = state_.overlays[channel];
    if (state_.overlaySettings[channel].isCut()) {
        if (anim == OverlayAnim::In) {
            ch.progress = 1.0;
            ch.anim = OverlayAnim::None;
        } else {
            overlayClear(channel);
        }
        return;
    }
    ch.anim = anim;
    ch.animStartMs = clock_->now();
    ch.animBase = ch.progress;
}

// The input is resolved before the channel is checked, so an unresolved input fails even for an
// invalid channel, while an invalid channel alone counts as success. An input on its way out is
// brought back in, and a different input replaces the present one.
FunctionResult Engine::overlayToggle(int channel, const FunctionCall& call)
{
    QString error;
    const QUuid key = resolveOrPreview(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    if (!validChannel(channel))
        return FunctionResult::success();
    const OverlayChannel& ch = state_.overlays[channel];
    if (ch.state == OverlayChannel::On && ch.key == key && ch.anim != OverlayAnim::Out)
        overlayOut(channel);
    else
        overlayIn(channel, key);
    return FunctionResult::success();
}

FunctionResult Engine::overlayInOnly(int channel, const FunctionCall& call)
{
    QString error;
    const QUuid key = resolveOrPreview(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    overlayIn(channel, key);
    return FunctionResult::success();
}

FunctionResult Engine::previewOverlay(int channel, const FunctionCall& call)
{
    QString error;
    const QUuid key = resolveOrPreview(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    if (!validChannel(channel))
        return FunctionResult::success();
    OverlayChannel& ch = state_.overlays[channel];
    if (ch.state == OverlayChannel::Preview && ch.key == key) {
        // A second load of the same input takes it off preview.
        overlayClear(channel);
        return FunctionResult::success();
    }
    // An input on programme leaves at once, without an out animation.
    const QUuid leaving = ch.state == OverlayChannel::On ? ch.key : QUuid();
    ch.key = key;
    ch.state = OverlayChannel::Preview;
    ch.anim = OverlayAnim::None;
    ch.progress = 0.0;
    ch.lastKey = key;
    ch.onAirSinceMs = -1;
    // Also runs when the input moves from programme to preview on the same channel, since it has
    // left programme all the same.
    if (!leaving.isNull())
        onAirSettled({leaving});
    overlaysChanged();
    changed(true);
    return FunctionResult::success();
}

// Takes off what the channel shows, or brings back the input it held last. A channel going out
// counts as leaving, so a call during the out animation turns it round.
FunctionResult Engine::overlayLast(int channel)
{
    if (!validChannel(channel))
        return FunctionResult::success();
    const OverlayChannel& ch = state_.overlays[channel];
    if (ch.state == OverlayChannel::Preview
        || (ch.state == OverlayChannel::On && ch.anim != OverlayAnim::Out)) {
        overlayOut(channel);
    } else {
        // A copy, because overlayIn takes its key by reference and writes this same field. The key
        // may also outlive its input, hence the lookup before use.
        const QUuid last = ch.lastKey;
        if (!last.isNull() && input(last))
            overlayIn(channel, last);
    }
    return FunctionResult::success();
}

// Flips the zoom only on a channel that is not off and whose settings have type 1; otherwise it
// succeeds without a change. overlayClear resets the flag.
FunctionResult Engine::overlayZoom(int channel)
{
    if (!validChannel(channel))
        return FunctionResult::success();
    OverlayChannel& ch = state_.overlays[channel];
    if (state_.overlaySettings[channel].type == 1 && ch.state != OverlayChannel::Off) {
        ch.zoomed = !ch.zoomed;
        changed(true);
    }
    return FunctionResult::success();
}

} // namespace tolv
