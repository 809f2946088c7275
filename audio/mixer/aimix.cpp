/*
 * Runs the automatic gain of one mixer input in place on interleaved stereo blocks. process hands
 * a microphone block to processMic and a music block to processMusic, and lets a channel whose AI
 * was switched off glide back to unity gain. Microphone samples also fill 480-sample frames, from
 * which endOfFrame decides whether someone talks and confirmSpeech moves the leveller. Channels
 * read the previous block's shared record while microphones add to the current one, so the order
 * of channels within a block does not change their gains.
 */
#include "audio/mixer/aimix.h"

#include <algorithm>
#include <cmath>

namespace tolv::audio {

namespace {

constexpr int kSampleRateHz = 48000;

// BS.1770 K-weighting at 48 kHz: a high shelf, then a high pass.
constexpr double kShelfB0 = 1.53512485958697;
constexpr double kShelfB1 = -2.69169618940638;
constexpr double kShelfB2 = 1.19839281085285;
constexpr double kShelfA1 = -1.69065929318241;
constexpr double kShelfA2 = 0.73248077421585;
constexpr double kPassB0 = 1.0;
constexpr double kPassB1 = -2.0;
constexpr double kPassB2 = 1.0;
constexpr double kPassA1 = -1.99004745483398;
constexpr double kPassA2 = 0.99007225036621;

// Microphones.
constexpr float kCeiling = 0.891251f; // -1 dBFS
constexpr double kShareFloor = 0.0316228; // -30 dB
constexpr float kStartProbability = 0.8f;
constexpr float kKeepProbability = 0.6f;
constexpr int kOnsetFrames = 6; // talking starts on the frame after six qualifying ones
constexpr int kHangoverFrames = 30; // 300 ms
constexpr int kOnsetCount = 100; // the run of qualifying frames is counted up to here
constexpr float kLoudFloorLufs = -60.0f;
constexpr float kAboveNoiseDb = 6.0f;
constexpr float kNoiseFall = 0.3f;
constexpr float kNoiseRiseDb = 0.01f; // per frame
constexpr float kBleedDb = 12.0f;
constexpr float kSpeechGapDb = 20.0f;
constexpr float kLevelLimitDb = 15.0f;
constexpr float kLevelUpDb = 0.03f; // per frame: 3 dB/s
constexpr float kLevelDownDb = 0.1f; // per frame: 10 dB/s
constexpr int kGlideFrames = 480;

// Music.
constexpr double kMusicRiseSeconds = 0.75;
constexpr double kMusicFallSeconds = 3.0;
constexpr float kPauseLimitSeconds = 5.0f;

// The loudness of a K-weighted mean square (sum of both channels).
float loudness(double meanSquare)
{
    // The guard keeps log10 away from zero. A mean square of 0.01 gives -20 - 0.691 = -20.691.
    return meanSquare > 1e-13 ? float(10.0 * std::log10(meanSquare) - 0.691) : -120.0f;
}

// One biquad stage in transposed direct form II over the state z[0], z[1].
inline double stage(double x, double b0, double b1, double b2, double a1, double a2, double* z)
{
    // The order matters: y needs the old z[0], and z[0] needs the old z[1] before the last line
    // overwrites it.
    const double y = b0 * x + z[0];
    z[0] = b1 * x - a1 * y + z[1];
    z[1] = b2 * x - a2 * y;
    return y;
}

float dbToGain(float db)
{
    return db <= -90.0f ? 0.0f : std::pow(10.0f, db / 20.0f);
}

} // namespace

AiChannel::AiChannel() = default;

AiChannel::~AiChannel() = default;

void AiChannel::setDetector(std::unique_ptr<SpeechDetector> detector)
{
    detector_ = std::move(detector);
}

void AiChannel::reset(AudioRoleKind role)
{
    // Replacing the whole struct restarts every field in it, later additions included. frameFill
    // returns to 0, so the old samples in frame_ are overwritten before a detector reads them.
    s_ = State{};
    s_.role = role;
}

double AiChannel::weigh(float left, float right)
{
    // Two state values per stage: z[0..1] left shelf, z[2..3] left high pass, z[4..7] the same for
    // the right. Sharing a pair would mix the channels' histories.
    double* z = s_.weighting.data();
    double l = stage(left, kShelfB0, kShelfB1, kShelfB2, kShelfA1, kShelfA2, z);
    l = stage(l, kPassB0, kPassB1, kPassB2, kPassA1, kPassA2, z + 2);
    double r = stage(right, kShelfB0, kShelfB1, kShelfB2, kShelfA1, kShelfA2, z + 4);
    r = stage(r, kPassB0, kPassB1, kPassB2, kPassA1, kPassA2, z + 6);
    const float yl = float(l);
    const float yr = float(r);
    return double(yl) * yl + double(yr) * yr;
}

void AiChannel::process(float* samples, int frames, const AiMixParams& params, const AiBlockShared& previous,
                        AiBlockShared& current)
{
    if (frames < 1)
        return;
    if (params.enabled && params.role != AudioRoleKind::None) {
        // A channel that was idle, changes role or skipped a block starts afresh.
        if (idle_ || s_.role != params.role || !active_) {
            reset(params.role);
            idle_ = false;
        }
        active_ = true;
        if (params.role == AudioRoleKind::Mic)
            processMic(samples, frames, params, previous, current);
        else
            processMusic(samples, frames, params, previous);
        return;
    }
    // Clearing the flag makes process restart the channel if the AI comes back, even in the middle
    // of a glide.
    active_ = false;
    if (!idle_)
        glideOut(samples, frames);
}

void AiChannel::glideOut(float* samples, int frames)
{
    // No glide is under way, so this is the first block after the AI stopped. A last gain already
    // at unity needs none, and the channel goes idle at once.
    if (s_.glideLeft < 1) {
        if (std::abs(s_.lastGain - 1.0f) < 1e-7f) {
            reset(AudioRoleKind::None);
            idle_ = true;
            return;
        }
        s_.glideLeft = kGlideFrames;
    }
    // The last AI gain returns linearly to unity.
    for (int i = 0; i < frames && s_.glideLeft > 0; ++i) {
        // Counting down first makes the last frame land exactly on 1. From a last gain of 0.5 the
        // first frame gets 1 - 0.5 x 479/480 = 0.501.
        --s_.glideLeft;
        const float g = 1.0f + (s_.lastGain - 1.0f) * float(s_.glideLeft) / float(kGlideFrames);
        samples[2 * i] *= g;
        samples[2 * i + 1] *= g;
    }
    if (s_.glideLeft == 0) {
        reset(AudioRoleKind::None);
        idle_ = true;
    }
}

void AiChannel::processMic(float* samples, int frames, const AiMixParams& params, const AiBlockShared& previous,
                           AiBlockShared& current)
{
    static const float limiterRelease = float(1.0 - std::exp(-1.0 / 2400.0)); // 50 ms

    const bool share = params.audible && params.automix;
    float g1 = 1.0f;
    // Each microphone gets the square root of its part of the total power, so the squared gains
    // add up to one: powers 0.03 and 0.01 give 0.866 and 0.5. blockPower is updated further down,
    // so here it still belongs to the same block as previous.powerSum.
    if (share && previous.sharing >= 2 && previous.powerSum > 1e-12)
        g1 = float(std::clamp(std::sqrt(s_.blockPower / previous.powerSum), kShareFloor, 1.0));

    double blockSum = 0.0;
    const float startShare = s_.shareGain;
    const float shareSpan = g1 - startShare;
    for (int k = 1; k <= frames; ++k) {
        float* frame = samples + 2 * (k - 1);
        const float left = frame[0];
        const float right = frame[1];
        // Taken before the frame is overwritten below, so the detector and the weighting see the
        // input without the leveller's gain. endOfFrame sets frameFill back to 0, which keeps this
        // index below 480.
        frame_[std::size_t(s_.frameFill++)] = (left + right) * 0.5f;
        s_.frameEnergy += weigh(left, right);
        if (s_.frameFill == kAiFrameSamples)
            endOfFrame(params, previous, current);

        s_.levelGain += s_.levelStep;
        float a = left * s_.levelGain;
        float b = right * s_.levelGain;
        // Measured after the leveller but before the share gain; otherwise a microphone turned
        // down by sharing would look weaker and be turned down further.
        blockSum += double(a) * a + double(b) * b;
        const float g = startShare + shareSpan * float(k) / float(frames);
        a *= g;
        b *= g;

        // The limiter first recovers a little toward unity, then drops at once if this sample
        // would still pass the ceiling. A peak of 1.2 sets the gain to 0.743. Both channels use
        // the one gain, which keeps the stereo balance.
        s_.limiterGain += (1.0f - s_.limiterGain) * limiterRelease;
        const float peak = std::max(std::abs(a), std::abs(b));
        if (s_.limiterGain * peak > kCeiling)
            s_.limiterGain = kCeiling / peak;
        frame[0] = a * s_.limiterGain;
        frame[1] = b * s_.limiterGain;
    }

    s_.shareGain = g1;
    const double power = blockSum / frames;
    // Smoothing per block: about 39 % of the way up and 10 % of the way down, whatever the block
    // length.
    static const double powerRise = 1.0 - std::exp(-0.5);
    static const double powerFall = 1.0 - std::exp(-0.1);
    s_.blockPower += (power - s_.blockPower) * (power > s_.blockPower ? powerRise : powerFall);
    if (share) {
        current.powerSum += s_.blockPower;
        current.sharing += 1;
    }
    // The starting point for glideOut. The limiter's gain is not part of it.
    s_.lastGain = g1 * s_.levelGain;
    if (params.audible) {
        s_.heard = s_.talking;
        if (s_.talking) {
            current.speech = true;
            // A talking microphone may have no speech power yet, when all its frames so far
            // counted as bleed; the target stands in for its level then.
            const float level = s_.speechPowerSet ? s_.speechLoudness + s_.levelGainDb : params.targetLufs;
            current.speechLevel = std::max(current.speechLevel, level);
        }
    } else {
        s_.heard = false;
    }
}

void AiChannel::endOfFrame(const AiMixParams& params, const AiBlockShared& previous, AiBlockShared& current)
{
    const double meanSquare = s_.frameEnergy / kAiFrameSamples;
    s_.frameEnergy = 0.0;
    s_.frameFill = 0;
    const float level = loudness(meanSquare);
    // Without a detector the probability is 0, so talking cannot start.
    const float probability = detector_ ? detector_->speechProbability(frame_.data()) : 0.0f;
    s_.lastProbability = probability;

    // The noise floor follows a quieter frame quickly and a louder one slowly.
    if (!s_.noiseFloorSet) {
        // The first frame becomes the floor itself, so it cannot count as loud.
        s_.noiseFloor = level;
        s_.noiseFloorSet = true;
    } else if (level < s_.noiseFloor) {
        // With the floor at -50, a frame at -60 moves it to -53, while a frame at -30 lifts it
        // only to -49.99. Speech therefore hardly raises the floor.
        s_.noiseFloor += kNoiseFall * (level - s_.noiseFloor);
    } else {
        s_.noiseFloor += std::min(level - s_.noiseFloor, kNoiseRiseDb);
    }
    const bool loud = level > kLoudFloorLufs && level > s_.noiseFloor + kAboveNoiseDb;

    if (loud && probability >= kStartProbability) {
        const int before = s_.onsetFrames;
        if (s_.onsetFrames < kOnsetCount)
            ++s_.onsetFrames;
        if (!s_.talking && before > kOnsetFrames)
            s_.talking = true;
        if (s_.talking)
            confirmSpeech(level, meanSquare, params, previous, current);
    } else {
        // One frame that misses the start conditions breaks the run. Someone already talking is
        // kept by the lower probability of 0.6; otherwise the 30th missing frame in a row ends the
        // talking.
        s_.onsetFrames = 0;
        if (s_.talking) {
            if (loud && probability >= kKeepProbability) {
                confirmSpeech(level, meanSquare, params, previous, current);
            } else if (--s_.hangover <= 0) {
                s_.talking = false;
            }
        }
    }
    // The leveller's gain ramps to its new value over the next frame.
    s_.levelStep = (dbToGain(s_.levelGainDb) - s_.levelGain) / float(kAiFrameSamples);
}

void AiChannel::confirmSpeech(float level, double meanSquare, const AiMixParams& params, const AiBlockShared& previous,
                              AiBlockShared& current)
{
    // Time constants counted in 10 ms frames: 0.3 s and 1.5 s.
    static const double speechRise = 1.0 - std::exp(-1.0 / 30.0);
    static const double speechFollow = 1.0 - std::exp(-1.0 / 150.0);

    s_.hangover = kHangoverFrames;
    // Published before the bleed test, so quiet microphones report too. The hangover above is
    // refilled for bleed as well; only the leveller ignores it. With the loudest talker at -25, a
    // frame at -40 lies below -37 and is bleed.
    current.loudestTalker = std::max(current.loudestTalker, level);
    // Much quieter than the loudest talker: this microphone hears bleed.
    if (level < previous.loudestTalker - kBleedDb)
        return;
    if (!s_.speechPowerSet) {
        s_.speechPower = meanSquare;
        s_.speechPowerSet = true;
    } else {
        // Frames 20 dB or more under the running speech loudness are gaps between words; averaging
        // them in would pull the loudness down and the gain up.
        if (level <= s_.speechLoudness - kSpeechGapDb)
            return;
        // Four times the power is about 6 dB louder, and such a jump is followed faster.
        const double rate = meanSquare > 4.0 * s_.speechPower ? speechRise : speechFollow;
        s_.speechPower += (meanSquare - s_.speechPower) * rate;
    }
    s_.speechLoudness = loudness(s_.speechPower);
    // Speech at -32 with a target of -20 wants +12 dB, which takes 400 frames or 4 s from 0 dB.
    // Speech at -40 wants 20 dB and is held to 15.
    const float want = std::clamp(params.targetLufs - s_.speechLoudness, -kLevelLimitDb, kLevelLimitDb);
    s_.levelGainDb += std::clamp(want - s_.levelGainDb, -kLevelDownDb, kLevelUpDb);
}

void AiChannel::processMusic(float* samples, int frames, const AiMixParams& params, const AiBlockShared& previous)
{
    const double dt = double(frames) / kSampleRateHz;

    // Loudness of the music; quiet blocks (pauses between tracks) leave it.
    double sum = 0.0;
    // Measured before the gain is applied, so ducking does not change the loudness it is computed
    // from.
    for (int i = 0; i < frames; ++i)
        sum += weigh(samples[2 * i], samples[2 * i + 1]);
    const double meanSquare = sum / frames;
    if (meanSquare > 1e-13 && loudness(meanSquare) > kLoudFloorLufs) {
        if (!s_.musicPowerSet) {
            s_.musicPower = meanSquare;
            s_.musicPowerSet = true;
        } else {
            const double tau = meanSquare > s_.musicPower ? kMusicRiseSeconds : kMusicFallSeconds;
            s_.musicPower += (meanSquare - s_.musicPower) * (1.0 - std::exp(-dt / tau));
        }
        s_.musicLoudness = loudness(s_.musicPower);
    }
    if (previous.speechLevel > -90.0f)
        s_.speechLevel = previous.speechLevel;

    const float step = float(dt);
    bool duck = false;
    if (previous.speech) {
        // A negative pauseLength means that no pause is being timed. A 2 s pause moves the average
        // from 0.6 to 0.42 + 0.6 = 1.02 s, which makes the next hold 2.13 s. Longer breaks of 5 s
        // and up teach nothing.
        if (!s_.speechWasOn && s_.pauseLength >= 0.0f && s_.pauseLength < kPauseLimitSeconds)
            s_.averagePause = 0.7f * s_.averagePause + 0.3f * s_.pauseLength;
        s_.speechWasOn = true;
        s_.pauseLength = -1.0f;
        // Refilled on each block with speech, so the hold runs from the last one. Speech that
        // returns during the hold finds ducking still set and starts no new attack.
        s_.holdLeft = params.fixed ? params.holdMs / 1000.0f : holdSeconds();
        duck = true;
        if (!s_.ducking) {
            s_.ducking = true;
            s_.attackPending = true;
            s_.releasePending = false;
        }
    } else {
        if (s_.speechWasOn) {
            s_.speechWasOn = false;
            s_.pauseLength = 0.0f;
        } else if (s_.pauseLength >= 0.0f) {
            s_.pauseLength += step;
        }
        if (s_.ducking) {
            s_.holdLeft -= step;
            if (s_.holdLeft <= 0.0f) {
                s_.ducking = false;
                s_.attackPending = false;
                s_.releasePending = true;
            } else {
                duck = true;
            }
        }
    }

    // Until music has been measured, the learned law keeps the gain where it is.
    float target = s_.rateGainDb;
    float up = 1.5f;
    float down = 1.5f;
    float tau = 0.08f;
    if (params.fixed) {
        target = duck ? params.duckDb : params.normalDb;
        // The rates are chosen so that the full step takes the set time: 0 to -10.46 dB in 1000 ms
        // is 10.46 dB/s. Gains under -60 dB count as -60, and a depth of at least 1 dB keeps the
        // rates above zero.
        const float depth
            = std::max(std::abs(std::max(params.normalDb, -60.0f) - std::max(params.duckDb, -60.0f)), 1.0f);
        down = depth / std::max(params.downMs / 1000.0f, 0.05f);
        up = depth / std::max(params.upMs / 1000.0f, 0.05f);
        tau = 0.02f;
    } else if (s_.musicPowerSet) {
        const float idle = std::clamp(params.idleLufs - s_.musicLoudness, params.minDb, params.maxDb);
        // Speech at -20, a gap of 15 and music at -14 give -21 dB. The bound by idle keeps ducking
        // from raising quiet music.
        const float ducked
            = std::min(std::clamp(s_.speechLevel - params.gapLu - s_.musicLoudness, params.minDb, params.maxDb), idle);
        if (duck) {
            target = ducked;
            up = 3.0f;
            down = 6.0f;
            if (s_.attackPending) {
                // The attack falls at twice the remaining distance per second, within 12 to 40
                // dB/s: 15 dB to go means 30 dB/s. Within 0.5 dB it ends.
                const float d = s_.rateGainDb - ducked;
                s_.attackPending = d > 0.5f;
                if (s_.attackPending)
                    down = std::min(std::max(2.0f * d, 12.0f), 40.0f);
            }
        } else {
            target = idle;
            if (s_.releasePending) {
                const float d = idle - s_.rateGainDb;
                up = std::min(std::max(d / 3.0f, 2.0f), 6.0f);
                down = 1.5f;
                s_.releasePending = d > 0.5f;
            } else if (s_.settling) {
                // The first approach to the idle level after a restart is quicker, and it is over
                // once the gain comes within 1 dB.
                up = down = 4.0f;
                s_.settling = std::abs(idle - s_.rateGainDb) > 1.0f;
            }
        }
    }

    // Two steps: a limit on the dB per second, then a one-pole smoothing that rounds the corners.
    // The sample loop below ramps from the last applied gain, so blocks join without a step.
    s_.rateGainDb += std::clamp(target - s_.rateGainDb, -down * step, up * step);
    s_.smoothGainDb += (s_.rateGainDb - s_.smoothGainDb) * (1.0f - std::exp(-step / tau));
    const float gain = dbToGain(s_.smoothGainDb);
    const float from = s_.appliedGain;
    const float span = gain - from;
    for (int k = 1; k <= frames; ++k) {
        const float g = from + span * float(k) / float(frames);
        samples[2 * (k - 1)] *= g;
        samples[2 * (k - 1) + 1] *= g;
    }
    s_.appliedGain = gain;
    s_.lastGain = gain;
}

AiLiveState AiChannel::live() const
{
    AiLiveState state;
    // A channel that is gliding back to unity also reports the default state.
    if (idle_ || !active_)
        return state;
    state.active = true;
    if (s_.role == AudioRoleKind::Mic) {
        state.aiGainDb = s_.levelGainDb + 20.0f * std::log10(std::max(s_.shareGain, 1e-6f));
        state.talking = s_.talking;
        state.heard = s_.heard;
    } else {
        state.aiGainDb = s_.smoothGainDb;
        state.ducking = s_.ducking;
    }
    return state;
}

float AiChannel::holdSeconds() const
{
    // An average pause of 0.6 s gives 1.5 s; 0.2 s gives 0.9, raised to 1; 2 s gives 3.6, cut to
    // 3.
    return std::min(std::max(0.6f + 1.5f * s_.averagePause, 1.0f), 3.0f);
}

} // namespace tolv::audio
