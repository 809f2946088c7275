// The replay area's playback: the frame tick that moves channels A and B,
// their play queues with the event transition between items, the switch of
// the programme to a replay input and back, and the media functions aimed at
// a replay input.
#include "replay/replayarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/model/replaystate.h"
#include "engine/model/switcherstate.h"
#include "replay/replayvalues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolv::replay {

namespace {

// x rounded to the nearest whole number, halves away from zero.
qint64 roundMs(double x)
{
    return qint64(std::llround(x));
}

// False for the -1 that replayFinishQueue leaves and for an empty queue; such a channel plays the
// recorded range freely instead of an item.
bool onQueueItem(const ReplayChannel& channel)
{
    return channel.queueIndex >= 0 && channel.queueIndex < channel.queue.size();
}

// fastSpeed when above 0 (NaN is not), else the current item's speed, else
// the channel's.
double effectiveSpeed(const ReplayChannel& channel)
{
    if (channel.fastSpeed > 0)
        return channel.fastSpeed;
    if (onQueueItem(channel))
        return channel.queue.at(channel.queueIndex).speed;
    return channel.speed;
}

// A transition's length at a play speed: longer below full speed when
// matchSpeed is on.
int matchedDuration(int durationMs, double speed, bool matchSpeed)
{
    // The speed > 0 test keeps the division valid, and the clamp keeps very slow speeds inside
    // int. At 0.5 a 500 ms transition lasts 1000 ms of clock time, in which the item still covers
    // 500 ms of recording.
    if (matchSpeed && speed > 0 && speed < 1)
        return int(std::clamp<qint64>(roundMs(durationMs / speed), 0, std::numeric_limits<int>::max()));
    return durationMs;
}

} // namespace

QUuid ReplayArea::channelInput(int channel) const
{
    const ReplayState& replay = state();
    return channel == 1 ? replay.inputB : replay.inputA;
}

// Moves a channel onto a queue item: its camera, its in point, forwards, with fastSpeed cleared so
// that the item's own speed applies. playing and the transition fields are left to the callers,
// and an index outside the queue changes nothing.
void ReplayArea::replayStartItem(int channel, int index)
{
    ReplayChannel& ch = state().channels[size_t(channel)];
    if (index < 0 || index >= ch.queue.size())
        return;
    const ReplayPlayItem& item = ch.queue.at(index);
    ch.queueIndex = index;
    ch.camera = item.camera;
    ch.positionMs = item.inMs;
    ch.reverse = false;
    ch.fastSpeed = 0;
}

// Replaces the channel's queue and starts it at once. With toOutput the channel's input also goes
// to the programme, and the input it displaces is kept in returnInput for replayFinishQueue to
// bring back.
FunctionResult ReplayArea::replayPlayQueue(int channel, const QList<ReplayPlayItem>& items, bool toOutput,
                                           Origin origin)
{
    if (items.isEmpty())
        return FunctionResult::failure(QStringLiteral("There are no events to play."));
    ReplayState& replay = state();
    ReplayChannel& ch = replay.channels[size_t(channel)];
    ch.queue = items;
    ch.queueToOutput = toOutput;
    ch.transitioning = false;
    replayStartItem(channel, 0);
    ch.playing = true;

    const QUuid input = channelInput(channel);
    const QUuid programme = context_.state().program;
    if (toOutput && programme != input) {
        replay.returnInput = programme;
        replayTransitionTo(input, replay.config.inTransition, items.first().speed, origin);
    }
    context_.changed(true);
    return FunctionResult::success();
}

void ReplayArea::replayTransitionTo(const QUuid& key, const ReplayTransition& transition, double speed,
                                    Origin origin)
{
    if (key.isNull() || !context_.input(key))
        return;
    FunctionCall call;
    call.function = transition.effect;
    call.input = key.toString(QUuid::WithoutBraces);
    call.duration = QString::number(matchedDuration(transition.durationMs, speed, state().config.matchSpeed));
    call.origin = origin;
    // Run at once, without the deferral and the triggers of dispatch; a
    // transition that fails is simply not shown.
    Engine& engine = context_.engine();
    const FunctionResult result = engine.execute(call);
    emit engine.functionExecuted(call, result);
}

// Runs when an item with no successor reaches its out point. A looping queue starts over and
// reports nothing; otherwise the channel leaves the queue, plays on only with continuePlayback,
// and replayEventsCompleted is emitted last, when the state is settled.
void ReplayArea::replayFinishQueue(int channel)
{
    ReplayState& replay = state();
    ReplayChannel& ch = replay.channels[size_t(channel)];
    if (replay.loop && !ch.queue.isEmpty()) {
        replayStartItem(channel, 0);
        return;
    }
    // The last item's speed and queueToOutput are read before the clearing below wipes them; the
    // way back needs both.
    const double speed = ch.queue.isEmpty() ? 1.0 : ch.queue.last().speed;
    const bool toOutput = ch.queueToOutput;
    ch.queue.clear();
    ch.queueIndex = -1;
    ch.queueToOutput = false;
    ch.transitioning = false;
    ch.playing = replay.continuePlayback;

    const QUuid input = channelInput(channel);
    const QUuid back = replay.returnInput;
    // The programme returns only while it still shows this channel, so a switch made elsewhere
    // during the queue is left alone. The stored input must also still exist and differ from the
    // replay input.
    if (toOutput && context_.state().program == input && !back.isNull() && back != input && context_.input(back))
        replayTransitionTo(back, replay.config.outTransition, speed, Origin::External);
    replay.returnInput = QUuid();
    emit context_.engine().replayEventsCompleted(channel);
}

void ReplayArea::tick(TickStep step, qint64 nowMs, bool& moved)
{
    if (step == TickStep::BeforeFade)
        tickReplay(nowMs, &moved);
}

void ReplayArea::tickReplay(qint64 now, bool* moved)
{
    // The first tick and a clock that steps back count as 0 ms. The time is stored even while
    // replay is inactive, so that activating it does not make the channels leap by the idle time.
    const qint64 dt = lastReplayTickMs_ < 0 ? 0 : std::max<qint64>(now - lastReplayTickMs_, 0);
    lastReplayTickMs_ = now;
    ReplayState& replay = state();
    if (!replay.active)
        return;

    const Range range{replayFirstMs(), replayLastMs()};
    bool change = false;
    bool anyMoved = false;
    const bool ab = replay.channelMode == QLatin1String("AB");
    for (int channel = 0; channel < 2; ++channel) {
        // In "AB" mode input B follows channel A; B stays as it is.
        if (channel == 1 && ab)
            continue;
        tickChannel(channel, now, dt, range, change, anyMoved);
    }

    // The replay inputs' play state.
    const ReplayChannel& a = replay.channels[0];
    const ReplayChannel& b = ab ? a : replay.channels[1];
    const qint64 length = std::max<qint64>(range.last - range.first, 0);
    for (const auto& [key, ch] : {std::pair<QUuid, const ReplayChannel*>{replay.inputA, &a}, {replay.inputB, &b}}) {
        InputItem* item = context_.mutableInput(key);
        if (!item)
            continue;
        if (item->playing != ch->playing) {
            item->playing = ch->playing;
            change = true;
        }
        // Inputs count from the start of the recording: with a range of 10000 to 70000 and the
        // channel at 25000, duration is 60000 and position 15000. Without a start time both values
        // stay as they were.
        if (range.first > 0) {
            item->duration = length;
            item->position = std::clamp<qint64>(ch->positionMs - range.first, 0, length);
        }
    }

    if (change)
        context_.changed(true);
    else if (anyMoved)
        *moved = true;
}

// Advances one channel by dt: first the running transition, then the position, then the limits of
// the item or of the recorded range. change reports a new state, moved a new position or progress.
void ReplayArea::tickChannel(int channel, qint64 now, qint64 dt, const Range& range, bool& change, bool& moved)
{
    ReplayState& replay = state();
    ReplayChannel& ch = replay.channels[size_t(channel)];
    bool channelMoved = false;

    // The running event transition: its progress and the outgoing picture's
    // position, at the outgoing item's speed.
    if (ch.transitioning) {
        // Left unclamped, so that p >= 1 below can end the transition. A duration under 1 ms
        // counts as over, which also avoids dividing by zero.
        const double p = ch.transitionDurationMs < 1
            ? 1.0
            : double(now - ch.transitionStartMs) / double(ch.transitionDurationMs);
        // queueIndex already names the incoming item, so the outgoing one sits just before it.
        // After a loop back to item 0 there is none before, and the channel's own speed stands in.
        const double outgoing = ch.queueIndex >= 1 && ch.queueIndex <= ch.queue.size()
            ? ch.queue.at(ch.queueIndex - 1).speed
            : ch.speed;
        ch.transitionFromMs += roundMs(double(dt) * outgoing);
        ch.transitionProgress = std::clamp(p, 0.0, 1.0);
        if (p >= 1)
            ch.transitioning = false;
        channelMoved = true;
    }

    const qint64 before = ch.positionMs;
    if (ch.playing) {
        const double v = effectiveSpeed(ch);
        // A position below 1 counts as not set: playing then starts from the newest recorded
        // moment.
        const qint64 base = range.last > 0 && ch.positionMs < 1 ? range.last : ch.positionMs;
        const qint64 stepMs = roundMs(double(dt) * v);
        ch.positionMs = base + (ch.reverse ? -stepMs : stepMs);

        if (onQueueItem(ch)) {
            const ReplayPlayItem item = ch.queue.at(ch.queueIndex);
            const ReplayTransition& event = replay.config.eventTransition;
            // v * d below is the stretch of recording the transition covers. For 500 ms at speed
            // 0.5 with matchSpeed, d is 1000 and v * d is 500, so an item ending at 10000 starts
            // its transition at 9500; without matchSpeed it starts at 9750.
            const int d = matchedDuration(event.durationMs, v, replay.config.matchSpeed);
            const bool hasNext = ch.queueIndex + 1 < ch.queue.size();
            // The last item blends only into a loop; otherwise it runs to its out point and
            // replayFinishQueue takes over.
            const bool mayTransition = (hasNext || replay.loop) && d >= 1 && event.effect != QLatin1String("Cut");
            if (ch.reverse) {
                // Backwards stops at the item's in point and stays on it.
                if (ch.positionMs <= item.inMs) {
                    ch.positionMs = item.inMs;
                    ch.playing = false;
                    change = true;
                }
            } else if (mayTransition && !ch.transitioning && item.outMs - ch.positionMs <= roundMs(v * d)) {
                // The outgoing item reaches its out point as the transition ends.
                ch.transitioning = true;
                // The outgoing camera and position are saved before replayStartItem overwrites
                // them with the incoming item's.
                ch.transitionFromCamera = ch.camera;
                ch.transitionFromMs = ch.positionMs;
                ch.transitionStartMs = now;
                ch.transitionDurationMs = d;
                ch.transitionEffect = event.effect;
                ch.transitionProgress = 0;
                replayStartItem(channel, hasNext ? ch.queueIndex + 1 : 0);
                change = true;
            } else if (ch.positionMs >= item.outMs) {
                // A cut: the overshoot past the out point is dropped.
                if (hasNext)
                    replayStartItem(channel, ch.queueIndex + 1);
                else
                    replayFinishQueue(channel);
                change = true;
            }
        } else if (range.last >= 1) {
            // Free playback is held inside the recorded range. Reaching its end clears fastSpeed
            // in either case, but stops the channel only when nothing is being recorded.
            if (ch.positionMs >= range.last) {
                // While recording a channel at the live point rides it.
                ch.positionMs = range.last;
                ch.fastSpeed = 0;
                if (!replay.recording) {
                    ch.playing = false;
                    change = true;
                }
            } else if (ch.positionMs <= range.first) {
                ch.positionMs = range.first;
                ch.playing = false;
                ch.fastSpeed = 0;
                change = true;
            }
        }
    }

    // A stopped live channel sits on the live point.
    if (!ch.playing && replay.live && !onQueueItem(ch) && range.last >= 1 && channel == currentChannel(replay))
        ch.positionMs = range.last;
    if (channelMoved || ch.positionMs != before)
        moved = true;
}

std::optional<FunctionResult> ReplayArea::playback(const FunctionCall& call, InputItem& item)
{
    if (item.type != InputType::Replay && item.type != InputType::ReplayPreview)
        return std::nullopt;
    return replayInputPlayback(call, item);
}

FunctionResult ReplayArea::replayInputPlayback(const FunctionCall& call, const InputItem& item)
{
    ReplayState& replay = state();
    if (!replay.active)
        return FunctionResult::failure(QStringLiteral("There is no Instant Replay input."));
    const int channel = item.key == replay.inputB ? 1 : 0;
    const QString op = call.function.trimmed().toLower();

    static const std::pair<const char*, const char*> kTransport[] = {
        {"play", "ReplayPlay"}, {"pause", "ReplayPause"}, {"playpause", "ReplayPlayPause"}};
    for (const auto& [media, function] : kTransport) {
        if (op == QLatin1String(media)) {
            // The call runs again as its Replay function with the channel filled in; the copy
            // carries over the other fields, such as the origin.
            FunctionCall copy = call;
            copy.function = QLatin1String(function);
            copy.channel = channel == 1 ? QStringLiteral("B") : QStringLiteral("A");
            return context_.engine().execute(copy);
        }
    }

    // Stays 0 for Restart, which makes it a jump to the start of the recording.
    double ms = 0;
    if (op == QLatin1String("setposition")) {
        if (!parseReplayNumber(call.value, ms) || ms < 0)
            return FunctionResult::failure(QStringLiteral("Value must be a position in milliseconds."));
    } else if (op != QLatin1String("restart")) {
        return FunctionResult::failure(QStringLiteral("Input %1 is a replay channel: use the Replay functions.")
                                           .arg(context_.engine().numberOf(item.key)));
    }
    const qint64 first = replayFirstMs();
    const qint64 last = replayLastMs();
    if (last <= 0)
        return FunctionResult::failure(QStringLiteral("Nothing has been recorded yet."));
    // In doubles first, so that a huge Value lands on last instead of overflowing.
    const double target = double(first) + std::round(ms);
    ReplayChannel& ch = replay.channels[size_t(channel)];
    // With a range of 10000 to 70000, a Value of 5000 lands on 15000 and 900000 on 70000.
    ch.positionMs = target >= double(last) ? last : std::max(first, qint64(target));
    // With live left on, tickChannel would pull a stopped current channel back to the newest
    // moment on the next tick.
    replay.live = false;
    context_.changed(true);
    return FunctionResult::success();
}

} // namespace tolv::replay
