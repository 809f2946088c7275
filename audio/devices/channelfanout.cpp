/*
 * Turns one capture device's blocks into 48 kHz stereo for several rings. push decodes a block to
 * float behind the frame carried from the block before, resamples it when the device runs at
 * another rate, and has writeTap pick channels for one tap after another. Conversion thus happens
 * once per block, however many taps there are. The mutex guards the taps, the format, the carried
 * state and the work buffers they share.
 */
#include "audio/devices/channelfanout.h"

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
        return AudioConverter::SampleFormat::Unknown;
    }
}

// Linear interpolation of `total` frames (the carried one first) at 48 kHz
// steps from *pos on; answers the frames made and leaves *pos past the last.
// Fixed is the channel count when known at compile time (0: `channels`), so
// the common counts run as whole-frame vector operations.
template <int Fixed>
qint64 resample(const float* __restrict in, qint64 total, int channels, double step, double* pos, float* __restrict out)
{
    const int n = Fixed > 0 ? Fixed : channels;
    double p = *pos;
    qint64 made = 0;
    // Interpolation reads frames i and i + 1, so the loop stops while both still exist. The last
    // frame is left for the next block, where it comes first as the carried frame.
    while (p + 1.0 < double(total)) {
        const auto i = qint64(p);
        const float f = float(p - double(i));
        const float* a = in + i * n;
        float* o = out + made * n;
        for (int c = 0; c < n; ++c)
            o[c] = a[c] + (a[c + n] - a[c]) * f;
        ++made;
        p += step;
    }
    *pos = p;
    return made;
}

} // namespace

void ChannelFanout::setFormat(const QAudioFormat& format)
{
    QMutexLocker lock(&mutex_);
    format_ = format;
    sampleFormat_ = converterFormat(format.sampleFormat());
    channelCount_ = std::max(format.channelCount(), 1);
    // lastFrame_ may still hold a frame of the old channel count; with carry_ false it is not
    // copied into the next block.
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
    // Once this returns, push no longer writes to the tap's ring, because push holds the same
    // mutex for the whole block.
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
    // Whole frames only: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames. An unknown
    // format counts as 1 byte a sample and decodes to silence.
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
    // Taken at the device's rate, before resampling, and kept even at 48 kHz, where the output
    // starts at fresh and so skips the carried frame.
    lastFrame_.assign(block + (total - 1) * channels, block + total * channels);

    const float* out = fresh;
    qint64 outFrames = frames;
    const int rate = format_.sampleRate();
    if (rate >= 1 && rate != kEngineRate) {
        double pos = carry_ ? position_ : 0.0;
        // Input frames per output frame: 44100 Hz gives 0.91875, 96000 Hz gives 2.
        const double step = double(rate) / kEngineRate;
        // Room for every frame this block can give, so the loop only stores.
        resampled_.resize(std::size_t((double(total) / step + 2.0) * channels));
        qint64 made = 0;
        switch (channels) {
        case 1:
            made = resample<1>(block, total, 1, step, &pos, resampled_.data());
            break;
        case 2:
            made = resample<2>(block, total, 2, step, &pos, resampled_.data());
            break;
        case 4:
            made = resample<4>(block, total, 4, step, &pos, resampled_.data());
            break;
        case 8:
            made = resample<8>(block, total, 8, step, &pos, resampled_.data());
            break;
        default:
            made = resample<0>(block, total, channels, step, &pos, resampled_.data());
            break;
        }
        // Makes the position relative to the last frame, which is frame 0 of the next block. A
        // first block of 441 frames at 44100 Hz gives 479 frames and ends at 440.08125, so 0.08125
        // is carried. At 96000 Hz the carried value can reach 1 or more, which skips the carried
        // frame.
        position_ = pos - double(total - 1);
        out = resampled_.data();
        outFrames = made;
    }
    // Set before the return below: a block too short to give any output still has to hand its last
    // frame on.
    carry_ = true;
    if (outFrames < 1)
        return;

    stereo_.resize(std::size_t(outFrames * 2));
    for (const Tap& tap : taps_) {
        if (tap.ring)
            writeTap(tap, out, outFrames, channels);
    }
}

// Called by push with the mutex held and stereo_ already sized for count frames.
void ChannelFanout::writeTap(const Tap& tap, const float* frames, qint64 count, int channels)
{
    const int left = std::max(tap.channels.first, 0);
    // A pair is first and the channel after it. With first = 1 on a 2-channel device, right is 2
    // and does not exist, so the left side gets channel 1 and the right side zeros.
    const int right = tap.channels.mono ? left : left + 1;
    float* __restrict s = stereo_.data();
    const float* __restrict in = frames;
    if (right < channels) {
        for (qint64 f = 0; f < count; ++f) {
            s[2 * f] = in[f * channels + left];
            s[2 * f + 1] = in[f * channels + right];
        }
    } else if (left < channels) {
        for (qint64 f = 0; f < count; ++f) {
            s[2 * f] = in[f * channels + left];
            s[2 * f + 1] = 0.0f;
        }
    } else {
        // Silence is still written, so this ring receives as many frames as the others.
        std::fill(s, s + count * 2, 0.0f);
    }
    tap.ring->write(s, int(count));
}

} // namespace tolv::media
