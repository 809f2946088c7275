#pragma once
// The vocabulary of automatic AI mixing: the background-music types with
// their levels and ducking law (tolv::BgmPreset), the production-wide
// configuration kept as one JSON text in the setting "audio/ai"
// (tolv::AiAudioConfig), and which inputs are audio only or take a pick of
// capture channels.
//
// Threads: plain values and pure functions, except aiAudioConfig, which keeps
// a cache per thread and so may be called from any thread without a lock.

#include "engine/model/audio/audiotypes.h"

#include <QList>
#include <QString>

namespace tolv {

struct InputItem;
struct Settings;

// One background-music type.
struct BgmPreset {
    QString id; // trimmed, not empty, unique in its list
    QString name; // trimmed; empty: the built-in or the id is shown
    bool fixed = false; // "mode": "fixed" follows the fixed law, "auto" learns
    double idleLu = -3.0; // music level between speech, relative to the speech target (-30..6)
    double gapLu = 15.0; // how far below the speech the music ducks (0..40)
    int intent = 0; // -2..2
    double minDb = -40.0; // bounds of the learned gain (-60..0, 0..12)
    double maxDb = 6.0;
    double normal = 100.0; // fixed law: level in percent (0..100)
    double duck = 30.0; // fixed law: level under speech, 0..normal
    int downMs = 1000; // 50..20000
    int holdMs = 2000; // 0..30000
    int upMs = 2000; // 50..30000

    // The trimmed name when set, else the translated name of a built-in id,
    // else the id.
    QString displayName() const;
    // One of "background", "preshow", "opening", "entrance", "award", "closing".
    bool isBuiltIn() const;

    bool operator==(const BgmPreset&) const = default;
};

struct AiAudioConfig {
    double targetLufs = -20.0; // speech loudness target, -30..-10
    bool automix = false; // gain sharing between microphones
    QList<BgmPreset> bgm; // the six built-in types by default

    static AiAudioConfig defaults();
    // Reads the JSON text of "audio/ai"; never fails: what cannot be read
    // keeps its default and every value is limited to its range.
    static AiAudioConfig fromJson(const QString& text);
    // Compact JSON; built-in types carry no "idleLu" or "gapLu".
    QString toJson() const;
    // The type with exactly this id, or null.
    const BgmPreset* find(const QString& id) const;
    // The id of the type a user named (by id, name or display name, then by
    // a built-in type's Korean or English name; any case); empty for none.
    QString resolveBgm(const QString& text) const;

    bool operator==(const AiAudioConfig&) const = default;
};

// The configuration in the settings' "audio/ai", parsed again only when that
// text changed since the last call on this thread.
AiAudioConfig aiAudioConfig(const Settings& settings);

// The type with that id; when the configuration has none, a default type
// with that id (with the levels of a built-in id).
BgmPreset bgmPresetFor(const AiAudioConfig& config, const QString& id);

// "MIC%1" for a microphone, the type's display name for music, empty for none.
QString audioRoleLabel(const AiAudioConfig& config, const AudioRole& role);

// Audio device inputs, and media file inputs of a sound file (mp3, wav, m4a,
// aac, flac, ogg, wma, opus, aif, aiff).
bool isAudioOnlyInput(const InputItem& item);
// A camera input with an audio device, or an audio device input that is not
// a system or application sound capture.
bool hasSelectableDeviceChannels(const InputItem& item);

} // namespace tolv
