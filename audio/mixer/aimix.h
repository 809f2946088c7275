#pragma once
// The automatic AI mix of one input, run by the mixer on each 480-frame block
// right after the input's processing chain.
//
// A microphone (role Mic) is measured with the BS.1770 K-weighting in 10 ms
// frames, a speech detector decides whether someone talks, the speech is
// levelled toward a loudness target, open microphones share their gain so the
// sum stays even (automix) and a peak limiter holds the result under -1 dBFS.
// Background music (role Bgm) is measured, held at an idle level and ducked
// while a microphone that reaches the programme talks, by a learned law or by
// the fixed two-level law of its preset.
//
// Microphones publish what they heard into the AiBlockShared record of the
// block being mixed; music reads the record of the previous block, so the
// music answers speech one block later.
//
// Threads: AiMixParams and AiBlockShared are plain values. An AiChannel
// belongs to one mixer source and is used only under the mixer's lock (process
// on the audio thread, live when the meters are taken). A SpeechDetector
// belongs to one channel.

#include "engine/model/audio/audiotypes.h"

#include <array>
#include <memory>

namespace tolv::audio {

constexpr int kAiFrameSamples = 480; // one 10 ms detector frame at 48 kHz

// The AI parameters of one input, computed from the production each frame.
struct AiMixParams {
    bool enabled = false; // AI on, a role set and the input has audio
    AudioRoleKind role = AudioRoleKind::None;
    float targetLufs = -20.0f; // speech loudness target
    bool audible = false; // Mic: the input reaches the programme output
    bool automix = false; // Mic: gain sharing between microphones
    bool fixed = false; // Bgm: the fixed law of the preset
    float idleLufs = -23.0f; // Bgm: music loudness between speech
    float gapLu = 15.0f; // Bgm: distance of the ducked music below the speech
    float minDb = -40.0f; // Bgm: bounds of the learned gain
    float maxDb = 6.0f;
    float normalDb = 0.0f; // Bgm fixed law: gain between speech
    float duckDb = -10.46f; // Bgm fixed law: gain under speech
    float downMs = 1000.0f; // Bgm fixed law: time to go down, to hold, to come back
    float holdMs = 2000.0f;
    float upMs = 2000.0f;

    bool operator==(const AiMixParams&) const = default;
};

// What the microphones of one block heard, for the music of the next block
// and the gain sharing of the microphones.
struct AiBlockShared {
    bool speech = false; // a microphone heard in the output talked
    float speechLevel = -100.0f; // loudest levelled speech among those (LUFS)
    float loudestTalker = -100.0f; // loudest talking frame of any microphone (LUFS)
    double powerSum = 0.0; // smoothed block powers of the sharing microphones
    qint32 sharing = 0; // microphones that added to powerSum
};

// Answers how likely one 10 ms frame of 480 mono samples (-1..1) holds speech.
class SpeechDetector {
public:
    virtual ~SpeechDetector() = default;
    // 0..1 for the frame; called once per frame, in order.
    virtual float speechProbability(const float* frame) = 0;
};

// The built-in detector: the speech probability of speexdsp's preprocessor
// for each frame scaled to 16 bits.
std::unique_ptr<SpeechDetector> createSpeechDetector();

class AiChannel {
public:
    AiChannel();
    ~AiChannel();
    AiChannel(const AiChannel&) = delete;
    AiChannel& operator=(const AiChannel&) = delete;

    // Takes the detector; the one held before is destroyed.
    void setDetector(std::unique_ptr<SpeechDetector> detector);
    bool hasDetector() const { return detector_ != nullptr; }

    // Sets the role and returns the law's state to its start; the detector,
    // the idle and active flags and the frame samples stay.
    void reset(AudioRoleKind role);

    // One block of interleaved stereo samples, in place. `previous` is what
    // the microphones heard in the last block, `current` gathers this block.
    void process(float* samples, int frames, const AiMixParams& params, const AiBlockShared& previous,
                 AiBlockShared& current);

    AiLiveState live() const;
    // The learned hold of the music after speech: 0.6 + 1.5 x the average
    // pause between phrases, within 1..3 s.
    float holdSeconds() const;

private:
    // Everything a restart returns to its start value.
    struct State {
        AudioRoleKind role = AudioRoleKind::None;
        float lastGain = 1.0f; // gain at the end of the last block
        int glideLeft = 0; // frames left in the glide back to unity
        int frameFill = 0;
        std::array<double, 8> weighting{}; // K-weighting, two stages for left and right
        double frameEnergy = 0.0;
        float lastProbability = 0.0f;
        int hangover = 0;
        bool talking = false;
        int onsetFrames = 0;
        float noiseFloor = -100.0f;
        bool noiseFloorSet = false;
        bool heard = false;
        double speechPower = 0.0;
        bool speechPowerSet = false;
        float speechLoudness = -100.0f;
        float levelGainDb = 0.0f;
        float levelGain = 1.0f;
        float levelStep = 0.0f;
        float shareGain = 1.0f;
        double blockPower = 0.0;
        float limiterGain = 1.0f;
        double musicPower = 0.0;
        bool musicPowerSet = false;
        float musicLoudness = -100.0f;
        float speechLevel = -20.0f;
        bool ducking = false;
        bool speechWasOn = false;
        bool attackPending = false;
        bool releasePending = false;
        bool settling = true;
        float holdLeft = 0.0f;
        float pauseLength = -1.0f;
        float averagePause = 0.6f;
        float rateGainDb = 0.0f;
        float smoothGainDb = 0.0f;
        float appliedGain = 1.0f;
    };

    void processMic(float* samples, int frames, const AiMixParams& params, const AiBlockShared& previous,
                    AiBlockShared& current);
    void endOfFrame(const AiMixParams& params, const AiBlockShared& previous, AiBlockShared& current);
    void confirmSpeech(float loudness, double meanSquare, const AiMixParams& params, const AiBlockShared& previous,
                       AiBlockShared& current);
    void processMusic(float* samples, int frames, const AiMixParams& params, const AiBlockShared& previous);
    void glideOut(float* samples, int frames);
    // K-weights one stereo frame and answers yL^2 + yR^2.
    double weigh(float left, float right);

    std::unique_ptr<SpeechDetector> detector_;
    bool idle_ = true;
    bool active_ = false;
    std::array<float, kAiFrameSamples> frame_{}; // mono samples of the current frame
    State s_;
};

} // namespace tolv::audio
