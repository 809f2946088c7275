#pragma once
// The painter toolkit of the graphic styles: the canvas a style paints on
// (canvas units of a 1080-unit-high frame whose width follows the picture),
// the six palette colours, gradient fills, glows, the vignette, glowing
// strokes, quarter-resolution layers, colour mixing, the seeded hash every
// pseudo-random placement comes from, value noise, and the store of
// geometry a style keeps between renders.
//
// Threads: free functions over their arguments; any thread, several at once.
// A canvas and its painter belong to one render call on one thread. A Kept
// store may be asked from any thread at once.

#include <QList>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace tolv::graphics {

// The painting surface handed to a style painter.
class Canvas {
public:
    // The picture must outlive the canvas.
    explicit Canvas(QImage& picture);
    ~Canvas();

    QImage& image;
    double scale; // pixel height / 1080
    double width; // pixel width / scale: 1920 for 16:9, 607.5 for 1080x1920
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

// Opaque white and black, as the painters use them.
inline const QColor kWhite{Qt::white};
inline const QColor kBlack{Qt::black};

// The colours a style paints with.
struct StylePalette {
    QColor primary;
    QColor secondary;
    QColor primaryDark; // lightness at most 0.10
    QColor primaryMid; // lightness 0.24 .. 0.46
    QColor secondaryDark; // lightness at most 0.12
    QColor secondaryMid; // lightness 0.26 .. 0.42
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

// Darkens the band from y top to y bottom across the canvas: black at alpha
// from at the top to alpha to at the bottom, in the painter's current state.
void fillShade(Canvas& canvas, double top, double bottom, double from, double to);

// a + (b - a) * t per red, green, blue and alpha, t clamped to 0 .. 1.
QColor mixColour(const QColor& a, const QColor& b, double t);
// The colour with its alpha replaced by alpha (clamped to 0 .. 1).
QColor withAlpha(const QColor& colour, double alpha);
inline double clamp01(double v)
{
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}
// t²(3 - 2t), for t from 0 to 1.
inline double smoothstep(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

// A colour's HSL hue, saturation and lightness (0 to 1); a grey (no hue)
// has hue 0 and saturation 0.
struct Hsl {
    double hue;
    double saturation;
    double lightness;
};
Hsl hslOf(const QColor& colour);
// The opaque colour HSL(hue, saturation, lightness), saturation and
// lightness clamped to 0 .. 1 and the hue wrapped into 0 .. 1.
QColor hslColour(double hue, double saturation, double lightness);
// The colour's hue and saturation at its lightness clamped to min .. max,
// opaque.
QColor toneOf(const QColor& colour, double minLightness, double maxLightness);
// The colour with its hue turned by turn (a fraction of the circle),
// saturation and lightness kept, opaque; a grey comes back unchanged.
QColor turnHue(const QColor& colour, double turn);

// --- pixels written directly, with no painter open -------------------------

// One 8-bit channel: round(clamp(v, 0, 1) * 255), halves away from zero.
inline quint32 pixelChannel(double v)
{
    return quint32(clamp01(v) * 255.0 + 0.5);
}
// The opaque ARGB32 pixel of three channel fractions.
inline quint32 opaquePixel(double red, double green, double blue)
{
    return 0xFF000000u | (pixelChannel(red) << 16) | (pixelChannel(green) << 8) | pixelChannel(blue);
}
// The premultiplied ARGB32 pixel of a colour's red, green and blue at an
// 8-bit alpha, each channel c as (v + (v >> 8) + 0x80) >> 8 with v = c * alpha.
quint32 premultipliedPixel(const QColor& colour, quint32 alpha);
// The size of a picture a sixth of another's each way (rounded, at least 1x1).
QSize sixthSize(QSize picture);

// A pass over every pixel of the canvas picture with no painter open: ends
// the canvas painter, then for each row asks rowShader(py) for a shader of
// that row and writes pixel x of the row as shade(x, px); px and py are the
// pixel's centre in canvas units ((x + 0.5) / scale, (y + 0.5) / scale). The
// next drawing step opens a new painter.
template <class RowShader> void writePixels(Canvas& canvas, RowShader&& rowShader);

// A count that follows the canvas width: narrow when w / 1920 < 0.4, else
// the integer part of full * min(w / 1920, 2).
int widthCount(double w, int full, int narrow);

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
constexpr quint32 styleHash(quint32 seed, quint32 a, quint32 b)
{
    quint32 h = (seed * 0xCB1AB31Fu) ^ (a * 0x8DA6B343u) ^ (b * 0xD8163841u);
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    h *= 0x27D4EB2Du;
    return h;
}
// A hash mapped to 0 .. 1.
double unitRandom(quint32 h);
// The n-th number of a painter's pseudo-random sequence, 0 .. 1.
double styleRandom(quint32 seed, quint32 n);
// Smooth value noise from 0 to 1 over a lattice of the given cell size.
double valueNoise(double x, double y, double cell, quint32 seed);
// The noise's value at the lattice corner (i, j): the 16-bit unit value
// (((h >> 16) XOR h) AND 0xFFFF) / 65535 of h = styleHash(seed, i, j).
double latticeValue(quint32 seed, qint32 i, qint32 j);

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
    double corners_[4] = {}; // (X, Y), (X + 1, Y), (X, Y + 1), (X + 1, Y + 1)
};

// valueNoise at a fixed, ascending list of x positions, row by row, value
// for value the same: what depends on x is worked out once, and a row looks
// each lattice corner up once.
class ValueNoiseColumns {
public:
    ValueNoiseColumns(const std::vector<double>& xs, double cell, quint32 seed);
    // sums[i] += weight * valueNoise(xs[i], y, cell, seed) for every column i.
    void addRow(double y, double weight, double* sums) const;

private:
    // The columns that share one lattice cell.
    struct Run {
        qint32 X;
        size_t from, to;
    };
    double cell_;
    quint32 seed_;
    std::vector<double> fractions_; // the smoothed fraction across the cell
    std::vector<Run> runs_;
};

// An off-screen picture at a quarter of the canvas picture's resolution each
// way, transparent, with a painter of its own (antialiased) that draws in
// canvas units. Blurred and added back over the whole canvas.
class QuarterLayer {
public:
    enum Mode { Normal, Additive };
    // An additive layer's painter draws with plus blending.
    explicit QuarterLayer(const Canvas& canvas, Mode mode = Normal);
    QPainter& painter() { return painter_; }
    // Ends the layer's painter and blurs it by r canvas units.
    void blur(double r);
    // Ends the painter if still open and adds the layer, stretched over the
    // canvas, with plus blending at the opacity.
    void addTo(Canvas& canvas, double opacity = 1.0);
    // The same with normal (source over) blending.
    void layOver(Canvas& canvas, double opacity = 1.0);
    const QImage& image() const { return image_; }

private:
    void drawOnto(Canvas& canvas, QPainter::CompositionMode mode, double opacity);

    QImage image_;
    QPainter painter_;
    double canvasWidth_;
    double canvasHeight_;
};

// The size of a picture a quarter of the canvas picture's each way (at least 1x1).
QSize quarterSize(const Canvas& canvas);

template <class RowShader> void writePixels(Canvas& canvas, RowShader&& rowShader)
{
    canvas.end();
    QImage& picture = canvas.image;
    const double scale = canvas.scale;
    for (int y = 0; y < picture.height(); ++y) {
        auto shade = rowShader((y + 0.5) / scale);
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = shade(x, (x + 0.5) / scale);
    }
}

// What a style computes from the canvas alone (its cells, its lines, its
// stroke outlines), kept for the last few keys painted (a live picture, its
// placeholder, the pickers' swatches): the value for key, made by make(key)
// when none is kept. Declare one as a function's static made with new and
// never deleted, as a render on a pool thread may still ask while static
// objects go at exit. Key needs ==.
template <class Key, class Value> class Kept {
public:
    explicit Kept(std::size_t count) : count_(count) {}

    template <class Make> std::shared_ptr<const Value> get(const Key& key, Make make)
    {
        {
            const QMutexLocker lock(&mutex_);
            for (std::size_t i = 0; i < kept_.size(); ++i) {
                if (kept_[i].first == key) {
                    // Most recently used last.
                    std::rotate(kept_.begin() + std::ptrdiff_t(i), kept_.begin() + std::ptrdiff_t(i) + 1, kept_.end());
                    return kept_.back().second;
                }
            }
        }
        // Made outside the lock; two threads may make one key's value at once.
        std::shared_ptr<const Value> value = make(key);
        const QMutexLocker lock(&mutex_);
        kept_.emplace_back(key, value);
        while (kept_.size() > count_)
            kept_.erase(kept_.begin());
        return value;
    }

private:
    QMutex mutex_;
    std::size_t count_;
    std::vector<std::pair<Key, std::shared_ptr<const Value>>> kept_;
};

} // namespace tolv::graphics
