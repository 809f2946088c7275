#pragma once
// The one way news painters draw text: drawText draws one plain line in the
// news font (weight clamped, tracking, horizontal squeeze, left, right or
// centred on an anchor whose y is the baseline); drawFitted draws the lines
// the text fitting broke and sized, in a box. Source labels (the caption
// naming where footage comes from) are painted with drawSourceLabel and
// rendered as a picture of the output's resolution with renderSourceLabel.
//
// Texts are drawn as plain text, never as rich text: headlines, tickers and
// labels come from feeds and the API.
//
// Threads: any thread that may paint with fonts (the GUI thread, or a worker
// painting into a QImage once the fonts are registered).

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

class QColor;
class QImage;
class QPainter;

namespace tolv::news {

struct FitResult;
struct SourceLabelLayout;
struct Theme;

// One line with its baseline at anchor.y(). The left edge is anchor.x(), or
// the squeezed width left of it for Qt::AlignRight, or half of it for
// Qt::AlignHCenter (which wins when both are set). Nothing for an empty text.
void drawText(QPainter& painter, const QString& text, QPointF anchor, int pixelSize, int weight,
              const QColor& colour, double tracking, double scale, Qt::Alignment align);
// The fitted lines from the box's left edge, right edge or centre, at the
// fit's line height (1.35 x size when it has none), from the top or centred
// vertically. Nothing without lines or at a size below 1.
void drawFitted(QPainter& painter, const FitResult& fit, const QRectF& box, const QColor& colour,
                Qt::Alignment align, bool centreVertically);
// The label's rounded plate in the theme's translucent surface with the kind
// word in accentText and the provider and date in ink; nothing when both
// parts are empty.
void drawSourceLabel(QPainter& painter, const SourceLabelLayout& label, const Theme& theme, const QRectF& box);
// The label alone, its reference size scaled to the output and rounded up;
// null for an output below 1x1, a label with no text or no size.
QImage renderSourceLabel(const SourceLabelLayout& label, const Theme& theme, QSize outputSize);

} // namespace tolv::news
