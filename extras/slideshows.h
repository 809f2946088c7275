#pragma once
// tolv::extras::SlideShows: the list work of the title tick, run by the
// extras area's tick until the titles area brings its own (a stand-in).
// - Photos and presentations: a change of `playing` restarts the slide
//   timer; while the show plays with more than one item and `slideSeconds`
//   above 0, the next item becomes current once that many seconds have
//   passed since the last selection, the first again after the last when
//   the input loops, else the show stops completed. Switched-off items are
//   not skipped.
// - Video lists with AutoFirst: when the input goes on air, its first item
//   that is on becomes current.
// Items become current through the one selection rule (listfunctions.h).
//
// Threads: GUI thread only, inside the engine's frame tick.

#include <QSet>
#include <QUuid>

namespace tolv {

class AreaContext;

namespace extras {

class SlideShows {
public:
    // One frame at nowMs; marks the state changed once when an item changed.
    // True when a picture may have changed.
    bool tick(AreaContext& context, qint64 nowMs);

private:
    QSet<QUuid> onAir_; // video lists on air on the previous frame
};

} // namespace extras
} // namespace tolv
