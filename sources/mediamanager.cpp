/*
 * Ties the engine's signals to a table of live sources, one per input at most, and to the audio
 * engine. Changes of the input list add and remove sources, other state changes only pass items to
 * those that exist, and the frame tick moves mixer parameters one way and meters the other. The
 * sources share one context, filled in the constructor and not refreshed when settings change. The
 * device lookup is static and uses none of this state.
 */
#include "sources/mediamanager.h"

#include "audio/audioengine.h"
#include "audio/devices/deviceids.h"
#include "audio/mixer/mixerparams.h"
#include "engine/engine.h"
#include "media/devices.h"
#include "media/sourcekinds.h"
#include "media/sourcewalk.h"

#include <QSet>

namespace tolv::media {

namespace {

// Meters reach the engine on every third frame (20 a second at 59.94).
constexpr quint64 kMeterFrames = 3;

// Inputs that get a source here: those of the kinds the media manager
// keeps (files, cameras, audio devices), but not a PTZ virtual input, which
// shows its camera's pictures.
const SourceKind* keptHere(const InputItem& item)
{
    if (!item.ptzVirtualOf.isNull())
        return nullptr;
    // Null covers both a type without an installed kind and one kept by another manager, so sync
    // needs a single test.
    const SourceKind* kind = sourceKindOf(item.type);
    return kind && kind->keeper == SourceKind::Keeper::Media ? kind : nullptr;
}

} // namespace

MediaManager::MediaManager(Engine& engine, MediaCache& cache, AudioEngine& audio, const Settings& settings,
                           QObject* parent)
    : MediaManager(engine, cache, audio, settings, nullptr, parent)
{
}

// The context holds the addresses of the engine, the cache and the mixer, so all three must
// outlive this object and its sources.
MediaManager::MediaManager(Engine& engine, MediaCache& cache, AudioEngine& audio, const Settings& settings,
                           std::shared_ptr<PlayClock> playClock, QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , audio_(audio)
    , context_{&engine, &cache, &audio.mixer(), settings.display.outputSize, nullptr, settings.display.frameRate,
               std::move(playClock)}
    , ftbIncludesAudio_(settings.audio.ftbIncludesAudio)
{
    connect(&engine_, &Engine::inputsChanged, this, &MediaManager::sync);
    connect(&engine_, &Engine::stateChanged, this, &MediaManager::apply);
    connect(&engine_, &Engine::settingsChanged, this, &MediaManager::settingsChanged);
    connect(&engine_, &Engine::mediaSeekRequested, this, &MediaManager::seek);
    // Inputs that exist already raise no signal, so the first pass is made by hand. The two calls
    // after it read the engine's settings, not the settings argument.
    sync();
    applyOutputRouting();
    applyGapHandling();
}

MediaManager::~MediaManager()
{
    // The table is emptied first, so a lookup made while a source is being destroyed finds null
    // instead of a dying object. Deleting here, not through the QObject parent, also lets the
    // sources go while the context and the references are still alive.
    const QList<MediaSource*> sources = sources_.values();
    sources_.clear();
    qDeleteAll(sources);
}

void MediaManager::sync()
{
    QSet<QUuid> seen;
    for (const InputItem& item : engine_.state().inputs) {
        const SourceKind* kind = keptHere(item);
        if (!kind)
            continue;
        // Marked before the signature is compared, so the clean-up after the loop spares this
        // input whether its source is kept or made anew.
        seen.insert(item.key);
        // The old source lets go of its device before the new one opens it.
        const QString signature = extras::sourceSignature(item);
        if (keepSource(sources_, item.key, signature))
            continue;
        // A kind without a create function, or one that returns null, leaves the input out of the
        // table.
        MediaSource* source = kind->create ? kind->create(item, context_, this) : nullptr;
        if (!source)
            continue;
        source->setProperty(kSourceSignature, signature);
        sources_.insert(item.key, source);
    }
    // What was not marked belongs to an input that is gone or is no longer kept here.
    deleteUnseen(sources_, seen);
}

void MediaManager::apply()
{
    forEachSource(engine_, sources_, [](MediaSource& source, const InputItem& item) { source.apply(item); });
}

void MediaManager::seek(const QUuid& key, qint64 ms)
{
    // A key without a source gives null, and the request is dropped.
    if (MediaSource* source = sources_.value(key))
        source->seek(ms);
}

void MediaManager::settingsChanged()
{
    // onFrame reads this copy on every frame, so it has to be renewed here for a changed setting
    // to take effect.
    ftbIncludesAudio_ = engine_.settings().audio.ftbIncludesAudio;
    applyOutputRouting();
    applyGapHandling();
}

void MediaManager::applyOutputRouting()
{
    const audio::OutputRouting routing = audio::routingFromSettings(engine_.settings());
    // The flag is needed beside the comparison: a first routing equal to the default-constructed
    // one would otherwise never be handed over.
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
    // The counter is raised before the test, so meters go out on calls 3, 6, 9 and so on.
    if (++frameCounter_ % kMeterFrames == 0)
        engine_.updateAudioMeters(mixer.meterSnapshot());
}

bool MediaManager::resolveDevice(int kind, const QString& text, QString* deviceId, QString* deviceName, QString* error)
{
    QByteArray id;
    QString name;
    // Cameras are ruled out first, so a camera text that happens to begin like a loopback one is
    // still looked up as a camera.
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
    // An empty id means the lookup found nothing. The device outputs are then left untouched, as
    // the error text is on success; each of the three pointers may be null.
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
