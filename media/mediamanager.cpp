#include "media/mediamanager.h"

#include "audio/audioengine.h"
#include "audio/mixerparams.h"
#include "engine/engine.h"
#include "media/devices.h"

namespace tolv::media {

namespace {

// Meters reach the engine on every third frame (20 a second at 59.94).
constexpr quint64 kMeterFrames = 3;

} // namespace

MediaManager::MediaManager(Engine& engine, MediaCache&, AudioEngine& audio, const Settings& settings, QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , audio_(audio)
    , ftbIncludesAudio_(settings.audio.ftbIncludesAudio)
{
    connect(&engine_, &Engine::settingsChanged, this, &MediaManager::settingsChanged);
    applyOutputRouting();
    applyGapHandling();
}

MediaManager::~MediaManager() = default;

void MediaManager::settingsChanged()
{
    ftbIncludesAudio_ = engine_.settings().audio.ftbIncludesAudio;
    applyOutputRouting();
    applyGapHandling();
}

void MediaManager::applyOutputRouting()
{
    const audio::OutputRouting routing = audio::routingFromSettings(engine_.settings());
    if (routingApplied_ && routing == appliedRouting_)
        return;
    appliedRouting_ = routing;
    routingApplied_ = true;
    audio_.setOutputRouting(routing);
}

void MediaManager::applyGapHandling()
{
    audio_.mixer().setResample(
        engine_.settings().audio.gapHandling.compare(QLatin1String("Resample"), Qt::CaseInsensitive) == 0);
}

void MediaManager::onFrame()
{
    const SwitcherState& state = engine_.state();
    const Settings& settings = engine_.settings();
    audio::AudioMixer& mixer = audio_.mixer();
    mixer.setParams(audio::mixParams(state, settings), audio::masterParams(state, ftbIncludesAudio_));
    mixer.setBusParams(audio::busParams(state, settings), audio::headphonesParams(state, settings));
    if (++frameCounter_ % kMeterFrames == 0)
        engine_.updateAudioMeters(mixer.meterSnapshot());
}

bool MediaManager::resolveDevice(int kind, const QString& text, QString* deviceId, QString* deviceName, QString* error)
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

} // namespace tolv::media

#include "moc_mediamanager.cpp"
