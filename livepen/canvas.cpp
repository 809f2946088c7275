/*
 * Turns a drawing into a picture while repainting only what changed. The base layer holds the
 * background and the leading run of finished, lasting strokes; the remaining strokes are painted
 * over it into one of two frame buffers. update compares the document with the area recorded for
 * each stroke, collects the damage, composes the buffer that is not on show, makes it current and
 * then bakes strokes that have just finished into the base. Changes of size or mode only set a
 * flag, and the next update rebuilds everything. The base must hold an unbroken run from the start
 * of the drawing, or strokes would overlap in the wrong order.
 */
#include "livepen/canvas.h"

#include "livepen/document.h"
#include "livepen/painting.h"

#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tolv::livepen {

namespace {

// The base, the background, both buffers and the fade layers share this format, so copying between
// them needs no conversion.
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
// Repaints use at most this many rectangles, the reported damage at most kDamageRects.
constexpr int kRepaintRects = 24;
constexpr int kDamageRects = 16;
// A stroke that reaches up to this many repaint rectangles is painted into
// each on its own, culled to it; one that reaches more (a stroke across the
// whole picture) is painted once with all of them as the clip, so that no
// stroke is painted many times over.
constexpr int kSeparateRects = 4;
// A freehand stroke's area is made of boxes over this many segments (a laser's fewer).
constexpr int kPieceSegments = 8;
// Smaller pieces follow a bent trail more closely, at the price of more rectangles.
constexpr int kLaserPieceSegments = 3;
// A multiple of 4, so the ellipse's four outermost points are chord ends. Between two ends the
// curve then only moves one way in x and in y, and the box of the ends holds the whole arc.
constexpr int kEllipseChords = 24;

// Finished strokes that stay for good.
bool bakeable(const Stroke& stroke)
{
    // A laser or fading stroke changes or vanishes with time, and once painted into the base it
    // could only be removed by a rebake.
    return stroke.finished && stroke.tool != Tool::Laser && stroke.fade <= 0;
}

// The union of many rectangles, pairwise so a long list stays cheap.
QRegion unite(QList<QRegion> parts)
{
    if (parts.isEmpty())
        return QRegion();
    // Halves the list each round: 5 regions become 3, then 2, then 1. With an odd count the last
    // one is carried over unpaired.
    while (parts.size() > 1) {
        QList<QRegion> next;
        next.reserve((parts.size() + 1) / 2);
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            next.append(parts.at(i).united(parts.at(i + 1)));
        if (parts.size() % 2)
            next.append(parts.constLast());
        parts = std::move(next);
    }
    return parts.constFirst();
}

// The repaint rectangles that a box reaches; all of them without a box.
QList<QRect> reached(const QList<QRect>& rects, const QRect* box)
{
    // A null box means that the stroke's extent is not known, so it has to be painted everywhere.
    if (!box)
        return rects;
    QList<QRect> out;
    for (const QRect& rect : rects) {
        if (box->intersects(rect))
            out.append(rect);
    }
    return out;
}

Geometry wholePicture(QSize size)
{
    return Geometry{double(size.width()), double(size.height()), 0, 0};
}

QRegion unite(const QList<QRect>& rects)
{
    QList<QRegion> parts;
    parts.reserve(rects.size());
    for (const QRect& rect : rects)
        parts.append(QRegion(rect));
    return unite(std::move(parts));
}

// Paints one stroke into the repaint rectangles it reaches: into each on
// its own, culled to it, when they are few; else once, clipped to all of
// them and culled to the box they lie in. paint takes the cull box.
template <class Paint> void paintInto(QPainter& painter, const QList<QRect>& rects, Paint&& paint)
{
    // With no rectangles nothing is painted at all. The rectangles come from simplify and do not
    // overlap, so a translucent stroke painted into several of them is still blended only once per
    // pixel.
    if (rects.size() <= kSeparateRects) {
        for (const QRect& rect : rects) {
            painter.setClipRect(rect);
            paint(QRectF(rect));
        }
        return;
    }
    const QRegion area = unite(rects);
    painter.setClipRegion(area);
    paint(QRectF(area.boundingRect()));
}

} // namespace

// geometry_ is computed from size_, so the class has to declare size_ first.
Canvas::Canvas(QSize size) : size_(frameSize(size)), geometry_(wholePicture(size_)) {}

void Canvas::setSize(QSize size)
{
    // The default geometry must be made from the adjusted size, so frameSize is applied here
    // before the other overload does it again.
    size = frameSize(size);
    setSize(size, wholePicture(size));
}

void Canvas::setSize(QSize size, const Geometry& geometry)
{
    size = frameSize(size);
    // Equal values return early, which lets callers set the size before each update without
    // causing a rebuild.
    if (size == size_ && geometry == geometry_)
        return;
    size_ = size;
    geometry_ = geometry;
    // Nothing is repainted yet: until the next update frame() still gives the old picture in the
    // old size.
    rebuild_ = true;
}

// Switches the frozen picture behind the strokes off or on; the base has to be built anew because
// it contains that picture.
void Canvas::setStrokesOnly(bool on)
{
    if (on == strokesOnly_)
        return;
    strokesOnly_ = on;
    rebuild_ = true;
}

const QImage& Canvas::frame() const
{
    // Static, so that the reference stays valid when no frame has been composed yet.
    static const QImage none;
    return current_ < 0 ? none : buffers_[current_];
}

QList<quint32> Canvas::bakedIds() const
{
    QList<quint32> ids;
    ids.reserve(baked_.size());
    for (const Baked& entry : baked_)
        ids.append(entry.id);
    return ids;
}

QRect Canvas::pixels(const QRectF& rect) const
{
    // Written as a negation so that a NaN width or height also ends here. Otherwise the box grows
    // outwards to whole pixels, from 1.2 to 3.1 becoming 1 to 4, and is cut to the frame.
    if (!(rect.width() > 0 && rect.height() > 0))
        return QRect();
    return rect.toAlignedRect().intersected(QRect(QPoint(0, 0), size_));
}

// Covers the region with at most max rectangles that never overlap. They may cover more than the
// region but never less, so painting into them is always enough. A region with few rectangles is
// returned as it is; otherwise a grid is laid over its bounding box and each cell keeps the
// bounding box of what falls into it.
QList<QRect> Canvas::simplify(const QRegion& region, int max) const
{
    QList<QRect> out;
    if (region.isEmpty())
        return out;
    max = std::max(max, 1);
    if (region.rectCount() <= max) {
        for (const QRect& rect : region)
            out.append(rect);
        return out;
    }
    const QRect box = region.boundingRect();
    const int width = box.width();
    const int height = box.height();
    // Picks cells that are about square. For a box of 400 x 100 and max 16, sqrt(4 * 16) gives 8
    // columns, and 16 / 8 leaves 2 rows.
    const int columns =
        std::clamp(int(std::lround(std::sqrt(double(width) / std::max(height, 1) * max))), 1, max);
    const int rows = std::max(max / columns, 1);
    for (int i = 0; i < rows; ++i) {
        // Edges are computed from the index, so neighbouring cells meet without a gap: 10 pixels
        // in 3 rows are cut at 0, 3, 6 and 10. With fewer pixels than rows some cells are empty
        // and are skipped.
        const int top = i * height / rows;
        const int bottom = (i + 1) * height / rows;
        if (bottom <= top)
            continue;
        for (int j = 0; j < columns; ++j) {
            const int left = j * width / columns;
            const int right = (j + 1) * width / columns;
            if (right <= left)
                continue;
            const QRegion part = region.intersected(QRect(box.left() + left, box.top() + top, right - left, bottom - top));
            if (!part.isEmpty())
                out.append(part.boundingRect());
        }
    }
    return out;
}

QRegion Canvas::reported(const QRegion& damage) const
{
    // Rectangles side by side but of different heights fall into more bands
    // of a region than there were rectangles; coarser grids bring the count
    // back within the limit (a single box at worst).
    QRegion region = unite(simplify(damage, kDamageRects));
    // Tries grids of 8, 4, 2 and 1 cells. One cell gives a single rectangle, so the loop always
    // ends.
    for (int max = kDamageRects / 2; region.rectCount() > kDamageRects; max /= 2)
        region = unite(simplify(region, std::max(max, 1)));
    return region;
}

// Covers everything a stroke may touch with many small boxes instead of one large one. Only
// strokes drawn point by point use from, to measure just their tail; the shapes depend on their
// first and last point and are always measured whole.
QRegion Canvas::area(const Stroke& stroke, int from) const
{
    const int n = int(stroke.points.size());
    if (n == 0)
        return QRegion();
    const Geometry geometry = this->geometry();
    // Half of the widest line lies on either side of the path, plus 2 pixels of margin.
    const double pad = maxWidth(stroke, geometry) / 2 + 2;
    QList<QRect> rects;
    const auto add = [&](const QRectF& box, double grow) {
        // Growing the box first matters: a level line has no height, and pixels() would drop its
        // box as empty.
        const QRect rect = pixels(box.normalized().adjusted(-grow, -grow, grow, grow));
        if (!rect.isEmpty())
            rects.append(rect);
    };
    const QPointF start = geometry.map(stroke.points.constFirst());
    const QPointF end = geometry.map(stroke.points.constLast());

    switch (stroke.tool) {
    case Tool::Line:
    case Tool::Arrow: {
        // Eight boxes along the line cover far less than one. A diagonal of 800 x 800 needs 8
        // boxes of 100 x 100, an eighth of the whole square.
        for (int k = 0; k < 8; ++k)
            add(QRectF(start + (end - start) * (k / 8.0), start + (end - start) * ((k + 1) / 8.0)), pad);
        if (stroke.tool == Tool::Arrow) {
            const QPainterPath head = arrowHead(stroke, geometry);
            if (!head.isEmpty())
                add(head.boundingRect(), 2);
        }
        break;
    }
    case Tool::Ellipse: {
        // Chords of the outline only: the inside is not drawn.
        const QRectF box = QRectF(start, end).normalized();
        const QPointF centre = box.center();
        const double rx = box.width() / 2;
        const double ry = box.height() / 2;
        QPointF previous(centre.x() + rx, centre.y());
        for (int k = 1; k <= kEllipseChords; ++k) {
            const double angle = 2 * std::numbers::pi * k / kEllipseChords;
            const QPointF next(centre.x() + rx * std::cos(angle), centre.y() + ry * std::sin(angle));
            add(QRectF(previous, next), pad);
            previous = next;
        }
        break;
    }
    case Tool::Rectangle: {
        // Four edges only, as the inside is not drawn and need not be repainted.
        const QRectF box = QRectF(start, end).normalized();
        add(QRectF(box.topLeft(), box.topRight()), pad);
        add(QRectF(box.bottomLeft(), box.bottomRight()), pad);
        add(QRectF(box.topLeft(), box.bottomLeft()), pad);
        add(QRectF(box.topRight(), box.bottomRight()), pad);
        break;
    }
    default: {
        const int step = stroke.tool == Tool::Laser ? kLaserPieceSegments : kPieceSegments;
        // Each piece reaches one point further on both sides than its step, so neighbours overlap
        // and no joint is missed. With 20 points and from 10, first is 9, and the freehand pieces
        // cover points 8 to 18 and 16 to 19.
        const int first = from < 1 ? 0 : std::min(from - 1, n - 1);
        for (int piece = first; piece < n; piece += step)
            add(runBounds(stroke, geometry, std::max(piece, 1) - 1, std::min(piece + step + 1, n - 1)), 0);
        if (stroke.tool == Tool::Laser) {
            // The head's glow reaches further than the trail's margin.
            const double radius = kLaserHeadRadius * widthAt(stroke, 0, geometry) + 2;
            add(QRectF(end, end), radius);
        }
        break;
    }
    }
    return unite(rects);
}

// The record describes a stroke as it was last seen. update compares revision and point count with
// it to find what changed, and box is a quick test before the costlier region.
Canvas::Area Canvas::makeArea(const Stroke& stroke, qint64 now) const
{
    Area record;
    record.revision = stroke.revision;
    record.points = stroke.points.size();
    record.region = area(stroke, 0);
    record.box = record.region.boundingRect();
    record.opacity = strokeOpacity(stroke, now);
    return record;
}

Canvas::Area& Canvas::recordOf(const Stroke& stroke, qint64 now)
{
    auto it = areas_.find(stroke.id);
    if (it == areas_.end())
        it = areas_.insert(stroke.id, makeArea(stroke, now));
    return it.value();
}

// Returns true when a new frame was composed; damage_ then holds the area that differs from the
// previous one. When nothing changed, the current frame stays and damage_ is empty.
bool Canvas::update(const Document& document, qint64 now)
{
    work_ = Work();
    QRegion damage;
    const QList<Stroke>& strokes = document.strokes;

    // The buffers have no size before the first update, so that one always comes through here.
    if (rebuild_ || (!strokesOnly_ && qint64(document.frozenRevision) != backgroundRevision_)
        || buffers_[0].size() != size_) {
        rebuildBase(document, now);
        damage = QRect(QPoint(0, 0), size_);
        work_.rebuilt = true;
    } else {
        // The baked strokes must still lead the drawing unchanged.
        for (qsizetype i = 0; i < baked_.size(); ++i) {
            // Comparing id and revision position by position notices removed, inserted and edited
            // strokes alike. One difference is enough, since rebake sorts out the whole list.
            if (i >= strokes.size() || strokes.at(i).id != baked_.at(i).id
                || strokes.at(i).revision != baked_.at(i).revision) {
                damage += rebake(document, now);
                break;
            }
        }

        // What the others added, lost, moved or faded since the last update.
        for (qsizetype i = baked_.size(); i < strokes.size(); ++i) {
            const Stroke& stroke = strokes.at(i);
            auto it = areas_.find(stroke.id);
            if (it == areas_.end()) {
                it = areas_.insert(stroke.id, makeArea(stroke, now));
                damage += it->region;
            } else if (it->revision != stroke.revision) {
                Area& record = it.value();
                const qint64 count = stroke.points.size();
                // A shape moves as a whole when its last point does, and a laser trail or a
                // shortened stroke gives up pixels. Both the old and the new area must therefore
                // be repainted.
                if (isShape(stroke.tool) || stroke.tool == Tool::Laser || count < record.points) {
                    const QRegion fresh = area(stroke, 0);
                    damage += record.region;
                    damage += fresh;
                    record.region = fresh;
                } else if (count > record.points) {
                    // A stroke that only grew is measured again from three points before its old
                    // end: with 10 recorded points from is 7. Its earlier area stays valid and is
                    // simply added to.
                    const QRegion more = area(stroke, record.points <= 3 ? 0 : int(record.points - 3));
                    damage += more;
                    record.region += more;
                }
                record.box = record.region.boundingRect();
                record.revision = stroke.revision;
                record.points = count;
            }
            if (stroke.tool == Tool::Laser || stroke.fade > 0) {
                Area& record = it.value();
                const double opacity = strokeOpacity(stroke, now);
                // A laser is repainted on every update, other fading strokes only when their
                // opacity has really moved.
                if (stroke.tool == Tool::Laser || opacity != record.opacity)
                    damage += record.region;
                record.opacity = opacity;
            }
        }

        // Strokes that left the drawing: every stroke has a record now, so
        // more records than strokes means some are left over.
        if (areas_.size() > strokes.size()) {
            QSet<quint32> ids;
            ids.reserve(strokes.size());
            for (const Stroke& stroke : strokes)
                ids.insert(stroke.id);
            for (auto it = areas_.begin(); it != areas_.end();) {
                if (ids.contains(it.key())) {
                    ++it;
                    continue;
                }
                // The old area is the only trace of where a removed stroke was, so it is taken
                // before the record is erased.
                damage += it->region;
                fadeLayers_.remove(it.key());
                it = areas_.erase(it);
            }
        }
    }

    // Ended early: what is half painted is never handed out.
    if (cancelled()) {
        damage_ = QRegion();
        return false;
    }
    const bool composed = !damage.isEmpty() || current_ < 0;
    if (composed) {
        // Both buffers need the damage, but only one is painted now. If the first update changes A
        // and the next B, the second buffer is painted with A and B together, while the first
        // keeps B for its next turn.
        pending_[0] += damage;
        pending_[1] += damage;
        // Painting into the buffer that is not on show keeps the current frame whole until
        // current_ changes.
        const int next = current_ < 0 ? 0 : 1 - current_;
        compose(next, document, now);
        current_ = next;
    }
    // Comes after composing because bake can copy finished strokes out of the new frame. It adds
    // no damage: a stroke moves from the upper layer into the base and the picture looks the same.
    bake(document, now);
    damage_ = composed ? reported(damage) : QRegion();
    return composed;
}

void Canvas::rebuildBase(const Document& document, qint64 now)
{
    if (strokesOnly_ || document.frozen.isNull()) {
        background_ = QImage();
        if (base_.size() != size_ || base_.format() != kFormat)
            base_ = QImage(size_, kFormat);
        // A new QImage has undefined contents and a reused one still holds old strokes, so it is
        // filled in either case.
        base_.fill(Qt::transparent);
    } else {
        QImage picture = document.frozen;
        // Stretched to the frame without keeping its proportions, so that the picture always fills
        // it.
        if (picture.size() != size_)
            picture = picture.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        background_ = picture.convertToFormat(kFormat);
        // background_ keeps the pixels without strokes, from which rebake restores an area; the
        // strokes go into the copy.
        base_ = background_.copy();
    }
    backgroundRevision_ = qint64(document.frozenRevision);
    baked_.clear();
    areas_.clear();
    fadeLayers_.clear();

    const Geometry geometry = this->geometry();
    QPainter painter(&base_);
    // Turns false at the first stroke that cannot be baked and stays so. With two finished
    // strokes, a laser and another finished one, only the first two go into the base; the fourth
    // must still be painted over the laser.
    bool leading = true;
    for (const Stroke& stroke : document.strokes) {
        if (cancelled())
            return;
        areas_.insert(stroke.id, makeArea(stroke, now));
        if (leading && bakeable(stroke)) {
            paintStroke(painter, stroke, geometry, now);
            baked_.append({stroke.id, stroke.revision});
        } else {
            leading = false;
        }
    }
    painter.end();

    for (int i = 0; i < 2; ++i) {
        if (buffers_[i].size() != size_ || buffers_[i].format() != kFormat)
            buffers_[i] = QImage(size_, kFormat);
        // New buffers hold undefined pixels, so each is due for a full repaint, whichever is
        // composed first.
        pending_[i] = QRect(QPoint(0, 0), size_);
    }
    rebuild_ = false;
}

// Brings the base in line with the drawing by repainting only the areas of strokes that joined,
// left or changed. If strokes 1, 2 and 3 are baked and 2 is removed, the area of 2 is restored
// from the background and 1 and 3 are painted again where they reach into it. Returns the changed
// area, which update adds to the damage.
QRegion Canvas::rebake(const Document& document, qint64 now)
{
    const QList<Stroke>& strokes = document.strokes;
    qsizetype leading = 0;
    while (leading < strokes.size() && bakeable(strokes.at(leading)))
        ++leading;

    // A stroke counts as the same only with the same id and change count.
    QHash<quint32, quint32> wanted;
    wanted.reserve(leading);
    for (qsizetype i = 0; i < leading; ++i)
        wanted.insert(strokes.at(i).id, strokes.at(i).revision);
    QHash<quint32, quint32> had;
    had.reserve(baked_.size());
    for (const Baked& entry : baked_)
        had.insert(entry.id, entry.revision);

    QList<QRegion> changed;
    for (const Baked& entry : baked_) {
        // A baked stroke that changed counts as gone in its old form; the next loop adds it in its
        // new one.
        const auto want = wanted.constFind(entry.id);
        if (want != wanted.cend() && want.value() == entry.revision)
            continue;
        const auto record = areas_.constFind(entry.id);
        if (record != areas_.cend())
            changed.append(record->region);
    }
    for (qsizetype i = 0; i < leading; ++i) {
        const Stroke& stroke = strokes.at(i);
        const auto old = had.constFind(stroke.id);
        if (old != had.cend() && old.value() == stroke.revision)
            continue;
        auto record = areas_.find(stroke.id);
        // The old area is added before the record is replaced, as it would be lost afterwards.
        if (record != areas_.end() && (record->revision != stroke.revision || record->points != stroke.points.size())) {
            changed.append(record->region);
            record.value() = makeArea(stroke, now);
        } else if (record == areas_.end()) {
            record = areas_.insert(stroke.id, makeArea(stroke, now));
        }
        changed.append(record->region);
    }
    const QRegion region = unite(std::move(changed));

    const QList<QRect> rects = simplify(region, kRepaintRects);
    work_.rebaked = rects;
    const Geometry geometry = this->geometry();
    QPainter painter(&base_);
    // Source mode replaces pixels together with their alpha. With normal blending, filling with
    // transparent would leave the old strokes in place.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : rects) {
        if (background_.isNull())
            painter.fillRect(rect, Qt::transparent);
        else
            painter.drawImage(rect.topLeft(), background_, rect);
    }
    // Stroke after stroke in drawing order, each into the rectangles it reaches.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (qsizetype i = 0; i < leading && !cancelled(); ++i) {
        const Stroke& stroke = strokes.at(i);
        const auto record = areas_.constFind(stroke.id);
        const QList<QRect> into = reached(rects, record != areas_.cend() ? &record->box : nullptr);
        paintInto(painter, into, [&](const QRectF& cull) { paintStroke(painter, stroke, geometry, now, cull); });
    }
    painter.end();

    // The list is rewritten to match the base, as compose starts painting at its length.
    baked_.clear();
    baked_.reserve(leading);
    for (qsizetype i = 0; i < leading; ++i)
        baked_.append({strokes.at(i).id, strokes.at(i).revision});
    return region;
}

// Estimates the cost of the next update in stroke points, without painting or changing anything.
// Counting stops soon after the limit is passed, so a result above the limit says only that it is
// too much. The branches have to follow update and rebake, or the estimate no longer fits the
// work.
qint64 Canvas::updateWork(const Document& document, qint64 limit) const
{
    const QList<Stroke>& strokes = document.strokes;
    qsizetype leading = 0;
    while (leading < strokes.size() && bakeable(strokes.at(leading)))
        ++leading;

    // A rebuild paints every stroke.
    if (rebuild_ || (!strokesOnly_ && qint64(document.frozenRevision) != backgroundRevision_)
        || buffers_[0].size() != size_) {
        qint64 points = 0;
        for (qsizetype i = 0; i < strokes.size() && points <= limit; ++i)
            points += strokes.at(i).points.size();
        return points;
    }

    // The same test as in update: whether the baked strokes still lead the drawing unchanged.
    bool holds = baked_.size() <= strokes.size();
    for (qsizetype i = 0; holds && i < baked_.size(); ++i)
        holds = strokes.at(i).id == baked_.at(i).id && strokes.at(i).revision == baked_.at(i).revision;
    qint64 points = 0;
    if (!holds) {
        // A rebake, as rebake does it: the strokes that join the base layer
        // are painted, and every one that stays where the changed area's
        // rectangles reach.
        QHash<quint32, quint32> had;
        had.reserve(baked_.size());
        for (const Baked& entry : baked_)
            had.insert(entry.id, entry.revision);
        QSet<quint32> kept;
        kept.reserve(leading);
        QList<QRegion> changed;
        for (qsizetype i = 0; i < leading; ++i) {
            const Stroke& stroke = strokes.at(i);
            const auto old = had.constFind(stroke.id);
            // Strokes already in the base are not counted yet; they cost something only if the
            // changed area reaches them, which is known once all changes are collected.
            if (old != had.cend() && old.value() == stroke.revision) {
                kept.insert(stroke.id);
                continue;
            }
            points += stroke.points.size();
            if (points > limit)
                return points;
            const auto record = areas_.constFind(stroke.id);
            if (record != areas_.cend())
                changed.append(record->region);
            // No up-to-date area is recorded and a const method cannot store one, so the stroke's
            // bounding box stands in. It is coarser than the area rebake will use.
            if (record == areas_.cend() || record->revision != stroke.revision)
                changed.append(QRegion(pixels(bounds(stroke, geometry_, 0))));
        }
        // What is left are baked strokes that went away or changed; the area they were seen in
        // must be restored too.
        for (const Baked& entry : baked_) {
            if (kept.contains(entry.id))
                continue;
            const auto record = areas_.constFind(entry.id);
            if (record != areas_.cend())
                changed.append(record->region);
        }
        const QList<QRect> rects = simplify(unite(std::move(changed)), kRepaintRects);
        for (qsizetype i = 0; i < leading && points <= limit; ++i) {
            const Stroke& stroke = strokes.at(i);
            if (!kept.contains(stroke.id))
                continue;
            const auto record = areas_.constFind(stroke.id);
            const QRect box = record != areas_.cend() ? record->box : pixels(bounds(stroke, geometry_, 0));
            if (std::any_of(rects.cbegin(), rects.cend(), [&](const QRect& rect) { return box.intersects(rect); }))
                points += stroke.points.size();
        }
    }

    // What the strokes after the base layer's add: a new stroke all its
    // points, a grown one its new points.
    for (qsizetype i = holds ? baked_.size() : leading; i < strokes.size() && points <= limit; ++i) {
        const Stroke& stroke = strokes.at(i);
        const auto record = areas_.constFind(stroke.id);
        if (record == areas_.cend())
            points += stroke.points.size();
        else if (record->revision != stroke.revision)
            points += std::max<qint64>(stroke.points.size() - record->points, 1);
    }
    return points;
}

// Brings one buffer up to date: the base is copied into the pending area and the strokes that are
// not baked are painted over it.
void Canvas::compose(int buffer, const Document& document, qint64 now)
{
    const QRegion pending = pending_[buffer];
    // Cleared before painting; bake later takes an empty pending area as the sign that this buffer
    // shows the latest state.
    pending_[buffer] = QRegion();
    if (pending.isEmpty())
        return;
    const QList<QRect> rects = simplify(pending, kRepaintRects);
    work_.composed = rects;
    const Geometry geometry = this->geometry();
    const QList<Stroke>& strokes = document.strokes;
    QPainter painter(&buffers_[buffer]);
    // The base may be transparent, and only Source mode lets it wipe out the strokes of the
    // previous frame.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : rects)
        painter.drawImage(rect.topLeft(), base_, rect);
    // Stroke after stroke in drawing order, each into the rectangles it reaches.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (qsizetype i = baked_.size(); i < strokes.size() && !cancelled(); ++i) {
        const Stroke& stroke = strokes.at(i);
        const auto record = areas_.constFind(stroke.id);
        const QList<QRect> into = reached(rects, record != areas_.cend() ? &record->box : nullptr);
        if (into.isEmpty())
            continue;
        if (stroke.tool != Tool::Laser && stroke.fade > 0) {
            const double opacity = strokeOpacity(stroke, now);
            // At full opacity the stroke is painted directly, as no layer is needed; only values
            // strictly between 0 and 1 use the layer.
            if (opacity > 0 && opacity < 1) {
                const FadeLayer& layer = fadeLayer(stroke, now);
                if (layer.picture.isNull())
                    continue;
                painter.setOpacity(opacity);
                // The layer has its own rectangle, so the rectangles are narrowed once more to
                // those it covers.
                paintInto(painter, reached(into, &layer.rect),
                          [&](const QRectF&) { painter.drawImage(layer.rect.topLeft(), layer.picture); });
                // The painter is shared by all strokes, so the opacity must be reset or the
                // following ones would turn pale as well.
                painter.setOpacity(1);
                continue;
            }
        }
        paintInto(painter, into, [&](const QRectF& cull) { paintStroke(painter, stroke, geometry, now, cull); });
    }
}

// Keeps a fading stroke as a picture at full strength, so each step of the fade only draws that
// picture with another opacity instead of painting the stroke again. The picture is valid for one
// revision and is replaced when the stroke changes. The reference points into fadeLayers_; compose
// is done with it before it asks for the next layer.
const Canvas::FadeLayer& Canvas::fadeLayer(const Stroke& stroke, qint64 now)
{
    const auto found = fadeLayers_.constFind(stroke.id);
    if (found != fadeLayers_.cend() && found->revision == stroke.revision)
        return found.value();
    FadeLayer layer;
    layer.revision = stroke.revision;
    const Geometry geometry = this->geometry();
    layer.rect = pixels(bounds(stroke, geometry, 0));
    if (!layer.rect.isEmpty()) {
        layer.picture = QImage(layer.rect.size(), kFormat);
        layer.picture.fill(Qt::transparent);
        // Works on a copy with the fade switched off. Otherwise the opacity would be applied
        // twice, once in the picture and once when it is drawn.
        Stroke full = stroke;
        full.fade = 0;
        QPainter painter(&layer.picture);
        // Moves the origin so that frame coordinates land inside a picture no larger than the
        // stroke.
        painter.translate(-layer.rect.topLeft());
        paintStroke(painter, full, geometry, now);
    }
    return fadeLayers_.insert(stroke.id, std::move(layer)).value();
}

// Adds strokes that can now stay for good to the end of the base. It stops at the first one that
// cannot, which keeps the base a run from the start of the drawing.
void Canvas::bake(const Document& document, qint64 now)
{
    const QList<Stroke>& strokes = document.strokes;
    if (baked_.size() >= strokes.size() || !bakeable(strokes.at(baked_.size())))
        return;
    const Geometry geometry = this->geometry();
    QPainter painter(&base_);
    for (qsizetype i = baked_.size(); i < strokes.size() && bakeable(strokes.at(i)) && !cancelled(); ++i) {
        const Stroke& stroke = strokes.at(i);
        // The record may be missing, and recordOf then creates it. The reference stays in use
        // below, where areas_ is only searched.
        const Area& record = recordOf(stroke, now);
        const QList<QRect> cover = simplify(record.region, kRepaintRects);

        // The frame just composed already shows the stroke over the base;
        // its pixels serve unless a later stroke shares them.
        bool copy = current_ >= 0 && pending_[current_].isEmpty() && buffers_[current_].size() == size_;
        for (qsizetype j = i + 1; copy && j < strokes.size(); ++j) {
            const auto later = areas_.constFind(strokes.at(j).id);
            // Boxes are compared first because that is cheap; only strokes whose boxes meet are
            // tested by region against each rectangle.
            if (later == areas_.cend() || !later->box.intersects(record.box))
                continue;
            for (const QRect& rect : cover) {
                // The rectangles can be larger than the stroke itself, so each is tested whole:
                // any pixel of a later stroke inside one would be copied into the base and stay
                // there.
                if (later->region.intersects(rect)) {
                    copy = false;
                    break;
                }
            }
        }
        if (copy) {
            // The frame's pixels already contain the base beneath the stroke, so they replace it;
            // blending them would apply translucent parts twice.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            for (const QRect& rect : cover)
                painter.drawImage(rect.topLeft(), buffers_[current_], rect);
            ++work_.bakedByCopy;
        } else {
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            paintStroke(painter, stroke, geometry, now);
        }
        // Recorded at once, so the next compose no longer paints this stroke over the base that
        // now contains it.
        baked_.append({stroke.id, stroke.revision});
        ++work_.baked;
    }
}

} // namespace tolv::livepen
