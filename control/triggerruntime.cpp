#include "control/triggerruntime.h"

#include "control/playlists.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/switcherstate.h"

#include <algorithm>

namespace tolv::control {

namespace {

static_assert(kOverlayChannels == 16);

const QString& transitionIn()
{
    static const QString name = QStringLiteral("OnTransitionIn");
    return name;
}

const QString& transitionOut()
{
    static const QString name = QStringLiteral("OnTransitionOut");
    return name;
}

bool isPlaybackEvent(const QString& event)
{
    return event == QLatin1String("OnPlaybackTime") || event == QLatin1String("OnPlaybackRemaining");
}

// The meter events in threshold order, with the linear level each reaches
// (10^(dB/20)) and the level 3 dB lower below which it is armed again.
struct MeterThreshold {
    const char* event;
    double reach;
    double rearm;
};
constexpr std::array<MeterThreshold, 3> kMeters{{
    {"OnAudioMeterDB6", 0.501187, 0.501187 * 0.7071},
    {"OnAudioMeterDB12", 0.251189, 0.251189 * 0.7071},
    {"OnAudioMeterDB18", 0.125893, 0.125893 * 0.7071},
}};

bool isMeterEvent(const QString& event)
{
    return std::any_of(kMeters.begin(), kMeters.end(),
                       [&event](const MeterThreshold& m) { return event == QLatin1String(m.event); });
}

} // namespace

void TriggerRuntime::queue(const QUuid& input, const QString& event, const InputTrigger& trigger, qint64 nowMs)
{
    DueTrigger entry;
    entry.due = nowMs + std::clamp(trigger.delay, 0, kMaxDelayMs);
    entry.inputKey = input;
    entry.firedEvent = event;
    entry.trigger = trigger;
    const auto at = std::upper_bound(due_.begin(), due_.end(), entry.due,
                                     [](qint64 due, const DueTrigger& e) { return due < e.due; });
    due_.insert(at, std::move(entry));
}

void TriggerRuntime::fireTrigger(const QUuid& input, const QString& event)
{
    const InputItem* item = context_.input(input);
    if (!item || item->triggers.isEmpty())
        return;
    const QString name = triggers::canonical(event);
    if (name.isEmpty())
        return;
    const qint64 now = context_.now();
    // A copy: queueing never changes the list, but keep the walk independent of it.
    const QList<InputTrigger> list = item->triggers;
    for (const InputTrigger& trigger : list) {
        if (trigger.enabled && trigger.event == name)
            queue(input, name, trigger, now);
    }
}

void TriggerRuntime::controlTransition(const QUuid& outgoing, const QUuid& incoming)
{
    if (outgoing == incoming)
        return;
    if (!outgoing.isNull())
        fireTrigger(outgoing, transitionOut());
    if (!incoming.isNull()) {
        fireTrigger(incoming, transitionIn());
        // A virtual input that went through preview moved its camera there.
        if (incoming != ptzPreviewKey_)
            movePtzVirtual(incoming);
    }
}

void TriggerRuntime::controlOverlays()
{
    const SwitcherState& s = context_.state();
    for (int i = 0; i < kOverlayChannels; ++i) {
        const OverlayChannel& channel = s.overlays[std::size_t(i)];
        const QUuid onAir = channel.state == OverlayChannel::On && channel.anim != OverlayAnim::Out ? channel.key
                                                                                                     : QUuid();
        QUuid& seen = overlayOnAir_[std::size_t(i)];
        if (onAir == seen)
            continue;
        const QUuid old = seen;
        seen = onAir;
        if (!old.isNull())
            fireTrigger(old, QStringLiteral("OnOverlayOut"));
        if (!onAir.isNull())
            fireTrigger(onAir, QStringLiteral("OnOverlayIn"));
    }
}

void TriggerRuntime::runDueTriggers()
{
    if (depth_ > 0 || due_.isEmpty())
        return;
    ++depth_;
    for (int n = 0; n < kPassLimit && !due_.isEmpty(); ++n) {
        if (due_.constFirst().due > context_.now())
            break;
        const DueTrigger entry = due_.takeFirst();
        const InputItem* input = context_.input(entry.inputKey);
        if (!input)
            continue;

        const InputTrigger& t = entry.trigger;
        FunctionCall call;
        // A trigger a caller on the network without the password set, or
        // brought in a preset, and every trigger of a held input, call in
        // that caller's name.
        call.untrustedPeer = t.fromNetwork || input->elsewhereOnly;
        call.function = t.function;
        call.input = t.input;
        call.value = t.value;
        call.duration = QString::number(t.duration);
        if (t.mix >= 2)
            call.mix = QString::number(t.mix - 1);
        call.origin = Origin::Automatic;

        FunctionResult result;
        const FunctionEntry* function = context_.engine().findRegistryEntry(t.function.trimmed().toLower());
        if ((entry.firedEvent == transitionIn() || entry.firedEvent == transitionOut()) && function
            && function->transition) {
            result = FunctionResult::failure(
                QStringLiteral("Transition functions are ignored in %1 triggers.").arg(entry.firedEvent));
        } else {
            result = context_.dispatch(call);
        }
        if (executed_)
            executed_(entry.inputKey, entry.firedEvent, call, result);
    }
    --depth_;
}

void TriggerRuntime::movePtzVirtual(const QUuid& key)
{
    ControlDevices* devices = context_.engine().controlDevices();
    const InputItem* item = context_.input(key);
    if (!devices || !item || item->ptzVirtualOf.isNull())
        return;
    // Its failures (no stored position, say) are reported only to a function that asks for the move.
    devices->ptzMoveTo(item->ptzVirtualOf, item->ptzPosition);
}

void TriggerRuntime::tickControl(qint64 now)
{
    runDueTriggers();
    tickPlayList(context_, now);

    const QUuid preview = context_.state().preview;
    if (preview != ptzPreviewKey_) {
        ptzPreviewKey_ = preview;
        movePtzVirtual(preview);
    }

    for (const InputItem& item : context_.state().inputs) {
        bool playback = false;
        bool meters = false;
        for (const InputTrigger& trigger : item.triggers) {
            if (!trigger.enabled)
                continue;
            playback = playback || isPlaybackEvent(trigger.event);
            meters = meters || isMeterEvent(trigger.event);
        }
        if (!playback && !meters)
            continue;
        InputState& state = inputStates_[item.key];

        if (playback) {
            const qint64 pos = item.position;
            const qint64 last = state.lastPosition;
            const qint64 len = item.duration;
            // Only playback that moved forward by less than a second: a seek fires nothing.
            if (item.playing && last >= 0 && last < pos && pos - last < 1000) {
                for (const InputTrigger& trigger : item.triggers) {
                    if (!trigger.enabled)
                        continue;
                    if (trigger.event == QLatin1String("OnPlaybackTime")) {
                        if (last < trigger.time && trigger.time <= pos)
                            queue(item.key, trigger.event, trigger, now);
                    } else if (trigger.event == QLatin1String("OnPlaybackRemaining")) {
                        if (!item.loop && len > 0 && trigger.time < len - last && len - pos <= trigger.time)
                            queue(item.key, trigger.event, trigger, now);
                    }
                }
            }
            state.lastPosition = pos;
        }

        if (meters) {
            const double level = std::max(item.meterF1, item.meterF2);
            for (std::size_t m = 0; m < kMeters.size(); ++m) {
                bool& armed = state.meterArmed[m];
                if (armed && level >= kMeters[m].reach) {
                    armed = false;
                    const qint64 at = context_.now();
                    for (const InputTrigger& trigger : item.triggers) {
                        if (trigger.enabled && trigger.event == QLatin1String(kMeters[m].event))
                            queue(item.key, trigger.event, trigger, at);
                    }
                } else if (!armed && level < kMeters[m].rearm) {
                    armed = true;
                }
            }
        }
    }

    runDueTriggers();
}

void TriggerRuntime::reset()
{
    due_.clear();
    overlayOnAir_.fill(QUuid());
}

} // namespace tolv::control
