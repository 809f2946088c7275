// confetti, sunburst and newsroom.depth: scattered paper pieces with
// sparkles, light rays spreading from a point low in the middle, and a
// newsroom out of focus behind an anchor desk (soft layers drawn at a quarter
// of the resolution and blurred, only the desk sharp).
#include "graphics/painters.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace tolv::graphics {

namespace {

// One confetti piece in its own coordinates; N is its alpha.
void drawPiece(QPainter& p, int shape, const QColor& colour, double N, int index, double angle, double r6)
{
    // Three of the four shapes use this colour as it is; the diamond mixes its own lighter one.
    // The outlines are centred on the origin, because the caller has already moved, turned and
    // scaled the painter.
    const QColor piece = withAlpha(colour, N);
    switch (shape) {
    case 0: {
        const double w = 18.0 + 16.0 * r6;
        // The short side shrinks as the piece turns, as if the strip were tilting: the factor is 1
        // at 0 degrees and 0.35 at 90. A strip 10 units deep is therefore drawn 3.5 deep at a
        // right angle. The random number has the same slot as r6 but comes from series 112, so
        // depth and width vary independently.
        const double l = (7.0 + 7.0 * styleRandom(112, quint32(7 * index + 6)))
            * (0.35 + 0.65 * std::abs(std::cos(angle * std::numbers::pi / 180.0)));
        // The gradient is in the piece's own coordinates, so the darker side turns with the strip.
        QLinearGradient gradient(0.0, -l / 2.0, 0.0, l / 2.0);
        gradient.setColorAt(0.0, piece);
        gradient.setColorAt(1.0, withAlpha(mixColour(colour, kBlack, 0.3), N));
        p.fillRect(QRectF(-w / 2.0, -l / 2.0, w, l), gradient);
        break;
    }
    case 1:
        p.setBrush(piece);
        p.drawEllipse(QPointF(0.0, 0.0), 6.5, 6.5);
        break;
    case 2: {
        QPainterPath curl(QPointF(-32.0, 0.0));
        curl.cubicTo(QPointF(-14.0, -20.0), QPointF(6.0, 20.0), QPointF(32.0, 0.0));
        p.setBrush(Qt::NoBrush);
        // This replaces the empty pen set by the caller. The caller's save and restore around each
        // piece keep it from outlining the next one.
        p.setPen(QPen(piece, 6.0, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        p.drawPath(curl);
        break;
    }
    default: {
        const QPointF diamond[4] = {{0.0, -9.0}, {6.0, 0.0}, {0.0, 9.0}, {-6.0, 0.0}};
        p.setBrush(withAlpha(mixColour(colour, kWhite, 0.2), N));
        p.drawPolygon(diamond, 4);
        break;
    }
    }
}

} // namespace

// Two thin crossed diamonds make the four-pointed star. The size is the length of one arm, not the
// whole span: 20 gives a star 40 units across whose arms are 4.8 wide at the middle.
void drawSparkle(Canvas& canvas, const QPointF& centre, double size, const QColor& colour)
{
    const double x = centre.x();
    const double y = centre.y();
    const double d = size;
    const QPointF upright[4] = {{x, y - d}, {x + 0.12 * d, y}, {x, y + d}, {x - 0.12 * d, y}};
    const QPointF across[4] = {{x - d, y}, {x, y + 0.12 * d}, {x + d, y}, {x, y - 0.12 * d}};
    QPainter& p = canvas.painter();
    p.save();
    // Added light makes the middle, which both diamonds cover, brighter than the arms. The save
    // and restore keep this mode from reaching whatever is painted next.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(upright, 4);
    p.drawPolygon(across, 4);
    p.restore();
}

int confettiPieces(double w)
{
    return widthCount(w, 200, 80);
}

// Painted from back to front: background and glow, pieces, sparkles, then the vignette over all of
// them.
void paintConfetti(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillRadial(canvas, {{0.0, c.primaryMid}, {0.65, c.primaryDark}, {1.0, mixColour(c.primaryDark, kBlack, 0.4)}},
               0.5 * W, 0.36 * H, 0.78 * W);
    drawGlow(canvas, mixColour(c.secondary, kWhite, 0.4), true, 0.5 * W, 0.44 * H, 0.36 * W, 0.42 * H, 0.22);

    const QColor colours[6] = {c.secondary,
                               mixColour(c.secondary, kWhite, 0.35),
                               mixColour(c.primaryMid, kWhite, 0.45),
                               QColor(0xF2C14E),
                               kWhite,
                               mixColour(mixColour(c.primary, c.secondary, 0.5), kWhite, 0.2)};
    QPainter& p = canvas.painter();
    const int pieces = confettiPieces(W);
    for (int i = 0; i < pieces; ++i) {
        // Each piece owns seven consecutive numbers, 7i to 7i + 6, used in turn for x, y,
        // nearness, angle, shape, colour and strip width. An eighth would need a larger stride
        // here and in drawPiece, or neighbouring pieces would share numbers.
        double r[7];
        for (int k = 0; k < 7; ++k)
            r[k] = styleRandom(111, quint32(7 * i + k));
        const double x = W * r[0];
        // The exponent gathers pieces towards the top: a random 0.5 lands at about 0.32 H rather
        // than halfway. The range runs from -0.02 H, just above the frame, to H.
        const double y = H * (1.02 * std::pow(r[1], 1.6) - 0.02);
        // Nearness drives three things together: a far piece (0) is drawn at half size, with alpha
        // 0.45 and 35% of the dark background colour mixed in, while a near one (1) has 1.4 times
        // the size, full alpha and its pure colour.
        const double G = r[2];
        const double angle = 360.0 * r[3];
        // Multiplying by 3.999 instead of 4 keeps the result in 0 to 3 even for a random number of
        // exactly 1. The colour index below stays within its six entries in the same way.
        const int shape = int(3.999 * r[4]);
        const QColor colour = mixColour(colours[int(5.999 * r[5])], c.primaryDark, 0.35 * (1.0 - G));
        p.save();
        // The move has to come before the turn and the scale. In the opposite order the position
        // itself would be rotated and scaled about the canvas corner.
        p.translate(x, y);
        p.rotate(angle);
        p.scale(0.5 + 0.9 * G, 0.5 + 0.9 * G);
        p.setPen(Qt::NoPen);
        drawPiece(p, shape, colour, clamp01(0.45 + 0.55 * G), i, angle, r[6]);
        p.restore();
    }

    for (int j = 0; j < 16; ++j) {
        const auto s = [j](int k) { return styleRandom(121, quint32(3 * j + k)); };
        const double x = W * s(0);
        // Sparkles stay in the upper 80% of the height and lean towards the top, as the pieces do.
        const double y = 0.8 * H * std::pow(s(1), 1.3);
        const double d = 10.0 + 18.0 * s(2);
        // The halo grows with its sparkle and is drawn first, so that the star lies on top of it.
        drawGlow(canvas, kWhite, true, x, y, 2.2 * d, 2.2 * d, 0.22);
        drawSparkle(canvas, QPointF(x, y), d, withAlpha(kWhite, 0.75));
    }
    drawVignette(canvas, 0.38);
}

void paintSunburst(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const QPointF P(0.5 * W, 0.6 * H);
    // The canvas diagonal is longer than the distance from P to any corner, so the outer ends of
    // the rays lie outside the picture.
    const double R = std::hypot(W, H);
    fillRadial(canvas,
               {{0.0, mixColour(c.primaryMid, c.secondaryMid, 0.45)}, {0.35, c.primaryMid}, {1.0, c.primaryDark}},
               P.x(), P.y(), 0.82 * W);

    QPainter& p = canvas.painter();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setPen(Qt::NoPen);
    // The light starts at zero in the centre, where all 32 rays meet in a point, and peaks at 6%
    // of the radius. On a 1920 by 1080 canvas the radius is about 1542 units, so the peak lies
    // about 93 units out.
    QRadialGradient rays(P, 0.7 * R);
    rays.setColorAt(0.0, withAlpha(kWhite, 0.0));
    rays.setColorAt(0.06, withAlpha(kWhite, 0.13));
    rays.setColorAt(0.5, withAlpha(kWhite, 0.06));
    rays.setColorAt(1.0, withAlpha(kWhite, 0.0));
    p.setBrush(rays);
    // Half the step between rays, so each ray is followed by a gap of equal angle, about 5.6
    // degrees.
    const double pitch = std::numbers::pi / 32.0;
    for (int i = 0; i < 32; ++i) {
        // The offset of 0.05 is about half a ray's angle. It turns the fan so that the straight
        // up, down and sideways directions fall near the middle of a gap, not on a ray's edge.
        const double b = 2.0 * std::numbers::pi * i / 32.0 + 0.05;
        const QPointF ray[3]
            = {P, P + R * QPointF(std::cos(b), std::sin(b)), P + R * QPointF(std::cos(b + pitch), std::sin(b + pitch))};
        p.drawPolygon(ray, 3);
    }
    p.restore();

    drawGlow(canvas, mixColour(c.secondary, kWhite, 0.45), true, P.x(), P.y(), 320, 320, 0.55);
    drawGlow(canvas, kWhite, true, P.x(), P.y(), 90, 90, 0.5);
    QPainter& q = canvas.painter();
    q.setBrush(Qt::NoBrush);
    q.setPen(QPen(withAlpha(kWhite, 0.16), 2.0));
    // The rings and the two glows have fixed sizes in canvas units and don't grow with the width;
    // they stay concentric with the rays through P.
    q.drawEllipse(P, 212.0, 212.0);
    q.setPen(QPen(withAlpha(kWhite, 0.08), 1.5));
    q.drawEllipse(P, 244.0, 244.0);
    drawVignette(canvas, 0.55);
}

// The count is rounded to the nearest whole number, with three as the least: 1920 gives 9 columns,
// 600 gives 3.
int newsroomColumns(double w)
{
    return std::max(3, int(std::lround(w / 215.0)));
}

// The wall spans 0.07 to 0.93 of the width, with gaps of 18 between screens. At width 1920 there
// are 9 columns, so a screen is (1651.2 - 144) / 9, about 167.5 wide, and 160.8 high. Heights are
// based on a canvas 1080 high, whatever the real one is.
QRectF newsroomScreen(double w, int row, int column)
{
    const int columns = newsroomColumns(w);
    const double sw = (0.86 * w - 18.0 * (columns - 1)) / columns;
    const double sh = (0.48 * 1080.0 - 36.0) / 3.0;
    return QRectF(0.07 * w + column * (sw + 18.0), 0.12 * 1080.0 + row * (sh + 18.0), sw, sh);
}

int newsroomLights(double w)
{
    return std::max(4, int(w / 170.0));
}

// Each soft layer follows the same order: paint, blur, then put it on the canvas. The desk comes
// last and goes straight to the canvas, which keeps it sharp and in front.
void paintNewsroomDepth(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryDark, kBlack, 0.45)},
                  {0.45, mixColour(c.primaryDark, c.primaryMid, 0.3)},
                  {0.8, mixColour(c.primaryDark, kBlack, 0.15)},
                  {1.0, mixColour(c.primaryDark, kBlack, 0.6)}});
    drawGlow(canvas, c.secondaryMid, true, 0.5 * W, 0.36 * H, 0.52 * W, 0.34 * H, 0.16);

    // The monitor wall, out of focus.
    {
        const QColor monitors[5] = {c.primaryMid, mixColour(c.primaryMid, kWhite, 0.28), c.secondaryMid,
                                    mixColour(c.secondary, kWhite, 0.1), mixColour(c.primaryMid, c.secondaryMid, 0.5)};
        QuarterLayer wall(canvas);
        QPainter& p = wall.painter();
        p.setPen(Qt::NoPen);
        const int columns = newsroomColumns(W);
        for (int r = 0; r < 3; ++r) {
            for (int i = 0; i < columns; ++i) {
                // The number runs row by row, so it depends on the column count: a width with
                // another count gives the lower rows different colours and strengths.
                const quint32 n = quint32(r * columns + i);
                const QColor& k = monitors[int(4.999 * styleRandom(201, n))];
                const double U = clamp01(0.3 + 0.45 * styleRandom(202, n));
                const QRectF screen = newsroomScreen(W, r, i);
                QLinearGradient gradient(screen.topLeft(), screen.bottomRight());
                gradient.setColorAt(0.0, withAlpha(mixColour(k, kWhite, 0.25), U));
                gradient.setColorAt(1.0, withAlpha(k, 0.55 * U));
                p.setBrush(gradient);
                p.drawRoundedRect(screen, 6, 6);
            }
        }
        wall.blur(24);
        wall.layOver(canvas);
    }
    // Ceiling lights.
    {
        // An additive layer is put back with addTo, a plain one with layOver; change the two
        // together.
        QuarterLayer lights(canvas, QuarterLayer::Additive);
        QPainter& p = lights.painter();
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(mixColour(c.secondary, kWhite, 0.6), 0.5));
        const int n = newsroomLights(W);
        // Each light sits in the middle of one of n equal slots, which leaves half a slot free at
        // both ends.
        for (int i = 0; i < n; ++i)
            p.drawEllipse(QPointF(W * (i + 0.5) / n, 0.04 * H), 28.0, 12.0);
        lights.blur(10);
        lights.addTo(canvas);
    }
    // Pillars with their inner edge lights.
    {
        QuarterLayer pillars(canvas);
        QPainter& p = pillars.painter();
        const QColor pillar = withAlpha(mixColour(c.primaryDark, kBlack, 0.65), 0.9);
        // The pillars run 10 units past the top and bottom so that they don't end inside the
        // frame.
        p.fillRect(QRectF(0.01 * W, -10.0, 0.05 * W, H + 20.0), pillar);
        p.fillRect(QRectF(0.94 * W, -10.0, 0.05 * W, H + 20.0), pillar);
        const QColor edge = withAlpha(mixColour(c.primaryMid, kWhite, 0.3), 0.35);
        // Both light strips lie within their pillar, on the side facing the middle: the left one
        // ends at 0.06 W, the right one starts at 0.94 W.
        p.fillRect(QRectF(0.06 * W - 3.0, -10.0, 3.0, H + 20.0), edge);
        p.fillRect(QRectF(0.94 * W, -10.0, 3.0, H + 20.0), edge);
        pillars.blur(7);
        pillars.layOver(canvas);
    }

    // The desk, sharp in front.
    QPainterPath edge(QPointF(-0.05 * W, 0.87 * H));
    // The curve only goes halfway towards its control point, so the desk's crest is at 0.78 H, not
    // 0.69 H. The body gradient and the glow on the desk are placed around that height.
    edge.quadTo(QPointF(0.5 * W, 0.69 * H), QPointF(1.05 * W, 0.87 * H));
    // The desk is a closed copy; the original stays an open curve, so the glowing line below
    // follows only the top edge and not the sides or bottom.
    QPainterPath desk = edge;
    desk.lineTo(1.05 * W, H + 10.0);
    desk.lineTo(-0.05 * W, H + 10.0);
    desk.closeSubpath();
    QLinearGradient body(0.0, 0.76 * H, 0.0, H);
    body.setColorAt(0.0, mixColour(c.primaryDark, c.primaryMid, 0.4));
    body.setColorAt(0.25, mixColour(c.primaryDark, kBlack, 0.25));
    body.setColorAt(1.0, mixColour(c.primaryDark, kBlack, 0.7));
    canvas.painter().fillPath(desk, body);
    drawGlowPath(canvas, edge, mixColour(c.secondary, kWhite, 0.35), 2.2, 0.75);
    drawGlow(canvas, mixColour(c.secondary, kWhite, 0.4), true, 0.5 * W, 0.79 * H, 0.3 * W, 0.05 * H, 0.22);
    drawVignette(canvas, 0.5);
}

} // namespace tolv::graphics
