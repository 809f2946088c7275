#pragma once
// tolv::media::VideoDelaySource: a video delay input shows the programme as
// it was a set number of seconds ago.
//
// It registers a programme sink with the render engine; every programme
// frame is shared (not copied) with a job that compresses it to JPEG on the
// global thread pool into a buffer ordered by frame time that keeps the
// delay plus two seconds, and at every frame
// the newest stored frame not later than the frame time minus the delay is
// decompressed on the pool and handed to the media cache under the input's
// key. At most six compressions are queued or running; frames beyond that
// are not stored. The delayed picture never steps backwards: a decompression
// that finishes after a later frame was handed over is dropped. A new delay
// (apply) takes effect at the next frame and may jump the picture to another
// point in time.
//
// Threads: the source lives on the GUI thread, where onProgram runs (the
// render engine calls its sinks there). onProgram only queues its jobs: a
// thread of the video delays' own ("ZEVO delay jobs", while any delay source
// exists) takes the queue every 2 ms and starts them on the global thread
// pool, so the frame tick never wakes a pool thread. Jobs share the State
// with the source through shared pointers and may outlive it; `frames`,
// `lastShown` and the hand-over marks are touched only under the state's
// lock; the counters and `alive` are atomics. A picture reaches the media cache under that lock, so
// hand-overs keep their order (the cache takes its own lock inside).

#include "media/extrasource.h"

#include <QByteArray>
#include <QMutex>

#include <atomic>
#include <map>
#include <memory>

namespace tolv {

class RenderEngine;
struct CpuFrame;

namespace media {

class VideoDelaySource : public ExtraSource {
    Q_OBJECT

public:
    static constexpr int kMaxPendingEncodes = 6;
    static constexpr qint64 kExtraRetentionNs = 2'000'000'000;
    static constexpr int kJpegQuality = 85;

    struct State {
        QMutex lock;
        std::map<qint64, QByteArray> frames; // frame time (ns) -> JPEG; guarded by lock
        std::atomic<int> pendingEncodes{0};
        std::atomic<bool> alive{true};
        MediaCache* cache = nullptr;
        QUuid key;
        qint64 lastShown = -1; // frame time last sent for display; guarded by lock
        // The frame time last handed to the cache and the delay epoch it
        // belongs to: a job of an older epoch, or of an earlier frame, hands
        // nothing. Guarded by lock.
        qint64 lastHanded = -1;
        quint64 epoch = 0;
        std::atomic<quint64> stored{0}; // frames compressed into the buffer
        std::atomic<quint64> handed{0}; // pictures handed to the cache
    };

    // renderEngine may be null: the source then only reports that it cannot start.
    VideoDelaySource(const InputItem& item, const MediaContext& context, RenderEngine* renderEngine,
                     QObject* parent = nullptr);
    ~VideoDelaySource() override;

    void apply(const InputItem& item) override;
    // The programme sink: stores the frame and shows the one the delay old.
    void onProgram(const CpuFrame& frame);

    const std::shared_ptr<State>& state() const { return state_; }
    qint64 delayNs() const { return delayNs_; }

    // The jobs, on the global thread pool. compress stores the picture as
    // JPEG under its frame time, drops frames older than the retention and
    // counts itself out of pendingEncodes. decompress decodes a stored frame
    // and hands it to the cache unless the source is gone, the delay changed
    // since it was started (epoch) or a later frame was handed over already.
    static void compress(State& state, const QImage& picture, qint64 timeNs, qint64 retentionNs);
    static void decompress(State& state, const QByteArray& bytes, qint64 timeNs, quint64 epoch);
    // Returns once every job queued so far by any video delay is on the
    // global thread pool (tests and benchmarks wait for the pool after it).
    static void waitUntilJobsStarted();

private:
    RenderEngine* renderEngine_ = nullptr;
    int programSinkId_ = 0;
    std::shared_ptr<State> state_;
    qint64 delayNs_ = 0;
    bool recording_ = true;
};

} // namespace media
} // namespace tolv
