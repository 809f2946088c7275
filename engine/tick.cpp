// The frame tick, the running transition (request, timing, re-timing,
// completion), the T-bar and the fade to black.
#include "engine/engine.h"

#include "engine/area.h"

#include <algorithm>
#include <cmath>

namespace tolv {

// The steps share one time, read once, and run in a fixed order: transition, overlays, media,
// areas, fade to black, redraw count, queue. Two flags carry results down: moved asks for a
// redraw, completed lets the queue run at the end.
void Engine::tick()
{
    const qint64 now = clock_->now();
    bool moved = false;
    bool completed = false;

    // The running transition follows the clock unless the T-bar drives it.
    RunningTransition& t = state_.transition;
    if (t.running && !t.manual) {
        // Goes from baseProgress to 1.0 over durationMs. With base 0.5, start 1000 and duration
        // 500, a tick at 1250 gives 0.5 + 0.5 * 250 / 500 = 0.75. The lower bound of 1 avoids a
        // division by zero.
        const double p = t.baseProgress
            + (1.0 - t.baseProgress) * double(now - t.startMs) / double(std::max(t.durationMs, 1));
        if (p >= 1.0) {
            completeTransition(t.from, t.to);
            completed = true;
        } else {
            t.progress = std::max(p, 0.0);
            moved = true;
        }
    }

    // Automatic switch-off of channels that have been on long enough.
    for (int i = 0; i < kOverlayChannels; ++i) {
        OverlayChannel& channel = state_.overlays[i];
        if (channel.state != OverlayChannel::On) {
            // -1 stands for "not on air", so the time starts afresh when the channel is next on.
            channel.onAirSinceMs = -1;
            continue;
        }
        if (channel.onAirSinceMs < 0)
            channel.onAirSinceMs = now;
        const int autoOff = state_.overlaySettings[i].autoOff;
        // An autoOff below 1 disables the switch-off. A channel already animating out is not
        // switched off a second time.
        if (autoOff >= 1 && channel.anim != OverlayAnim::Out && now - channel.onAirSinceMs >= autoOff)
            overlayOut(i);
    }

    // Overlay in and out animations.
    for (int i = 0; i < kOverlayChannels; ++i) {
        OverlayChannel& channel = state_.overlays[i];
        if (channel.anim == OverlayAnim::None)
            continue;
        const double e = double(now - channel.animStartMs)
            / double(std::max(state_.overlaySettings[i].effectDuration, 1));
        if (channel.anim == OverlayAnim::In) {
            // animBase is the level at which the animation began, so one that starts part-way goes
            // on from there.
            channel.progress = std::min(channel.animBase + e, 1.0);
            if (channel.progress >= 1.0)
                channel.anim = OverlayAnim::None;
            moved = true;
        } else {
            channel.progress = std::max(channel.animBase - e, 0.0);
            if (channel.progress <= 0.0)
                overlayClear(i);
            else
                moved = true;
        }
    }

    tickMedia(now, moved);
    // Titles, video, replay.
    for (Area* area : std::as_const(areaList_))
        area->tick(TickStep::BeforeFade, now, moved);

    // Fade to black runs from the level of the last toggle toward its target.
    const double target = state_.fadeToBlack ? 1.0 : 0.0;
    // The exact comparison works because both branches clamp to exactly 1.0 or 0.0. Once there,
    // the fade asks for no more redraws.
    if (state_.fadeLevel != target) {
        const double e = double(now - fadeStartMs_) / double(std::max(settings_.options.ftbDuration, 1));
        if (target > fadeStartLevel_)
            state_.fadeLevel = std::min(fadeStartLevel_ + e, 1.0);
        else
            state_.fadeLevel = std::max(fadeStartLevel_ - e, 0.0);
        moved = true;
    }

    // Extras, control, YouTube, AI, news graphics, news, layout.
    for (Area* area : std::as_const(areaList_))
        area->tick(TickStep::AfterFade, now, moved);

    // However many parts moved, this adds one per tick.
    if (moved)
        ++renderRevision_;
    // Left until the frame's movement is done, so a transition started from the queue is not
    // advanced by the same tick.
    if (completed)
        processQueue();
    // Overlay status.
    for (Area* area : std::as_const(areaList_))
        area->tick(TickStep::Settled, now, moved);
}

// While a transition runs, a request is queued, ignored or used to re-time it; otherwise it cuts
// or starts a new one. The running case comes first, so a queued call's input is not checked until
// it runs, and an unknown one is still accepted here.
FunctionResult Engine::requestTransition(const FunctionCall& call, const QString& effect, int durationMs,
                                         const QString& source, int button)
{
    RunningTransition& t = state_.transition;
    if (t.running) {
        if (call.origin != Origin::Operator) {
            if (queue_.size() >= kQueueLimit)
                return FunctionResult::failure(QStringLiteral("Transition queue is full."));
            queue_.append(call);
            return FunctionResult::queuedForLater();
        }
        // A manual transition has no duration that could be shortened.
        if (t.manual || t.source == source)
            return FunctionResult::success(QStringLiteral("Ignored (same transition in progress)."));

        // Re-time so that the transition ends no later than either request would.
        const qint64 now = clock_->now();
        // The asked duration counts for the whole way, so just the open share is used: at progress
        // 0.5, 3 ms give 1.5, rounded to 2.
        const qint64 remaining = std::llround((1.0 - t.progress) * double(std::max(durationMs, 0)));
        const qint64 oldRemaining = std::max<qint64>(t.startMs + t.durationMs - now, 0);
        // Set together with startMs, so that progress continues from its present level instead of
        // starting again at 0.
        t.baseProgress = t.progress;
        t.startMs = now;
        t.durationMs = int(std::max<qint64>(std::min(remaining, oldRemaining), 1));
        changed(true);
        return FunctionResult::success();
    }

    QUuid target;
    if (!call.input.trimmed().isEmpty()) {
        QString error;
        target = resolveInput(call.input, &error);
        if (target.isNull())
            return FunctionResult::failure(error);
    } else {
        // The preview key may be null or belong to no input; both fail in the same way.
        target = state_.preview;
        if (target.isNull() || !input(target))
            return FunctionResult::failure(QStringLiteral("No input in Preview."));
    }

    if (effect == QLatin1String("Cut") || durationMs < 1)
        return cutTo(target);

    goingOnAir(target);
    t.running = true;
    t.manual = false;
    t.effect = effect;
    t.durationMs = durationMs;
    t.startMs = clock_->now();
    t.baseProgress = 0.0;
    t.progress = 0.0;
    t.from = state_.program;
    t.to = target;
    t.source = source;
    t.button = button;
    state_.fader = 0;
    transitionStarted(t.from, target);
    changed(true);
    return FunctionResult::success();
}

// The old programme goes to preview. A cut to the input already on programme therefore leaves it
// in both places.
FunctionResult Engine::cutTo(const QUuid& key)
{
    const QUuid program = state_.program;
    goingOnAir(key);
    transitionStarted(program, key);
    completeTransition(program, key);
    return FunctionResult::success();
}

// The keys are taken by value because callers pass fields of state_.transition, which is reset
// below. The queue is not touched here; tick() and setFader() call processQueue() afterwards.
void Engine::completeTransition(QUuid newPreview, QUuid newProgram)
{
    state_.preview = newPreview;
    state_.program = newProgram;

    QList<QUuid> settled{newPreview, newProgram};
    // Channels loaded on preview go on air with the switch, fully shown.
    for (int i = 0; i < kOverlayChannels; ++i) {
        OverlayChannel& channel = state_.overlays[i];
        if (channel.state != OverlayChannel::Preview)
            continue;
        channel.state = OverlayChannel::On;
        channel.anim = OverlayAnim::None;
        channel.progress = 1.0;
        const QUuid key = channel.key;
        goingOnAir(key);
        settled.append(key);
    }

    state_.transition = RunningTransition();
    state_.fader = 0;

    // Comes after programme, preview, overlays and transition have their new values.
    onAirSettled(settled);
    overlaysChanged();
    changed(true);
}

void Engine::finishTransitionNow()
{
    if (state_.transition.running)
        completeTransition(state_.transition.from, state_.transition.to);
}

FunctionResult Engine::setFader(const FunctionCall& call)
{
    bool ok = false;
    // toInt() reports failure for empty text, a fraction or a number too large for an int, so none
    // of these passes as 0.
    const int v = call.value.trimmed().toInt(&ok, 10);
    if (!ok || v < 0 || v > 255)
        return FunctionResult::failure(QStringLiteral("SetFader Value must be 0-255."));

    RunningTransition& t = state_.transition;
    if (t.running && t.manual) {
        if (v >= 255) {
            completeTransition(t.from, t.to);
            processQueue();
            return FunctionResult::success();
        }
        if (v > 0) {
            t.progress = v / 255.0;
            state_.fader = v;
            changed(true);
            return FunctionResult::success();
        }
        // Pulled back to 0: cancelled. The input that was on its way to
        // programme leaves the air again, so its auto pause and automatic
        // audio apply as for any input leaving the air.
        const QUuid to = t.to;
        // The target key is copied first, as this reset clears t too.
        state_.transition = RunningTransition();
        state_.fader = 0;
        onAirSettled({to});
        changed(true);
        // Cancelling also ends the transition, so waiting calls can run now.
        processQueue();
        return FunctionResult::success();
    }
    if (t.running) {
        if (call.origin != Origin::Operator)
            return FunctionResult::failure(QStringLiteral("A transition is in progress."));
        return FunctionResult::success(QStringLiteral("Ignored (transition in progress)."));
    }

    if (v == 0) {
        state_.fader = 0;
        changed(true);
        return FunctionResult::success();
    }
    const QUuid preview = state_.preview;
    if (preview.isNull() || !input(preview))
        return FunctionResult::failure(QStringLiteral("No input in Preview."));

    const QUuid program = state_.program;
    goingOnAir(preview);
    // The option applies to the T-bar; cutTo() and timed requests call transitionStarted() without
    // asking it.
    if (settings_.options.tbarTriggers)
        transitionStarted(program, preview);
    // A jump straight to 255 switches at once, without setting up a manual transition.
    if (v >= 255) {
        completeTransition(program, preview);
        processQueue();
        return FunctionResult::success();
    }
    t.running = true;
    t.manual = true;
    t.effect = state_.transitionButtons[0].effect;
    // tick() passes over manual transitions, so duration and start time do not drive the progress
    // here.
    t.durationMs = 0;
    t.startMs = clock_->now();
    t.baseProgress = 0.0;
    t.from = program;
    t.to = preview;
    t.source = QStringLiteral("SetFader");
    t.button = 0;
    t.progress = v / 255.0;
    state_.fader = v;
    changed(true);
    return FunctionResult::success();
}

void Engine::toggleFadeToBlack()
{
    state_.fadeToBlack = !state_.fadeToBlack;
    fadeStartMs_ = clock_->now();
    // The fade continues from the level reached. Turned back at 0.4 with a duration of 500 ms, it
    // needs 200 ms, not 500.
    fadeStartLevel_ = state_.fadeLevel;
    changed(true);
}

} // namespace tolv
