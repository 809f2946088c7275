// Engine hooks of input video processing.
// Stand-in until Mix inputs are built: no Mix input exists, so a call aimed at
// one is refused with the messages callers will see later too.
#include "engine/engine.h"

namespace tolv {

void Engine::registerVideoFunctions() {}

FunctionResult Engine::executeMix(const FunctionCall& call)
{
    const QString mix = call.mix.trimmed();
    bool ok = false;
    const int n = mix.toInt(&ok);
    if (!ok || n < 1 || n > 15)
        return FunctionResult::failure(QStringLiteral("Mix must be 0 (main) or the number of a Mix input (1-15)."));
    return FunctionResult::failure(QStringLiteral("Mix %1 not found.").arg(mix));
}

// Layer animations are not built yet: nothing moves.
void Engine::tickVideo(qint64 nowMs, bool& changed)
{
    Q_UNUSED(nowMs);
    Q_UNUSED(changed);
}

// Input looks do not reach the scenes yet: the scene stays as the engine built it.
void Engine::addVideoToScene(Scene& scene) const { Q_UNUSED(scene); }

} // namespace tolv
