/*
 * Paints the background of a news bar in three independent layers, for the ticker band, the
 * headline band and the kicker chip, each through switches on the style. Vertical positions derive
 * from the band rect passed in, while horizontal ones are fixed numbers on a frame 1920 wide.
 * Within a layer the base fill goes down first and the decorations over it, so the order of the
 * calls decides what stays visible. The helpers set the pen and brush for each shape and do not
 * restore the painter's earlier ones.
 */
#include "news/bars/barplates.h"

#include "news/backdrops/gfx.h"
#include "news/bars/barcolours.h"
#include "news/core/newslook.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace tolv::news {

namespace {

// A slanted edge of style 1 moves one unit left for every 3.9 down.
constexpr double kSlant = 3.9;

const QColor kWhite(Qt::white);
const QColor kBlack(Qt::black);

// The pen must be off, because an outline would widen the shape by half the pen's width on each
// side.
void fill(QPainter& painter, const QRectF& rect, const QBrush& brush)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRect(rect);
}

void polygon(QPainter& painter, std::initializer_list<QPointF> points, const QBrush& brush)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPolygon(QPolygonF(points));
}

void rounded(QPainter& painter, const QRectF& rect, double radius, const QBrush& brush)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(rect, radius, radius);
}

// The pen is switched off again so that a later shape gets no outline. The cap changes the length:
// a flat one stops at the end points, a square one runs half the width past them.
void line(QPainter& painter, QPointF from, QPointF to, const QColor& colour, double width, Qt::PenCapStyle cap)
{
    painter.setPen(QPen(colour, width, Qt::SolidLine, cap, Qt::BevelJoin));
    painter.drawLine(from, to);
    painter.setPen(Qt::NoPen);
}

// y0 and y1 are painter coordinates, not fractions of the shape, so they must match the rect being
// filled. Beyond them the end colours simply continue.
QLinearGradient vertical(double y0, double y1, const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(QPointF(0.0, y0), QPointF(0.0, y1));
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    return gradient;
}

// Takes alpha as 0 to 255, unlike gfx::withAlpha, which is given fractions in this code.
QColor alpha255(const QColor& colour, int alpha)
{
    QColor c = colour;
    c.setAlpha(alpha);
    return c;
}

} // namespace

QRectF plateBand(const QRectF& a, double sy)
{
    // For a band ending at 956 with sy = 2/3, the bottom is at device pixel 637.33, rounds up to
    // 638 and comes back as 957. The tiny subtraction keeps a bottom that is whole except for
    // rounding error from gaining another pixel. sy must be above zero.
    const double bottom = std::ceil((a.y() + a.height()) * sy - 0.000001) / sy;
    return QRectF(a.x(), a.y(), a.width(), bottom - a.y());
}

double kickerPlateWidth(BarStyle style)
{
    // Apart from the full-width deck, the widest chip of paintKickerPlate is Split's, ending at
    // 292, so 320 holds them all at a band height of 156. A wider chip needs a wider layer here.
    return style == BarStyle::TwoDeck ? 1920.0 : 320.0;
}

void paintTickerPlate(QPainter& painter, BarStyle style, const BarPalette& palette, const QRectF& t, bool clock,
                      double weatherLeft, int cities)
{
    const int s = int(style);
    // Without this check a value outside the enumeration would reach the default cases and get a
    // plain band and clock cell.
    if (s < 0 || s > 18)
        return;
    const double y = t.y();
    const double h = t.height();
    const double cy = y + h / 2.0;
    // For marks laid directly on the ticker fill, where the plain accent could be too close to it.
    // Edge's top line uses the accent itself.
    const QColor tickerInk = withContrast(palette.accent, palette.tickerFill, 3.0);

    switch (style) {
    case BarStyle::Edge:
        fill(painter, t, gfx::withAlpha(palette.tickerFill, 0.93));
        fill(painter, QRectF(0.0, y, 1920.0, 2.0), gfx::withAlpha(palette.accent, 0.8));
        break;
    case BarStyle::Glass:
        fill(painter, t, gfx::withAlpha(palette.tickerFill, 0.9));
        break;
    case BarStyle::Gradient:
        fill(painter, t,
             vertical(y, y + h, gfx::mix(palette.tickerFill, kWhite, 0.08), gfx::mix(palette.tickerFill, kBlack, 0.12)));
        break;
    case BarStyle::Inline:
        fill(painter, t, palette.tickerFill);
        fill(painter, QRectF(0.0, y, 1920.0, 3.0), tickerInk);
        break;
    default:
        fill(painter, t, palette.tickerFill);
        break;
    }

    if (clock) {
        const QColor c = palette.clockFill;
        switch (style) {
        case BarStyle::Slant:
            // The edge continues that of the Slant kicker: over a headline 156 high the kicker
            // narrows from 240 to 240 - 156 / 3.9 = 200, where this cell starts. In a ticker 78
            // high it goes on to 180 at the bottom.
            polygon(painter, {{0, y}, {200, y}, {200 - h / kSlant, y + h}, {0, y + h}}, c);
            break;
        case BarStyle::Gradient:
            fill(painter, QRectF(0.0, y, 216.0, h),
                 vertical(y, y + h, gfx::mix(c, kWhite, 0.16), gfx::mix(c, kBlack, 0.12)));
            break;
        case BarStyle::Block:
            fill(painter, QRectF(0.0, y, 216.0, h), c);
            // Same x and width as the bar beside the Block kicker in paintHeadlinePlate, so the
            // two line up; move them together.
            fill(painter, QRectF(216.0, y, 14.0, h), tickerInk);
            break;
        case BarStyle::Pill:
            // The radius is half the height of 40, which makes both ends half circles.
            rounded(painter, QRectF(96.0, cy - 20.0, 120.0, 40.0), 20.0, c);
            break;
        case BarStyle::Ribbon:
            polygon(painter, {{0, y}, {216, y}, {236, cy}, {216, y + h}, {0, y + h}}, c);
            break;
        case BarStyle::Inline:
            // Starts 3 units down to leave the accent line painted above uncovered. Edge does the
            // same with its 2-unit line.
            fill(painter, QRectF(0.0, y + 3.0, 216.0, h - 3.0), c);
            break;
        case BarStyle::Wedge:
            polygon(painter, {{0, y}, {222, y}, {236, y + h}, {0, y + h}}, c);
            break;
        case BarStyle::Flag:
            polygon(painter, {{0, y}, {230, y}, {216, cy}, {230, y + h}, {0, y + h}}, c);
            break;
        case BarStyle::Edge:
            fill(painter, QRectF(0.0, y + 2.0, 216.0, h - 2.0), c);
            break;
        default:
            fill(painter, QRectF(0.0, y, 216.0, h), c);
            break;
        }
    }

    if (cities < 1)
        return;
    const double o = weatherLeft;
    switch (style) {
    case BarStyle::Slant:
        // The line is inset 12 units at top and bottom, so it spans h - 24 and shifts left by (h -
        // 24) / kSlant, which keeps it parallel to the clock cell's edge.
        line(painter, QPointF(o - 12.0, y + 12.0), QPointF(o - 12.0 - (h - 24.0) / kSlant, y + h - 12.0), tickerInk,
             3.0, Qt::FlatCap);
        break;
    case BarStyle::Block:
        // The width adds back the 16 units by which the block starts before weatherLeft, so it
        // always reaches the right side at 1920.
        fill(painter, QRectF(o - 16.0, y, 1920.0 - o + 16.0, h), palette.tickerChipFill);
        break;
    case BarStyle::Pill:
        painter.setPen(QPen(gfx::withAlpha(palette.tickerText, 0.55), 2.0, Qt::SolidLine, Qt::SquareCap,
                            Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        // The left side follows weatherLeft, but the right side stays at (o - 12) + (1848 - o) =
        // 1836. The 2-unit pen is centred on the outline, so 38 units of height look like 40, the
        // same as the clock pill.
        painter.drawRoundedRect(QRectF(o - 12.0, cy - 19.0, 1848.0 - o, 38.0), 19.0, 19.0);
        painter.setPen(Qt::NoPen);
        break;
    default:
        break;
    }
}

void paintHeadlinePlate(QPainter& painter, BarStyle style, const BarPalette& palette, const QRectF& b, bool kicker,
                        bool ticker)
{
    const int s = int(style);
    if (s < 0 || s > 18)
        return;
    const double y = b.y();
    const double h = b.height();
    // Half of 156 rather than of h, so shapes centred on m keep their place when the band has
    // another height.
    const double m = y + 78.0;
    const QColor fillColour = palette.headlineFill;
    const QColor accent = palette.accent;
    // For decorations that must stand out from the headline fill. Glass, Edge and the gradients
    // use the plain accent instead.
    const QColor ink = withContrast(accent, fillColour, 3.0);

    switch (style) {
    case BarStyle::Gradient: {
        QLinearGradient gradient(QPointF(0.0, 0.0), QPointF(1920.0, 0.0));
        // The colour runs across the whole frame and reaches the plain fill at 0.45 * 1920 = 864;
        // from there on the band is even.
        gradient.setColorAt(0.0, gfx::mix(fillColour, accent, 0.5));
        gradient.setColorAt(0.45, fillColour);
        gradient.setColorAt(1.0, fillColour);
        fill(painter, b, gradient);
        break;
    }
    case BarStyle::Glass:
        fill(painter, b, gfx::withAlpha(fillColour, 0.8));
        break;
    case BarStyle::Edge:
        fill(painter, b, gfx::withAlpha(fillColour, 0.86));
        break;
    default:
        fill(painter, b, fillColour);
        break;
    }

    switch (style) {
    case BarStyle::Slant:
        // Two stripes stand in for the missing chip. With h = 156 both move left by 40, so the
        // first ends at 12 and the second covers 26 to 40 at the bottom, and the gap stays 14
        // wide.
        if (!kicker) {
            polygon(painter, {{0, y}, {52, y}, {52 - h / kSlant, y + h}, {0, y + h}}, ink);
            polygon(painter, {{66, y}, {80, y}, {80 - h / kSlant, y + h}, {66 - h / kSlant, y + h}}, ink);
        }
        break;
    case BarStyle::Kicker:
        if (!kicker)
            fill(painter, QRectF(120.0, y + 26.0, 64.0, 6.0), ink);
        break;
    case BarStyle::Gradient:
        // The light upper half and the dark lower half both fade to alpha 0 in the middle, so no
        // seam shows where they meet.
        fill(painter, QRectF(0.0, y, 1920.0, h / 2.0), vertical(y, y + h / 2.0, alpha255(kWhite, 34), alpha255(kWhite, 0)));
        fill(painter, QRectF(0.0, y + h / 2.0, 1920.0, h / 2.0),
             vertical(y + h / 2.0, y + h, alpha255(kBlack, 0), alpha255(kBlack, 30)));
        fill(painter, QRectF(0.0, y, 1920.0, 2.0), alpha255(kWhite, 56));
        if (!kicker)
            fill(painter, QRectF(0.0, y, 12.0, h),
                 vertical(y, y + h, gfx::mix(accent, kWhite, 0.18), gfx::mix(accent, kBlack, 0.12)));
        break;
    case BarStyle::Rule:
        fill(painter, QRectF(0.0, y, 1920.0, 6.0), ink);
        fill(painter, QRectF(0.0, y + 10.0, 1920.0, 3.0), ink);
        if (!ticker)
            fill(painter, QRectF(0.0, y + h - 3.0, 1920.0, 3.0), ink);
        break;
    case BarStyle::Block:
        if (kicker) {
            fill(painter, QRectF(216.0, y, 14.0, h), ink);
        } else {
            fill(painter, QRectF(0.0, y, 44.0, h), ink);
            fill(painter, QRectF(52.0, y, 6.0, h), ink);
        }
        break;
    case BarStyle::Pill:
        if (!kicker) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawEllipse(QRectF(100.0, m - 8.0, 16.0, 16.0));
        }
        break;
    case BarStyle::Band:
        // With h = 156 this is the bottom 8 units.
        fill(painter, QRectF(0.0, y + 148.0, 1920.0, h - 148.0), ink);
        break;
    case BarStyle::Ribbon:
        if (!kicker)
            polygon(painter, {{0, y}, {36, y}, {68, m}, {36, y + 156}, {0, y + 156}}, ink);
        break;
    case BarStyle::Glass:
        fill(painter, QRectF(0.0, y, 1920.0, 4.0), accent);
        if (!kicker)
            fill(painter, QRectF(0.0, y + 4.0, 12.0, h - 4.0), accent);
        break;
    case BarStyle::Inline:
        if (!kicker)
            fill(painter, QRectF(96.0, m - 36.0, 6.0, 72.0), ink);
        break;
    case BarStyle::Split:
        // The second tone starts at 126, and the 3-unit line is centred on that seam, from 124.5
        // to 127.5. It must follow the fill, which would otherwise cover its lower half.
        fill(painter, QRectF(0.0, y + 126.0, 1920.0, h - 126.0), gfx::mix(fillColour, palette.tickerFill, 0.5));
        fill(painter, QRectF(0.0, y + 124.5, 1920.0, 3.0), ink);
        if (!kicker)
            fill(painter, QRectF(0.0, y, 22.0, 126.0), ink);
        break;
    case BarStyle::Underline:
        if (kicker)
            fill(painter, QRectF(285.0, y + 40.0, 2.0, 76.0), gfx::withAlpha(ink, 0.75));
        break;
    case BarStyle::TwoDeck:
        // The upper deck is painted even without a kicker; a short dash then marks its middle (19
        // + 3 = 22, half of 44). With one, paintKickerPlate covers this same strip.
        fill(painter, QRectF(0.0, y, 1920.0, 44.0), gfx::mix(fillColour, palette.tickerFill, 0.55));
        if (!kicker)
            fill(painter, QRectF(120.0, y + 19.0, 64.0, 6.0), ink);
        break;
    case BarStyle::Frame: {
        painter.setPen(QPen(gfx::withAlpha(ink, 0.45), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        // The rect sits 1 unit inside 60 and y + 12 because the 2-unit pen is centred on it. Its
        // outer edge thus runs from 60 to 1860 and from y + 12 to y + 144, exactly where the eight
        // corner bars end.
        painter.drawRect(QRectF(61.0, y + 13.0, 1798.0, 130.0));
        for (const QRectF& bar : {QRectF(60, y + 12, 40, 5), QRectF(60, y + 12, 5, 40), QRectF(1820, y + 12, 40, 5),
                                  QRectF(1855, y + 12, 5, 40), QRectF(60, y + 139, 40, 5), QRectF(60, y + 104, 5, 40),
                                  QRectF(1820, y + 139, 40, 5), QRectF(1855, y + 104, 5, 40)})
            fill(painter, bar, ink);
        break;
    }
    case BarStyle::Wedge: {
        // The accent has faded out at 560, the wedge's furthest point, so the tint has no hard end
        // there.
        QLinearGradient gradient(QPointF(0.0, 0.0), QPointF(560.0, 0.0));
        gradient.setColorAt(0.0, gfx::withAlpha(accent, 0.34));
        gradient.setColorAt(1.0, gfx::withAlpha(accent, 0.0));
        polygon(painter, {{0, y}, {430, y}, {560, y + h}, {0, y + h}}, gradient);
        // The run of 130 over 156 gives this line the slope of the wedge's edge: with h = 156 it
        // goes from 430 to 560, right on that edge. The thinner second line is parallel, 32 units
        // to the right.
        line(painter, QPointF(430.0, y), QPointF(430.0 + 130.0 * h / 156.0, y + h), gfx::withAlpha(ink, 0.85), 3.0,
             Qt::SquareCap);
        line(painter, QPointF(462.0, y), QPointF(462.0 + 130.0 * h / 156.0, y + h), gfx::withAlpha(ink, 0.4), 1.5,
             Qt::SquareCap);
        if (!kicker)
            polygon(painter, {{0, y}, {30, y}, {30 + 36 * h / 156, y + h}, {0, y + h}}, ink);
        break;
    }
    case BarStyle::Flag:
        fill(painter, QRectF(0.0, y, 1920.0, 4.0), ink);
        if (!kicker)
            polygon(painter, {{0, y}, {64, y}, {46, m}, {64, y + 156}, {0, y + 156}}, ink);
        break;
    case BarStyle::Column:
        if (!kicker)
            fill(painter, QRectF(96.0, y, 8.0, h), ink);
        break;
    case BarStyle::Edge:
        fill(painter, QRectF(0.0, y, 1920.0, h / 2.0), vertical(y, y + h / 2.0, alpha255(kWhite, 30), alpha255(kWhite, 0)));
        // The glow ends at h - 3, where the solid line begins, and the left bar stops there too,
        // so the three meet without overlapping.
        fill(painter, QRectF(0.0, y + h - 22.0, 1920.0, 19.0),
             vertical(y + h - 22.0, y + h - 3.0, gfx::withAlpha(accent, 0.0), gfx::withAlpha(accent, 0.32)));
        fill(painter, QRectF(0.0, y + h - 3.0, 1920.0, 3.0), accent);
        fill(painter, QRectF(0.0, y, 8.0, h - 3.0), accent);
        break;
    default:
        break;
    }
}

// The colour is an argument rather than taken from a palette, and no range check is needed because
// the default case paints nothing.
void paintKickerPlate(QPainter& painter, BarStyle style, const QRectF& b, const QColor& kicker)
{
    const double y = b.y();
    const double h = b.height();
    const double m = y + 78.0;
    switch (style) {
    case BarStyle::Classic:
    case BarStyle::Block:
    case BarStyle::Band:
    case BarStyle::Glass:
        fill(painter, QRectF(0.0, y, 216.0, h), kicker);
        break;
    case BarStyle::Slant:
        polygon(painter, {{0, y}, {240, y}, {240 - h / kSlant, y + h}, {0, y + h}}, kicker);
        break;
    case BarStyle::Gradient:
        fill(painter, QRectF(0.0, y, 216.0, h),
             vertical(y, y + 156.0, gfx::mix(kicker, kWhite, 0.16), gfx::mix(kicker, kBlack, 0.12)));
        break;
    case BarStyle::Rule:
        // Leaves the double rule of the headline plate visible: its lines end at y + 13, and 4
        // more units stay free.
        fill(painter, QRectF(0.0, y + 17.0, 216.0, h - 17.0), kicker);
        break;
    case BarStyle::Pill:
        rounded(painter, QRectF(96.0, m - 42.0, 120.0, 84.0), 42.0, kicker);
        break;
    case BarStyle::Ribbon:
        polygon(painter, {{0, y}, {216, y}, {248, m}, {216, y + 156}, {0, y + 156}}, kicker);
        break;
    case BarStyle::Inline:
        rounded(painter, QRectF(120.0, m - 34.0, 168.0, 68.0), 6.0, kicker);
        break;
    case BarStyle::Split:
        fill(painter, QRectF(0.0, y, 292.0, h), kicker);
        // Painted over the tag's last 10 units (282 to 292) as a darker edge, so it must come
        // second.
        fill(painter, QRectF(282.0, y, 10.0, h), gfx::mix(kicker, kBlack, 0.28));
        break;
    case BarStyle::TwoDeck:
        fill(painter, QRectF(0.0, y, 1920.0, 44.0), kicker);
        break;
    case BarStyle::Frame:
        fill(painter, QRectF(96.0, y + 24.0, 120.0, 108.0), kicker);
        break;
    case BarStyle::Wedge:
        // Leans right by 36 over 156 units, the same slope as the ink wedge drawn when there is no
        // kicker, and ends at 232 at that height.
        polygon(painter, {{0, y}, {196, y}, {196 + 36 * h / 156, y + h}, {0, y + h}}, kicker);
        break;
    case BarStyle::Flag:
        // The point at 212 lies 24 units inside the right edge, which cuts the swallowtail notch.
        polygon(painter, {{0, y}, {236, y}, {212, m}, {236, y + h}, {0, y + h}}, kicker);
        break;
    case BarStyle::Column:
        fill(painter, QRectF(96.0, y, 80.0, h), kicker);
        fill(painter, QRectF(96.0, y, 80.0, 6.0), gfx::mix(kicker, kBlack, 0.3));
        break;
    case BarStyle::Edge:
        fill(painter, QRectF(0.0, y, 216.0, h), gfx::withAlpha(kicker, 0.94));
        // A sheen over the upper 78 units only, fading out at m.
        fill(painter, QRectF(0.0, y, 216.0, 78.0), vertical(y, m, alpha255(kWhite, 40), alpha255(kWhite, 0)));
        break;
    default:
        break; // 2 and 12 show their kicker as text; others paint nothing
    }
}

} // namespace tolv::news
