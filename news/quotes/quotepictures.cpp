#include "news/quotes/quotepictures.h"

#include "news/backdrops/gfx.h"
#include "news/core/text/newstext.h"
#include "news/quotes/quoteink.h"
#include "news/quotes/quoterenderer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tolv::news {

using gfx::mix;
using gfx::withAlpha;

namespace {

// The separator greys are fixed rather than taken from the theme; quoteRoleColour picks one of the
// two by the lightness of the card.
const QColor kLineLight(0xCD, 0xD3, 0xDB);
const QColor kLineDark(0x3A, 0x3F, 0x48);

// An icon's square: (a, b) in fractions of its side.
struct IconGrid {
    // Top left corner and side of the square, in canvas units. With x0 = 10 and s = 40, the
    // fraction 0.5 lands at x = 30.
    double x0;
    double y0;
    double s;
    QPointF at(double a, double b) const { return QPointF(x0 + a * s, y0 + b * s); }
    QRectF box(double a0, double b0, double a1, double b1) const { return QRectF(at(a0, b0), at(a1, b1)); }
    QRectF circle(double a, double b, double r) const
    {
        // The radius is a fraction of the side as well, so r = 0.25 in a square of side 40 gives a
        // circle 20 units across.
        return QRectF(at(a, b) - QPointF(r * s, r * s), QSizeF(2 * r * s, 2 * r * s));
    }
};

// Joins the points with the painter's current pen and leaves the line open; the points are
// fractions of the square, not canvas units.
void polyline(QPainter& painter, const IconGrid& g, std::initializer_list<QPointF> points)
{
    QPolygonF line;
    for (const QPointF& p : points)
        line << g.at(p.x(), p.y());
    painter.drawPolyline(line);
}

// Dots of radius r filled with colour, without a pen, centred at points.
void dots(QPainter& painter, const IconGrid& g, const QColor& colour, double r, std::initializer_list<QPointF> points)
{
    // Pen and brush stay changed afterwards, so an icon draws its stroked parts before its dots.
    // Unlike IconGrid::circle, r is in canvas units here while the centres are fractions.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (const QPointF& p : points)
        painter.drawEllipse(g.at(p.x(), p.y()), r, r);
}

void roundedBox(QPainter& painter, const QRectF& rect, double radius)
{
    painter.drawRoundedRect(rect, radius, radius, Qt::AbsoluteSize);
}

} // namespace

// The comparison is strict, so a card of luminance exactly 0.5 counts as dark.
bool lightCard(const Theme& theme)
{
    return relativeLuminance(theme.card) > 0.5;
}

// Total over the enum: Custom, and any value without a case, ends in the default and gives
// cardInk. Roles that have to stand off from the card by a small step are mixed from the card's
// own colours, some with a different share on light and dark cards, so they follow the theme.
QColor quoteRoleColour(QuoteRole role, const Theme& t)
{
    const bool light = lightCard(t);
    switch (role) {
    case QuoteRole::CardInk: return t.cardInk;
    case QuoteRole::CardInk2: return t.cardInk2;
    case QuoteRole::CardAccentText: return t.cardAccentText;
    case QuoteRole::Accent: return t.accent;
    case QuoteRole::AccentInk: return t.accentInk;
    case QuoteRole::Pullout: return t.pullout;
    case QuoteRole::PulloutInk: return t.pulloutInk;
    case QuoteRole::CardRule: return mix(t.card, t.cardInk, 0.14);
    case QuoteRole::Card: return t.card;
    case QuoteRole::CardLine: return light ? kLineLight : kLineDark;
    case QuoteRole::CardAlt: return t.card;
    case QuoteRole::CardLineSoft:
        return light ? mix(kLineLight, QColor(0xFF, 0xFF, 0xFF), 0.35) : mix(kLineDark, QColor(0x60, 0x66, 0x70), 0.35);
    case QuoteRole::CardInk2Soft: return withAlpha(t.cardInk2, 0.35);
    case QuoteRole::Ink: return t.ink;
    case QuoteRole::Ink2: return t.ink2;
    case QuoteRole::CardTint: return mix(t.card, t.cardInk, light ? 0.08 : 0.12);
    case QuoteRole::CardShade: return mix(t.card, t.cardInk2, light ? 0.16 : 0.24);
    case QuoteRole::AccentSoft: return mix(t.accent, t.card, 0.45);
    case QuoteRole::Paper: return QColor(0xFC, 0xFB, 0xF7);
    case QuoteRole::Night: return QColor(0x1B, 0x1F, 0x27);
    case QuoteRole::Slate: return QColor(0x5B, 0x60, 0x6B);
    case QuoteRole::Sand: return QColor(0xD9, 0xD6, 0xCE);
    default: return t.cardInk;
    }
}

void drawQuoteShape(QPainter& painter, const QuoteShape& shape, const Theme& theme)
{
    // A Custom shape whose colour is invalid goes through quoteRoleColour too and so ends up in
    // cardInk.
    const QColor colour = shape.role == QuoteRole::Custom && shape.colour.isValid()
        ? shape.colour
        : quoteRoleColour(shape.role, theme);
    // Icons leave before the save because drawQuoteIcon does its own; radius, stroke and shadow
    // have no effect on them.
    if (shape.kind == QuoteShapeKind::Icon) {
        drawQuoteIcon(painter, int(shape.icon), shape.rect, colour);
        return;
    }
    // A negative radius asks for the theme's corner radius, while 0 is a real value and gives
    // square corners.
    const double r = shape.radius < 0 ? theme.radius : shape.radius;
    painter.save();
    // Painted first so that the shape covers the middle of its shadow, and from the full
    // rectangle, before a stroke insets it.
    if (shape.shadow)
        gfx::drawSoftShadow(painter, shape.rect, r, 12, 18, 0.28);
    QRectF rect = shape.rect;
    if (shape.stroke > 0) {
        painter.setPen(QPen(colour, shape.stroke, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the path moves inwards by half the stroke to keep the
        // outline inside shape.rect. A stroke of 4 moves each edge by 2 and then paints from the
        // edge to 4 units in.
        const double h = shape.stroke / 2;
        rect.adjust(h, h, -h, -h);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
    }
    if (shape.kind == QuoteShapeKind::Ellipse)
        painter.drawEllipse(rect);
    else if (r > 0)
        roundedBox(painter, rect, r);
    else
        painter.drawRect(rect);
    painter.restore();
}

// Each case draws with the round pen set up before the switch and no brush; a case that needs a
// heavier pen or a filled part changes them itself, and the final restore undoes it. A new icon
// needs both a case and a wider range check.
void drawQuoteIcon(QPainter& painter, int icon, const QRectF& rect, const QColor& colour)
{
    if (icon < 1 || icon > 21)
        return;
    painter.save();
    // The shorter side sets the square, centred in the rest: a rect of 60 x 40 gives s = 40 with
    // 10 units free at the left and the right.
    const double s = std::min(rect.width(), rect.height());
    const IconGrid g{rect.center().x() - s / 2, rect.center().y() - s / 2, s};
    // Line width is 9 % of the side but at least 1.2, so small icons stay visible: a side of 40
    // gives 3.6, a side of 10 would give 0.9 and gets 1.2.
    const double p = std::max(0.09 * s, 1.2);
    auto pen = [&](double width) { painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); };
    pen(p);
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    switch (icon) {
    case 1: // heart
        // Starts and ends at the bottom tip. The right half mirrors the left about 0.5 (0.12
        // against 0.88, 0.34 against 0.66), so a change on one side needs its counterpart on the
        // other.
        path.moveTo(g.at(0.5, 0.86));
        path.cubicTo(g.at(0.12, 0.6), g.at(0.02, 0.36), g.at(0.2, 0.2));
        path.cubicTo(g.at(0.34, 0.08), g.at(0.47, 0.16), g.at(0.5, 0.3));
        path.cubicTo(g.at(0.53, 0.16), g.at(0.66, 0.08), g.at(0.8, 0.2));
        path.cubicTo(g.at(0.98, 0.36), g.at(0.88, 0.6), g.at(0.5, 0.86));
        painter.drawPath(path);
        break;
    case 2: // comment
        roundedBox(painter, g.box(0.08, 0.14, 0.92, 0.72), 0.14 * s);
        // The tail begins and ends on the bubble's lower edge at 0.72, which closes it without a
        // line of its own.
        polyline(painter, g, {{0.3, 0.72}, {0.24, 0.9}, {0.46, 0.72}});
        break;
    case 3: // repost
        polyline(painter, g, {{0.16, 0.56}, {0.16, 0.3}, {0.78, 0.3}});
        polyline(painter, g, {{0.66, 0.18}, {0.8, 0.3}, {0.66, 0.42}});
        polyline(painter, g, {{0.84, 0.44}, {0.84, 0.7}, {0.22, 0.7}});
        polyline(painter, g, {{0.34, 0.58}, {0.2, 0.7}, {0.34, 0.82}});
        break;
    case 4: // share
        polyline(painter, g, {{0.2, 0.5}, {0.2, 0.86}, {0.8, 0.86}, {0.8, 0.5}});
        painter.drawLine(g.at(0.5, 0.62), g.at(0.5, 0.12));
        polyline(painter, g, {{0.32, 0.3}, {0.5, 0.12}, {0.68, 0.3}});
        break;
    case 5: { // bookmark
        QPolygonF shape;
        for (const QPointF& q : {QPointF(0.24, 0.1), QPointF(0.76, 0.1), QPointF(0.76, 0.9), QPointF(0.5, 0.68),
                                 QPointF(0.24, 0.9)})
            shape << g.at(q.x(), q.y());
        // drawPolygon adds the closing edge from the last point back to the first; the point at
        // 0.68 is the notch in the lower edge.
        painter.drawPolygon(shape);
        break;
    }
    case 6: // thumbs up
        roundedBox(painter, g.box(0.1, 0.44, 0.26, 0.88), 0.04 * s);
        path.moveTo(g.at(0.34, 0.86));
        path.lineTo(g.at(0.34, 0.46));
        path.lineTo(g.at(0.52, 0.12));
        path.quadTo(g.at(0.64, 0.14), g.at(0.6, 0.38));
        path.lineTo(g.at(0.84, 0.38));
        path.quadTo(g.at(0.94, 0.42), g.at(0.9, 0.54));
        path.lineTo(g.at(0.8, 0.82));
        path.quadTo(g.at(0.76, 0.88), g.at(0.68, 0.88));
        path.closeSubpath();
        painter.drawPath(path);
        break;
    case 7: // bar chart
        painter.drawLine(g.at(0.22, 0.86), g.at(0.22, 0.56));
        painter.drawLine(g.at(0.5, 0.86), g.at(0.5, 0.18));
        painter.drawLine(g.at(0.78, 0.86), g.at(0.78, 0.4));
        break;
    case 8: // calendar
        roundedBox(painter, g.box(0.12, 0.2, 0.88, 0.88), 0.08 * s);
        painter.drawLine(g.at(0.12, 0.4), g.at(0.88, 0.4));
        painter.drawLine(g.at(0.32, 0.1), g.at(0.32, 0.28));
        painter.drawLine(g.at(0.68, 0.1), g.at(0.68, 0.28));
        break;
    case 9: // clock
        painter.drawEllipse(g.box(0.1, 0.1, 0.9, 0.9));
        polyline(painter, g, {{0.5, 0.26}, {0.5, 0.52}, {0.68, 0.64}});
        break;
    case 10: // location
        path.moveTo(g.at(0.5, 0.92));
        path.cubicTo(g.at(0.18, 0.56), g.at(0.16, 0.44), g.at(0.16, 0.38));
        // Qt counts angles counterclockwise from three o'clock, so starting at 180 and sweeping
        // -180 runs from the left over the top to the right. The box puts the arc's ends at height
        // 0.39, and arcTo bridges the tiny step from 0.38 with a line.
        path.arcTo(g.box(0.16, 0.06, 0.84, 0.72), 180, -180);
        path.cubicTo(g.at(0.84, 0.44), g.at(0.82, 0.56), g.at(0.5, 0.92));
        painter.drawPath(path);
        painter.drawEllipse(g.circle(0.5, 0.38, 0.11));
        break;
    case 11: // person
        painter.drawEllipse(g.circle(0.5, 0.32, 0.17));
        path.moveTo(g.at(0.16, 0.9));
        path.cubicTo(g.at(0.18, 0.62), g.at(0.34, 0.56), g.at(0.5, 0.56));
        path.cubicTo(g.at(0.66, 0.56), g.at(0.82, 0.62), g.at(0.84, 0.9));
        painter.drawPath(path);
        break;
    case 12: // phone
        roundedBox(painter, g.box(0.28, 0.08, 0.72, 0.92), 0.08 * s);
        painter.drawLine(g.at(0.44, 0.8), g.at(0.56, 0.8));
        break;
    case 13: { // info
        painter.drawEllipse(g.box(0.1, 0.1, 0.9, 0.9));
        painter.drawLine(g.at(0.5, 0.46), g.at(0.5, 0.72));
        // Set after the ring is drawn, otherwise the ring would be filled. The pen is still on, so
        // the dot reaches 0.45 p plus half the pen, 0.95 p in all.
        painter.setBrush(colour);
        const double r = 0.45 * p;
        painter.drawEllipse(g.at(0.5, 0.3), r, r);
        break;
    }
    case 14: // check
        pen(1.5 * p);
        polyline(painter, g, {{0.16, 0.52}, {0.4, 0.76}, {0.86, 0.26}});
        break;
    case 15: // cross
        pen(1.5 * p);
        painter.drawLine(g.at(0.2, 0.2), g.at(0.8, 0.8));
        painter.drawLine(g.at(0.8, 0.2), g.at(0.2, 0.8));
        break;
    case 16: // question
        pen(1.4 * p);
        path.moveTo(g.at(0.3, 0.32));
        path.cubicTo(g.at(0.3, 0.08), g.at(0.74, 0.08), g.at(0.72, 0.32));
        path.cubicTo(g.at(0.7, 0.48), g.at(0.5, 0.48), g.at(0.5, 0.64));
        painter.drawPath(path);
        // Has to follow the path, since dots drops the pen the curve needs.
        dots(painter, g, colour, 0.85 * p, {{0.5, 0.84}});
        break;
    case 17: { // half
        pen(1.3 * p);
        const QRectF circle = g.box(0.12, 0.12, 0.88, 0.88);
        painter.drawEllipse(circle);
        path.moveTo(circle.center());
        // From twelve o'clock 180 degrees counterclockwise, so the left half is the filled one.
        // Moving to the centre first makes the path a closed sector; the brush comes after the
        // outline so that the right half stays hollow.
        path.arcTo(circle, 90, 180);
        path.closeSubpath();
        painter.setBrush(colour);
        painter.drawPath(path);
        break;
    }
    case 18: // picture
        roundedBox(painter, g.box(0.1, 0.18, 0.9, 0.82), 0.06 * s);
        polyline(painter, g, {{0.16, 0.74}, {0.4, 0.48}, {0.56, 0.62}, {0.68, 0.52}, {0.84, 0.7}});
        painter.drawEllipse(g.circle(0.68, 0.34, 0.07));
        break;
    case 19: // back
        pen(1.3 * p);
        polyline(painter, g, {{0.62, 0.16}, {0.3, 0.5}, {0.62, 0.84}});
        break;
    case 20: // more
        dots(painter, g, colour, 0.08 * s, {{0.5, 0.2}, {0.5, 0.5}, {0.5, 0.8}});
        break;
    case 21: // search
        painter.drawEllipse(g.circle(0.42, 0.42, 0.26));
        // The handle starts about 0.28 from the lens centre, just outside the radius of 0.26; the
        // round cap of the pen closes the gap.
        painter.drawLine(g.at(0.62, 0.62), g.at(0.88, 0.88));
        break;
    default:
        break;
    }
    painter.restore();
}

// Head and shoulders are two ellipses. For a radius of 100 the head spans -54 to 18 around the
// centre's height and the shoulders 26 to 130, which is below the circle, so the caller needs a
// circular clip. Pen and brush are left changed; the callers here restore them.
void drawSilhouette(QPainter& painter, QPointF centre, double radius, const QColor& brush)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawEllipse(centre - QPointF(0, 0.18 * radius), 0.36 * radius, 0.36 * radius);
    painter.drawEllipse(centre + QPointF(0, 0.78 * radius), 0.68 * radius, 0.52 * radius);
}

// The empty flag wins over a photo that is present.
void drawRoundPhoto(QPainter& painter, QPointF centre, double radius, const QImage& photo, const Theme& theme,
                    bool empty)
{
    painter.save();
    const QRectF square(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    painter.setPen(Qt::NoPen);
    if (empty) {
        painter.setBrush(withAlpha(theme.cardInk2, 0.35));
        painter.drawEllipse(square);
    } else {
        QPainterPath circle;
        circle.addEllipse(square);
        // Intersecting keeps any clip the caller has set; replacing it would let the photo paint
        // outside that area.
        painter.setClipPath(circle, Qt::IntersectClip);
        if (!photo.isNull()) {
            painter.drawImage(square, photo);
        } else {
            painter.fillRect(square, mix(theme.card, theme.cardInk2, 0.22));
            drawSilhouette(painter, centre, radius, mix(theme.card, theme.cardInk2, 0.5));
        }
    }
    painter.restore();
}

QRectF coverSource(QSizeF photoSize, QSizeF frameSize, double focusX, double focusY)
{
    // A side below 2 counts as 1, so a null photo's zero size does not divide by zero. The frame
    // itself needs at least one positive side, because k divides below.
    const double w = photoSize.width() < 2 ? 1.0 : photoSize.width();
    const double h = photoSize.height() < 2 ? 1.0 : photoSize.height();
    // The larger ratio makes the photo fill the frame both ways and crops the other direction. A
    // 1600 x 900 photo in a 400 x 400 frame gives k = 0.444 and a source of 900 x 900; focus (0.5,
    // 0.36) puts left at 800 - 450 = 350 and top at 324 - 360 = -36, which is clamped to 0.
    const double k = std::max(frameSize.width() / w, frameSize.height() / h);
    const double sw = frameSize.width() / k;
    const double sh = frameSize.height() / k;
    // The inner max keeps the upper bound from dropping below 0 through rounding when the source
    // is as wide as the photo; std::clamp requires ordered bounds.
    const double left = std::clamp(focusX * w - sw / 2, 0.0, std::max(w - sw, 0.0));
    const double top = std::clamp(focusY * h - 0.4 * sh, 0.0, std::max(h - sh, 0.0));
    return QRectF(left, top, sw, sh);
}

// The source has the proportions of rect, so the photo is scaled without distortion. drawPicture
// checks for a null photo before it calls this.
void drawCoverPhoto(QPainter& painter, const QRectF& rect, const QImage& photo, double radius, double focusX,
                    double focusY)
{
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(rect, radius, radius);
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.drawImage(rect, photo, coverSource(QSizeF(photo.size()), rect.size(), focusX, focusY));
    painter.restore();
}

// Works from state rebuild has filled: the decoded images, the focus points and the theme. Each
// kind may change pen, brush and clip freely, since the save and restore enclose the whole switch.
void QuoteRenderer::drawPicture(QPainter& painter, const QuotePicture& picture) const
{
    const Theme& t = theme_;
    const QPointF c = picture.centre;
    const double r = picture.radius;
    const QRectF& rect = picture.rect;
    const QuoteSettings* settings = settings_;
    auto ink = [&] { return settings ? quoteInk(*settings, t, false) : t.ink; };
    painter.save();
    painter.setPen(Qt::NoPen);
    switch (picture.kind) {
    case QuotePictureKind::Photo:
        // Any index above 0 means the second speaker, anything else the first, so the access stays
        // within the two slots.
        drawRoundPhoto(painter, c, r, speakerPhotos_.at(picture.index > 0 ? 1 : 0), t, false);
        break;
    case QuotePictureKind::PosterPhoto:
        drawRoundPhoto(painter, c, r, posterPhoto_, t, picture.muted);
        break;
    case QuotePictureKind::QuoteBadge:
        painter.setBrush(t.accent);
        painter.drawEllipse(c, r, r);
        // The mark sits high above its baseline, so the baseline goes below the centre to bring
        // the glyph to the middle: a radius of 20 gives type of 36 px with its baseline 21 under
        // the centre.
        drawText(painter, QStringLiteral("\u201C"), QPointF(c.x(), c.y() + 1.05 * r), int(std::lround(1.8 * r)), 900,
                 t.accentInk, 0.0, 1.0, Qt::AlignHCenter);
        break;
    case QuotePictureKind::VerifiedBadge: {
        painter.setBrush(t.accent);
        painter.drawEllipse(c, r, r);
        painter.setPen(QPen(t.accentInk, 0.22 * r, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        const QPointF check[] = {c + QPointF(-0.45 * r, 0.02 * r), c + QPointF(-0.1 * r, 0.38 * r),
                                 c + QPointF(0.5 * r, -0.32 * r)};
        painter.drawPolyline(check, 3);
        break;
    }
    case QuotePictureKind::OutletLogo:
        // A rectangle with an area selects the plain logo, filling that rectangle, and draws
        // nothing without a logo. Otherwise the logo goes on a round white plate.
        if (rect.width() > 0 && rect.height() > 0) {
            if (!outletLogo_.isNull())
                painter.drawImage(rect, outletLogo_);
            break;
        }
        painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
        painter.drawEllipse(c, r, r);
        // Dark ink goes with a light ground, where a white plate would have no visible edge, so a
        // faint rim is added for it.
        if (const QColor line = ink(); relativeLuminance(line) < 0.3) {
            painter.setPen(QPen(withAlpha(line, 0.18), std::max(0.05 * r, 1.0)));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(c, r, r);
        }
        if (!outletLogo_.isNull()) {
            QPainterPath circle;
            circle.addEllipse(c, r, r);
            painter.setClipPath(circle, Qt::IntersectClip);
            // The logo's longer side takes 78 % of the diameter. For a radius of 50 a 200 x 100
            // logo becomes 78 x 39. A square one becomes 78 x 78, whose corners lie about 55 from
            // the centre, so the clip trims them.
            const double d = 0.78 * 2 * r;
            const double aspect = double(outletLogo_.width()) / std::max(outletLogo_.height(), 1);
            const QSizeF box = aspect >= 1 ? QSizeF(d, d / aspect) : QSizeF(d * aspect, d);
            painter.drawImage(QRectF(c - QPointF(box.width() / 2, box.height() / 2), box), outletLogo_);
        }
        break;
    case QuotePictureKind::Dot:
        painter.setBrush(ink());
        painter.drawEllipse(c, r, r);
        break;
    case QuotePictureKind::PhotoRect: {
        const int index = picture.index > 0 ? 1 : 0;
        const QImage& photo = speakerPhotos_.at(std::size_t(index));
        if (!photo.isNull()) {
            drawCoverPhoto(painter, rect, photo, r, focus_.at(std::size_t(index)).x(), focus_.at(std::size_t(index)).y());
            break;
        }
        // The shoulders are centred below the rectangle's lower edge and only their top shows, so
        // the clip has to be in place before they are drawn.
        QPainterPath clip;
        clip.addRoundedRect(rect, r, r);
        painter.setClipPath(clip, Qt::IntersectClip);
        painter.fillRect(rect, mix(t.card, t.cardInk2, 0.22));
        const double m = std::min(rect.width(), rect.height());
        painter.setBrush(mix(t.card, t.cardInk2, 0.5));
        painter.drawEllipse(QPointF(rect.x() + rect.width() / 2, rect.y() + 0.42 * rect.height()), 0.2 * m, 0.2 * m);
        painter.drawEllipse(QPointF(rect.x() + rect.width() / 2, rect.y() + rect.height() + 0.08 * m), 0.42 * m,
                            0.36 * m);
        break;
    }
    case QuotePictureKind::Image:
        if (!cardPicture_.isNull()) {
            // A card picture has no focus point of its own; the middle is used, which coverSource
            // places 40 % from the top where there is room.
            drawCoverPhoto(painter, rect, cardPicture_, r, 0.5, 0.5);
        } else {
            painter.setBrush(mix(t.card, t.cardInk2, 0.16));
            roundedBox(painter, rect, r);
            const double side = 0.28 * std::min(rect.width(), rect.height());
            drawQuoteIcon(painter, int(QuoteIcon::Picture),
                          QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                          mix(t.card, t.cardInk2, 0.6));
        }
        break;
    case QuotePictureKind::Avatar: {
        QPainterPath circle;
        circle.addEllipse(c, r, r);
        painter.setClipPath(circle, Qt::IntersectClip);
        const QRectF square(c - QPointF(r, r), QSizeF(2 * r, 2 * r));
        if (picture.muted) {
            painter.fillRect(square, withAlpha(t.cardInk2, 0.35));
            break;
        }
        // Parity of the index picks the tint and the remainder by 5 the shade, so looks repeat
        // after ten avatars. Index 7 is odd and leaves 2: accent with 0.16. The abs keeps a
        // negative index inside the table.
        static constexpr double kShades[] = {0.22, 0.32, 0.16, 0.27, 0.36};
        const int index = picture.index;
        const QColor tint = (index % 2 != 0) ? t.accent : t.cardInk2;
        painter.fillRect(square, mix(t.card, tint, kShades[std::abs(index) % 5]));
        drawSilhouette(painter, c, r, mix(t.card, t.cardInk2, 0.55));
        break;
    }
    default:
        break;
    }
    painter.restore();
}

} // namespace tolv::news
