// The switcher's core functions and the register methods of the engine's own
// function groups (media, preset and shell functions).
#include "engine/engine.h"

namespace tolv {

// The core functions in their fixed order: preview and programme selection,
// transitions, fader, fade to black, full screen, transition buttons,
// overlays, snapshots, then adding and removing inputs, then the input list.
void Engine::registerCoreFunctions()
{
    registerAddRemoveFunctions();  // AddInput, RemoveInput, Undo
}

void Engine::registerDynamicSlotFunctions() {}
void Engine::registerMediaFunctions() {}
void Engine::registerPresetFunctions() {}
void Engine::registerShellFunctions() {}

} // namespace tolv
