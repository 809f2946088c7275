#pragma once
// The mixer's parameters computed from the production: the gain records of
// every input (with the parameters of its AI channel), of the master, of the
// buses A to G and of the headphones, and whether an input is heard in the
// programme output and, when not, why (its output reach).
//
// The laws live here: a level v of 0..100 gives (v / 100)^4, a dB trim only
// raises (0..+24 dB), the balance attenuates the opposite side linearly,
// automatic audio cross-fades the inputs of a running transition, fade to
// black may take the master down, and anything soloed turns the headphones
// to the solo path. -50 dB is the audibility threshold of the reach, 0.001
// (-60 dB) the quietest level it counts as heard in the output.
//
// Threads: pure functions of their arguments. The media manager calls the
// parameter functions on the GUI thread at every frame tick and hands the
// results to tolv::audio::AudioMixer; the reach functions may run on any
// thread.

#include "audio/aiaudioconfig.h"
#include "audio/mixer/audiomixer.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <array>

namespace tolv {

struct InputItem;
struct Settings;
struct SwitcherState;

namespace audio {

// Whether and why an input reaches the programme output.
struct OutputReach {
    enum Block : qint32 {
        Audible = 0,
        NoAudio = 1, // "no audio"
        Muted = 2, // "muted"
        RoutedNowhere = 3, // "routed nowhere"
        NotAudibleNow = 4, // "not audible now (Follow / transition)"
        FaderDown = 5, // "fader down", "Master send down"
        MasterDown = 6, // "Master muted", "Master down"
        BusDown = 7, // "bus %1 muted or down"
        NoOutputPath = 8, // "bus %1 feeds no output", "not routed to an output"
        TooQuiet = 9, // "too quiet in the output"
    };

    bool audible = false;
    Block block = Audible;
    QString detail; // the English reason; empty when audible
    double level = 0.0; // the input's best level in the output, when it has a path
};

// The parameters of every input that has audio, by input key; inputs without
// audio get none (the mixer keeps them silent).
QHash<QUuid, MixParams> mixParams(const SwitcherState& state, const Settings& settings);
// The same with the default settings.
QHash<QUuid, MixParams> mixParams(const SwitcherState& state);
// The master's gain and switch, and its processing chain without delay,
// channel handling or make-up gain. With fadeToBlackIncludesAudio
// ("audio/ftbIncludesAudio") the fade-to-black level takes the gain down.
MasterParams masterParams(const SwitcherState& state, bool fadeToBlackIncludesAudio);
// Buses A to G; a bus that is not enabled in the settings is silent and off.
std::array<BusParams, kAudioBuses> busParams(const SwitcherState& state, const Settings& settings);
HeadphonesParams headphonesParams(const SwitcherState& state, const Settings& settings);
// The parameters of the input's AI channel; the defaults (off) unless its AI
// switch is on, it has a role and it has audio.
AiMixParams aiMixParams(const SwitcherState& state, const Settings& settings, const InputItem& input,
                        const AiAudioConfig& config);

// Whether the input is heard in the programme output, stopping at the first
// reason it is not.
OutputReach audibleInOutput(const SwitcherState& state, const Settings& settings, const InputItem& input);
// Whether bus 1..7 (A..G) reaches a listener: its own output device, or the
// audio layout of a recorder, stream, network or external output that runs.
bool busFeedsOutput(const Settings& settings, int bus);

} // namespace audio
} // namespace tolv
