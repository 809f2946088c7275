#pragma once
// The sources of inputs received over the network: OMT (createOmtSource)
// and NDI (createNdiSource). Each owns one receiver (omt/omtreceiver.h,
// ndi/ndireceiver.h) that connects, reconnects and decodes on its own
// thread; the source asks it for what the input wants, hands its pictures
// (padded to the output aspect) to the media cache, turns its sound into the
// mixer's 48 kHz stereo float in the input's ring, sends the input's tally
// back to the sender when it changes and turns the receiver's state into the
// input's message and log lines. An NDI source also publishes its receiver's
// status every 500 ms and after every state change (ndi/ndistatus.h) and
// holds a user of NDI discovery while it lives.
//
// Threads: sources are made, applied and destroyed on the GUI thread, where
// the receivers' signals arrive. The receivers call the video and audio
// callbacks on their own threads; each audio callback owns its converter
// and lists. The converters and the free functions keep no shared state.

#include "media/extrasource.h"
#include "ndi/ndireceiver.h"
#include "omt/omtreceiver.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <vector>

namespace tolv {

struct SwitcherState;

namespace media {

// The tally of one input: on preview when it is the preview input or an
// overlay channel holds it on preview; on programme when it is on air (the
// programme input, a running transition's target, an overlay channel on
// air). Both may be true.
void omtTallyOf(const SwitcherState& state, const QUuid& key, bool* preview, bool* program);

// The first fill level of an NDI input's ring: 1920 frames with low
// latency, else 4800.
int ndiAudioPrefill(bool lowLatency);

// The operator's text for an NDI problem; empty for none and unknown kinds.
QString ndiProblemText(const ndi::Problem& problem);

// Planar float blocks of any rate to interleaved stereo float at 48 kHz.
// Other rates are resampled linearly, carrying the position and the last
// sample of each side from block to block so blocks join without a seam. A
// mono block goes to both sides; channels past the second are ignored.
class OmtAudioConverter {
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

// The same for NDI's planar layout, where a plane starts channelStrideBytes
// after the previous one (samplesPerChannel floats when not positive). A
// stride shorter than the block gives nothing.
class NdiAudioConverter {
public:
    void convert(const float* data, int channels, int samplesPerChannel, int channelStrideBytes, int sampleRate,
                 std::vector<float>& out);
    void reset() { omt_.reset(); }

private:
    OmtAudioConverter omt_;
    std::vector<float> planes_;
};

// The input's source over a new receiver, or over the given one (tests).
ExtraSource* createOmtSource(const InputItem& item, const MediaContext& context, QObject* parent,
                             std::unique_ptr<omt::OmtReceiver> receiver = nullptr);
ExtraSource* createNdiSource(const InputItem& item, const MediaContext& context, QObject* parent,
                             std::unique_ptr<ndi::NdiReceiver> receiver = nullptr);

} // namespace media
} // namespace tolv
