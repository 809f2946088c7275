#pragma once
// The processing chain of one mixer strip (an input, or the master): delay,
// channel gains with an optional mono fold-down, a ten-band equaliser, a
// compressor, a make-up gain, an automatic gain and a noise gate, in that
// order, on interleaved stereo float blocks at 48 kHz.
//
// tolv::audio::DspSettings is the compact form of an input's stored audio
// settings that travels with the mixer parameters (dspSettingsFor makes it);
// tolv::audio::DspChain holds the filter states and runs the chain;
// tolv::audio::PeakingFilter is one equaliser band on its own, with its
// magnitude response.
//
// Threads: DspSettings and PeakingFilter are plain values. A DspChain belongs
// to one strip of the mixer and is used only by whoever holds the mixer's
// lock (the audio thread); it has no lock of its own.

#include "engine/model/audio/audiotypes.h"

#include <array>
#include <vector>

namespace tolv::audio {

constexpr int kEqBands = 10;
// Centre frequencies of the equaliser bands, in Hz.
constexpr std::array<double, kEqBands> kEqFrequencies{31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
constexpr int kSampleRate = 48000;
constexpr int kMaxDelayFrames = 96000; // 2 s

struct DspSettings {
    int delayFrames = 0; // at 48 kHz
    bool separateMono = false; // both channels mixed to one centred mono signal, each with its own gain
    float leftGain = 1.0f; // linear
    float rightGain = 1.0f;
    bool eq = false;
    std::array<float, kEqBands> eqDb{}; // -12..12
    bool compressor = false;
    float compressorRatio = 1.0f; // 1..20
    float compressorThresholdDb = -18.0f; // -60..0
    float gain = 1.0f; // linear make-up gain
    bool autoGain = false;
    bool gate = false;
    float gateThresholdDb = -100.0f; // -100..0

    bool operator==(const DspSettings&) const = default;
};

// The fader law of the audio engine: a level 0..100 (clamped) gives
// (v / 100)^4, so 50 is -24 dB.
double levelGain(double level);
// A trim in dB: 10^(min(dB, 24) / 20) from 0 dB up; a negative trim acts as 0 dB.
double trimGain(double db);

// The chain settings of an input's stored audio settings, every value limited
// to its range (delay 0..2000 ms, bands +-12 dB, ratio 1..20, thresholds).
DspSettings dspSettingsFor(const InputAudioSettings& audio);

// One peaking equaliser band (Q-based, as in the common audio cookbook
// form), in single precision with its flat flag.
class PeakingFilter {
public:
    // The centre frequency is capped at 0.49 x the sample rate; a gain within
    // 0.000001 dB of 0 makes the filter flat.
    void set(double frequency, double gainDb, double q, double sampleRate);
    // The magnitude response in dB at a frequency; 0 for a flat filter.
    double responseDb(double frequency, double sampleRate) const;
    bool flat() const { return flat_; }

private:
    friend class DspChain;
    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
    bool flat_ = true;
};

class DspChain {
public:
    DspChain();

    // Takes new settings. The delay memory (100,096 frames) is allocated the
    // first time a delay is set and zeroed whenever the delay changes; the
    // bands are recomputed when their gains change and start clean when the
    // equaliser is switched on. Every other state carries over.
    void configure(const DspSettings& settings);
    const DspSettings& settings() const { return settings_; }

    // Processes count interleaved stereo frames in place.
    void process(float* frames, int count);

    // True when the chain leaves audio untouched (process then returns at once).
    bool identity() const;
    // The automatic gain in dB; -180 while the gain is not above 10^-9.
    float autoGainDb() const;

private:
    struct Band {
        PeakingFilter filter;
        float z1[2] = {0.0f, 0.0f}; // per channel
        float z2[2] = {0.0f, 0.0f};
    };

    // The stages of process, in order, each over the whole block.
    void applyDelay(float* frames, int count, int delay);
    void applyChannelGains(float* frames, int count);
    void applyEqualiser(float* frames, int count);
    void applyCompressor(float* frames, int count);
    void applyMakeUp(float* frames, int count);
    void applyAutoGain(float* frames, int count);
    void applyGate(float* frames, int count);

    DspSettings settings_;
    std::vector<float> delay_; // the delay ring, stereo frames, once a delay was set
    int delayWrite_ = 0;
    std::array<Band, kEqBands> bands_{};
    bool bandsComputed_ = false;
    float gainLeft_ = 1.0f; // smoothed channel gains
    float gainRight_ = 1.0f;
    float makeUp_ = 1.0f; // smoothed make-up gain
    float compressorEnvelope_ = 0.0f;
    float gateEnvelope_ = 0.0f;
    float gateGain_ = 1.0f;
    int gateHold_ = 0; // frames the gate stays open below its threshold
    double autoMeanSquare_ = 0.0;
    float autoGain_ = 1.0f;
};

} // namespace tolv::audio
