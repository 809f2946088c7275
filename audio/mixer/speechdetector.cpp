// The built-in speech detector on speexdsp's preprocessor. The preprocessor
// keeps a noise estimate per frequency band that follows the minima of the
// smoothed spectrum, and rates each frame by its smoothed a-priori
// signal-to-noise ratio across the bands. A steady tone or steady noise is
// taken into that estimate within a fraction of a second and then rates near
// the library's floor of 0.1; speech, whose spectrum changes from syllable to
// syllable and pauses between them, keeps standing out above it.

#include "audio/mixer/aimix.h"

#include <speex/speex_preprocess.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace tolv::audio {

namespace {

class SpeexSpeechDetector final : public SpeechDetector {
public:
    SpeexSpeechDetector()
        : state_(speex_preprocess_state_init(kAiFrameSamples, 48000))
    {
        // Only the probability is wanted: no noise removal on the scratch
        // frame, no gain control, no reverberation removal.
        spx_int32_t off = 0;
        speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_DENOISE, &off);
        speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_AGC, &off);
        speex_preprocess_ctl(state_, SPEEX_PREPROCESS_SET_DEREVERB, &off);
    }

    ~SpeexSpeechDetector() override { speex_preprocess_state_destroy(state_); }

    SpeexSpeechDetector(const SpeexSpeechDetector&) = delete;
    SpeexSpeechDetector& operator=(const SpeexSpeechDetector&) = delete;

    float speechProbability(const float* frame) override
    {
        for (int i = 0; i < kAiFrameSamples; ++i) {
            const float x = frame[i] * 32768.0f;
            const float v = std::isnan(x) ? 0.0f : std::clamp(x, -32768.0f, 32767.0f);
            pcm_[std::size_t(i)] = spx_int16_t(std::lrint(v));
        }
        speex_preprocess_run(state_, pcm_.data());
        spx_int32_t percent = 0;
        speex_preprocess_ctl(state_, SPEEX_PREPROCESS_GET_PROB, &percent);
        return std::clamp(float(percent) / 100.0f, 0.0f, 1.0f);
    }

private:
    SpeexPreprocessState* state_;
    std::array<spx_int16_t, kAiFrameSamples> pcm_{};
};

} // namespace

std::unique_ptr<SpeechDetector> createSpeechDetector()
{
    return std::make_unique<SpeexSpeechDetector>();
}

} // namespace tolv::audio
