/*
 * Paints each icon from lines, arcs and filled shapes. draw() turns away values outside the enum,
 * saves the painter, sets a common starting state (antialiasing, a round 1.4 pen, no brush) and
 * hands over to a helper: the cog and the two triangles work on the rectangle itself, the others
 * in the ten-unit square from boxIn(). The helpers change pen and brush freely and rely on draw()
 * to restore them. Where a shape mixes strokes and outline-free fills, the strokes come first,
 * because solid() turns the pen off.
 */
#include "ui/theme/icons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tolv::icons {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The drawing box: a square of 0.8 × the shorter side, centred in the
// rectangle, divided into ten units a side.
struct Box {
    double left;
    double top;
    // Length of one drawing unit in painter coordinates; a radius or offset given in units must be
    // multiplied by it.
    double u;

    QPointF at(double a, double b) const { return {left + a * u, top + b * u}; }
    QRectF rect(double a, double b, double w, double h) const { return {left + a * u, top + b * u, w * u, h * u}; }
};

Box boxIn(const QRectF& rect)
{
    // For a 24 × 20 rectangle at the origin, side is 16 and u is 1.6, so left is 4, top is 2 and
    // at(5, 5) falls on the centre (12, 10).
    const double side = 0.8 * std::min(rect.width(), rect.height());
    const QPointF c = rect.center();
    return {c.x() - side / 2, c.y() - side / 2, side / 10};
}

// Angles run counterclockwise from three o'clock, like QPainter's arcs. As y grows downwards, the
// sine is subtracted, so 90 degrees lies above the centre.
QPointF polar(const QPointF& centre, double degrees, double radius)
{
    const double a = degrees * kPi / 180.0;
    return {centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a)};
}

void drawArc(QPainter& p, const QRectF& r, double start, double span)
{
    // QPainter takes arc angles in sixteenths of a degree: a start of -50 becomes -800 and a span
    // of 100 becomes 1600.
    p.drawArc(r, int(std::lround(start * 16)), int(std::lround(span * 16)));
}

// The width is not multiplied by the box's unit, so strokes keep their thickness whatever the size
// of the icon.
void setPen(QPainter& p, const QColor& colour, double width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, cap, Qt::RoundJoin));
}

// The following parts are filled without an outline.
void solid(QPainter& p, const QBrush& fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
}

void fillPolygon(QPainter& p, std::initializer_list<QPointF> points)
{
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

// The outline has sixteen steps of 22.5 degrees: even steps lie on the full radius (teeth), odd
// ones at 0.72 of it (gaps). Step 0 is drawn before the loop, from -11.25 to 11.25; step 1 runs
// from 11.25 to 33.75, and step 15 ends at 348.75, the starting angle, where closing the path adds
// the last flank. The caller sets the brush.
void drawSettings(QPainter& p, const QRectF& rect)
{
    const double radius = 0.45 * std::min(rect.width(), rect.height());
    const QPointF c = rect.center();
    QPainterPath path;
    path.moveTo(polar(c, -11.25, radius));
    path.lineTo(polar(c, 11.25, radius));
    for (int i = 1; i <= 15; ++i) {
        const double r = (i % 2 == 1) ? 0.72 * radius : radius;
        path.lineTo(polar(c, (i - 0.5) * 22.5, r));
        path.lineTo(polar(c, (i + 0.5) * 22.5, r));
    }
    path.closeSubpath();
    path.addEllipse(c, 0.32 * radius, 0.32 * radius);
    // Odd-even filling leaves the inner ellipse empty, in whichever direction the two subpaths
    // run.
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.drawPath(path);
}

void drawArrow(QPainter& p, const QRectF& rect, bool down)
{
    // The rectangle's height plays no part in the size: at the full width of 7 the triangle is
    // 3.85 high, half of it on each side of the centre.
    const double w = std::min(rect.width(), 7.0);
    const double cx = rect.center().x();
    const double cy = rect.center().y();
    const double s = down ? 1.0 : -1.0;
    p.setPen(Qt::NoPen);
    fillPolygon(p, {{cx - w / 2, cy - s * 0.275 * w}, {cx + w / 2, cy - s * 0.275 * w}, {cx, cy + s * 0.275 * w}});
}

void drawBoxed(QPainter& p, Icon icon, const Box& b, const QColor& colour)
{
    const QBrush fill(colour);
    switch (icon) {
    case Icon::Display:
        p.drawRoundedRect(b.rect(0, 1, 10, 6), 0.6 * b.u, 0.6 * b.u);
        p.drawLine(b.at(5, 7), b.at(5, 8.6));
        p.drawLine(b.at(2.5, 8.8), b.at(7.5, 8.8));
        break;
    case Icon::Audio:
        p.setBrush(fill);
        fillPolygon(p, {b.at(1, 3.5), b.at(3, 3.5), b.at(5.2, 1.5), b.at(5.2, 8.5), b.at(3, 6.5), b.at(1, 6.5)});
        p.setBrush(Qt::NoBrush);
        // Starting at -50 and spanning 100 centres both waves on three o'clock, facing away from
        // the loudspeaker.
        drawArc(p, b.rect(4, 3, 3, 4), -50, 100);
        drawArc(p, b.rect(4, 1.5, 5, 7), -50, 100);
        break;
    case Icon::Headphones:
        drawArc(p, b.rect(1, 1, 8, 8), 0, 180);
        p.setBrush(fill);
        p.drawRoundedRect(b.rect(0.6, 5, 2.2, 3.6), 0.5 * b.u, 0.5 * b.u);
        p.drawRoundedRect(b.rect(7.2, 5, 2.2, 3.6), 0.5 * b.u, 0.5 * b.u);
        break;
    case Icon::Lock:
        drawArc(p, b.rect(2.5, 0.5, 5, 6), 0, 180);
        // The half ellipse ends at y 3.5, the middle of its rectangle; these lines carry it down
        // to the top of the body at 4.5.
        p.drawLine(b.at(2.5, 3.5), b.at(2.5, 4.5));
        p.drawLine(b.at(7.5, 3.5), b.at(7.5, 4.5));
        p.setBrush(fill);
        p.drawRoundedRect(b.rect(1.5, 4.5, 7, 5), 0.8 * b.u, 0.8 * b.u);
        break;
    case Icon::Camera:
        p.drawRoundedRect(b.rect(0, 2.5, 10, 6.5), b.u, b.u);
        p.drawRect(b.rect(3, 1.2, 4, 1.3));
        p.drawEllipse(b.at(5, 5.75), 2 * b.u, 2 * b.u);
        break;
    case Icon::Grid:
        solid(p, fill);
        // Two squares of 4.4 with a gap of 1.2 between them fill the ten units.
        for (const QPointF& corner : {QPointF(0, 0), QPointF(0, 5.6), QPointF(5.6, 0), QPointF(5.6, 5.6)})
            p.drawRect(b.rect(corner.x(), corner.y(), 4.4, 4.4));
        break;
    case Icon::Statistics:
        p.setPen(Qt::NoPen);
        // Each top is 10 minus the bar's height, which puts all three bars on the same base line.
        p.fillRect(b.rect(0.8, 10 - 5, 2.4, 5), QColor(0x2f, 0xb3, 0x4f));
        p.fillRect(b.rect(4, 10 - 9, 2.4, 9), QColor(0xe8, 0xc5, 0x1a));
        p.fillRect(b.rect(7.2, 10 - 7, 2.4, 7), QColor(0xd9, 0x3a, 0x2f));
        break;
    case Icon::Menu:
        p.setBrush(fill);
        for (const double y : {1.5, 4.5, 7.5})
            p.drawRect(b.rect(0.5, y, 9, 1.3));
        break;
    case Icon::Search:
        setPen(p, colour, 2.0, Qt::SquareCap);
        p.drawEllipse(b.rect(0.8, 0.8, 5.6, 5.6));
        // The handle begins on the circle's edge: centre 3.6 plus 2.8 × cos 45° is about 5.58.
        p.drawLine(b.at(5.6, 5.6), b.at(9.4, 9.4));
        break;
    case Icon::Stand:
        p.setBrush(fill);
        p.drawRect(b.rect(3, 1, 4, 4));
        p.setBrush(Qt::NoBrush);
        p.drawLine(b.at(1.5, 5.2), b.at(8.5, 5.2));
        p.drawLine(b.at(5, 5.2), b.at(5, 10));
        break;
    case Icon::Close:
        setPen(p, colour, 1.6, Qt::SquareCap);
        p.drawLine(b.at(2, 2), b.at(8, 8));
        p.drawLine(b.at(8, 2), b.at(2, 8));
        break;
    case Icon::ColourBars: {
        p.setPen(Qt::NoPen);
        const QColor bars[] = {{0xd9, 0x3a, 0x2f}, {0x2f, 0xb3, 0x4f}, {0x2a, 0x7c, 0xdc}, {0xe8, 0xc5, 0x1a}};
        const double xs[] = {0.5, 2.8, 5.1, 7.4};
        for (int i = 0; i < 4; ++i)
            p.fillRect(b.rect(xs[i], 1, 2.3, 8), bars[i]);
        break;
    }
    case Icon::SafeArea:
        p.drawRect(b.rect(0, 1.5, 10, 7));
        p.drawRect(b.rect(2, 3.3, 6, 3.4));
        break;
    case Icon::Info:
        solid(p, fill);
        p.drawEllipse(b.at(5, 2), 0.9 * b.u, 0.9 * b.u);
        p.drawRect(b.rect(4.3, 4, 1.4, 5));
        break;
    case Icon::Undo:
        setPen(p, colour, 1.8, Qt::SquareCap);
        drawArc(p, b.rect(1, 1, 8, 8), 30, 270);
        solid(p, fill);
        // The head sits at the arc's 30-degree end, about (8.46, 3) in box units.
        fillPolygon(p, {b.at(8.5, 2.2), b.at(5.7, 2.4), b.at(7.9, 4.8)});
        break;
    case Icon::Play:
        solid(p, fill);
        fillPolygon(p, {b.at(2.5, 1.5), b.at(8.5, 5), b.at(2.5, 8.5)});
        break;
    case Icon::Pause:
        solid(p, fill);
        p.drawRect(b.rect(2.2, 1.5, 2.2, 7));
        p.drawRect(b.rect(5.6, 1.5, 2.2, 7));
        break;
    case Icon::Loop: {
        setPen(p, colour, 1.7, Qt::SquareCap);
        drawArc(p, b.rect(1.5, 1.5, 7, 7), 60, 290);
        // The arc leaves a gap of 70 degrees. The head hangs on the arc's first point, about
        // (6.75, 1.97) in box units, so a change of radius or start angle must be made in both
        // calls.
        const QPointF start = polar(b.at(5, 5), 60, 3.5 * b.u);
        auto near = [&](double dx, double dy) { return start + QPointF(dx * b.u, dy * b.u); };
        solid(p, fill);
        fillPolygon(p, {near(2.2, -0.6), near(-0.9, -1.9), near(-0.2, 1.6)});
        break;
    }
    case Icon::Transfer:
        solid(p, QColor(0x3c, 0xd2, 0x6e));
        // These are two opposite corners, not a corner and a size as in Box::rect().
        p.drawRect(QRectF(b.at(2, 2.4), b.at(6.4, 3.6)));
        fillPolygon(p, {b.at(9, 3), b.at(6.4, 1.2), b.at(6.4, 4.8)});
        p.setBrush(QColor(0xf0, 0x8c, 0x1a));
        p.drawRect(QRectF(b.at(3.6, 6.4), b.at(8, 7.6)));
        fillPolygon(p, {b.at(1, 7), b.at(3.6, 5.2), b.at(3.6, 8.8)});
        break;
    case Icon::ToStart:
        solid(p, fill);
        p.drawRect(b.rect(2, 2, 1.4, 6));
        fillPolygon(p, {b.at(3.6, 5), b.at(8, 2), b.at(8, 8)});
        break;
    case Icon::Move: {
        const QPointF c = b.at(5, 5);
        // The arms end at 4.4, between the heads' base at 3.1 and their tip at 5, so that the
        // heads cover the line ends.
        const double arm = 4.4 * b.u;
        p.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
        p.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
        solid(p, fill);
        const double tip = 5 * b.u;
        const double base = 3.1 * b.u;
        const double half = 2.85 / 2 * b.u;
        for (const QPointF& axis : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
            // The axis turned by a quarter: for (1, 0) it is (0, 1), giving the head (10, 5),
            // (8.1, 6.425), (8.1, 3.575).
            const QPointF across(-axis.y(), axis.x());
            fillPolygon(p, {c + axis * tip, c + axis * base + across * half, c + axis * base - across * half});
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

void draw(QPainter& painter, Icon icon, const QRectF& rect, const QColor& colour)
{
    // The enum has a fixed underlying type, so a cast can bring in any int. Returning before
    // save() keeps save and restore paired.
    const int value = int(icon);
    if (value < 1 || value > 24)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    setPen(painter, colour, 1.4);
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case Icon::Settings:
        painter.setBrush(colour);
        drawSettings(painter, rect);
        break;
    case Icon::ArrowDown:
    case Icon::ArrowUp:
        painter.setBrush(colour);
        drawArrow(painter, rect, icon == Icon::ArrowDown);
        break;
    default:
        drawBoxed(painter, icon, boxIn(rect), colour);
        break;
    }
    painter.restore();
}

} // namespace tolv::icons
