#include "replay/replayarea.h"

#include "api/replayxml.h"
#include "engine/areacontext.h"

namespace tolv::replay {

void ReplayArea::writeState(StatePlace place, const InputItem* item, QString& out) const
{
    if (place == StatePlace::InputChildren && item)
        out += inputReplayXml(context_.engine(), *item);
}

} // namespace tolv::replay
