/*
 * Interpolates, eases and converts positions held as zoom, pan and crop. For a running animation,
 * elapsed time becomes linear progress, then a curve value, which drives either a plain blend or a
 * morph between the start position and the one passed in. Code that needs a box at a certain place
 * works out its top-left corner first and turns that back into pan, since pan depends on zoom.
 * Nothing is stored between calls; setPixelRect alone changes its argument.
 */
#include "video/positionmath.h"

#include <algorithm>
#include <cmath>

namespace tolv::video {

namespace {

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

// Pan that puts the box's top-left corner at `origin` with the given zoom.
double panXFor(double originX, double zoomX)
{
    return 2.0 * (originX + zoomX / 2.0 - 0.5);
}

// Pan runs upwards while y runs downwards, hence the opposite sign to panXFor: origin 0 with zoom
// 0.5 gives 0.5, a half-height box at the top.
double panYFor(double originY, double zoomY)
{
    return 2.0 * (0.5 - originY - zoomY / 2.0);
}

// Animation progress before easing.
double rawProgress(const LayerAnimation& anim, qint64 now)
{
    const double e = double(now - anim.start);
    // With start 1000, delay 200 and duration 400, now = 1300 gives (300 - 200) / 400 = 0.25.
    // Without a duration the progress jumps from 0 to 1 once the delay has passed, which also
    // avoids dividing by zero.
    if (anim.duration > 0)
        return std::clamp((e - anim.delay) / anim.duration, 0.0, 1.0);
    return e < anim.delay ? 0.0 : 1.0;
}

double easedProgress(const LayerAnimation& anim, qint64 now)
{
    return curveValue(anim.curve, rawProgress(anim, now));
}

} // namespace

VideoPosition lerp(const VideoPosition& a, const VideoPosition& b, double t)
{
    // The copy supplies every field not blended below, so those switch over at the halfway point.
    VideoPosition r = t < 0.5 ? a : b;
    r.zoomX = mix(a.zoomX, b.zoomX, t);
    r.zoomY = mix(a.zoomY, b.zoomY, t);
    r.panX = mix(a.panX, b.panX, t);
    r.panY = mix(a.panY, b.panY, t);
    r.rotateX = mix(a.rotateX, b.rotateX, t);
    r.rotateY = mix(a.rotateY, b.rotateY, t);
    r.rotateZ = mix(a.rotateZ, b.rotateZ, t);
    r.rotateOriginX = mix(a.rotateOriginX, b.rotateOriginX, t);
    r.rotateOriginY = mix(a.rotateOriginY, b.rotateOriginY, t);

    const QRectF ca = a.cropRect();
    const QRectF cb = b.cropRect();
    r.cropX1 = mix(ca.left(), cb.left(), t);
    r.cropY1 = mix(ca.top(), cb.top(), t);
    r.cropX2 = mix(ca.right(), cb.right(), t);
    r.cropY2 = mix(ca.bottom(), cb.bottom(), t);
    r.crop = true;

    // A border that is off counts as zero, so it grows from or shrinks to nothing: from off to
    // thickness 0.02, t = 0.25 gives 0.005.
    const double ta = a.border ? a.borderThickness : 0.0;
    const double tb = b.border ? b.borderThickness : 0.0;
    const double ra = a.border ? a.borderRadius : 0.0;
    const double rb = b.border ? b.borderRadius : 0.0;
    r.borderThickness = mix(ta, tb, t);
    r.borderRadius = mix(ra, rb, t);
    r.border = std::max(r.borderThickness, r.borderRadius) > 0.0;
    return r;
}

VideoPosition morph(const VideoPosition& a, const VideoPosition& b, double t, const QPointF& point)
{
    // The ends return the positions untouched, with their own crop and border switches, which lerp
    // would rewrite.
    if (t <= 0.0)
        return a;
    if (t >= 1.0)
        return b;

    // Supplies rotations, origins, border and the rest; zoom, pan and crop are replaced further
    // down.
    VideoPosition r = lerp(a, b, t);

    const QRectF boxA = a.box(), boxB = b.box();
    const QRectF va = visibleBox(a), vb = visibleBox(b);
    // Where the fixed point of the content lies in the frame at each end. It moves linearly
    // between the two, and the box origin follows from it and the current zoom.
    const QPointF anchorA(boxA.x() + a.zoomX * point.x(), boxA.y() + a.zoomY * point.y());
    const QPointF anchorB(boxB.x() + b.zoomX * point.x(), boxB.y() + b.zoomY * point.y());

    // Kept above zero because the crop edges are divided by it.
    const double zx = std::max(mix(a.zoomX, b.zoomX, t), 1e-6);
    const double zy = std::max(mix(a.zoomY, b.zoomY, t), 1e-6);

    const double left = mix(va.left(), vb.left(), t);
    const double top = mix(va.top(), vb.top(), t);
    const double right = left + mix(va.width(), vb.width(), t);
    const double bottom = top + mix(va.height(), vb.height(), t);

    double ox = mix(anchorA.x(), anchorB.x(), t) - zx * point.x();
    double oy = mix(anchorA.y(), anchorB.y(), t) - zy * point.y();
    // Keep the box over the visible window whenever it is large enough to.
    ox = std::clamp(ox, std::min(left, right - zx), std::max(left, right - zx));
    // Covering the window needs an origin between bottom - zy and top. With top 0.2, bottom 0.6
    // and zy 1 that is -0.4 to 0.2. A box smaller than the window reverses the two limits, so min
    // and max put them in the order std::clamp requires.
    oy = std::clamp(oy, std::min(top, bottom - zy), std::max(top, bottom - zy));

    r.zoomX = zx;
    r.zoomY = zy;
    r.panX = panXFor(ox, zx);
    r.panY = panYFor(oy, zy);
    r.crop = true;
    // The window's edges become fractions of the moved box, so this must come after ox and oy are
    // final.
    r.cropX1 = std::clamp((left - ox) / zx, 0.0, 1.0);
    r.cropY1 = std::clamp((top - oy) / zy, 0.0, 1.0);
    r.cropX2 = std::clamp((right - ox) / zx, 0.0, 1.0);
    r.cropY2 = std::clamp((bottom - oy) / zy, 0.0, 1.0);
    return r;
}

double bezierTiming(const QPointF& p1, const QPointF& p2, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    if (t == 0.0 || t == 1.0)
        return t;
    const auto coord = [](double u, double c1, double c2) {
        const double v = 1.0 - u;
        return 3.0 * u * v * v * c1 + 3.0 * u * u * v * c2 + u * u * u;
    };
    // Halving finds the u whose x equals t, and the result is the y there. This relies on x rising
    // with u, which holds while both control x values lie in 0..1. For EaseInOut at t = 0.5 the
    // first guess, u = 0.5, already gives x = 0.5 and so y = 0.5.
    double lo = 0.0, hi = 1.0, u = 0.5;
    for (int i = 0; i < 48; ++i) {
        u = (lo + hi) / 2.0;
        const double x = coord(u, p1.x(), p2.x());
        if (std::abs(x - t) < 1e-7)
            break;
        if (x < t)
            lo = u;
        else
            hi = u;
    }
    return coord(u, p1.y(), p2.y());
}

double curveValue(LayerCurve curve, double t)
{
    switch (curve) {
    case LayerCurve::EaseInOut:
        return bezierTiming(QPointF(0.65, 0.0), QPointF(0.35, 1.0), t);
    case LayerCurve::EaseOut:
        return bezierTiming(QPointF(0.2, 0.8), QPointF(0.2, 1.0), t);
    case LayerCurve::EaseIn:
        return bezierTiming(QPointF(0.4, 0.0), QPointF(1.0, 1.0), t);
    default:
        return std::clamp(t, 0.0, 1.0);
    }
}

LayerCurve newsEaseCurve(int kind)
{
    switch (kind) {
    case 1:
        return LayerCurve::EaseOut;
    case 2:
        return LayerCurve::EaseIn;
    case 3:
        return LayerCurve::EaseInOut;
    default:
        return LayerCurve::Linear;
    }
}

VideoPosition animatedPosition(const LayerAnimation& anim, const VideoPosition& current, qint64 now)
{
    const double e = easedProgress(anim, now);
    // A negative x in morphPoint selects the plain blend; y is not looked at.
    if (anim.morphPoint.x() < 0.0)
        return lerp(anim.from, current, e);
    return morph(anim.from, current, e, anim.morphPoint);
}

double animatedOpacity(const LayerAnimation& anim, qint64 now)
{
    // The fade always ends at full opacity, so a start of 1 or more means no fade. From 0.2 at
    // eased progress 0.5 the result is 0.6.
    if (anim.fromOpacity >= 1.0)
        return 1.0;
    const double e = easedProgress(anim, now);
    return std::clamp(anim.fromOpacity + (1.0 - anim.fromOpacity) * e, 0.0, 1.0);
}

bool animationDone(const LayerAnimation& anim, qint64 now)
{
    // Turns true at the moment rawProgress reaches 1, whatever the curve.
    return now - anim.start >= qint64(anim.delay) + anim.duration;
}

// Rotation is left out: this is the upright window. A box at x = 0.25 with zoom 0.5 and a crop
// starting at 0.2 begins at 0.35.
QRectF visibleBox(const VideoPosition& p)
{
    const QRectF box = p.box();
    const QRectF c = p.cropRect();
    return QRectF(box.x() + c.x() * p.zoomX, box.y() + c.y() * p.zoomY, c.width() * p.zoomX,
                  c.height() * p.zoomY);
}

VideoPosition scaledAboutCentre(const VideoPosition& p, double s)
{
    const QRectF box = p.box();
    const QPointF centre = visibleBox(p).center();
    // The visible centre as a fraction of the box. The crop fractions do not change, so the centre
    // stays at this fraction after scaling; the lower limit avoids dividing by a zero zoom.
    const double fx = (centre.x() - box.x()) / std::max(p.zoomX, 1e-9);
    const double fy = (centre.y() - box.y()) / std::max(p.zoomY, 1e-9);

    VideoPosition r = p;
    r.zoomX = p.zoomX * s;
    r.zoomY = p.zoomY * s;
    // With box x = 0, zoom 1, the left half visible and s = 0.5, the centre is 0.25 and fx 0.25,
    // so the new origin is 0.125 and the pan -0.25.
    r.panX = panXFor(centre.x() - fx * r.zoomX, r.zoomX);
    r.panY = panYFor(centre.y() - fy * r.zoomY, r.zoomY);
    return r;
}

QRectF pixelRect(const VideoPosition& p, double width, double height)
{
    const auto round3 = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    const QRectF box = p.box();
    return QRectF(round3(width * box.x()), round3(height * box.y()), round3(width * p.zoomX),
                  round3(height * p.zoomY));
}

void setPixelRect(VideoPosition& p, const QRectF& rect, double width, double height)
{
    // Written as a negated test so that NaN sizes are turned away too.
    if (!(width > 0.0 && height > 0.0))
        return;
    p.zoomX = rect.width() / width;
    p.zoomY = rect.height() / height;
    // The pan is worked out in single precision and then widened.
    const float w = float(width), h = float(height);
    // Same relation as panXFor, but float rounding can make the last digits differ, so compare
    // such pans with a tolerance. In a 1920 wide frame, x = 480 and width 960 give 0.5 + 0.5 - 1 =
    // 0, a centred box.
    const float px = 2.0f * float(rect.x()) / w + float(rect.width()) / w - 1.0f;
    const float py = 1.0f - float(rect.height()) / h - 2.0f * float(rect.y()) / h;
    p.panX = double(px);
    p.panY = double(py);
}

} // namespace tolv::video
