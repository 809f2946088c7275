// The engine's side of presets: the production as preset data and back,
// opening preset files with their missing media, a new production, the test
// whether the production changed since it was last opened or saved, and the
// autosave of the last production.
#include "engine/engine.h"

#include "engine/area.h"
#include "callers/heldinputs.h"
#include "engine/preset/presetfiles.h"
#include "engine/preset/presetsecrets.h"
#include "engine/preset/presetxml.h"
#include "engine/settings/outputchoices.h"
#include "platform/files.h"
#include "platform/lowpriority.h"
#include "callers/secretdestination.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

#include <optional>

namespace tolv {

namespace {

// Whether the file is one right in folder, both read as the system finds
// them (links followed); false for a file that is not there.
bool liesInFolder(const QString& path, const QString& folder)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString home = QFileInfo(folder).canonicalFilePath();
    return !file.isEmpty() && !home.isEmpty() && QFileInfo(file).absolutePath() == home;
}


// The preset bytes presetContent() compares: the data without the fields
// that playing media and automatic audio change (muted, position,
// duration), written only to compare (the secrets marked, the store
// untouched). Any thread.
QByteArray comparableContent(PresetData data, const preset::Sections& sections)
{
    const preset::ComparingWrite comparing;
    for (InputItem& item : data.inputs) {
        item.muted = false;
        item.position = 0;
        item.duration = 0;
    }
    return preset::write(data, sections);
}

// Marks everything a preset brings as that of a caller on the network
// without the password: every input held (InputItem::elsewhereOnly) until a
// trusted caller gives it its own source, and so the stream destinations
// and SRT senders it brings; an input whose file its kind may not open
// under that caller's rule (heldinputs.h) reads as missing. Its own
// shortcuts would call functions in the operator's name (KeyPress): none is
// taken, nor its scripts and activators (the control area), and the
// operator's own stay. Answers how many inputs it made missing. Any thread.
int markAsCallersHeld(PresetData& data)
{
    int refused = 0;
    data.elsewhereOnly = true;
    data.shortcuts.clear();
    for (InputItem& item : data.inputs) {
        item.elsewhereOnly = true;
        if (!holdInputFiles(item).isEmpty()) {
            item.fileMissing = true;
            ++refused;
        }
        for (InputTrigger& trigger : item.triggers)
            trigger.fromNetwork = true;
    }
    for (StreamDestination& destination : data.outputConfig.streaming.streamSlots)
        destination.elsewhereOnly = true;
    for (OutputNetConfig& net : data.outputConfig.net)
        net.srtElsewhereOnly = true;
    return refused;
}

// A preset a caller on the network without the password opens points no
// secret of the operator's at another destination
// (callers/secretdestination.h): a stream slot or SRT output whose
// configuration in force keeps such a secret, or that brings one from the
// secret store, and that the preset would point elsewhere keeps the
// configuration in force. Answers how many kept theirs.
int keepSecretDestinations(OutputConfig& opened, const OutputConfig& inForce)
{
    int kept = 0;
    for (int slot = 0; slot < int(opened.streaming.streamSlots.size()); ++slot) {
        const StreamDestination& now = inForce.streaming.streamSlots[std::size_t(slot)];
        StreamDestination& next = opened.streaming.streamSlots[std::size_t(slot)];
        const QUrl before(outputs::streamAddress(now), QUrl::TolerantMode);
        const QUrl after(outputs::streamAddress(next), QUrl::TolerantMode);
        if (!platform::net::mayMoveSecrets(before, after,
                                           outputs::streamSecrets(now, slot) + outputs::streamSecrets(next, slot))) {
            next = now;
            ++kept;
        }
    }
    for (int output = 0; output < int(opened.net.size()); ++output) {
        const OutputNetConfig& now = inForce.net[std::size_t(output)];
        OutputNetConfig& next = opened.net[std::size_t(output)];
        const QString name = OutputConfig::srtPassphraseSecret(output + 1);
        if (!platform::net::mayMoveSecrets(outputs::srtOutputAddress(now), outputs::srtOutputAddress(next),
                                           {{name, now.srtPassphrase}, {name, next.srtPassphrase}})) {
            next = now;
            ++kept;
        }
    }
    return kept;
}

} // namespace

QString Engine::lastPresetPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QStringLiteral("/LastPreset.zevo");
}

preset::Sections Engine::presetSections() const
{
    preset::Sections sections;
    for (const Area* area : areaList_) {
        if (const preset::Section* section = area->presetSection())
            sections.append(section);
    }
    return sections;
}

PresetData Engine::presetData() const
{
    PresetData data;
    data.width = settings_.display.outputSize.width();
    data.height = settings_.display.outputSize.height();
    data.frameRate = settings_.display.frameRate;

    data.inputs = state_.inputs;
    data.preview = state_.preview;
    data.active = state_.program;
    data.overlaySettings = state_.overlaySettings;
    data.transitionButtons = state_.transitionButtons;

    data.masterVolume = state_.masterVolume;
    data.masterMuted = state_.masterMuted;
    data.masterGainDb = state_.masterGainDb;
    data.headphonesVolume = state_.headphonesVolume;
    data.audioMix = state_.audioMix;

    const Settings::Recording& rec = settings_.recording;
    data.hasRecording = true;
    data.recordingFolder = rec.folder;
    data.recordingStem = rec.stem;
    data.recordingBitrateMbps = rec.bitrateMbps;
    data.recordingAudioKbps = rec.audioKbps;
    data.recordingProfile = rec.profile;
    data.recordingHardwareEncoder = rec.hardwareEncoder;
    data.recordingNewFileEvery = rec.newFileEvery;
    data.recordingFaultTolerant = rec.faultTolerant;

    data.hasRoutes = true;
    for (int i = 0; i < kPresetOutputRoutes; ++i)
        data.outputRoutes[std::size_t(i)] = state_.outputs.outputRoutes[std::size_t(i)];
    data.fullscreenRoutes[0] = state_.outputs.outputRoutes[kFullscreenRoute1];
    data.fullscreenRoutes[1] = state_.outputs.outputRoutes[kFullscreenRoute2];
    data.hasOutputConfig = true;
    data.outputConfig = settings_.outputs.config;

    for (const Shortcut& entry : shortcuts_) {
        if (entry.presetOnly)
            data.shortcuts.append(entry);
    }

    // The areas' production-wide parts (data sources, scripts, news, ...).
    for (const Area* area : areaList_)
        area->savePreset(data);
    return data;
}

void Engine::loadPresetData(PresetData data, const QString& path)
{
    // Calls held back for the old production and its removed inputs go.
    queue_.clear();
    undoList_.clear();

    // Nothing keeps moving: no transition, fader released, every overlay
    // channel off at once, fade to black off.
    state_.transition = RunningTransition();
    state_.fader = 0;
    for (OverlayChannel& channel : state_.overlays)
        channel = OverlayChannel();
    state_.fadeToBlack = false;
    state_.fadeLevel = 0.0;
    fadeStartLevel_ = 0.0;

    state_.inputs.clear();
    state_.preview = QUuid();
    state_.program = QUuid();
    inputsDirty();

    state_.inputs = std::move(data.inputs);
    const QString noFile = tr("파일 없음");
    // The list may be shared with what was read (a preset read ahead): an
    // input is written to only where it differs from how a production
    // starts, as one just read does not, so that the list is not copied.
    for (qsizetype i = 0; i < state_.inputs.size(); ++i) {
        const InputItem& read = state_.inputs.at(i);
        // The file says what is held, whoever opens it (at start too): the
        // pictures of a held title are its caller's, as its own marks say.
        if (read.elsewhereOnly)
            noteTitlePictures(read.titleData);
        const QString mediaError = read.fileMissing ? noFile : QString();
        if (!read.playing && !read.completed && read.volumeFade == VolumeFade() && read.meterF1 == 0.0f
            && read.meterF2 == 0.0f && read.audio.meters == MeterValues() && read.mediaError == mediaError)
            continue;
        InputItem& item = state_.inputs[i];
        item.playing = false;
        item.completed = false;
        item.volumeFade = VolumeFade();
        item.meterF1 = 0.0f;
        item.meterF2 = 0.0f;
        item.audio.meters = MeterValues();
        item.mediaError = mediaError;
    }

    state_.preview = data.preview;
    state_.program = data.active;
    state_.overlaySettings = data.overlaySettings;
    state_.transitionButtons = data.transitionButtons;

    state_.masterVolume = data.masterVolume;
    state_.masterMuted = data.masterMuted;
    state_.masterGainDb = data.masterGainDb;
    state_.headphonesVolume = data.headphonesVolume;
    state_.audioMix = data.audioMix;
    state_.masterFade = VolumeFade();
    state_.masterMeters = MeterValues();
    state_.headphonesMeters = MeterValues();
    state_.audioMix.master.meters = MeterValues();
    for (AudioBusState& bus : state_.audioMix.buses) {
        bus.fade = VolumeFade();
        bus.meters = MeterValues();
    }

    lastAddedKey_ = QUuid();
    placeholders_.clear();

    // Automatic audio: only the programme input can be on air now (written
    // only where it changes: the list may still be shared with what was read).
    for (qsizetype i = 0; i < state_.inputs.size(); ++i) {
        const InputItem& item = state_.inputs.at(i);
        if (!item.hasAudio || !item.audioAuto)
            continue;
        const bool muted = !inputOnAir(state_, item.key);
        if (item.muted != muted)
            state_.inputs[i].muted = muted;
    }

    if (data.hasRecording) {
        Settings::Recording& rec = settings_.recording;
        rec.folder = data.recordingFolder;
        rec.stem = data.recordingStem;
        rec.bitrateMbps = data.recordingBitrateMbps;
        rec.audioKbps = data.recordingAudioKbps;
        rec.profile = data.recordingProfile;
        rec.hardwareEncoder = data.recordingHardwareEncoder;
        rec.newFileEvery = data.recordingNewFileEvery;
        rec.faultTolerant = data.recordingFaultTolerant;
        emit settingsChanged();
    }

    if (data.hasRoutes) {
        for (int i = 0; i < kPresetOutputRoutes; ++i)
            state_.outputs.outputRoutes[std::size_t(i)] = data.outputRoutes[std::size_t(i)];
        state_.outputs.outputRoutes[kFullscreenRoute1] = data.fullscreenRoutes[0];
        state_.outputs.outputRoutes[kFullscreenRoute2] = data.fullscreenRoutes[1];
        syncFullscreenSource();
    }
    if (data.hasOutputConfig)
        settings_.outputs.config = data.outputConfig;
    if (data.hasRoutes || data.hasOutputConfig)
        emit outputsChanged();

    // The general shortcuts stay; the production's own are exchanged.
    QList<Shortcut> shortcuts;
    for (const Shortcut& entry : std::as_const(shortcuts_)) {
        if (!entry.presetOnly)
            shortcuts.append(entry);
    }
    shortcuts += data.shortcuts;
    shortcuts_ = shortcuts;
    emit shortcutsChanged();

    for (Area* area : std::as_const(areaList_))
        area->loadPreset(data);

    presetPath_ = path;
    inputsDirty();

    // Playback resumes where the production was saved.
    for (const InputItem& item : std::as_const(state_.inputs)) {
        if (item.type == InputType::Video && item.position > 0 && !item.fileMissing)
            emit mediaSeekRequested(item.key, item.position);
    }

    resetPresetBaseline();
    emit presetChanged();
}

QString Engine::presetFileToOpen(const QString& file, bool untrustedPeer) const
{
    if (file.trimmed().isEmpty())
        return QString();
    // A relative name lies in the documents folder.
    const QString path = platform::files::userFilePath(file, platform::files::documentsFolder());
    // A caller on the network without the password opens only what its own
    // SavePreset writes: a file right in the documents folder.
    if (path.isEmpty() || (untrustedPeer && !liesInFolder(path, platform::files::documentsFolder())))
        return QString();
    return path;
}

bool Engine::readPresetAhead(const FunctionCall& call, std::function<void(const FunctionCall&)> done)
{
    if (call.function.trimmed().compare(QLatin1String("OpenPreset"), Qt::CaseInsensitive) != 0)
        return false;
    const QString path = presetFileToOpen(call.value, call.untrustedPeer);
    if (path.isEmpty())
        return false;
    if (!presetReads_)
        presetReads_ = std::make_unique<platform::LowPriorityPool>(1);
    // The sections keep no state (engine/preset/presetsection.h); the pool
    // goes before the areas that own them.
    presetReads_->start([this, call = FunctionCall(call), path, sections = presetSections(), done = std::move(done)]() mutable {
        auto read = std::make_shared<preset::PresetRead>();
        read->path = path;
        {
            const preset::NetworkCallerRead forCaller(call.untrustedPeer);
            read->ok = preset::readFile(path, &read->data, &read->error, sections);
        }
        if (read->ok && call.untrustedPeer) {
            read->heldRefused = markAsCallersHeld(read->data);
            read->heldMarked = true;
        }
        if (read->ok)
            read->missing = preset::missingFiles(read->data);
        call.readAhead = std::move(read);
        // Dropped with the engine, should it go first.
        QMetaObject::invokeMethod(
            this, [call = std::move(call), done = std::move(done)] { done(call); }, Qt::QueuedConnection);
    });
    return true;
}

FunctionResult Engine::openPreset(const QString& file, Origin origin, bool untrustedPeer,
                                  const preset::PresetRead* readAhead)
{
    if (file.trimmed().isEmpty())
        return FunctionResult::failure(QStringLiteral("Value (preset file) is required."));
    // A relative name lies in the documents folder.
    const QString path = platform::files::userFilePath(file, platform::files::documentsFolder());
    if (path.isEmpty())
        return FunctionResult::failure(QStringLiteral("Preset file cannot be opened: %1").arg(file.trimmed()));
    if (state_.recording)
        return FunctionResult::failure(QStringLiteral("Cannot open a preset while recording."));

    // A caller on the network without the password opens only what its own
    // SavePreset writes: a file right in the documents folder. Any other
    // path is answered as a file that is not there, so that the answer
    // tells nothing of the files of this computer.
    if (untrustedPeer && presetFileToOpen(file, untrustedPeer).isEmpty())
        return FunctionResult::failure(QStringLiteral("Preset file cannot be opened: %1").arg(file.trimmed()));
    return openPresetFile(path, file.trimmed(), origin, untrustedPeer, readAhead);
}

FunctionResult Engine::openPresetFile(const QString& path, const QString& named, Origin origin, bool untrustedPeer,
                                      const preset::PresetRead* readAhead)
{
    if (state_.recording)
        return FunctionResult::failure(QStringLiteral("Cannot open a preset while recording."));
    const QString notOpened = QStringLiteral("Preset file cannot be opened: %1").arg(named);
    PresetData data;
    QString error;
    std::optional<QList<preset::MissingFile>> missingRead;
    if (readAhead && readAhead->path == path) {
        // Read and checked already, off the GUI thread.
        if (!readAhead->ok)
            return FunctionResult::failure(untrustedPeer ? notOpened : readAhead->error);
        data = readAhead->data;
        missingRead = readAhead->missing;
    } else {
        // Such a caller's read takes no secret kept before secrets kept
        // their destination (presetsecrets.h).
        const preset::NetworkCallerRead forCaller(untrustedPeer);
        if (!preset::readFile(path, &data, &error, presetSections()))
            return FunctionResult::failure(untrustedPeer ? notOpened : error);
    }
    // Whatever the file says, every input of it is then that caller's
    // (markAsCallersHeld); a read ahead for that caller marked it already.
    int refused = 0;
    int keptDestinations = 0;
    if (untrustedPeer) {
        refused = readAhead && readAhead->path == path && readAhead->heldMarked ? readAhead->heldRefused
                                                                                 : markAsCallersHeld(data);
        if (data.hasOutputConfig)
            keptDestinations = keepSecretDestinations(data.outputConfig, settings_.outputs.config);
        for (const Area* area : std::as_const(areaList_))
            keptDestinations += area->keepSecretDestinations(data);
    }

    QList<preset::MissingFile> missing = missingRead ? *std::move(missingRead) : preset::missingFiles(data);
    if (!missing.isEmpty() && origin == Origin::Operator && missingFilesHandler_) {
        if (!missingFilesHandler_(missing))
            return FunctionResult::failure(QStringLiteral("Opening the preset was cancelled."));
    }

    int offline = refused;
    for (const preset::MissingFile& entry : std::as_const(missing)) {
        if (entry.index < 0 || entry.index >= data.inputs.size())
            continue;
        InputItem& item = data.inputs[entry.index];
        const QFileInfo found(entry.found);
        if (!entry.found.isEmpty() && found.isFile()) {
            item.file = found.absoluteFilePath();
        } else if (!item.fileMissing) {
            item.fileMissing = true;
            ++offline;
        }
    }

    // A production opened from the autosave file has never been saved by the
    // operator, so it remembers no path.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const bool autosave = !canonical.isEmpty() && canonical == QFileInfo(lastPresetPath()).canonicalFilePath();
    loadPresetData(std::move(data), autosave ? QString() : QFileInfo(path).absoluteFilePath());

    QStringList notes;
    if (offline > 0)
        notes << QStringLiteral("%1 missing file(s) are offline").arg(offline);
    if (keptDestinations > 0)
        notes << QStringLiteral("%1 destination(s) that keep a stored key or password stay as they were")
                     .arg(keptDestinations);
    if (notes.isEmpty())
        return FunctionResult::success();
    return FunctionResult::success(QStringLiteral("Preset opened; %1.").arg(notes.join(QStringLiteral("; "))));
}

void Engine::newProduction()
{
    // A throw-away engine builds the new production the way an operator would.
    Engine fresh(std::make_shared<ManualClock>(0), settings_);
    fresh.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Blank"));
    fresh.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Blank"));
    fresh.dispatch(QStringLiteral("PreviewInput"), QStringLiteral("2"));

    PresetData data = fresh.presetData();
    // The recording settings and the output configuration stay as they are.
    data.hasRecording = false;
    data.hasOutputConfig = false;
    loadPresetData(std::move(data), QString());

    for (const InputItem& item : std::as_const(state_.inputs))
        placeholders_.append(item.key);
}

QByteArray Engine::presetContent() const
{
    return comparableContent(presetData(), presetSections());
}

void Engine::resetPresetBaseline()
{
    // The production as preset data is taken now, on this thread (the
    // areas' parts of it are theirs); the lists it shares with the
    // production are copied, where the bytes need it, on the baselines'
    // thread, and the production's own are copied on this one before it
    // changes them.
    auto promise = std::make_shared<std::promise<QByteArray>>();
    presetBaseline_ = promise->get_future().share();
    baselineThread().start([promise, data = presetData(), sections = presetSections()] {
        promise->set_value(comparableContent(data, sections));
    });
}

QThreadPool& Engine::baselineThread()
{
    if (!presetBaselines_) {
        presetBaselines_ = std::make_unique<QThreadPool>();
        presetBaselines_->setMaxThreadCount(1);
        presetBaselines_->setExpiryTimeout(-1);
    }
    return *presetBaselines_;
}

void Engine::presetDirtyLater(QObject* receiver, std::function<void(bool dirty)> done)
{
    const QPointer<QObject> guard(receiver);
    baselineThread().start([this, guard, done = std::move(done), data = presetData(), sections = presetSections(),
                            baseline = presetBaseline_] {
        const bool dirty = comparableContent(data, sections) != baseline.get();
        // The pool goes with the engine, which outlives this job.
        QMetaObject::invokeMethod(
            this,
            [guard, done, dirty] {
                if (guard)
                    done(dirty);
            },
            Qt::QueuedConnection);
    });
}

bool Engine::presetDirty() const
{
    const QByteArray content = presetContent();
    return content != presetBaseline_.get();
}

bool Engine::writeLastPreset(QString* error) const
{
    return preset::writeFileBytes(lastPresetPath(), lastPresetBytes(), error);
}

QByteArray Engine::lastPresetBytes() const
{
    waitForLastPresetMade();
    return preset::write(presetData(), presetSections());
}

void Engine::lastPresetLater(const QByteArray& unlessDigest, QObject* receiver,
                             std::function<void(const QByteArray& digest, const QByteArray& bytes)> done)
{
    const QPointer<QObject> guard(receiver);
    auto made = std::make_shared<std::promise<void>>();
    lastPresetMade_ = made->get_future().share();
    baselineThread().start([this, guard, done = std::move(done), made, unlessDigest, data = presetData(),
                            sections = presetSections()] {
        const QByteArray digest = QCryptographicHash::hash(comparableContent(data, sections), QCryptographicHash::Sha1);
        const QByteArray bytes = digest == unlessDigest ? QByteArray() : preset::write(data, sections);
        made->set_value();
        // The pool goes with the engine, which outlives this job.
        QMetaObject::invokeMethod(
            this,
            [guard, done, digest, bytes] {
                if (guard)
                    done(digest, bytes);
            },
            Qt::QueuedConnection);
    });
}

void Engine::waitForLastPresetMade() const
{
    if (lastPresetMade_.valid())
        lastPresetMade_.wait();
}

} // namespace tolv
