/*
 * Buffers stereo float frames in a circular store between a writer and a reader that share one
 * mutex. Writing into a full store pushes out the oldest frames. Reading gives silence until the
 * target level is buffered, trims back to it above the high-water mark and, with resampling on,
 * shifts its speed slightly to hold that level; running short sends it back to waiting. readPos_
 * and fill_ describe the buffered span for both sides. The helpers that take no lock themselves
 * rely on the caller for it.
 */
#include "audio/audioring.h"

#include <algorithm>
#include <cstring>

namespace tolv::audio {

namespace {

constexpr double kMaxDrift = 0.005; // the read speed stays within 1 +- 0.5 %
constexpr double kDriftGain = 0.01; // ratio error per target level of fill error
constexpr double kDriftFollow = 0.05; // share of the way the ratio moves per read

} // namespace

AudioRing::AudioRing(int capacity, int target, int highWater)
    : capacity_(std::max(capacity, 1))
{
    // Keeps 0 <= target <= high water <= capacity: capacity 100, target 150 and high water 50
    // become 100, 100 and 100.
    target_ = std::clamp(target, 0, capacity_);
    highWater_ = std::max(std::min(highWater, capacity_), target_);
    storage_.assign(std::size_t(capacity_) * 2, 0.0f);
}

void AudioRing::skip(int count)
{
    // count must not exceed fill_, or the level would turn negative.
    readPos_ = int((qint64(readPos_) + count) % capacity_);
    fill_ -= count;
}

void AudioRing::copyOut(float* out, int count)
{
    const int first = std::min(count, capacity_ - readPos_);
    std::memcpy(out, storage_.data() + std::size_t(readPos_) * 2, std::size_t(first) * 2 * sizeof(float));
    if (count > first)
        std::memcpy(out + std::size_t(first) * 2, storage_.data(), std::size_t(count - first) * 2 * sizeof(float));
}

void AudioRing::resetDrift()
{
    ratio_ = 1.0;
    phase_ = 0.0;
}

void AudioRing::write(const float* frames, int count)
{
    if (count < 1 || !frames)
        return;
    std::lock_guard lock(mutex_);
    stats_.written += count;
    // Only the newest capacity frames can enter.
    if (count > capacity_) {
        // With capacity 100 and 130 frames, the first 30 are dropped and the pointer moves on by
        // 60 floats.
        stats_.dropped += count - capacity_;
        frames += std::size_t(count - capacity_) * 2;
        count = capacity_;
    }
    // Room for them: the oldest buffered frames go.
    if (fill_ + count > capacity_) {
        const int lose = std::min(fill_, fill_ + count - capacity_);
        skip(lose);
        stats_.dropped += lose;
    }
    const int writePos = int((qint64(readPos_) + fill_) % capacity_);
    const int first = std::min(count, capacity_ - writePos);
    std::memcpy(storage_.data() + std::size_t(writePos) * 2, frames, std::size_t(first) * 2 * sizeof(float));
    if (count > first) {
        std::memcpy(storage_.data(), frames + std::size_t(first) * 2, std::size_t(count - first) * 2 * sizeof(float));
    }
    fill_ += count;
}

int AudioRing::read(float* out, int count)
{
    if (count < 1 || !out)
        return 0;
    std::lock_guard lock(mutex_);

    // Waiting to start: nothing until the target level is buffered; then
    // playback begins with exactly the target level.
    if (!started_) {
        // The test for 0 matters when the target is 0, where the second test can never hold. This
        // silence is not added to the statistics.
        if (fill_ == 0 || fill_ < target_) {
            std::memset(out, 0, std::size_t(count) * 2 * sizeof(float));
            return 0;
        }
        started_ = true;
        if (fill_ > target_)
            skip(fill_ - target_);
    }

    // High-water trim back to the target level.
    if (fill_ > highWater_) {
        const int lose = fill_ - target_;
        skip(lose);
        stats_.dropped += lose;
    }

    if (resample_) {
        const double error = double(fill_ - target_) / double(std::max(target_, 1)) * kDriftGain;
        // With target 100 and 150 buffered, the error is 0.005 and the speed reaches its upper
        // limit of 1.005; fuller buffers get no more.
        const double wanted = std::clamp(1.0 + error, 1.0 - kMaxDrift, 1.0 + kMaxDrift);
        ratio_ += (wanted - ratio_) * kDriftFollow;
        const double end = count * ratio_ + phase_;
        const int whole = int(end);
        // Interpolation at position t also reads frame t + 1, and t can reach whole, so two frames
        // beyond whole are required.
        if (fill_ >= whole + 2) {
            for (int i = 0; i < count; ++i) {
                const double position = i * ratio_ + phase_;
                const int t = int(position);
                const float f = float(position - t);
                // t + 1 < fill <= capacity: one wrap at most.
                int ia = readPos_ + t;
                if (ia >= capacity_)
                    ia -= capacity_;
                const int ib = ia + 1 == capacity_ ? 0 : ia + 1;
                const std::size_t a = std::size_t(ia) * 2;
                const std::size_t b = std::size_t(ib) * 2;
                out[2 * i] = storage_[a] + (storage_[b] - storage_[a]) * f;
                out[2 * i + 1] = storage_[a + 1] + (storage_[b + 1] - storage_[a + 1]) * f;
            }
            skip(whole);
            // The fraction carries over, so the next read continues between the same two frames:
            // an end of 100.75 skips 100 and keeps 0.75.
            phase_ = end - whole;
            stats_.read += count;
            return count;
        }
        // Too few frames to interpolate: the rest is copied out at plain speed, and the drift
        // control starts afresh.
        resetDrift();
    }

    const int n = std::min(fill_, count);
    copyOut(out, n);
    skip(n);
    stats_.read += n;
    if (n < count) {
        std::memset(out + std::size_t(n) * 2, 0, std::size_t(count - n) * 2 * sizeof(float));
        stats_.silence += count - n;
        // After a shortfall the buffer is empty, and playback waits for the target level again.
        started_ = false;
    }
    return n;
}

void AudioRing::clear()
{
    std::lock_guard lock(mutex_);
    // The statistics keep counting across a clear.
    readPos_ = 0;
    fill_ = 0;
    started_ = false;
    resetDrift();
}

void AudioRing::setResample(bool on)
{
    std::lock_guard lock(mutex_);
    if (resampleFixed_)
        return;
    // Setting the same value again must not reset a ratio that has settled.
    if (resample_ != on) {
        resample_ = on;
        resetDrift();
    }
}

void AudioRing::setResampleFixed(bool on)
{
    std::lock_guard lock(mutex_);
    resample_ = on;
    // From here on setResample is ignored.
    resampleFixed_ = true;
    resetDrift();
}

double AudioRing::resampleRatio() const
{
    std::lock_guard lock(mutex_);
    return resample_ ? ratio_ : 1.0;
}

AudioRing::Stats AudioRing::stats() const
{
    std::lock_guard lock(mutex_);
    Stats s = stats_;
    s.buffered = fill_;
    return s;
}

int AudioRing::bufferedFrames() const
{
    std::lock_guard lock(mutex_);
    return fill_;
}

void AudioRing::discardLocked(int count)
{
    // The caller must already hold mutex_, since locking it again here would be undefined.
    const int lose = std::clamp(count, 0, fill_);
    skip(lose);
    stats_.dropped += lose;
}

float AudioRing::sampleAt(int frame, int channel) const
{
    // frame counts from the oldest buffered one; the caller keeps it below fill_.
    const std::size_t at = std::size_t((qint64(readPos_) + frame) % capacity_) * 2;
    return storage_[at + (channel == 0 ? 0 : 1)];
}

} // namespace tolv::audio
