#include "audio/devices/audioconverter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolv::media {

namespace {

constexpr int kEngineRate = 48000;

template <class Sample> Sample load(const uchar* p)
{
    Sample v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

float decodeUInt8(quint8 v)
{
    return (float(v) - 128.0f) / 128.0f;
}
float decodeInt16(qint16 v)
{
    return float(v) / 32768.0f;
}
float decodeInt32(qint32 v)
{
    return float(double(v) / 2147483648.0);
}
float decodeFloat(float v)
{
    return v;
}

// Decodes frames of `channels` interleaved samples into stereo: channel 0
// left, channel 1 right (channel 0 again for mono); answers the floats written.
// Stereo, the usual case, is one plain loop over the samples, which the
// compiler vectorises.
template <class Sample, float (*decode)(Sample)>
std::size_t decodeFrames(const uchar* in, qint64 frames, int channels, float* out)
{
    constexpr qint64 kBytes = sizeof(Sample);
    if (channels == 2) {
        for (qint64 i = 0; i < frames * 2; ++i)
            out[i] = decode(load<Sample>(in + i * kBytes));
        return std::size_t(frames) * 2;
    }
    const qint64 frameBytes = qint64(channels) * kBytes;
    for (qint64 f = 0; f < frames; ++f) {
        const uchar* p = in + f * frameBytes;
        const float left = decode(load<Sample>(p));
        out[2 * f] = left;
        out[2 * f + 1] = channels > 1 ? decode(load<Sample>(p + kBytes)) : left;
    }
    return std::size_t(frames) * 2;
}

// count integer samples in a row, each times scale.
template <class Sample> void scaleRun(const uchar* in, qint64 count, float scale, float* out)
{
    for (qint64 i = 0; i < count; ++i)
        out[i] = float(load<Sample>(in + i * qint64(sizeof(Sample)))) * scale;
}

} // namespace

int sampleBytes(AudioConverter::SampleFormat format)
{
    switch (format) {
    case AudioConverter::SampleFormat::Int16:
        return 2;
    case AudioConverter::SampleFormat::Int32:
    case AudioConverter::SampleFormat::Float:
        return 4;
    case AudioConverter::SampleFormat::UInt8:
    case AudioConverter::SampleFormat::Unknown:
        break;
    }
    return 1;
}

float decodeSample(AudioConverter::SampleFormat format, const uchar* p)
{
    switch (format) {
    case AudioConverter::SampleFormat::UInt8:
        return decodeUInt8(load<quint8>(p));
    case AudioConverter::SampleFormat::Int16:
        return decodeInt16(load<qint16>(p));
    case AudioConverter::SampleFormat::Int32:
        return decodeInt32(load<qint32>(p));
    case AudioConverter::SampleFormat::Float:
        return decodeFloat(load<float>(p));
    case AudioConverter::SampleFormat::Unknown:
        break;
    }
    return 0.0f;
}

void decodeSamples(AudioConverter::SampleFormat format, const uchar* in, qint64 count, float* out)
{
    switch (format) {
    case AudioConverter::SampleFormat::UInt8:
        for (qint64 i = 0; i < count; ++i)
            out[i] = (float(in[i]) - 128.0f) * (1.0f / 128.0f);
        return;
    case AudioConverter::SampleFormat::Int16:
        // Scaling by a power of two is exact: the same values as decodeInt16.
        return scaleRun<qint16>(in, count, 1.0f / 32768.0f, out);
    case AudioConverter::SampleFormat::Int32:
        // float(v) rounds once, as the division in double does.
        return scaleRun<qint32>(in, count, 1.0f / 2147483648.0f, out);
    case AudioConverter::SampleFormat::Float:
        std::memcpy(out, in, std::size_t(count) * sizeof(float));
        return;
    case AudioConverter::SampleFormat::Unknown:
        break;
    }
    std::fill(out, out + count, 0.0f);
}

void AudioConverter::setFormat(const Format& format)
{
    format_ = format;
    hasTail_ = false;
    position_ = 0.0;
    primed_ = false;
}

bool AudioConverter::isPassThrough() const
{
    return format_.sampleFormat == SampleFormat::Float && format_.channelCount == 2
        && format_.sampleRate == kEngineRate;
}

int AudioConverter::bytesPerSample() const
{
    return sampleBytes(format_.sampleFormat);
}

float AudioConverter::sample(const uchar* p) const
{
    return decodeSample(format_.sampleFormat, p);
}

std::size_t AudioConverter::decodeStereo(const uchar* in, qint64 frames, float* out) const
{
    const int channels = std::max(format_.channelCount, 1);
    switch (format_.sampleFormat) {
    case SampleFormat::UInt8:
        return decodeFrames<quint8, decodeUInt8>(in, frames, channels, out);
    case SampleFormat::Int16:
        return decodeFrames<qint16, decodeInt16>(in, frames, channels, out);
    case SampleFormat::Int32:
        return decodeFrames<qint32, decodeInt32>(in, frames, channels, out);
    case SampleFormat::Float:
        return decodeFrames<float, decodeFloat>(in, frames, channels, out);
    case SampleFormat::Unknown:
        break;
    }
    std::fill(out, out + frames * 2, 0.0f);
    return std::size_t(frames) * 2;
}

void AudioConverter::convert(const void* data, qint64 bytes, std::vector<float>& out)
{
    const int channels = std::max(format_.channelCount, 1);
    const qint64 frames = bytes / (qint64(channels) * bytesPerSample());
    if (frames <= 0 || !data)
        return;
    const auto* in = static_cast<const uchar*>(data);

    if (isPassThrough()) {
        const auto* floats = static_cast<const float*>(data);
        out.insert(out.end(), floats, floats + frames * 2);
        return;
    }

    // The block as stereo, after the frame carried from the last block.
    const bool carried = primed_ && hasTail_;
    stereo_.resize(std::size_t(frames) * 2 + 2);
    std::size_t n = 0;
    if (carried) {
        stereo_[n++] = tail_[0];
        stereo_[n++] = tail_[1];
    }
    n += decodeStereo(in, frames, stereo_.data() + n);
    const std::size_t h = n / 2; // frames in the stereo block
    const float* s = stereo_.data();

    if (format_.sampleRate == kEngineRate || format_.sampleRate <= 0) {
        const std::size_t skip = carried ? 2 : 0;
        out.insert(out.end(), s + skip, s + n);
    } else {
        double position = primed_ ? position_ : 0.0;
        const double step = double(format_.sampleRate) / kEngineRate;
        const std::size_t before = out.size();
        // Room for every frame this block can give, so the loop only stores.
        out.resize(before + std::size_t(double(h) / step + 2.0) * 2);
        float* o = out.data() + before;
        while (position + 1.0 < double(h)) {
            // The position is never negative: a signed conversion is exact
            // and needs no range check.
            const qint64 l = qint64(position);
            const float f = float(position - double(l));
            // A multiply-add of floats: the product is exact in double and
            // the sum is rounded to float at the end, as a fused multiply-add
            // would (but for ties of the double rounding).
#if defined(__SSE2__)
            // Left and right as the two lanes of one vector, each lane
            // computing what the plain form below does.
            const __m128 frames = _mm_loadu_ps(s + 2 * l); // this left, this right, next left, next right
            const __m128d rise = _mm_cvtps_pd(_mm_sub_ps(_mm_movehl_ps(frames, frames), frames));
            const __m128d mixed = _mm_add_pd(_mm_mul_pd(rise, _mm_set1_pd(double(f))), _mm_cvtps_pd(frames));
            _mm_storel_pi(reinterpret_cast<__m64*>(o), _mm_cvtpd_ps(mixed));
#else
            o[0] = float(double(s[2 * l + 2] - s[2 * l]) * f + s[2 * l]);
            o[1] = float(double(s[2 * l + 3] - s[2 * l + 1]) * f + s[2 * l + 1]);
#endif
            o += 2;
            position += step;
        }
        out.resize(std::size_t(o - out.data()));
        position_ = position - double(h - 1);
    }
    tail_[0] = s[n - 2];
    tail_[1] = s[n - 1];
    hasTail_ = true;
    primed_ = true;
}

} // namespace tolv::media
