#pragma once
// The generated pictures of a multi-box layout input, drawn from its drawing
// state (layoutruntime.h) in 1920x1080 reference units: the backgrounds
// (the graphic design, the plain solid colour with the dividers between
// neighbouring boxes, the tint laid over a blurred picture), the animated
// name tags, the size guides with which the operator frames a person in a
// box, and the thumbnail of a layout preset for the layout editor.
//
// Pictures are ARGB32 premultiplied; painters are scaled by (width / 1920,
// height / 1080) with antialiasing, text antialiasing and smooth pixmap
// transformation on. The size guides' labels are translated in the context
// "tolv::news::LayoutGuides".
//
// Threads: painting functions; the layout layers call them on the GUI thread,
// the layout editor on the user interface thread.

#include "engine/model/news/newsinput.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <functional>

class QPainter;

namespace tolv::news {

struct LayoutDraw;
struct NameTagDraw;
struct Theme;

// Solid without dividers: a 16x9 picture of surface2 that the compositor
// stretches over the frame. Otherwise a picture of the size in surface2
// (solid) or backdropA (any other kind), the graphic kind with its two
// backdropB planes and a white sheen, and with dividers a line of ink2 in
// the middle of every gap of 0 to 32 units between two boxes that share more
// than 40 units of their height (or width). Null for a size below 1x1.
QImage renderLayoutBackground(LayoutBackground kind, const Theme& theme, QSize size, const QList<QRectF>& boxes,
                              bool dividers);
// 16x9 of backdropA at 0.55 of its alpha, laid over a blurred picture.
QImage renderLayoutTint(const Theme& theme);
// One tag on a painter in reference units: the growing panel, the accent bar
// rising from the bottom and the text fading in from 8 units below. Nothing
// for a tag without text or with no opacity; the painter is left as found.
void drawNameTag(QPainter& painter, const NameTagDraw& tag, const Theme& theme);
// Every tag of the state on a picture that covers only their enclosing
// rectangle in output pixels (whoever shows it places it at that
// rectangle's top left, written to *placement when given). Null without
// tags, without an enclosing area or for a frame below 1x1; *placement is
// then left alone.
QImage renderNameTags(const LayoutDraw& draw, const Theme& theme, QSize frame, QRect* placement = nullptr);

// The size guides of every person box on a painter in reference units: dark
// bands outside a full-height framing zone, the zone's edges, the eye line,
// the head oval with its size and the look room; fixed colours only.
void drawSizeGuides(QPainter& painter, const LayoutDraw& draw, const Theme& theme);
// The guides on a transparent picture of the frame size (null below 1x1).
QImage renderSizeGuides(const LayoutDraw& draw, const Theme& theme, QSize frame);

// The picture of box i, or a null picture for its placeholder.
using BoxPictureProvider = std::function<QImage(int)>;
// A small picture of a preset in a rectangle of the painter: its background
// (the given kind, else the preset's own), its boxes in the style and gap
// with their pictures placed as on air or placeholders, borders and name tag
// placeholders. An unknown preset id draws nothing and leaves the painter
// untouched.
void drawLayoutThumbnail(QPainter& painter, const QRectF& target, const QString& presetId, BoxStyle style, int gap,
                         const Theme& theme, const BoxPictureProvider& pictures, const LayoutBackground* background,
                         MarginsProfile profile);

} // namespace tolv::news
