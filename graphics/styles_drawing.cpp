// pastel.shapes, neon.grid, blueprint and whiteboard: bright pastel shapes
// floating on a light gradient, neon tubes before a glowing wall grid
// reflected in a dark floor, a technical drawing of a flange and a plate on
// blueprint paper, and a lit whiteboard with a dot grid, tape, magnets, a
// marker stroke and a metal frame.
#include "graphics/painters.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>
#include <numbers>
#include <vector>

namespace tolv::graphics {

namespace {

// whiteboard's tray is 34 units high at the bottom of the frame.
constexpr double kTray = 34.0;

QPainterPath circlePath(const QPointF& centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// The three tubes of neon.grid on a canvas of width w: the frame, the ring
// and the triangle.
struct NeonTubes {
    QPainterPath frame, ring, triangle;
};
NeonTubes neonTubes(double w, double h)
{
    NeonTubes tubes;
    const double fw = std::min(0.62 * w, 1040.0);
    tubes.frame.addRoundedRect(QRectF(0.5 * w - fw / 2.0, 0.17 * h, fw, 0.46 * h), 40, 40);
    tubes.ring = circlePath(QPointF(0.86 * w, 0.3 * h), std::min(0.1 * w, 110.0));
    const double cx = 0.13 * w;
    const double cy = 0.52 * h;
    const double d = std::min(0.09 * w, 100.0);
    tubes.triangle.addPolygon(
        QPolygonF({{cx, cy - d}, {cx + 0.87 * d, cy + 0.5 * d}, {cx - 0.87 * d, cy + 0.5 * d}, {cx, cy - d}}));
    return tubes;
}

} // namespace

// Each row reads kind, x, y, r, rotation, colour. x and y are fractions of the canvas, r is in
// canvas units and rotation is in degrees. kind picks the case in pastelShapePath, and colour
// indexes the five entries of pastelColours without a check, so it must stay within 0 to 4. Row
// order is paint order: a later shape covers an earlier one where they overlap.
QList<PastelShape> pastelShapes()
{
    return {{0, 0.10, 0.20, 120, 0, 0},   {1, 0.86, 0.17, 110, 18, 1}, {2, 0.90, 0.78, 96, 0, 2},
            {3, 0.13, 0.82, 150, -25, 1}, {0, 0.70, 0.90, 58, 0, 4},   {1, 0.30, 0.08, 50, -12, 2},
            {2, 0.05, 0.50, 44, 0, 4},    {4, 0.62, 0.10, 62, 10, 0},  {0, 0.96, 0.45, 34, 0, 3},
            {3, 0.42, 0.93, 72, 30, 0},   {5, 0.80, 0.60, 120, 0, 4},  {5, 0.20, 0.42, 90, 0, 2}};
}

// Builds the outline around the origin at size r, then turns and places it. Only the position
// scales with the canvas, so a shape keeps its size at any w and h.
QPainterPath pastelShapePath(const PastelShape& shape, double w, double h)
{
    const double r = shape.r;
    QPainterPath path;
    switch (shape.kind) {
    case 0:
        path.addEllipse(QRectF(-r, -r, 2.0 * r, 2.0 * r));
        break;
    case 1:
        path.addRoundedRect(QRectF(-r, -r, 2.0 * r, 2.0 * r), 0.3 * r, 0.3 * r);
        break;
    case 2:
        path.addEllipse(QPointF(0.0, 0.0), r, r);
        // The path keeps its default odd-even fill, so the inner ellipse cuts a hole and the
        // result is a ring.
        path.addEllipse(QPointF(0.0, 0.0), 0.55 * r, 0.55 * r);
        break;
    case 3:
        // The corner radius is half the height of 0.72 r, which rounds the ends into half circles.
        path.addRoundedRect(QRectF(-r, -0.36 * r, 2.0 * r, 0.72 * r), 0.36 * r, 0.36 * r);
        break;
    case 4:
        path.addPolygon(QPolygonF({{0.0, -r}, {0.9 * r, 0.6 * r}, {-0.9 * r, 0.6 * r}, {0.0, -r}}));
        break;
    default: {
        // A wave of four quadratic arcs, each r / 2 wide, running from -r to r. The control points
        // alternate between -0.28 r and 0.28 r, so the arcs join smoothly. The first has its
        // control at x = -0.75 r and ends at -0.5 r.
        QPainterPath line(QPointF(-r, 0.0));
        for (int k = 0; k < 4; ++k)
            line.quadTo(QPointF(-r + (k + 0.5) * r / 2.0, k % 2 == 0 ? -0.28 * r : 0.28 * r),
                        QPointF(-r + (k + 1) * r / 2.0, 0.0));
        QPainterPathStroker stroker;
        stroker.setWidth(0.12 * r);
        stroker.setCapStyle(Qt::RoundCap);
        // The callers fill the path they get, so the open line has to become a closed outline of
        // its stroke.
        path = stroker.createStroke(line);
        break;
    }
    }
    // QTransform applies the last call first: the path turns about its own centre and then moves.
    // Swapping the calls would swing the shape around the canvas origin. The second row, at 1920
    // by 1080, is turned by 18 degrees and centred at (1651.2, 183.6).
    return QTransform().translate(shape.x * w, shape.y * h).rotate(shape.rotation).map(path);
}

// The order is a contract with PastelShape::colour and PastelDot::colour, which are indexes into
// this list. Entry 3 is white whatever the palette, and entry 4 is entry 1 with a lower lightness.
QList<QColor> pastelColours(const StylePalette& c)
{
    const Hsl primary = hslOf(c.primary);
    const Hsl secondary = hslOf(c.secondary);
    const Hsl turned = hslOf(turnHue(c.primary, 1.0 / 9.0));
    return {hslColour(primary.hue, 0.85 * primary.saturation, 0.72),
            hslColour(secondary.hue, 0.9 * secondary.saturation, 0.70),
            hslColour(turned.hue, 0.8 * turned.saturation, 0.78), kWhite,
            hslColour(secondary.hue, 0.9 * secondary.saturation, 0.60)};
}

// Dot j takes the random indexes 3j to 3j + 2, so no two dots share one; j = 7 uses 21, 22 and 23.
// A dot is left undrawn only when both u and v lie within 0.28 of the middle, which keeps the
// centre of the canvas free: u = 0.5 with v = 0.9 is still drawn.
PastelDot pastelDot(int j, double w, double h)
{
    const double u = styleRandom(341, quint32(3 * j));
    const double v = styleRandom(341, quint32(3 * j + 1));
    return PastelDot{QPointF(u * w, v * h), 5.0 + 6.0 * styleRandom(341, quint32(3 * j + 2)), j % 5,
                     !(std::abs(u - 0.5) < 0.28 && std::abs(v - 0.5) < 0.28)};
}

// Paints from back to front: gradient, central glow, shadows, shapes, dots. paths stays parallel
// to shapes, so index i means the same shape in both.
void paintPastelShapes(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const Hsl primary = hslOf(c.primary);
    const Hsl secondary = hslOf(c.secondary);
    fillLinear(canvas,
               {{0.0, hslColour(primary.hue, 0.75 * primary.saturation, 0.88)},
                {1.0, hslColour(secondary.hue, 0.8 * secondary.saturation, 0.85)}},
               0.0, 0.0, W, H);
    drawGlow(canvas, kWhite, false, 0.5 * W, 0.5 * H, 0.42 * W, 0.42 * H, 0.35);

    const QList<PastelShape> shapes = pastelShapes();
    QList<QPainterPath> paths;
    for (const PastelShape& shape : shapes)
        paths << pastelShapePath(shape, W, H);
    {
        // The shadows of all shapes share one layer that is laid down before any shape is filled,
        // so no shape casts a shadow on another. The paths are already rotated, which makes the
        // offset point down and to the right for each of them.
        QuarterLayer shadows(canvas);
        const QColor shadow = withAlpha(mixColour(c.primaryDark, kBlack, 0.3), 0.16);
        for (const QPainterPath& path : std::as_const(paths))
            shadows.painter().fillPath(path.translated(8.0, 18.0), shadow);
        shadows.blur(22);
        shadows.layOver(canvas);
    }

    const QList<QColor> pastels = pastelColours(c);
    QPainter& p = canvas.painter();
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        const QColor& colour = pastels[shapes[i].colour];
        // The bounds are taken after rotation, so the light comes from the upper left however the
        // shape is turned. For a ball with r = 120 the highlight sits 84 units from the left and
        // 72 from the top of its box.
        const QRectF b = paths[i].boundingRect();
        if (shapes[i].kind == 0) {
            QRadialGradient ball(QPointF(b.x() + 0.35 * b.width(), b.y() + 0.3 * b.height()), 0.75 * b.width());
            ball.setColorAt(0.0, mixColour(colour, kWhite, 0.55));
            ball.setColorAt(1.0, mixColour(colour, kBlack, 0.08));
            p.fillPath(paths[i], ball);
        } else {
            QLinearGradient face(b.topLeft(), b.bottomRight());
            face.setColorAt(0.0, mixColour(colour, kWhite, 0.3));
            face.setColorAt(1.0, colour);
            p.fillPath(paths[i], face);
        }
    }

    p.setPen(Qt::NoPen);
    for (int j = 0; j < 24; ++j) {
        const PastelDot dot = pastelDot(j, W, H);
        if (!dot.drawn)
            continue;
        p.setBrush(withAlpha(pastels[dot.colour], 0.8));
        p.drawEllipse(dot.centre, dot.radius, dot.radius);
    }
}

// The remainder of w / 2 by 120 sets the phase so that a line runs through the middle of the
// canvas. A width of 1000 starts at 20 and passes 500; a width of 1920 starts at 0 and ends at
// 1800, since a line at x = w is excluded.
QList<double> neonGridVerticals(double w)
{
    QList<double> xs;
    const double first = std::fmod(0.5 * w, 120.0);
    for (int k = 0; first + 120.0 * k < w; ++k)
        xs << first + 120.0 * k;
    return xs;
}

// Builds a tube from three strokes of one path: a wide blurred halo, a coloured body 7 units wide
// and a whitish core of 2.6. The halo goes first, and everything is added to what lies below, so
// overlapping light gets brighter.
void drawNeonTube(Canvas& canvas, const QPainterPath& path, const QColor& colour)
{
    {
        QuarterLayer halo(canvas, QuarterLayer::Additive);
        QPainter& h = halo.painter();
        h.setBrush(Qt::NoBrush);
        h.setPen(QPen(withAlpha(colour, 0.5), 18.0));
        h.drawPath(path);
        halo.blur(22);
        halo.addTo(canvas);
    }
    QPainter& p = canvas.painter();
    p.save();
    // Plus stays set on the canvas painter until the restore below; without that, later painting
    // would add light instead of covering.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(colour, 0.75), 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(withAlpha(mixColour(colour, kWhite, 0.7), 0.95), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

// The wall, its grid and the tubes come first, then the mirrored tubes, the floor edge and the
// vignette over everything. t is the height at which wall meets floor, and the grid, clip and
// mirror all depend on it.
void paintNeonGrid(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const double t = 0.76 * H;
    // The stops at 0.76 and 0.7601 nearly coincide, which gives a hard edge between wall and
    // floor. They must match the factor in t.
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryDark, kBlack, 0.55)},
                  {0.76, mixColour(c.primaryDark, kBlack, 0.3)},
                  {0.7601, mixColour(c.primaryDark, kBlack, 0.7)},
                  {1.0, mixColour(c.primaryDark, kBlack, 0.5)}});
    const QColor neonA = mixColour(c.secondary, kWhite, 0.1);
    const QColor neonB = mixColour(c.primaryMid, kWhite, 0.4);
    const QColor neonC = mixColour(c.secondary, kWhite, 0.35);

    QList<QPainterPath> grid;
    for (double x : neonGridVerticals(W)) {
        QPainterPath line(QPointF(x, 0.0));
        line.lineTo(x, t);
        grid << line;
    }
    // Horizontal lines start half a cell down and stop above the floor: with H = 1080, t is 820.8
    // and the lines run from 60 to 780.
    for (int k = 0; 60.0 + 120.0 * k < t; ++k) {
        QPainterPath line(QPointF(0.0, 60.0 + 120.0 * k));
        line.lineTo(W, 60.0 + 120.0 * k);
        grid << line;
    }
    drawGlowPaths(canvas, grid, QList<double>(grid.size(), 0.22), neonA, 1.1);

    const NeonTubes tubes = neonTubes(W, H);
    drawNeonTube(canvas, tubes.frame, neonB);
    drawNeonTube(canvas, tubes.ring, neonA);
    drawNeonTube(canvas, tubes.triangle, neonC);
    {
        QuarterLayer reflection(canvas, QuarterLayer::Additive);
        QPainter& r = reflection.painter();
        // The clip is set before the transform and therefore holds in canvas coordinates. Set
        // after the flip, it would be mirrored onto the wall.
        r.setClipRect(QRectF(0.0, t, W, H - t));
        // Together with the negative scale this maps y to 2t - y, a mirror at the floor line. The
        // lower edge of the frame at 0.63 H lands at 0.89 H, while anything above 0.52 H on the
        // wall falls below the canvas.
        r.translate(0.0, 2.0 * t);
        r.scale(1.0, -1.0);
        r.setBrush(Qt::NoBrush);
        for (const auto& [path, colour] :
             {std::pair{&tubes.frame, neonB}, std::pair{&tubes.ring, neonA}, std::pair{&tubes.triangle, neonC}}) {
            r.setPen(QPen(withAlpha(colour, 0.45), 10.0));
            r.drawPath(*path);
        }
        reflection.blur(12);
        reflection.addTo(canvas, 0.5);
    }
    canvas.painter().fillRect(QRectF(0.0, t - 1.0, W, 2.0), withAlpha(neonA, 0.35));
    drawVignette(canvas, 0.45);
}

// direction must have unit length, because it is scaled directly into a head 14 units long and 9
// wide. The tip lies exactly on the given point: tip (100, 0) with direction (1, 0) puts the base
// corners at (86, 4.5) and (86, -4.5).
void drawArrowHead(QPainter& painter, const QColor& colour, const QPointF& tip, const QPointF& direction)
{
    const QPointF across(-direction.y(), direction.x());
    const QPointF base = tip - 14.0 * direction;
    const QPointF head[3] = {tip, base + 4.5 * across, base - 4.5 * across};
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(head, 3, Qt::OddEvenFill);
    painter.restore();
}

// Only x and the width follow the canvas; the vertical measures are fixed for a height of 1080,
// giving y = 280.8 and a height of 388.8. A width of 1920 gives a plate 537.6 wide, just under the
// cap.
QRectF blueprintPlate(double w)
{
    return QRectF(0.1 * w, 0.26 * 1080.0, std::min(0.28 * w, 540.0), 0.36 * 1080.0);
}

double blueprintTitleBlock(double w)
{
    return std::min(0.3 * w, 380.0);
}

void paintBlueprint(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const Hsl primary = hslOf(c.primary);
    // The clamp keeps the paper dark under the pale ink, however light or dark the palette's
    // primary is.
    const QColor paper = hslColour(primary.hue, 1.1 * primary.saturation, std::clamp(primary.lightness, 0.26, 0.34));
    fillRadial(canvas, {{0.0, mixColour(paper, kWhite, 0.07)}, {1.0, mixColour(paper, kBlack, 0.28)}}, 0.45 * W,
               0.4 * H, 0.8 * std::max(W, H));

    drawRules(canvas, 24.0, {1.0, 0.06}, {1.4, 0.15});
    QPainter& p = canvas.painter();

    p.save();
    p.setBrush(Qt::NoBrush);
    const QColor inkColour = mixColour(kWhite, c.secondary, 0.25);
    const QColor ink = withAlpha(inkColour, 0.78);
    const QPen outline(ink, 1.8);
    QPen dashed(ink, 1.4);
    // Qt measures dash patterns in pen widths, so at 1.4 these are dashes of 11.2 units with gaps
    // of 8.4. Changing a pen's width also rescales its pattern.
    dashed.setDashPattern({8.0, 6.0});
    QPen centreLine(withAlpha(inkColour, 0.55), 1.2);
    centreLine.setDashPattern({18.0, 4.0, 3.0, 4.0});
    const QPen thin(ink, 1.2);
    // Both helpers draw with whatever pen is current, so each group below depends on the setPen
    // before it.
    const auto circle = [&p](const QPointF& centre, double radius) { p.drawEllipse(centre, radius, radius); };
    const auto line
        = [&p](double x1, double y1, double x2, double y2) { p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); };

    // The flange.
    const QPointF P(0.68 * W, 0.45 * H);
    p.setPen(outline);
    circle(P, 210);
    circle(P, 60);
    p.setPen(dashed);
    circle(P, 150);
    p.setPen(centreLine);
    line(P.x() - 250, P.y(), P.x() + 250, P.y());
    line(P.x(), P.y() - 250, P.x(), P.y() + 250);
    p.setPen(outline);
    for (int k = 0; k < 6; ++k) {
        // Six holes, 60 degrees apart from 30 degrees on, centred on the dashed circle of radius
        // 150. With a radius of 16 they reach from 134 to 166, clear of the bore at 60 and the rim
        // at 210.
        const double a = (30.0 + 60.0 * k) * std::numbers::pi / 180.0;
        circle(P + 150.0 * QPointF(std::cos(a), std::sin(a)), 16);
    }

    // The plate with its holes and slot.
    const QRectF plate = blueprintPlate(W);
    const double x = plate.x();
    const double y = plate.y();
    const double w = plate.width();
    const double h = plate.height();
    p.drawRoundedRect(plate, 18, 18);
    for (const QPointF& hole : {QPointF(x + 40, y + 40), QPointF(x + w - 40, y + 40), QPointF(x + 40, y + h - 40),
                                QPointF(x + w - 40, y + h - 40)})
        circle(hole, 14);
    // The corner radius is half the slot's height of 36, so its ends are half circles.
    p.drawRoundedRect(QRectF(x + 0.25 * w, y + 0.5 * h - 18, 0.5 * w, 36), 18, 18);

    // Its dimensions and the flange's radius leader.
    p.setPen(thin);
    line(x, y + h + 10, x, y + h + 68);
    line(x + w, y + h + 10, x + w, y + h + 68);
    line(x, y + h + 56, x + w, y + h + 56);
    drawArrowHead(p, ink, QPointF(x, y + h + 56), QPointF(-1, 0));
    drawArrowHead(p, ink, QPointF(x + w, y + h + 56), QPointF(1, 0));
    line(x - 10, y, x - 62, y);
    line(x - 10, y + h, x - 62, y + h);
    line(x - 50, y, x - 50, y + h);
    drawArrowHead(p, ink, QPointF(x - 50, y), QPointF(0, -1));
    drawArrowHead(p, ink, QPointF(x - 50, y + h), QPointF(0, 1));
    // The point on the rim at 45 degrees up and to the right, about 148.5 units from P along each
    // axis; y is subtracted because it grows downwards. The arrow's direction uses the same 1 /
    // sqrt2 parts and so has unit length.
    const QPointF E(P.x() + 210.0 / std::numbers::sqrt2, P.y() - 210.0 / std::numbers::sqrt2);
    line(P.x(), P.y(), E.x(), E.y());
    drawArrowHead(p, ink, E, QPointF(1.0 / std::numbers::sqrt2, -1.0 / std::numbers::sqrt2));

    // The title block.
    const double tb = blueprintTitleBlock(W);
    // The block keeps 40 units from the right and bottom edges and has three rows of 40. The
    // vertical rule divides only the lower two. At W = 1920 the block runs from 1500 to 1880 and
    // is divided at 1728.
    const double bx = W - 40 - tb;
    p.setPen(outline);
    p.drawRect(QRectF(bx, H - 160, tb, 120));
    p.setPen(thin);
    line(bx, H - 120, bx + tb, H - 120);
    line(bx, H - 80, bx + tb, H - 80);
    line(bx + 0.6 * tb, H - 120, bx + 0.6 * tb, H - 40);
    p.restore();
    drawVignette(canvas, 0.35);
}

// Counts the dots of a grid that starts at 56 with a pitch of 40, stopping short of w - 36 and of
// 20 units above the tray. The height is taken as 1080. A width of 1920 gives 46 columns, the last
// at 1856, and 25 rows, the last at 1016.
QSize whiteboardDots(double w)
{
    const double ty = 1080.0 - kTray;
    // If either direction has no room, both counts are zero, so a narrow board never reports rows
    // without columns.
    if (!(ty - 20.0 > 56.0 && w - 36.0 > 56.0))
        return QSize(0, 0);
    int columns = 0;
    while (56.0 + 40.0 * columns < w - 36.0)
        ++columns;
    int rows = 0;
    while (56.0 + 40.0 * rows < ty - 20.0)
        ++rows;
    return QSize(columns, rows);
}

// Noise up to 0.52 leaves no mark; above that the opacity rises by 0.18 per unit until it is held
// at 0.04, from about n = 0.742 on. A value of 0.62 gives 0.018.
int whiteboardTextureAlpha(double n)
{
    return int(pixelChannel(std::clamp((n - 0.52) * 0.18, 0.0, 0.04)));
}

// Works from the board's surface outwards: sheen, old marks, dots, tape, magnets, stroke, and the
// frame last so that it covers whatever reaches the edges. ty is the top of the tray.
void paintWhiteboard(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const double ty = H - kTray;
    const QColor board = mixColour(QColor(0xF5F6F4), c.primary, 0.06);
    fillLinear(canvas, {{0.0, mixColour(board, kWhite, 0.5)}, {0.55, board}, {1.0, mixColour(board, kBlack, 0.05)}},
               0.0, 0.0, W, H);
    {
        QuarterLayer sheen(canvas);
        QPainter& s = sheen.painter();
        s.setPen(Qt::NoPen);
        s.setBrush(withAlpha(kWhite, 0.55));
        const QPointF band[4] = {{0.2 * W, -20.0}, {0.4 * W, -20.0}, {0.24 * W, H + 20.0}, {0.04 * W, H + 20.0}};
        s.drawPolygon(band, 4, Qt::OddEvenFill);
        sheen.blur(60);
        sheen.layOver(canvas);
    }

    // Faint marks of old writing, three octaves of noise stretched along x.
    QImage marks(sixthSize(canvas.image.size()), QImage::Format_ARGB32_Premultiplied);
    {
        std::vector<double> xs(static_cast<size_t>(marks.width()));
        // Samples pixel centres in canvas units, so the pattern keeps its scale at any image size.
        // The factor 0.6 here against 1.8 for yy makes the marks three times as long as they are
        // high.
        for (int j = 0; j < marks.width(); ++j)
            xs[size_t(j)] = (W / marks.width()) * (j + 0.5) * 0.6;
        const ValueNoiseColumns octaves[3] = {{xs, 140, 351}, {xs, 70, 452}, {xs, 35, 553}};
        const double weights[3] = {0.5, 0.25, 0.125};
        std::vector<double> n(xs.size());
        const QColor ink(112, 118, 128);
        for (int i = 0; i < marks.height(); ++i) {
            // The octaves add up in n, so it has to start from zero on each row. Their weights sum
            // to 0.875, and the division by that below brings the total back to the scale
            // whiteboardTextureAlpha expects.
            std::fill(n.begin(), n.end(), 0.0);
            const double yy = (H / marks.height()) * (i + 0.5) * 1.8;
            for (int k = 0; k < 3; ++k)
                octaves[k].addRow(yy, weights[k], n.data());
            auto* row = reinterpret_cast<quint32*>(marks.scanLine(i));
            for (int j = 0; j < marks.width(); ++j)
                row[j] = premultipliedPixel(ink, quint32(whiteboardTextureAlpha(n[size_t(j)] / 0.875)));
        }
    }
    QPainter& p = canvas.painter();
    p.drawImage(QRectF(0.0, 0.0, W, H), marks);

    const QSize dots = whiteboardDots(W);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(mixColour(QColor(0x6B727C), c.primary, 0.3), 0.24));
    for (int row = 0; row < dots.height(); ++row)
        for (int column = 0; column < dots.width(); ++column)
            p.drawEllipse(QPointF(56.0 + 40.0 * column, 56.0 + 40.0 * row), 1.6, 1.6);

    p.save();
    // The tape's rectangle is centred on the origin, so it tilts about its own middle. The restore
    // afterwards puts the magnets back into canvas coordinates.
    p.translate(0.08 * W, 0.09 * H);
    p.rotate(-7.0);
    p.setBrush(withAlpha(mixColour(c.secondary, kWhite, 0.25), 0.75));
    p.drawRect(QRectF(-80.0, -17.0, 160.0, 34.0));
    p.restore();

    for (const auto& [at, colour] :
         {std::pair{QPointF(0.89 * W, 0.1 * H), c.primaryMid}, std::pair{QPointF(0.93 * W, 0.1 * H), c.secondary}}) {
        // The shadow is drawn first, slightly larger and shifted down to the right, and the disc
        // then covers most of it. The painter still has the NoPen set for the dots, so neither
        // gets an outline.
        p.setBrush(withAlpha(kBlack, 0.18));
        p.drawEllipse(at + QPointF(2.0, 4.0), 17.0, 17.0);
        QRadialGradient body(at + QPointF(-5.0, -6.0), 22.0);
        body.setColorAt(0.0, mixColour(colour, kWhite, 0.45));
        body.setColorAt(1.0, colour);
        p.setBrush(body);
        p.drawEllipse(at, 16.0, 16.0);
    }

    QPainterPath stroke(QPointF(0.64 * W, 0.74 * H));
    stroke.cubicTo(QPointF(0.7 * W, 0.725 * H), QPointF(0.78 * W, 0.745 * H), QPointF(0.86 * W, 0.728 * H));
    p.save();
    // Without this, drawPath would also fill the area under the curve with the last magnet's
    // gradient.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(c.primaryMid, 0.8), 7.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    p.drawPath(stroke);
    p.restore();

    // A shade that ends where the tray begins, drawn before the frame.
    fillShade(canvas, ty - 30.0, ty, 0.0, 0.12);

    // The metal frame, the same whatever the palette.
    struct Rail {
        // from and to are the ends of the gradient in canvas coordinates, not relative to rect, so
        // they have to move along with it.
        QRectF rect;
        QPointF from, to;
        QList<GradientStop> stops;
    };
    // Array order is paint order: the side rails cover the ends of the top rail, and the tray
    // covers the feet of the sides. The right rail's stops are the left one's reversed, which puts
    // the darker edge towards the board on both sides.
    const Rail rails[] = {
        {QRectF(0.0, 0.0, W, 16.0), {0.0, 0.0}, {0.0, 16.0}, {{0.0, QColor(0xD9DCE0)}, {1.0, QColor(0x9AA0A8)}}},
        {QRectF(0.0, 0.0, 16.0, H), {0.0, 0.0}, {16.0, 0.0}, {{0.0, QColor(0xC9CDD2)}, {1.0, QColor(0x9AA0A8)}}},
        {QRectF(W - 16.0, 0.0, 16.0, H), {W - 16.0, 0.0}, {W, 0.0}, {{0.0, QColor(0x9AA0A8)}, {1.0, QColor(0xC9CDD2)}}},
        {QRectF(0.0, ty, W, kTray),
         {0.0, ty},
         {0.0, H},
         {{0.0, QColor(0xE2E5E8)}, {0.3, QColor(0xB4B9C0)}, {1.0, QColor(0x80868E)}}},
    };
    for (const Rail& rail : rails) {
        QLinearGradient metal(rail.from, rail.to);
        for (const GradientStop& stop : rail.stops)
            metal.setColorAt(stop.position, stop.colour);
        p.fillRect(rail.rect, metal);
    }
    // A thin dark line just under the top rail, inset by 16 on each side to stay between the side
    // rails.
    p.fillRect(QRectF(16.0, 16.0, W - 32.0, 1.2), withAlpha(kBlack, 0.1));
}

} // namespace tolv::graphics
