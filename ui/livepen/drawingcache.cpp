/*
 * Keeps one picture of a drawing current and decides, at a refresh, whether to paint at once on
 * the GUI thread or to hand the strokes to a worker. Work above kInlinePoints becomes a Job: the
 * worker paints a new canvas and posts it back, adopt swaps it in and emits rebuilt, and the next
 * refresh reports the whole target as changed. Painting uses whatever canvas is there and scales
 * it when it was made for another placement. The Job is shared between the threads, and its mutex
 * guards the owner pointer, so the cache may be destroyed while a rebuild runs.
 */
#include "ui/livepen/drawingcache.h"

#include "livepen/canvas.h"
#include "livepen/document.h"
#include "livepen/offclockcanvas.h"
#include "platform/lowpriority.h"

#include <QPainter>

#include <atomic>
#include <mutex>

namespace tolv::ui::livepenui {

namespace {

// The canvas covers the view, so the strokes land on the very pixel
// positions (to the last bit) that painting them on the view gives.
livepen::Geometry placementOf(const QRectF& target)
{
    return livepen::Geometry{target.width(), target.height(), target.left(), target.top()};
}

std::unique_ptr<livepen::Canvas> newCanvas(QSize size, const livepen::Geometry& geometry)
{
    auto canvas = std::make_unique<livepen::Canvas>(size);
    canvas->setSize(size, geometry);
    canvas->setStrokesOnly(true);
    return canvas;
}

} // namespace

// Held by the cache, the worker and the queued call together, so it lives until the last of them
// is done. The strokes, size, geometry and time are filled in before the worker starts and are the
// worker's alone after that, so they are read without the mutex.
struct DrawingCache::Job {
    std::mutex mutex;
    DrawingCache* owner = nullptr;  // null once the cache is gone
    std::atomic<bool> cancelled{false}; // raised with owner cleared: the rebuild ends early
    QList<livepen::Stroke> strokes;
    QSize size;
    livepen::Geometry geometry;
    qint64 now = 0;
    std::unique_ptr<livepen::Canvas> canvas;
};

DrawingCache::DrawingCache(QObject* parent) : QObject(parent) {}

DrawingCache::~DrawingCache()
{
    if (job_) {
        // The lock waits out a worker that is just posting its result, so the owner it posts to
        // still exists. A worker that takes the lock later finds null and drops its canvas.
        const std::lock_guard lock(job_->mutex);
        job_->owner = nullptr;
        job_->cancelled.store(true, std::memory_order_relaxed);
    }
}

QRectF DrawingCache::shown(const QRectF& target) const
{
    const livepen::Geometry& geometry = canvas_->geometry();
    // For a canvas 1000 wide whose drawing lies at left 100, width 800, a target at left 50, width
    // 400 gives sx 0.5: the picture starts at 50 - 100 * 0.5 = 0 and is 500 wide.
    const double sx = target.width() / geometry.width;
    const double sy = target.height() / geometry.height;
    return QRectF(target.left() - geometry.left * sx, target.top() - geometry.top * sy,
                  canvas_->size().width() * sx, canvas_->size().height() * sy);
}

QRegion DrawingCache::refresh(const livepen::Document* document, QSize view, const QRectF& target, qint64 now)
{
    const QRect pixels = target.toAlignedRect();
    QRegion changed;
    if (std::exchange(replaced_, false))
        changed = pixels;
    if (!document || pixels.isEmpty() || view.isEmpty()) {
        if (canvas_)
            changed = pixels;
        canvas_.reset();
        waiting_ = false;
        return changed;
    }

    const livepen::Geometry geometry = placementOf(target);
    const bool fits = canvas_ && canvas_->size() == view && canvas_->geometry() == geometry;
    // One rebuild runs at a time. A size that changes again meanwhile is caught when the result
    // arrives: rebuilt leads to another refresh, which finds the mismatch and starts over.
    if (!fits && !job_) {
        std::unique_ptr<livepen::Canvas> fresh = newCanvas(view, geometry);
        if (fresh->updateWork(*document, kInlinePoints) <= kInlinePoints) {
            fresh->update(*document, now);
            canvas_ = std::move(fresh);
            waiting_ = false;
            return pixels;
        }
        start(*document, view, geometry, now);
    }
    // The picture there is follows the drawing, unless that means painting
    // many strokes again: then it stays as it is until the rebuild arrives.
    if (canvas_ && !waiting_) {
        if (canvas_->updateWork(*document, kInlinePoints) > kInlinePoints) {
            waiting_ = true;
            if (!job_)
                start(*document, view, geometry, now);
        } else if (canvas_->update(*document, now)) {
            // The damage is in the canvas's own pixels, which are the view's pixels only when the
            // canvas fits; a scaled picture reports the whole target.
            if (fits)
                changed += canvas_->damage();
            else
                changed = pixels;
        }
    }
    return changed;
}

void DrawingCache::paint(QPainter& painter, QSize view, const QRectF& target) const
{
    if (!canvas_ || canvas_->frame().isNull())
        return;
    if (canvas_->geometry() == placementOf(target) && canvas_->size() == view) {
        painter.drawImage(QPoint(0, 0), canvas_->frame());
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(shown(target), canvas_->frame());
    painter.restore();
}

void DrawingCache::start(const livepen::Document& document, QSize size, const livepen::Geometry& geometry,
                         qint64 now)
{
    auto job = std::make_shared<Job>();
    job->owner = this;
    // Shares the strokes' data; a change the GUI thread makes meanwhile
    // detaches its own copy.
    job->strokes = document.strokes;
    job->size = size;
    job->geometry = geometry;
    job->now = now;
    job_ = job;
    livepen::canvasPool().start([job] {
        {
            const std::lock_guard lock(job->mutex);
            if (!job->owner)
                return;
        }
        std::unique_ptr<livepen::Canvas> canvas = newCanvas(job->size, job->geometry);
        canvas->setCancel(&job->cancelled);
        {
            livepen::Document drawing;
            drawing.strokes = std::exchange(job->strokes, {});
            canvas->update(drawing, job->now);
        }
        const std::lock_guard lock(job->mutex);
        if (!job->owner)
            return;
        // The flag lives in the job, which the canvas outlives once it is adopted, so the pointer
        // to it must go first.
        canvas->setCancel(nullptr);
        job->canvas = std::move(canvas);
        DrawingCache* owner = job->owner;
        QMetaObject::invokeMethod(owner, [owner, job] { owner->adopt(job); }, Qt::QueuedConnection);
    });
}

void DrawingCache::adopt(const std::shared_ptr<Job>& job)
{
    if (job != job_)
        return;
    job_.reset();
    canvas_ = std::move(job->canvas);
    waiting_ = false;
    // Set before the signal, because a slot connected directly may call refresh at once and must
    // find it.
    replaced_ = true;
    emit rebuilt();
}

} // namespace tolv::ui::livepenui

#include "moc_drawingcache.cpp"
