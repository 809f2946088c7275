/*
 * Paints backgrounds, the blur tint, name tags, size guides and preset thumbnails with QPainter.
 * Positions and sizes are worked out in reference units, kReferenceWidth by kReferenceHeight, and
 * the painter's scale maps them to pixels, so the fixed numbers below do not depend on the image
 * size. The render functions create an image, set up that scale and call the drawing helpers;
 * drawNameTag() and drawSizeGuides() expect a painter already in reference units. A thumbnail sets
 * up its own scale inside the caller's rectangle. Nothing is remembered between calls.
 */
#include "news/layouts/layoutpictures.h"

#include "engine/model/inputvideo.h"
#include "news/backdrops/gfx.h"
#include "news/core/layout/layoutpresets.h"
#include "news/core/newsgrid.h"
#include "news/core/newslook.h"
#include "news/core/text/newstext.h"
#include "news/layouts/layoutruntime.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tolv::news {

namespace {

constexpr auto kHints = QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;

// The colour with its alpha multiplied by factor.
QColor fainter(QColor colour, double factor)
{
    // Scales the alpha already there instead of replacing it: factor 0.55 turns alpha 1.0 into
    // 0.55 and 0.5 into 0.275.
    colour.setAlphaF(float(std::clamp(colour.alphaF() * factor, 0.0, 1.0)));
    return colour;
}

QImage picture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, and tags and guides leave parts of it unpainted, so
    // it must be cleared first.
    image.fill(Qt::transparent);
    return image;
}

// A painter on the image in reference units.
void prepare(QPainter& painter, QSize size)
{
    painter.setRenderHints(kHints);
    // The axes scale separately, so a frame of another shape stretches the drawing. At half the
    // reference size a 2-unit line comes out one pixel wide.
    painter.scale(size.width() / kReferenceWidth, size.height() / kReferenceHeight);
}

// The middle lines of the gaps of 0 to 32 units between boxes that share
// more than 40 units across the gap, in the order found.
QList<QLineF> dividerLines(const QList<QRectF>& boxes)
{
    QList<QLineF> lines;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        for (qsizetype j = 0; j < boxes.size(); ++j) {
            if (i == j)
                continue;
            const QRectF& a = boxes.at(i);
            const QRectF& b = boxes.at(j);
            // Each pair is tried in both orders, with a as the left or upper box. The reverse
            // order gives a negative gap and drops out, so a gap yields one line.
            const double across = b.left() - a.right();
            const double top = std::max(a.top(), b.top());
            const double bottom = std::min(a.bottom(), b.bottom());
            // Touching boxes (gap 0) get a line on their common edge, overlapping ones none. With
            // a ending at 950 and b starting at 970 the gap is 20 and the line stands at x 960.
            if (across >= 0.0 && across <= 32.0 && bottom - top > 40.0) {
                const double x = a.right() + across / 2.0;
                lines.append(QLineF(x, top, x, bottom));
            }
            const double down = b.top() - a.bottom();
            const double left = std::max(a.left(), b.left());
            const double right = std::min(a.right(), b.right());
            if (down >= 0.0 && down <= 32.0 && right - left > 40.0) {
                const double y = a.bottom() + down / 2.0;
                lines.append(QLineF(left, y, right, y));
            }
        }
    }
    return lines;
}

const QColor kGuideWhite(255, 255, 255, 170);
const QColor kAmber(0xFF, 0xB0, 0x20);

// A guide label: the text's outline in translucent black under its fill, so
// it reads over any picture; y is the baseline.
void drawHaloText(QPainter& painter, const QString& text, QPointF at, Qt::Alignment align, const QColor& colour)
{
    const QFont font = newsFont(22, 700, 0.0);
    // addText() takes the left end of the baseline and knows no alignment, so the start is shifted
    // back by the measured width, or half of it.
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    double x = at.x();
    if (align & Qt::AlignHCenter)
        x -= width / 2.0;
    else if (align & Qt::AlignRight)
        x -= width;
    QPainterPath path;
    path.addText(QPointF(x, at.y()), font, text);
    // The 5-unit pen is centred on the outline, so 2.5 units show outside the letters. The fill
    // has to come second, or the halo would cover the letters' edges.
    QPen halo(QColor(0, 0, 0, 200), 5.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(path, halo);
    painter.fillPath(path, colour);
}

void drawTarget(QPainter& painter, const SizeTarget& target, qsizetype targetCount)
{
    const QRectF& box = target.box;
    painter.save();
    // Keeps lines and labels inside this box. ReplaceClip drops any clip the caller had set;
    // restore() at the end brings it back.
    painter.setClipRect(box, Qt::ReplaceClip);
    painter.setBrush(Qt::NoBrush);
    if (!target.boxRelative) {
        const QColor band(0, 0, 0, 90);
        // Darkens what lies above 128 and below 892 in the frame, not in the box. A box starting
        // at y 200 would give a height of -72, which max() turns into an empty band.
        painter.fillRect(QRectF(box.x(), box.y(), box.width(), std::max(128.0 - box.y(), 0.0)), band);
        painter.fillRect(QRectF(box.x(), 892.0, box.width(), std::max(box.bottom() - 892.0, 0.0)), band);
    }
    painter.setPen(QPen(kGuideWhite, 2.0));
    painter.drawLine(QLineF(box.left(), target.frame.top(), box.right(), target.frame.top()));
    painter.drawLine(QLineF(box.left(), target.frame.bottom(), box.right(), target.frame.bottom()));

    QPen eye(kAmber, 3.0);
    // Dash lengths count in pen widths: at width 3 this means 18 units drawn and 9.9 left open.
    eye.setDashPattern({6.0, 3.3});
    painter.setPen(eye);
    painter.drawLine(QLineF(box.left(), target.faceY, box.right(), target.faceY));

    // The face sits opposite to where it looks.
    const double head = target.faceSize;
    // With centreX 960, direction 1 and shift 50 the head is drawn around 910.
    const double cx = target.centreX - target.direction * target.shift;
    const double top = target.faceY - head * 4.0 / 7.0;
    const double bottom = top + head;
    QPen oval(kGuideWhite, 2.0);
    oval.setDashPattern({4.0, 3.0});
    painter.setPen(oval);
    painter.drawEllipse(QRectF(cx - 0.36 * head, top, 0.72 * head, head));
    painter.drawLine(QLineF(cx, top - 16.0, cx, bottom + 16.0));

    // The bracket starts half a head height from the centre, clear of the oval, which reaches only
    // 0.36 to the side. It spans exactly the height named in the label.
    const double gx = cx + head / 2.0;
    painter.setPen(QPen(kAmber, 4.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolyline(QPolygonF({QPointF(gx, top), QPointF(gx + 20.0, top), QPointF(gx + 20.0, bottom),
                                    QPointF(gx, bottom)}));

    painter.setPen(Qt::NoPen);
    // Qt finds a translation by this context and source text, so changing either one loses it. The
    // number shown is in reference units, whatever the image size.
    const QString headText = QCoreApplication::translate("tolv::news::LayoutGuides", "머리 %1 px");
    drawHaloText(painter, headText.arg(std::lround(head)), QPointF(gx + 34.0, bottom - 6.0), Qt::AlignLeft,
                 kGuideWhite);
    const QString eyeText = QCoreApplication::translate("tolv::news::LayoutGuides", "눈높이 y %1");
    drawHaloText(painter, eyeText.arg(std::lround(target.faceY)), QPointF(box.x() + 16.0, target.faceY - 12.0),
                 Qt::AlignLeft, kAmber);

    // Normally 64 units below the chin, but at least 40 above the box's lower edge. The caption's
    // baseline lies 34 further down and so stays 6 units inside the clip.
    const double y = std::min(bottom + 64.0, box.bottom() - 40.0);
    if (target.direction != 0) {
        // The arrow runs from the head to its mirror point across centreX: from 910 to 1010 in the
        // example with centreX 960 and shift 50. The barbs point back towards the head.
        const double ex = cx + 2.0 * target.direction * target.shift;
        const double back = ex < cx ? 10.0 : -10.0;
        painter.setPen(QPen(kGuideWhite, 3.0));
        painter.drawLine(QLineF(cx, y, ex, y));
        painter.drawLine(QLineF(ex, y, ex + back, y - 7.0));
        painter.drawLine(QLineF(ex, y, ex + back, y + 7.0));
        painter.setPen(Qt::NoPen);
        const QString room = target.direction > 0
            ? QCoreApplication::translate("tolv::news::LayoutGuides", "시선 여백 6% →")
            : QCoreApplication::translate("tolv::news::LayoutGuides", "← 시선 여백 6%");
        drawHaloText(painter, room, QPointF(cx, y + 34.0), Qt::AlignHCenter, kGuideWhite);
    } else if (targetCount >= 2) {
        drawHaloText(painter, QCoreApplication::translate("tolv::news::LayoutGuides", "정면"), QPointF(cx, y + 34.0),
                     Qt::AlignHCenter, kGuideWhite);
    }
    painter.restore();
}

// A thumbnail's stand-in for a missing picture: a block for material, a
// head and shoulders for people.
void drawPlaceholder(QPainter& painter, const LayoutBox& box, const QPainterPath& shape, const Theme& theme)
{
    const QRectF& r = box.rect;
    const bool material = box.role == BoxRole::Material;
    painter.fillPath(shape, material ? theme.surface.lighter(150) : theme.surface);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fainter(theme.ink2, 0.55));
    if (material) {
        painter.drawRect(QRectF(r.x() + 0.36 * r.width(), r.y() + 0.38 * r.height(), 0.28 * r.width(),
                                0.24 * r.height()));
        return;
    }
    // k is the head's height; the shoulders are 2k wide. Taking the shorter side keeps the
    // figure's proportions in a wide or tall box: 400 by 100 gives k = 22.
    const double k = 0.22 * std::min(r.width(), r.height());
    const double cx = r.x() + r.width() / 2.0;
    const double u = std::min(r.y() + 0.42 * r.height(), r.y() + r.height() - 1.4 * k);
    painter.drawEllipse(QRectF(cx - 0.42 * k, u - 0.5 * k, 0.84 * k, k));
    QPainterPath shoulders;
    shoulders.addRoundedRect(QRectF(cx - k, u + 0.62 * k, 2.0 * k, 1.1 * k), 0.5 * k, 0.5 * k);
    painter.drawPath(shoulders.intersected(shape));
}

void drawBoxPicture(QPainter& painter, const LayoutBox& box, const QPainterPath& shape, const QImage& image,
                    BoxStyle style, int boxCount)
{
    painter.save();
    // Intersecting keeps the thumbnail's own clip in force while trimming the picture to the box
    // shape.
    painter.setClipPath(shape, Qt::IntersectClip);
    const SizeTarget target = sizeTarget(box.role, box.rect, style, LayoutFraming::MCU, boxCount);
    // For people the focus is the face position that the size guides use for their oval; otherwise
    // it is the middle of the box.
    const QPointF focus = target.personLike ? QPointF(target.centreX - target.direction * target.shift, target.faceY)
                                            : box.rect.center();
    // The position comes in fractions of the frame, hence the multiplication back to reference
    // units below.
    const QRectF at = boxPosition(box.rect, box.fit, box.focusIn(), focus).box();
    painter.drawImage(QRectF(at.x() * kReferenceWidth, at.y() * kReferenceHeight, at.width() * kReferenceWidth,
                             at.height() * kReferenceHeight),
                      image);
    painter.restore();
}

void drawTagPlaceholder(QPainter& painter, const LayoutBox& box, BoxStyle style, const Theme& theme)
{
    const QRectF& r = box.rect;
    // Leaves 24 units on each side and stops at 380: a box 300 wide gets a tag of 252, one of 48
    // or less gets none.
    const double width = std::min(r.width() - 48.0, 380.0);
    if (width <= 0.0)
        return;
    double left = 0.0;
    double bottom = 0.0;
    if (style == BoxStyle::Card || box.role == BoxRole::Remote) {
        left = r.x() + 16.0;
        bottom = r.bottom() - 16.0;
    } else {
        // These tags keep 96 units from the frame's left edge, and outside the Margins style end
        // no lower than 996. A box from x 0 down to 1080 gets its tag at x 96, y 936 to 996.
        left = std::max(r.x() + 24.0, 96.0);
        bottom = style == BoxStyle::Margins ? r.bottom() : std::min(r.bottom(), 1012.0) - 16.0;
    }
    const QRectF tag(left, bottom - 60.0, width, 60.0);
    painter.fillRect(tag, fainter(theme.surface, 0.95));
    painter.fillRect(QRectF(tag.x(), tag.y(), 6.0, tag.height()), theme.accent);
}

} // namespace

QImage renderLayoutBackground(LayoutBackground kind, const Theme& theme, QSize size, const QList<QRectF>& boxes,
                              bool dividers)
{
    const bool solid = kind == LayoutBackground::Solid;
    if (solid && !dividers) {
        // One flat colour looks the same at any scale, so a tiny image is enough, and the frame
        // size does not matter here.
        QImage plain(16, 9, QImage::Format_ARGB32_Premultiplied);
        plain.fill(theme.surface2);
        return plain;
    }
    // A painter cannot work on an image without pixels, so an empty frame yields a null image.
    if (size.width() < 1 || size.height() < 1)
        return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(solid ? theme.surface2 : theme.backdropA);
    QPainter painter(&image);
    prepare(painter, size);
    if (kind == LayoutBackground::Graphic)
        gfx::drawBackdrop(painter, theme.backdropA, theme.backdropB);
    if (dividers) {
        const QList<QLineF> lines = dividerLines(boxes);
        painter.setPen(QPen(fainter(theme.ink2, 0.3), 2.0, Qt::SolidLine, Qt::FlatCap));
        for (const QLineF& line : lines)
            painter.drawLine(line);
    }
    return image;
}

QImage renderLayoutTint(const Theme& theme)
{
    QImage tint(16, 9, QImage::Format_ARGB32_Premultiplied);
    // Stays translucent so that what is stacked below shows through.
    tint.fill(fainter(theme.backdropA, 0.55));
    return tint;
}

void drawNameTag(QPainter& painter, const NameTagDraw& draw, const Theme& theme)
{
    const NameTagLayout& tag = draw.tag;
    if ((tag.name.isEmpty() && tag.title.isEmpty()) || draw.opacity <= 0.0)
        return;
    const double x = draw.rect.x();
    const double y = draw.rect.y();
    const double h = draw.rect.height();
    painter.save();
    painter.setOpacity(draw.opacity);
    painter.setPen(Qt::NoPen);
    // The panel grows from the left: width 400 at reveal 0.25 gives 100. The bar below grows
    // upwards from the lower edge instead.
    const double boxWidth = std::max(draw.rect.width() * std::clamp(draw.panelReveal, 0.0, 1.0), 0.0);
    painter.fillRect(QRectF(x, y, boxWidth, h), fainter(theme.surface, 0.95));
    const double bar = h * std::clamp(draw.barReveal, 0.0, 1.0);
    painter.fillRect(QRectF(x, y + h - bar, 6.0, bar), theme.accent);
    if (draw.textReveal > 0.0) {
        const double shown = std::min(draw.textReveal, 1.0);
        // Limits the text to the uncovered part of the panel right of the bar, so it never runs
        // ahead of the panel.
        painter.setClipRect(QRectF(x + 6.0, y, std::max(boxWidth - 6.0, 0.0), h), Qt::ReplaceClip);
        // setOpacity() replaces the earlier value, so the tag's own opacity has to be multiplied
        // in again.
        painter.setOpacity(draw.opacity * shown);
        // The text starts 8 units low and climbs into place as it fades in: at 0.25 it is still 6
        // units down.
        const double rise = (1.0 - shown) * 8.0;
        const double left = x + 24.0;
        if (tag.stacked) {
            drawText(painter, tag.name, QPointF(left, y + (tag.nameSize > 33 ? 42.0 : 39.0) + rise), tag.nameSize, 700,
                     theme.ink, 0.0, tag.scale, Qt::AlignLeft);
            drawText(painter, tag.title, QPointF(left, y + 73.0 + rise), tag.titleSize, 500, theme.ink2, 0.0,
                     tag.scale, Qt::AlignLeft);
        } else {
            drawText(painter, tag.name, QPointF(left, y + 42.0 + rise), tag.nameSize, 700, theme.ink, 0.0, tag.scale,
                     Qt::AlignLeft);
            // On a single line the title follows the name as scaled: width 200 plus the gap of 14
            // at scale 0.9 puts it 192.6 units after the name's start.
            drawText(painter, tag.title, QPointF(left + (tag.nameWidth + 14.0) * tag.scale, y + 42.0 + rise),
                     tag.titleSize, 500, theme.ink2, 0.0, tag.scale, Qt::AlignLeft);
        }
    }
    painter.restore();
}

QImage renderNameTags(const LayoutDraw& draw, const Theme& theme, QSize frame, QRect* placement)
{
    const QRectF& bounds = draw.tagBounds;
    // Written as a negated comparison so that a NaN size is refused as well.
    if (draw.tags.isEmpty() || !(bounds.width() > 0.0) || !(bounds.height() > 0.0) || frame.width() < 1
        || frame.height() < 1)
        return QImage();
    const double sx = frame.width() / kReferenceWidth;
    const double sy = frame.height() / kReferenceHeight;
    const int left = int(std::floor(sx * bounds.x()));
    const int top = int(std::floor(sy * bounds.y()));
    // Rounds outwards so no edge pixel is cut: at scale 0.5, x 101 and width 301 cover 50.5 to
    // 201, giving left 50 and width 151.
    const int width = std::max(1, int(std::ceil(sx * bounds.x() + sx * bounds.width())) - left);
    const int height = std::max(1, int(std::ceil(sy * bounds.y() + sy * bounds.height())) - top);
    // Written only when a picture is made; after a null image the caller's rectangle is unchanged.
    if (placement)
        *placement = QRect(left, top, width, height);
    QImage image = picture(QSize(width, height));
    QPainter painter(&image);
    painter.setRenderHints(kHints);
    // Must come before scale(): left and top are pixels, and after scaling they would be read as
    // reference units.
    painter.translate(-left, -top);
    painter.scale(sx, sy);
    for (const NameTagDraw& tag : draw.tags)
        drawNameTag(painter, tag, theme);
    return image;
}

void drawSizeGuides(QPainter& painter, const LayoutDraw& draw, const Theme&)
{
    for (const SizeTarget& target : draw.targets) {
        // Skipped targets still count in the number passed on, so a person beside a material box
        // can get the straight-ahead caption.
        if (target.personLike && target.box.width() > 0.0 && target.box.height() > 0.0)
            drawTarget(painter, target, draw.targets.size());
    }
}

QImage renderSizeGuides(const LayoutDraw& draw, const Theme& theme, QSize frame)
{
    if (frame.width() < 1 || frame.height() < 1)
        return QImage();
    QImage image = picture(frame);
    QPainter painter(&image);
    prepare(painter, frame);
    drawSizeGuides(painter, draw, theme);
    return image;
}

void drawLayoutThumbnail(QPainter& painter, const QRectF& target, const QString& presetId, BoxStyle style, int gap,
                         const Theme& theme, const BoxPictureProvider& pictures, const LayoutBackground* background,
                         MarginsProfile profile)
{
    const LayoutPreset* preset = layoutPreset(presetId);
    if (!preset)
        return;
    painter.save();
    painter.setRenderHints(kHints);
    // Set before the translation, while target is still in the caller's coordinates.
    painter.setClipRect(target, Qt::ReplaceClip);
    painter.translate(target.topLeft());
    painter.scale(target.width() / kReferenceWidth, target.height() / kReferenceHeight);

    const QRectF frame(0.0, 0.0, kReferenceWidth, kReferenceHeight);
    // A null background means the preset's own. Kinds without a case of their own are suggested by
    // a diagonal gradient.
    switch (background ? *background : preset->background) {
    case LayoutBackground::None:
        painter.fillRect(frame, QColor(16, 18, 22));
        break;
    case LayoutBackground::Solid:
        painter.fillRect(frame, theme.surface2);
        break;
    default: {
        QLinearGradient planes(QPointF(0.0, 0.0), QPointF(kReferenceWidth, kReferenceHeight));
        planes.setColorAt(0.0, theme.backdropA);
        planes.setColorAt(1.0, theme.backdropB);
        painter.fillRect(frame, planes);
        break;
    }
    }

    const QList<LayoutBox> boxes = presetBoxes(preset->id, style, gap, profile);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const LayoutBox& box = boxes.at(i);
        // Cards and bordered boxes are rounded by at least 6 units, even with a theme radius of 0;
        // other boxes keep square corners.
        const double corner = style == BoxStyle::Card || box.border ? 3.0 * std::max(theme.radius, 2.0) : 0.0;
        QPainterPath shape;
        shape.addRoundedRect(box.rect, corner, corner);
        // The index is the box's place in the preset. Without a provider, or when it returns a
        // null image, the placeholder is drawn.
        const QImage image = pictures ? pictures(int(i)) : QImage();
        if (image.isNull())
            drawPlaceholder(painter, box, shape, theme);
        else
            drawBoxPicture(painter, box, shape, image, style, int(boxes.size()));
        // Comes after the picture, which would otherwise cover the inner 6 units of the 12-unit
        // line.
        if (box.border) {
            painter.setPen(QPen(theme.accent, 12.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(shape);
        }
        if (box.role != BoxRole::Material && box.nameTag)
            drawTagPlaceholder(painter, box, style, theme);
    }
    painter.restore();
}

} // namespace tolv::news
