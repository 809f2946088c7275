#pragma once
// Audio value types that every input item carries: the mixer-strip processing
// settings, the AI mixing role, the capture channel pick, level meters and
// volume fades, plus the bus slot texts and the meter snapshot of the mixer.
//
// Threads: plain values and pure functions; any thread may use them on its own
// copies.

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <QtGlobal>
#include <array>
#include <cstddef>

namespace tolv {

namespace detail {
template <std::size_t N>
constexpr std::array<double, N> filledArray(double value)
{
    std::array<double, N> a{};
    for (auto& v : a)
        v = value;
    return a;
}
} // namespace detail

// The latest left and right level of one signal; 0 is silence.
struct MeterValues {
    float left = 0.0f;
    float right = 0.0f;
    bool operator==(const MeterValues&) const = default;
};

// One running volume fade of an input, the master or a bus, advanced on every
// frame tick from `from` to `to` over `durationMs` starting at `startMs`.
struct VolumeFade {
    bool active = false;
    qint64 startMs = 0;
    qint32 durationMs = 0;
    double from = 0.0;
    double to = 0.0;
    bool operator==(const VolumeFade&) const = default;
};

// Moves volume along its running fade at nowMs, on a straight line of the 0
// to 100 scale; a duration below 1 or an elapsed share of 1 or more lands on
// the target and ends the fade. False when no fade runs.
bool advanceVolumeFade(VolumeFade& fade, double& volume, qint64 nowMs);

// Processing settings of one mixer strip (an input, or the master).
struct InputAudioSettings {
    static constexpr int kChannelModeAll = 0;
    static constexpr int kChannelModeSeparateMono = 1;

    quint8 busses = 0;  // buses A to G, bit 0 = A
    double gainDb = 0.0;
    int channelMode = kChannelModeAll;
    std::array<double, 2> channelVolume = detail::filledArray<2>(100.0);
    std::array<double, 2> channelGainDb = detail::filledArray<2>(0.0);
    std::array<double, 16> channelMixer = detail::filledArray<16>(100.0);
    int delayMs = 0;
    bool autoGain = false;
    bool eq = false;
    std::array<double, 10> eqDb = detail::filledArray<10>(0.0);
    bool compressor = false;
    double compressorRatio = 1.0;
    double compressorThresholdDb = -18.0;
    bool gate = false;
    double gateThresholdDb = -100.0;
    bool soloPFL = false;
    bool visibleInMixer = true;
    bool metersPreFader = false;
    double headphonesVolume = 100.0;
    std::array<double, 8> busVolume = detail::filledArray<8>(100.0);  // M, then A to G
    MeterValues meters;  // filled by the audio engine; never stored

    bool operator==(const InputAudioSettings&) const = default;
};

constexpr int kAudioBuses = 7;  // buses A to G

// One of the seven buses A to G.
struct AudioBusState {
    double volume = 100.0;  // 0 to 100
    bool muted = false;
    double gainDb = 0.0;  // 0 to 24
    bool sendToMaster = false;
    bool solo = false;
    VolumeFade fade;      // not stored
    MeterValues meters;   // filled by the audio engine; not stored

    bool operator==(const AudioBusState&) const = default;
};

// The production's buses and master processing. Of `master` only the
// dynamics and equaliser settings are stored in presets.
struct AudioMixState {
    std::array<AudioBusState, kAudioBuses> buses{};  // A to G
    bool masterSolo = false;
    bool headphonesPostMaster = false;  // headphones take the signal after the master processing
    InputAudioSettings master;

    bool operator==(const AudioMixState&) const = default;
};

enum class AudioRoleKind : qint32 { None = 0, Mic = 1, Bgm = 2 };

// An input's role in automatic AI mixing: none, microphone 1 to 10, or
// background music of a type.
struct AudioRole {
    AudioRoleKind kind = AudioRoleKind::None;
    qint32 micNumber = 0;  // 1 to 10 for Mic
    QString bgmType;       // for Bgm

    // "None", "MIC%1" or "BGM:" followed by the type.
    QString text() const;
    // Microphone n, n limited to 1..10.
    static AudioRole micRole(int n);
    static AudioRole bgmRole(const QString& type);
    // Reads a role text; on failure answers false and leaves *role unchanged.
    static bool parse(const QString& text, AudioRole* role);

    bool operator==(const AudioRole&) const = default;
};

// Which channels of a capture device an input takes: one channel or the pair
// starting at `first` (0-based). The default is the pair of channels 1 and 2.
struct DeviceChannels {
    qint32 first = 0;
    bool mono = false;

    // The 1-based channel number, or "%1+%2" for a pair.
    QString text() const;
    // Reads a selection text; on failure answers false and leaves *channels
    // unchanged.
    static bool parse(const QString& text, DeviceChannels* channels);

    bool operator==(const DeviceChannels&) const = default;
};

// The selections a capture device with that many channels offers (the count
// limited to 1..32): the pair 1+2 always, then 3+4, 5+6, ... while the pair's
// second channel exists, then every single channel.
QList<DeviceChannels> deviceChannelChoices(int channelCount);

namespace audio {

// Live state of automatic AI mixing for one input, written by the audio
// engine and never stored.
struct AiLiveState {
    bool active = false;
    float aiGainDb = 0.0f;
    bool talking = false;  // speech detected
    bool heard = false;
    bool ducking = false;  // music held down under speech
    bool operator==(const AiLiveState&) const = default;
};

} // namespace audio

// The meters of one mixed block, as the mixer hands them to the engine.
struct AudioMeterSnapshot {
    // Per input: meter left, meter right (pre- or post-fader), input level
    // left and right (the block as read from the source).
    QHash<QUuid, std::array<float, 4>> inputs;
    MeterValues master;
    MeterValues masterInput;
    std::array<float, kAudioBuses> busLeft{};
    std::array<float, kAudioBuses> busRight{};
    MeterValues headphones;
    // The live AI state of every input that has an AI channel.
    QHash<QUuid, audio::AiLiveState> ai;
};

// The letter of a bus slot: "M" for 0 or less, "A" to "F" for 1 to 6, "G" for
// 7 and above.
QString audioBusLetter(int slot);

// The bus slot named by a text (trimmed, any case): "Master" or "M" give 0,
// "A" to "G" give 1 to 7, "Bus" followed by exactly one letter is read as that
// letter; anything else gives -1.
int audioBusSlot(const QString& text);

} // namespace tolv
