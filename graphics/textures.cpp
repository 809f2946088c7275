/*
 * Two of the textures are computed pixel by pixel: hashed value noise yields a blend factor, and
 * Blend turns it into an opaque pixel between base and ink. The desk is instead painted at about a
 * sixth of the size, blurred and enlarged. Its "random" placement comes from the same hash, so no
 * generator state exists and equal arguments give equal pictures. The world functions work in map
 * units of 360 by 136: worldLandPath holds the outline, worldMapBox fits that shape into a
 * rectangle, and drawWorldLandDots samples the outline on a grid. The outline is the one object
 * kept between calls.
 */
#include "graphics/textures.h"

#include "graphics/blur.h"
#include "graphics/toolkit.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <vector>

namespace tolv::news {

namespace {

using graphics::clamp01;
using graphics::mixColour;
using graphics::withAlpha;

// Both factors are odd, so multiplying modulo 2^32 maps different columns, or different rows, to
// different values.
constexpr quint32 kPx = 0x8DA6B343u;  // columns
constexpr quint32 kPy = 0xD8163841u;  // rows

// Below this a texture's cells would shrink to nothing; the backdrop
// painter never passes less than 0.05.
constexpr double kMinScale = 0.01;

// Scrambles h and keeps the low 16 bits, giving 65536 steps from 0.0 to 1.0 with both ends
// included. An input of 0 stays 0.0, so callers XOR a seed into it.
double hash01(quint32 h)
{
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return double(h & 0xFFFFu) / 65535.0;
}

// Negative cell indices are fine: the casts to quint32 wrap, and each cell still has one fixed
// value.
double lattice(qint32 i, qint32 j, quint32 seed) { return hash01((quint32(i) * kPx) ^ (quint32(j) * kPy) ^ seed); }

// Value noise over cells of size c.
double noise(double x, double y, double c, quint32 seed)
{
    const double gx = x / c;
    const double gy = y / c;
    // floor, not a cast, because coordinates can be negative: -377 / 210 is about -1.795, which
    // gives cell -2 and fraction 0.205. Truncation would give cell -1 and a negative fraction.
    const double fi = std::floor(gx);
    const double fj = std::floor(gy);
    const qint32 i = qint32(fi);
    const qint32 j = qint32(fj);
    // The slope is zero at f = 0 and f = 1, so neighbouring cells join without a visible crease; f
    // = 0.25 gives 0.156.
    const auto smooth = [](double f) { return f * f * (3.0 - 2.0 * f); };
    const double sx = smooth(gx - fi);
    const double sy = smooth(gy - fj);
    const double top = lattice(i, j, seed) * (1.0 - sx) + lattice(i + 1, j, seed) * sx;
    const double bottom = lattice(i, j + 1, seed) * (1.0 - sx) + lattice(i + 1, j + 1, seed) * sx;
    // The weights of the four corners add up to 1, so the result stays within 0 .. 1 like the
    // corners.
    return top * (1.0 - sy) + bottom * sy;
}

// The opaque pixel between base (t = 0) and ink (t = 1).
struct Blend {
    double base[3];
    double ink[3];
    Blend(const QColor& b, const QColor& i) : base{b.redF(), b.greenF(), b.blueF()}, ink{i.redF(), i.greenF(), i.blueF()}
    {
    }
    // Only red, green and blue are mixed; the alpha of both colours is ignored. With alpha at 255,
    // premultiplied and plain values are the same. Red 0x20 towards 0xE0 at t = 0.5 is 32 + 192 *
    // 0.5 = 128.
    quint32 operator()(double t) const
    {
        quint32 pixel = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const double v = (base[c] + (ink[c] - base[c]) * t) * 255.0;
            pixel |= quint32(std::round(std::clamp(v, 0.0, 255.0))) << (16 - 8 * c);
        }
        return pixel;
    }
};

// Returns a null image for an empty size. The pixels are uninitialised otherwise, so the caller
// has to write every one.
QImage opaquePicture(QSize size)
{
    if (size.width() < 1 || size.height() < 1)
        return QImage();
    return QImage(size, QImage::Format_ARGB32_Premultiplied);
}

// Height of the contour map at a pixel, 0 .. 9: two octaves of noise.
double contourHeight(double x, double y, double scale)
{
    // The weights add up to 1, which keeps the height within 0 .. 9. The offsets shift the second
    // octave so that its cells don't start at the same origin as the first's.
    return 9.0 * (0.7 * noise(x, y, 520.0 * scale, 0x983BB0C1u)
                  + 0.3 * noise(x + 913.0, y - 377.0, 210.0 * scale, 0x5ADBE37Bu));
}

// Points into one of the static tables below and owns nothing.
struct Land {
    const qint16 (*points)[2];
    int count;
};

// The continents as (longitude, latitude) in whole degrees.
constexpr qint16 kNorthAmerica[][2] = {{-168, 66}, {-140, 70}, {-95, 72},  {-75, 68},  {-60, 55},  {-52, 47},
                                       {-66, 44},  {-75, 35},  {-81, 25},  {-97, 25},  {-97, 18},  {-87, 14},
                                       {-80, 8},   {-92, 15},  {-105, 20}, {-110, 23}, {-117, 32}, {-124, 40},
                                       {-125, 49}, {-135, 58}, {-150, 60}, {-165, 60}};
// Latitude 82 lies 4 units above the map's top edge at 78, so the dots, which sample from 78 down
// to -58, cut this shape off there.
constexpr qint16 kGreenland[][2] = {{-50, 82}, {-25, 82}, {-20, 70}, {-42, 60}, {-55, 68}};
constexpr qint16 kSouthAmerica[][2] = {{-80, 10},  {-62, 11},  {-50, 0},   {-35, -6},  {-40, -22}, {-53, -34},
                                       {-65, -42}, {-68, -55}, {-74, -50}, {-72, -30}, {-70, -18}, {-81, -5}};
constexpr qint16 kEurope[][2] = {{-10, 36}, {-9, 44}, {-2, 48}, {-5, 54}, {5, 61},  {12, 66}, {25, 71}, {40, 68},
                                 {45, 55},  {40, 45}, {28, 41}, {20, 40}, {12, 44}, {5, 43},  {-3, 36}};
constexpr qint16 kGreatBritain[][2] = {{-6, 50}, {2, 51}, {0, 54}, {-3, 58}, {-6, 57}};
constexpr qint16 kAfrica[][2] = {{-17, 21}, {-10, 30}, {0, 36},   {10, 37},  {25, 32}, {33, 31},
                                 {43, 12},  {51, 12},  {40, -2},  {40, -15}, {35, -25}, {20, -35},
                                 {15, -28}, {12, -15}, {9, -1},   {8, 4},    {-8, 4},  {-17, 14}};
constexpr qint16 kMadagascar[][2] = {{44, -25}, {50, -15}, {49, -12}, {44, -17}};
constexpr qint16 kAsia[][2] = {{40, 45},  {45, 55},  {40, 68},  {60, 70},  {80, 74},  {105, 77}, {140, 72},
                               {180, 68}, {170, 60}, {155, 58}, {140, 52}, {135, 45}, {128, 35}, {122, 30},
                               {120, 22}, {108, 20}, {105, 10}, {100, 13}, {97, 17},  {92, 21},  {80, 13},
                               {76, 8},   {72, 20},  {66, 25},  {57, 25},  {52, 30},  {48, 30},  {36, 35}};
constexpr qint16 kArabia[][2] = {{36, 30}, {43, 13}, {52, 15}, {58, 22}, {56, 26}, {48, 29}};
constexpr qint16 kIndonesia[][2] = {{95, 5},   {105, -6}, {115, -8}, {125, -8},
                                    {130, -2}, {120, 2},  {110, 2},  {100, 4}};
constexpr qint16 kJapan[][2] = {{130, 31}, {135, 34}, {140, 36}, {142, 41}, {145, 44}, {141, 45}, {139, 40}, {135, 35}};
constexpr qint16 kAustralia[][2] = {{113, -22}, {123, -17}, {131, -12}, {137, -12}, {142, -11}, {146, -19},
                                    {153, -26}, {150, -37}, {141, -38}, {131, -31}, {115, -34}};
constexpr qint16 kNewZealand[][2] = {{172, -35}, {178, -38}, {174, -41}, {167, -46}, {170, -44}};

// N is deduced from the table, so the count follows when points are added or removed.
template <int N>
constexpr Land land(const qint16 (&points)[N][2])
{
    return Land{points, N};
}

constexpr Land kWorld[] = {land(kNorthAmerica), land(kGreenland), land(kSouthAmerica), land(kEurope),
                           land(kGreatBritain), land(kAfrica),    land(kMadagascar),   land(kAsia),
                           land(kArabia),       land(kIndonesia), land(kJapan),        land(kAustralia),
                           land(kNewZealand)};

} // namespace

QImage paperTexture(QSize size, const QColor& base, const QColor& ink, double intensity, double scale)
{
    QImage picture = opaquePicture(size);
    if (picture.isNull())
        return picture;
    // A scale of 0 would make noise() divide by zero.
    scale = std::max(scale, kMinScale);
    const Blend blend(base, ink);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double coarse = noise(x, y, 90.0 * scale, 0xBA25B255u);
            // Scaling y by 0.35 stretches these cells into upright fibres: at scale 1 they are 7
            // pixels wide and 20 tall.
            const double fine = noise(x, 0.35 * y, 7.0 * scale, 0x3F6617C9u);
            // One hash per pixel, so the grain does not grow with the scale.
            const double grain = hash01((quint32(x) * kPx) ^ (quint32(y) * kPy) ^ 0x8DBAE5D9u);
            // The three noises swing around zero, and the last term shifts the mean: at intensity
            // 1 and mid noise, t is 0.35. Intensity 0 gives exactly the base.
            const double t =
                intensity * (1.3 * (coarse - 0.5) + 0.9 * (grain - 0.5) + 0.6 * (fine - 0.5)) + 0.35 * intensity;
            line[x] = blend(clamp01(t));
        }
    }
    return picture;
}

// Draws a line wherever the height crosses a whole number. The gap to that number divided by the
// local slope approximates the distance to the line in pixels, which keeps lines about equally
// wide on steep and gentle ground.
QImage contourTexture(QSize size, const QColor& base, const QColor& ink, double intensity, double scale)
{
    QImage picture = opaquePicture(size);
    if (picture.isNull())
        return picture;
    scale = std::max(scale, kMinScale);
    const Blend blend(base, ink);
    const int w = size.width();
    // Full ink up to width - 1 pixels from the line, nothing from width on: at scale 1 that is 0.5
    // and 1.5. Scales of 0.6 and below share the width 1.1.
    const double width = std::max(scale, 0.6) + 0.5;
    // Heights of this row and the next, one column beyond the picture: each
    // is computed once and serves as a pixel's own and as its neighbours'.
    std::vector<double> here(size_t(w) + 1);
    std::vector<double> below(size_t(w) + 1);
    for (int x = 0; x <= w; ++x)
        here[size_t(x)] = contourHeight(x, 0, scale);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x <= w; ++x)
            below[size_t(x)] = contourHeight(x, y + 1, scale);
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double n = here[size_t(x)];
            const double dx = here[size_t(x) + 1] - n;
            const double dy = below[size_t(x)] - n;
            const double d = std::abs(n - std::round(n)) / std::max(std::sqrt(dx * dx + dy * dy), 0.000001);
            const double a = clamp01(width - d);
            line[x] = blend(clamp01(contourLevelFactor(n) * intensity * a));
        }
        // The next row becomes the current one; the old buffer is overwritten at the top of the
        // loop.
        here.swap(below);
    }
    return picture;
}

double contourLevelFactor(double n)
{
    const long k = std::lround(n);
    return k % 5 == 0 ? 1.6 : 1.0;
}

// Each side is rounded and limited by itself, so the proportions may change: 120x90 becomes 64x36.
// deskTexture stretches the result back to the requested size.
QSize deskWorkSize(QSize size)
{
    return QSize(std::max(int(std::lround(size.width() / 6.0)), 64), std::max(int(std::lround(size.height() / 6.0)), 36));
}

QImage deskTexture(QSize size, const QColor& base, const QColor& ink, double intensity)
{
    if (size.width() < 1 || size.height() < 1)
        return QImage();
    const QSize work = deskWorkSize(size);
    const double W = work.width();
    const double H = work.height();
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    QImage picture(work, QImage::Format_ARGB32_Premultiplied);
    {
        // The enclosing braces end this painter before the picture is blurred.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient background(0.0, 0.0, 0.0, H);
        background.setColorAt(0.0, mixColour(base, ink, 0.1 * intensity));
        background.setColorAt(0.62, base);
        background.setColorAt(1.0, mixColour(base, black, 0.35));
        // Source replaces the uninitialised pixels; SourceOver would mix with them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRectF(0.0, 0.0, W, H), background);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(Qt::NoPen);

        for (quint32 i = 0; i < 9; ++i) {
            const quint32 o = i * kPx;
            // Every property draws with its own seed, so changing one leaves the others as they
            // are.
            const auto r = [o](quint32 seed) { return hash01(o ^ seed); };
            p.setBrush(withAlpha(mixColour(ink, white, 0.25 * r(0x16094E29u)), intensity * (0.22 + 0.25 * r(0x4E3EB668u))));
            const double left = W * (0.04 + 0.108 * i) + 0.02 * W * r(0xFE1307EEu);
            // Even panels hang at 0.16 H, odd ones at 0.33 H. The last may run past the right edge
            // and is clipped.
            const double top = H * (0.16 + 0.17 * (i % 2));
            p.drawRoundedRect(QRectF(left, top, W * (0.08 + 0.05 * r(0xAE47976Cu)), H * (0.12 + 0.06 * r(0xC67DDFAFu))),
                              1.5, 1.5);
        }
        for (quint32 k = 0; k < 26; ++k) {
            const quint32 o = k * kPx;
            const auto r = [o](quint32 seed) { return hash01(o ^ seed); };
            p.setBrush(withAlpha(mixColour(ink, white, 0.4), intensity * (0.1 + 0.22 * r(0x9440EF22u))));
            const double radius = H * (0.02 + 0.05 * r(0x1C0244EDu));
            // The lowest a disc can reach is 0.58 H + 0.07 H = 0.65 H, above the desk's edge.
            const QPointF centre(W * r(0xE41C9CACu), H * (0.08 + 0.5 * r(0xCC36D763u)));
            p.drawEllipse(QRectF(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius));
        }

        QPainterPath desk(QPointF(0.0, 0.72 * H));
        // The curve only goes halfway to its control point, so the edge peaks at 0.68 H in the
        // middle.
        desk.quadTo(QPointF(0.5 * W, 0.64 * H), QPointF(W, 0.72 * H));
        desk.lineTo(W, H);
        desk.lineTo(0.0, H);
        desk.closeSubpath();
        QLinearGradient front(0.0, 0.66 * H, 0.0, H);
        front.setColorAt(0.0, withAlpha(mixColour(ink, white, 0.3), 0.45 * intensity));
        // Neither number depends on the intensity, so the front still carries some ink at
        // intensity 0.
        front.setColorAt(0.06, withAlpha(mixColour(base, ink, 0.25), 0.85));
        front.setColorAt(1.0, mixColour(base, black, 0.5));
        p.fillPath(desk, front);
    }
    blurImage(picture, std::max(H / 22.0, 2.0));
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const QPainterPath& worldLandPath()
{
    // Built on the first call, which C++ guards against concurrent callers; the reference stays
    // valid until the program exits.
    static const QPainterPath path = [] {
        QPainterPath world;
        // Areas covered by two outlines running in the same direction stay filled; outlines in
        // opposite directions would cancel where they overlap.
        world.setFillRule(Qt::WindingFill);
        for (const Land& land : kWorld) {
            QPolygonF polygon;
            // Longitude 20, latitude 0 becomes (200, 78); y grows downwards.
            for (int i = 0; i < land.count; ++i)
                polygon << QPointF(land.points[i][0] + 180.0, 78.0 - land.points[i][1]);
            world.addPolygon(polygon);
            world.closeSubpath();
        }
        // The path caches its bounds on first use; computed here, later
        // readers on other threads only read.
        world.boundingRect();
        world.controlPointRect();
        return world;
    }();
    return path;
}

QRectF worldMapBox(const QRectF& rect)
{
    double w = 0.92 * rect.width();
    double h = w * 136.0 / 360.0;
    // Very wide rectangles are limited by height: 3000x1080 would need 1042.7, so the height
    // becomes 928.8 and the width 2458.6.
    if (h > 0.86 * rect.height()) {
        h = 0.86 * rect.height();
        w = h * 360.0 / 136.0;
    }
    return QRectF(rect.x() + rect.width() / 2.0 - w / 2.0, rect.y() + rect.height() / 2.0 - h / 2.0, w, h);
}

// Walks a square grid over the map box and draws a dot where a cell's centre falls on land.
// Antialiasing is left to the caller's setting.
void drawWorldLandDots(QPainter& painter, const QRectF& rect, const QColor& ink, double opacity)
{
    const QRectF box = worldMapBox(rect);
    // Written as negated comparisons so that NaN sizes return as well.
    if (!(box.width() > 0.0) || !(box.height() > 0.0))
        return;
    // About 110 columns while the box is 880 to 1980 wide; outside that range the pitch stays at 8
    // or 18 and the number of columns changes.
    const double pitch = std::min(std::max(box.width() / 110.0, 8.0), 18.0);
    const double radius = 0.2 * pitch;
    const QPainterPath& landPath = worldLandPath();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(ink, opacity));
    for (int row = 0;; ++row) {
        const double cy = box.top() + (row + 0.5) * pitch;
        if (cy >= box.bottom())
            break;
        for (int column = 0;; ++column) {
            const double cx = box.left() + (column + 0.5) * pitch;
            if (cx >= box.right())
                break;
            // Back from picture to map units: at 1920x1080, column 61 of row 23 maps to about
            // (201.3, 76.9), which is in Africa.
            const QPointF mapPoint((cx - box.left()) / box.width() * 360.0, (cy - box.top()) / box.height() * 136.0);
            if (landPath.contains(mapPoint))
                painter.drawEllipse(QPointF(cx, cy), radius, radius);
        }
    }
    painter.restore();
}

} // namespace tolv::news
