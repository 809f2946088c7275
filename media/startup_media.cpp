#include "media/startup_media.h"

#include "engine/model/inputitem.h"
#include "media/devices.h"

#include <QMutex>
#include <atomic>
#include <cstdio>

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

namespace {
std::atomic<bool> g_shuttingDown{false};
QMutex g_reasonMutex;
QString g_unavailable; // guarded by g_reasonMutex
} // namespace

int LibavOutput::probeMain()
{
    std::fputs("ok\n", stdout);
    std::fflush(stdout);
    return 0;
}

void LibavOutput::warmUp()
{
    if (!g_shuttingDown.load(std::memory_order_acquire))
        return;
    QMutexLocker lock(&g_reasonMutex);
    g_unavailable = QStringLiteral("shutting down");
}

void LibavOutput::shutdown(int)
{
    g_shuttingDown.store(true, std::memory_order_release);
}

bool LibavOutput::shuttingDown()
{
    return g_shuttingDown.load(std::memory_order_acquire);
}

QString LibavOutput::unavailableReason()
{
    QMutexLocker lock(&g_reasonMutex);
    return g_unavailable;
}

} // namespace tolv::media

#include "moc_startup_media.cpp"
