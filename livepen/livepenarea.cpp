#include "livepen/livepenarea.h"

#include "engine/engine.h"

namespace tolv::livepen {

Runtime* runtimeOf(const Engine& engine)
{
    LivePenArea* area = engine.area<LivePenArea>();
    return area ? &area->runtime() : nullptr;
}

} // namespace tolv::livepen
