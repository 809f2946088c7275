#pragma once
// The time line shared by everything that encodes the live picture (the
// programme recorder and the encode sessions of streams, outputs and file
// recordings): each picture gets a slot (a frame index) from its time on the
// render engine's clock since the first picture, and the sound starts at the
// audio engine's sample that lines up with that first picture
// (FeedTimeline).
//
// Slot rule: a picture takes the next slot unless it is a whole slot late or
// more, then it takes its rounded slot and the missed slots are empty (a file
// output fills them with the picture before, a live one leaves them). A
// picture between half a slot and one slot late is jitter the first time and
// keeps the next slot; a second one in a row means the pictures drifted, so
// it moves on to its rounded slot. A slot is never taken twice.
//
// Threads: a plain value; used on its owner's thread.

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>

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

// Where a picture goes on an output's time line: its slot, and the slots
// before it that no picture took (they are slot - missed() .. slot - 1), by
// cause: frames the render engine made but that never reached the output
// (its frame numbers skipped: a read-back that missed, a frame drawn too
// late to publish), and beyond those, ticks of the frame clock that came
// late.
struct SlotPlacement {
    qint64 slot = 0;
    qint64 readback = 0;
    qint64 timing = 0;
    qint64 missed() const { return readback + timing; }
};

// One output's way from the live pictures and sound to its file or stream:
// the moment it opened, read on both clocks; the sound's delay against the
// picture; the first picture, which fixes where the sound starts; and the
// slots of the pictures since.
class FeedTimeline {
public:
    // Sound blocks (10 ms each) kept while no picture came yet, beyond those
    // that fill a positive delay.
    static constexpr int kBlocksBeforePicture = 200;

    // The delay of the sound: a positive one plays it later than the picture.
    void setDelay(int delayMs) { delayMs_ = delayMs; }
    int delayMs() const { return delayMs_; }
    // The opening moment: the render engine's time and the audio engine's
    // sample position then. No picture has come since.
    void begin(qint64 baseNs, qint64 baseSample)
    {
        baseNs_ = baseNs;
        baseSample_ = baseSample;
        firstNs_ = -1;
        hasPicture_ = false;
        audioStart_ = 0;
        lastFrame_ = 0;
        slots_ = PictureSlots();
    }
    // A following part of the same recording: the same opening moment, its
    // first slot `frames` after the first slot of `before`, its sound from
    // audioStart on.
    void continueFrom(const FeedTimeline& before, qint64 frames, double rate, qint64 audioStart)
    {
        *this = FeedTimeline();
        delayMs_ = before.delayMs_;
        baseNs_ = before.baseNs_;
        baseSample_ = before.baseSample_;
        firstNs_ = before.firstNs_ + std::llround(double(frames) * 1e9 / rate);
        hasPicture_ = true;
        audioStart_ = audioStart;
        lastFrame_ = before.lastFrame_;
    }

    // Whether a picture of that time belongs to this output (it came after the open).
    bool takes(qint64 pictureNs) const { return pictureNs >= baseNs_; }
    bool hasPicture() const { return hasPicture_; }
    // Marks the first picture, which fixes the sound's start; true when this one was it.
    bool firstPicture(qint64 pictureNs)
    {
        if (hasPicture_)
            return false;
        hasPicture_ = true;
        firstNs_ = pictureNs;
        audioStart_ = audioSampleAt(baseSample_, baseNs_, pictureNs, delayMs_);
        return true;
    }
    // The audio engine's sample that is time 0 of the output (after the first picture).
    qint64 audioStart() const { return audioStart_; }
    // The slot of the render engine's frame `frameNumber` at that time
    // (after the first picture), moving the time line on, with the empty
    // slots before it by cause. The slots a part continued from another
    // (continueFrom) starts with count as empty before its first picture.
    SlotPlacement place(quint64 frameNumber, qint64 pictureNs, double rate)
    {
        SlotPlacement at;
        const qint64 previous = slots_.last();
        at.slot = slots_.place(framesAt(pictureNs, rate));
        const qint64 empty = std::max<qint64>(0, at.slot - previous - 1);
        const qint64 skippedFrames
            = lastFrame_ != 0 && frameNumber > lastFrame_ + 1 ? qint64(frameNumber - lastFrame_ - 1) : 0;
        at.readback = std::min(empty, skippedFrames);
        at.timing = empty - at.readback;
        lastFrame_ = std::max(lastFrame_, frameNumber);
        return at;
    }
    // The slot place would give, without moving the time line.
    qint64 peekSlot(qint64 pictureNs, double rate) const { return slots_.peek(framesAt(pictureNs, rate)); }
    // The last slot given, -1 before the first picture.
    qint64 lastSlot() const { return slots_.last(); }
    // How many sound blocks wait at most while no picture came yet.
    std::size_t blocksBeforePicture() const { return std::size_t(std::max(delayMs_, 0) / 10 + kBlocksBeforePicture); }

private:
    double framesAt(qint64 pictureNs, double rate) const { return rate * double(pictureNs - firstNs_) / 1e9; }

    int delayMs_ = 0;
    qint64 baseNs_ = 0;
    qint64 baseSample_ = 0;
    qint64 firstNs_ = -1;
    bool hasPicture_ = false;
    qint64 audioStart_ = 0;
    quint64 lastFrame_ = 0; // the render frame number of the last picture; 0: none
    PictureSlots slots_;
};

} // namespace tolv::media
