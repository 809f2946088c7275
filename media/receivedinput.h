#pragma once
// What the sources of inputs received over the network (OMT, NDI) share:
// the input's tally as a sender is told it, the tally sent last, and the
// converter of received sound into the mixer's 48 kHz stereo float.
//
// Threads: the converter and SentTally are plain values, each used on its
// owner's thread (a converter on the receiver's, by the audio callback that
// owns it); tallyOf reads the state it is given on the caller's thread.

#include <QUuid>

#include <vector>

namespace tolv {

struct SwitcherState;

namespace media {

// A received input's sound ring: its high-water level, in frames.
inline constexpr int kReceiverRingHighWater = 24000;

// The tally of one input: on preview when it is the preview input or an
// overlay channel holds it on preview; on programme when it is on air (the
// programme input, a running transition's target, an overlay channel on
// air). Both may be true.
void tallyOf(const SwitcherState& state, const QUuid& key, bool* preview, bool* program);

// The tally that was sent last, so that a change alone reaches the sender.
struct SentTally {
    bool sent = false;
    bool preview = false;
    bool program = false;

    // True (and stored) when nothing was sent yet or the tally changed.
    bool change(bool newPreview, bool newProgram)
    {
        if (sent && preview == newPreview && program == newProgram)
            return false;
        sent = true;
        preview = newPreview;
        program = newProgram;
        return true;
    }
};

// Planar float blocks of any rate to interleaved stereo float at 48 kHz.
// Other rates are resampled linearly, carrying the position and the last
// sample of each side from block to block so blocks join without a seam. A
// mono block goes to both sides; channels past the second are ignored.
class ReceivedAudioConverter {
public:
    // samples: the first plane, then the second samplesPerChannel floats
    // later. out is emptied first and reused (no allocation once it has
    // grown to the block's size). Missing samples or non-positive counts or
    // rate give nothing.
    void convert(const float* samples, int channels, int samplesPerChannel, int sampleRate, std::vector<float>& out);
    void reset();

private:
    double position_ = 0.0;
    float lastLeft_ = 0.0f;
    float lastRight_ = 0.0f;
    bool hasLast_ = false;
    int rate_ = 0;
};

} // namespace media
} // namespace tolv
