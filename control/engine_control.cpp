// Engine hooks of control devices and automation.
// Stand-in until this feature area is built: it registers no functions and
// changes nothing, so calls for the area answer "No suitable Function could be found.".
#include "engine/engine.h"

namespace tolv {

void Engine::registerControlFunctions() {}

// Input triggers are not built yet: nothing is ever scheduled, so nothing runs.
void Engine::runDueTriggers() {}

// Triggers are not built yet: there is nothing to schedule.
void Engine::fireTrigger(const QUuid& key, const QString& event)
{
    Q_UNUSED(key);
    Q_UNUSED(event);
}

// No transition triggers and no PTZ cameras yet.
void Engine::controlTransition(const QUuid& from, const QUuid& to)
{
    Q_UNUSED(from);
    Q_UNUSED(to);
}

// No overlay triggers yet.
void Engine::controlOverlays() {}

// No play lists, audio-level triggers or scheduled triggers yet.
void Engine::tickControl(qint64 nowMs)
{
    Q_UNUSED(nowMs);
}

} // namespace tolv
