#include "render/livelane.h"

#include <cmath>
#include <utility>

namespace tolv {

namespace {

// A phase in (0, interval]: a picture shows between one tick early and one
// tick late, never further.
qint64 wrapPhase(qint64 phaseUs, qint64 intervalUs)
{
    phaseUs %= intervalUs;
    return phaseUs <= 0 ? phaseUs + intervalUs : phaseUs;
}

// The last picture of `taken` that can be shown, -1 when none can.
int shownIndex(const std::vector<TimedPicture>& taken)
{
    for (int i = int(taken.size()) - 1; i >= 0; --i) {
        if (!taken[size_t(i)].image.isNull())
            return i;
    }
    return -1;
}

// The pictures due by reachUs, from the front of the queue; with
// stopAtFresh, not beyond the end of the run they belong to.
std::vector<TimedPicture> takeUntil(std::deque<TimedPicture>& queue, qint64 reachUs, bool stopAtFresh)
{
    std::vector<TimedPicture> taken;
    while (!queue.empty() && queue.front().dueUs <= reachUs && !(stopAtFresh && queue.front().fresh)) {
        taken.push_back(std::move(queue.front()));
        queue.pop_front();
    }
    return taken;
}

// The newest picture of `taken` that can be shown (null when none can);
// the others go to `released`.
QImage keepNewest(std::vector<TimedPicture>& taken, std::vector<QImage>& released)
{
    const int shown = shownIndex(taken);
    for (int i = 0; i < int(taken.size()); ++i) {
        if (i != shown)
            released.push_back(std::move(taken[size_t(i)].image));
    }
    return shown < 0 ? QImage() : taken[size_t(shown)].image;
}

} // namespace

qint64 LiveLane::onGrid(const Tick& tick)
{
    // The ticks' times as the live clock reads them jitter a little (the two
    // clocks are read one after the other); the frame clock's ideal times
    // do not. A tick near where the grid expects it is put on the grid,
    // which follows the readings slowly; one far off (the frame clock
    // started its ideal time again) moves the grid there.
    const qint64 interval = tick.intervalUs;
    if (haveGrid_) {
        const qint64 steps = std::llround(double(tick.us - gridUs_) / double(interval));
        const qint64 expected = gridUs_ + steps * interval;
        if (steps >= 0 && std::abs(tick.us - expected) <= interval / 2) {
            gridUs_ = expected + (tick.us - expected) / 16;
            return gridUs_;
        }
    }
    haveGrid_ = true;
    gridUs_ = tick.us;
    return gridUs_;
}

void LiveLane::openWindow(qint64 endUs)
{
    ++tick_;
    window(tick_) = Window{endUs, false, false};
}

quint64 LiveLane::windowOf(qint64 dueUs)
{
    if (dueUs > window(tick_).endUs)
        return tick_ + 1;
    quint64 k = tick_;
    // The windows' ends grow with the tick; the history reaches back to the
    // start of the run, kHistory ticks at most.
    while (k > runStart_ && tick_ - k + 1 < quint64(kHistory) && window(k - 1).endUs >= dueUs)
        --k;
    return k;
}

QImage LiveLane::start(std::deque<TimedPicture>& queue, const Tick& tick, std::vector<QImage>& released)
{
    const qint64 interval = tick.intervalUs;
    // The newest picture due by half a tick from now sets the phase: it lies
    // half a tick away from this tick's neighbours, and so do the ones after
    // it while the rates match.
    const TimedPicture* newest = nullptr;
    for (const TimedPicture& picture : queue) {
        if (picture.dueUs > tick.us + interval / 2)
            break;
        if (!picture.image.isNull())
            newest = &picture;
    }
    if (!newest) {
        // Nothing to show yet; what was lost before it is not counted.
        while (!queue.empty() && queue.front().dueUs <= tick.us + interval / 2) {
            released.push_back(std::move(queue.front().image));
            queue.pop_front();
        }
        return QImage();
    }
    locked_ = true;
    undrawn_ = false;
    phaseUs_ = wrapPhase(newest->dueUs - tick.us + interval / 2, interval);
    lastTickUs_ = tick.us;
    const qint64 reach = tick.us + phaseUs_;
    openWindow(reach);
    runStart_ = tick_;
    window(tick_).shownNew = true;
    // This tick shows the newest picture its window holds.
    std::vector<TimedPicture> taken = takeUntil(queue, reach, false);
    return keepNewest(taken, released);
}

QImage LiveLane::take(std::deque<TimedPicture>& queue, const Tick& tick, std::vector<QImage>& released)
{
    const qint64 interval = tick.intervalUs;
    if (interval <= 0)
        return takeDue(queue, tick.us, released);
    const Tick at{onGrid(tick), interval};
    if (!queue.empty() && queue.front().fresh)
        locked_ = false; // the time line broke: the run before it is over
    if (!locked_)
        return start(queue, at, released);

    // Ticks the frame clock lost (a stall) are ticks that showed nothing new.
    const qint64 gap = at.us - lastTickUs_;
    if (gap > interval + interval / 2) {
        const qint64 lost = std::min<qint64>(std::llround(double(gap) / double(interval)) - 1, kHistory);
        for (qint64 j = 1; j <= lost; ++j)
            openWindow(lastTickUs_ + j * interval + phaseUs_);
    }
    lastTickUs_ = at.us;
    const qint64 reach = at.us + phaseUs_;
    openWindow(reach);

    std::vector<TimedPicture> taken = takeUntil(queue, reach, true);
    count(taken, queue.empty() ? nullptr : &queue.front());
    const int shown = shownIndex(taken);
    // A picture taken by a tick that drew nothing shows now, or never.
    if (std::exchange(undrawn_, false) && shown >= 0)
        ++slips_.skips;
    if (shown >= 0) {
        window(tick_).shownNew = true;
        // At the clock's rate the run keeps its phase: a picture on time
        // that drifted towards the edge of its tick (the frame clock
        // restarted its ideal time after a stall) is put back in the middle.
        const qint64 due = taken[size_t(shown)].dueUs;
        const bool sameRate = std::abs(taken[size_t(shown)].durationUs - interval) * 100 <= interval;
        const qint64 slack = reach - due;
        if (sameRate && windowOf(due) == tick_ && (slack < interval / 4 || slack > interval - interval / 4))
            phaseUs_ = wrapPhase(due - at.us + interval / 2, interval);
    }
    return keepNewest(taken, released);
}

void LiveLane::notDrawn()
{
    if (!locked_ || !window(tick_).shownNew)
        return;
    ++slips_.repeats;
    window(tick_).shownNew = false;
    window(tick_).repeatCounted = true;
    undrawn_ = true;
}

void LiveLane::count(const std::vector<TimedPicture>& taken, const TimedPicture* next)
{
    const int shown = shownIndex(taken);
    for (int i = 0; i < int(taken.size()); ++i) {
        const quint64 w = windowOf(taken[size_t(i)].dueUs);
        // Its tick went (or goes) by without a new picture: the picture
        // before shows again.
        Window& own = window(w);
        if ((w < tick_ || shown < 0) && !own.shownNew && !own.repeatCounted) {
            ++slips_.repeats;
            own.repeatCounted = true;
        }
        if (i == shown)
            continue;
        // Passed over: a skip when it was its tick's picture (the newest of
        // its tick), not when a newer one of the same tick replaced it (a
        // rate conversion's own).
        const TimedPicture* after = i + 1 < int(taken.size()) ? &taken[size_t(i) + 1] : next;
        if (!after || windowOf(after->dueUs) > w)
            ++slips_.skips;
    }
}

QImage LiveLane::takeDue(std::deque<TimedPicture>& queue, qint64 nowUs, std::vector<QImage>& released)
{
    locked_ = false;
    haveGrid_ = false;
    std::vector<TimedPicture> taken = takeUntil(queue, nowUs, false);
    return keepNewest(taken, released);
}

} // namespace tolv
