/*
 * Turns a snapshot of the production and the settings into plain gain records for the mixer, and
 * judges by the same gain laws whether an input is heard at the output. mixParams builds one
 * BusContext per call and passes it through the per-input helpers, so the bus lookups are shared
 * by its inputs. The live records keep the factors apart, while reachOf multiplies them along the
 * routes through the master and the buses and keeps the strongest. The two meet in aiParamsOf,
 * where a microphone's record carries the result of reachOf. Nothing is kept between calls.
 */
#include "audio/mixer/mixerparams.h"

#include "audio/mixer/dspchain.h"
#include "audio/outputrouting.h"
#include "engine/model/audio/audiobuses.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "engine/settings/settings.h"

#include <algorithm>
#include <cmath>

namespace tolv::audio {

namespace {

// -50 dB: below it an input counts as not heard.
const double kAudibleThreshold = std::pow(10.0, -50.0 / 20.0);
// -60 dB: the quietest level counted as heard in the output.
constexpr double kOutputThreshold = 0.001;

// What the per-input functions read of the settings, read once per frame
// tick: which buses are enabled, and (when first asked) which feed an output.
class BusContext {
public:
    // Holds the settings by reference, so they must outlive the context; the callers here build it
    // for the length of one call.
    explicit BusContext(const Settings& settings)
        : settings_(settings)
    {
        for (int bus = 1; bus <= kAudioBuses; ++bus)
            enabled_[std::size_t(bus)] = audioBusEnabled(settings, bus);
    }

    const Settings& settings() const { return settings_; }
    bool enabled(int bus) const { return enabled_[std::size_t(bus)]; }
    bool feedsOutput(int bus) const
    {
        // -1 means not asked yet. The answer is cached from a const method without a lock, so one
        // context must not be shared between threads.
        qint8& known = feeds_[std::size_t(bus)];
        if (known < 0)
            known = busFeedsOutput(settings_, bus) ? 1 : 0;
        return known == 1;
    }

private:
    const Settings& settings_;
    std::array<bool, kAudioBuses + 1> enabled_{}; // index 1..7
    // One -1 for each index 0..7. With more buses the added entries would start at 0, which reads
    // as a known no.
    mutable std::array<qint8, kAudioBuses + 1> feeds_{-1, -1, -1, -1, -1, -1, -1, -1};
};

bool onBus(const InputItem& input, int bus)
{
    // Bus 1 is bit 0 here, while busVolume keeps the Master send at index 0 and bus 1 at index 1.
    return (input.audio.busses >> (bus - 1)) & 1u;
}

bool routedAnywhere(const InputItem& input)
{
    return input.sendToMaster || (input.audio.busses & 0x7f) != 0;
}

// The automatic-audio and mute factor of an input: 0 or 1 from its mute,
// cross-faded over a running transition for an input that follows the
// on-air state (the engine swaps the mute flags only when the transition
// ends).
double autoAudioFactor(const SwitcherState& state, const InputItem& input)
{
    if (!input.hasAudio || !routedAnywhere(input))
        return 0.0;
    const double base = input.muted ? 0.0 : 1.0;
    const RunningTransition& t = state.transition;
    if (!input.audioAuto || !t.running || t.from == t.to)
        return base;
    // std::clamp would let a NaN through, so it is taken as the start of the transition. At 0.25
    // the incoming muted input gets 0.25 and the outgoing one 0.75.
    const double p = std::isnan(t.progress) ? 0.0 : std::clamp(t.progress, 0.0, 1.0);
    if (input.key == t.to && input.muted)
        return p;
    // An incoming input that is already unmuted also ends here and stays at 1, so it does not dip.
    if (input.key != t.from || input.muted)
        return base;
    for (const OverlayChannel& channel : state.overlays) {
        if (channel.state == OverlayChannel::On && channel.key == input.key)
            return 1.0;
    }
    return 1.0 - p;
}

double clampedBalance(double balance)
{
    return std::isnan(balance) ? 0.0 : std::clamp(balance, -1.0, 1.0);
}

// The master's gain into the output: 0 when muted, else its fader and trim,
// taken down by fade to black when that includes the audio.
double masterFactor(const SwitcherState& state, bool fadeToBlackIncludesAudio)
{
    // The mute is not part of this factor: reachOf puts 0 in its place, and masterParams hands it
    // over in the separate on switch.
    double gain = levelGain(state.masterVolume) * trimGain(state.masterGainDb);
    // A negative fadeLevel leaves the gain alone; 0.25 takes it to three quarters, and 1 or more
    // to 0.
    if (fadeToBlackIncludesAudio && state.fadeLevel >= 0.0)
        gain *= 1.0 - std::min(state.fadeLevel, 1.0);
    return gain;
}

OutputReach notHeard(OutputReach::Block block, const QString& detail)
{
    OutputReach reach;
    reach.block = block;
    reach.detail = detail;
    return reach;
}

OutputReach reachOf(const SwitcherState& state, const BusContext& buses, const InputItem& input)
{
    if (!input.hasAudio)
        return notHeard(OutputReach::NoAudio, QStringLiteral("no audio"));
    if (!routedAnywhere(input))
        return notHeard(OutputReach::RoutedNowhere, QStringLiteral("routed nowhere"));

    const double f = autoAudioFactor(state, input);
    // The threshold is about 0.00316. A muted input with automatic audio is reported as not
    // audible now rather than muted, since a transition can bring it up.
    if (f < kAudibleThreshold) {
        if (input.muted && !input.audioAuto)
            return notHeard(OutputReach::Muted, QStringLiteral("muted"));
        return notHeard(OutputReach::NotAudibleNow, QStringLiteral("not audible now (Follow / transition)"));
    }

    const double balance = clampedBalance(input.balance);
    const float c = float(levelGain(input.volume));
    const float left = balance > 0.0 ? c * float(1.0 - balance) : c;
    const float right = balance < 0.0 ? c * float(1.0 + balance) : c;
    // The louder side decides. With balance 0.5 the left has half of c and the right all of it, so
    // the balance alone never makes an input count as down.
    const float fader = std::max(left, right);
    if (fader < kAudibleThreshold)
        return notHeard(OutputReach::FaderDown, QStringLiteral("fader down"));

    const double h = state.masterMuted ? 0.0 : masterFactor(state, buses.settings().audio.ftbIncludesAudio);

    // The first reason a path fails is the one reported when no path is left.
    OutputReach::Block noted = OutputReach::Audible;
    QString notedDetail;
    const auto note = [&](OutputReach::Block block, const QString& detail) {
        if (noted == OutputReach::Audible) {
            noted = block;
            notedDetail = detail;
        }
    };

    double best = 0.0;
    if (input.sendToMaster) {
        const double t = levelGain(input.audio.busVolume[0]);
        if (t < kAudibleThreshold)
            note(OutputReach::FaderDown, QStringLiteral("Master send down"));
        else if (h < kAudibleThreshold)
            note(OutputReach::MasterDown,
                 state.masterMuted ? QStringLiteral("Master muted") : QStringLiteral("Master down"));
        else
            best = std::max(h * t, 0.0);
    }

    for (int bus = 1; bus <= kAudioBuses; ++bus) {
        // A disabled bus is passed over without a note; if it is the sole route, the result is the
        // general "not routed to an output".
        if (!onBus(input, bus) || !buses.enabled(bus))
            continue;
        const AudioBusState& record = state.audioMix.buses[std::size_t(bus - 1)];
        const double v = levelGain(record.volume) * trimGain(record.gainDb);
        const double a = levelGain(input.audio.busVolume[std::size_t(bus)]);
        if (record.muted || v < kAudibleThreshold || a < kAudibleThreshold) {
            note(OutputReach::BusDown, QStringLiteral("bus %1 muted or down").arg(audioBusLetter(bus)));
            continue;
        }
        // A bus can be heard through the master or through an output it feeds directly, and the
        // stronger way counts. With h at 0.5 and v and a at 1, the master way gives 0.5 and the
        // direct one 1. feedsOutput is asked only when it could raise the path.
        double path = record.sendToMaster && h >= kAudibleThreshold ? h * v * a : 0.0;
        if (path < v * a && buses.feedsOutput(bus))
            path = v * a;
        if (path <= 0.0)
            note(OutputReach::NoOutputPath, QStringLiteral("bus %1 feeds no output").arg(audioBusLetter(bus)));
        // Parallel paths are not added up; the level is that of the strongest one.
        best = std::max(best, path);
    }

    if (best <= 0.0) {
        if (noted == OutputReach::Audible)
            return notHeard(OutputReach::NoOutputPath, QStringLiteral("not routed to an output"));
        return notHeard(noted, notedDetail);
    }

    OutputReach reach;
    // Factors that each pass the -50 dB test can still multiply to less than 0.001: a fader of
    // 0.01 and a best path of 0.05 give 0.0005, which is reported as too quiet with its level
    // kept.
    reach.level = double(fader) * f * best;
    if (reach.level < kOutputThreshold) {
        reach.block = OutputReach::TooQuiet;
        reach.detail = QStringLiteral("too quiet in the output");
        return reach;
    }
    reach.audible = true;
    return reach;
}

float decibels(double percent)
{
    // Linear in the percentage, unlike the fourth-power law of the faders: 50 gives about -6 dB.
    // Zero, negative and NaN values give the floor of -90 dB, so the logarithm never sees them.
    return percent > 0.0 ? float(20.0 * std::log10(percent / 100.0)) : -90.0f;
}

AiMixParams aiParamsOf(const SwitcherState& state, const BusContext& buses, const InputItem& input,
                       const AiAudioConfig& config)
{
    AiMixParams ai;
    if (!input.aiAudio || input.audioRole.kind == AudioRoleKind::None || !input.hasAudio)
        return ai;
    ai.enabled = true;
    ai.role = input.audioRole.kind;
    ai.targetLufs = float(config.targetLufs);
    if (ai.role == AudioRoleKind::Mic) {
        ai.audible = reachOf(state, buses, input).audible;
        ai.automix = config.automix;
    } else if (ai.role == AudioRoleKind::Bgm) {
        const BgmPreset preset = bgmPresetFor(config, input.audioRole.bgmType);
        const int intent = preset.intent;
        ai.fixed = preset.fixed;
        // One step of intent raises the idle level by 2 and narrows the gap by 3: with a target of
        // -16, idleLu -4 and gapLu 12, an intent of 1 gives -18 and 9.
        ai.idleLufs = float(config.targetLufs + preset.idleLu + 2.0 * intent);
        ai.gapLu = float(preset.gapLu - 3.0 * intent);
        ai.minDb = float(preset.minDb);
        ai.maxDb = float(preset.maxDb);
        ai.normalDb = decibels(preset.normal);
        ai.duckDb = decibels(preset.duck);
        ai.downMs = float(preset.downMs);
        ai.holdMs = float(preset.holdMs);
        ai.upMs = float(preset.upMs);
    }
    return ai;
}

} // namespace

QHash<QUuid, MixParams> mixParams(const SwitcherState& state, const Settings& settings)
{
    const BusContext buses(settings);
    const AiAudioConfig config = aiAudioConfig(settings);
    QHash<QUuid, MixParams> params;
    params.reserve(state.inputs.size());
    for (const InputItem& input : state.inputs) {
        if (!input.hasAudio)
            continue;
        MixParams p;
        const double balance = clampedBalance(input.balance);
        const double level = levelGain(input.volume);
        // A balance of 0.25 leaves the right at full level and takes the left to 0.75 of it. The
        // mute and transition factor is not folded in but goes separately in audible.
        p.gainLeft = float((balance > 0.0 ? 1.0 - balance : 1.0) * level);
        p.gainRight = float((balance < 0.0 ? 1.0 + balance : 1.0) * level);
        p.audible = float(autoAudioFactor(state, input));
        p.masterSend = input.sendToMaster ? float(levelGain(input.audio.busVolume[0])) : 0.0f;
        for (int bus = 1; bus <= kAudioBuses; ++bus) {
            p.busSend[std::size_t(bus - 1)] = onBus(input, bus) && buses.enabled(bus)
                                                  ? float(levelGain(input.audio.busVolume[std::size_t(bus)]))
                                                  : 0.0f;
        }
        p.headphones = float(levelGain(input.audio.headphonesVolume));
        p.solo = input.solo ? 1.0f : 0.0f;
        p.soloPFL = input.audio.soloPFL;
        p.metersPreFader = input.audio.metersPreFader;
        p.dsp = dspSettingsFor(input.audio);
        p.ai = aiParamsOf(state, buses, input, config);
        // Inserting a key twice replaces the first record, so the last input with a given key
        // wins.
        params.insert(input.key, p);
    }
    return params;
}

QHash<QUuid, MixParams> mixParams(const SwitcherState& state)
{
    return mixParams(state, Settings());
}

MasterParams masterParams(const SwitcherState& state, bool fadeToBlackIncludesAudio)
{
    MasterParams master;
    master.gain = float(masterFactor(state, fadeToBlackIncludesAudio));
    master.on = state.masterMuted ? 0.0f : 1.0f;
    master.dsp = dspSettingsFor(state.audioMix.master);
    // These overrides must follow dspSettingsFor, whose result replaces the whole dsp record.
    master.dsp.delayFrames = 0;
    master.dsp.separateMono = false;
    master.dsp.leftGain = 1.0f;
    master.dsp.rightGain = 1.0f;
    master.dsp.gain = 1.0f;
    return master;
}

std::array<BusParams, kAudioBuses> busParams(const SwitcherState& state, const Settings& settings)
{
    std::array<BusParams, kAudioBuses> params{};
    for (int bus = 1; bus <= kAudioBuses; ++bus) {
        BusParams& p = params[std::size_t(bus - 1)];
        if (!audioBusEnabled(settings, bus)) {
            // The stored solo, mute and fader of a disabled bus are ignored here, so they take
            // effect again as soon as the bus is enabled.
            p = BusParams{0.0f, 0.0f, 0.0f, 0.0f, false};
            continue;
        }
        const AudioBusState& record = state.audioMix.buses[std::size_t(bus - 1)];
        p.gain = float(levelGain(record.volume) * trimGain(record.gainDb));
        p.on = record.muted ? 0.0f : 1.0f;
        p.sendToMaster = record.sendToMaster ? 1.0f : 0.0f;
        p.solo = record.solo ? 1.0f : 0.0f;
        p.enabled = true;
    }
    return params;
}

HeadphonesParams headphonesParams(const SwitcherState& state, const Settings& settings)
{
    HeadphonesParams p;
    p.gain = float(levelGain(state.headphonesVolume));
    p.postMasterFader = state.audioMix.headphonesPostMaster ? 1.0f : 0.0f;
    p.masterSolo = state.audioMix.masterSolo ? 1.0f : 0.0f;
    bool solo = state.audioMix.masterSolo;
    for (const InputItem& input : state.inputs)
        solo = solo || (input.hasAudio && input.solo);
    // solo is assigned here, not or-ed, so the loop has to stop at the first hit or the next bus
    // would overwrite it. The solo of a disabled bus does not count.
    for (int bus = 1; bus <= kAudioBuses && !solo; ++bus)
        solo = state.audioMix.buses[std::size_t(bus - 1)].solo && audioBusEnabled(settings, bus);
    p.soloActive = solo ? 1.0f : 0.0f;
    return p;
}

AiMixParams aiMixParams(const SwitcherState& state, const Settings& settings, const InputItem& input,
                        const AiAudioConfig& config)
{
    return aiParamsOf(state, BusContext(settings), input, config);
}

OutputReach audibleInOutput(const SwitcherState& state, const Settings& settings, const InputItem& input)
{
    return reachOf(state, BusContext(settings), input);
}

bool busFeedsOutput(const Settings& settings, int bus)
{
    if (bus < 1 || bus > kAudioBuses || !audioBusEnabled(settings, bus))
        return false;
    // A bus with a device of its own (the routing's rule) feeds that device.
    if (!routedDevice(audioBusDevice(settings, bus), false).isEmpty())
        return true;

    // In a layout mask bus 1 is bit 1, one higher than in an input's busses: bus 3 asks for 8 here
    // and for 4 there.
    const quint32 want = 1u << bus;
    const auto takes = [want](const QString& layout) { return (audioLayoutMask(layout) & want) != 0; };
    const OutputConfig& o = settings.outputs.config;
    const auto mp3 = [](const QString& format) { return format.compare(QLatin1String("MP3"), Qt::CaseInsensitive) == 0; };

    // An MP3 recording counts as carrying audio even with its audio switch off. The second
    // recorder must also be enabled.
    if ((o.recordingAudioOn || mp3(o.recordingFormat)) && takes(o.recordingAudio))
        return true;
    if (o.recorder2.enabled && (o.recorder2.audioOn || mp3(o.recorder2.format)) && takes(o.recorder2.audio))
        return true;
    // No switch is tested for this output: its layout alone decides.
    if (takes(o.razuzOvurov.audio))
        return true;
    for (int slot = 0; slot < int(o.streaming.streamSlots.size()); ++slot) {
        if (o.streaming.streamSlots[std::size_t(slot)].destination != QLatin1String("None")
            && takes(o.streaming.effectiveQuality(slot).audioChannels))
            return true;
    }
    for (const OutputNetConfig& net : o.net) {
        if ((net.ndi || net.omt || net.srt) && takes(net.audioChannels))
            return true;
    }
    for (const ExternalConfig& external : o.external) {
        if ((external.virtualDevice || external.renderer) && takes(external.audioChannels))
            return true;
    }
    return false;
}

} // namespace tolv::audio
