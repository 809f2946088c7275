// Engine hooks of titles.
// Stand-in until this feature area is built: it registers no functions and
// changes nothing, so calls for the area answer "No suitable Function could be found.".
#include "engine/engine.h"

namespace tolv {

void Engine::registerTitleFunctions() {}

// Title animations, countdowns and slide shows are not built yet: nothing moves.
void Engine::tickTitles(qint64 nowMs, bool& changed)
{
    Q_UNUSED(nowMs);
    Q_UNUSED(changed);
}

// No title template is loaded yet, so no title has an in animation to start.
void Engine::titleOverlayIn(const QUuid& key)
{
    Q_UNUSED(key);
}

// No title plays an out animation of its own yet: the channel goes out with its effect.
bool Engine::titleOverlayOut(int channel)
{
    Q_UNUSED(channel);
    return false;
}

} // namespace tolv
