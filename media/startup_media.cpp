#include "media/startup_media.h"

#include <QMutex>
#include <atomic>
#include <cstdio>

namespace tolv::media {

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
