#pragma once
// The backdrop pattern textures and the world outline: "paper" (mottled
// grain), "contour" (topographic lines), "desk" (a blurred studio desk)
// computed at the device resolution a backdrop needs, the outline of the
// continents the "world" and "maplines" patterns use, and the land dots of
// the "world" pattern, which the world.dots graphic style draws too. In each
// texture t = 0 is the base colour and t = 1 the ink; the intensity is the
// backdrop's opacity. All of it depends only on the arguments.
//
// Threads: free functions over their arguments; any thread, several at once.
// The world outline is built once under thread-safe one-time initialisation
// and only read afterwards.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

class QPainter;

namespace tolv::news {

// scale: device pixels per reference unit (at least 0.1 from the backdrop painter).
QImage paperTexture(QSize size, const QColor& base, const QColor& ink, double intensity, double scale);
QImage contourTexture(QSize size, const QColor& base, const QColor& ink, double intensity, double scale);
QImage deskTexture(QSize size, const QColor& base, const QColor& ink, double intensity);

// The continents in map units: longitude + 180 across (0 .. 360), 78 -
// latitude down (0 .. 136), winding fill.
const QPainterPath& worldLandPath();

// The map box of the "world" pattern centred in rect: 0.92 of its width at
// the map's aspect, or 0.86 of its height when that is less.
QRectF worldMapBox(const QRectF& rect);
// Dots where the map box has land, on a pitch of the box width / 110 (8 to
// 18 units), in ink at the opacity (clamped to 0 .. 1); nothing else is
// drawn. The painter's state is kept.
void drawWorldLandDots(QPainter& painter, const QRectF& rect, const QColor& ink, double opacity);

// The contour line strength of a height n: 1.6 on every fifth level (the
// rounded height a multiple of 5), else 1.
double contourLevelFactor(double n);
// The size the desk scene is painted at before it is blurred and stretched.
QSize deskWorkSize(QSize size);

} // namespace tolv::news
