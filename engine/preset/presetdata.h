#pragma once
// tolv::PresetData: a whole production as one plain value: the output format,
// every input, preview and programme, the overlay channel and transition
// settings, master audio and the audio mix, and the optional sections for
// recording, output routes, the output configuration and shortcuts; the
// production-wide parts of the feature areas (replay, scripts, activators,
// play lists, data sources, news graphics, ...) ride along in areaParts, each
// under its area's name in the area's own value type.
//
// The engine turns its live state into one of these and applies one back; the
// preset file writer and reader turn it into XML and back. Each of the three
// presence flags (hasRecording, hasRoutes, hasOutputConfig) says whether its
// section is present: it is written only when set, the reader sets it when it
// meets the section, and the engine applies the section only when it is set.
//
// Threads: a plain value of values and implicitly shared Qt containers;
// copies are cheap and independent, and any thread may use its own copy.

#include "engine/model/audio/audiotypes.h"
#include "engine/model/inputitem.h"
#include "engine/model/outputstate.h"
#include "engine/model/switcherstate.h"
#include "engine/settings/outputconfig.h"
#include "engine/settings/shortcut.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtCore/QVariant>

#include <array>

namespace tolv {

constexpr int kPresetOutputRoutes = 4;      // outputs 1 to 4
constexpr int kPresetFullscreenRoutes = 2;  // full-screen outputs 1 and 2

struct PresetData {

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
    bool recordingFaultTolerant = true;

    // --- shortcuts --------------------------------------------------------------
    QList<Shortcut> shortcuts;  // the production's own, all preset-only

    // --- outputs ----------------------------------------------------------------
    bool hasRoutes = false;
    std::array<OutputRoute, kPresetOutputRoutes> outputRoutes{};
    std::array<OutputRoute, kPresetFullscreenRoutes> fullscreenRoutes{};
    bool hasOutputConfig = false;
    OutputConfig outputConfig;

    // --- the feature areas ------------------------------------------------------
    // Each area's production-wide part by area name (tolv::Area::name), in
    // the area's own value type; an area absent here takes its defaults.
    QMap<QString, QVariant> areaParts;

    // Not stored: the preset was opened for a caller on the network without
    // the API password. Its inputs are held (InputItem::elsewhereOnly), and
    // each area holds what it loads to the same rule (data sources, say);
    // what would run functions in the operator's name (its shortcuts,
    // scripts and activators) is not taken.
    bool elsewhereOnly = false;

    bool operator==(const PresetData&) const = default;
};

} // namespace tolv
