/*
 * Fits a forced-aspect picture into a frame, and turns a position into a source rectangle and four
 * homogeneous corners. The corners are worked out in units of frame height, so turning them does
 * not skew the picture; each passes through the source turn, the box scaling, the pivot and three
 * rotations before its x returns to frame widths. Neither function keeps state between calls.
 */
#include "video/placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tolv::video {

QRectF aspectBox(int mode, double aspect)
{
    if (mode <= 0 || aspect <= 0.0)
        return QRectF(0.0, 0.0, 1.0, 1.0);
    // Above 1 the width is the limit, otherwise the height. A 4:3 picture in a 16:9 frame gives r
    // = 0.75, hence x = 0.125 and width 0.75.
    const double r = (mode == 1 ? 4.0 / 3.0 : 16.0 / 9.0) / aspect;
    if (r > 1.0)
        return QRectF(0.0, (1.0 - 1.0 / r) / 2.0, 1.0, 1.0 / r);
    return QRectF((1.0 - r) / 2.0, 0.0, r, 1.0);
}

PlacedQuad place(const VideoPosition& position, double aspect, bool rotateSource,
                 const QRectF& source, const QRectF& frame)
{
    constexpr double kDeg = std::numbers::pi / 180.0;
    const double k = aspect;

    PlacedQuad out;
    const QRectF c = position.cropRect();
    out.source = QRectF(source.x() + c.x() * source.width(), source.y() + c.y() * source.height(),
                        c.width() * source.width(), c.height() * source.height());

    // Quarter turn of the source; a turned picture is shrunk to fit the frame.
    double cs = 1.0, sn = 0.0, m = 1.0;
    if (rotateSource) {
        int r = position.sourceRotation % 360;
        if (r < 0)
            r += 360;
        cs = std::cos(r * kDeg);
        sn = std::sin(r * kDeg);
        // After a quarter turn the long side stands upright: at 16:9, m = 0.5625 brings its 1.778
        // heights back to 1.
        if (r == 90 || r == 270)
            m = std::min(k, 1.0 / k);
    }

    const QRectF b = position.box();
    const double centreX = b.x() + b.width() / 2.0;
    const double centreY = b.y() + b.height() / 2.0;
    // Camera distance, about 1.207 frame heights, at which one frame height fills a 45 degree
    // view.
    const double f = 0.5 / std::tan(22.5 * kDeg);

    // Pivot offset from the box centre; x in frame heights.
    const double ox = -0.5 * b.width() * k * position.rotateOriginX;
    const double oy = 0.5 * b.height() * position.rotateOriginY;

    const double az = -position.rotateZ * kDeg;
    const double ay = position.rotateY * kDeg;
    const double ax = -position.rotateX * kDeg;

    const std::array<QPointF, 4> uv{QPointF(c.left(), c.top()), QPointF(c.right(), c.top()),
                                    QPointF(c.right(), c.bottom()), QPointF(c.left(), c.bottom())};
    for (int i = 0; i < 4; ++i) {
        const double p = k * (frame.x() + uv[i].x() * frame.width() - 0.5);
        const double q = frame.y() + uv[i].y() * frame.height() - 0.5;
        const double pt = m * (p * cs - q * sn);
        const double qt = m * (p * sn + q * cs);
        // Measured from the pivot for the rotations, which run in the order Z, Y, X; ox and oy are
        // added back afterwards.
        const double X = b.width() * pt - ox;
        const double Y = b.height() * qt - oy;
        const double X1 = X * std::cos(az) - Y * std::sin(az);
        const double Y1 = X * std::sin(az) + Y * std::cos(az);
        const double X2 = X1 * std::cos(ay);
        const double Z2 = -X1 * std::sin(ay);
        const double Z3 = Y1 * std::sin(ax) + Z2 * std::cos(ax);
        const double Y3 = Y1 * std::cos(ax) - Z2 * std::sin(ax);
        // Depth away from the camera raises w and shrinks the picture towards the box centre. The
        // floor keeps the later division by w away from zero and negative values.
        const double w = std::max((f + Z3) / f, 0.05);
        out.corners[i] = QVector3D(float(w * centreX + (ox + X2) / k),
                                   float(w * centreY + (oy + Y3)), float(w));
    }
    return out;
}

} // namespace tolv::video
