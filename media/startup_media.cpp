#include "media/startup_media.h"

#include "engine/model/inputitem.h"
#include "media/devices.h"

namespace tolv::media {

MediaManager::MediaManager(Engine&, MediaCache&, AudioEngine&, const Settings&, QObject* parent)
    : QObject(parent)
{
}

MediaManager::~MediaManager() = default;

bool MediaManager::resolveDevice(int kind, const QString& text, QString* deviceId, QString* deviceName,
                                 QString* error)
{
    QByteArray id;
    QString name;
    if (kind == int(InputType::Camera)) {
        const QCameraDevice camera = findCamera(text);
        id = camera.id();
        name = camera.description();
    } else {
        const QAudioDevice audio = findAudioInput(text);
        id = audio.id();
        name = audio.description();
    }
    if (id.isEmpty()) {
        if (error)
            *error = kind == int(InputType::Camera) ? QStringLiteral("Camera not found: %1").arg(text)
                                                    : QStringLiteral("Audio device not found: %1").arg(text);
        return false;
    }
    if (deviceId)
        *deviceId = QString::fromUtf8(id);
    if (deviceName)
        *deviceName = name;
    return true;
}

InputSourceManager::InputSourceManager(Engine&, MediaCache&, AudioEngine&, RenderEngine&, const Settings&,
                                       QObject* parent)
    : QObject(parent)
{
}

InputSourceManager::~InputSourceManager() = default;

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
