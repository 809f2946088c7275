#include "media/startup_media.h"


namespace tolv::media {

Recorder::Recorder(Engine&, RenderEngine&, AudioEngine&, const Settings&, QObject* parent) : QObject(parent) {}

Recorder::~Recorder() = default;

OutputManager::OutputManager(Engine&, RenderEngine&, AudioEngine&, OutputFrames&, QObject* parent)
    : QObject(parent)
{
}

OutputManager::~OutputManager() = default;

RecordingRouter::RecordingRouter(Engine&, Recorder&, OutputManager&) {}

} // namespace tolv::media

#include "moc_startup_media.cpp"
