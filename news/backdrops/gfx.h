#pragma once
// The news layer toolkit (tolv::news::gfx): what every news renderer stands
// on. Expensive pieces of a frame (a card, a line of text, a bar, a shadow)
// are baked once into a Layer at device resolution and composed every frame
// with cheap moves, fades and scales into an output frame of the renderer's
// tolv::FramePool (video/framepool.h); crossFade blends two whole frames;
// drawSoftShadow, mix and withAlpha are the shared colour and shadow steps,
// and drawBackdrop the default two-plane backdrop.
// Coordinates are the caller's reference units (the 1920x1080 frame of the
// news renderers), mapped to device pixels by a transform the caller gives.
//
// Threads: free functions keeping no state; any thread, several at once.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include <functional>

class QPainter;

namespace tolv::news::gfx {

// One pre-rendered piece of a frame: premultiplied ARGB32, transparent where
// nothing was painted; origin is the image's top-left pixel in the device
// coordinates of the frame it was baked for. A null image is an empty layer.
struct Layer {
    QImage image;
    QPoint origin;
};

// Antialiasing, text antialiasing and smooth pixmap transformation.
void prepare(QPainter& painter);

// The rectangle (reference units) baked through transform into a layer of
// its aligned device rectangle grown by margin on every side; paint draws
// in reference units as on the full frame. Empty when the grown rectangle
// has no area (paint is not called then).
Layer bake(const QTransform& transform, const QRectF& rect, const std::function<void(QPainter&)>& paint,
           int margin);

// The layer at offset + origin (device pixels), at min(opacity, 1), scaled
// about its centre unless scale is within 0.0001 of 1. Nothing for an empty
// layer or an opacity of 0.001 or less. Leaves the painter's opacity at 1.
void drawLayer(QPainter& painter, const Layer& layer, QPointF offset, double opacity, double scale);
// The part of the layer inside clip (device pixels, the space of its
// origin), unscaled at offset. Leaves the painter's opacity at 1.
void drawLayerPart(QPainter& painter, const Layer& layer, const QRect& clip, QPointF offset, double opacity);

// The cross-fade of from into to at progress t (0..1) into into: the same
// pixels as QPainter's raster engine gives for from drawn at opacity 1 - t
// onto a transparent frame and to drawn over it at opacity t with
// CompositionMode_Plus, made in one pass with no thread hand-over instead
// of a clear and two blends, when the three images are premultiplied ARGB32
// of one size (painted that way otherwise).
void crossFade(QImage& into, const QImage& from, const QImage& to, double t);
// The same cross-fade painted by QPainter as said above, for any formats.
void paintCrossFade(QImage& into, const QImage& from, const QImage& to, double t);
// One row of count pixels of it; wide uses the 256-bit vector unit where the
// processor has one (tests compare both ways).
void crossFadeRow(quint32* into, const quint32* from, const quint32* to, int count, double t, bool wide);

// A blurred black rounded rectangle below rect (moved down by offset,
// spread 1.6 x blur), drawn through a quarter-resolution mask.
void drawSoftShadow(QPainter& painter, const QRectF& rect, double radius, double offset, double blur,
                    double opacity);

// a + (b - a) x t on each channel with t clamped to 0..1.
QColor mix(const QColor& a, const QColor& b, double t);
// The colour with its alpha fraction set to alpha clamped to 0..1.
QColor withAlpha(const QColor& colour, double alpha);

// The default news backdrop in 1920x1080 reference units: base, two slanted
// planes of accent (alpha 0.28 and 0.32) and a faint white gradient.
void drawBackdrop(QPainter& painter, const QColor& base, const QColor& accent);

} // namespace tolv::news::gfx
