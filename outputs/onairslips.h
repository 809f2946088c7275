#pragma once
// tolv::media::OnAirSlips: what the sources on air lost to the frame clock's
// cadence while a recording runs. The media cache counts, per live input,
// the ticks that showed a picture again although the next one was due
// (repeats) and the pictures never shown (skips) (MediaCache::liveQueue,
// render/livelane.h), whether the input is on air or not; this sums the
// counts of the inputs on air (on programme, a running transition's target,
// the overlays that are on, and what those show inside their pictures) from
// the look at which they were on air to the last look before they went off.
// Read back from the recording, they are the source pictures it shows twice
// and the ones it lacks.
//
// Threads: a plain value; used on the GUI thread, as the engine and the
// media cache it reads are.

#include "render/livelane.h"

#include <QHash>
#include <QUuid>

namespace tolv {
class Engine;
class MediaCache;
} // namespace tolv

namespace tolv::media {

class OnAirSlips {
public:
    // The repeats and skips the inputs on air now had since the last look;
    // an input that was not on air at the last look counts from this one.
    LiveLane::Slips take(const Engine& engine, const MediaCache& cache);

private:
    // The counts of each input on air at the last look.
    QHash<QUuid, LiveLane::Slips> seen_;
};

} // namespace tolv::media
