#pragma once
// tolv::livepen::Canvas: one live pen input's picture, kept up to date with
// its drawing frame after frame while the operator draws. Finished strokes
// that stay for good are baked once into a base layer (over the frozen
// background); strokes being drawn, fading strokes and laser trails are
// composed over it, and only inside the area that changed since the frame
// buffer was last painted. The picture alternates between two frame buffers,
// so the one handed out last is never painted; every update reports what it
// changed as at most 16 rectangles (repaints use at most 24).
//
// Drawing coordinates map onto the whole picture (Geometry of the canvas
// size at 0, 0), so widths scale with the canvas height over 1080; a view
// that shows the drawing in a rectangle of its own places it there instead,
// to the sub-pixel (setSize with a geometry). A view that paints the picture
// beneath the drawing itself keeps the strokes alone (setStrokesOnly).
//
// Threads: one thread at a time, without locking: the picture source's
// painting and a drawing window's replacement run on a worker thread, each
// from its own copy of the strokes, and are handed over. The pictures it
// hands out are implicitly shared copies. Only the cancel flag is read
// while another thread may raise it.

#include "livepen/model.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <atomic>
#include <limits>

namespace tolv::livepen {

class Document;

class Canvas {
public:
    // A size with a width or height below 1 means 1920x1080.
    explicit Canvas(QSize size = QSize());

    QSize size() const { return size_; }
    // The same size rule, with the drawing over the whole picture; a new
    // size rebuilds everything at the next update.
    void setSize(QSize size);
    // The same, with the drawing's unit square at geometry (pixels of this
    // picture, which clips it); a new size or geometry rebuilds.
    void setSize(QSize size, const Geometry& geometry);
    // Where the drawing lies in the picture.
    const Geometry& geometry() const { return geometry_; }
    // On: the frozen background is left out (the base layer starts
    // transparent, and a new frozen picture changes nothing). A change
    // rebuilds.
    void setStrokesOnly(bool on);

    // Brings the picture up to date with the document at now (ms of the
    // engine clock); true when a new frame was composed.
    bool update(const Document& document, qint64 now);
    // The current frame; null before the first update.
    const QImage& frame() const;
    // What the last update changed, at most 16 rectangles; empty after an
    // update that returned false.
    const QRegion& damage() const { return damage_; }
    // The rectangle widened to whole pixels and clipped to the canvas.
    QRect pixels(const QRectF& rect) const;
    // At most max rectangles (max at least 1) that together cover the
    // region: its own rectangles when it has few enough, else the bounding
    // boxes of its parts in a grid of cells over its bounding rectangle.
    QList<QRect> simplify(const QRegion& region, int max) const;

    // How many stroke points the next update would paint, the measure of
    // its cost: every stroke's for a rebuild; else those of the strokes that
    // join the base layer or stay in it where a rebake's rectangles reach,
    // and what the strokes after it brought since the last update (a new
    // stroke all its points, a grown one its new ones). Counting stops once
    // it passes limit.
    qint64 updateWork(const Document& document, qint64 limit = std::numeric_limits<qint64>::max()) const;

    // A flag another thread may raise to end an update under way early: it
    // stops before the next stroke it would paint, and the canvas is then
    // fit only to be destroyed. None by default.
    void setCancel(const std::atomic<bool>* flag) { cancel_ = flag; }

    // What the last update did, for checks of the incremental work.
    struct Work {
        bool rebuilt = false;
        QList<QRect> composed;  // the frame buffer's repainted rectangles
        QList<QRect> rebaked;   // the base layer's repainted rectangles
        int baked = 0;          // strokes baked at its end
        int bakedByCopy = 0;    // of them, taken from the frame just composed
    };
    const Work& lastWork() const { return work_; }
    // The ids of the strokes baked into the base layer, in drawing order.
    QList<quint32> bakedIds() const;
    const QImage& base() const { return base_; }

private:
    struct FadeLayer {
        quint32 revision = 0;
        QRect rect;
        QImage picture;  // null when the rectangle is empty
    };
    struct Area {
        quint32 revision = 0;
        qint64 points = 0;
        QRegion region;
        QRect box;  // the region's bounding rectangle
        double opacity = 1;
    };
    struct Baked {
        quint32 id = 0;
        quint32 revision = 0;
    };

    bool cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }
    // The damage as a region of at most 16 rectangles.
    QRegion reported(const QRegion& damage) const;
    Area makeArea(const Stroke& stroke, qint64 now) const;
    // The record of the stroke, made when it has none.
    Area& recordOf(const Stroke& stroke, qint64 now);
    void rebuildBase(const Document& document, qint64 now);
    QRegion rebake(const Document& document, qint64 now);
    QRegion area(const Stroke& stroke, int from) const;
    void compose(int buffer, const Document& document, qint64 now);
    const FadeLayer& fadeLayer(const Stroke& stroke, qint64 now);
    void bake(const Document& document, qint64 now);

    QHash<quint32, FadeLayer> fadeLayers_;
    QSize size_;
    Geometry geometry_;
    bool strokesOnly_ = false;
    QImage background_;
    QImage base_;
    QImage buffers_[2];
    QRegion pending_[2];
    int current_ = -1;
    bool rebuild_ = true;
    qint64 backgroundRevision_ = -1;
    QList<Baked> baked_;
    QHash<quint32, Area> areas_;
    QRegion damage_;
    Work work_;
    const std::atomic<bool>* cancel_ = nullptr;
};

} // namespace tolv::livepen
