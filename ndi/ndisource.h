#pragma once
// The source of NDI inputs (createNdiSource). It owns one receiver
// (ndi/ndireceiver.h) that connects, reconnects and decodes on its own
// thread; the source asks it for what the input wants, hands its pictures
// (padded to the output aspect) to the media cache, turns its sound into the
// mixer's 48 kHz stereo float in the input's ring (through the converter
// of received sound, media/receivedinput.h), sends the input's tally back to the sender when it changes
// and turns the receiver's state into the input's message and log lines. It
// also publishes its receiver's status every 500 ms and after every state
// change (ndi/ndistatus.h) and holds a user of NDI discovery while it lives.
//
// Threads: sources are made, applied and destroyed on the GUI thread, where
// the receiver's signals arrive. The receiver calls the video and audio
// callbacks on its own thread; each audio callback owns its converter and
// lists. The converter and the free functions keep no shared state.

#include "media/extrasource.h"
#include "media/receivedinput.h"
#include "media/sourcekinds.h"
#include "ndi/ndireceiver.h"

#include <QString>

#include <memory>
#include <vector>

namespace tolv::media {

// The first fill level of an NDI input's ring: 1920 frames with low
// latency, else 4800.
int ndiAudioPrefill(bool lowLatency);

// The operator's text for an NDI problem; empty for none and unknown kinds.
QString ndiProblemText(const ndi::Problem& problem);

// The same for NDI's planar layout, where a plane starts channelStrideBytes
// after the previous one (samplesPerChannel floats when not positive). A
// stride shorter than the block gives nothing.
class NdiAudioConverter {
public:
    void convert(const float* data, int channels, int samplesPerChannel, int channelStrideBytes, int sampleRate,
                 std::vector<float>& out);
    void reset() { stereo_.reset(); }

private:
    ReceivedAudioConverter stereo_;
    std::vector<float> planes_;
};

// The input's source over a new receiver, or over the given one (tests).
ExtraSource* createNdiSource(const InputItem& item, const MediaContext& context, QObject* parent,
                             std::unique_ptr<ndi::NdiReceiver> receiver = nullptr);

} // namespace tolv::media

namespace tolv::ndi {

// The source kind of NDI inputs: rebuilt for another source or address,
// bandwidth, sound or latency.
media::SourceKind ndiSourceKind();

} // namespace tolv::ndi
