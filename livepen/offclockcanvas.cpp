#include "livepen/offclockcanvas.h"

#include "livepen/canvas.h"
#include "livepen/document.h"
#include "platform/lowpriority.h"

#include <atomic>

namespace tolv::livepen {

platform::LowPriorityPool& canvasPool()
{
    // The pool's end at exit waits for a painting under way.
    static platform::LowPriorityPool pool(1);
    return pool;
}

// One painting: the canvas and the strokes it paints go to the pool and
// come back once done is set.
struct OffClockCanvas::Job {
    std::unique_ptr<Canvas> canvas;
    Document drawing;
    qint64 now = 0;
    bool composed = false;
    std::atomic<bool> done{false};
    // Raised when the picture is no longer wanted: the painting ends early.
    std::atomic<bool> cancelled{false};
};

OffClockCanvas::OffClockCanvas(QSize size) : canvas_(std::make_unique<Canvas>(size)) {}

// A painting under way keeps what it needs and ends at its next stroke, so
// that the end of the program does not wait for it.
OffClockCanvas::~OffClockCanvas()
{
    if (job_)
        job_->cancelled.store(true, std::memory_order_relaxed);
}

bool OffClockCanvas::update(const Document& document, qint64 now)
{
    damage_ = QRegion();
    bool handed = false;
    if (job_) {
        if (!job_->done.load(std::memory_order_acquire))
            return false;
        const std::shared_ptr<Job> job = std::exchange(job_, nullptr);
        canvas_ = std::move(job->canvas);
        // Every frame painted is handed on, so a painting's damage is what
        // changed since the frame handed on before.
        if (job->composed) {
            frame_ = canvas_->frame();
            damage_ = canvas_->damage();
            handed = true;
        }
    }
    if (document.revision == revision_ && document.frozenRevision == frozenRevision_ && !document.animating(now))
        return handed;

    // The next painting starts at once, so the picture stays one update
    // behind the drawing.
    revision_ = document.revision;
    frozenRevision_ = document.frozenRevision;
    auto job = std::make_shared<Job>();
    job->canvas = std::move(canvas_);
    // The strokes' data is shared; a change made here meanwhile detaches a
    // copy of its own.
    job->drawing.strokes = document.strokes;
    job->drawing.frozen = document.frozen;
    job->drawing.frozenRevision = document.frozenRevision;
    job->now = now;
    job_ = job;
    canvasPool().start([job] {
        job->canvas->setCancel(&job->cancelled);
        job->composed = job->canvas->update(job->drawing, job->now);
        job->canvas->setCancel(nullptr);
        job->drawing = Document();
        job->done.store(true, std::memory_order_release);
    });
    return handed;
}

} // namespace tolv::livepen
