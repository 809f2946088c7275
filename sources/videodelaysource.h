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
// What the pictures hold is bounded in bytes (budgetNow): over all delays
// an eighth of this machine's memory (budgetOfAll), each delay a quarter of
// that at most (budgetOfOne), an equal share of it while more than four
// run; the delays a caller on the network without the API password gave
// (held, InputItem::elsewhereOnly) share at most half of it, so that theirs
// leave the operator's delays at least the other half. A delay is never shorter than set: where its pictures would not fit,
// it keeps them smaller, a step at a time (kSteps: a lower JPEG quality,
// then half, a quarter and an eighth of the size, each shown scaled to the
// input again), from what the pictures stored at the step in force and
// their rate would hold over the delay; it steps back once they would fit
// with room to spare. A picture that would still pass the budget makes
// room by dropping every other stored picture from the oldest on (the
// delayed picture moves in coarser steps there), never the oldest, so that
// memory levels off however long it runs. The input's message and the log
// say when the pictures are kept smaller (and when no longer). What the
// delay held is given back to the system when it is removed, the heap the
// allocator keeps included (platform::releaseFreeMemory).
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
#include <iterator>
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

    // How pictures are kept: the JPEG quality and the divisor of their width
    // and height, from the first step (as the programme shows) on.
    struct Step {
        int quality;
        int divisor;
    };
    static constexpr Step kSteps[] = {{kJpegQuality, 1}, {70, 1}, {50, 1}, {70, 2}, {50, 2}, {60, 4}, {40, 4}, {40, 8}};
    static constexpr int kStepCount = int(std::size(kSteps));
    // A step down once the pictures at the step in force would fill more
    // than this share of the budget over the delay, back up once a picture
    // made at the step above as well (every kFramesBeforeStepUp pictures)
    // says that those would fill less than the other; a step is judged on
    // at least kFramesToJudge pictures.
    static constexpr double kStepDownShare = 0.85;
    static constexpr double kStepUpShare = 0.6;
    static constexpr int kFramesToJudge = 8;
    static constexpr int kFramesBeforeStepUp = 300;
    // The budget of all delays: an eighth of the machine's memory, within
    // these bounds; each delay's at most a quarter of it.
    static constexpr qint64 kLeastBudgetOfAll = 256ll << 20;
    static constexpr qint64 kMostBudgetOfAll = 16ll << 30;
    static qint64 budgetOfAll();
    static qint64 budgetOfOne();
    // A delay's budget now (a held one's with held): budgetOfOne, or an
    // equal share among the delays of its kind of what their kind may take
    // (the held ones at most half of budgetOfAll, the operator's the rest).
    // Any thread.
    static qint64 budgetNow(bool held = false);
    // The delays of the operator (or held ones) there are now. Any thread.
    static int delayCount(bool held = false);

    struct State {
        QMutex lock;
        std::map<qint64, QByteArray> frames; // frame time (ns) -> JPEG; guarded by lock
        qint64 bytes = 0; // what frames hold; guarded by lock
        // The step pictures are kept at (kSteps), and what was stored at it
        // since it began: guarded by lock, the step also read without it.
        std::atomic<int> step{0};
        int framesAtStep = 0;
        qint64 bytesAtStep = 0;
        // The next compression makes its picture at the step above too, to
        // see whether it would fit.
        std::atomic<bool> probeUp{false};
        // The budget a compression is held to; budgetNow(held) when 0
        // (tests give one).
        qint64 budget = 0;
        std::atomic<bool> held{false}; // a caller on the network gave the delay
        std::atomic<quint64> thinned{0}; // pictures dropped to keep within the budget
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
    // JPEG (at the step in force) under its frame time, drops frames older
    // than the retention, keeps the frames within the budget, moves the
    // step as above and counts itself out of pendingEncodes. decompress decodes a stored frame
    // and hands it to the cache unless the source is gone, the delay changed
    // since it was started (epoch) or a later frame was handed over already.
    static void compress(State& state, const QImage& picture, qint64 timeNs, qint64 retentionNs);
    // The picture as JPEG at the step, holding only its bytes; empty when it
    // cannot be written.
    static QByteArray encodeAt(const QImage& picture, const Step& how);
    static void decompress(State& state, const QByteArray& bytes, qint64 timeNs, quint64 epoch);
    // Returns once every job queued so far by any video delay is on the
    // global thread pool (tests and benchmarks wait for the pool after it).
    static void waitUntilJobsStarted();

private:
    RenderEngine* renderEngine_ = nullptr;
    int programSinkId_ = 0;
    std::shared_ptr<State> state_;
    // Tells the operator at which step the pictures are kept, once it moved.
    void reportStep();
    // Counts the delay among the held ones or the operator's.
    void countAs(bool held);

    static constexpr int kThinnedLogFrames = 600;

    qint64 delayNs_ = 0;
    bool recording_ = true;
    int reportedStep_ = 0;
    quint64 reportedThinned_ = 0;
    int framesSinceThinnedLog_ = 0;
};

} // namespace media
} // namespace tolv
