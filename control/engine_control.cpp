// Engine hooks of control devices and automation.
// Stand-in until this feature area is built: it registers no functions and
// changes nothing, so calls for the area answer "No suitable Function could be found.".
#include "engine/engine.h"

namespace tolv {

void Engine::registerControlFunctions() {}

// Input triggers are not built yet: nothing is ever scheduled, so nothing runs.
void Engine::runDueTriggers() {}
} // namespace tolv
