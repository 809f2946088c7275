// The switcher's core functions and the register methods of the engine's own
// function groups (media, preset and shell functions).
#include "engine/engine.h"

namespace tolv {

void Engine::registerCoreFunctions() {}
void Engine::registerDynamicSlotFunctions() {}
void Engine::registerMediaFunctions() {}
void Engine::registerPresetFunctions() {}
void Engine::registerShellFunctions() {}

} // namespace tolv
