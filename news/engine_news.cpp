// Engine hooks of news production, quote cards and the news bar.
// Stand-in until this feature area is built: it registers no functions and
// changes nothing, so calls for the area answer "No suitable Function could be found.".
#include "engine/engine.h"

namespace tolv {

void Engine::registerNewsFunctions() {}
void Engine::registerLayoutFunctions() {}
void Engine::registerNewsGfxFunctions() {}
void Engine::registerQuoteCardFunctions() {}
void Engine::registerQuoteLibraryFunctions() {}

// Quote cards and news bars have no runtime yet: nothing moves.
void Engine::tickNewsGfx(qint64 nowMs)
{
    Q_UNUSED(nowMs);
}

// On-air news regions are not built yet: nothing moves.
void Engine::tickNews(qint64 nowMs, bool& changed)
{
    Q_UNUSED(nowMs);
    Q_UNUSED(changed);
}

// Multi-box layouts are not animated yet: nothing moves.
void Engine::tickLayout(qint64 nowMs, bool& changed)
{
    Q_UNUSED(nowMs);
    Q_UNUSED(changed);
}

// Quote card settings hold no underlay yet.
QUuid Engine::quoteUnderlay(const QUuid& key, const news::QuoteSettings* settings) const
{
    Q_UNUSED(key);
    Q_UNUSED(settings);
    return QUuid();
}

// News, layout guides and staged quotes do not reach the scenes yet.
void Engine::addNewsToScene(Scene& scene, bool programme) const
{
    Q_UNUSED(scene);
    Q_UNUSED(programme);
}
void Engine::addLayoutGuides(Scene& scene) const { Q_UNUSED(scene); }
void Engine::addLayoutToScene(Scene& scene) const { Q_UNUSED(scene); }

// Inputs carry no news source masks yet.
void Engine::addNewsMasks(const InputItem& item, InputLook& look) const
{
    Q_UNUSED(item);
    Q_UNUSED(look);
}
void Engine::substituteStagedQuotes(Scene& scene) const { Q_UNUSED(scene); }
void Engine::addNewsStagedToScene(Scene& scene) const { Q_UNUSED(scene); }

} // namespace tolv
