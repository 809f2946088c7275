/*
 * Paints in a fixed frame 1080 units high and works out the colours, glows and noise that go into
 * it. One lazily opened painter carries the scale from units to pixels; the fills, glows and
 * layers draw through it, so whoever changes its state has to save and restore it. Soft light
 * takes a detour: shapes go into a quarter-size picture, are blurred there, and are stretched back
 * over the canvas. The random numbers keep no state: they are hashes of a seed and an index or a
 * lattice corner, so equal arguments give equal pictures in whatever order they are asked for.
 */
#include "graphics/toolkit.h"

#include "graphics/blur.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace tolv::graphics {

namespace {

// A template so that linear and radial gradients share it. Positions have to lie in 0 .. 1, as Qt
// ignores a stop outside that range.
template <class Gradient> void addStops(Gradient& gradient, const QList<GradientStop>& stops)
{
    for (const GradientStop& stop : stops)
        gradient.setColorAt(stop.position, stop.colour);
}

QRectF canvasRect(const Canvas& canvas)
{
    return QRectF(0.0, 0.0, canvas.width, canvas.height);
}

// Draws a picture stretched over the whole canvas in a blending mode.
void drawStretched(Canvas& canvas, const QImage& picture, QPainter::CompositionMode mode, double opacity)
{
    QPainter& p = canvas.painter();
    // The canvas painter is shared, so the mode and opacity must not leak into the next drawing
    // step.
    p.save();
    p.setCompositionMode(mode);
    p.setOpacity(opacity);
    p.drawImage(canvasRect(canvas), picture);
    p.restore();
}

} // namespace

// --- canvas -----------------------------------------------------------------

Canvas::Canvas(QImage& picture)
    : image(picture)
    , scale(picture.height() / 1080.0)
    , width(picture.width() / (picture.height() / 1080.0))
{
}

Canvas::~Canvas() = default;

QPainter& Canvas::painter()
{
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image);
        painter_->setRenderHint(QPainter::Antialiasing);
        painter_->setRenderHint(QPainter::SmoothPixmapTransform);
        painter_->scale(scale, scale);
    }
    return *painter_;
}

void Canvas::end()
{
    // Destroying the painter ends it. Any transform, clip or mode set on it is lost, and the next
    // painter() starts afresh with the hints and scale above.
    painter_.reset();
}

// --- fills and colours --------------------------------------------------------

void fillVertical(Canvas& canvas, const QList<GradientStop>& stops)
{
    QLinearGradient gradient(0.0, 0.0, 0.0, 1080.0);
    addStops(gradient, stops);
    canvas.painter().fillRect(canvasRect(canvas), gradient);
}

void fillLinear(Canvas& canvas, const QList<GradientStop>& stops, double x1, double y1, double x2, double y2)
{
    QLinearGradient gradient(x1, y1, x2, y2);
    addStops(gradient, stops);
    canvas.painter().fillRect(canvasRect(canvas), gradient);
}

void fillRadial(Canvas& canvas, const QList<GradientStop>& stops, double cx, double cy, double radius)
{
    QRadialGradient gradient(cx, cy, radius);
    addStops(gradient, stops);
    canvas.painter().fillRect(canvasRect(canvas), gradient);
}

void fillShade(Canvas& canvas, double top, double bottom, double from, double to)
{
    // The gradient ends on the band's own edges, so from and to are reached exactly at top and
    // bottom.
    QLinearGradient gradient(0.0, top, 0.0, bottom);
    gradient.setColorAt(0.0, withAlpha(kBlack, from));
    gradient.setColorAt(1.0, withAlpha(kBlack, to));
    canvas.painter().fillRect(QRectF(0.0, top, canvas.width, bottom - top), gradient);
}

QColor mixColour(const QColor& a, const QColor& b, double t)
{
    const double k = clamp01(t);
    const auto lerp = [k](float from, float to) { return from + (to - from) * k; };
    return QColor::fromRgbF(float(lerp(a.redF(), b.redF())), float(lerp(a.greenF(), b.greenF())),
                            float(lerp(a.blueF(), b.blueF())), float(lerp(a.alphaF(), b.alphaF())));
}

QColor withAlpha(const QColor& colour, double alpha)
{
    QColor result = colour;
    result.setAlphaF(float(clamp01(alpha)));
    return result;
}

Hsl hslOf(const QColor& colour)
{
    const QColor hsl = colour.toHsl();
    // Qt reports a negative hue for a colour without one; it is folded to 0 here so that callers
    // can calculate with it.
    const bool grey = hsl.hslHueF() < 0.0f;
    return Hsl{grey ? 0.0 : double(hsl.hslHueF()), grey ? 0.0 : clamp01(hsl.hslSaturationF()),
               clamp01(hsl.lightnessF())};
}

QColor hslColour(double hue, double saturation, double lightness)
{
    // Subtracting the floor wraps both ways: 1.25 gives 0.25 and -0.25 gives 0.75. A tiny negative
    // hue can round to exactly 1.0, which the next line turns into 0.
    const double wrapped = hue - std::floor(hue);
    return QColor::fromHslF(float(wrapped < 1.0 ? wrapped : 0.0), float(clamp01(saturation)), float(clamp01(lightness)),
                            1.0f);
}

QColor toneOf(const QColor& colour, double minLightness, double maxLightness)
{
    const Hsl hsl = hslOf(colour);
    // A grey stays grey, because its saturation is 0. minLightness must not exceed maxLightness, a
    // precondition of std::clamp.
    return hslColour(hsl.hue, hsl.saturation, std::clamp(hsl.lightness, minLightness, maxLightness));
}

QColor turnHue(const QColor& colour, double turn)
{
    // Asked of the colour itself, since hslOf gives a grey hue 0, the same as red.
    if (colour.toHsl().hslHueF() < 0.0f)
        return colour;
    const Hsl hsl = hslOf(colour);
    return hslColour(hsl.hue + turn, hsl.saturation, hsl.lightness);
}

// --- pixels -------------------------------------------------------------------

quint32 premultipliedPixel(const QColor& colour, quint32 alpha)
{
    // Integer form of x * alpha / 255, rounded. For x = 255 and alpha = 128, v is 32640, and
    // (32640 + 127 + 128) >> 8 is 128; full colour at full alpha stays 255.
    const auto premultiplied = [alpha](int x) {
        const quint32 v = quint32(x) * alpha;
        return (v + (v >> 8) + 0x80) >> 8;
    };
    return (alpha << 24) | (premultiplied(colour.red()) << 16) | (premultiplied(colour.green()) << 8)
        | premultiplied(colour.blue());
}

QSize sixthSize(QSize picture)
{
    return QSize(std::max(1, int(std::lround(picture.width() / 6.0))),
                 std::max(1, int(std::lround(picture.height() / 6.0))));
}

int widthCount(double w, int full, int narrow)
{
    const double share = w / 1920.0;
    // With full = 40, a width of 960 gives 20, 1920 gives 40, and 3840 or more gives 80; 607.5 is
    // a share of about 0.32 and takes narrow.
    return share < 0.4 ? narrow : int(full * std::min(share, 2.0));
}

// --- glows and vignette --------------------------------------------------------

double glowStopAlpha(double strength, double t)
{
    // A bell curve times a factor that reaches 0 at t = 1. The bell alone would still leave about
    // 1.5 percent there and show a rim. At t = 0.5 the result is about 0.26 of the strength.
    return strength * std::exp(-4.2 * t * t) * (1.0 - t * t);
}

void drawGlow(Canvas& canvas, const QColor& colour, bool additive, double cx, double cy, double rx, double ry,
              double strength)
{
    // This also keeps the division by rx below from meeting zero.
    if (rx <= 0.0 || ry <= 0.0 || strength <= 0.0)
        return;
    QRadialGradient gradient(cx, cy, rx);
    // Nine stops approximate the curve. withAlpha clamps them, so a strength above 1 gives a flat,
    // fully opaque core.
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        gradient.setColorAt(t, withAlpha(colour, glowStopAlpha(strength, t)));
    }
    QBrush brush(gradient);
    // Squeezes the circular gradient into the ellipse about its centre; the last translate applies
    // first. With rx = 200 and ry = 50 the factor is 0.25, so the fade ends 50 units above and
    // below the centre.
    brush.setTransform(QTransform().translate(cx, cy).scale(1.0, ry / rx).translate(-cx, -cy));
    QPainter& p = canvas.painter();
    p.save();
    if (additive)
        p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawEllipse(QRectF(cx - rx, cy - ry, 2.0 * rx, 2.0 * ry));
    p.restore();
}

void drawVignette(Canvas& canvas, double strength)
{
    const QPointF centre(canvas.width / 2.0, 540.0);
    // Taking the radius from the width puts the middle of the left and right edges at 0.5 / 0.62,
    // about 0.81 of the gradient, at any width. The corners of a 1920-unit canvas lie at about
    // 1.09, past the last stop, and so get the full strength.
    const double radius = 0.62 * canvas.width;
    QRadialGradient gradient(centre, radius);
    const QColor black(Qt::black);
    gradient.setColorAt(0.0, withAlpha(black, 0.0));
    gradient.setColorAt(0.5, withAlpha(black, 0.0));
    gradient.setColorAt(0.78, withAlpha(black, 0.42 * strength));
    gradient.setColorAt(1.0, withAlpha(black, strength));
    QBrush brush(gradient);
    brush.setTransform(QTransform()
                           .translate(centre.x(), centre.y())
                           .scale(1.0, (0.68 * 1080.0) / radius)
                           .translate(-centre.x(), -centre.y()));
    canvas.painter().fillRect(canvasRect(canvas), brush);
}

void drawGlowPaths(Canvas& canvas, const QList<QPainterPath>& paths, const QList<double>& strengths,
                   const QColor& colour, double width)
{
    const auto strengthOf = [&strengths](qsizetype i) { return i < strengths.size() ? strengths[i] : 1.0; };
    const auto pen = [&colour](double alpha, double penWidth) {
        QPen result(withAlpha(colour, alpha), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
        return result;
    };

    QImage glow(quarterSize(canvas), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and plus blending would add to them.
    glow.fill(Qt::transparent);
    {
        // The inner block ends this painter before the blur works on the same picture.
        QPainter g(&glow);
        g.setRenderHint(QPainter::Antialiasing);
        // Separate factors across and down, because quarterSize rounds up and the picture is later
        // stretched over exactly the canvas.
        g.scale(glow.width() / canvas.width, glow.height() / canvas.height);
        g.setCompositionMode(QPainter::CompositionMode_Plus);
        g.setBrush(Qt::NoBrush);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            g.setPen(pen(0.55 * strengthOf(i), 4.0 * width));
            g.drawPath(paths[i]);
        }
    }
    // The blur radius goes from canvas units to pixels of the small picture: width 2 on a glow 270
    // pixels high gives 14 * 0.25 = 3.5.
    news::blurImage(glow, 7.0 * width * glow.height() / canvas.height);
    drawStretched(canvas, glow, QPainter::CompositionMode_Plus, 1.0);

    QPainter& p = canvas.painter();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setBrush(Qt::NoBrush);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        p.setPen(pen(0.9 * strengthOf(i), width));
        p.drawPath(paths[i]);
    }
    p.restore();
}

void drawGlowPath(Canvas& canvas, const QPainterPath& path, const QColor& colour, double width, double strength)
{
    drawGlowPaths(canvas, {path}, {strength}, colour, width);
}

// --- seeded numbers -------------------------------------------------------------

double unitRandom(quint32 h)
{
    // Folds the upper half of the hash onto the lower and keeps 24 bits; dividing by the largest
    // 24-bit value makes both 0 and 1 reachable.
    return double(((h >> 16) ^ h) & 0xFFFFFFu) / 16777215.0;
}

double styleRandom(quint32 seed, quint32 n)
{
    return unitRandom(styleHash(seed, n, 7u * n + 3u));
}

double latticeValue(quint32 seed, qint32 i, qint32 j)
{
    // Negative corners wrap to large unsigned values, which is well defined, so the lattice
    // continues left of and above the origin.
    const quint32 h = styleHash(seed, quint32(i), quint32(j));
    return double(((h >> 16) ^ h) & 0xFFFFu) / 65535.0;
}

namespace {

double smoothFraction(double f)
{
    // The slope is 0 at both ends, so neighbouring cells meet without a crease. A fraction of 0.25
    // becomes 0.15625.
    return f * f * (3.0 - 2.0 * f);
}

// The corners come in the order upper left, upper right, lower left, lower right; sx and sy are
// already smoothed.
double blendCorners(const double (&v)[4], double sx, double sy)
{
    const auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
    return lerp(lerp(v[0], v[1], sx), lerp(v[2], v[3], sx), sy);
}

} // namespace

double valueNoise(double x, double y, double cell, quint32 seed)
{
    const double gx = x / cell;
    const double gy = y / cell;
    // Floor, not truncation, keeps cells equally wide across zero: x = -3 with cell 10 lies in
    // cell -1 at fraction 0.7. The cell size must not be 0.
    const double fX = std::floor(gx);
    const double fY = std::floor(gy);
    const qint32 X = qint32(fX);
    const qint32 Y = qint32(fY);
    const double v[4] = {latticeValue(seed, X, Y), latticeValue(seed, X + 1, Y), latticeValue(seed, X, Y + 1),
                         latticeValue(seed, X + 1, Y + 1)};
    return blendCorners(v, smoothFraction(gx - fX), smoothFraction(gy - fY));
}

ValueNoiseRow::ValueNoiseRow(double y, double cell, quint32 seed)
    : cell_(cell)
    , seed_(seed)
{
    const double gy = y / cell;
    const double fY = std::floor(gy);
    row_ = qint32(fY);
    sy_ = smoothFraction(gy - fY);
}

// Cheapest when x ascends in steps shorter than a cell: staying in a cell needs no lookup, the
// next cell needs two, and any other jump fetches four. The call updates the cached corners, so
// one object must not be used by several threads at once.
double ValueNoiseRow::operator()(double x)
{
    const double gx = x / cell_;
    const double fX = std::floor(gx);
    const qint32 X = qint32(fX);
    if (cached_ && X == column_ + 1) {
        // The next cell along the row shares its left corners.
        column_ = X;
        corners_[0] = corners_[1];
        corners_[2] = corners_[3];
        corners_[1] = latticeValue(seed_, X + 1, row_);
        corners_[3] = latticeValue(seed_, X + 1, row_ + 1);
    } else if (!cached_ || X != column_) {
        column_ = X;
        cached_ = true;
        corners_[0] = latticeValue(seed_, X, row_);
        corners_[1] = latticeValue(seed_, X + 1, row_);
        corners_[2] = latticeValue(seed_, X, row_ + 1);
        corners_[3] = latticeValue(seed_, X + 1, row_ + 1);
    }
    return blendCorners(corners_, smoothFraction(gx - fX), sy_);
}

ValueNoiseColumns::ValueNoiseColumns(const std::vector<double>& xs, double cell, quint32 seed)
    : cell_(cell)
    , seed_(seed)
{
    fractions_.reserve(xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        const double gx = xs[i] / cell;
        const double fX = std::floor(gx);
        const qint32 X = qint32(fX);
        // A new run starts when the cell changes; from and to are half open. With cell 10,
        // positions 2, 7 and 12 give cell 0 for indices 0 to 2 and cell 1 for 2 to 3.
        if (runs_.empty() || runs_.back().X != X)
            runs_.push_back(Run{X, i, i});
        runs_.back().to = i + 1;
        fractions_.push_back(smoothFraction(gx - fX));
    }
}

// Adds to sums without clearing it, so several noises can be stacked; the caller sets the start
// values and provides one entry per x position.
void ValueNoiseColumns::addRow(double y, double weight, double* sums) const
{
    const double gy = y / cell_;
    const double fY = std::floor(gy);
    const qint32 Y = qint32(fY);
    const double sy = smoothFraction(gy - fY);
    for (const Run& run : runs_) {
        // blendCorners term by term, with the corner differences taken once.
        const double a = latticeValue(seed_, run.X, Y);
        const double b = latticeValue(seed_, run.X + 1, Y);
        const double c = latticeValue(seed_, run.X, Y + 1);
        const double d = latticeValue(seed_, run.X + 1, Y + 1);
        const double top = b - a;
        const double bottom = d - c;
        for (size_t i = run.from; i < run.to; ++i) {
            const double upper = a + top * fractions_[i];
            const double lower = c + bottom * fractions_[i];
            sums[i] += weight * (upper + (lower - upper) * sy);
        }
    }
}

// --- quarter layers -------------------------------------------------------------

QSize quarterSize(const Canvas& canvas)
{
    return QSize(std::max(1, (canvas.image.width() + 3) / 4), std::max(1, (canvas.image.height() + 3) / 4));
}

// image_ is declared before painter_, so the painter is destroyed first and never outlives the
// picture it draws on. Keep that order.
QuarterLayer::QuarterLayer(const Canvas& canvas, Mode mode)
    : image_(quarterSize(canvas), QImage::Format_ARGB32_Premultiplied)
    , canvasWidth_(canvas.width)
    , canvasHeight_(canvas.height)
{
    image_.fill(Qt::transparent);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.scale(image_.width() / canvasWidth_, image_.height() / canvasHeight_);
    if (mode == Additive)
        painter_.setCompositionMode(QPainter::CompositionMode_Plus);
}

// Drawing into the layer has to be finished by now, since the painter is not reopened. The check
// lets the layer be blurred again.
void QuarterLayer::blur(double r)
{
    if (painter_.isActive())
        painter_.end();
    news::blurImage(image_, r * image_.height() / canvasHeight_);
}

void QuarterLayer::addTo(Canvas& canvas, double opacity)
{
    drawOnto(canvas, QPainter::CompositionMode_Plus, opacity);
}

void QuarterLayer::layOver(Canvas& canvas, double opacity)
{
    drawOnto(canvas, QPainter::CompositionMode_SourceOver, opacity);
}

// The layer's picture is left as it is, so it can be laid down more than once.
void QuarterLayer::drawOnto(Canvas& canvas, QPainter::CompositionMode mode, double opacity)
{
    if (painter_.isActive())
        painter_.end();
    drawStretched(canvas, image_, mode, opacity);
}

} // namespace tolv::graphics
