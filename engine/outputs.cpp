// The outputs' status as the engine keeps it for windows and the state document.
#include "engine/engine.h"

namespace tolv {

void Engine::setStreamStatus(int slot, StreamStatus status, const QString& message)
{
    if (state_.outputs.setStreamStatus(slot, status, message, clock_->now())) {
        changed(true);
        emit outputsChanged();
    }
}

void Engine::setRazuzOvurovStatus(bool on)
{
    if (state_.outputs.setRazuzOvurovStatus(on, clock_->now())) {
        changed(true);
        emit outputsChanged();
    }
}

void Engine::setSrtOutputStatus(int index, bool on, const QString& message)
{
    if (state_.outputs.setSrtOutputStatus(index, on, message)) {
        changed(true);
        emit outputsChanged();
    }
}

void Engine::setExternalStatus(bool on)
{
    if (state_.outputs.setExternalStatus(on)) {
        changed(true);
        emit outputsChanged();
    }
}

void Engine::setRecording2Status(bool on, const QString& path)
{
    state_.outputs.setRecording2Status(on, path);
    changed(true);
}

void Engine::syncFullscreenSource()
{
    // The caller signals the change together with its own.
    state_.fullscreenSource = state_.outputs.fullscreenSource();
}

void Engine::setOutputConfig(const OutputConfig& config)
{
    if (settings_.outputs.config == config)
        return;
    settings_.outputs.config = config;
    emit outputsChanged();
}

} // namespace tolv
