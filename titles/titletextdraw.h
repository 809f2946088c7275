#pragma once
// The text layout of title elements, used by the title renderer: the text an
// element shows, the one-line fit (one shrink step, then an ellipsis), the
// wrapped fit (up to 12 layouts, each 10 % smaller), the placement of a line
// in its box, the placeholder's font, and the drawing of text elements with
// their effects (outline, hard shadow, soft shadow, side bar).
//
// Threads: pure functions; any thread.

#include "engine/model/titles/titledata.h"
#include "titles/titletemplate.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace tolv::titlerender {

// The field's text, else the element's, clocks expanded at `now`, in upper
// case when the element says so.
QString resolveText(const TitleElement& element, const TitleField* field, const QDateTime& now);

// The element's box less the room of its side bar.
QRectF textBox(const TitleElement& element);

struct SingleLine {
    QFont font;
    QString shown;
    double scale = 1;
    bool elided = false;
};
// One line in `box`: shrunk once to fit (to no less than 40 % and 6 pixels)
// when `shrink` is on, then elided on the right.
SingleLine fitSingleLine(const QRectF& box, const QString& text, QFont font, bool shrink);

struct LinePlace {
    double x = 0;
    double advance = 0;
    double baseline = 0;
};
LinePlace placeSingleLine(const QRectF& box, const QFont& font, const QString& shown, Qt::Alignment align);

struct WrappedLine {
    QString text;      // without trailing blanks and separators
    double width = 0;  // natural width
    double ascent = 0;
    int start = 0;     // in the laid-out text
    int length = 0;
};
struct Wrapped {
    QFont font;
    QString text; // laid out: line breaks as U+2028
    QList<WrappedLine> lines;
    double pitch = 0;
    double total = 0;
    double scale = 1;
    bool overflow = false;
};
// Lines wrapped at words (anywhere inside a word too long for a line) at the
// box's width, at a pitch of lineSpacing times the line height; made 10 %
// smaller (to 8 pixels) while too tall, at most 12 layouts.
Wrapped layoutWrapped(const QRectF& box, const QString& text, QFont font, bool shrink, double lineSpacing);

struct PlaceholderFit {
    QFont font;
    double scale = 1;
    bool overflow = false;
};
PlaceholderFit fitPlaceholder(const TitleElement& element);

// `fontKey` of the shadow keys: QFont::key() and the pixel size.
QString fontKey(const QFont& font);

// The text path outlined: its stroke of twice the width, round joins and
// caps, with the path itself, in the outline colour (after a black shadow at
// alpha 150 moved by width / 2 + 3 when `hardShadow`), then the path in the
// text colour.
void drawOutlined(QPainter& painter, const QPainterPath& path, const QColor& textColour, bool hardShadow,
                  double outlineWidth, const QColor& outlineColour);

// Draws a text element (its animation already applied to the painter).
void drawTextElement(QPainter& painter, const TitleElement& element, const TitleField* field,
                     const QList<TitleField>& fields, const QDateTime& now);

// The first field with the name, in any letter case; null for an empty name.
const TitleField* findField(const QList<TitleField>& fields, const QString& name);

} // namespace tolv::titlerender
