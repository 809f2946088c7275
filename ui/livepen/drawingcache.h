#pragma once
// tolv::ui::livepenui::DrawingCache: the drawing window's picture of its
// drawing, so that a repaint blends one picture over the background where it
// would otherwise paint every stroke. It is a live pen canvas
// (livepen::Canvas) of the strokes alone, the frozen picture left to the
// window, of the view's size with the drawing placed at the view's target
// rectangle, so every stroke lands on the same pixel positions as when it is
// painted on the view itself: finished strokes are baked once, and an update
// paints only the strokes still drawn, fading or laser trails, inside the
// area that changed.
//
// Work that would paint many strokes again (the first picture of a big
// drawing, a new size, an undo that brings many strokes back) goes to a new
// canvas built on a worker thread from a copy of the strokes; until it
// arrives the window keeps showing the previous picture: scaled to the new
// size while it still follows the drawing, or as it was when the drawing
// needs the new one. Small drawings are built at once.
//
// Threads: GUI thread. A rebuild runs on the process's low-priority live pen
// thread (livepen::canvasPool) with its own copy of the strokes and comes
// back queued; a cache destroyed meanwhile ends it early and drops it.

#include "livepen/model.h"

#include <QObject>
#include <QRegion>

#include <memory>

class QPainter;

namespace tolv::livepen {
class Canvas;
class Document;
} // namespace tolv::livepen

namespace tolv::ui::livepenui {

class DrawingCache : public QObject {
    Q_OBJECT

public:
    // Below this many stroke points to paint again, a rebuild or a rebake is
    // done at once on the GUI thread (about 10 ms of painting).
    static constexpr qint64 kInlinePoints = 8000;

    explicit DrawingCache(QObject* parent = nullptr);
    ~DrawingCache() override;

    // Brings the picture up to date with the drawing (null when there is
    // none) at now (ms of the engine clock), for a view of the given size
    // that shows the drawing at target; the part of the view whose picture
    // changed.
    QRegion refresh(const livepen::Document* document, QSize view, const QRectF& target, qint64 now);
    // Paints the picture for a drawing shown at target, over what the
    // painter holds; nothing before the first picture. The caller clips the
    // painter to the target: a picture of another size, shown scaled until
    // its rebuild arrives, may reach a pixel beyond it.
    void paint(QPainter& painter, QSize view, const QRectF& target) const;
    // A rebuilt picture is on its way.
    bool rebuilding() const { return job_ != nullptr; }

signals:
    // A rebuilt picture has arrived; the next refresh reports its area.
    void rebuilt();

private:
    struct Job;
    // Where the canvas's picture lies in the view for a drawing at target.
    QRectF shown(const QRectF& target) const;
    void start(const livepen::Document& document, QSize size, const livepen::Geometry& geometry, qint64 now);
    void adopt(const std::shared_ptr<Job>& job);

    std::unique_ptr<livepen::Canvas> canvas_;
    // The canvas waits for the rebuild instead of following the drawing.
    bool waiting_ = false;
    // The picture was replaced: the next refresh reports the whole target.
    bool replaced_ = false;
    std::shared_ptr<Job> job_;
};

} // namespace tolv::ui::livepenui
