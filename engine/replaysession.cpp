/*
 * Finds the replay session by asking the engine for the area of that type.
 */
#include "engine/replaysession.h"

#include "engine/area.h"
#include "engine/engine.h"

namespace tolv {

ReplaySession* replaySession(const Engine& engine)
{
    return engine.area<ReplaySession>();
}

} // namespace tolv
