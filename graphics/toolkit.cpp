#include "graphics/toolkit.h"

#include "graphics/blur.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace tolv::graphics {

namespace {

template <class Gradient>
void addStops(Gradient& gradient, const QList<GradientStop>& stops)
{
    for (const GradientStop& stop : stops)
        gradient.setColorAt(stop.position, stop.colour);
}

QRectF canvasRect(const Canvas& canvas) { return QRectF(0.0, 0.0, canvas.width, canvas.height); }

// Adds a picture stretched over the whole canvas (plus blending, full opacity).
void addStretched(Canvas& canvas, const QImage& picture)
{
    QPainter& p = canvas.painter();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setOpacity(1.0);
    p.drawImage(canvasRect(canvas), picture);
    p.restore();
}

} // namespace

// --- canvas -----------------------------------------------------------------

Canvas::Canvas(QImage& picture)
    : image(picture), scale(picture.height() / 1080.0), width(picture.width() / (picture.height() / 1080.0))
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

void Canvas::end() { painter_.reset(); }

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

// --- glows and vignette --------------------------------------------------------

double glowStopAlpha(double strength, double t) { return strength * std::exp(-4.2 * t * t) * (1.0 - t * t); }

void drawGlow(Canvas& canvas, const QColor& colour, bool additive, double cx, double cy, double rx, double ry,
              double strength)
{
    if (rx <= 0.0 || ry <= 0.0 || strength <= 0.0)
        return;
    QRadialGradient gradient(cx, cy, rx);
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        gradient.setColorAt(t, withAlpha(colour, glowStopAlpha(strength, t)));
    }
    QBrush brush(gradient);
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
    glow.fill(Qt::transparent);
    {
        QPainter g(&glow);
        g.setRenderHint(QPainter::Antialiasing);
        g.scale(glow.width() / canvas.width, glow.height() / canvas.height);
        g.setCompositionMode(QPainter::CompositionMode_Plus);
        g.setBrush(Qt::NoBrush);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            g.setPen(pen(0.55 * strengthOf(i), 4.0 * width));
            g.drawPath(paths[i]);
        }
    }
    news::blurImage(glow, 7.0 * width * glow.height() / canvas.height);
    addStretched(canvas, glow);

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

quint32 styleHash(quint32 seed, quint32 a, quint32 b)
{
    quint32 h = (seed * 0xCB1AB31Fu) ^ (a * 0x8DA6B343u) ^ (b * 0xD8163841u);
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    h *= 0x27D4EB2Du;
    return h;
}

double unitRandom(quint32 h) { return double(((h >> 16) ^ h) & 0xFFFFFFu) / 16777215.0; }

double styleRandom(quint32 seed, quint32 n) { return unitRandom(styleHash(seed, n, 7u * n + 3u)); }

namespace {

// The lattice value at the integer corner (i, j): a 16-bit unit value.
double latticeValue(quint32 seed, qint32 i, qint32 j)
{
    const quint32 h = styleHash(seed, quint32(i), quint32(j));
    return double(((h >> 16) ^ h) & 0xFFFFu) / 65535.0;
}

double smoothFraction(double f) { return f * f * (3.0 - 2.0 * f); }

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
    const double fX = std::floor(gx);
    const double fY = std::floor(gy);
    const qint32 X = qint32(fX);
    const qint32 Y = qint32(fY);
    const double v[4] = {latticeValue(seed, X, Y), latticeValue(seed, X + 1, Y), latticeValue(seed, X, Y + 1),
                         latticeValue(seed, X + 1, Y + 1)};
    return blendCorners(v, smoothFraction(gx - fX), smoothFraction(gy - fY));
}

ValueNoiseRow::ValueNoiseRow(double y, double cell, quint32 seed) : cell_(cell), seed_(seed)
{
    const double gy = y / cell;
    const double fY = std::floor(gy);
    row_ = qint32(fY);
    sy_ = smoothFraction(gy - fY);
}

double ValueNoiseRow::operator()(double x)
{
    const double gx = x / cell_;
    const double fX = std::floor(gx);
    const qint32 X = qint32(fX);
    if (!cached_ || X != column_) {
        column_ = X;
        cached_ = true;
        corners_[0] = latticeValue(seed_, X, row_);
        corners_[1] = latticeValue(seed_, X + 1, row_);
        corners_[2] = latticeValue(seed_, X, row_ + 1);
        corners_[3] = latticeValue(seed_, X + 1, row_ + 1);
    }
    return blendCorners(corners_, smoothFraction(gx - fX), sy_);
}

// --- quarter layers -------------------------------------------------------------

QSize quarterSize(const Canvas& canvas)
{
    return QSize(std::max(1, (canvas.image.width() + 3) / 4), std::max(1, (canvas.image.height() + 3) / 4));
}

QuarterLayer::QuarterLayer(const Canvas& canvas)
    : image_(quarterSize(canvas), QImage::Format_ARGB32_Premultiplied), canvasWidth_(canvas.width),
      canvasHeight_(canvas.height)
{
    image_.fill(Qt::transparent);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.scale(image_.width() / canvasWidth_, image_.height() / canvasHeight_);
}

void QuarterLayer::blur(double r)
{
    if (painter_.isActive())
        painter_.end();
    news::blurImage(image_, r * image_.height() / canvasHeight_);
}

void QuarterLayer::addTo(Canvas& canvas)
{
    if (painter_.isActive())
        painter_.end();
    addStretched(canvas, image_);
}

} // namespace tolv::graphics
