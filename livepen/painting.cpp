/*
 * Each stroke passes through paintStroke, which first drops what cannot show, then picks a route
 * by tool and by effective alpha, the stroke's current opacity times its colour's alpha. Freehand
 * routes ask visibleSegments which part of the stroke can touch the clip and build only that part.
 * Strokes made of several overlapping pieces are drawn straight to the painter when practically
 * opaque, otherwise through paintThroughLayer, which calls the same drawing function on an image.
 * Lasers take their fading from the age of their points instead. Nothing is kept between calls.
 */
#include "livepen/painting.h"

#include "livepen/document.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tolv::livepen {

namespace {

constexpr double kHighlighterOpacity = 0.42;
// Pixels between the samples of a pressure line, passed to samples() as its spacing.
constexpr double kPressureSpacing = 1.5;
constexpr double kLaserTrailOpacity = 0.85;
// Below this effective alpha a pressure stroke or an arrow goes through a layer.
constexpr double kOpaque = 0.999;

bool hasClip(const QRectF& clip)
{
    // A default QRectF has no size, so leaving the clip out means painting everything.
    return clip.width() > 0 && clip.height() > 0;
}

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

QColor withOpacity(const QColor& colour, double factor)
{
    QColor out = colour;
    // The factor multiplies the colour's own alpha: 0.5 with a factor of 0.42 gives 0.21. The
    // clamp keeps the result in the range setAlphaF accepts.
    out.setAlphaF(float(std::clamp(colour.alphaF() * factor, 0.0, 1.0)));
    return out;
}

QColor opaque(const QColor& colour)
{
    QColor out = colour;
    // Used for drawing into a layer: the layer's opacity already carries the colour's alpha, which
    // would otherwise count twice.
    out.setAlphaF(1.0f);
    return out;
}

QPen roundPen(const QColor& colour, double width, Qt::PenJoinStyle join = Qt::RoundJoin)
{
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::RoundCap, join);
}

void paintDot(QPainter& painter, QPointF centre, double diameter, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
}

// The segments of a stroke that can touch the clip; segment i joins points i
// and i + 1.
struct Visible {
    // Both ends are inclusive, and segments between them may miss the clip: a stroke that leaves
    // the clip and returns is kept as one run. Without a hit both stay -1, so check any first.
    int first = 0;
    int last = 0;
    bool any = false;
};

Visible visibleSegments(const Stroke& stroke, const Geometry& geometry, const QRectF& clip)
{
    const int n = int(stroke.points.size());
    if (n >= 2 && !hasClip(clip))
        return {0, n - 2, true};
    // A lone point has no segment; it is reported as 0 to 0 and the callers paint it as a dot. An
    // empty stroke gives any = false.
    if (n < 2)
        return {0, 0, n == 1 && (!hasClip(clip) || bounds(stroke, geometry, 0).intersects(clip))};

    // A smoothed segment bends away from its chord by up to a third of the
    // longest of it and its two neighbours (the curve's control points lie a
    // sixth of the neighbour chord away), so each box grows by that much.
    const double pad = maxWidth(stroke, geometry) / 2 + 2;
    // The loop slides a window over the points, so each is mapped once: a and b are the segment's
    // ends, c the point after, and before, here and after the lengths of the three neighbouring
    // segments.
    Visible visible{-1, -1, false};
    QPointF a = geometry.map(stroke.points.at(0));
    QPointF b = geometry.map(stroke.points.at(1));
    double before = 0;
    double here = length(b - a);
    for (int i = 0; i + 1 < n; ++i) {
        // The last segment has no successor; taking b again makes its length 0, as before is for
        // the first segment.
        const QPointF c = i + 2 < n ? geometry.map(stroke.points.at(i + 2)) : b;
        const double after = length(c - b);
        // Neighbour lengths of 30, 90 and 60 grow the box by pad + 30. The pad is also what gives
        // a level, upright or zero-length segment a box with an area, without which intersects
        // would answer false.
        const double grow = pad + (stroke.smoothing ? std::max({before, here, after}) / 3 : 0);
        const QRectF box = QRectF(a, b).normalized().adjusted(-grow, -grow, grow, grow);
        if (box.intersects(clip)) {
            if (!visible.any)
                visible.first = i;
            visible.last = i;
            visible.any = true;
        }
        a = b;
        b = c;
        before = here;
        here = after;
    }
    return visible;
}

void paintPolyline(QPainter& painter, const Stroke& stroke, const Geometry& geometry, const QRectF& clip,
                   const QPen& pen)
{
    // The whole run becomes one path with one width, so a translucent colour does not darken where
    // the stroke crosses itself and no layer is needed.
    const Visible visible = visibleSegments(stroke, geometry, clip);
    if (!visible.any)
        return;
    const int n = int(stroke.points.size());
    if (n == 1) {
        paintDot(painter, geometry.map(stroke.points.constFirst()), pen.widthF(), pen.color());
        return;
    }
    // One point of context beyond each end keeps the curve of the visible
    // run exactly as it is in the whole stroke.
    const int from = std::max(visible.first, 1) - 1;
    // Segment last ends at point last + 1, so the context point is last + 2. With 10 points and
    // segments 3 to 5 visible, the run is points 2 to 7.
    const int to = std::min(visible.last + 2, n - 1);
    QList<QPointF> points;
    points.reserve(to - from + 1);
    for (int i = from; i <= to; ++i)
        points.append(geometry.map(stroke.points.at(i)));
    QPainterPath path;
    if (stroke.smoothing) {
        path = smoothPath(points);
    } else {
        path.moveTo(points.constFirst());
        for (qsizetype i = 1; i < points.size(); ++i)
            path.lineTo(points.at(i));
    }
    painter.strokePath(path, pen);
}

void paintPressureLine(QPainter& painter, const Stroke& stroke, const Geometry& geometry, const QRectF& clip,
                       const QColor& colour)
{
    // The line is painted piece by piece, and the round ends of neighbouring pieces overlap. The
    // colour must therefore be practically opaque, or every joint would show as a darker spot.
    const Visible visible = visibleSegments(stroke, geometry, clip);
    if (!visible.any)
        return;
    const int n = int(stroke.points.size());
    const QList<Sample> line =
        samples(stroke, geometry, kPressureSpacing, visible.first, std::min(visible.last + 1, n - 1));
    if (line.size() == 1) {
        paintDot(painter, line.constFirst().position, line.constFirst().width, colour);
        return;
    }
    QPen pen = roundPen(colour, line.constFirst().width);
    for (qsizetype i = 1; i < line.size(); ++i) {
        // Each piece has one width, the mean of its ends: samples 4 and 5 pixels wide are joined
        // by a line of 4.5.
        pen.setWidthF((line.at(i - 1).width + line.at(i).width) / 2);
        painter.setPen(pen);
        painter.drawLine(line.at(i - 1).position, line.at(i).position);
    }
}

void paintShape(const Stroke& stroke, const Geometry& geometry, QPainter& painter, const QColor& colour)
{
    const double width = widthAt(stroke, 0, geometry);
    const QPainterPath outline = shapePath(stroke, geometry);
    const bool straight = stroke.tool == Tool::Line || stroke.tool == Tool::Arrow;
    // A line without length (its path a lone move) is what its round ends
    // make of it: a dot.
    if (straight && outline.elementCount() >= 1
        && (outline.elementCount() == 1
            || length(QPointF(outline.elementAt(1)) - QPointF(outline.elementAt(0))) < 1e-4)) {
        paintDot(painter, outline.elementAt(0), width, colour);
    } else {
        // Mitred joins keep a rectangle's corners sharp; the round pen would blunt them.
        painter.strokePath(outline, roundPen(colour, width, stroke.tool == Tool::Rectangle ? Qt::MiterJoin
                                                                                            : Qt::RoundJoin));
    }
    if (stroke.tool == Tool::Arrow) {
        const QPainterPath head = arrowHead(stroke, geometry);
        if (!head.isEmpty())
            painter.fillPath(head, colour);
    }
}

using LayerDraw = std::function<void(QPainter&, const QRectF&)>;

// Draws at full opacity into a transparent image over the visible part of
// the stroke, then lays the image down at the given opacity, so the stroke's
// overlaps do not add up.
void paintThroughLayer(QPainter& painter, const Stroke& stroke, const Geometry& geometry, const QRectF& clip,
                       double opacity, const LayerDraw& draw)
{
    QRectF area = bounds(stroke, geometry, 0);
    if (hasClip(clip))
        area = area.intersected(clip);
    // Rounding outward to whole coordinates keeps partly covered edge pixels inside the layer.
    const QRect rect = area.toAlignedRect();
    if (rect.isEmpty())
        return;
    // The layer has the device's own resolution, so it is not scaled when laid down: an area of
    // 100 by 50 at ratio 1.5 takes 150 by 75 pixels.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage layer(int(std::lround(ratio * rect.width())), int(std::lround(ratio * rect.height())),
                 QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        // The inner block ends this painter before the layer is drawn from.
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.setBrush(Qt::NoBrush);
        // Lets draw keep using the stroke's usual coordinates: with the area at (200, 100), that
        // point lands on the layer's corner.
        layerPainter.translate(-rect.topLeft());
        draw(layerPainter, QRectF(rect));
    }
    painter.save();
    // Multiplied, not set, so an opacity the caller gave the painter still counts.
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(QPointF(rect.topLeft()), layer);
    painter.restore();
}

void paintLaser(QPainter& painter, const Stroke& stroke, const Geometry& geometry, qint64 now, const QRectF& clip)
{
    const double width = widthAt(stroke, 0, geometry);
    const bool clipped = hasClip(clip);
    const double colourAlpha = stroke.colour.alphaF();
    QPen pen = roundPen(stroke.colour, width);

    // The trail: each segment on its own, fading and narrowing with the age
    // of its newer point.
    const int n = int(stroke.points.size());
    QPointF previous = geometry.map(stroke.points.at(0));
    for (int i = 1; i < n; ++i) {
        const QPointF point = geometry.map(stroke.points.at(i));
        const QPointF from = previous;
        // Moved on before the skips below, so the segment after a skipped one still starts at its
        // own older point.
        previous = point;
        const double alpha = laserAlpha(stroke.start + stroke.points.at(i).t, now);
        if (alpha <= 0)
            continue;
        if (clipped && !QRectF(from, point).normalized().adjusted(-width, -width, width, width).intersects(clip))
            continue;
        QColor colour = stroke.colour;
        colour.setAlphaF(float(std::clamp(alpha * kLaserTrailOpacity * colourAlpha, 0.0, 1.0)));
        pen.setColor(colour);
        // Full width at alpha 1, 0.725 of it at 0.5, and close to 0.45 just before the segment
        // disappears.
        pen.setWidthF(width * (0.45 + 0.55 * alpha));
        painter.setPen(pen);
        painter.drawLine(from, point);
    }

    // The head: full while the stroke is drawn, then fading from its last moment.
    const qint64 last = stroke.start + stroke.points.constLast().t;
    // A finished stroke read from text can have an end of -1; the maximum then falls back to the
    // last point's time.
    const qint64 stamp = stroke.finished ? std::max(stroke.end, last) : now;
    const double alpha = laserAlpha(stamp, now);
    if (alpha <= 0)
        return;
    const QPointF centre = geometry.map(stroke.points.constLast());
    const double radius = kLaserHeadRadius * width;
    if (clipped && !QRectF(centre - QPointF(radius, radius), centre + QPointF(radius, radius)).intersects(clip))
        return;
    QRadialGradient glow(centre, radius);
    QColor white(Qt::white);
    white.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    QColor inner = stroke.colour;
    inner.setAlphaF(float(std::clamp(alpha * colourAlpha, 0.0, 1.0)));
    QColor outer = stroke.colour;
    // Zero alpha at the full radius lets the glow run out without a visible rim.
    outer.setAlphaF(0.0f);
    glow.setColorAt(0, white);
    glow.setColorAt(0.3, inner);
    glow.setColorAt(1, outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
}

// What painting the stroke can touch: its bounds, and for a laser also the
// glow around its head, which reaches further than the bounds' margin.
QRectF cullBox(const Stroke& stroke, const Geometry& geometry)
{
    const QRectF box = bounds(stroke, geometry, 0);
    if (stroke.tool != Tool::Laser)
        return box;
    const double radius = kLaserHeadRadius * widthAt(stroke, 0, geometry);
    // Needs at least one point; paintStroke turns empty strokes away before calling this.
    const QPointF centre = geometry.map(stroke.points.constLast());
    return box.united(QRectF(centre - QPointF(radius, radius), centre + QPointF(radius, radius)));
}

} // namespace

void paintStroke(QPainter& painter, const Stroke& stroke, const Geometry& geometry, qint64 now, const QRectF& clip)
{
    if (stroke.points.isEmpty() || stroke.tool == Tool::Eraser)
        return;
    const double opacity = strokeOpacity(stroke, now);
    // Written as a negation so that an opacity that is not a number is rejected too.
    if (!(opacity > 0))
        return;
    if (hasClip(clip) && !cullBox(stroke, geometry).intersects(clip))
        return;

    // Every case must leave the switch by break: a return in between would skip the matching
    // restore.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const double alpha = opacity * stroke.colour.alphaF();
    switch (stroke.tool) {
    case Tool::Pen:
        if (!stroke.pressure) {
            paintPolyline(painter, stroke, geometry, clip,
                          roundPen(withOpacity(stroke.colour, opacity), widthAt(stroke, 0, geometry)));
        } else if (alpha >= kOpaque) {
            // At this alpha overlaps cannot be seen, so the cost of a layer is saved.
            paintPressureLine(painter, stroke, geometry, clip, stroke.colour);
        } else {
            const QColor colour = opaque(stroke.colour);
            // The layer's own area replaces the caller's clip, so segments outside the image are
            // skipped.
            paintThroughLayer(painter, stroke, geometry, clip, alpha, [&](QPainter& layer, const QRectF& area) {
                paintPressureLine(layer, stroke, geometry, area, colour);
            });
        }
        break;
    case Tool::Highlighter:
        // The highlighter's share comes on top of the fade: an opaque colour is drawn at 0.42, and
        // at 0.21 when half faded.
        paintPolyline(painter, stroke, geometry, clip,
                      roundPen(withOpacity(stroke.colour, opacity * kHighlighterOpacity), widthAt(stroke, 0, geometry)));
        break;
    case Tool::Arrow:
        // Shaft and head are painted separately and overlap, so a translucent arrow would show the
        // overlap darker.
        if (alpha < kOpaque) {
            const QColor colour = opaque(stroke.colour);
            paintThroughLayer(painter, stroke, geometry, clip, alpha, [&](QPainter& layer, const QRectF&) {
                paintShape(stroke, geometry, layer, colour);
            });
            break;
        }
        [[fallthrough]];
    case Tool::Line:
    case Tool::Ellipse:
    case Tool::Rectangle:
        paintShape(stroke, geometry, painter, withOpacity(stroke.colour, opacity));
        break;
    case Tool::Laser:
        // The fade opacity is not passed on; the trail and head work out their own from now.
        paintLaser(painter, stroke, geometry, now, clip);
        break;
    default:
        break;
    }
    painter.restore();
}

void paintDocument(QPainter& painter, const Document& document, const Geometry& geometry, qint64 now,
                   const QRectF& clip)
{
    // Culling happens per stroke inside paintStroke, so the clip is simply handed through.
    for (const Stroke& stroke : document.strokes)
        paintStroke(painter, stroke, geometry, now, clip);
}

} // namespace tolv::livepen
