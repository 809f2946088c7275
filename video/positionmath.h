#pragma once
// Arithmetic on tolv::VideoPosition values: interpolation, the morph path of a
// cropped window, the easing curves, the state of a running layer animation
// and conversions to and from pixel rectangles. Positions use normalised frame
// units (see video/inputvideo.h).
//
// Threads: pure functions; any thread.

#include "engine/model/inputvideo.h"

#include <QPointF>
#include <QRectF>

namespace tolv::video {

// Zoom, pan, rotations, origins and the crop edges move linearly (t is not
// clamped); source rotation and border colour come from a below t = 0.5, from
// b from then on; the result has the crop switch on.
VideoPosition lerp(const VideoPosition& a, const VideoPosition& b, double t);

// Moves the visible (cropped) window linearly while the full box grows or
// shrinks about `point` (fractions of the box), so the content slides under a
// changing window. t <= 0 gives a, t >= 1 gives b.
VideoPosition morph(const VideoPosition& a, const VideoPosition& b, double t, const QPointF& point);

// A cubic Bezier timing curve from (0, 0) to (1, 1) with control points p1
// and p2, at t clamped to 0..1; solved for x = t by bisection.
double bezierTiming(const QPointF& p1, const QPointF& p2, double t);

// The layer animation curves (EaseInOut 1, EaseOut 2, EaseIn 3); any other
// value is linear, t clamped to 0..1.
double curveValue(LayerCurve curve, double t);

// The news graphics number their ease kinds differently: kind 1 decelerates
// (EaseOut), 2 accelerates (EaseIn), 3 does both (EaseInOut); any other kind
// is linear. curveValue(newsEaseCurve(kind), t) is the news ease.
LayerCurve newsEaseCurve(int kind);

// The position of an animated layer at `now` (engine ms); `current` is the
// layer's own position, the end point.
VideoPosition animatedPosition(const LayerAnimation& anim, const VideoPosition& current, qint64 now);
double animatedOpacity(const LayerAnimation& anim, qint64 now);
bool animationDone(const LayerAnimation& anim, qint64 now);

// The part of the box the crop leaves, normalised.
QRectF visibleBox(const VideoPosition& p);

// Zoom times s, with the centre of the visible box kept in place.
VideoPosition scaledAboutCentre(const VideoPosition& p, double s);

// The box in pixels of a frame of that size, each value rounded to three
// decimals.
QRectF pixelRect(const VideoPosition& p, double width, double height);

// Sets zoom and pan so that the box covers `rect` (pixels); other fields stay.
// Does nothing unless both frame sizes are above 0.
void setPixelRect(VideoPosition& p, const QRectF& rect, double width, double height);

} // namespace tolv::video
