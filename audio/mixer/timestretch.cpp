/*
 * Stretches audio by overlapping windows of input at a fixed output hop while the read position
 * advances by the rate. push appends to input_; pull drains output_ and calls step whenever that
 * runs dry and canStep agrees. step searches for the best start near position_, adds the windowed
 * input to accumulator_ and passes the finished half on to output_. Positions are absolute frame
 * numbers, with inputStart_ as the offset into input_, so they stay valid when old input is
 * dropped. reset is needed when the input jumps, because continuation_ and accumulator_ still
 * belong to the sound before.
 */
#include "audio/mixer/timestretch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tolv::audio {

namespace {

constexpr double kPi = 3.14159265358979323846;
// This makes 384 values. step adds up their products four at a time, so the number has to stay a
// multiple of four.
constexpr int kTemplate = TimeStretch::kHop / 2; // every second frame of one hop
constexpr double kSilentTemplate = 1e-9;
constexpr double kSilentCandidate = 1e-12;
constexpr double kScoreTie = 1e-9;
constexpr long long kDropAbove = 8192; // input frames behind the read position before they go
constexpr long long kKeepBehind = 1024;
constexpr long long kOutputCompact = 4096;

} // namespace

TimeStretch::TimeStretch(int channels)
{
    reset(channels);
}

void TimeStretch::reset(int channels)
{
    channels_ = std::clamp(channels, 1, 16);
    input_.clear();
    output_.clear();
    inputStart_ = 0;
    position_ = 0.0;
    continuation_ = -1;
    outputRead_ = 0;
    primed_ = false;
    accumulator_.assign(std::size_t(channels_) * kWindow, 0.0f);
    if (window_.empty()) {
        window_.resize(kWindow);
        // Entries one hop apart add up to 1, so overlapped windows keep the level: entries 384 and
        // 1152 are both 0.5. The table does not depend on the channel count and is built once.
        for (int n = 0; n < kWindow; ++n)
            window_[std::size_t(n)] = float(0.5 - 0.5 * std::cos(2.0 * kPi * n / kWindow));
    }
}

void TimeStretch::setRate(double rate)
{
    rate_ = std::isnan(rate) ? 1.0 : std::clamp(rate, 0.05, 1.0);
}

void TimeStretch::push(const float* frames, int count)
{
    if (count < 1 || !frames)
        return;
    input_.insert(input_.end(), frames, frames + std::size_t(count) * std::size_t(channels_));
}

long long TimeStretch::inputEnd() const
{
    return inputStart_ + (long long)(input_.size() / std::size_t(channels_));
}

long long TimeStretch::nearestPosition() const
{
    // position_ keeps its fraction and is rounded on reading alone, so at rate 0.3 the steps of
    // 230.4 frames do not drift.
    return std::llround(position_);
}

int TimeStretch::bufferedFrames() const
{
    return int(std::max(0LL, inputEnd() - nearestPosition()));
}

bool TimeStretch::canStep() const
{
    const long long c = nearestPosition();
    // The first window needs 1536 frames from its start; later ones need 1920, as the search may
    // move them up to 384 further on.
    const long long needed = c + kWindow + (continuation_ >= 0 ? kSearch : 0);
    return c >= inputStart_ && inputEnd() >= needed;
}

float TimeStretch::inputSample(long long frame, int channel) const
{
    if (frame < inputStart_ || frame >= inputEnd())
        return 0.0f;
    return input_[std::size_t(frame - inputStart_) * std::size_t(channels_) + std::size_t(channel)];
}

float TimeStretch::sampleMono(long long frame) const
{
    if (frame < inputStart_ || frame >= inputEnd())
        return 0.0f;
    const float* p = input_.data() + std::size_t(frame - inputStart_) * std::size_t(channels_);
    float sum = 0.0f;
    for (int k = 0; k < channels_; ++k)
        sum += p[k];
    return sum;
}

void TimeStretch::step()
{
    const long long end = inputEnd();
    long long c = nearestPosition();

    // Where the window best continues the last one: the candidate whose
    // decimated mono frames correlate best with those of the natural
    // continuation, normalised by the candidate's energy.
    if (continuation_ >= inputStart_ && continuation_ + kHop <= end) {
        const long long lo = std::max(c - kSearch, inputStart_);
        const long long hi = std::min(end - kWindow, c + kSearch);
        if (lo <= hi) {
            // Every second start is tried: a full range of 768 frames gives 385 candidates.
            const int candidates = int((hi - lo) / 2) + 1;
            // mono_: the template's kTemplate values, then the decimated
            // frames of every candidate from lo on.
            mono_.resize(std::size_t(kTemplate + candidates - 1 + kTemplate));
            double* tmpl = mono_.data();
            double* frames = mono_.data() + kTemplate;
            double energy = 0.0;
            for (int k = 0; k < kTemplate; ++k) {
                tmpl[k] = sampleMono(continuation_ + 2LL * k);
                energy += tmpl[k] * tmpl[k];
            }
            // With a silent template there is nothing to match, and the window stays where it is
            // due.
            if (energy > kSilentTemplate) {
                // Candidates and template both step by two frames, so candidate m simply begins at
                // frames[m] and shares all but one value with its neighbour.
                for (int j = 0; j < candidates - 1 + kTemplate; ++j)
                    frames[j] = sampleMono(lo + 2LL * j);
                long long best = c;
                double bestScore = 0.0;
                bool found = false;
                // The candidate's energy slides along: one value leaves, one comes in.
                double energyX = 0.0;
                for (int k = 0; k < kTemplate; ++k)
                    energyX += frames[k] * frames[k];
                for (int m = 0; m < candidates; ++m) {
                    if (m > 0)
                        energyX
                            += frames[m + kTemplate - 1] * frames[m + kTemplate - 1] - frames[m - 1] * frames[m - 1];
                    const double* x = frames + m;
                    double a0 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
                    for (int k = 0; k < kTemplate; k += 4) {
                        a0 += x[k] * tmpl[k];
                        a1 += x[k + 1] * tmpl[k + 1];
                        a2 += x[k + 2] * tmpl[k + 2];
                        a3 += x[k + 3] * tmpl[k + 3];
                    }
                    const double correlation = (a0 + a1) + (a2 + a3);
                    // The template's energy is left out, being the same for all candidates. The
                    // sliding sum can round to a tiny or negative value, which the threshold keeps
                    // away from the square root.
                    const double score = energyX <= kSilentCandidate ? 0.0 : correlation / std::sqrt(energyX);
                    const long long i = lo + 2LL * m;
                    // Scores within 1e-9 count as equal, and then the candidate nearer to the due
                    // position wins, which avoids needless shifts on periodic sound.
                    if (!found || score > bestScore + kScoreTie
                        || (std::abs(score - bestScore) <= kScoreTie && std::llabs(i - c) < std::llabs(best - c))) {
                        best = i;
                        bestScore = score;
                        found = true;
                    }
                }
                c = best;
            }
        }
    }

    const long long s = c < inputStart_ ? inputStart_ : std::min(c, end - kWindow);
    const std::size_t ch = std::size_t(channels_);
    if (s >= inputStart_ && s + kWindow <= end) {
        const float* in = input_.data() + std::size_t(s - inputStart_) * ch;
        for (std::size_t n = 0; n < std::size_t(kWindow); ++n) {
            const float w = window_[n];
            for (std::size_t k = 0; k < ch; ++k)
                accumulator_[n * ch + k] += w * in[n * ch + k];
        }
    } else {
        // Called without a whole window of input: frames not held count as silence.
        for (int n = 0; n < kWindow; ++n) {
            for (int k = 0; k < channels_; ++k)
                accumulator_[std::size_t(n) * ch + std::size_t(k)] += window_[std::size_t(n)] * inputSample(s + n, k);
        }
    }

    // The first window's rising half is never heard.
    const std::size_t hop = std::size_t(kHop) * ch;
    if (primed_)
        output_.insert(output_.end(), accumulator_.begin(), accumulator_.begin() + std::ptrdiff_t(hop));
    primed_ = true;
    std::memmove(accumulator_.data(), accumulator_.data() + hop, hop * sizeof(float));
    std::fill(accumulator_.begin() + std::ptrdiff_t(hop), accumulator_.end(), 0.0f);

    // The continuation follows where the window was really taken, while position_ advances from
    // where it was due, so search offsets do not add up over time. At rate 1 an unshifted window
    // makes both agree.
    continuation_ = s + kHop;
    position_ += rate_ * kHop;

    // Input is kept from the earlier of the next template and the lowest candidate on. With 8200
    // frames before that point, 7176 go and 1024 stay, so the erase does not run at every step.
    const long long behind = std::min(s + kHop, nearestPosition() - kSearch) - inputStart_;
    if (behind > kDropAbove) {
        const long long drop = behind - kKeepBehind;
        input_.erase(input_.begin(), input_.begin() + std::ptrdiff_t(std::size_t(drop) * ch));
        inputStart_ += drop;
    }
}

int TimeStretch::pull(float* out, int count)
{
    if (count < 1 || !out)
        return 0;
    const std::size_t ch = std::size_t(channels_);
    int filled = 0;
    while (filled < count) {
        const long long available = (long long)(output_.size() / ch) - outputRead_;
        if (available > 0) {
            const int n = int(std::min<long long>(available, count - filled));
            std::memcpy(out + std::size_t(filled) * ch, output_.data() + std::size_t(outputRead_) * ch,
                        std::size_t(n) * ch * sizeof(float));
            outputRead_ += n;
            filled += n;
        } else if (canStep()) {
            step();
        } else {
            // Too little input is left: the frames delivered so far stand, and a later pull goes
            // on once more has been pushed.
            break;
        }
    }
    std::fill(out + std::size_t(filled) * ch, out + std::size_t(count) * ch, 0.0f);
    if (outputRead_ > kOutputCompact) {
        output_.erase(output_.begin(), output_.begin() + std::ptrdiff_t(std::size_t(outputRead_) * ch));
        outputRead_ = 0;
    }
    return filled;
}

} // namespace tolv::audio
