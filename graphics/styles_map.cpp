// world.dots, grid.floor, hex.mesh and rings: a dotted world map with flight
// arcs from one hub, a perspective grid floor under a horizon glow, a
// glowing hexagon mesh, and a radar of concentric rings.
#include "graphics/painters.h"
#include "graphics/textures.h"

#include <QConicalGradient>
#include <QLinearGradient>

#include <cmath>
#include <numbers>

namespace tolv::graphics {

namespace {

// The hub and the destinations of world.dots, (longitude, latitude).
constexpr double kHub[2] = {127.0, 37.5};
// The order matters: the arcs to the first four entries are drawn stronger than the rest. The loop
// that builds the arcs runs to a fixed 7, so a change in length has to be made there too.
constexpr double kDestinations[7][2]
    = {{-74.0, 40.7}, {-0.1, 51.5}, {55.3, 25.2}, {151.2, -33.9}, {103.8, 1.35}, {-118.2, 34.0}, {-46.6, -23.5}};

// Longitude and latitude map linearly to the box: -180 to 180 degrees run from left to right, and
// 78 down to -58 degrees (136 in all) from top to bottom. The hub at (127, 37.5) lands at 307 /
// 360 = 0.853 of the width and 40.5 / 136 = 0.298 of the height. Nothing is clamped, so a latitude
// beyond that range falls outside the box.
QPointF place(const QRectF& box, double longitude, double latitude)
{
    return QPointF(box.left() + (longitude + 180.0) / 360.0 * box.width(),
                   box.top() + (78.0 - latitude) / 136.0 * box.height());
}

void circle(QPainter& p, const QPointF& centre, double radius)
{
    p.drawEllipse(centre, radius, radius);
}

// hex.mesh's pitch across (36 times the square root of 3) and down.
const double kHexPitch = 36.0 * std::numbers::sqrt3;
constexpr double kHexRow = 54.0;

} // namespace

void paintWorldDots(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillRadial(canvas,
               {{0.0, mixColour(c.primaryDark, c.primaryMid, 0.55)},
                {0.6, c.primaryDark},
                {1.0, mixColour(c.primaryDark, kBlack, 0.4)}},
               0.5 * W, 0.46 * H, 0.72 * W);

    const QRectF box = news::worldMapBox(QRectF(0.0, 0.0, W, H));
    QPainter& p = canvas.painter();
    p.setPen(QPen(withAlpha(kWhite, 0.05), 1.0));
    // Each value is a number of degrees below the top edge at 78, on the same 136-degree scale as
    // place(), which gives the parallels -30, 0, 30 and 60.
    for (double f : {108.0, 78.0, 48.0, 18.0}) {
        const double y = box.top() + box.height() * f / 136.0;
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
    // Twelfths of the width are 30 degrees each. The two outer edges, 0 and 12, are left out.
    for (int k = 1; k <= 11; ++k) {
        const double x = box.left() + box.width() * k / 12.0;
        p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    }

    news::drawWorldLandDots(p, QRectF(0.0, 0.0, W, H), mixColour(c.secondary, kWhite, 0.15), 0.5);

    const QPointF hub = place(box, kHub[0], kHub[1]);
    QList<QPainterPath> arcs;
    QList<double> strengths;
    for (int i = 0; i < 7; ++i) {
        const QPointF destination = place(box, kDestinations[i][0], kDestinations[i][1]);
        const double d = std::hypot(destination.x() - hub.x(), destination.y() - hub.y());
        QPainterPath arc(hub);
        // The control point sits 0.3 of the distance above the chord's midpoint, as y grows
        // downwards. A quadratic curve gets half way to its control point, so the arc peaks 0.15 d
        // above the chord and long flights rise higher than short ones.
        arc.quadTo(QPointF((hub.x() + destination.x()) / 2.0, (hub.y() + destination.y()) / 2.0 - 0.3 * d),
                   destination);
        arcs << arc;
        strengths << (i < 4 ? 0.5 : 0.32);
    }
    drawGlowPaths(canvas, arcs, strengths, c.secondary, 1.4);

    for (const auto& destination : kDestinations) {
        const QPointF at = place(box, destination[0], destination[1]);
        drawGlow(canvas, c.secondary, true, at.x(), at.y(), 26, 26, 0.55);
        // The painter is asked for again after drawGlow and given its pen and brush on every pass,
        // so the dot does not depend on any state set before the glow. The dot comes second to lie
        // on top of its glow.
        QPainter& q = canvas.painter();
        q.setPen(Qt::NoPen);
        q.setBrush(mixColour(c.secondary, kWhite, 0.6));
        circle(q, at, 3.0);
    }

    drawGlow(canvas, c.secondary, true, hub.x(), hub.y(), 70, 70, 0.6);
    QPainter& q = canvas.painter();
    // The rings have to stay open: a brush left over from the destination dots would fill them and
    // hide the hub's glow.
    q.setBrush(Qt::NoBrush);
    const QColor ring = mixColour(c.secondary, kWhite, 0.4);
    for (const auto& [radius, alpha] : {std::pair{12.0, 0.9}, std::pair{26.0, 0.4}, std::pair{44.0, 0.18}}) {
        q.setPen(QPen(withAlpha(ring, alpha), 2.0));
        circle(q, hub, radius);
    }
    q.setPen(Qt::NoPen);
    q.setBrush(kWhite);
    circle(q, hub, 4.5);
    drawVignette(canvas, 0.45);
}

// Number of lines fanning out over the floor, always odd: n on either side of the central one. A
// width of 1920 gives ceil(33.28) = 34 and so 69 lines, from which paintGridFloor() takes n back
// as (69 - 1) / 2. The 2.6 and the 150 belong to the geometry of its fan and have to change
// together with it.
int gridFloorLines(double w)
{
    return 2 * int(std::ceil(w * 2.6 / 150.0)) + 1;
}

void paintGridFloor(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    // The horizon. The two gradient stops at 0.56 and 0.5601 below repeat this fraction to make a
    // hard edge between sky and floor, so all three must move together.
    const double h = 0.56 * H;
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryDark, kBlack, 0.4)},
                  {0.56, mixColour(c.primaryDark, c.primaryMid, 0.6)},
                  {0.5601, mixColour(c.primaryDark, c.primaryMid, 0.32)},
                  {1.0, mixColour(c.primaryDark, kBlack, 0.5)}});
    drawGlow(canvas, c.secondary, true, 0.5 * W, h, 0.62 * W, 0.13 * H, 0.36);
    drawGlow(canvas, c.primaryMid, true, 0.5 * W, 0.34 * H, 0.5 * W, 0.25 * H, 0.25);

    QPainter& p = canvas.painter();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    // The clip begins one unit under the horizon and keeps the fan and the cross lines off the
    // sky.
    p.setClipRect(QRectF(0.0, h + 1.0, W, H - h));
    // All fan lines meet in one point on the horizon, where additive drawing would pile them up
    // into a bright spot. The pen therefore starts there at zero alpha and gains strength towards
    // the viewer.
    QLinearGradient fade(0.0, h, 0.0, H);
    fade.setColorAt(0.0, withAlpha(c.secondary, 0.0));
    fade.setColorAt(0.08, withAlpha(c.secondary, 0.12));
    fade.setColorAt(1.0, withAlpha(c.secondary, 0.5));
    p.setPen(QPen(QBrush(fade), 1.6));
    const int n = (gridFloorLines(W) - 1) / 2;
    // The lines run past the bottom edge, to 2.6 times the floor's depth. At the edge itself
    // neighbours are thus 390 / 2.6 = 150 units apart. With 34 lines a side the outermost one is
    // 5100 units out there, so on a canvas 1920 wide it crosses the side edge 960 / 5100 = 0.19 of
    // the way down the floor, and the gaps beside the fan stay small.
    for (int i = -n; i <= n; ++i)
        p.drawLine(QPointF(0.5 * W, h), QPointF(0.5 * W + 390.0 * i, H + 1.6 * (H - h)));
    for (int j = 0; j <= 33; ++j) {
        // Reciprocal spacing gives the perspective: equal steps in depth crowd together towards
        // the horizon. With H = 1080 the line j = 0 falls at 1140, below the canvas, j = 1 at
        // about 1004 and j = 33 at about 649. The alpha shrinks with v, so the crowded lines do
        // not add up to a solid block.
        const double v = 1.0 / (1.0 + 0.34 * j);
        p.setPen(QPen(withAlpha(c.secondary, 0.55 * std::pow(v, 0.55)), 1.6));
        const double y = h + (H - h + 60.0) * v;
        p.drawLine(QPointF(0.0, y), QPointF(W, y));
    }
    p.restore();

    QLinearGradient horizon(0.0, 0.0, W, 0.0);
    horizon.setColorAt(0.0, withAlpha(kWhite, 0.0));
    horizon.setColorAt(0.5, withAlpha(mixColour(c.secondary, kWhite, 0.6), 0.85));
    horizon.setColorAt(1.0, withAlpha(kWhite, 0.0));
    // Drawn after restore(), since the clip on the floor would cut this whole strip away.
    p.fillRect(QRectF(0.0, h - 1.0, W, 2.0), horizon);
    drawVignette(canvas, 0.5);
}

// Columns and rows of the mesh, found by running the same loops as paintHexMesh() with a height of
// 1080. The bounds in both places must stay equal for the count to hold. A width of 1920 gives
// columns -1 to 31 and rows -1 to 20, that is 33 by 22.
QSize hexMeshCells(double w)
{
    int rows = 0;
    for (int r = -1; kHexRow * r < 1080.0 + 36.0; ++r)
        ++rows;
    int columns = 0;
    for (int col = -1; kHexPitch * col < w + kHexPitch; ++col)
        ++columns;
    return QSize(columns, rows);
}

void paintHexMesh(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillLinear(canvas,
               {{0.0, mixColour(c.primaryDark, kBlack, 0.25)}, {1.0, mixColour(c.primaryDark, c.secondaryDark, 0.45)}},
               0.0, 0.0, W, 0.0);
    drawGlow(canvas, mixColour(c.primaryMid, c.secondaryMid, 0.35), true, 0.72 * W, 0.4 * H, 0.46 * W, 0.56 * H, 0.36);

    QPainter& p = canvas.painter();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    const QColor outline = mixColour(c.secondary, kWhite, 0.1);
    const QColor lit = withAlpha(mixColour(c.secondary, kWhite, 0.45), 0.35);
    // A running cell number that feeds the random draw. It goes up for unlit cells too, so a
    // cell's draw depends on its place alone. A new width changes the cells per row and with it
    // the pattern of lit cells.
    quint32 u = 0;
    for (int r = -1; kHexRow * r < H + 36.0; ++r) {
        const double y = kHexRow * r;
        // Odd rows move by half a pitch so that the hexagons interlock. The test is against 0 and
        // not 1 because -1 % 2 is -1 in C++, and the first row is -1.
        const double shift = (r % 2 != 0) ? kHexPitch / 2.0 : 0.0;
        for (int col = -1; kHexPitch * col < W + kHexPitch; ++col, ++u) {
            const double x = kHexPitch * col + shift;
            // Zero along the diagonal from the bottom left to the top right corner, and growing in
            // size away from it.
            const double band = (x / W) - (1.0 - y / H);
            // Brightness from 0 to 1: noise plus a bell curve about the diagonal. For a noise
            // value of 0.5 it is 1.25 * 0.85 - 0.3 = 0.76 on the diagonal and about 0.01 far from
            // it, where the outlines nearly vanish.
            const double N
                = clamp01(1.25 * (0.5 * valueNoise(x, y, 240, 41) + 0.6 * std::exp(-(band * band) / 0.09)) - 0.3);
            const double V = styleRandom(42, u);
            QPointF corners[6];
            for (int k = 0; k < 6; ++k) {
                // Starting at 30 degrees puts a corner at the top and bottom, as the row offset
                // needs. The radius 33.48 is 0.93 of the 36 that would make neighbours touch,
                // which leaves a gap of about 4.4 units between them.
                const double angle = (30.0 + 60.0 * k) * std::numbers::pi / 180.0;
                corners[k] = QPointF(x + 33.48 * std::cos(angle), y + 33.48 * std::sin(angle));
            }
            if (N > 0.55 && V < 0.4)
                p.setBrush(withAlpha(c.secondary, 0.04 + 0.16 * (N - 0.55)));
            else
                p.setBrush(Qt::NoBrush);
            p.setPen(QPen(withAlpha(outline, 0.04 + 0.42 * N), 1.3));
            p.drawPolygon(corners, 6, Qt::OddEvenFill);
            // This range of V does not overlap the one for the tinted fill above, so no cell gets
            // both. The pen is switched off to avoid adding the outline twice, and the next cell
            // sets its own.
            if (N > 0.45 && V > 0.965) {
                p.setPen(Qt::NoPen);
                p.setBrush(lit);
                p.drawPolygon(corners, 6, Qt::OddEvenFill);
            }
        }
    }
    p.restore();
    drawVignette(canvas, 0.5);
}

void paintRings(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const QPointF P(0.7 * W, 0.52 * H);
    fillRadial(canvas,
               {{0.0, mixColour(c.primaryDark, c.primaryMid, 0.62)},
                {0.55, c.primaryDark},
                {1.0, mixColour(c.primaryDark, kBlack, 0.45)}},
               P.x(), P.y(), 0.85 * W);

    QPainter& p = canvas.painter();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    // Conical gradients run counterclockwise from their start angle. The beam is brightest at 40
    // degrees and gone after 0.12 of a turn, 43.2 degrees further on. The zero stop at 1.0 keeps
    // the rest of the circle clear and gives the beam its sharp leading edge.
    QConicalGradient sweep(P, 40.0);
    sweep.setColorAt(0.0, withAlpha(c.secondary, 0.26));
    sweep.setColorAt(0.12, withAlpha(c.secondary, 0.0));
    sweep.setColorAt(1.0, withAlpha(c.secondary, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(sweep);
    circle(p, P, 760.0);

    p.setBrush(Qt::NoBrush);
    const QColor minor = mixColour(c.primaryMid, kWhite, 0.4);
    for (int i = 1; i <= 36; ++i) {
        // Rings fade outwards and are still faintly visible at the last one: i = 36 gives about
        // 0.03. Every fifth ring is stronger, such as the one of radius 220 with an alpha of 0.44
        // * 0.84 = 0.37.
        const double u = std::pow(std::max(1.0 - i / 38.0, 0.0), 1.2);
        if (i % 5 == 0)
            p.setPen(QPen(withAlpha(c.secondary, 0.44 * u), 2.2));
        else
            p.setPen(QPen(withAlpha(minor, 0.22 * u), 1.1));
        circle(p, P, 44.0 * i);
    }

    p.setPen(QPen(withAlpha(c.secondary, 0.32), 1.6));
    for (int j = 0; j < 72; ++j) {
        // Ticks stand 5 degrees apart on the tenth ring, whose radius is 440. Every sixth one,
        // each 30 degrees, is twice as long.
        const double angle = 2.0 * std::numbers::pi * j / 72.0;
        const QPointF direction(std::cos(angle), std::sin(angle));
        p.drawLine(P + 440.0 * direction, P + (j % 6 == 0 ? 470.0 : 455.0) * direction);
    }

    QPen dashed(withAlpha(mixColour(c.secondary, kWhite, 0.3), 0.3), 2.0);
    // Qt measures dashes in pen widths, so at width 2 this is 12 units drawn and 20 left out.
    dashed.setDashPattern({6.0, 10.0});
    p.setPen(dashed);
    // drawArc() takes sixteenths of a degree, hence the factor 16. The arc starts at 30 degrees
    // and runs counterclockwise to 240, on the fifteenth ring's radius of 660.
    p.drawArc(QRectF(P.x() - 660.0, P.y() - 660.0, 1320.0, 1320.0), 30 * 16, 210 * 16);

    p.setPen(QPen(withAlpha(kWhite, 0.06), 1.0));
    p.drawLine(QPointF(0.0, P.y()), QPointF(W, P.y()));
    p.drawLine(QPointF(P.x(), 0.0), QPointF(P.x(), H));
    p.restore();

    drawGlow(canvas, c.secondary, true, P.x(), P.y(), 70, 70, 0.6);
    drawVignette(canvas, 0.45);
}

} // namespace tolv::graphics
