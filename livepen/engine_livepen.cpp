// Engine hooks of the live pen.
// Stand-in until this feature area is built: it registers no functions and
// changes nothing, so calls for the area answer "No suitable Function could be found.".
#include "engine/engine.h"

namespace tolv {

void Engine::registerLivePenFunctions() {}

// Drawings do not reach the scenes yet.
void Engine::addLivePenToScene(Scene& scene) const { Q_UNUSED(scene); }
} // namespace tolv
