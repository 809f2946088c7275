#pragma once
// tolv::audio::AudioDelayLine: delays an interleaved block stream of 1 to 16
// channels by a fixed number of frames, for the delay of an audio route.
// After configure the first `frames` frames out are silence; from then on the
// output is the input exactly `frames` frames later, whatever block sizes the
// owner hands in. A delay of 0 passes the samples through untouched.
//
// Threads: no lock. configure allocates the delay memory; process allocates
// nothing and runs on the owner's thread (the audio thread for a tap). Both
// must be called from one thread at a time.

#include <vector>

namespace tolv::audio {

class AudioDelayLine {
public:
    static constexpr int kMaxChannels = 16;

    // Channels are limited to 1 to 16 and frames to 0 or more; the memory
    // becomes silence and the position its start.
    void configure(int channels, int frames);

    // Delays `frames` interleaved frames of channels() samples in place.
    void process(float* samples, int frames);

    int channels() const { return channels_; }
    int delayFrames() const { return delayFrames_; }

private:
    int channels_ = 1;
    int delayFrames_ = 0;
    std::vector<float> memory_; // channels_ x delayFrames_ samples, interleaved
    int position_ = 0; // frame index into memory_
};

} // namespace tolv::audio
