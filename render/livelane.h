#pragma once
// tolv::LiveLane: how the frame clock takes the pictures of one live input
// that come with the time they are due at (a playing file's), and what the
// programme's cadence lost doing so.
//
// The source hands its pictures over ahead of their time; each tick takes the
// newest picture due by the tick's ideal time plus the lane's phase. The
// phase is set when a run of pictures starts (the first picture, or the
// first after a break: a seek, a pause, a rate change) so that the pictures'
// times lie half a tick away from the ticks, and a source whose pictures last
// one tick (within 1 %) is kept there: after a jump of the frame clock the
// phase is set again on the picture shown. The ticks' times are put on the
// grid of the frame clock's ideal times, so jitter in reading them moves no
// picture to another tick. A picture handed
// over late, or lost by a full queue, is a slip; so is a tick that came too
// late to be run at all. Other rates convert evenly (a 25 fps file on a
// 59.94 clock shows its pictures two or three ticks each, a 59.94 file on a
// 29.97 clock every other one) and those repeats and skips are not counted:
// only what departs from the conversion is.
//
// Counting, within a run: a tick of the frame clock (run, or lost to a
// stall) that showed no new picture although the run's next picture was
// due by then is a repeat; a picture taken but never shown is a skip, unless
// a newer picture of the same tick replaced it (a faster file's own). A tick
// whose frame was not drawn (the compositor was still busy) counts as well:
// the programme shows the picture before again, and the picture that tick
// took is skipped when the next tick takes a newer one. A file played at the
// clock's rate thus counts what its pictures, read back from a recording,
// show: the same number twice, or a number missing. A run ends when its
// source says that nothing follows for now (a pause, the end of the file)
// and its queue is empty: ticks without pictures then count nothing.
//
// Threads: a plain value; its owner (the media cache) calls it on the GUI
// thread, holding the lock of the queue it takes from.

#include <QImage>
#include <QtGlobal>

#include <deque>
#include <vector>

namespace tolv {

// A picture of a live input with the time on the live clock it is due at
// and how long it shows, in microseconds. `fresh` starts a new run (the
// time line broke before it). A null image is a picture that was lost
// before it could be taken (a full queue): it still counts.
struct TimedPicture {
    QImage image;
    qint64 dueUs = 0;
    qint64 durationUs = 0;
    bool fresh = false;
};

class LiveLane {
public:
    struct Slips {
        quint64 repeats = 0;
        quint64 skips = 0;
    };
    // The tick a take serves, on the live clock.
    struct Tick {
        qint64 us = 0;         // the tick's ideal time
        qint64 intervalUs = 0; // the frame clock's interval
    };
    // Lost ticks counted at most after one stall.
    static constexpr qint64 kMaxLostTicks = 100000;

    // Takes from the front of `queue` what is due at this tick and answers
    // the picture the tick shows, null when it shows no new one. The
    // pictures passed over go to `released`, so that the caller lets them go
    // after it let go of the queue's lock. `ending`: nothing follows what
    // the queue holds for now; the run ends once it is empty.
    QImage take(std::deque<TimedPicture>& queue, const Tick& tick, std::vector<QImage>& released,
                bool ending = false);
    // Without a tick (no frame clock): the newest picture due by `nowUs`,
    // nothing counted; the next take starts a new run.
    QImage takeDue(std::deque<TimedPicture>& queue, qint64 nowUs, std::vector<QImage>& released);

    // Pictures lost to a full queue whose times the queue let go of before
    // any tick took them (a stall longer than it keeps times for): skips of
    // the run under way, as a tick passing them over would count them.
    void droppedUntaken(quint64 count);

    // The last tick drew no frame: the programme showed the picture before
    // again, and the one taken then is lost unless the next tick, taking
    // none, draws it after all.
    void notDrawn();

    const Slips& slips() const { return slips_; }
    // Whether a run is under way and its phase: a picture due at t shows at
    // the first tick whose ideal time is at least t - phase.
    bool locked() const { return locked_; }
    qint64 phaseUs() const { return phaseUs_; }

private:
    // The tick's time put on the grid of the frame clock's ideal times.
    qint64 onGrid(const Tick& tick);
    // Starts a run on the newest picture due by half a tick after tick.us.
    QImage start(std::deque<TimedPicture>& queue, const Tick& tick, std::vector<QImage>& released);

    bool locked_ = false;
    qint64 phaseUs_ = 0;
    qint64 lastTickUs_ = 0;      // on the grid
    qint64 lastReachUs_ = 0;     // pictures due by here were the last tick's
    qint64 nextDueUs_ = 0;       // when the run's next picture is due: the end of the newest taken
    qint64 pictureUs_ = 0;       // how long the run's pictures last
    bool shownNew_ = false;      // the last tick showed a picture new to it
    bool undrawn_ = false;       // the picture taken last was not drawn yet
    bool haveGrid_ = false;
    qint64 gridUs_ = 0;          // the last tick's time on the grid
    Slips slips_;
};

} // namespace tolv
