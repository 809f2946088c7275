/*
 * Spreads one multichannel device stream over several rings, each taking one channel or a pair of
 * neighbouring ones. push decodes a block to float, brings it to 48 kHz by linear interpolation if
 * its rate differs, then picks each tap's channels and writes them to its ring as stereo. The last
 * frame and the read position carry over between blocks, so the interpolation runs on across their
 * borders. One mutex guards format, taps and carried state, and push holds it while it writes to
 * the rings.
 */
#include "audio/channelfanout.h"

#include "audio/audioring.h"

#include <algorithm>

namespace tolv::media {

namespace {

constexpr int kEngineRate = 48000;

// The sample formats of QAudioFormat and of the converter are numbered alike.
AudioConverter::SampleFormat converterFormat(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
    case QAudioFormat::Int16:
    case QAudioFormat::Int32:
    case QAudioFormat::Float:
        return AudioConverter::SampleFormat(int(format));
    default:
        // Unknown samples count as one byte each and decode to silence.
        return AudioConverter::SampleFormat::Unknown;
    }
}

} // namespace

void ChannelFanout::setFormat(const QAudioFormat& format)
{
    QMutexLocker lock(&mutex_);
    format_ = format;
    sampleFormat_ = converterFormat(format.sampleFormat());
    channelCount_ = std::max(format.channelCount(), 1);
    // The carried frame has the old channel count and rate, so it must not be joined to a block of
    // the new format.
    carry_ = false;
    position_ = 0.0;
}

QAudioFormat ChannelFanout::format() const
{
    QMutexLocker lock(&mutex_);
    return format_;
}

int ChannelFanout::channels() const
{
    QMutexLocker lock(&mutex_);
    return channelCount_;
}

int ChannelFanout::tapCount() const
{
    QMutexLocker lock(&mutex_);
    return int(taps_.size());
}

int ChannelFanout::addTap(std::shared_ptr<audio::AudioRing> ring, DeviceChannels channels)
{
    QMutexLocker lock(&mutex_);
    // Ids come from a running counter, so a removed tap's id is not given to the next tap.
    const int id = nextTapId_++;
    taps_.push_back({id, std::move(ring), channels});
    return id;
}

void ChannelFanout::setTapChannels(int id, DeviceChannels channels)
{
    QMutexLocker lock(&mutex_);
    for (Tap& tap : taps_) {
        if (tap.id == id)
            tap.channels = channels;
    }
}

void ChannelFanout::removeTap(int id)
{
    QMutexLocker lock(&mutex_);
    std::erase_if(taps_, [id](const Tap& tap) { return tap.id == id; });
}

float ChannelFanout::sample(const char* p) const
{
    return decodeSample(sampleFormat_, reinterpret_cast<const uchar*>(p));
}

void ChannelFanout::push(const char* data, qint64 bytes)
{
    QMutexLocker lock(&mutex_);
    const int channels = channelCount_;
    const qint64 frameBytes = qint64(channels) * sampleBytes(sampleFormat_);
    // An incomplete frame at the end is ignored: 10 bytes of 16-bit stereo give 2 frames.
    const qint64 frames = frameBytes < 1 ? 0 : bytes / frameBytes;
    if (frames < 1 || taps_.empty() || !data)
        return;

    // The block as float, after the frame carried from the last block.
    const qint64 total = frames + (carry_ ? 1 : 0);
    converted_.resize(std::size_t(total * channels));
    float* block = converted_.data();
    if (carry_)
        std::copy(lastFrame_.begin(), lastFrame_.end(), block);
    float* fresh = block + (carry_ ? channels : 0);
    decodeSamples(sampleFormat_, reinterpret_cast<const uchar*>(data), frames * channels, fresh);
    lastFrame_.assign(block + (total - 1) * channels, block + total * channels);

    const float* out = fresh;
    qint64 outFrames = frames;
    const int rate = format_.sampleRate();
    if (rate >= 1 && rate != kEngineRate) {
        double pos = carry_ ? position_ : 0.0;
        const double step = double(rate) / kEngineRate;
        // Room for every frame this block can give, so the loop only stores.
        resampled_.resize(std::size_t((double(total) / step + 2.0) * channels));
        float* o = resampled_.data();
        // Each output frame needs the input frame after it too, so the loop ends where that one is
        // not here yet.
        while (pos + 1.0 < double(total)) {
            const auto n = qint64(pos);
            const float f = float(pos - double(n));
            const float* a = block + n * channels;
            const float* b = a + channels;
            for (int c = 0; c < channels; ++c)
                o[c] = a[c] + (b[c] - a[c]) * f;
            o += channels;
            pos += step;
        }
        // The last frame becomes frame 0 of the next block, so the position is counted from it. At
        // 96 kHz a first block of 4 frames is read at 0 and 2 and leaves 4 - 3 = 1, which is the
        // first new frame of the next block.
        position_ = pos - double(total - 1);
        out = resampled_.data();
        outFrames = (o - resampled_.data()) / channels;
    }
    // Set before the return below: a first block of one frame at another rate gives no output, yet
    // its frame is needed next time.
    carry_ = true;
    if (outFrames < 1)
        return;

    stereo_.resize(std::size_t(outFrames * 2));
    for (const Tap& tap : taps_) {
        if (!tap.ring)
            continue;
        // A mono tap puts its channel on both sides. A channel the device lacks gives silence: a
        // stereo tap at 1 on a two-channel device has sound on the left only.
        const int left = std::max(tap.channels.first, 0);
        const int right = tap.channels.mono ? left : left + 1;
        const bool hasLeft = left < channels;
        const bool hasRight = right < channels;
        float* s = stereo_.data();
        for (qint64 f = 0; f < outFrames; ++f) {
            const float* frame = out + f * channels;
            s[2 * f] = hasLeft ? frame[left] : 0.0f;
            s[2 * f + 1] = hasRight ? frame[right] : 0.0f;
        }
        tap.ring->write(stereo_.data(), int(outFrames));
    }
}

} // namespace tolv::media
