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
} // namespace tolv
