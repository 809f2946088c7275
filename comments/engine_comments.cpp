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

// No YouTube players yet: no play or seek rules to apply.
void Engine::tickYouTube() {}

// The overlay status of the state document is not built yet.
void Engine::tickOverlayStatus() {}

// No input can show another input's picture yet (layers are not drawn).
bool Engine::youtubeShownByOthers(const QUuid& key) const
{
    Q_UNUSED(key);
    return false;
}

bool Engine::youtubePictureOnAir(const QUuid& key) const
{
    return inputOnAir(state_, key) || youtubeShownByOthers(key);
}

// Comment inputs are not built yet: the kind is not taken.
bool Engine::addInputComments(const QString& kind, const QString& fields, InputItem& item, QString& error)
{
    Q_UNUSED(kind);
    Q_UNUSED(fields);
    Q_UNUSED(item);
    Q_UNUSED(error);
    return false;
}

} // namespace tolv
