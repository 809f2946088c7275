// Engine hooks of live chat comments and YouTube players.
// Stand-in until this feature area is built: it registers no functions and
// changes nothing, so calls for the area answer "No suitable Function could be found.".
#include "engine/engine.h"

namespace tolv {

void Engine::registerCommentFunctions() {}
void Engine::registerYouTubeFunctions() {}

// No YouTube input can be under direct control yet, so nothing is refused.
QString Engine::youtubeDirectRefusal(const FunctionCall& call) const
{
    Q_UNUSED(call);
    return QString();
}
} // namespace tolv
