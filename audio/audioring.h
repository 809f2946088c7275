#pragma once
// tolv::audio::AudioRing: the hand-over of sound from one source to the
// mixer. A source writes interleaved stereo float frames (taken to be
// 48 kHz) at its own pace; the mixer reads one block per mix cycle. The ring
// waits until a start level is buffered before it plays, trims back to that
// level when the fill passes a high-water level, keeps the newest frames when
// it overflows, fills underruns with silence and, when drift resampling is
// on, reads up to 0.5 % faster or slower to hold its fill around the start
// level. Counters of frames written, read, dropped and filled with silence
// are kept for statistics.
//
// Threads: every member but discardLocked and sampleAt takes the ring's own
// mutex for its whole run and may be called from any thread: writers on the
// source threads, the reader on the audio thread, stats and bufferedFrames on
// the GUI thread. discardLocked and sampleAt are for a caller that already
// holds mutex(). The ring takes no other lock and calls nothing out while it
// holds its own (the mixer holds its mutex around reads: mixer, then ring).

#include <QtGlobal>

#include <mutex>
#include <vector>

namespace tolv::audio {

class AudioRing {
public:
    struct Stats {
        qint64 written = 0; // frames accepted by write
        qint64 read = 0; // frames delivered from real data (a resampled read counts the whole block)
        qint64 dropped = 0; // frames lost to overflow or to high-water trims
        qint64 silence = 0; // zero frames delivered to make up an underrun
        qint32 buffered = 0; // the fill at the moment of the call
    };

    // capacity below 1 becomes 1; target is limited to 0..capacity;
    // highWater to target..capacity. The storage is allocated here, once.
    AudioRing(int capacity, int target, int highWater);

    AudioRing(const AudioRing&) = delete;
    AudioRing& operator=(const AudioRing&) = delete;

    // Appends count frames; only the newest capacity frames are kept.
    void write(const float* frames, int count);
    // Fills exactly count frames of out (real, resampled or zero frames) and
    // answers how many were real: 0 while waiting to start, count for a
    // resampled read.
    int read(float* out, int count);
    // Empties the ring and makes it wait for its target level again;
    // statistics and the resample flags stay.
    void clear();

    // Drift resampling on or off, unless fixed by setResampleFixed.
    void setResample(bool on);
    // Sets drift resampling and fixes it: later setResample calls are ignored.
    void setResampleFixed(bool on);
    // The current read speed while resampling, else 1.0.
    double resampleRatio() const;

    Stats stats() const;
    int bufferedFrames() const;

    int capacity() const { return capacity_; }
    int targetLevel() const { return target_; }
    int highWaterLevel() const { return highWater_; }

    // For a caller that reads the ring in place: hold mutex() around
    // discardLocked and sampleAt.
    std::mutex& mutex() const { return mutex_; }
    // Discards the oldest min(count, fill) frames, counted as dropped.
    void discardLocked(int count);
    // The sample `frame` frames after the read position, channel 0 or 1;
    // 0 <= frame < fill is the caller's limit.
    float sampleAt(int frame, int channel) const;

private:
    void skip(int count); // advances the read position by count buffered frames
    void copyOut(float* out, int count); // copies count buffered frames (no advance)
    void resetDrift();

    mutable std::mutex mutex_;
    std::vector<float> storage_;
    int capacity_ = 1;
    int target_ = 0;
    int highWater_ = 0;
    int readPos_ = 0;
    int fill_ = 0;
    bool started_ = false;
    bool resample_ = false;
    bool resampleFixed_ = false;
    double ratio_ = 1.0;
    double phase_ = 0.0;
    Stats stats_;
};

} // namespace tolv::audio
