#pragma once
// The return sound of a call: a one-second ring of stereo float frames in a
// shared buffer of the call page's web host, written by the audio engine's
// mix-minus tap (the chosen mixer output without the call input's own
// sound) and read by the host page, which sends it to the guest.
//
// The return-audio ring (little-endian, 384,064 bytes): bytes 0-3 the magic
// "ZCAL"; 4-7 the write counter, frames written since the ring was made (it
// wraps at 2^32, and is stored last, after a full barrier, so a reader that
// sees it sees the frames below it); 8-11 the capacity 48000; 12-15 the
// channel count 2; 16-63 zero; then 48000 frames of two 32-bit floats (left,
// right), frame n at index n modulo 48000.
//
// The return-feed operations of a session (setupBuffers, setupVideoReturn,
// teardownReturn, setReturnPaused) are members of CallSession
// (callsession.h) and live in callreturn.cpp.
//
// Threads: the session installs and clears AudioTarget::buffer on the GUI
// thread under the mutex; write runs on the audio thread and holds the
// mutex only for the copy, so after the buffer is cleared no write reaches
// it. The target is shared, so it outlives its session while a tap call
// still runs.

#include <QMutex>
#include <QtGlobal>

namespace tolv::call {

// Frames and bytes of the return-audio ring.
constexpr int kReturnAudioFrames = 48000;
constexpr qint64 kReturnAudioBytes = 64 + 8 * qint64(kReturnAudioFrames);

// Writes the ring's header (magic, counter 0, capacity, channels) into the
// first 64 bytes.
void writeReturnAudioHeader(uchar* ring);

// The writer's side of one session's return-audio ring.
struct AudioTarget {
    QMutex mutex;
    uchar* buffer = nullptr; // the ring; null while there is none

    // The mix-minus tap's callback: appends count interleaved stereo frames
    // at the counter and then raises it by count. Nothing for a count below
    // 1 or without a ring. Allocates nothing.
    void write(const float* frames, int count);
};

} // namespace tolv::call
