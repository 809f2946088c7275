#include "livepen/offclockcanvas.h"

#include "livepen/canvas.h"
#include "livepen/document.h"
#include "platform/lowpriority.h"

#include <atomic>

namespace tolv::livepen {

platform::LowPriorityPool& canvasPool()
{
    // The pool's end at exit waits for an update under way.
    static platform::LowPriorityPool pool(1);
    return pool;
}

// One update off the frame step: the canvas and what it paints go to the
// pool and come back once done is set.
struct OffClockCanvas::Job {
    std::unique_ptr<Canvas> canvas;
    Document drawing;
    qint64 now = 0;
    bool composed = false;
    std::atomic<bool> done{false};
};

OffClockCanvas::OffClockCanvas(QSize size) : canvas_(std::make_unique<Canvas>(size)) {}

// A job under way keeps what it needs and ends on its own.
OffClockCanvas::~OffClockCanvas() = default;

bool OffClockCanvas::update(const Document& document, qint64 now)
{
    damage_ = QRegion();
    if (job_) {
        if (!job_->done.load(std::memory_order_acquire))
            return false;
        const std::shared_ptr<Job> job = std::exchange(job_, nullptr);
        canvas_ = std::move(job->canvas);
        // What the job composed follows the frame handed on last, so its
        // damage is what changed since.
        if (!job->composed)
            return false;
        frame_ = canvas_->frame();
        damage_ = canvas_->damage();
        return true;
    }
    if (canvas_->updateWork(document, kInlinePoints) <= kInlinePoints
        && canvas_->livePoints(document, kInlineLivePoints) <= kInlineLivePoints) {
        if (!canvas_->update(document, now))
            return false;
        frame_ = canvas_->frame();
        damage_ = canvas_->damage();
        return true;
    }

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
        job->composed = job->canvas->update(job->drawing, job->now);
        job->drawing = Document();
        job->done.store(true, std::memory_order_release);
    });
    return false;
}

} // namespace tolv::livepen
