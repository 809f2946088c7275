#pragma once
// The painter toolkit of the graphic styles: the canvas a style paints on
// (canvas units of a 1080-unit-high frame whose width follows the picture),
// the six palette colours, gradient fills, glows, the vignette, glowing
// strokes, quarter-resolution layers, colour mixing, the seeded hash every
// pseudo-random placement comes from, and value noise.
//
// Threads: free functions over their arguments; any thread, several at once.
// A canvas and its painter belong to one render call on one thread.

#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <memory>

namespace tolv::graphics {

// The painting surface handed to a style painter.
class Canvas {
public:
    // The picture must outlive the canvas.
    explicit Canvas(QImage& picture);
    ~Canvas();

    QImage& image;
    double scale;        // pixel height / 1080
    double width;        // pixel width / scale: 1920 for 16:9, 607.5 for 1080x1920
    double height = 1080.0;

    // The canvas painter, scaled to canvas units with antialiasing and
    // smooth picture transformation; opened on the first call and again
    // after end(). Every call while it is open returns the same painter in
    // whatever state its last user left it.
    QPainter& painter();
    // Ends the painter (a painter that writes pixels itself calls it first).
    void end();

private:
    std::unique_ptr<QPainter> painter_;
};

// The colours a style paints with.
struct StylePalette {
    QColor primary;
    QColor secondary;
    QColor primaryDark;    // lightness at most 0.10
    QColor primaryMid;     // lightness 0.24 .. 0.46
    QColor secondaryDark;  // lightness at most 0.12
    QColor secondaryMid;   // lightness 0.26 .. 0.42
};

using StylePainter = void (*)(Canvas&, const StylePalette&);

struct GradientStop {
    double position;
    QColor colour;
};

// The whole canvas rectangle filled, in the painter's current state.
void fillVertical(Canvas& canvas, const QList<GradientStop>& stops);
void fillLinear(Canvas& canvas, const QList<GradientStop>& stops, double x1, double y1, double x2, double y2);
void fillRadial(Canvas& canvas, const QList<GradientStop>& stops, double cx, double cy, double radius);

// a + (b - a) * t per red, green, blue and alpha, t clamped to 0 .. 1.
QColor mixColour(const QColor& a, const QColor& b, double t);
// The colour with its alpha replaced by alpha (clamped to 0 .. 1).
QColor withAlpha(const QColor& colour, double alpha);
inline double clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// A soft elliptical glow that fades to nothing at its edge; added (plus
// blending) or blended normally. Nothing for a radius or strength <= 0.
void drawGlow(Canvas& canvas, const QColor& colour, bool additive, double cx, double cy, double rx, double ry,
              double strength);
// The alpha of the glow's stop at t (0 .. 1) before clamping.
double glowStopAlpha(double strength, double t);
// Darkens the edges of the whole canvas by strength at the corners.
void drawVignette(Canvas& canvas, double strength);
// Glowing strokes: a quarter-resolution blurred halo under sharp lines, both
// added. A strength missing from the list counts as 1.
void drawGlowPaths(Canvas& canvas, const QList<QPainterPath>& paths, const QList<double>& strengths,
                   const QColor& colour, double width);
void drawGlowPath(Canvas& canvas, const QPainterPath& path, const QColor& colour, double width, double strength);

// The 32-bit hash of every seeded placement and of the dither.
quint32 styleHash(quint32 seed, quint32 a, quint32 b);
// A hash mapped to 0 .. 1.
double unitRandom(quint32 h);
// The n-th number of a painter's pseudo-random sequence, 0 .. 1.
double styleRandom(quint32 seed, quint32 n);
// Smooth value noise from 0 to 1 over a lattice of the given cell size.
double valueNoise(double x, double y, double cell, quint32 seed);

// valueNoise along one row (a fixed y), value for value the same, with the
// lattice looked up once per cell instead of once per point.
class ValueNoiseRow {
public:
    ValueNoiseRow(double y, double cell, quint32 seed);
    double operator()(double x);

private:
    double cell_;
    quint32 seed_;
    qint32 row_;
    double sy_;
    qint32 column_ = 0;
    bool cached_ = false;
    double corners_[4] = {};  // (X, Y), (X + 1, Y), (X, Y + 1), (X + 1, Y + 1)
};

// An off-screen picture at a quarter of the canvas picture's resolution each
// way, transparent, with a painter of its own (antialiased) that draws in
// canvas units. Blurred and added back over the whole canvas.
class QuarterLayer {
public:
    explicit QuarterLayer(const Canvas& canvas);
    QPainter& painter() { return painter_; }
    // Ends the layer's painter and blurs it by r canvas units.
    void blur(double r);
    // Ends the painter if still open and adds the layer, stretched over the
    // canvas, with plus blending.
    void addTo(Canvas& canvas);
    const QImage& image() const { return image_; }

private:
    QImage image_;
    QPainter painter_;
    double canvasWidth_;
    double canvasHeight_;
};

// The size of a picture a quarter of the canvas picture's each way (at least 1x1).
QSize quarterSize(const Canvas& canvas);

} // namespace tolv::graphics
