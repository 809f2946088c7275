#pragma once
// The time line shared by everything that encodes the live picture: each
// picture gets a slot (a frame index) from its time on the render engine's
// clock since the first picture, and the sound starts at the audio engine's
// sample that lines up with that first picture.
//
// Slot rule: a picture takes the next slot unless it is a whole slot late or
// more, then it takes its rounded slot and the missed slots stay empty. A
// picture between half a slot and one slot late is jitter the first time and
// keeps the next slot; a second one in a row means the pictures drifted, so
// it moves on to its rounded slot. A slot is never taken twice.
//
// Threads: a plain value; used on its owner's thread.

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace tolv::media {

class PictureSlots {
public:
    // The slot of a picture whose ideal position is `frames` slots after the
    // first picture; moves the time line on.
    qint64 place(double frames) { return decide(frames, &last_, &halfSteps_); }
    // The slot place would give, without moving the time line.
    qint64 peek(double frames) const
    {
        qint64 last = last_;
        int halfSteps = halfSteps_;
        return decide(frames, &last, &halfSteps);
    }
    // The last slot given, -1 before the first picture.
    qint64 last() const { return last_; }
    int halfSteps() const { return halfSteps_; }

private:
    static qint64 decide(double frames, qint64* last, int* halfSteps)
    {
        qint64 index = 0;
        if (*last < 0) {
            index = std::max<qint64>(0, std::llround(frames));
            *halfSteps = 0;
        } else {
            const qint64 next = *last + 1;
            if (frames >= double(next) + 1.0) {
                index = std::llround(frames);
                *halfSteps = 0;
            } else if (frames < double(next) + 0.5) {
                index = next;
                *halfSteps = 0;
            } else if (*halfSteps == 0) {
                index = next;
                *halfSteps = 1;
            } else {
                index = std::llround(frames);
                *halfSteps = 0;
            }
            index = std::max(index, next);
        }
        *last = index;
        return index;
    }

    qint64 last_ = -1;
    int halfSteps_ = 0;
};

// The audio engine's sample that plays with a picture at `pictureNs` on the
// render engine's clock, given one moment read on both clocks (`baseNs`,
// `baseSample`), moved by an audio delay: a positive delay takes the sound
// from earlier, so that it is heard later against the picture.
inline qint64 audioSampleAt(qint64 baseSample, qint64 baseNs, qint64 pictureNs, int delayMs)
{
    return baseSample + std::llround(double(pictureNs - baseNs) * 48000.0 / 1e9) - qint64(delayMs) * 48;
}

} // namespace tolv::media
