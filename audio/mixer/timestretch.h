#pragma once
// tolv::audio::TimeStretch: slows interleaved float audio down without
// changing its pitch, by waveform-similarity overlap-add. Hann windows of
// 1536 frames are taken from the input, which advances by rate x 768 frames
// per window while the output advances by 768; each window is placed, within
// 384 frames of where it is due, where it best continues the window before.
// Rates run from 0.05 to 1 (1 = unchanged speed); it never speeds up.
//
// The owner pushes input ahead of the read position and pulls output; it
// resets the object when playback starts or jumps.
//
// Threads: single-threaded; its owner calls it from one thread.

#include <vector>

namespace tolv::audio {

class TimeStretch {
public:
    static constexpr int kWindow = 1536; // frames per window
    static constexpr int kHop = 768; // output frames per window
    static constexpr int kSearch = 384; // frames a window may move either way

    explicit TimeStretch(int channels = 2);

    // Starts afresh with that many channels (limited to 1..16); the rate stays.
    void reset(int channels);
    // The rate, limited to 0.05..1.
    void setRate(double rate);
    double rate() const { return rate_; }
    int channels() const { return channels_; }

    // Appends count frames of interleaved input; nothing for count < 1.
    void push(const float* frames, int count);
    // The input still ahead of the read position.
    int bufferedFrames() const;
    // True when enough input is buffered for the next window (and its search).
    bool canStep() const;
    // The sum of all channels of an absolute input frame (0 outside the input).
    float sampleMono(long long frame) const;
    // Makes one window.
    void step();
    // Fills count frames of out and answers how many came from the stretcher;
    // the rest is silence.
    int pull(float* out, int count);

private:
    long long inputEnd() const;
    long long nearestPosition() const;
    // One input sample; 0 for a frame not held.
    float inputSample(long long frame, int channel) const;

    int channels_ = 2;
    double rate_ = 1.0;
    std::vector<float> input_;
    long long inputStart_ = 0; // absolute frame number of input_'s first frame
    double position_ = 0.0; // where the next window should start
    long long continuation_ = -1; // natural continuation of the last window; -1 = none
    std::vector<float> accumulator_; // channels x kWindow, overlap-add
    std::vector<float> output_;
    long long outputRead_ = 0;
    bool primed_ = false;
    std::vector<float> window_; // periodic Hann, kWindow values
    std::vector<double> mono_; // scratch of the search: every second mono frame
};

} // namespace tolv::audio
