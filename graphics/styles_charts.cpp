// city.skyline, data.chart, globe.wire and map.contour: a night skyline of
// three layers of buildings, a chart on graph paper, a wire globe with
// flight arcs, and a topographic map shaded pixel by pixel from a height
// field.
#include "graphics/painters.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tolv::graphics {

namespace {

constexpr double kPi = std::numbers::pi;

// One layer of city.skyline.
struct CityLayer {
    double baseline; // fraction of H
    // Heights and widths are in canvas units; only the baseline scales with H.
    double heightFrom, heightTo;
    double widthFrom, widthTo;
    quint32 seed;
    double windowAlpha; // lit-window base alpha; below 0 for no windows
};
// From back to front. The row number also picks the fill and outline in paintCitySkyline, so the
// three tables must keep the same order and length.
constexpr CityLayer kCityLayers[] = {
    {0.80, 70, 250, 34, 110, 211, -1.0},
    {0.87, 110, 390, 50, 150, 212, 0.28},
    {0.94, 60, 280, 70, 190, 213, 0.45},
};

// The places of globe.wire (latitude, longitude); place 0 is the hub.
constexpr double kGlobePlaces[8][2] = {{37.5, 127.0},  {51.5, -0.1}, {40.7, -74.0}, {1.35, 103.8},
                                       {-33.9, 151.2}, {25.2, 55.3}, {35.7, 139.7}, {-23.5, -46.6}};

// An empty list gives an empty path, and a single point only a start without a line.
QPainterPath polyline(const QList<QPointF>& points)
{
    QPainterPath path;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i == 0)
            path.moveTo(points[i]);
        else
            path.lineTo(points[i]);
    }
    return path;
}

// globe.wire's projection of a latitude and longitude (radians).
struct GlobePoint {
    QPointF screen;
    // 1 at the point nearest the viewer, 0 on the rim, negative on the far side.
    double depth;
};
GlobePoint project(const GlobeFrame& frame, double latitude, double longitude)
{
    const double turned = longitude - 0.55;
    const double X = std::cos(latitude) * std::sin(turned);
    const double Y = std::sin(latitude);
    const double Z = std::cos(latitude) * std::cos(turned);
    const double tip = 0.4;
    return GlobePoint{QPointF(frame.centre.x() + frame.radius * X,
                              frame.centre.y() - frame.radius * (Y * std::cos(tip) - Z * std::sin(tip))),
                      Y * std::sin(tip) + Z * std::cos(tip)};
}

// Joins points into subpaths, starting a new one after a gap.
struct SplitPath {
    QPainterPath path;
    // Whether the next point continues the current subpath. Calling gap several times in a row
    // does no harm, since nothing is added until the next point.
    bool open = false;
    void add(const QPointF& point)
    {
        if (open)
            path.lineTo(point);
        else
            path.moveTo(point);
        open = true;
    }
    void gap() { open = false; }
};

} // namespace

// Each layer is finished before the next one in front: fill, antennas, glowing roof line, then
// windows. Nearer buildings so cover the lights of those behind.
void paintCitySkyline(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryDark, kBlack, 0.5)},
                  {0.42, c.primaryDark},
                  {0.74, mixColour(c.primaryDark, c.primaryMid, 0.65)},
                  {1.0, c.primaryDark}});
    drawGlow(canvas, c.secondaryMid, true, 0.5 * W, 0.76 * H, 0.75 * W, 0.26 * H, 0.32);
    drawGlow(canvas, mixColour(c.secondary, kWhite, 0.3), true, 0.62 * W, 0.72 * H, 0.3 * W, 0.1 * H, 0.16);

    struct Outline {
        QColor colour;
        double width, strength;
    };
    const QColor fills[3] = {withAlpha(mixColour(c.primaryDark, c.primaryMid, 0.55), 0.85),
                             mixColour(c.primaryDark, c.primaryMid, 0.22), mixColour(c.primaryDark, kBlack, 0.4)};
    const Outline outlines[3] = {{mixColour(c.primaryMid, kWhite, 0.35), 1.0, 0.22},
                                 {mixColour(c.secondaryMid, kWhite, 0.2), 1.0, 0.3},
                                 {c.secondary, 1.5, 0.55}};
    const QColor window = mixColour(QColor(0xF2C14E), mixColour(c.secondary, kWhite, 0.3), 0.5);

    for (int layer = 0; layer < 3; ++layer) {
        const CityLayer& l = kCityLayers[layer];
        const double baseline = l.baseline * H;
        const auto r = [&l](int n) { return styleRandom(l.seed, quint32(n)); };
        // Starts 30 to 90 units left of the canvas, so the first building is cut by the edge and
        // no gap shows.
        double x = -(30.0 + 60.0 * r(0));
        QPainterPath outline(QPointF(x, baseline));
        QList<QRectF> buildings;
        QList<QPointF> antennas;
        // Each width is at least the layer's widthFrom, which is above 0, so x always reaches the
        // end. Building k takes random values 4k to 4k + 3.
        for (int k = 0; x < W + 30.0; ++k) {
            const double w = l.widthFrom + (l.widthTo - l.widthFrom) * r(4 * k);
            // The power favours low buildings: a draw of 0.5 becomes 0.354, which in the middle
            // layer gives a height of about 209 instead of 250.
            const double height = l.heightFrom + (l.heightTo - l.heightFrom) * std::pow(r(4 * k + 1), 1.5);
            const double top = baseline - height;
            const double d = r(4 * k + 2);
            outline.lineTo(x, top);
            // One draw decides the roof: above 0.72 a wide building gets a raised part over its
            // middle 56 %, below 0.1 an antenna. The ranges don't overlap, so no roof has both.
            if (d > 0.72 && w > 60.0) {
                const double t2 = top - (18.0 + 30.0 * r(4 * k + 3));
                outline.lineTo(x + 0.22 * w, top);
                outline.lineTo(x + 0.22 * w, t2);
                outline.lineTo(x + w - 0.22 * w, t2);
                outline.lineTo(x + w - 0.22 * w, top);
            } else if (layer > 0 && d < 0.1) {
                antennas << QPointF(x + 0.5 * w, top);
            }
            outline.lineTo(x + w, top);
            // The raised part is left out of the rectangle, so windows appear only in the main
            // block.
            buildings << QRectF(x, top, w, baseline - top);
            x += w;
        }
        outline.lineTo(x, baseline);

        // The closed copy is for filling. It runs below the canvas and to -100, left of every
        // possible start, so its closing edge is out of sight; the open outline keeps the glow on
        // the roofs.
        QPainterPath body = outline;
        body.lineTo(x, H + 10.0);
        body.lineTo(-100.0, H + 10.0);
        body.closeSubpath();
        canvas.painter().fillPath(body, fills[layer]);
        for (const QPointF& antenna : std::as_const(antennas)) {
            canvas.painter().fillRect(QRectF(antenna.x() - 1.5, antenna.y() - 44.0, 3.0, 44.0), fills[layer]);
            drawGlow(canvas, QColor(0xFF5050), true, antenna.x(), antenna.y() - 44.0, 9, 9, 0.8);
        }
        drawGlowPath(canvas, outline, outlines[layer].colour, outlines[layer].width, outlines[layer].strength);

        // Windows come last in the loop, so a layer without them can go straight on to the next.
        if (l.windowAlpha < 0.0)
            continue;
        QPainter& p = canvas.painter();
        p.save();
        p.setPen(Qt::NoPen);
        for (qsizetype b = 0; b < buildings.size(); ++b) {
            const QRectF& building = buildings[b];
            const double top = building.y();
            // Windows are 21 apart, from 18 below the roof to 14 above the baseline. A building
            // 110 high has rows at 18, 39, 60 and 81; the next, at 102, would be past the limit of
            // 96.
            for (int row = 0; top + 18.0 + 21.0 * row < top + building.height() - 14.0; ++row) {
                for (int column = 0; building.x() + 12.0 + 16.0 * column < building.right() - 14.0; ++column) {
                    // The keys don't collide: the widest building, 190, has 11 columns, well below
                    // the 64 set aside per row.
                    quint32 h = styleHash(214, quint32(131 * b + layer), quint32(64 * row + column));
                    h ^= h >> 16;
                    // Lights 53 of the 256 byte values, about one window in five.
                    if ((h & 0xFF) > 52)
                        continue;
                    // The second byte adds up to 0.35, so brightness doesn't depend on the byte
                    // that lit the window. The front layer ranges from 0.45 to 0.8.
                    const double alpha = l.windowAlpha + ((h >> 8) & 0xFF) / 255.0 * 0.35;
                    p.fillRect(QRectF(building.x() + 12.0 + 16.0 * column, top + 18.0 + 21.0 * row, 6.0, 9.0),
                               withAlpha(window, alpha));
                }
            }
        }
        p.restore();
    }

    fillShade(canvas, 0.9 * H, H, 0.0, 0.55);
    drawVignette(canvas, 0.45);
}

// Lines start at the left and top edges, and every fifth is a major one, counting the first. With
// a pitch of 40 that is every 200 units. The pitch must be above 0, or the loops have no end.
void drawRules(Canvas& canvas, double pitch, RuleStyle minor, RuleStyle major)
{
    QPainter& p = canvas.painter();
    const double W = canvas.width;
    const double H = canvas.height;
    for (int i = 0; pitch * i <= W; ++i) {
        const RuleStyle& rule = i % 5 == 0 ? major : minor;
        p.fillRect(QRectF(pitch * i, 0.0, rule.width, H), withAlpha(kWhite, rule.alpha));
    }
    for (int i = 0; pitch * i <= H; ++i) {
        const RuleStyle& rule = i % 5 == 0 ? major : minor;
        p.fillRect(QRectF(0.0, pitch * i, W, rule.width), withAlpha(kWhite, rule.alpha));
    }
}

// Only the horizontal bounds follow the width; the vertical ones are fixed for a canvas height of
// 1080, at 864 and 172.8. Bottom is the larger because y grows downwards.
ChartBounds dataChartBounds(double w)
{
    return ChartBounds{0.92 * w, 0.08 * w, 0.8 * 1080.0, 0.16 * 1080.0};
}

// One bar per full 110 units and at least five: at a width of 1920 the chart spans 1612.8, which
// gives 14.
int dataChartBars(double w)
{
    const ChartBounds b = dataChartBounds(w);
    return std::max(5, int((b.right - b.left) / 110.0));
}

// Two thirds along the list: 24 points give index 16. The index is valid for any list that isn't
// empty.
int chartMarkedIndex(qsizetype count)
{
    return int(2 * count / 3);
}

// A random walk from left to right. Both ends of the chart get a point, and there are always at
// least nine points, so callers may use first and last without checking.
QList<QPointF> chartSeries(const ChartBounds& bounds, quint32 seed, double start, double drift)
{
    const int segments = std::max(8, int((bounds.right - bounds.left) / 70.0));
    QList<QPointF> points;
    double v = start;
    for (int i = 0; i <= segments; ++i) {
        // A step is the drift plus or minus up to 0.08. The clamped value is carried on, so a line
        // that hits a limit can leave it at the next step. The first point has already taken one
        // step away from start.
        v = std::clamp(v + drift + (styleRandom(seed, quint32(i)) - 0.5) * 0.16, 0.08, 0.92);
        points << QPointF(bounds.left + (bounds.right - bounds.left) * i / segments,
                          bounds.bottom - (bounds.bottom - bounds.top) * v);
    }
    return points;
}

// Back to front: paper and axes, bars, the area under the main line, both lines, then the dots and
// the marker, which have to cover the lines.
void paintDataChart(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const ChartBounds bounds = dataChartBounds(W);
    const double L = bounds.left;
    const double R = bounds.right;
    const double B = bounds.bottom;
    const double T = bounds.top;
    fillLinear(canvas,
               {{0.0, mixColour(c.primaryDark, c.primaryMid, 0.42)},
                {0.7, c.primaryDark},
                {1.0, mixColour(c.primaryDark, kBlack, 0.4)}},
               0.0, 0.0, 0.3 * W, H);
    drawGlow(canvas, c.secondaryMid, true, 0.62 * W, 0.4 * H, 0.5 * W, 0.45 * H, 0.16);

    drawRules(canvas, 40.0, {1.0, 0.03}, {1.4, 0.07});
    QPainter& p = canvas.painter();
    p.fillRect(QRectF(L, T - 20.0, 2.0, B - T + 20.0), withAlpha(kWhite, 0.35));
    p.fillRect(QRectF(L, B, R - L + 20.0, 2.0), withAlpha(kWhite, 0.35));
    for (int k = 1; L + 80.0 * k < R; ++k)
        p.fillRect(QRectF(L + 80.0 * k, B + 2.0, 2.0, 10.0), withAlpha(kWhite, 0.3));
    for (int k = 1; B - 80.0 * k > T; ++k)
        p.fillRect(QRectF(L - 10.0, B - 80.0 * k, 10.0, 2.0), withAlpha(kWhite, 0.3));

    const int n = dataChartBars(W);
    const double slot = (R - L) / n;
    for (int i = 0; i < n; ++i) {
        // A quarter of the slot stays free on each side of the bar, which is half a slot wide.
        const double x = L + i * slot + 0.25 * slot;
        const double h = (0.16 + 0.42 * styleRandom(221, quint32(i))) * (B - T);
        QLinearGradient bar(x, B - h, x, B);
        bar.setColorAt(0.0, withAlpha(mixColour(c.secondaryMid, kWhite, 0.3), 0.38));
        bar.setColorAt(1.0, withAlpha(c.secondaryMid, 0.06));
        p.fillRect(QRectF(x, B - h, 0.5 * slot, h), bar);
    }

    // The first line climbs, by about 0.43 over 24 points before clamping; the second drifts
    // slightly down.
    const QList<QPointF> lineA = chartSeries(bounds, 222, 0.3, 0.018);
    const QList<QPointF> lineB = chartSeries(bounds, 223, 0.55, -0.006);
    QPainterPath area = polyline(lineA);
    // Down to the axis and back under the first point, which closes the shape for the fill.
    area.lineTo(lineA.last().x(), B);
    area.lineTo(lineA.first().x(), B);
    area.closeSubpath();
    QLinearGradient under(0.0, T, 0.0, B);
    under.setColorAt(0.0, withAlpha(c.secondary, 0.28));
    under.setColorAt(1.0, withAlpha(c.secondary, 0.0));
    p.fillPath(area, under);
    drawGlowPath(canvas, polyline(lineB), mixColour(c.primaryMid, kWhite, 0.5), 1.5, 0.45);
    drawGlowPath(canvas, polyline(lineA), c.secondary, 2.6, 0.9);

    QPainter& q = canvas.painter();
    q.save();
    q.setPen(QPen(withAlpha(mixColour(c.secondary, kWhite, 0.3), 0.9), 2.0));
    // The dots are filled with the dark background colour, which hides the line beneath and makes
    // them look like rings.
    q.setBrush(c.primaryDark);
    for (qsizetype i = 1; i + 1 < lineA.size(); ++i)
        q.drawEllipse(lineA[i], 6.0, 6.0);
    const QPointF marked = lineA[chartMarkedIndex(lineA.size())];
    QPen dashed(withAlpha(kWhite, 0.4), 1.6);
    // Dash lengths count in pen widths, so at 1.6 these are 6.4 on and 9.6 off.
    dashed.setDashPattern({4.0, 6.0});
    q.setPen(dashed);
    q.drawLine(marked, QPointF(marked.x(), B));
    q.restore();
    drawGlow(canvas, mixColour(c.secondary, kWhite, 0.4), true, marked.x(), marked.y(), 46, 46, 0.7);
    drawVignette(canvas, 0.45);
}

// The globe sits right of centre only if it fits with 20 units to spare. At 1920 the radius is 432
// and the right edge reaches 1680.8, so the centre is 0.64 of the width. At 1000 the radius is 360
// and the edge would reach 1020, so the globe moves to the middle.
GlobeFrame globeWireFrame(double w)
{
    const double r = std::min(0.36 * w, 0.4 * 1080.0);
    return GlobeFrame{QPointF(0.64 * w + r + 20.0 > w ? 0.5 * w : 0.64 * w, 0.5 * 1080.0), r};
}

void paintGlobeWire(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const GlobeFrame frame = globeWireFrame(W);
    const double r = frame.radius;
    const double cx = frame.centre.x();
    const double cy = frame.centre.y();
    fillRadial(canvas,
               {{0.0, mixColour(c.primaryDark, c.primaryMid, 0.5)},
                {0.45, c.primaryDark},
                {1.0, mixColour(c.primaryDark, kBlack, 0.5)}},
               cx, 0.5 * H, 0.85 * std::max(W, H));

    // The gradient's centre lies up and to the left of the globe's, which makes the disc look like
    // a lit ball.
    QRadialGradient sphere(QPointF(cx - 0.35 * r, cy - 0.4 * r), 1.35 * r);
    sphere.setColorAt(0.0, withAlpha(mixColour(c.primaryMid, kWhite, 0.18), 0.55));
    sphere.setColorAt(0.6, withAlpha(c.primaryMid, 0.3));
    sphere.setColorAt(1.0, withAlpha(c.primaryDark, 0.1));
    QPainter& p = canvas.painter();
    p.setPen(Qt::NoPen);
    p.setBrush(sphere);
    p.drawEllipse(frame.centre, r, r);

    {
        QuarterLayer halo(canvas, QuarterLayer::Additive);
        QPainter& h = halo.painter();
        h.setBrush(Qt::NoBrush);
        h.setPen(QPen(withAlpha(c.secondary, 0.5), 12.0));
        h.drawEllipse(frame.centre, r, r);
        halo.blur(18);
        halo.addTo(canvas);
    }

    // The grid: each line's front part, and one shared back path.
    QList<QPainterPath> front;
    // Runs parallel to front, one strength per line.
    QList<double> strengths;
    SplitPath back;
    // Samples one grid line and sorts its points by depth. A point on one side breaks the path on
    // the other, so a line that goes behind the globe and returns isn't joined straight across the
    // disc.
    const auto addLine = [&](int count, const auto& pointAt, double strength) {
        SplitPath line;
        // The back path is shared, so without this break the new line would be joined to the end
        // of the previous one.
        back.gap();
        for (int i = 0; i < count; ++i) {
            const GlobePoint point = pointAt(i);
            if (point.depth >= 0.0) {
                line.add(point.screen);
                back.gap();
            } else {
                back.add(point.screen);
                line.gap();
            }
        }
        // Added even if no part of the line faces the viewer, to keep both lists the same length.
        front << line.path;
        strengths << strength;
    };
    // The poles are left out, since a parallel there shrinks to a point. The last of the 121
    // points repeats the first and closes the circle; the equator is drawn stronger.
    for (int latitude = -75; latitude <= 75; latitude += 15) {
        const double phi = latitude * kPi / 180.0;
        addLine(
            121, [&](int i) { return project(frame, phi, 2.0 * kPi * i / 120.0); }, latitude == 0 ? 0.75 : 0.32);
    }
    // Each meridian is a half circle from pole to pole, so the 18 steps of 20 degrees go all the
    // way round.
    for (int longitude = 0; longitude < 360; longitude += 20) {
        const double lambda = longitude * kPi / 180.0;
        addLine(
            61, [&](int i) { return project(frame, (i / 60.0 - 0.5) * kPi, lambda); }, longitude == 0 ? 0.6 : 0.3);
    }
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(mixColour(c.primaryMid, kWhite, 0.4), 0.1), 1.0));
    p.drawPath(back.path);
    p.restore();
    drawGlowPaths(canvas, front, strengths, mixColour(c.secondary, kWhite, 0.1), 1.3);

    // Flight arcs from the hub, lifted off the sphere in the middle.
    const auto unit = [](const double(&place)[2]) {
        // Uses the same axes as project before its turn, so the angles found from the blended
        // vectors below can be passed straight to it.
        const double phi = place[0] * kPi / 180.0;
        const double lambda = place[1] * kPi / 180.0;
        return std::array<double, 3>{std::cos(phi) * std::sin(lambda), std::sin(phi), std::cos(phi) * std::cos(lambda)};
    };
    const std::array<double, 3> hub = unit(kGlobePlaces[0]);
    QList<QPainterPath> arcs;
    for (int destination = 1; destination < 8; ++destination) {
        const std::array<double, 3> to = unit(kGlobePlaces[destination]);
        SplitPath arc;
        for (int j = 0; j <= 40; ++j) {
            // Points are taken along the straight chord between the two places and pushed back out
            // to the sphere, which gives the great circle.
            const double q = j / 40.0;
            double v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = hub[size_t(k)] + (to[size_t(k)] - hub[size_t(k)]) * q;
            // The chord passes through the sphere's centre if two places lie opposite each other;
            // the lower limit prevents a division by 0.
            const double length = std::max(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 1e-6);
            // Turns the vector back into latitude and longitude. The clamp is needed because
            // rounding can take the ratio just past 1, where asin gives NaN.
            const GlobePoint point = project(frame, std::asin(std::clamp(v[1] / length, -1.0, 1.0)),
                                             std::atan2(v[0] / length, v[2] / length));
            if (point.depth < 0.0) {
                arc.gap();
                continue;
            }
            // Moves the point outwards on the screen by nothing at the ends and by 18 % in the
            // middle, so an arc still starts and ends on its places.
            arc.add(frame.centre + (point.screen - frame.centre) * (1.0 + 0.18 * std::sin(q * kPi)));
        }
        arcs << arc.path;
    }
    // One strength for each of the seven destinations; a new row in kGlobePlaces needs the counts
    // here and in the loop changed too.
    drawGlowPaths(canvas, arcs, QList<double>(7, 0.55), mixColour(c.secondary, kWhite, 0.45), 1.4);

    for (const auto& place : kGlobePlaces) {
        const GlobePoint point = project(frame, place[0] * kPi / 180.0, place[1] * kPi / 180.0);
        // Skips places on the far side and those right at the rim.
        if (point.depth < 0.05)
            continue;
        drawGlow(canvas, c.secondary, true, point.screen.x(), point.screen.y(), 20, 20, 0.6);
        QPainter& q = canvas.painter();
        q.setPen(Qt::NoPen);
        q.setBrush(mixColour(c.secondary, kWhite, 0.7));
        q.drawEllipse(point.screen, 3.2, 3.2);
    }

    // Two dashed orbits, each with a moon.
    struct Orbit {
        double turn, rx, ry, alpha, at;
    };
    QPainter& q = canvas.painter();
    for (const Orbit& orbit : {Orbit{-16.0, 1.4 * r, 0.3 * r, 0.26, 0.5}, Orbit{22.0, 1.62 * r, 0.42 * r, 0.18, 2.4}}) {
        q.save();
        // Puts the origin at the globe's centre, so the rotation tilts the orbit about it and the
        // moon can be placed in the ellipse's own coordinates.
        q.translate(cx, cy);
        q.rotate(orbit.turn);
        QPen dashed(withAlpha(mixColour(c.secondary, kWhite, 0.3), orbit.alpha), 1.4);
        dashed.setDashPattern({8.0, 8.0});
        q.setPen(dashed);
        q.setBrush(Qt::NoBrush);
        q.drawEllipse(QPointF(0.0, 0.0), orbit.rx, orbit.ry);
        q.setPen(Qt::NoPen);
        q.setBrush(mixColour(c.secondary, kWhite, 0.6));
        q.drawEllipse(QPointF(orbit.rx * std::cos(orbit.at), orbit.ry * std::sin(orbit.at)), 5.0, 5.0);
        q.restore();
    }
    drawVignette(canvas, 0.45);
}

// Builds a coarse height field first, then colours every pixel from it by height and by its
// distance to the nearest contour, and last draws the grid, route and markers on top.
void paintMapContour(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;

    // The height field on a grid of 4 canvas units, with a spare row and
    // column beyond the canvas for the bilinear lookups at its edges.
    const int cellsX = int(std::ceil(W / 4.0));
    const int cellsY = int(std::ceil(H / 4.0));
    // Cells are clamped to at most cellsX and the lookup also reads the next one, so cellsX + 2
    // columns are needed. A width of 1920 gives 480 cells and 482 columns.
    const int columns = cellsX + 2;
    const int rows = cellsY + 2;
    std::vector<float> field(size_t(columns) * size_t(rows));
    {
        std::vector<double> xs(static_cast<size_t>(columns));
        for (int j = 0; j < columns; ++j)
            xs[size_t(j)] = 300.0 + 4.0 * j;
        std::vector<ValueNoiseColumns> octaves;
        for (int k = 0; k < 4; ++k)
            octaves.emplace_back(xs, 470.0 / (1 << k), quint32(231 + 101 * k));
        // Sums the octaves of one row; addRow adds to what is there, so it is cleared for every
        // row.
        std::vector<double> N(xs.size());
        for (int i = 0; i < rows; ++i) {
            std::fill(N.begin(), N.end(), 0.0);
            for (int k = 0; k < 4; ++k)
                octaves[size_t(k)].addRow(120.0 + 4.0 * i, 0.5 / (1 << k), N.data());
            // The octave weights add up to 0.9375, which is divided out. The last tenth of the
            // height is a steady rise from left to right.
            for (int j = 0; j < columns; ++j)
                field[size_t(i) * size_t(columns) + size_t(j)]
                    = float(0.9 * (N[size_t(j)] / 0.9375) + 0.1 * (4.0 * j) / std::max(W, 1.0));
        }
    }
    const QColor low = mixColour(c.primaryDark, kBlack, 0.3);
    const QColor high = mixColour(c.primaryDark, c.primaryMid, 0.62);
    const QColor ink = mixColour(c.secondary, kWhite, 0.1);
    const double lows[3] = {low.redF(), low.greenF(), low.blueF()};
    const double highs[3] = {high.redF(), high.greenF(), high.blueF()};
    const double inks[3] = {ink.redF(), ink.greenF(), ink.blueF()};
    // 0.7 of a pixel in canvas units: half the width of the soft edge of a contour, so lines look
    // equally smooth at every scale.
    const double J = 0.7 / canvas.scale;
    // What depends on the pixel column only.
    struct Column {
        int cell;
        double fraction;
    };
    std::vector<Column> cellColumns(static_cast<size_t>(canvas.image.width()));
    for (size_t x = 0; x < cellColumns.size(); ++x) {
        // From the pixel's centre to canvas units to grid cells, worked out once per column and
        // not again for each row.
        const double gx = (x + 0.5) / canvas.scale / 4.0;
        const int cell = std::clamp(int(gx), 0, cellsX);
        cellColumns[x] = Column{cell, gx - cell};
    }
    writePixels(canvas, [&](double py) {
        const double gy = py / 4.0;
        const int cellY = std::clamp(int(gy), 0, cellsY);
        const double fy = gy - cellY;
        const float* upperRow = field.data() + size_t(cellY) * size_t(columns);
        // Exists even for the last cell thanks to the spare row.
        const float* lowerRow = upperRow + columns;
        return [&, fy, upperRow, lowerRow](int x, double) {
            const Column& column = cellColumns[size_t(x)];
            const double fx = column.fraction;
            const double v00 = upperRow[column.cell];
            const double v10 = upperRow[column.cell + 1];
            const double v01 = lowerRow[column.cell];
            const double v11 = lowerRow[column.cell + 1];
            // Blends the four corners, first along x and then along y. The same differences,
            // divided by the cell size of 4, give the slopes.
            const double top = v00 + (v10 - v00) * fx;
            const double bottom = v01 + (v11 - v01) * fx;
            const double V = top + (bottom - top) * fy;
            const double slopeX = ((v10 - v00) + ((v11 - v01) - (v10 - v00)) * fy) / 4.0;
            const double slopeY = (bottom - top) / 4.0;
            // Contours lie where this is a whole number, 26 steps over a height range of 1.
            const double level = 26.0 * V;
            const double nearest = std::floor(level + 0.5);
            const double fraction = level - std::floor(level);
            // Dividing the distance in levels by the steepness turns it into canvas units, so
            // lines have the same width on steep and gentle ground. With 0.1 of a level to go and
            // a slope of 0.002 it is 0.1 / 0.052, about 1.9 units. The lower limit keeps flat
            // ground from dividing by 0.
            const double distance = std::min(fraction, 1.0 - fraction)
                / std::max(26.0 * std::sqrt(slopeX * slopeX + slopeY * slopeY), 1e-5);
            const bool major = qint64(nearest) % 5 == 0;
            const double halfWidth = major ? 1.1 : 0.55;
            const double strength = major ? 0.6 : 0.32;
            // 0 inside the line and 1 outside, with a ramp of 2 J around its edge. At scale 1 a
            // major line fades between 0.4 and 1.8 units.
            const double t = clamp01((distance - (halfWidth - J)) / (2.0 * J));
            const double weight = strength * (1.0 - smoothstep(t));
            // The ground goes from the low to the high colour between heights 0.3 and 0.78 and is
            // flat beyond them.
            const double s = smoothstep(clamp01((V - 0.3) / 0.48));
            double channels[3];
            for (int k = 0; k < 3; ++k) {
                const double base = lows[k] + (highs[k] - lows[k]) * s;
                channels[k] = base + (inks[k] - base) * weight;
            }
            return opaquePixel(channels[0], channels[1], channels[2]);
        };
    });

    QPainter& p = canvas.painter();
    p.save();
    QPen dashed(withAlpha(kWhite, 0.05), 1.0);
    dashed.setDashPattern({3.0, 5.0});
    p.setPen(dashed);
    // Starts at 1, so no line falls on the canvas edge.
    for (int k = 1; 180.0 * k < W; ++k)
        p.drawLine(QPointF(180.0 * k, 0.0), QPointF(180.0 * k, H));
    for (int k = 1; 180.0 * k < H; ++k)
        p.drawLine(QPointF(0.0, 180.0 * k), QPointF(W, 180.0 * k));
    p.restore();

    const QPointF P1(0.3 * W, 0.66 * H);
    const QPointF P2(0.6 * W, 0.42 * H);
    QPainterPath route(P1);
    // The control points bend the route upwards as it leaves P1 and bring it to P2 from below
    // left.
    route.cubicTo(QPointF(P1.x() + 0.08 * W, P1.y() - 0.18 * H), QPointF(P2.x() - 0.12 * W, P2.y() + 0.1 * H), P2);
    p.save();
    QPen routePen(withAlpha(mixColour(c.secondary, kWhite, 0.4), 0.7), 2.4);
    routePen.setDashPattern({5.0, 4.0});
    p.setPen(routePen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(route);
    const QColor ring = mixColour(c.secondary, kWhite, 0.3);
    for (const auto& [radius, alpha] : {std::pair{22.0, 0.8}, std::pair{44.0, 0.35}, std::pair{70.0, 0.15}}) {
        p.setPen(QPen(withAlpha(ring, alpha), 2.0));
        p.drawEllipse(P2, radius, radius);
    }
    p.restore();

    drawGlow(canvas, c.secondary, true, P2.x(), P2.y(), 50, 50, 0.6);
    drawGlow(canvas, mixColour(c.primaryMid, kWhite, 0.5), true, P1.x(), P1.y(), 22, 22, 0.6);
    // The solid dots come after the glows so that they stay crisp on top.
    QPainter& q = canvas.painter();
    q.setPen(Qt::NoPen);
    q.setBrush(kWhite);
    q.drawEllipse(P2, 5.0, 5.0);
    q.drawEllipse(P1, 3.5, 3.5);
    drawVignette(canvas, 0.5);
}

} // namespace tolv::graphics
