#include "audio/mixer/dspchain.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <type_traits>

namespace tolv::audio {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBandTwoQ = 2.82; // Q = 1.41 for every band of the chain

// Per-frame coefficients at 48 kHz; the time constant is -1 / (48000 ln c).
constexpr float kGainSmooth = 0.995842f; // channel and make-up gains, ~5 ms
constexpr float kCompressorAttack = 0.995842f; // ~5 ms
constexpr float kCompressorRelease = 0.99982643f; // ~120 ms
constexpr double kAutoMeanSquare = 0.9999479180229799; // ~400 ms
constexpr float kAutoFollow = 0.9999861f; // ~1.5 s
constexpr float kGateRise = 0.9591895f; // envelope, ~0.5 ms
constexpr float kGateFall = 0.9995834f; // envelope, ~50 ms
constexpr float kGateOpen = 0.97938216f; // gain, ~1 ms
constexpr float kGateClose = 0.9989589f; // gain, ~20 ms
constexpr int kGateHoldFrames = 2400; // 50 ms
constexpr float kSnap = 0.000001f;
constexpr float kGateFloor = 0.00001f;
constexpr double kAutoQuiet = 0.0018; // below this RMS the automatic gain holds
constexpr double kAutoAim = 0.1; // the RMS the automatic gain aims at
constexpr double kAutoMin = 0.25; // -12 dB
constexpr double kAutoMax = 15.85; // +24 dB
// The delay ring holds the longest delay and a run of frames besides, so
// that a block is stored and read back in runs of at least kDelayRun frames.
constexpr int kDelayRun = 4096;
constexpr int kDelaySlots = kMaxDelayFrames + kDelayRun;

// Moves a smoothed gain toward its target and lands on it when close.
inline float smooth(float current, float target)
{
    const float next = target + (current - target) * kGainSmooth;
    return std::abs(next - target) < kSnap ? target : next;
}

// A gain that smoothing leaves as it is stays so from then on: it is
// settled, on its target or as near to it as float steps let it come (a
// step of (current - target) x (1 - kGainSmooth) under half a float step
// rounds back to the current value).
inline bool settled(float current, float target)
{
    return smooth(current, target) == current;
}

double clampFinite(double value, double low, double high)
{
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

} // namespace

double levelGain(double level)
{
    const double v = clampFinite(level, 0.0, 100.0) / 100.0;
    return v * v * v * v;
}

double trimGain(double db)
{
    if (!(db >= 0.0))
        return 1.0;
    return std::pow(10.0, std::min(db, 24.0) / 20.0);
}

DspSettings dspSettingsFor(const InputAudioSettings& audio)
{
    DspSettings s;
    s.delayFrames = std::clamp(audio.delayMs, 0, 2000) * (kSampleRate / 1000);
    s.separateMono = audio.channelMode == InputAudioSettings::kChannelModeSeparateMono;
    if (s.separateMono) {
        s.leftGain = float(levelGain(audio.channelMixer[0]) * levelGain(audio.channelVolume[0])
                           * trimGain(audio.channelGainDb[0]));
        s.rightGain = float(levelGain(audio.channelMixer[1]) * levelGain(audio.channelVolume[1])
                            * trimGain(audio.channelGainDb[1]));
    } else {
        s.leftGain = float(levelGain(audio.channelMixer[0]));
        s.rightGain = float(levelGain(audio.channelMixer[1]));
    }
    s.eq = audio.eq;
    for (int i = 0; i < kEqBands; ++i)
        s.eqDb[std::size_t(i)] = float(clampFinite(audio.eqDb[std::size_t(i)], -12.0, 12.0));
    s.compressor = audio.compressor && audio.compressorRatio > 1.0;
    s.compressorRatio = float(clampFinite(audio.compressorRatio, 1.0, 20.0));
    s.compressorThresholdDb = float(clampFinite(audio.compressorThresholdDb, -60.0, 0.0));
    s.gain = float(trimGain(audio.gainDb));
    s.autoGain = audio.autoGain;
    s.gate = audio.gate;
    s.gateThresholdDb = float(clampFinite(audio.gateThresholdDb, -100.0, 0.0));
    return s;
}

// --- PeakingFilter ---------------------------------------------------------------

void PeakingFilter::set(double frequency, double gainDb, double q, double sampleRate)
{
    flat_ = std::abs(gainDb) < 0.000001;
    const double a = std::pow(10.0, gainDb / 40.0);
    const double f = std::min(frequency, 0.49 * sampleRate);
    const double w = 2.0 * kPi * f / sampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha / a;
    b0_ = float((1.0 + alpha * a) / a0);
    b1_ = float(-2.0 * std::cos(w) / a0);
    b2_ = float((1.0 - alpha * a) / a0);
    a1_ = float(-2.0 * std::cos(w) / a0);
    a2_ = float((1.0 - alpha / a) / a0);
}

double PeakingFilter::responseDb(double frequency, double sampleRate) const
{
    if (flat_)
        return 0.0;
    const double w = 2.0 * kPi * frequency / sampleRate;
    const std::complex<double> z1 = std::polar(1.0, -w); // z^-1
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> h
        = (double(b0_) + double(b1_) * z1 + double(b2_) * z2) / (1.0 + double(a1_) * z1 + double(a2_) * z2);
    return 20.0 * std::log10(std::abs(h));
}

// --- DspChain --------------------------------------------------------------------

DspChain::DspChain() = default;

void DspChain::configure(const DspSettings& next)
{
    if (next.delayFrames != settings_.delayFrames) {
        if (next.delayFrames > 0 && delay_.empty())
            delay_.assign(std::size_t(kDelaySlots) * 2, 0.0f);
        else
            std::fill(delay_.begin(), delay_.end(), 0.0f);
        delayWrite_ = 0;
    }
    if (!bandsComputed_ || next.eqDb != settings_.eqDb) {
        // Every band has Q = 1.41.
        for (int i = 0; i < kEqBands; ++i)
            bands_[std::size_t(i)].filter.set(kEqFrequencies[std::size_t(i)], next.eqDb[std::size_t(i)],
                                              kBandTwoQ / 2.0, kSampleRate);
        bandsComputed_ = true;
    }
    if (next.eq && !settings_.eq) {
        for (Band& band : bands_) {
            band.z1[0] = band.z1[1] = 0.0f;
            band.z2[0] = band.z2[1] = 0.0f;
        }
    }
    settings_ = next;
}

bool DspChain::identity() const
{
    const DspSettings& s = settings_;
    return s.delayFrames == 0 && !s.separateMono && !s.eq && !s.compressor && !s.autoGain && !s.gate
        && s.leftGain == 1.0f && s.rightGain == 1.0f && s.gain == 1.0f && gainLeft_ == 1.0f && gainRight_ == 1.0f
        && makeUp_ == 1.0f;
}

float DspChain::autoGainDb() const
{
    return autoGain_ > 1e-9f ? 20.0f * std::log10(autoGain_) : -180.0f;
}

void DspChain::process(float* frames, int count)
{
    if (count < 1 || !frames)
        return;
    if (identity()) {
        gateGain_ = 1.0f;
        return;
    }
    const DspSettings& s = settings_;

    // Every stage feeds only the stages after it, so each runs over the
    // whole block in turn: the same result as frame by frame, in tighter loops.
    const int delay = delay_.empty() ? 0 : std::min(s.delayFrames, kMaxDelayFrames);
    if (delay > 0)
        applyDelay(frames, count, delay);
    applyChannelGains(frames, count);
    if (s.eq)
        applyEqualiser(frames, count);
    if (s.compressor)
        applyCompressor(frames, count);
    applyMakeUp(frames, count);
    if (s.autoGain)
        applyAutoGain(frames, count);
    if (s.gate)
        applyGate(frames, count);
}

void DspChain::applyDelay(float* frames, int count, int delay)
{
    // Frame by frame, each frame is stored at the write slot and replaced by
    // the frame `delay` slots back. Done as copies of whole runs: a run of
    // frames is stored first and then read back delayed, which gives the
    // same as long as no frame of the run lands on a slot the run still
    // reads; runs of at most kDelaySlots - delay frames (kDelayRun or more)
    // never do.
    float* ring = delay_.data();
    const int longest = kDelaySlots - delay;
    for (int done = 0; done < count;) {
        const int run = std::min(count - done, longest);
        float* block = frames + std::size_t(done) * 2;
        // Store the run at the write position, wrapping at the end of the ring.
        const int first = std::min(run, kDelaySlots - delayWrite_);
        std::copy_n(block, std::size_t(first) * 2, ring + std::size_t(delayWrite_) * 2);
        std::copy_n(block + std::size_t(first) * 2, std::size_t(run - first) * 2, ring);
        // Read it back from `delay` slots earlier.
        int from = delayWrite_ - delay;
        if (from < 0)
            from += kDelaySlots;
        const int before = std::min(run, kDelaySlots - from);
        std::copy_n(ring + std::size_t(from) * 2, std::size_t(before) * 2, block);
        std::copy_n(ring, std::size_t(run - before) * 2, block + std::size_t(before) * 2);
        delayWrite_ = (delayWrite_ + run) % kDelaySlots;
        done += run;
    }
}

void DspChain::applyChannelGains(float* frames, int count)
{
    const float targetLeft = settings_.leftGain;
    const float targetRight = settings_.rightGain;
    float gl = gainLeft_;
    float gr = gainRight_;
    // Settled gains stay as they are through the block: plain multiplies.
    const bool steady = settled(gl, targetLeft) && settled(gr, targetRight);
    if (settings_.separateMono && steady) {
        for (int i = 0; i < count; ++i) {
            const float mono = frames[2 * i] * gl + frames[2 * i + 1] * gr;
            frames[2 * i] = mono;
            frames[2 * i + 1] = mono;
        }
    } else if (settings_.separateMono) {
        for (int i = 0; i < count; ++i) {
            gl = smooth(gl, targetLeft);
            gr = smooth(gr, targetRight);
            const float mono = frames[2 * i] * gl + frames[2 * i + 1] * gr;
            frames[2 * i] = mono;
            frames[2 * i + 1] = mono;
        }
    } else if (steady) {
        // Nothing at all for unity.
        if (gl != 1.0f || gr != 1.0f) {
            for (int i = 0; i < count; ++i) {
                frames[2 * i] *= gl;
                frames[2 * i + 1] *= gr;
            }
        }
    } else {
        for (int i = 0; i < count; ++i) {
            gl = smooth(gl, targetLeft);
            gr = smooth(gr, targetRight);
            frames[2 * i] *= gl;
            frames[2 * i + 1] *= gr;
        }
    }
    gainLeft_ = gl;
    gainRight_ = gr;
}

namespace {

// A band's coefficients and its state for the left and right channel.
struct BandValues {
    float b0, b1, b2, a1, a2;
    float z1[2], z2[2];
};

using Lanes4 = float __attribute__((vector_size(16)));
using Lanes8 = float __attribute__((vector_size(32)));

// Bands in the lanes of one vector, two lanes (left, right) each.
template <typename Lanes> struct BandGroup {
    static constexpr int kBands = int(sizeof(Lanes) / sizeof(float)) / 2;
    Lanes b0, b1, b2, a1, a2;
    Lanes z1, z2;
    Lanes y; // the last output of every band of the group
};

// What the bands of a group take: the output of the band below the group
// (the top lanes of `below`), then the outputs of the group's own bands but
// the top one.
template <typename Lanes> [[gnu::always_inline]] inline void groupInput(Lanes& x, const Lanes& below, const Lanes& own)
{
    if constexpr (BandGroup<Lanes>::kBands == 2)
        x = __builtin_shufflevector(below, own, 2, 3, 4, 5);
    else
        x = __builtin_shufflevector(below, own, 6, 7, 8, 9, 10, 11, 12, 13);
}

// One step s of the wavefront over the groups (`Groups` of them, or
// `groupCount` when Groups is 0): band b works on frame s - b, taking what
// band b - 1 gave one step earlier, so the groups of a step do not wait for
// each other. `in` holds the frame band 0 takes in its top two lanes. On the
// first and last steps some bands have no frame: Edge keeps their states as
// they are; what they compute goes only to bands that have no frame either.
template <typename Lanes, int Groups, bool Edge>
[[gnu::always_inline]] inline void equaliserStep(BandGroup<Lanes>* groups, int groupCount, int count, int s,
                                                 const Lanes& in)
{
    constexpr int kBands = BandGroup<Lanes>::kBands;
    const int n = Groups > 0 ? Groups : groupCount;
    // From the highest group down, so that each reads its neighbour's output
    // of the step before.
    for (int k = n - 1; k >= 0; --k) {
        BandGroup<Lanes>& g = groups[k];
        Lanes x;
        groupInput(x, k == 0 ? in : groups[k - 1].y, g.y);
        const Lanes y = g.b0 * x + g.z1;
        Lanes z1 = g.b1 * x - g.a1 * y + g.z2;
        Lanes z2 = g.b2 * x - g.a2 * y;
        if constexpr (Edge) {
            for (int j = 0; j < kBands; ++j) {
                const int frame = s - (k * kBands + j);
                if (frame < 0 || frame >= count) {
                    z1[2 * j] = g.z1[2 * j];
                    z1[2 * j + 1] = g.z1[2 * j + 1];
                    z2[2 * j] = g.z2[2 * j];
                    z2[2 * j + 1] = g.z2[2 * j + 1];
                }
            }
        }
        g.z1 = z1;
        g.z2 = z2;
        g.y = y;
    }
}

// Runs `bands` bands held in groups over count frames in place.
template <typename Lanes, int Groups>
[[gnu::always_inline]] inline void runEqualiser(BandGroup<Lanes>* groups, int groupCount, int bands, float* frames,
                                                int count)
{
    constexpr int kBands = BandGroup<Lanes>::kBands;
    const int steps = count + bands - 1;
    const BandGroup<Lanes>& last = groups[(bands - 1) / kBands];
    const int lane = (bands - 1) % kBands * 2; // of the last band in its group
    Lanes in{};
    auto step = [&](auto edge, int s) {
        if (s < count) {
            in[2 * kBands - 2] = frames[2 * s];
            in[2 * kBands - 1] = frames[2 * s + 1];
        } else {
            in = Lanes{};
        }
        equaliserStep<Lanes, Groups, decltype(edge)::value>(groups, groupCount, count, s, in);
        if (const int f = s - (bands - 1); f >= 0) {
            frames[2 * f] = last.y[lane];
            frames[2 * f + 1] = last.y[lane + 1];
        }
    };
    // Every band has a frame from step bands - 1 up to step count - 1.
    const int full = bands - 1;
    for (int s = 0; s < std::min(full, steps); ++s)
        step(std::true_type(), s);
    for (int s = full; s < count; ++s)
        step(std::false_type(), s);
    for (int s = std::max(count, full); s < steps; ++s)
        step(std::true_type(), s);
}

// Runs the bands over count frames in place and leaves their new states in
// them. Both channels of a band go through it as two lanes of a vector, and
// two or four bands share one vector. The bands form a wavefront over the
// frames (see equaliserStep), so every group works at once; each lane
// computes exactly what one band does frame by frame.
template <typename Lanes>
[[gnu::always_inline]] inline void runBands(BandValues* bands, int n, float* frames, int count)
{
    constexpr int kBands = BandGroup<Lanes>::kBands;
    constexpr int kMost = (kEqBands + kBands - 1) / kBands;
    std::array<BandGroup<Lanes>, kMost> groups{};
    const int groupCount = (n + kBands - 1) / kBands;
    for (int b = 0; b < n; ++b) {
        const BandValues& v = bands[b];
        BandGroup<Lanes>& g = groups[std::size_t(b / kBands)];
        const int at = b % kBands * 2;
        g.b0[at] = g.b0[at + 1] = v.b0;
        g.b1[at] = g.b1[at + 1] = v.b1;
        g.b2[at] = g.b2[at + 1] = v.b2;
        g.a1[at] = g.a1[at + 1] = v.a1;
        g.a2[at] = g.a2[at + 1] = v.a2;
        g.z1[at] = v.z1[0];
        g.z1[at + 1] = v.z1[1];
        g.z2[at] = v.z2[0];
        g.z2[at + 1] = v.z2[1];
    }
    if (groupCount == kMost)
        runEqualiser<Lanes, kMost>(groups.data(), groupCount, n, frames, count);
    else if (groupCount == kMost - 1)
        runEqualiser<Lanes, kMost - 1>(groups.data(), groupCount, n, frames, count);
    else
        runEqualiser<Lanes, 0>(groups.data(), groupCount, n, frames, count);
    for (int b = 0; b < n; ++b) {
        BandValues& v = bands[b];
        const BandGroup<Lanes>& g = groups[std::size_t(b / kBands)];
        const int at = b % kBands * 2;
        v.z1[0] = g.z1[at];
        v.z1[1] = g.z1[at + 1];
        v.z2[0] = g.z2[at];
        v.z2[1] = g.z2[at + 1];
    }
}

void runBandsNarrow(BandValues* bands, int n, float* frames, int count)
{
    runBands<Lanes4>(bands, n, frames, count);
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// Eight lanes where the processor has them; AVX2 brings no fused
// multiply-add, so every lane rounds as the narrow form does.
#define TOLV_EQ_WIDE 1
__attribute__((target("avx2"))) void runBandsWide(BandValues* bands, int n, float* frames, int count)
{
    runBands<Lanes8>(bands, n, frames, count);
}
#endif

} // namespace

void DspChain::applyEqualiser(float* frames, int count)
{
    std::array<BandValues, kEqBands> active;
    std::array<Band*, kEqBands> used{};
    int n = 0;
    for (Band& band : bands_) {
        if (band.filter.flat_)
            continue; // bands at 0 dB cost nothing
        const PeakingFilter& f = band.filter;
        active[std::size_t(n)] = BandValues{f.b0_, f.b1_, f.b2_, f.a1_, f.a2_, {band.z1[0], band.z1[1]},
                                            {band.z2[0], band.z2[1]}};
        used[std::size_t(n++)] = &band;
    }
    if (n == 0)
        return;
#ifdef TOLV_EQ_WIDE
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        runBandsWide(active.data(), n, frames, count);
    else
        runBandsNarrow(active.data(), n, frames, count);
#else
    runBandsNarrow(active.data(), n, frames, count);
#endif
    for (int b = 0; b < n; ++b) {
        Band& band = *used[std::size_t(b)];
        const BandValues& v = active[std::size_t(b)];
        band.z1[0] = v.z1[0];
        band.z1[1] = v.z1[1];
        band.z2[0] = v.z2[0];
        band.z2[1] = v.z2[1];
    }
}

void DspChain::applyCompressor(float* frames, int count)
{
    // Compared in the linear domain: the envelope is over the threshold
    // exactly when its level in dB is. o dB over the threshold gives the
    // gain 10^(-o * slope / 20), that is (envelope / threshold)^-slope.
    const float threshold = std::pow(10.0f, settings_.compressorThresholdDb / 20.0f);
    const float logThreshold = std::log2(threshold);
    const float slope = 1.0f - 1.0f / std::max(settings_.compressorRatio, 1.0f);
    float envelope = compressorEnvelope_;
    for (int i = 0; i < count; ++i) {
        const float peak = std::max(std::abs(frames[2 * i]), std::abs(frames[2 * i + 1]));
        const float c = peak > envelope ? kCompressorAttack : kCompressorRelease;
        envelope = peak + (envelope - peak) * c;
        if (envelope > threshold) {
            const float g = std::exp2((logThreshold - std::log2(envelope)) * slope);
            frames[2 * i] *= g;
            frames[2 * i + 1] *= g;
        }
    }
    compressorEnvelope_ = envelope;
}

void DspChain::applyMakeUp(float* frames, int count)
{
    const float target = settings_.gain;
    float g = makeUp_;
    if (settled(g, target)) {
        if (g != 1.0f) {
            for (int i = 0; i < 2 * count; ++i)
                frames[i] *= g;
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        g = smooth(g, target);
        frames[2 * i] *= g;
        frames[2 * i + 1] *= g;
    }
    makeUp_ = g;
}

void DspChain::applyAutoGain(float* frames, int count)
{
    double meanSquare = autoMeanSquare_;
    float gain = autoGain_;
    for (int i = 0; i < count; ++i) {
        const double l = frames[2 * i];
        const double r = frames[2 * i + 1];
        meanSquare = kAutoMeanSquare * meanSquare + (1.0 - kAutoMeanSquare) * ((l * l + r * r) / 2.0);
        if (meanSquare > kAutoQuiet * kAutoQuiet) {
            const float wanted = float(std::clamp(kAutoAim / std::sqrt(meanSquare), kAutoMin, kAutoMax));
            gain = wanted + (gain - wanted) * kAutoFollow;
        }
        frames[2 * i] *= gain;
        frames[2 * i + 1] *= gain;
    }
    autoMeanSquare_ = meanSquare;
    autoGain_ = gain;
}

void DspChain::applyGate(float* frames, int count)
{
    const float threshold = std::pow(10.0f, settings_.gateThresholdDb / 20.0f);
    float envelope = gateEnvelope_;
    float gain = gateGain_;
    int hold = gateHold_;
    for (int i = 0; i < count; ++i) {
        const float peak = std::max(std::abs(frames[2 * i]), std::abs(frames[2 * i + 1]));
        envelope = peak + (envelope - peak) * (peak > envelope ? kGateRise : kGateFall);
        bool open = true;
        if (envelope >= threshold)
            hold = kGateHoldFrames;
        else if (hold > 0)
            --hold;
        else
            open = false;
        gain = open ? 1.0f + (gain - 1.0f) * kGateOpen : gain * kGateClose;
        if (gain < kGateFloor)
            gain = 0.0f;
        frames[2 * i] *= gain;
        frames[2 * i + 1] *= gain;
    }
    gateEnvelope_ = envelope;
    gateGain_ = gain;
    gateHold_ = hold;
}

} // namespace tolv::audio
