#pragma once
// tolv::PresetData: a whole production as one plain value: the output format,
// every input, preview and programme, the overlay channel and transition
// settings, master audio and the audio mix, and the optional sections for
// recording, output routes, the output configuration, replay, shortcuts,
// scripts, activators, play lists, data sources and the production's news
// graphics.
//
// The engine turns its live state into one of these and applies one back; the
// preset file writer and reader turn it into XML and back. Each of the five
// presence flags (hasRecording, hasRoutes, hasOutputConfig, hasReplay,
// hasNews) says whether its section is present: it is written only when set,
// the reader sets it when it meets the section, and the engine applies the
// section only when it is set.
//
// Threads: a plain value of values and implicitly shared Qt containers;
// copies are cheap and independent, and any thread may use its own copy.

#include "audio/audiotypes.h"
#include "control/preset_control.h"
#include "datasources/preset_datasources.h"
#include "engine/inputitem.h"
#include "engine/settings/shortcut.h"
#include "engine/switcherstate.h"
#include "media/outputconfig.h"
#include "media/outputstate.h"
#include "news/preset_news.h"
#include "replay/preset_replay.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <array>

namespace tolv {

constexpr int kPresetOutputRoutes = 4;      // outputs 1 to 4
constexpr int kPresetFullscreenRoutes = 2;  // full-screen outputs 1 and 2

struct PresetData {
    PresetData();

    // --- format ---------------------------------------------------------------
    int width = 1920;
    int height = 1080;
    double frameRate = 59.94;

    // --- inputs and selection -------------------------------------------------
    QList<InputItem> inputs;  // list order gives the input numbers 1..n
    QUuid preview;            // null, or the key of one of `inputs`
    QUuid active;             // the programme input; null, or the key of one of `inputs`

    // --- overlay channels and transitions --------------------------------------
    // Records 1 to 8 belong to overlay channels 1 to 8, records 9 to 16 to
    // Stinger 1 to 8; all start with the same defaults here.
    std::array<OverlaySettings, kOverlayChannels> overlaySettings{};
    // Empty effects and 0 ms until filled.
    std::array<TransitionButton, kTransitionButtons> transitionButtons{};

    // --- audio ------------------------------------------------------------------
    double masterVolume = 100.0;  // 0 to 100
    bool masterMuted = false;
    double masterGainDb = 0.0;
    int headphonesVolume = 100;  // 0 to 100
    AudioMixState audioMix;

    // --- recording ------------------------------------------------------------
    bool hasRecording = false;
    QString recordingFolder;
    QString recordingStem = QStringLiteral("capture");
    int recordingBitrateMbps = 8;
    int recordingAudioKbps = 384;
    QString recordingProfile = QStringLiteral("H264Baseline");
    bool recordingHardwareEncoder = true;
    int recordingNewFileEvery = 0;  // 0 = never
    bool recordingFaultTolerant = false;

    // --- shortcuts --------------------------------------------------------------
    QList<Shortcut> shortcuts;  // the production's own, all preset-only

    // --- outputs ----------------------------------------------------------------
    bool hasRoutes = false;
    std::array<OutputRoute, kPresetOutputRoutes> outputRoutes{};
    std::array<OutputRoute, kPresetFullscreenRoutes> fullscreenRoutes{};
    bool hasOutputConfig = false;
    OutputConfig outputConfig;

    // --- data sources, control --------------------------------------------------
    DataSourceSet dataSources;
    QList<ScriptDef> scripts;        // the production's own
    QList<ActivatorDef> activators;  // the production's own
    QList<PlayListDef> playLists;    // one empty list "Default" in a new value

    // --- replay -----------------------------------------------------------------
    bool hasReplay = false;
    ReplaySessionConfig replaySession;
    QString replayChannelMode = QStringLiteral("AB");
    int replayCameraA = 1;
    int replayCameraB = 2;
    int replayCameraC = 1;
    int replayCameraD = 2;
    bool replayQuad = false;

    // --- news graphics ----------------------------------------------------------
    bool hasNews = false;
    news::ProductionNews news;

    bool operator==(const PresetData&) const = default;
};

inline PresetData::PresetData()
    : playLists{PlayListDef{}}
{
}

} // namespace tolv
