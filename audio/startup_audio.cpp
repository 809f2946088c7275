/*
 * Stores the device text given to start, which outputDevice returns; a later start replaces it.
 */
#include "audio/startup_audio.h"

namespace tolv {

namespace media {

AudioEngine::AudioEngine(QObject* parent) : QObject(parent) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::start(const QString& outputDevice)
{
    outputDevice_ = outputDevice;
}

} // namespace media
} // namespace tolv

#include "moc_startup_audio.cpp"
