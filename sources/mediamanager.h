#pragma once
// tolv::media::MediaManager: the sources of file, camera and audio inputs,
// the bridge from the switcher state to the audio engine, and the device
// lookup of AddInput.
//
// It keeps the sources of the installed kinds whose keeper is the media
// manager (media/sourcekinds.h; sources/sourcekinds.h installs a FileSource
// per Video input, a CameraSource per Camera input and an AudioDeviceSource
// or LoopbackSource per AudioInput), made as the engine's input list changes
// (sync, on inputsChanged and once at construction): a source is kept while
// the input's source signature (type, file, device, camera audio device,
// requested size and frame rate) stays the same, and destroyed before its
// replacement is made when it changes, so a device is let go before it is
// opened again. A PTZ virtual input shows its camera's pictures and gets no
// source. Every engine state change hands each source its input item
// (apply); the engine's seek requests reach the input's source. Each source
// carries its signature in the property "tolvSource".
//
// At every frame tick it computes the mixer's parameters from the engine's
// state and settings (inputs, master, buses, headphones) and hands them to
// the mixer; on every third tick it also stores the mixer's meters in the
// engine. It applies the audio output routing of the settings to the audio
// engine at construction and whenever the settings change (only when the
// routing differs from the one handed over last), and the gap handling
// setting ("Resample" switches the mixer's drift resampling on). The fade to
// black takes the master audio down while "audio/ftbIncludesAudio" is set.
//
// Threads: GUI thread only, with the engine (resolveDevice too: the engine
// calls it while it adds an input).

#include "audio/outputrouting.h"
#include "media/mediasource.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>

namespace tolv {

class Engine;
class MediaCache;
struct Settings;

namespace media {

class AudioEngine;
class PlayClock;

class MediaManager : public QObject {
    Q_OBJECT

public:
    // settings: the start-up's value, read for "audio/ftbIncludesAudio" and
    // for the output size every source is given.
    MediaManager(Engine& engine, MediaCache& cache, AudioEngine& audio, const Settings& settings,
                 QObject* parent = nullptr);
    // The same with the file sources paced by the given clock (tests, tools).
    MediaManager(Engine& engine, MediaCache& cache, AudioEngine& audio, const Settings& settings,
                 std::shared_ptr<PlayClock> playClock, QObject* parent = nullptr);
    // Deletes every source.
    ~MediaManager() override;

    // The source of an input; null when it has none.
    MediaSource* source(const QUuid& key) const { return sources_.value(key); }
    qsizetype sourceCount() const { return sources_.size(); }

    // A camera (kind 4) or audio device (any other kind) text as AddInput
    // gives it, looked up among the system's devices (media/devices.h):
    // fills the device's id and description, else fails with "Camera not
    // found: %1" or "Audio device not found: %1". An audio text that begins
    // with "loopback:" (the system's or an application's sound) is taken as
    // both id and name.
    static bool resolveDevice(int type, const QString& text, QString* deviceId, QString* deviceName, QString* error);

public slots:
    // Brings the sources in line with the engine's input list.
    void sync();
    // Hands every source its input item as the engine holds it now.
    void apply();
    // One output frame: the mixer's parameters, and every third frame the
    // meters back to the engine.
    void onFrame();
    // Hands the routing of the engine's settings to the audio engine when it
    // differs from the last one handed over (or none was).
    void applyOutputRouting();
    // "audio/gapHandling": "Resample" (any case) resamples the rings' drift.
    void applyGapHandling();

private:
    void settingsChanged();
    void seek(const QUuid& key, qint64 ms);

    Engine& engine_;
    AudioEngine& audio_;
    MediaContext context_;
    QHash<QUuid, MediaSource*> sources_; // owned
    bool ftbIncludesAudio_ = true;
    quint64 frameCounter_ = 0;
    audio::OutputRouting appliedRouting_{};
    bool routingApplied_ = false;
};

} // namespace media
} // namespace tolv
