#pragma once
// tolv::media::LossWindow: what an output lost lately. Each loss is added
// with its time and count; within() sums the losses of the last ten seconds
// before a time. Times are milliseconds of any steady clock (the caller's),
// never going back.
//
// Threads: the owner's thread only.

#include <QtGlobal>

#include <deque>
#include <utility>

namespace tolv::media {

class LossWindow {
public:
    static constexpr qint64 kWindowMs = 10000;

    // A count below 1 adds nothing.
    void add(qint64 atMs, qint64 count)
    {
        if (count < 1)
            return;
        while (!losses_.empty() && losses_.front().first <= atMs - kWindowMs)
            losses_.pop_front();
        if (!losses_.empty() && losses_.back().first == atMs)
            losses_.back().second += count;
        else
            losses_.emplace_back(atMs, count);
    }
    // The losses after nowMs - kWindowMs.
    qint64 within(qint64 nowMs) const
    {
        qint64 sum = 0;
        for (const auto& [at, count] : losses_) {
            if (at > nowMs - kWindowMs)
                sum += count;
        }
        return sum;
    }
    void clear() { losses_.clear(); }

private:
    std::deque<std::pair<qint64, qint64>> losses_;
};

} // namespace tolv::media
