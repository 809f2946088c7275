#pragma once
// tolv::RenderEngine: the frame clock of the system. A precise single-shot
// timer, re-armed for the time left to the next ideal tick, runs one frame
// step per tick: the engine's tick, the frameTick signal for frame-driven
// services, the take-over of live pictures into the media cache, drawing the
// programme and preview scenes through the compositor and handing every
// programme frame to the registered programme sinks. It also keeps the frame
// statistics of the status bar and, for the load test, running sums of how
// long each phase of a frame step took.
//
// A compositor that draws off the GUI thread (the CPU one) publishes a frame
// as soon as it is drawn, from the event loop (its drawing thread's notice),
// and at the latest at the next tick, before anything new is drawn: the bus
// pictures and the programme sinks see a frame its drawing's time after its
// tick (a tick after it when the GUI thread was busy meanwhile, or inside a
// window's job, where the notice waits for the next step), with that tick's
// frame number and time. A frame's time is its
// tick's ideal time, by which its timed pictures are taken, however late
// the tick runs within an interval (an output places it in its own slot);
// a tick over an interval late restarts the clock and carries the present.
// A tick that finds the frame before still being drawn starts none (a
// dropped frame, counted) instead of waiting for it, unless that frame was
// started late (see the ride-out below); the next tick draws what changed.
//
// The clock shares the GUI thread with the windows, so a window's job
// (building a page, Qt polishing and painting a new window) would hold a
// tick until it returns. Who drives a frame step, and from where:
// - The timer, from the event loop: the full step above.
// - catchUp, which the application object's watchdog calls before each
//   delivery of an event on the GUI thread while an event loop runs, so
//   that start-up's and shutdown's own code, outside the loop, run no step
//   (start-up installs the hook; shutdown removes it and stops the clock
//   before it stops anything else; ui/kit/guiwatchdog.h tells a job's own
//   deliveries from an event loop's). Between jobs (queued events delivered in one go while the
//   timer waits its turn) it runs the full step, as the timer would. Inside
//   a job, when a tick is overdue by more than kCatchUpSlackMs, it runs a
//   catch-up step: the programme's part of a tick, there, inside the job.
// What a catch-up step runs: the live pictures are taken (the media
// cache's pollLiveFrames, as at every tick), the frame before is published
// and this tick's is drawn from the scenes of the last full step (the CPU
// compositor starts it off the GUI thread; the GPU compositor draws and
// reads it back within render), and first, where a full step emits
// frameTick, catchUpTick lets the services that keep a picture of every
// tick (the output frames' input routes, the replay recorder) take this
// tick's. What it does not run: the engine's
// tick (a running transition holds still meanwhile), the frameTick
// receivers, the signals the windows follow and the GPU compositor's
// monitor windows, all of which wait for the next full step; nor does it
// build scenes. Its frames are handed to the programme sinks, in order,
// at the start of the next full step or publish, with their own frame
// numbers and times (the sinks place them by those, so none repeats; a
// sink that queues them takes such a burst whole). At most
// kMaxDeferredFrames, and kMaxDeferredBytes of pictures, wait; beyond that
// the oldest is dropped and counted. A catch-up step leaves the job at
// least as much time as it took before the next one, so that a compositor
// slower than the frame rate (a software rasterizer) leaves the job half
// the thread instead of none; the ticks it cannot draw then are late. Only with a programme sink or a
// service that keeps every tick (keepEveryTick): with nothing on air there
// is nothing to keep.
// A hold inside a single delivery that sends no event meanwhile (Qt's
// backing store waiting for the X server before a paint, one blocking
// call such as the web engine's first start, a blocking call in a
// window's own code) no step can cut into: the ticks due there are
// ridden out after it ends. The next step (full, or a catch-up step, at
// the next delivery) that finds whole ticks missed (the clock more than
// an interval past the tick due) draws them first, oldest first, each
// like a catch-up step: catchUpTick, the live pictures taken by that
// tick's ideal time (a timed picture still queued is taken by its own
// time), the frame drawn from the last full step's scenes and stamped
// with the tick's ideal time and its own frame number (tickNs tells the
// services at catchUpTick), the frame before finished rather than the
// tick dropped (CPU compositor). Their frames reach the sinks in order
// before the tick run next: at once in a full step, with the catch-up
// frames at the next full step inside a job. It rides on until the tick
// due is less than half an interval late, so that the tick run next takes
// its own slot on an output's time line rather than passing for a drift;
// then that tick runs as usual. A frame started late like these, still in
// flight when the next tick comes less than three quarters of an interval
// after its start, is waited for rather than that tick dropped: it had less
// time to draw than a tick on time gives it. Only with a programme sink or an every-tick keeper and once a
// full step built scenes, and only while cheap: at most
// kMaxDeferredFrames ticks (fewer inside a job, so that the waiting
// frames are not dropped), each drawn only while the last draw cost less
// than an interval and the ride-out stays shorter than the hold it rides
// out (a compositor slower than the frame rate rides out none). The
// ticks beyond are skipped and counted (skippedTicks) as the clock
// restarts from the present. A ridden-out tick counts as a tick for the
// measured rate and, being over an interval late, as a late tick: the
// watchdog and the benchmarks still see that the clock was held. What the
// clock cannot ride out: the pictures of a live source that hands over
// only its newest (a camera, a web page) came once during the hold, so the
// ridden-out ticks show the one picture of that input; and beyond the
// bounds above, the ticks are lost.
//
// Threads: GUI thread only - the timer, the frame step, the catch-up
// steps, the sinks, every signal. Sinks are called on the GUI thread from
// inside the compositor, or from the next full step for the frames of
// catch-up steps.

#include "engine/model/functioncall.h"
#include "engine/scene.h"
#include "render/compositor.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace tolv {

class Engine;
class MediaCache;

// Running sums, in ms on the render engine's clock, of the phases of every
// frame step since the clock started, with the number of steps summed. A
// reader keeps a copy and divides the differences by the difference of
// `ticks` to get per-tick averages over a window.
struct FrameTimings {
    quint64 ticks = 0;
    double tickMs = 0.0;      // the engine's tick
    double receiversMs = 0.0; // the frameTick receivers (frame-driven services)
    double pollMs = 0.0;      // taking over live pictures into the media cache
    double renderMs = 0.0;    // publishing the frame before (programme sinks included), building the scenes, starting the drawing
    double presentMs = 0.0;   // presenting in the monitor windows (GPU path)
    double afterMs = 0.0;     // the rest of the step: signals, thumbnails, statistics, re-arming
    double betweenMs = 0.0;   // from the end of one step to the start of the next
};

class RenderEngine : public QObject {
    Q_OBJECT

public:
    using SceneBuilder = std::function<Scene()>;
    // Nanoseconds on the render engine's clock.
    using TimeSource = std::function<qint64()>;

    // A rate below 1 becomes 1 frame per second. The clock does not run yet.
    RenderEngine(Engine& engine, MediaCache& cache, Compositor& compositor, double fps, QObject* parent = nullptr);
    ~RenderEngine() override;

    // Where the programme and preview scenes come from at each tick; until
    // set, both buses draw the default (black) scene.
    void setSceneBuilders(SceneBuilder programme, SceneBuilder preview);
    // Replaces the clock (nanoseconds from an arbitrary start); for tests.
    void setTimeSource(TimeSource nanoseconds) { timeSource_ = std::move(nanoseconds); }

    // Starts the clock and runs the first frame step at once.
    void start();
    // Stops the clock for good (shutdown, before anything else stops): no
    // timer, no frame step and no catch-up step run from here on, and the
    // frames waiting for the next full step are let go.
    void stop();
    // One frame step; the timer's timeout. Arms the timer for the next one.
    void frameStep();
    // Called before each delivery of an event on the GUI thread inside an
    // event loop, with its receiver and whether a job at work sends it.
    // When the tick is overdue by more than kCatchUpSlackMs and no step
    // runs: inside a job, a catch-up step (only with a programme sink or a
    // service that keeps every tick, once a full step has built scenes, and
    // no sooner after the last one than that one took); between jobs (a run of queued events
    // delivered in one go, while the timer waits its turn), the full frame
    // step, as the timer would run it. Either first rides out the ticks a
    // hold passed over whole (see above). Not for the clock's own timer
    // event, nor after stop. True when a step ran. Cheap when nothing is due (one
    // clock read).
    bool catchUp(const QObject* receiver, bool insideJob);
    static constexpr double kCatchUpSlackMs = 3.0;
    static constexpr int kMaxDeferredFrames = 20;
    static constexpr qint64 kMaxDeferredBytes = qint64(512) << 20;

    // A service that keeps a picture of every tick without a programme
    // sink of its own (the replay recorder while it records) asks for the
    // catch-up steps with true and gives them up with false; calls pair up.
    void keepEveryTick(bool keep);
    // The frame number of the newest programme frame published (handed to
    // the sinks, or waiting for the next full step); 0 before the first.
    quint64 publishedFrameNumber() const { return publishedFrameNumber_; }

    // Registers a sink called once per programme frame; ids are 1, 2, 3 ...
    // takesArgb: the sink takes a frame whose CpuFrame::argb is set
    // without its RGBA copy (image null) and reads argb where it needs the
    // picture; while every sink does, the compositor skips that copy
    // (Compositor::setRgbaCopyWanted).
    int addProgramSink(ProgramFrameCallback sink, bool takesArgb = false);
    // Removes a sink; may be called from inside a sink.
    void removeProgramSink(int id);

    // The compositor's thumbnail of an input, else (CPU path) the cache's
    // (MediaCache::thumbnailSoon).
    QImage thumbnail(const QUuid& key, QSize size);

    Compositor& compositor() const { return compositor_; }
    // The frame source the compositor draws from.
    MediaCache& cache() const { return cache_; }
    // Nanoseconds on the render engine's clock; 0 before the clock started.
    qint64 nowNs() const;
    double fps() const { return fps_; }
    quint64 frameNumber() const { return frameNumber_; }
    quint64 skippedTicks() const { return skippedTicks_; }
    // Ticks that wanted a frame while the one before was still being drawn.
    quint64 droppedFrames() const { return droppedFrames_; }
    // How late the last frame step started against its ideal time, in ms:
    // the monitors skip a repaint while the clock runs late, so that the
    // GUI thread they share with it catches up (a monitor may skip a frame,
    // the clock may not).
    double lastTickLateMs() const { return lastTickLateMs_; }
    // The longest delay of a tick (full or catch-up) past its ideal time
    // and the number of late ones (starting after the next tick was due)
    // since the last reset; the window benchmark reads them.
    double longestTickLateMs() const { return longestTickLateMs_; }
    quint64 lateTicks() const { return lateTicks_; }
    void resetTickLateness() { longestTickLateMs_ = 0.0; lateTicks_ = 0; }
    // Grows with every late tick since the clock started, and counts one
    // more while the tick now due is already over an interval late (the
    // clock is held at this moment): the watchdog tells by it whether a job
    // held the clock.
    quint64 heldTicks() const;
    // Catch-up steps run, and frames they published that were dropped
    // before a full step handed them to the sinks.
    quint64 catchUpSteps() const { return catchUpSteps_; }
    // Ticks a hold passed over whole that were drawn after it (ridden out)
    // rather than skipped.
    quint64 rideOutTicks() const { return rideOutTicks_; }
    // The time of the tick being run (at its frameTick or catchUpTick), on
    // the render engine's clock, the time its frame carries: the tick's
    // ideal time, unless it runs over an interval late and restarts the
    // clock (then now); a tick ridden out after a hold always its ideal
    // time. A service that keeps a picture of every tick places it by this.
    qint64 tickNs() const;
    quint64 deferredFramesDropped() const { return deferredDropped_; }
    double intervalMs() const { return intervalMs_; }
    double measuredFps() const { return measuredFps_; }
    // Per drawn frame over the last second: the GUI thread's part and, on a
    // compositor that draws off the GUI thread, the drawing there.
    double averageRenderMs() const { return averageRenderMs_; }
    double averageGpuMs() const { return averageGpuMs_; }
    const FrameTimings& frameTimings() const { return timings_; }
    void setUploadEveryFrame(bool on) { uploadEveryFrame_ = on; }
    // The delay the timer was last armed with, in ms, and whether it runs.
    int armedIntervalMs() const { return timer_.interval(); }
    bool isArmed() const { return timer_.isActive(); }
    // The clock was started and not stopped.
    bool isRunning() const { return clock_.isValid() && !stopped_; }

public slots:
    // Snapshots (snapshots.cpp), connected to the engine's requests at
    // construction. The programme snapshot saves the next programme frame,
    // the input snapshot the input's current processed picture; an empty
    // path means a time-stamped file in the snapshot folder. The files are
    // written on the snapshot writers' low-priority pool, those of a caller
    // on the network (fromNetwork) as platform::CallerWrites writes them;
    // the answer (when given) is finished once the file is written or
    // cannot be, and failures go to the log too. The caller's address
    // (peer: FunctionCall::peer) tells whose place in the queue the
    // snapshot takes (snapshots::Caller::of), and one of the network may
    // wait for its turn there.
    void saveSnapshot(const QString& path, bool fromNetwork = false,
                      const std::shared_ptr<tolv::PendingResult>& answer = {}, const QString& peer = QString());
    void saveInputSnapshot(const QUuid& key, const QString& path, bool fromNetwork = false,
                           const std::shared_ptr<tolv::PendingResult>& answer = {}, const QString& peer = QString());

signals:
    void frameTick();
    // A tick drawn inside a window's job (a catch-up step) or ridden out
    // after a hold, at the point where a full step emits frameTick: before
    // its live pictures are taken and its frame is published; frameNumber
    // and tickNs are the tick's. Only services that keep a picture of every tick connect
    // (directly): they take this tick's and return, touching no window.
    // Never emitted by a full step, which emits frameTick.
    void catchUpTick();
    // New bus pictures are published (the CPU path: the frame started at
    // an earlier tick).
    void framesReady();
    // A frame was started; cpuMs is the GUI thread's part of it.
    void frameRendered(double cpuMs, double gpuMs);
    // The compositor's thumbnails changed or, on the CPU path, a picture of
    // the media cache moved (checked every kThumbnailInterval frames).
    void thumbnailsChanged();

private:
    void armNextTick();
    void installFanOut();
    // Records how late the step starting at nowMs is.
    void noteLateness(double nowMs);
    // The programme's part of a frame step, inside a job (catchUp).
    void catchUpStep(double nowMs);
    // Draws the ticks a hold passed over whole, oldest first, within the
    // bounds the contract above gives; deferring: their frames wait for the
    // next full step (inside a job). Answers how many it drew.
    int rideOut(bool deferring);
    // One of them, at nowMs; moves the ideal time on by a tick.
    void rideOutTick(double nowMs);
    // Waits for the frame in flight when it was started less than
    // kLateStartShare of an interval ago, so a tick drawn late is not
    // dropped by the one that follows it closely; true when it waited.
    bool finishLateStartedFrame();
    static constexpr double kLateStartShare = 0.75;
    // The last published frame's drawing off the GUI thread, in ms (0 on a
    // compositor that draws within render, or before the first).
    double offThreadDrawMs() const;
    // A frame drawn off the GUI thread (the worker's notice, queued):
    // published now, unless a step runs or the event comes inside a job.
    void publishDrawn();
    // Hands the frames of catch-up steps to the sinks, oldest first.
    void deliverDeferred();
    void deliver(const CpuFrame& frame);

    Engine& engine_;
    MediaCache& cache_;
    Compositor& compositor_;
    double fps_ = 1.0;
    double intervalMs_ = 1000.0;
    QTimer timer_;
    QElapsedTimer clock_;
    TimeSource timeSource_;
    SceneBuilder programmeScene_;
    SceneBuilder previewScene_;
    double nextTickMs_ = 0.0;
    quint64 lastRenderRevision_ = 0;
    quint64 lastCacheRevision_ = 0;
    Scene lastProgram_;
    Scene lastPreview_;
    bool haveLastScenes_ = false;
    quint64 skippedTicks_ = 0;
    quint64 droppedFrames_ = 0;
    quint64 frameNumber_ = 0;
    quint64 thumbnailRevision_ = 0;
    quint64 cacheThumbnailRevision_ = 0;  // the media cache's, when the tiles were last told (CPU path)
    quint64 cacheThumbnailsMade_ = 0;     // its thumbnail revision then
    bool uploadEveryFrame_ = false;
    QHash<int, ProgramFrameCallback> sinks_;
    QSet<int> argbSinks_; // the sinks registered with takesArgb
    int nextSinkId_ = 1;
    int windowFrames_ = 0;
    double windowRenderMs_ = 0.0;
    int windowRendered_ = 0;
    double windowGpuMs_ = 0.0;
    int windowGpuFrames_ = 0;
    qint64 windowStartMs_ = 0;
    double measuredFps_ = 0.0;
    double averageRenderMs_ = 0.0;
    double averageGpuMs_ = -1.0;
    FrameTimings timings_;
    qint64 lastStepEndNs_ = -1; // -1: no step ended yet
    double lastTickLateMs_ = 0.0;
    double longestTickLateMs_ = 0.0;
    quint64 lateTicks_ = 0;
    quint64 allLateTicks_ = 0;
    bool inStep_ = false;      // a full or catch-up step, or a hand-over, runs
    bool stopped_ = false;     // stop was called
    int everyTickKeepers_ = 0; // keepEveryTick(true) calls not yet given up
    quint64 publishedFrameNumber_ = 0;
    bool deferSinks_ = false;  // a catch-up step runs: frames wait
    bool drawnInsideJob_ = false; // the last event delivered to this object came inside a job
    bool unannounced_ = false; // a catch-up step published a frame not yet signalled
    std::vector<CpuFrame> deferred_;
    qint64 deferredBytes_ = 0; // their pictures' memory
    quint64 catchUpSteps_ = 0;
    quint64 deferredDropped_ = 0;
    double lastCatchUpEndMs_ = 0.0;  // when the last catch-up step ended
    double lastCatchUpCostMs_ = 0.0; // and how long it took
    double lastDrawStartMs_ = -1e9;  // when the last frame's drawing was started (CPU path)
    double lastDrawCostMs_ = 0.0;    // what drawing the last tick cost, on or off the GUI thread
    quint64 rideOutTicks_ = 0;
    qint64 rideOutTickNs_ = -1;      // the ideal time of the ridden-out tick being run; -1: none
};

} // namespace tolv
