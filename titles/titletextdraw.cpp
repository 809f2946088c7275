/*
 * Turns a title element and the field bound to it into painted text. The text and the font are
 * settled first, then the text is fitted to its box and given a position, and one of four routes
 * paints it: one line or a wrapped block, each plain or with effects. Measuring and painting go
 * through the same fit and placement functions, so the reported scale, line count and bounds
 * follow what is drawn; a change to one of those functions moves both. No state is kept here
 * between calls.
 */
#include "titles/titletextdraw.h"

#include "engine/model/titles/titletext.h"
#include "titles/softshadow.h"
#include "titles/titlerender.h"

#include "i18n/fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tolv::titlerender {

namespace {

constexpr QChar kLineSeparator(0x2028);

// With left 100, width 400 and a natural width of 300, centred text starts at 150, right-aligned
// at 200 and the rest at 100. Text wider than the box gets a negative remainder: centred it sticks
// out equally on both sides, right-aligned it sticks out on the left.
double alignedX(double left, double width, double natural, Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return left + (width - natural) / 2;
    if (align & Qt::AlignRight)
        return left + (width - natural);
    return left;
}

// Centre is the fallback when neither the top nor the bottom flag is set. A block of 140 centred
// in a height of 100 starts 20 above the box.
double alignedY(double top, double height, double total, Qt::Alignment align)
{
    if (align & Qt::AlignBottom)
        return top + (height - total);
    if (align & Qt::AlignTop)
        return top;
    return top + (height - total) / 2;
}

// The trailing blanks and line separators of a wrapped line removed.
QString trimmedEnd(QString text)
{
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == kLineSeparator))
        text.chop(1);
    return text;
}

// Six significant digits, so 1234.5678 becomes 1234.57 and positions that differ by less share one
// shadow key.
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// Fills the union of two paths: one after the other when the colour is
// opaque (the same pixels), as one united path when it is not (no pixel
// covered twice).
void fillUnion(QPainter& painter, const QPainterPath& a, const QPainterPath& b, const QColor& colour)
{
    if (colour.alpha() == 255) {
        painter.fillPath(a, colour);
        painter.fillPath(b, colour);
    } else {
        painter.fillPath(a.united(b), colour);
    }
}

// The width is the full width of a stroke centred on the path, so only half of it lies outside the
// glyph. An outline of w pixels therefore needs a stroke of 2 * w. Round joins keep sharp glyph
// corners from growing spikes.
QPainterPath strokeOf(const QPainterPath& path, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(path);
}

// The side bar beside a placed line of `pixels` pixel size.
QRectF barRectOf(const TitleElement& e, const LinePlace& place, double pixels)
{
    const double left = e.bar == QLatin1String("start") ? place.x - e.barGap - e.barWidth
                                                         : place.x + place.advance + e.barGap;
    // The span is given in multiples of the pixel size above the baseline, in either order. With a
    // span of -0.2 and 0.8, 50 pixels and a baseline at 200, the ends are 210 and 160, which gives
    // a bar from 160 with a height of 50.
    const double y1 = place.baseline - e.barSpan[0] * pixels;
    const double y2 = place.baseline - e.barSpan[1] * pixels;
    return QRectF(left, std::min(y1, y2), e.barWidth, std::abs(y2 - y1));
}

QColor colourOf(const TitleField* field, const QColor& fallback)
{
    return field && field->colour.isValid() ? field->colour : fallback;
}

// Where the lines of a wrapped text start: the block's top and each line's
// left edge inside `box`.
struct BlockPlace {
    double top = 0;
    QList<double> lefts;
};

// `lefts` gets one entry for each line, in the order of the lines. The place is valid only with
// the Wrapped it was made from, because blockPath and drawBlockLines use one index for both lists.
BlockPlace placeBlock(const QRectF& box, const Wrapped& wrapped, Qt::Alignment align)
{
    BlockPlace place;
    place.top = alignedY(box.y(), box.height(), wrapped.total, align);
    for (const WrappedLine& line : wrapped.lines)
        place.lefts.append(alignedX(box.x(), box.width(), line.width, align));
    return place;
}

QPainterPath blockPath(const Wrapped& wrapped, const BlockPlace& place)
{
    QPainterPath path;
    for (qsizetype i = 0; i < wrapped.lines.size(); ++i) {
        const WrappedLine& line = wrapped.lines[i];
        // The baseline is the block's top, plus the pitches above the line, plus its ascent: top
        // 20, pitch 60 and ascent 45 put the third line at 185. drawBlockLines uses the same sum,
        // and the two must stay equal for a soft shadow to sit under its text.
        path.addText(QPointF(place.lefts[i], place.top + double(i) * wrapped.pitch + line.ascent), wrapped.font, line.text);
    }
    return path;
}

// Sets the font but not the pen, which the caller chooses before each pass. That lets one function
// draw both the shadow and the text.
void drawBlockLines(QPainter& painter, const Wrapped& wrapped, const BlockPlace& place, QPointF shift)
{
    painter.setFont(wrapped.font);
    for (qsizetype i = 0; i < wrapped.lines.size(); ++i) {
        const WrappedLine& line = wrapped.lines[i];
        painter.drawText(QPointF(place.lefts[i], place.top + double(i) * wrapped.pitch + line.ascent) + shift, line.text);
    }
}

// The effect values of one element, with their colours already taken from the fields. An invalid
// bar colour means the bar takes the text colour.
struct Effects {
    double outline = 0;
    QColor outlineColour;
    QColor shadowColour;
    QColor barColour;
};

void drawPlainLine(QPainter& painter, const TitleElement& e, const QString& text, const QFont& font,
                   const QColor& colour, const Effects& fx)
{
    // The plain routes run only for elements without a bar, so the whole rect is the text box.
    const SingleLine fit = fitSingleLine(e.rect, text, font, e.shrink);
    if (fx.outline > 0) {
        // An outline needs the glyphs as a path, and a path takes a baseline position, not
        // alignment flags.
        const LinePlace place = placeSingleLine(e.rect, fit.font, fit.shown, e.align);
        QPainterPath path;
        path.addText(QPointF(place.x, place.baseline), fit.font, fit.shown);
        drawOutlined(painter, path, colour, e.shadow, fx.outline, fx.outlineColour);
        return;
    }
    // Without TextDontClip, glyph parts that reach past the box would be cut off.
    const int flags = int(e.align) | Qt::TextDontClip | Qt::TextSingleLine;
    painter.setFont(fit.font);
    if (e.shadow) {
        painter.setPen(QColor(0, 0, 0, 150));
        painter.drawText(e.rect.translated(3, 3), flags, fit.shown);
    }
    painter.setPen(colour);
    painter.drawText(e.rect, flags, fit.shown);
}

void drawPlainBlock(QPainter& painter, const TitleElement& e, const QString& text, const QFont& font,
                    const QColor& colour, double lineSpacing, const Effects& fx)
{
    const Wrapped wrapped = layoutWrapped(e.rect, text, font, e.shrink, lineSpacing);
    const BlockPlace place = placeBlock(e.rect, wrapped, e.align);
    // Keeps the clip, font and pen set below from reaching whatever the caller paints next.
    painter.save();
    if (fx.outline > 0) {
        // Room for all that is painted outside the box. With an outline of 6 and a shadow, the
        // stroke reaches 6 out and the shadow moves it by another 6, so the clip grows by 16 and 4
        // remain to spare.
        const double grow = fx.outline + 4 + (e.shadow ? fx.outline / 2 + 3 : 0);
        // Text that is still too tall after shrinking is cut here. Intersecting keeps a clip that
        // the caller has already set.
        painter.setClipRect(e.rect.adjusted(-grow, -grow, grow, grow), Qt::IntersectClip);
        drawOutlined(painter, blockPath(wrapped, place), colour, e.shadow, fx.outline, fx.outlineColour);
    } else {
        // The margin of 4 leaves room for the shadow's shift of 3.
        painter.setClipRect(e.rect.adjusted(-4, -4, 4, 4), Qt::IntersectClip);
        if (e.shadow) {
            painter.setPen(QColor(0, 0, 0, 150));
            drawBlockLines(painter, wrapped, place, QPointF(3, 3));
        }
        painter.setPen(colour);
        drawBlockLines(painter, wrapped, place, QPointF());
    }
    painter.restore();
}

void drawEffectLine(QPainter& painter, const TitleElement& e, const QString& text, const QFont& font,
                    const QColor& colour, const Effects& fx)
{
    const QRectF box = textBox(e);
    const SingleLine fit = fitSingleLine(box, text, font, e.shrink);
    // Without text the bar and the shadow are left out too.
    if (fit.shown.isEmpty())
        return;
    const LinePlace place = placeSingleLine(box, fit.font, fit.shown, e.align);
    const auto textPath = [&] {
        QPainterPath path;
        path.addText(QPointF(place.x, place.baseline), fit.font, fit.shown);
        return path;
    };
    QRectF bar;
    const bool hasBar = !e.bar.isEmpty();
    if (hasBar)
        bar = barRectOf(e, place, fit.font.pixelSize());
    if (e.softShadow > 0) {
        const QString key = QStringList{QStringLiteral("line"), fit.shown, fontKey(fit.font), number(place.x),
                                        number(place.baseline), number(hasBar ? bar.left() : 0),
                                        number(hasBar ? bar.height() : 0), number(e.softShadow), number(fx.outline), e.bar}
                                .join(u'|');
        drawSoftShadow(
            painter,
            [&] {
                ShadowShape shape{textPath()};
                if (hasBar) {
                    QPainterPath rect;
                    rect.addRect(bar);
                    shape.append(rect);
                }
                if (fx.outline > 0) {
                    // Works on a copy because the loop appends to `shape`, which would otherwise
                    // grow while it is being walked. Each part, the text and the bar alike, adds
                    // its stroke, so the shadow spreads with the outline.
                    const ShadowShape parts = shape;
                    for (const QPainterPath& part : parts)
                        shape.append(strokeOf(part, 2 * fx.outline));
                }
                return shape;
            },
            key, e.shadowOffset, fx.shadowColour, e.softShadow);
    }
    if (hasBar && (bar.width() > 0 || bar.height() > 0))
        painter.fillRect(bar, fx.barColour.isValid() ? fx.barColour : colour);
    if (fx.outline > 0) {
        // The hard shadow belongs to the plain routes; it stays off here whatever `e.shadow` says.
        drawOutlined(painter, textPath(), colour, false, fx.outline, fx.outlineColour);
    } else {
        painter.setFont(fit.font);
        painter.setPen(colour);
        // QPainter aligns the text itself here, while bar and shadow follow placeSingleLine. The
        // same box, font and alignment must go to both, or they drift apart.
        painter.drawText(box, int(e.align) | Qt::TextDontClip | Qt::TextSingleLine, fit.shown);
    }
}

// Lays the text out in textBox and casts the shadow from the glyphs alone, without the outline's
// stroke. Unlike the one-line route, it paints no bar.
void drawEffectBlock(QPainter& painter, const TitleElement& e, const QString& text, const QFont& font,
                     const QColor& colour, double lineSpacing, const Effects& fx)
{
    const QRectF box = textBox(e);
    const Wrapped wrapped = layoutWrapped(box, text, font, e.shrink, lineSpacing);
    const BlockPlace place = placeBlock(box, wrapped, e.align);
    painter.save();
    // The clip must leave room for the blur, the shadow's offset and the outline together. A soft
    // shadow of 8 moved by (4, -6) with an outline of 2 gives 24 + 4 + 6 + 2 + 4 = 40. Both
    // offsets count on all four sides, which is more than needed but independent of direction.
    const double grow = 3 * e.softShadow + std::abs(e.shadowOffset.x()) + std::abs(e.shadowOffset.y()) + fx.outline + 4;
    painter.setClipRect(box.adjusted(-grow, -grow, grow, grow), Qt::IntersectClip);
    if (e.softShadow > 0) {
        const QString key = QStringList{QStringLiteral("wrap"), wrapped.text, fontKey(wrapped.font), number(box.x()),
                                        number(place.top), number(box.width()), number(wrapped.pitch),
                                        QString::number(int(e.align))}
                                .join(u'|');
        drawSoftShadow(
            painter, [&] { return ShadowShape{blockPath(wrapped, place)}; }, key, e.shadowOffset, fx.shadowColour,
            e.softShadow);
    }
    if (fx.outline > 0) {
        drawOutlined(painter, blockPath(wrapped, place), colour, false, fx.outline, fx.outlineColour);
    } else {
        painter.setPen(colour);
        drawBlockLines(painter, wrapped, place, QPointF());
    }
    painter.restore();
}

} // namespace

// The result points into `fields`, so it holds only while that list lives and is not changed.
const TitleField* findField(const QList<TitleField>& fields, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    for (const TitleField& field : fields) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return &field;
    }
    return nullptr;
}

QString resolveText(const TitleElement& element, const TitleField* field, const QDateTime& now)
{
    // A bound field wins even when its text is empty; the element's own text shows only without a
    // field.
    QString text = field ? field->text : element.text;
    if (titletext::hasClock(text))
        text = titletext::expandClock(text, now);
    // Upper case comes last, so the clock expansion sees the text as it was written and its result
    // is capitalised as well.
    return element.upper ? text.toUpper() : text;
}

QRectF textBox(const TitleElement& element)
{
    QRectF box = element.rect;
    if (element.bar == QLatin1String("start") || element.bar == QLatin1String("end")) {
        // The bar takes at most half of the box, so some width is left for text: a bar and gap of
        // 80 in a box of 100 take 50.
        const double room = std::min(element.barWidth + element.barGap, box.width() / 2);
        box.setWidth(box.width() - room);
        // setWidth takes the room from the right edge, so a bar at the start needs the box moved
        // over. From x 10 and width 200 with a room of 20, "end" leaves 10 to 190 and "start" 30
        // to 210.
        if (element.bar == QLatin1String("start"))
            box.moveLeft(box.left() + room);
    }
    return box;
}

// Shrinks by the ratio of box to text in a single step and leaves any remaining excess to the
// ellipsis. The font needs a pixel size, because the new size is worked out from it.
SingleLine fitSingleLine(const QRectF& box, const QString& text, QFont font, bool shrink)
{
    const int size = font.pixelSize();
    int fitted = size;
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    if (shrink && advance > 0 && advance > box.width()) {
        // At 50 pixels, a text 400 wide in a box of 300 gets int(37.5) = 37. A text 1000 wide
        // would get 15, but the floor of 40 % holds it at 20 and the ellipsis does the rest.
        fitted = std::max(int(box.width() * size / advance), int(size * 0.4));
        fitted = std::max(fitted, 6);
        font.setPixelSize(fitted);
    }
    SingleLine line;
    // Runs after a shrink too, since the floor may have left the text too wide. Without `shrink`
    // this is the only fitting.
    line.shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
    line.font = font;
    line.scale = double(fitted) / std::max(size, 1);
    line.elided = line.shown != text;
    return line;
}

// Expects the font and text that fitSingleLine returned; with the unfitted ones the advance, and
// so the position, would belong to another line.
LinePlace placeSingleLine(const QRectF& box, const QFont& font, const QString& shown, Qt::Alignment align)
{
    const QFontMetricsF metrics(font);
    LinePlace place;
    place.advance = metrics.horizontalAdvance(shown);
    place.x = alignedX(box.x(), box.width(), place.advance, align);
    if (align & Qt::AlignTop)
        place.baseline = box.y() + metrics.ascent();
    else if (align & Qt::AlignBottom)
        place.baseline = box.y() + box.height() - metrics.descent();
    else
        place.baseline = box.y() + (box.height() - metrics.height()) / 2 + metrics.ascent();
    return place;
}

Wrapped layoutWrapped(const QRectF& box, const QString& text, QFont font, bool shrink, double lineSpacing)
{
    Wrapped result;
    result.text = text;
    // QTextLayout breaks lines at U+2028 but not at a newline. One character replaces one, so
    // `start` and `length` fit the original text as well.
    result.text.replace(u'\n', kLineSeparator);
    const int first = font.pixelSize();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (int layouts = 1;; ++layouts) {
        QTextLayout layout(result.text, font);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        result.lines.clear();
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Setting the width is what breaks the line; its start, length and metrics may be read
            // only afterwards.
            line.setLineWidth(box.width());
            WrappedLine wrapped;
            wrapped.start = line.textStart();
            wrapped.length = line.textLength();
            // Only the drawn text loses its trailing blanks; `start` and `length` still cover
            // them.
            wrapped.text = trimmedEnd(result.text.mid(wrapped.start, wrapped.length));
            wrapped.width = line.naturalTextWidth();
            wrapped.ascent = line.ascent();
            result.lines.append(wrapped);
        }
        layout.endLayout();
        // The pitch comes from the font and not from each line, so the lines stay evenly spaced
        // whichever glyphs they hold.
        result.pitch = lineSpacing * QFontMetricsF(font).height();
        result.total = result.pitch * double(result.lines.size());
        // Half a pixel of excess passes as rounding. The size stops falling at 8 pixels or after
        // the twelfth layout: from 60 it runs 54, 48, 43, 38, 34, 30, 27, 24, 21, 18 and ends at
        // 16, even if the text is still too tall.
        if (!shrink || result.total <= box.height() + 0.5 || font.pixelSize() < 9 || layouts == 12)
            break;
        font.setPixelSize(std::max(int(font.pixelSize() * 0.9), 8));
    }
    result.font = font;
    result.scale = double(font.pixelSize()) / std::max(first, 1);
    // Set with `shrink` off as well, when the first layout is already too tall.
    result.overflow = result.total > box.height() + 0.5;
    return result;
}

// The element gives only the family and the slant; size and weight are set here. A rect of 500 by
// 200 starts at 40 pixels, with a margin of 30 on each side and so 440 for the text.
PlaceholderFit fitPlaceholder(const TitleElement& element)
{
    QFont font = fontOf(element, nullptr);
    const int first = std::max(int(element.rect.height() * 0.2), 10);
    font.setPixelSize(first);
    font.setWeight(QFont::DemiBold);
    const double margin = element.rect.width() * 0.06;
    const QRectF box = element.rect.adjusted(margin, 0, -margin, 0);
    PlaceholderFit fit;
    for (int tries = 1;; ++tries) {
        const QRectF bounds = QFontMetricsF(font).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, element.placeholder);
        // Width is checked as well as height, because wrapping at words cannot break a single long
        // word. The value left after the loop belongs to the size that is returned.
        fit.overflow = bounds.width() > box.width() + 0.5 || bounds.height() > element.rect.height() + 0.5;
        if (!fit.overflow || font.pixelSize() < 9 || tries == 12)
            break;
        font.setPixelSize(std::max(int(font.pixelSize() * 0.9), 8));
    }
    fit.font = font;
    fit.scale = double(font.pixelSize()) / first;
    return fit;
}

QString fontKey(const QFont& font)
{
    return font.key() + QLatin1Char('|') + QString::number(font.pixelSize());
}

void drawOutlined(QPainter& painter, const QPainterPath& path, const QColor& textColour, bool hardShadow,
                  double outlineWidth, const QColor& outlineColour)
{
    // Doubled because the inner half of the stroke lies under the text.
    const QPainterPath stroke = strokeOf(path, 2 * outlineWidth);
    if (hardShadow) {
        const double d = outlineWidth / 2 + 3;
        // Stroke and path go through one fill because the shadow is translucent; filled one by
        // one, their overlap would turn darker.
        fillUnion(painter, stroke.translated(d, d), path.translated(d, d), QColor(0, 0, 0, 150));
    }
    fillUnion(painter, stroke, path, outlineColour);
    // Comes last to cover the inner half of the stroke. A translucent text colour lets the outline
    // colour show through.
    painter.fillPath(path, textColour);
}

// Resolves text, colours and font once and then picks the route. Whether the field is visible is
// left to the caller. The render hints stay set on the painter afterwards.
void drawTextElement(QPainter& painter, const TitleElement& element, const TitleField* field,
                     const QList<TitleField>& fields, const QDateTime& now)
{
    const QString text = resolveText(element, field, now);
    const QColor colour = colourOf(field, element.color);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Effects fx;
    fx.outline = element.outline;
    fx.outlineColour = colourOf(findField(fields, element.outlineField), element.outlineColor);
    fx.shadowColour = colourOf(findField(fields, element.shadowField), element.shadowColor);
    fx.barColour = colourOf(findField(fields, element.barField), element.barColor);
    const QFont font = fontOf(element, field);
    const double lineSpacing = field ? field->lineSpacing : 1.0;
    // A line break in the text forces the block route even when the element does not wrap. fitText
    // and contentBounds make the same test, and the three must stay alike.
    const bool wrapped = element.wrap || text.contains(u'\n');
    // Outline and hard shadow do not count as effects, because the plain routes draw them.
    const bool effects = element.softShadow > 0 || !element.bar.isEmpty();
    // A plain text fades through its colour rather than the painter's
    // opacity: below an opacity of 1 the raster engine leaves its glyph fast
    // path, and its slow path hands every glyph to a thread pool.
    if (!effects && fx.outline <= 0 && !element.shadow && painter.opacity() < 1) {
        QColor faded = colour;
        // The two factors multiply: a colour alpha of 0.8 at an opacity of 0.5 gives 0.4. The
        // painter's opacity then has to be 1 while drawing, or the fade would apply twice, and it
        // is put back afterwards.
        faded.setAlphaF(float(faded.alphaF() * painter.opacity()));
        const double opacity = painter.opacity();
        painter.setOpacity(1);
        if (wrapped)
            drawPlainBlock(painter, element, text, font, faded, lineSpacing, fx);
        else
            drawPlainLine(painter, element, text, font, faded, fx);
        painter.setOpacity(opacity);
        return;
    }
    if (!effects && !wrapped)
        drawPlainLine(painter, element, text, font, colour, fx);
    else if (!effects)
        drawPlainBlock(painter, element, text, font, colour, lineSpacing, fx);
    else if (!wrapped)
        drawEffectLine(painter, element, text, font, colour, fx);
    else
        drawEffectBlock(painter, element, text, font, colour, lineSpacing, fx);
}

// The field overrides the element value by value: an empty family, or a size or weight of 0 or
// less, counts as not set and leaves the element's value in force.
QFont fontOf(const TitleElement& element, const TitleField* field)
{
    QFont font;
    const QString family = field && !field->fontFamily.isEmpty() ? field->fontFamily : element.font;
    if (family.isEmpty())
        font.setFamilies(fonts::uiFamilies());
    else
        font.setFamilies({family});
    font.setStyleHint(QFont::AnyStyle);
    // Unhinted advances grow nearly in proportion to the size, which the single shrink step of
    // fitSingleLine relies on.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(std::max(field && field->fontSize > 0 ? field->fontSize : element.size, 4));
    font.setWeight(QFont::Weight(std::clamp(field && field->fontWeight > 0 ? field->fontWeight : element.weight, 100, 900)));
    // Either side can turn italic on, so a field cannot turn off the element's italic.
    font.setItalic(element.italic || (field && field->italic));
    // Here the field decides alone: the element's strike-out counts only when no field is bound.
    if (field) {
        font.setUnderline(field->underline);
        font.setStrikeOut(field->strikeout);
    } else {
        font.setStrikeOut(element.strike);
    }
    return font;
}

// Measures `text` as given, without expanding clocks or changing case, so the caller passes
// resolved text. Values that do not apply to the route taken keep their defaults.
TextFit fitText(const TitleElement& element, const TitleField* field, const QString& text)
{
    TextFit fit;
    if (element.type == TitleElementType::Image) {
        // fitPlaceholder reads the text from the element, so a copy carries the text to be
        // measured.
        TitleElement copy = element;
        copy.placeholder = text;
        const PlaceholderFit placeholder = fitPlaceholder(copy);
        fit.scale = placeholder.scale;
        fit.overflow = placeholder.overflow;
        return fit;
    }
    const QFont font = fontOf(element, field);
    const QRectF box = textBox(element);
    if (!element.wrap && !text.contains(u'\n')) {
        const SingleLine line = fitSingleLine(box, text, font, element.shrink);
        fit.scale = line.scale;
        fit.elided = line.elided;
        return fit;
    }
    const Wrapped wrapped = layoutWrapped(box, text, font, element.shrink, field ? field->lineSpacing : 1.0);
    fit.scale = wrapped.scale;
    fit.overflow = wrapped.overflow;
    fit.lines = int(wrapped.lines.size());
    return fit;
}

// Unites what the visible elements cover: the laid-out text for text elements, the whole rect for
// others. Outlines and shadows do not count. The result is a null rect when nothing is left to
// show.
QRectF contentBounds(const TitleTemplate& tpl, const TitleData& data, const QDateTime& now)
{
    QRectF bounds;
    for (const TitleElement& e : tpl.elements) {
        const TitleField* field = findField(data.fields, e.field);
        if (field && !field->visible)
            continue;
        QRectF box = e.rect;
        if (e.type == TitleElementType::Text) {
            const QString text = resolveText(e, field, now);
            if (text.trimmed().isEmpty())
                continue;
            const QFont font = fontOf(e, field);
            const QRectF area = textBox(e);
            if (e.wrap || text.contains(u'\n')) {
                const Wrapped wrapped = layoutWrapped(area, text, font, e.shrink, field ? field->lineSpacing : 1.0);
                double widest = 0;
                for (const WrappedLine& line : wrapped.lines)
                    widest = std::max(widest, line.width);
                // Text too tall for its box counts only up to the box height, near where the
                // drawing clips it.
                const double height = std::min(wrapped.total, area.height());
                box = QRectF(alignedX(area.x(), area.width(), widest, e.align),
                             alignedY(area.y(), area.height(), height, e.align), widest, height);
            } else {
                const SingleLine line = fitSingleLine(area, text, font, e.shrink);
                const LinePlace place = placeSingleLine(area, line.font, line.shown, e.align);
                const QRectF tight = QFontMetricsF(line.font).tightBoundingRect(line.shown);
                // A glyph reaching left of its origin widens the box; a gap there does not narrow
                // it. With an advance of 115, ink from -2 and 120 wide gives a width of 118 + 2 =
                // 120, while ink from 3 and 110 wide gives 115.
                const double left = std::min(tight.x(), 0.0);
                box = QRectF(place.x + left, place.baseline + tight.y(),
                             std::max(place.advance, tight.x() + tight.width()) - left, tight.height());
                if (!e.bar.isEmpty())
                    box = box.united(barRectOf(e, place, line.font.pixelSize()));
            }
        }
        if (box.width() <= 0 || box.height() <= 0)
            continue;
        bounds = bounds.isNull() ? box : bounds.united(box);
    }
    return bounds;
}

} // namespace tolv::titlerender
