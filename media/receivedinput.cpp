/*
 * Works out an input's tally from the switcher state and converts received planar sound to
 * interleaved 48 kHz stereo. The converter keeps its read position, last samples and rate between
 * calls, so the blocks of one stream must come in order through the same object.
 */
#include "media/receivedinput.h"

#include "engine/model/switcherstate.h"

#include <algorithm>
#include <cmath>

namespace tolv::media {

namespace {

constexpr int kOutputRate = 48000;

} // namespace

void tallyOf(const SwitcherState& state, const QUuid& key, bool* preview, bool* program)
{
    bool onPreview = !key.isNull() && state.preview == key;
    for (const OverlayChannel& channel : state.overlays) {
        if (!key.isNull() && channel.key == key && channel.state == OverlayChannel::Preview)
            onPreview = true;
    }
    if (preview)
        *preview = onPreview;
    if (program)
        *program = inputOnAir(state, key);
}

// Clearing rate_ makes the next convert take its rate-change branch, which also zeroes the last
// samples.
void ReceivedAudioConverter::reset()
{
    position_ = 0.0;
    hasLast_ = false;
    rate_ = 0;
}

void ReceivedAudioConverter::convert(const float* samples, int channels, int samplesPerChannel, int sampleRate,
                                std::vector<float>& out)
{
    out.clear();
    if (!samples || channels <= 0 || samplesPerChannel <= 0 || sampleRate <= 0)
        return;
    // The carried position counts samples of the old rate, so it means nothing at a new one.
    if (sampleRate != rate_) {
        position_ = 0.0;
        hasLast_ = false;
        lastLeft_ = lastRight_ = 0.0f;
        rate_ = sampleRate;
    }
    const float* left = samples;
    const float* right = channels >= 2 ? samples + samplesPerChannel : samples;
    const int n = samplesPerChannel;
    if (sampleRate == kOutputRate) {
        out.resize(size_t(n) * 2);
        float* o = out.data();
        for (int i = 0; i < n; ++i) {
            o[2 * i] = left[i];
            o[2 * i + 1] = right[i];
        }
        return;
    }
    const double step = double(sampleRate) / double(kOutputRate);
    double position = hasLast_ ? position_ : 0.0;
    const double end = double(n - 1);
    // Room for every frame this block can give; resizing down keeps the
    // storage, so no allocation once the list has grown to a block this size.
    const size_t most = size_t(std::ceil((end + 1.0) / step)) + 2;
    out.resize(most * 2);
    float* o = out.data();
    size_t frames = 0;
    // Frames that reach back into the previous block's last sample.
    while (position < 0.0 && position < end) {
        const float t = float(position + 1.0);
        o[2 * frames] = lastLeft_ + (left[0] - lastLeft_) * t;
        o[2 * frames + 1] = lastRight_ + (right[0] - lastRight_) * t;
        ++frames;
        position += step;
    }
    // Staying below n - 1 keeps left[i + 1] inside the block.
    while (position < end) {
        const int i = int(position);
        const float t = float(position - double(i));
        o[2 * frames] = left[i] + (left[i + 1] - left[i]) * t;
        o[2 * frames + 1] = right[i] + (right[i + 1] - right[i]) * t;
        ++frames;
        position += step;
    }
    out.resize(frames * 2);
    // Rebases the position to the next block. At 44100 Hz the step is 0.91875: a first block of
    // 441 samples gives 479 frames, ends at 440.08125 and carries -0.91875. A step longer than the
    // block can carry a positive position, which skips samples of the next one.
    position_ = std::max(position - double(n), -1.0);
    lastLeft_ = left[n - 1];
    lastRight_ = right[n - 1];
    hasLast_ = true;
}

} // namespace tolv::media
