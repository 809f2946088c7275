// Engine hooks of titles.
// Stand-in until this feature area is built: it registers no functions and
// changes nothing, so calls for the area answer "No suitable Function could be found.".
#include "engine/engine.h"

namespace tolv {

void Engine::registerTitleFunctions() {}
} // namespace tolv
