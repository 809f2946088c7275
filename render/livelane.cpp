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
    shownNew_ = true;
    phaseUs_ = wrapPhase(newest->dueUs - tick.us + interval / 2, interval);
    lastTickUs_ = tick.us;
    lastReachUs_ = tick.us + phaseUs_;
    // This tick shows the newest picture its window holds.
    std::vector<TimedPicture> taken = takeUntil(queue, lastReachUs_, false);
    nextDueUs_ = taken.back().dueUs + taken.back().durationUs;
    pictureUs_ = std::max<qint64>(taken.back().durationUs, 1);
    return keepNewest(taken, released);
}

QImage LiveLane::take(std::deque<TimedPicture>& queue, const Tick& tick, std::vector<QImage>& released, bool ending)
{
    const qint64 interval = tick.intervalUs;
    if (interval <= 0)
        return takeDue(queue, tick.us, released);
    const Tick at{onGrid(tick), interval};
    if (!queue.empty() && queue.front().fresh)
        locked_ = false; // the time line broke: the run before it is over
    if (ending && queue.empty())
        locked_ = false; // nothing follows for now (a pause, the end)
    if (!locked_)
        return start(queue, at, released);

    // Ticks the frame clock lost (a stall) showed nothing new: a repeat for
    // each that had a picture due.
    const qint64 gap = at.us - lastTickUs_;
    qint64 lost = 0;
    if (gap > interval + interval / 2) {
        lost = std::min<qint64>(std::llround(double(gap) / double(interval)) - 1, kMaxLostTicks);
        qint64 due = nextDueUs_;
        for (qint64 j = 1; j <= lost; ++j) {
            const qint64 reach = lastTickUs_ + j * interval + phaseUs_;
            if (due > reach)
                continue;
            ++slips_.repeats;
            while (due <= reach)
                due += pictureUs_;
        }
    }
    lastTickUs_ = at.us;
    const qint64 reach = at.us + phaseUs_;
    const bool wasDue = nextDueUs_ <= reach;
    // Pictures due by here had a tick of their own before this one (run or
    // lost). After the phase moved on by a tick (a file a little faster
    // than the clock) this tick covers one more, whose picture it replaces
    // as a conversion does.
    const qint64 ownTicksEnd = std::min(reach - interval, lastReachUs_ + lost * interval);
    lastReachUs_ = reach;

    std::vector<TimedPicture> taken = takeUntil(queue, reach, true);
    const int shown = shownIndex(taken);
    for (int i = 0; i < int(taken.size()); ++i) {
        if (i == shown)
            continue;
        // Passed over: a skip when its own tick went by without it, or when
        // it was lost; not when a newer picture of this tick replaced it.
        const TimedPicture& picture = taken[size_t(i)];
        if (shown < 0 || picture.dueUs <= ownTicksEnd || picture.dueUs > taken[size_t(shown)].dueUs)
            ++slips_.skips;
    }
    // A picture taken by a tick that drew nothing shows now, or never.
    if (std::exchange(undrawn_, false) && shown >= 0)
        ++slips_.skips;
    // Nothing new although the next picture was due: the one before again.
    if (shown < 0 && wasDue)
        ++slips_.repeats;
    shownNew_ = shown >= 0;
    if (!taken.empty()) {
        nextDueUs_ = std::max(nextDueUs_, taken.back().dueUs + taken.back().durationUs);
        pictureUs_ = std::max<qint64>(taken.back().durationUs, 1);
    }
    if (shown >= 0) {
        // At the clock's rate the run keeps its phase: a picture of this
        // tick that drifted towards its edge (the frame clock restarted its
        // ideal time after a stall) is put back in the middle.
        const qint64 due = taken[size_t(shown)].dueUs;
        const bool sameRate = std::abs(taken[size_t(shown)].durationUs - interval) * 100 <= interval;
        const qint64 slack = reach - due;
        if (sameRate && slack < interval && (slack < interval / 4 || slack > interval - interval / 4))
            phaseUs_ = wrapPhase(due - at.us + interval / 2, interval);
    }
    // The source said nothing follows for now: the run ends with its queue.
    if (ending && queue.empty())
        locked_ = false;
    return keepNewest(taken, released);
}

void LiveLane::droppedUntaken(quint64 count)
{
    // Without a run nothing is counted, as for the lost pictures a run starts after.
    if (locked_)
        slips_.skips += count;
}

void LiveLane::notDrawn()
{
    if (!locked_ || !shownNew_)
        return;
    // The frame's slot shows the picture before again.
    ++slips_.repeats;
    shownNew_ = false;
    undrawn_ = true;
}

QImage LiveLane::takeDue(std::deque<TimedPicture>& queue, qint64 nowUs, std::vector<QImage>& released)
{
    locked_ = false;
    haveGrid_ = false;
    std::vector<TimedPicture> taken = takeUntil(queue, nowUs, false);
    return keepNewest(taken, released);
}

} // namespace tolv
