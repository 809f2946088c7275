#pragma once
// tolv::media::MediaManager: the bridge from the switcher state to the audio
// engine, and the device lookup of AddInput.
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
// The sources of file, camera and audio device inputs are not built yet:
// the manager keeps none.
//
// Threads: GUI thread only, with the engine (resolveDevice too: the engine
// calls it while it adds an input).

#include "audio/outputrouting.h"

#include <QObject>
#include <QString>

namespace tolv {

class Engine;
class MediaCache;
struct Settings;

namespace media {

class AudioEngine;

class MediaManager : public QObject {
    Q_OBJECT

public:
    // settings: the start-up's value, read for "audio/ftbIncludesAudio".
    MediaManager(Engine& engine, MediaCache& cache, AudioEngine& audio, const Settings& settings,
                 QObject* parent = nullptr);
    ~MediaManager() override;

    // A camera (kind 4) or audio device (any other kind) text as AddInput
    // gives it, looked up among the system's devices (media/devices.h):
    // fills the device's id and description, else fails with "Camera not
    // found: %1" or "Audio device not found: %1".
    static bool resolveDevice(int type, const QString& text, QString* deviceId, QString* deviceName, QString* error);

public slots:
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

    Engine& engine_;
    AudioEngine& audio_;
    bool ftbIncludesAudio_ = true;
    quint64 frameCounter_ = 0;
    audio::OutputRouting appliedRouting_{};
    bool routingApplied_ = false;
};

} // namespace media
} // namespace tolv
