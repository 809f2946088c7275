#include "audio/delayline.h"

#include <algorithm>

namespace tolv::audio {

void AudioDelayLine::configure(int channels, int frames)
{
    channels_ = std::clamp(channels, 1, kMaxChannels);
    delayFrames_ = std::max(frames, 0);
    memory_.assign(std::size_t(channels_) * std::size_t(delayFrames_), 0.0f);
    position_ = 0;
}

void AudioDelayLine::process(float* samples, int frames)
{
    if (frames < 1 || delayFrames_ < 1 || !samples)
        return;
    // Each frame is exchanged with the memory slot at the position; runs of
    // frames up to the end of the memory are exchanged in one pass.
    const std::size_t width = std::size_t(channels_);
    while (frames > 0) {
        const int run = std::min(frames, delayFrames_ - position_);
        float* slot = memory_.data() + std::size_t(position_) * width;
        std::swap_ranges(samples, samples + std::size_t(run) * width, slot);
        samples += std::size_t(run) * width;
        frames -= run;
        position_ += run;
        if (position_ == delayFrames_)
            position_ = 0;
    }
}

} // namespace tolv::audio
