// Stingers: a programme transition whose cut is hidden behind a clip played
// in one of the overlay channels 9 to 16 (stinger 1 to 8). The transition
// runs for the stinger's cut point, the clip goes on air at once, and the
// video area's frame tick takes the channel off at the stinger's end time.
// The transition buttons whose effect is a stinger run the stinger itself.
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/effects.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "video/functions/videofunctions.h"

#include <algorithm>

namespace tolv::video {

namespace {

// Shortest time a stinger stays on air when nothing else sets its end.
constexpr qint64 kMinStingerMs = 1000;

FunctionResult runStinger(AreaContext& context, StingerEndTimes& endTimes, int m, const FunctionCall& call)
{
    Engine& engine = context.engine();
    const QString name = QStringLiteral("Stinger%1").arg(m);
    const int channel = kSwitchedOverlays + m - 1; // index of overlay channel m + 8
    const OverlaySettings settings = context.state().overlaySettings[std::size_t(channel)];
    const QUuid stingerKey = settings.stingerInput;

    // Without a stinger input it is an ordinary transition under the stinger's name.
    if (!context.input(stingerKey))
        return engine.requestTransition(call, name, settings.effectDuration, name, 0);
    // A running transition queues the call or is hurried along; the channel stays.
    if (context.state().transition.running)
        return engine.requestTransition(call, name, settings.stingerCutPoint, name, 0);

    const int cut = std::max(settings.stingerCutPoint, 0);
    const FunctionResult result = engine.requestTransition(call, name, cut, name, 0);
    if (!result.ok)
        return result;

    const qint64 now = context.now();
    OverlayChannel& ch = context.mutableState().overlays[std::size_t(channel)];
    ch.key = stingerKey;
    ch.state = OverlayChannel::On;
    ch.anim = OverlayAnim::None;
    ch.progress = 1.0;
    ch.lastKey = stingerKey;
    ch.onAirSinceMs = now;

    qint64 shown = settings.autoOff;
    if (InputItem* stinger = context.mutableInput(stingerKey); stinger && isPlayableType(stinger->type)) {
        engine.seek(*stinger, 0);
        engine.play(*stinger);
        if (shown <= 0)
            shown = stinger->duration;
    }
    endTimes[std::size_t(m - 1)] = shown >= 1 ? now + shown : now + std::max(2 * qint64(cut), kMinStingerMs);
    context.changed(true);
    return result;
}

} // namespace

void registerStingerFunctions(FunctionTable& table, AreaContext& context, StingerEndTimes& endTimes)
{
    AreaContext* c = &context;
    StingerEndTimes* ends = &endTimes;
    for (int m = 1; m <= int(endTimes.size()); ++m) {
        const QString name = QStringLiteral("Stinger%1").arg(m);
        // Takes the place of a stinger function registered before, if any.
        const FunctionTable::Registration registration
            = table.find(name.toLower()) ? FunctionTable::Replaces : FunctionTable::New;
        table.add(
            FunctionGroup::Video, name,
            [c, ends, m](const FunctionCall& call) { return runStinger(*c, *ends, m, call); }, true, registration);
    }
}

void wrapTransitionButtons(FunctionTable& table, AreaContext& context)
{
    AreaContext* c = &context;
    for (int n = 1; n <= kTransitionButtons; ++n) {
        const QString name = QStringLiteral("Transition%1").arg(n);
        const FunctionEntry* entry = table.find(name.toLower());
        if (!entry)
            continue;
        table.add(
            FunctionGroup::Video, name,
            [c, n, earlier = entry->handler](const FunctionCall& call) {
                // The button's effect as it is when the call runs.
                const QString effect = c->state().transitionButtons[std::size_t(n - 1)].effect;
                if (effects::isStinger(effect)) {
                    if (const FunctionEntry* stinger = c->engine().findRegistryEntry(effect.toLower())) {
                        const FunctionHandler handler = stinger->handler;
                        return handler(call);
                    }
                }
                return earlier(call);
            },
            true, FunctionTable::Replaces);
    }
}

} // namespace tolv::video
