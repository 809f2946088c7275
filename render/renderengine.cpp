#include "render/renderengine.h"

#include "engine/engine.h"
#include "render/mediacache.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace tolv {

namespace {

// The picture memory a frame holds.
qint64 frameBytes(const CpuFrame& frame)
{
    return frame.image.sizeInBytes() + frame.argb.sizeInBytes();
}

} // namespace

RenderEngine::RenderEngine(Engine& engine, MediaCache& cache, Compositor& compositor, double fps, QObject* parent)
    : QObject(parent), engine_(engine), cache_(cache), compositor_(compositor), timer_(this)
{
    fps_ = std::isfinite(fps) && fps >= 1.0 ? fps : 1.0;
    intervalMs_ = 1000.0 / fps_;
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    // The name the GUI-thread watchdog gives a frame step that ran long.
    timer_.setObjectName(QStringLiteral("frameClock"));
    connect(&timer_, &QTimer::timeout, this, &RenderEngine::frameStep);
    connect(&engine_, &Engine::snapshotRequested, this, &RenderEngine::saveSnapshot);
    connect(&engine_, &Engine::inputSnapshotRequested, this, &RenderEngine::saveInputSnapshot);
    // A frame drawn off the GUI thread is published once drawn, from the
    // event loop (a queued call, dropped with this object).
    compositor_.setFrameDrawnNotifier(
        [this] { QMetaObject::invokeMethod(this, [this] { publishDrawn(); }, Qt::QueuedConnection); });
}

RenderEngine::~RenderEngine()
{
    // The compositor outlives us: it must never call into a destroyed engine.
    compositor_.setFrameDrawnNotifier({});
    compositor_.setProgramFrameCallback(ProgramFrameCallback());
    sinks_.clear();
}

void RenderEngine::setSceneBuilders(SceneBuilder programme, SceneBuilder preview)
{
    programmeScene_ = std::move(programme);
    previewScene_ = std::move(preview);
}

qint64 RenderEngine::nowNs() const
{
    if (timeSource_)
        return timeSource_();
    return clock_.isValid() ? clock_.nsecsElapsed() : 0;
}

void RenderEngine::start()
{
    clock_.start();
    nextTickMs_ = 0.0;
    windowStartMs_ = nowNs() / 1000000;
    lastStepEndNs_ = -1;
    frameStep();
}

void RenderEngine::noteLateness(double nowMs)
{
    lastTickLateMs_ = std::max(0.0, nowMs - nextTickMs_);
    longestTickLateMs_ = std::max(longestTickLateMs_, lastTickLateMs_);
    if (lastTickLateMs_ > intervalMs_) {
        ++lateTicks_;
        ++allLateTicks_;
    }
}

quint64 RenderEngine::heldTicks() const
{
    if (!clock_.isValid())
        return allLateTicks_;
    const bool heldNow = double(nowNs()) / 1e6 - nextTickMs_ > intervalMs_;
    return allLateTicks_ + (heldNow ? 1 : 0);
}

void RenderEngine::stop()
{
    stopped_ = true;
    timer_.stop();
    deferred_.clear();
    deferredBytes_ = 0;
}

void RenderEngine::publishDrawn()
{
    // A step publishes what is drawn by then itself; inside a window's job
    // the frame waits for the next step, where its sinks run.
    if (stopped_ || inStep_ || drawnInsideJob_ || compositor_.isGpu() || !compositor_.frameInFlight())
        return;
    if (!compositor_.collectFrame())
        return;
    const double drawMs = compositor_.gpuStats().drawMs;
    if (drawMs >= 0.0)
        windowRenderMs_ += drawMs;
    emit framesReady();
}

bool RenderEngine::catchUp(const QObject* receiver, bool insideJob)
{
    if (receiver == this)
        drawnInsideJob_ = insideJob;
    if (inStep_ || stopped_ || !clock_.isValid() || receiver == &timer_)
        return false;
    const double now = double(nowNs()) / 1e6;
    if (now < nextTickMs_ + kCatchUpSlackMs)
        return false;
    if (!insideJob) {
        // Nothing of a window is at work here: the step the timer would
        // run, run now rather than after the rest of the queue.
        timer_.stop();
        frameStep();
        return true;
    }
    if ((sinks_.isEmpty() && everyTickKeepers_ == 0) || !haveLastScenes_)
        return false;
    // The job gets at least as long as the last catch-up step took before
    // the next one: a compositor slower than the frame rate (a software
    // rasterizer drawing within render) would otherwise run them back to
    // back, and the job would make no way while the ticks it holds are
    // drawn and dropped in turn.
    if (now < lastCatchUpEndMs_ + lastCatchUpCostMs_)
        return false;
    {
        const QScopedValueRollback inStep(inStep_, true);
        // Ticks a single delivery held over whole are drawn first, their
        // frames waiting with the others.
        rideOut(true);
    }
    const double stepStart = double(nowNs()) / 1e6;
    catchUpStep(stepStart);
    const double end = double(nowNs()) / 1e6;
    lastCatchUpCostMs_ = end - now;
    lastCatchUpEndMs_ = end;
    lastDrawCostMs_ = std::max(end - stepStart, offThreadDrawMs());
    return true;
}

qint64 RenderEngine::tickNs() const
{
    if (rideOutTickNs_ >= 0)
        return rideOutTickNs_;
    // A tick run late shows the timed pictures due at its ideal time, and
    // its frame carries that time, so an output places it in its own slot.
    // One over an interval late is a restart of the clock (the ticks before
    // were skipped): its frame carries the present.
    const qint64 now = nowNs();
    const qint64 ideal = qint64(std::llround(nextTickMs_ * 1e6));
    return double(now - ideal) / 1e6 <= intervalMs_ ? ideal : now;
}

bool RenderEngine::finishLateStartedFrame()
{
    if (compositor_.isGpu() || !compositor_.frameInFlight())
        return false;
    // A frame started well after its own tick (a catch-up or ride-out step
    // draws late ticks close together) is waited for: its drawing has had
    // less than the interval, the time a tick on time gives it.
    if (double(nowNs()) / 1e6 - lastDrawStartMs_ >= kLateStartShare * intervalMs_)
        return false;
    compositor_.finishFrame();
    return true;
}

double RenderEngine::offThreadDrawMs() const
{
    return compositor_.isGpu() ? 0.0 : std::max(0.0, compositor_.gpuStats().drawMs);
}

int RenderEngine::rideOut(bool deferring)
{
    if ((sinks_.isEmpty() && everyTickKeepers_ == 0) || !haveLastScenes_)
        return 0;
    const double startMs = double(nowNs()) / 1e6;
    // How long the clock was held past the first tick it missed: the
    // ride-out takes less than that, so the clock ends no further behind.
    const double holdMs = startMs - nextTickMs_;
    if (holdMs <= intervalMs_)
        return 0; // no whole tick missed
    // Frames that wait for the next full step keep room for the frame
    // drawn before the hold and for the tick run after the ride-out.
    const int limit = deferring ? std::min(kMaxDeferredFrames, kMaxDeferredFrames - int(deferred_.size()) - 2)
                                : kMaxDeferredFrames;
    const QScopedValueRollback deferSinks(deferSinks_, deferring);
    double costMs = lastDrawCostMs_;
    int drawn = 0;
    for (;;) {
        const double now = double(nowNs()) / 1e6;
        // Until the tick due is less than half an interval late: the tick
        // run next is then placed in its own slot, not taken for a drift.
        if (now - nextTickMs_ <= intervalMs_ / 2 || drawn >= limit || costMs >= intervalMs_
            || now - startMs + costMs >= holdMs)
            break;
        rideOutTick(now);
        ++drawn;
        costMs = std::max(double(nowNs()) / 1e6 - now, offThreadDrawMs());
    }
    if (drawn > 0) {
        // The last of them is published now, so that the tick run next
        // draws its own rather than finding it in flight.
        compositor_.finishFrame();
        lastDrawCostMs_ = std::max(costMs, offThreadDrawMs());
    }
    return drawn;
}

void RenderEngine::rideOutTick(double nowMs)
{
    // nextTickMs_ is this tick's ideal time: its frame is stamped with it,
    // and its timed pictures are those due then.
    noteLateness(nowMs);
    ++frameNumber_;
    ++rideOutTicks_;
    const qint64 idealNs = qint64(std::llround(nextTickMs_ * 1e6));
    const QScopedValueRollback tickTime(rideOutTickNs_, idealNs);
    emit catchUpTick();
    cache_.pollLiveFrames({idealNs, nowNs(), qint64(std::llround(intervalMs_ * 1e6))});
    if (!compositor_.isGpu()) {
        // These frames are late already: the one before is waited for
        // rather than this one dropped.
        compositor_.finishFrame();
        unannounced_ = true;
        lastCacheRevision_ = cache_.revision();
    }
    lastDrawStartMs_ = double(nowNs()) / 1e6;
    compositor_.renderForSinks(lastProgram_, lastPreview_, frameNumber_, idealNs);
    unannounced_ = unannounced_ || !compositor_.frameInFlight();
    ++windowFrames_;
    nextTickMs_ += intervalMs_;
}

void RenderEngine::catchUpStep(double nowMs)
{
    const QScopedValueRollback inStep(inStep_, true);
    const QScopedValueRollback deferring(deferSinks_, true);
    noteLateness(nowMs);
    ++frameNumber_;
    ++catchUpSteps_;
    // The services that keep a picture of every tick take this one's where
    // a full step's frameTick would let them: before the live pictures are
    // taken and this tick's frame is published.
    emit catchUpTick();
    const qint64 frameNs = tickNs();
    cache_.pollLiveFrames({qint64(std::llround(nextTickMs_ * 1e6)), nowNs(), qint64(std::llround(intervalMs_ * 1e6))});
    bool shown = false;
    if (compositor_.isGpu()) {
        // This tick's frame is drawn and read back within render, from the
        // last full step's scenes with the pictures just taken; it waits
        // with the others. The monitor windows are presented at the next
        // full step.
        compositor_.renderForSinks(lastProgram_, lastPreview_, frameNumber_, frameNs);
        shown = true;
    } else {
        // The frame started at an earlier step is published (its sinks
        // wait), then this tick's is started from the last full step's
        // scenes, with the pictures just taken.
        shown = compositor_.collectFrame();
        shown = finishLateStartedFrame() || shown;
        if (compositor_.frameInFlight()) {
            ++droppedFrames_;
            cache_.frameNotDrawn();
        } else {
            lastCacheRevision_ = cache_.revision();
            lastDrawStartMs_ = double(nowNs()) / 1e6;
            compositor_.renderForSinks(lastProgram_, lastPreview_, frameNumber_, frameNs);
            shown = shown || !compositor_.frameInFlight();
        }
    }
    unannounced_ = unannounced_ || shown;
    // A tick of the clock like any other for the measured rate.
    ++windowFrames_;
    armNextTick();
}

void RenderEngine::deliverDeferred()
{
    if (deferred_.empty())
        return;
    std::vector<CpuFrame> frames;
    frames.swap(deferred_);
    deferredBytes_ = 0;
    const QScopedValueRollback inStep(inStep_, true); // no catch-up step between two of them
    for (const CpuFrame& frame : frames)
        deliver(frame);
}

void RenderEngine::deliver(const CpuFrame& frame)
{
    // A sink may remove itself or another sink meanwhile: each id is looked
    // up again when its turn comes, and a copy of the function is called so
    // that its removal does not destroy it mid-call.
    const QList<int> ids = sinks_.keys();
    for (int id : ids) {
        const auto it = sinks_.constFind(id);
        if (it == sinks_.constEnd())
            continue;
        const ProgramFrameCallback sink = it.value();
        sink(frame);
    }
}

void RenderEngine::frameStep()
{
    if (stopped_)
        return;
    // No catch-up step runs inside this one (its signals reach the windows).
    const QScopedValueRollback inStep(inStep_, true);
    // What catch-up steps published reaches the sinks first.
    deliverDeferred();

    // Phase boundaries on the render engine's clock, summed into timings_.
    const qint64 stepStartNs = nowNs();
    qint64 markNs = stepStartNs;
    const auto phase = [this, &markNs](double& sum) {
        const qint64 now = nowNs();
        sum += double(now - markNs) / 1e6;
        markNs = now;
    };
    if (lastStepEndNs_ >= 0)
        timings_.betweenMs += double(stepStartNs - lastStepEndNs_) / 1e6;
    // Ticks a hold passed over whole are drawn first (their drawing counts
    // as rendering); their frames reach the sinks here, in order, before
    // this tick's.
    if (rideOut(false) > 0)
        phase(timings_.renderMs);
    // nextTickMs_ is this step's ideal time until armNextTick moves it on.
    noteLateness(double(nowNs()) / 1e6);

    engine_.tick();
    ++frameNumber_;
    phase(timings_.tickMs);
    emit frameTick();
    phase(timings_.receiversMs);

    // Timed pictures are taken by this tick's ideal time, however late the tick runs.
    cache_.pollLiveFrames({qint64(std::llround(nextTickMs_ * 1e6)), nowNs(), qint64(std::llround(intervalMs_ * 1e6))});
    if (uploadEveryFrame_)
        cache_.touchAll();
    phase(timings_.pollMs);

    const qint64 frameTimeNs = tickNs();
    const qint64 drawStartNs = nowNs();
    qint64 drawEndNs = drawStartNs;
    QElapsedTimer renderTimer;
    renderTimer.start();
    const auto buildProgramme = [this] { return programmeScene_ ? programmeScene_() : Scene(); };
    const auto buildPreview = [this] { return previewScene_ ? previewScene_() : Scene(); };

    bool rendered = false;
    bool shown = false;
    if (compositor_.isGpu()) {
        Scene programme = buildProgramme();
        Scene preview = buildPreview();
        compositor_.render(programme, preview, frameNumber_, frameTimeNs);
        drawEndNs = nowNs();
        // The scenes the ticks due inside a window's job are drawn from.
        lastProgram_ = std::move(programme);
        lastPreview_ = std::move(preview);
        haveLastScenes_ = true;
        phase(timings_.renderMs);
        compositor_.present();
        phase(timings_.presentMs);
        rendered = true;
        shown = true;
    } else {
        // The frame started at an earlier tick is published first: the bus
        // pictures show it and the programme sinks receive it from here.
        shown = compositor_.collectFrame();
        // The cheap revision test first; the scenes are compared only after
        // the engine's render revision moved.
        const quint64 renderRevision = engine_.renderRevision();
        const quint64 cacheRevision = cache_.revision();
        const bool noSinks = sinks_.isEmpty();
        const bool wanted = !(renderRevision == lastRenderRevision_ && cacheRevision == lastCacheRevision_
                              && haveLastScenes_ && noSinks);
        if (wanted)
            shown = finishLateStartedFrame() || shown;
        if (wanted && compositor_.frameInFlight()) {
            // The frame before is still being drawn: this tick draws none
            // rather than waiting, and the next one draws what changed.
            ++droppedFrames_;
            cache_.frameNotDrawn();
        } else if (wanted) {
            const quint64 previousCacheRevision = lastCacheRevision_;
            lastRenderRevision_ = renderRevision;
            lastCacheRevision_ = cacheRevision;
            Scene programme = buildProgramme();
            Scene preview = buildPreview();
            const bool same = cacheRevision == previousCacheRevision && haveLastScenes_ && noSinks
                              && programme == lastProgram_ && preview == lastPreview_;
            if (!same) {
                lastDrawStartMs_ = double(nowNs()) / 1e6;
                compositor_.render(programme, preview, frameNumber_, frameTimeNs);
                drawEndNs = nowNs();
                lastProgram_ = std::move(programme);
                lastPreview_ = std::move(preview);
                haveLastScenes_ = true;
                rendered = true;
            }
        }
        // A compositor that draws within render has published already.
        shown = shown || (rendered && !compositor_.frameInFlight());
        phase(timings_.renderMs);
    }

    if (rendered) {
        // What drawing a tick costs on the clock, for the ride-out's bound.
        lastDrawCostMs_ = std::max(double(drawEndNs - drawStartNs) / 1e6, offThreadDrawMs());
        const double renderMs = renderTimer.nsecsElapsed() / 1e6;
        const double gpuMs = compositor_.gpuStats().gpuMs;
        windowRenderMs_ += renderMs;
        ++windowRendered_;
        if (gpuMs >= 0.0) {
            windowGpuMs_ += gpuMs;
            ++windowGpuFrames_;
        }
        emit frameRendered(renderMs, gpuMs);
    }
    // A frame a catch-up step published is announced here.
    shown = shown || unannounced_;
    unannounced_ = false;
    if (shown) {
        // The drawing off the GUI thread counts into the render time too.
        const double drawMs = compositor_.isGpu() ? -1.0 : compositor_.gpuStats().drawMs;
        if (drawMs >= 0.0)
            windowRenderMs_ += drawMs;
        emit framesReady();
    }

    const quint64 thumbs = compositor_.thumbnailRevision();
    if (thumbs != thumbnailRevision_) {
        thumbnailRevision_ = thumbs;
        emit thumbnailsChanged();
    } else if (!compositor_.isGpu() && frameNumber_ % kThumbnailInterval == 0
               && (cache_.revision() != cacheThumbnailRevision_
                   || cache_.thumbnailRevision() != cacheThumbnailsMade_)) {
        // The CPU path keeps no thumbnails of its own: the tiles scale the
        // media cache's pictures, which live frames replace without a
        // signal, so they are told at the GPU path's pace that one moved
        // or that a thumbnail made on the cache's pool came in.
        cacheThumbnailRevision_ = cache_.revision();
        cacheThumbnailsMade_ = cache_.thumbnailRevision();
        emit thumbnailsChanged();
    }

    ++windowFrames_;
    const qint64 nowMs = nowNs() / 1000000;
    const qint64 windowMs = nowMs - windowStartMs_;
    if (windowMs >= 1000) {
        measuredFps_ = windowFrames_ * 1000.0 / double(windowMs);
        averageRenderMs_ = windowRendered_ > 0 ? windowRenderMs_ / windowRendered_ : 0.0;
        averageGpuMs_ = windowGpuFrames_ > 0 ? windowGpuMs_ / windowGpuFrames_ : -1.0;
        windowFrames_ = 0;
        windowRenderMs_ = 0.0;
        windowRendered_ = 0;
        windowGpuMs_ = 0.0;
        windowGpuFrames_ = 0;
        windowStartMs_ = nowMs;
    }

    armNextTick();
    phase(timings_.afterMs);
    ++timings_.ticks;
    lastStepEndNs_ = markNs;
}

void RenderEngine::armNextTick()
{
    // The ideal time moves by exactly one interval per tick, so the clock
    // does not drift; after a stall of more than one interval the lost ticks
    // are counted and the clock restarts from the present.
    nextTickMs_ += intervalMs_;
    const double now = double(nowNs()) / 1e6;
    const double late = now - nextTickMs_;
    if (late > intervalMs_) {
        skippedTicks_ += quint64(std::floor(late / intervalMs_));
        nextTickMs_ = now;
    }
    const double left = std::floor(nextTickMs_ - now);
    timer_.start(left > 0.0 ? int(left) : 0);
}

void RenderEngine::keepEveryTick(bool keep)
{
    everyTickKeepers_ = std::max(0, everyTickKeepers_ + (keep ? 1 : -1));
}

int RenderEngine::addProgramSink(ProgramFrameCallback sink, bool takesArgb)
{
    const int id = nextSinkId_++;
    sinks_.insert(id, std::move(sink));
    if (takesArgb)
        argbSinks_.insert(id);
    installFanOut();
    return id;
}

void RenderEngine::removeProgramSink(int id)
{
    if (!sinks_.remove(id))
        return;
    argbSinks_.remove(id);
    installFanOut();
}

void RenderEngine::installFanOut()
{
    compositor_.setRgbaCopyWanted(argbSinks_.size() < sinks_.size());
    if (sinks_.isEmpty()) {
        compositor_.setProgramFrameCallback(ProgramFrameCallback());
        deferred_.clear();
        deferredBytes_ = 0;
        return;
    }
    compositor_.setProgramFrameCallback([this](const CpuFrame& frame) {
        // Removing the last sink replaces this very function in the
        // compositor, so nothing of the closure is read after the first
        // call: the engine pointer lives on the stack.
        RenderEngine* const self = this;
        self->publishedFrameNumber_ = frame.frameNumber;
        if (self->deferSinks_) {
            // A catch-up step: the frame waits for the next full step. Each
            // waiting frame holds pictures of its own, so the oldest go
            // beyond a count or a size.
            const qint64 bytes = frameBytes(frame);
            while (!self->deferred_.empty()
                   && (int(self->deferred_.size()) >= kMaxDeferredFrames
                       || self->deferredBytes_ + bytes > kMaxDeferredBytes)) {
                self->deferredBytes_ -= frameBytes(self->deferred_.front());
                self->deferred_.erase(self->deferred_.begin());
                ++self->deferredDropped_;
            }
            self->deferred_.push_back(frame);
            self->deferredBytes_ += bytes;
            return;
        }
        // Frames of catch-up steps go first, so the sinks see them in order.
        self->deliverDeferred();
        self->deliver(frame);
    });
}

QImage RenderEngine::thumbnail(const QUuid& key, QSize size)
{
    const QImage own = compositor_.thumbnail(key);
    if (own.isNull())
        return compositor_.isGpu() ? QImage() : cache_.thumbnailSoon(key, size);
    if (own.size() == size)
        return own;
    return own.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace tolv

#include "moc_renderengine.cpp"
