#include "media/startup_media.h"

namespace tolv::media {

OutputManager::OutputManager(Engine&, RenderEngine&, AudioEngine&, OutputFrames&, QObject* parent)
    : QObject(parent)
{
}

OutputManager::~OutputManager() = default;

RecordingRouter::RecordingRouter(Engine&, Recorder&, OutputManager&) {}

} // namespace tolv::media

#include "moc_startup_media.cpp"
