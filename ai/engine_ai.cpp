// Engine hooks of the AI services and AI camera.
// Stand-in until this feature area is built: it registers no functions and
// changes nothing, so calls for the area answer "No suitable Function could be found.".
#include "engine/engine.h"

namespace tolv {

void Engine::registerAiFunctions() {}

// No AI camera frames inputs yet, so there is no automatic framing to pause.
void Engine::noteAiOverride(const FunctionCall& call, const QUuid& preview, const QUuid& program, bool before)
{
    Q_UNUSED(call);
    Q_UNUSED(preview);
    Q_UNUSED(program);
    Q_UNUSED(before);
}

// No AI camera frames inputs yet: nothing moves.
void Engine::tickAi(qint64 nowMs)
{
    Q_UNUSED(nowMs);
}

} // namespace tolv
