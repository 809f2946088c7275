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
// A compositor that draws off the GUI thread (the CPU one) publishes at each
// tick the frame it started at an earlier one, before anything new is drawn:
// the bus pictures and the programme sinks see a frame one tick after its
// tick, with that tick's frame number and time. A tick that finds the frame
// before still being drawn starts none (a dropped frame, counted) instead of
// waiting for it; the next tick draws what changed.
//
// Threads: GUI thread only - the timer, the frame step, the sinks, every
// signal. Sinks are called on the GUI thread from inside the compositor.

#include "engine/scene.h"
#include "render/compositor.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QTimer>
#include <functional>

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
    // One frame step; the timer's timeout. Arms the timer for the next one.
    void frameStep();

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
    // The clock was started (and runs until the render engine is gone).
    bool isRunning() const { return clock_.isValid(); }

public slots:
    // Snapshots (snapshots.cpp), connected to the engine's requests at
    // construction. The programme snapshot saves the next programme frame,
    // the input snapshot the input's current processed picture; an empty
    // path means a time-stamped file in the snapshot folder. The files are
    // written on the snapshot writers' low-priority pool; failures go only
    // to the log.
    void saveSnapshot(const QString& path);
    void saveInputSnapshot(const QUuid& key, const QString& path);

signals:
    void frameTick();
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
};

} // namespace tolv
