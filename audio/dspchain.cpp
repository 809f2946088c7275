#include "audio/dspchain.h"

#include <algorithm>
#include <cmath>
#include <complex>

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

using Lanes = float __attribute__((vector_size(16)));

// Two equaliser bands in the four lanes of one vector: left and right of
// the lower band, then left and right of the upper band.
struct BandPair {
    Lanes b0, b1, b2, a1, a2;
    Lanes z1, z2;
    Lanes y; // the last output of both bands
};

// One step of the wavefront over `Pairs` pairs (runtime `pairs` when Pairs
// is 0): band b works on frame s - b, taking what band b - 1 gave one step
// earlier, so the pairs of a step do not wait for each other. `in` is the
// frame band 0 takes (left, right, -, -). On the first and last steps some
// bands have no frame: Edge keeps their states as they are; what they
// compute goes only to bands that have no frame either.
template <int Pairs, bool Edge>
inline void equaliserStep(BandPair* pairs, int count, int s, int runtimePairs, Lanes in)
{
    const int n = Pairs > 0 ? Pairs : runtimePairs;
    // From the highest pair down, so that each reads its neighbour's output
    // of the step before.
    for (int k = n - 1; k >= 0; --k) {
        BandPair& p = pairs[k];
        // The upper band of the pair below (or the frame), then the lower band of this pair.
        const Lanes x = k == 0 ? __builtin_shufflevector(in, p.y, 0, 1, 4, 5)
                               : __builtin_shufflevector(pairs[k - 1].y, p.y, 2, 3, 4, 5);
        const Lanes y = p.b0 * x + p.z1;
        Lanes z1 = p.b1 * x - p.a1 * y + p.z2;
        Lanes z2 = p.b2 * x - p.a2 * y;
        if constexpr (Edge) {
            const int lower = s - 2 * k; // the frame of the lower band
            if (lower < 0 || lower >= count) {
                z1[0] = p.z1[0];
                z1[1] = p.z1[1];
                z2[0] = p.z2[0];
                z2[1] = p.z2[1];
            }
            if (lower - 1 < 0 || lower - 1 >= count) {
                z1[2] = p.z1[2];
                z1[3] = p.z1[3];
                z2[2] = p.z2[2];
                z2[3] = p.z2[3];
            }
        }
        p.z1 = z1;
        p.z2 = z2;
        p.y = y;
    }
}

// Runs `bands` bands held in pairs over count frames in place.
template <int Pairs> void runEqualiser(BandPair* pairs, int runtimePairs, int bands, float* frames, int count)
{
    const int steps = count + bands - 1;
    const BandPair& last = pairs[(bands - 1) / 2];
    const int lane = (bands - 1) % 2 * 2; // of the last band in its pair
    auto input = [&](int s) { return s < count ? Lanes{frames[2 * s], frames[2 * s + 1], 0.0f, 0.0f} : Lanes{}; };
    auto output = [&](int s) {
        if (const int f = s - (bands - 1); f >= 0) {
            frames[2 * f] = last.y[lane];
            frames[2 * f + 1] = last.y[lane + 1];
        }
    };
    // Every band has a frame from step bands - 1 up to step count - 1.
    const int full = bands - 1;
    const int edge = std::max(count, full);
    for (int s = 0; s < std::min(full, steps); ++s) {
        equaliserStep<Pairs, true>(pairs, count, s, runtimePairs, input(s));
        output(s);
    }
    for (int s = full; s < count; ++s) {
        equaliserStep<Pairs, false>(pairs, count, s, runtimePairs, input(s));
        output(s);
    }
    for (int s = edge; s < steps; ++s) {
        equaliserStep<Pairs, true>(pairs, count, s, runtimePairs, input(s));
        output(s);
    }
}

} // namespace

void DspChain::applyEqualiser(float* frames, int count)
{
    // Both channels of a band go through it as two lanes of a vector, and
    // two bands share one vector. The bands form a wavefront over the frames
    // (see equaliserStep), so every pair of bands works at once; each lane
    // computes exactly what one band does frame by frame.
    std::array<Band*, kEqBands> used{};
    int n = 0;
    for (Band& band : bands_) {
        if (!band.filter.flat_) // bands at 0 dB cost nothing
            used[std::size_t(n++)] = &band;
    }
    if (n == 0)
        return;
    std::array<BandPair, (kEqBands + 1) / 2> pairs{};
    const int pairCount = (n + 1) / 2;
    for (int b = 0; b < n; ++b) {
        const Band& band = *used[std::size_t(b)];
        const PeakingFilter& f = band.filter;
        BandPair& p = pairs[std::size_t(b / 2)];
        const int at = b % 2 * 2;
        p.b0[at] = p.b0[at + 1] = f.b0_;
        p.b1[at] = p.b1[at + 1] = f.b1_;
        p.b2[at] = p.b2[at + 1] = f.b2_;
        p.a1[at] = p.a1[at + 1] = f.a1_;
        p.a2[at] = p.a2[at + 1] = f.a2_;
        p.z1[at] = band.z1[0];
        p.z1[at + 1] = band.z1[1];
        p.z2[at] = band.z2[0];
        p.z2[at + 1] = band.z2[1];
    }
    switch (pairCount) {
    case 5:
        runEqualiser<5>(pairs.data(), pairCount, n, frames, count);
        break;
    case 4:
        runEqualiser<4>(pairs.data(), pairCount, n, frames, count);
        break;
    default:
        runEqualiser<0>(pairs.data(), pairCount, n, frames, count);
        break;
    }
    for (int b = 0; b < n; ++b) {
        Band& band = *used[std::size_t(b)];
        const BandPair& p = pairs[std::size_t(b / 2)];
        const int at = b % 2 * 2;
        band.z1[0] = p.z1[at];
        band.z1[1] = p.z1[at + 1];
        band.z2[0] = p.z2[at];
        band.z2[1] = p.z2[at + 1];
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
