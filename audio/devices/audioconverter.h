#pragma once
// tolv::media::AudioConverter: sound in the format a device, a decoder or a
// capture delivers (unsigned 8-bit, 16-bit or 32-bit integer or 32-bit float
// samples, any channel count, any sample rate) turned into the one format of
// the engine, interleaved stereo float at 48 kHz, ready for an audio ring.
// Mono is doubled, channels beyond the second are left out and other sample
// rates are resampled linearly. The last frame and the fractional read
// position of each block carry into the next, so a long stream comes out
// continuous at exactly 48000 frames per second of input time, whatever the
// block sizes.
//
// The format is described by AudioConverter::Format, whose sample formats
// are those of QAudioFormat; an owner that has a QAudioFormat copies its
// three values over.
//
// Threads: one converter per audio stream, used by one thread at a time (the
// thread that delivers that stream's blocks).

#include <QtGlobal>

#include <vector>

namespace tolv::media {

class AudioConverter {
public:
    enum class SampleFormat { Unknown, UInt8, Int16, Int32, Float };

    struct Format {
        SampleFormat sampleFormat = SampleFormat::Unknown;
        int channelCount = 0;
        int sampleRate = 0;
    };

    // Takes a new input format and starts afresh: no frame is carried over.
    void setFormat(const Format& format);
    const Format& format() const { return format_; }

    // True for Float, 2 channels, 48000 Hz: blocks are copied as they are.
    bool isPassThrough() const;

    // One sample in the current sample format, -1..1 (0 for Unknown).
    float sample(const uchar* p) const;

    // Decodes `bytes` bytes of interleaved input and appends them to out as
    // interleaved stereo float at 48 kHz; out is appended to, never cleared.
    // A trailing partial frame is ignored.
    void convert(const void* data, qint64 bytes, std::vector<float>& out);

    // The read position carried into the next block, in input frames after
    // the carried frame.
    double position() const { return position_; }

private:
    int bytesPerSample() const;
    // Decodes frames of input into stereo floats; answers the floats written.
    std::size_t decodeStereo(const uchar* in, qint64 frames, float* out) const;

    Format format_;
    float tail_[2] = {0.0f, 0.0f}; // last stereo frame of the previous block
    bool hasTail_ = false;
    double position_ = 0.0;
    bool primed_ = false;
    std::vector<float> stereo_; // the block as stereo, kept to be reused
};

// The sample formats' rules, shared with every reader of device blocks:
// bytes of one sample (1 for UInt8 and Unknown); one sample as -1..1 (UInt8
// (v - 128) / 128, Int16 v / 32768, Int32 v / 2^31, Float as it is, Unknown
// 0); count samples in a row decoded into out.
int sampleBytes(AudioConverter::SampleFormat format);
float decodeSample(AudioConverter::SampleFormat format, const uchar* p);
void decodeSamples(AudioConverter::SampleFormat format, const uchar* in, qint64 count, float* out);

} // namespace tolv::media
