#include "media/startup_media.h"


namespace tolv::media {

InputSourceManager::InputSourceManager(Engine&, MediaCache&, AudioEngine&, RenderEngine&, const Settings&,
                                       QObject* parent)
    : QObject(parent)
{
}

InputSourceManager::~InputSourceManager() = default;

Recorder::Recorder(Engine&, RenderEngine&, AudioEngine&, const Settings&, QObject* parent) : QObject(parent) {}

Recorder::~Recorder() = default;

RecordingRouter::RecordingRouter(Engine&, Recorder&, OutputManager&) {}

} // namespace tolv::media

#include "moc_startup_media.cpp"
