// Engine hooks of the replay engine.
// Stand-in until this feature area is built: it registers no functions and
// changes nothing, so calls for the area answer "No suitable Function could be found.".
#include "engine/engine.h"

namespace tolv {

void Engine::registerReplayFunctions() {}

// No replay channel plays yet: nothing moves.
void Engine::tickReplay(qint64 nowMs, bool& changed)
{
    Q_UNUSED(nowMs);
    Q_UNUSED(changed);
}

// The replay engine is not built yet: an instant-replay input cannot be added.
FunctionResult Engine::addReplayInput(const QString& fields)
{
    Q_UNUSED(fields);
    return FunctionResult::failure(QStringLiteral("Input type not supported yet: %1").arg(QStringLiteral("Replay")));
}

// No replay session can be open, so no input belongs to its pair.
bool Engine::isReplayPairInput(const QUuid& key) const
{
    Q_UNUSED(key);
    return false;
}

FunctionResult Engine::removeReplayPair()
{
    return FunctionResult::failure(QStringLiteral("There is no Instant Replay input."));
}

// No instant replay input can exist yet (the replay engine is not built), so
// a transport call on a replay channel has nothing to drive.
FunctionResult Engine::replayInputPlayback(const FunctionCall& call, InputItem& item)
{
    Q_UNUSED(call);
    Q_UNUSED(item);
    return FunctionResult::failure(QStringLiteral("There is no Instant Replay input."));
}

} // namespace tolv
