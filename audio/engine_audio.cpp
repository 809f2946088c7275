// Engine hooks of the audio engine and mixer.
// Stand-in until this feature area is built: it registers no functions and
// changes nothing, so calls for the area answer "No suitable Function could be found.".
#include "engine/engine.h"

namespace tolv {

void Engine::registerAudioFunctions() {}
void Engine::registerAudio2Functions() {}
void Engine::registerAiAudioFunctions() {}

// The seven audio buses are not built yet: no bus fade to advance.
void Engine::tickAudio(qint64 nowMs, bool& moved)
{
    Q_UNUSED(nowMs);
    Q_UNUSED(moved);
}

// The audio defaults of a new input. No audio bus exists yet, so every new
// input feeds the master.
void Engine::applyNewInputAudioDefaults(InputItem& item)
{
    item.sendToMaster = true;
    item.audio.delayMs = qBound(0, settings_.audio.defaultDelayMs, 2000);
    item.audio.soloPFL = settings_.audio.defaultSoloPFL;
    item.audio.metersPreFader = settings_.audio.defaultMetersPreFader;
}

} // namespace tolv
