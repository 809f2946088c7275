#pragma once
// tolv::media::ChannelFanout: one opened capture device's blocks handed to
// every input that takes sound from it. Each block is converted once to
// float (from UInt8, Int16, Int32 or Float, any channel count), resampled to
// 48 kHz by linear interpolation when the device runs at another rate, and
// then each tap's chosen channel, or pair of channels, is written as
// interleaved stereo into that tap's audio ring. A mono pick puts its one
// channel on both sides; a side whose channel the device lacks is silent.
//
// The resampler carries the last frame of each block and its fractional read
// position into the next, so the output is continuous across blocks: no gap
// and no repeated frame at block edges, 48000 frames per second of device
// time to within one frame per block.
//
// Threads: every member but sample locks the fan-out's mutex. push runs on
// the device's capture thread; taps and the format change from the GUI
// thread. Ring writes happen under the fan-out's mutex (fan-out, then ring;
// never the other way). The work buffers only grow, so push allocates nothing
// once they have reached the size of the device's blocks.

#include "audio/devices/audioconverter.h"
#include "engine/model/audio/audiotypes.h"

#include <QAudioFormat>
#include <QMutex>

#include <memory>
#include <vector>

namespace tolv::audio {
class AudioRing;
}

namespace tolv::media {

class ChannelFanout {
public:
    // The device's format as opened: clears the carried frame and the
    // resampler's position.
    void setFormat(const QAudioFormat& format);
    QAudioFormat format() const;
    // The format's channel count, at least 1.
    int channels() const;
    int tapCount() const;

    // A new tap writing the pick into ring; answers its id (1, 2, ..., never
    // reused within one fan-out).
    int addTap(std::shared_ptr<audio::AudioRing> ring, DeviceChannels channels);
    void setTapChannels(int id, DeviceChannels channels);
    void removeTap(int id);

    // One block of the device, interleaved in its format; a trailing partial
    // frame is dropped. Nothing happens without taps.
    void push(const char* data, qint64 bytes);

    // One sample in the current format as float (0 for formats it does not
    // read). No lock: for the capture thread, which owns the format while it
    // delivers.
    float sample(const char* p) const;

private:
    struct Tap {
        int id = 0;
        std::shared_ptr<audio::AudioRing> ring;
        DeviceChannels channels;
    };

    // One tap's pick of the block's frames as stereo into its ring.
    void writeTap(const Tap& tap, const float* frames, qint64 count, int channels);

    mutable QMutex mutex_;
    QAudioFormat format_;
    AudioConverter::SampleFormat sampleFormat_ = AudioConverter::SampleFormat::Unknown;
    int channelCount_ = 1;
    std::vector<Tap> taps_;
    int nextTapId_ = 1;
    std::vector<float> converted_; // the carried frame, then the block as float
    std::vector<float> resampled_; // the block at 48 kHz
    std::vector<float> lastFrame_; // the last converted frame of the previous block
    bool carry_ = false;
    double position_ = 0.0; // read position relative to the carried frame
    std::vector<float> stereo_; // one tap's output
};

} // namespace tolv::media
