// Placeholder inputs of a new production. A new production is not built yet,
// so the engine never holds placeholders and these only keep the dispatch
// bookkeeping in place.
#include "engine/engine.h"

namespace tolv {

void Engine::adoptPlaceholder(const QUuid& added)
{
    Q_UNUSED(added);
    placeholders_.clear();
}

void Engine::notePlaceholderTouched(const FunctionCall& call)
{
    Q_UNUSED(call);
}

} // namespace tolv
