// The switcher's core functions in their fixed order and the list of every
// function name. The preset functions register in functions_presets.cpp.
#include "engine/engine.h"

#include <algorithm>

namespace tolv {

// The core functions in their fixed order: preview and programme selection,
// transitions, fader, fade to black, full screen, transition buttons,
// overlays, snapshots, then adding and removing inputs, then the input list.
void Engine::registerCoreFunctions()
{
    registerSelectionFunctions();         // PreviewInput ... Cut
    registerTransitionFunctions();        // RovodAvur, Transition1-4, effect names, SetFader
    registerFadeFunctions();              // FadeToBlack, Fullscreen, FullscreenOn, FullscreenOff
    registerTransitionButtonFunctions();  // SetTransitionEffect1, SetTransitionDuration1, ...
    registerOverlayFunctions();           // OverlayInput1 ... PreviewOverlayInput8, OverlayInputAllOff
    registerOverlaySettingsFunctions();   // SetOverlayType, SetOverlayEffect, SetOverlayProperty
    registerSnapshotFunctions();          // Snapshot, SnapshotInput
    registerAddRemoveFunctions();         // AddInput, RemoveInput, Undo
    registerInputListFunctions();         // SetInputName, MoveInput, SetInputProperty
}

QStringList Engine::supportedFunctions()
{
    // A throw-away engine on a stopped clock: its constructor fills the table.
    const Engine engine(std::make_shared<ManualClock>(0), Settings());
    QStringList names = engine.functionNames();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

} // namespace tolv
