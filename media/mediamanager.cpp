/*
 * Keeps sources for the engine's file, camera and audio inputs and feeds the audio mixer from the
 * engine's state. Engine signals drive it: a changed input list runs sync, which creates, replaces
 * and deletes sources; a state change runs apply, which hands the sources their items; a seek
 * request goes to the source under its key. The signature stored on a source as a property decides
 * whether sync may keep it. onFrame works the mixer's parameters out anew on every call, and
 * resolveDevice uses no state of the manager.
 */
#include "media/mediamanager.h"

#include "audio/audioengine.h"
#include "audio/mixerparams.h"
#include "engine/engine.h"
#include "extras/deviceids.h"
#include "extras/sourcesignature.h"
#include "media/audiodevicesource.h"
#include "media/camerasource.h"
#include "media/devices.h"
#include "media/filesource.h"

#include <QSet>

namespace tolv::media {

namespace {

// Meters reach the engine on every third frame (20 a second at 59.94).
constexpr quint64 kMeterFrames = 3;

// The dynamic property that carries a source's signature.
constexpr const char* kSignature = "tolvSource";

// Inputs that get a source here: files and cameras, but not a PTZ virtual
// input, which shows its camera's pictures.
bool servedHere(const InputItem& item)
{
    if (!item.ptzVirtualOf.isNull())
        return false;
    return item.type == InputType::Video || item.type == InputType::Camera || item.type == InputType::AudioInput;
}

} // namespace

MediaManager::MediaManager(Engine& engine, MediaCache& cache, AudioEngine& audio, const Settings& settings,
                           QObject* parent)
    : MediaManager(engine, cache, audio, settings, nullptr, parent)
{
}

MediaManager::MediaManager(Engine& engine, MediaCache& cache, AudioEngine& audio, const Settings& settings,
                           std::shared_ptr<PlayClock> playClock, QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , audio_(audio)
    , context_{&engine, &cache, &audio.mixer(), settings.display.outputSize}
    , playClock_(std::move(playClock))
    , ftbIncludesAudio_(settings.audio.ftbIncludesAudio)
{
    connect(&engine_, &Engine::inputsChanged, this, &MediaManager::sync);
    connect(&engine_, &Engine::stateChanged, this, &MediaManager::apply);
    connect(&engine_, &Engine::settingsChanged, this, &MediaManager::settingsChanged);
    connect(&engine_, &Engine::mediaSeekRequested, this, &MediaManager::seek);
    // The engine may already hold inputs, and its settings are in force without a signal, so the
    // first round is run by hand.
    sync();
    applyOutputRouting();
    applyGapHandling();
}

MediaManager::~MediaManager()
{
    // The map is emptied first, so a lookup made while a source is being deleted finds nothing
    // instead of a dying object. The sources are also children of the manager; deleting them here
    // ends them while the manager's members still exist.
    const QList<MediaSource*> sources = sources_.values();
    sources_.clear();
    qDeleteAll(sources);
}

void MediaManager::sync()
{
    QSet<QUuid> seen;
    for (const InputItem& item : engine_.state().inputs) {
        if (!servedHere(item))
            continue;
        seen.insert(item.key);
        const QString signature = extras::sourceSignature(item);
        if (MediaSource* existing = sources_.value(item.key)) {
            // With an unchanged signature the source lives on; whatever else changed in the item
            // reaches it through apply.
            if (existing->property(kSignature).toString() == signature)
                continue;
            // The old source lets go of its device before the new one opens it.
            sources_.remove(item.key);
            delete existing;
        }
        MediaSource* source = create(item);
        if (!source)
            continue;
        source->setProperty(kSignature, signature);
        sources_.insert(item.key, source);
    }
    // What was not seen above has lost its input, or its input is no longer served here, for
    // example after becoming a PTZ virtual one. The entry leaves the map before its source is
    // deleted, and erase yields the next position, so the loop does not step on a removed entry.
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (seen.contains(it.key())) {
            ++it;
            continue;
        }
        MediaSource* gone = it.value();
        it = sources_.erase(it);
        delete gone;
    }
}

MediaSource* MediaManager::create(const InputItem& item)
{
    switch (item.type) {
    case InputType::Video:
        return new FileSource(item, context_, playClock_, this);
    case InputType::Camera:
        return new CameraSource(item, context_, this);
    case InputType::AudioInput:
        if (extras::isLoopbackDevice(item.deviceId))
            return createLoopbackSource(item, context_, this);
        return new AudioDeviceSource(item, context_, this);
    default:
        return nullptr;
    }
}

void MediaManager::apply()
{
    // A source's apply may change the engine's state and so call here again:
    // walk a copy of the keys and look each source up anew.
    const QList<QUuid> keys = sources_.keys();
    for (const QUuid& key : keys) {
        MediaSource* source = sources_.value(key);
        const InputItem* item = engine_.input(key);
        if (source && item)
            source->apply(*item);
    }
}

void MediaManager::seek(const QUuid& key, qint64 ms)
{
    if (MediaSource* source = sources_.value(key))
        source->seek(ms);
}

void MediaManager::settingsChanged()
{
    // onFrame reads this copy, so it must be renewed here for a changed setting to reach the
    // master's parameters.
    ftbIncludesAudio_ = engine_.settings().audio.ftbIncludesAudio;
    applyOutputRouting();
    applyGapHandling();
}

void MediaManager::applyOutputRouting()
{
    const audio::OutputRouting routing = audio::routingFromSettings(engine_.settings());
    // The flag lets the very first call through even when the routing equals the default value
    // that appliedRouting_ starts with.
    if (routingApplied_ && routing == appliedRouting_)
        return;
    appliedRouting_ = routing;
    routingApplied_ = true;
    audio_.setOutputRouting(routing);
}

void MediaManager::applyGapHandling()
{
    // Any text other than "Resample", an empty one included, switches resampling off.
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
    // The counter is raised before the test, so meters go out on calls 3, 6, 9 and so on, not on
    // the first.
    if (++frameCounter_ % kMeterFrames == 0)
        engine_.updateAudioMeters(mixer.meterSnapshot());
}

bool MediaManager::resolveDevice(int kind, const QString& text, QString* deviceId, QString* deviceName, QString* error)
{
    QByteArray id;
    QString name;
    // The kind is tested first: a camera text is looked up among the cameras even if it reads like
    // a loopback device.
    if (kind != int(InputType::Camera) && extras::isLoopbackDevice(text)) {
        // The system's or an application's sound: the id is the text; its
        // source says when it names nothing it can capture.
        id = text.toUtf8();
        name = text;
    } else if (kind == int(InputType::Camera)) {
        const CameraDevice camera = findCamera(text);
        id = camera.id();
        name = camera.description();
    } else {
        const QAudioDevice audio = findAudioInput(text);
        id = audio.id();
        name = audio.description();
    }
    // An empty id means that nothing was found. The device outputs are then left as they were, and
    // on success the error text is left alone.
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
