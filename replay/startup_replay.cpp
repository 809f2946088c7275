/*
 * Passes the parent to QObject and leaves the five service references unnamed, so none of them is
 * kept.
 */
#include "replay/startup_replay.h"

namespace tolv::replay {

ReplayManager::ReplayManager(Engine&, RenderEngine&, MediaCache&, OutputFrames&, media::AudioEngine&,
                             QObject* parent)
    : QObject(parent)
{
}

ReplayManager::~ReplayManager() = default;

} // namespace tolv::replay

#include "moc_startup_replay.cpp"
