/*
 * Bakes the movable pieces of the ticker band: section tags, line texts, weather cities, the
 * scroll strip and the clock. Three small functions give the place and size of a tag and the start
 * of the text after it for each bar style, and paintTickerTag paints into that space, so flipping
 * and scrolling lines share one look. The make methods measure their text, choose a rectangle in
 * the settled band and hand gfx::bake a function that paints it. They add no slide or scroll,
 * which is left to the drawing side. The text column ends at the weather, so measureWeatherLeft
 * has to run before the band is measured and lines are fitted.
 */
#include "news/bars/tickerlayers.h"

#include "news/backdrops/gfx.h"
#include "news/bars/barcolours.h"
#include "news/bars/newsbarrenderer.h"
#include "news/bars/tickeritems.h"
#include "news/bars/weather.h"
#include "news/core/newsgrid.h"
#include "news/core/newslook.h"
#include "news/core/text/newstext.h"
#include "news/core/text/textfit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tolv::news {

namespace {

// The line text: 27 px, weight 500, down to 24 px when it does not fit.
constexpr int kLineSize = 27;
constexpr int kLineWeight = 500;
constexpr int kLineMinSize = 24;
// Space after every line of the scroll strip.
constexpr double kStripGap = 72.0;
// The weather line: 26 px, weight 600, ending at x = 1824.
constexpr int kWeatherSize = 26;
constexpr int kWeatherWeight = 600;
// Also the starting edge in measureWeatherLeft, and so the result when there is no city.
constexpr double kWeatherRight = 1824.0;

// Leaves the painter without a pen and with this brush, as fillRounded does too; the previous ones
// are not restored.
void fillPolygon(QPainter& painter, std::initializer_list<QPointF> points, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF(points), Qt::OddEvenFill);
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QBrush& brush)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(rect, radius, radius);
}

// The cloud of the weather icons, shifted down by d.
QPainterPath cloud(double cx, double cy, double s, double d)
{
    // The three shapes are joined into one outline, because the icon is stroked and not filled:
    // drawn one by one, their edges would cross inside the cloud.
    QPainterPath left;
    left.addEllipse(QPointF(cx - 0.16 * s, cy + d), 0.2 * s, 0.18 * s);
    QPainterPath right;
    right.addEllipse(QPointF(cx + 0.1 * s, cy - 0.08 * s + d), 0.26 * s, 0.24 * s);
    QPainterPath base;
    base.addRoundedRect(QRectF(cx - 0.38 * s, cy + d, 0.76 * s, 0.2 * s), 0.1 * s, 0.1 * s);
    return left.united(right).united(base).simplified();
}

// Most measures are shares of the size s: the sun's radius 5.2 is 0.2 of 26, and its rays run from
// 8.32 to 11.96 from the centre. The painter's pen and brush are put back at the end.
void paintWeatherIcon(QPainter& painter, WeatherIcon icon, double cx, double cy, const QColor& ink)
{
    constexpr double s = 26.0;
    painter.save();
    QPen pen(ink, 2.34, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case WeatherIcon::Sun:
        painter.drawEllipse(QRectF(cx - 5.2, cy - 5.2, 10.4, 10.4));
        for (int k = 0; k < 8; ++k) {
            const double a = k * std::numbers::pi / 4.0;
            const QPointF dir(std::cos(a), std::sin(a));
            painter.drawLine(QPointF(cx, cy) + dir * 0.32 * s, QPointF(cx, cy) + dir * 0.46 * s);
        }
        break;
    case WeatherIcon::Cloud:
        painter.drawPath(cloud(cx, cy, s, 0.0));
        break;
    case WeatherIcon::Rain:
        // Lifted by 3.12, which is 0.12 of the size, to make room for the drops below.
        painter.drawPath(cloud(cx, cy, s, -3.12));
        for (const double k : {-0.2, 0.0, 0.2})
            painter.drawLine(QPointF(cx + k * s, cy + 0.22 * s), QPointF(cx + k * s - 0.06 * s, cy + 0.42 * s));
        break;
    case WeatherIcon::Snow:
        painter.drawPath(cloud(cx, cy, s, -3.12));
        // Set after the cloud is drawn, so that the flakes are filled and the cloud stays an
        // outline.
        painter.setBrush(ink);
        for (const double k : {-0.2, 0.0, 0.2})
            painter.drawEllipse(QPointF(cx + k * s, cy + 0.34 * s), 0.04 * s, 0.04 * s);
        break;
    default:
        break; // an unknown icon: the text alone
    }
    painter.restore();
}

} // namespace

// The left edge of the tag for a line that flips. In the strip a tag stands wherever the lines
// before it end.
double tickerTagX(BarStyle style)
{
    switch (style) {
    case BarStyle::Slant:
        return 224.0;
    case BarStyle::Block:
        return 230.0;
    case BarStyle::Ribbon:
        return 248.0;
    case BarStyle::Wedge:
        return 250.0;
    case BarStyle::Flag:
        return 244.0;
    default:
        return 232.0;
    }
}

// The space of a tag from its left edge x. Block and Flag fill the height of the band; the others
// are centred on cy. Kicker, Band and Underline grow with the text, and their extra 13, 20 and 0
// are the insets at which paintTickerTag starts the text. The remaining styles have a fixed width,
// and a long tag is narrowed to fit.
QRectF tickerChipRect(BarStyle style, double x, double tagAdvance, const QRectF& band, double cy)
{
    const double y0 = cy - 15.0;
    switch (style) {
    case BarStyle::Slant:
    case BarStyle::Wedge:
        return QRectF(x, y0, 100.0, 30.0);
    case BarStyle::Kicker:
        return QRectF(x, y0, tagAdvance + 13.0, 30.0);
    case BarStyle::Block:
        return QRectF(x, band.y(), 104.0, band.height());
    case BarStyle::Pill:
        return QRectF(x, cy - 16.0, 92.0, 32.0);
    case BarStyle::Band:
        return QRectF(x, y0, tagAdvance + 20.0, 30.0);
    case BarStyle::Ribbon:
        return QRectF(x, y0, 98.0, 30.0);
    case BarStyle::Underline:
        return QRectF(x, y0, tagAdvance, 30.0);
    case BarStyle::Frame:
        return QRectF(x, y0, 92.0, 30.0);
    case BarStyle::Flag:
        return QRectF(x, band.y(), 124.0, band.height());
    default:
        return QRectF(x, y0, 88.0, 30.0);
    }
}

// The way from the left edge of a tag to the line text. Fixed chips leave 16 after their width,
// such as 104 after the default 88; Kicker leaves 22, Band and Underline 24. A width changed in
// tickerChipRect has to change here too, or the gap is lost.
double tickerTextOffset(BarStyle style, double tagAdvance)
{
    switch (style) {
    case BarStyle::Slant:
    case BarStyle::Wedge:
        return 116.0;
    case BarStyle::Kicker:
        return tagAdvance + 35.0;
    case BarStyle::Block:
        return 120.0;
    case BarStyle::Pill:
    case BarStyle::Frame:
        return 108.0;
    case BarStyle::Band:
        return tagAdvance + 44.0;
    case BarStyle::Ribbon:
        return 114.0;
    case BarStyle::Underline:
        return tagAdvance + 24.0;
    case BarStyle::Flag:
        return 140.0;
    default:
        return 104.0;
    }
}

// Paints the shape of the style, then the tag. Kicker, Band and Underline write their text
// left-aligned and return; every other style only sets limit, textX and perhaps textInk, and
// shares the centred text at the end.
void paintTickerTag(QPainter& painter, BarStyle style, const QRectF& chip, const QString& tag,
                    const BarPalette& palette, const Theme& theme, bool breaking, const TextMeasurer& measurer,
                    double cy)
{
    const QColor white(Qt::white);
    const QColor fill = breaking ? theme.live : palette.tickerChipFill;
    const QColor ink = breaking ? white : palette.tickerChipText;
    const double advance = measurer.advance(tag, kTickerTagSize, kTickerTagWeight, 0.0);
    // Kept at 1 or more, as the last line divides by it and a tag may measure 0.
    const double d = std::max(advance, 1.0);
    // The mark lies on the band and the strip on the chip, so each accent is matched to the fill
    // beneath it.
    const QColor mark = breaking ? theme.live : withContrast(palette.accent, palette.tickerFill, 3.0);
    const QColor strip = breaking ? gfx::mix(fill, white, 0.3) : withContrast(palette.accent, fill, 3.0);
    const double x = chip.x();
    const double y = chip.y();
    const double w = chip.width();
    const double h = chip.height();
    double limit = 80.0;
    double textX = chip.center().x();
    QColor textInk = ink;
    // In the band's text colour, since these styles have no fill behind the word, and at full
    // width, since their space grows with it.
    const auto leftText = [&](double at) {
        drawText(painter, tag, QPointF(at, cy + 7.0), kTickerTagSize, kTickerTagWeight, palette.tickerText, 0.0, 1.0,
                 Qt::AlignLeft);
    };
    // Callers pass an inset of half the pen width, 0.8 for 1.6 and 0.75 for 1.5, which keeps the
    // whole stroke inside the chip.
    const auto outline = [&](double alpha, double width, double inset, double radius) {
        painter.setPen(
            QPen(gfx::withAlpha(palette.tickerText, alpha), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        const QRectF r = chip.adjusted(inset, inset, -inset, -inset);
        if (radius > 0.0)
            painter.drawRoundedRect(r, radius, radius);
        else
            painter.drawRect(r);
        painter.setPen(Qt::NoPen);
    };
    switch (style) {
    case BarStyle::Slant:
        fillPolygon(painter, {{x + 8, y}, {x + w, y}, {x + w - 8, y + h}, {x, y + h}}, fill);
        limit = 76.0;
        break;
    case BarStyle::Kicker:
        painter.fillRect(QRectF(x, cy - 13.0, 5.0, 26.0), mark);
        leftText(x + 13.0);
        return;
    case BarStyle::Gradient: {
        QLinearGradient gradient(chip.topLeft(), chip.bottomLeft());
        gradient.setColorAt(0.0, gfx::mix(fill, white, 0.14));
        gradient.setColorAt(1.0, gfx::mix(fill, QColor(Qt::black), 0.1));
        fillRounded(painter, chip, 15.0, gradient);
        limit = 76.0;
        break;
    }
    case BarStyle::Rule:
        if (breaking) {
            fillRounded(painter, chip, 3.0, fill);
        } else {
            outline(0.62, 1.6, 0.8, 3.0);
            // Nothing is filled under the word here, so it takes the band's text colour in place
            // of the chip's.
            textInk = palette.tickerText;
        }
        limit = 78.0;
        break;
    case BarStyle::Block:
        painter.fillRect(chip, fill);
        limit = 88.0;
        break;
    case BarStyle::Pill:
        fillRounded(painter, chip, 16.0, fill);
        limit = 78.0;
        break;
    case BarStyle::Band:
        painter.fillRect(QRectF(x, cy - 6.0, 12.0, 12.0), mark);
        leftText(x + 20.0);
        return;
    case BarStyle::Ribbon:
        fillPolygon(painter, {{x, y}, {x + w - 10, y}, {x + w, cy}, {x + w - 10, y + h}, {x, y + h}}, fill);
        limit = 78.0;
        // The point takes the last 10 of 98, and 44 is the middle of the 88 before it.
        textX = x + 44.0;
        break;
    case BarStyle::Split:
        painter.fillRect(chip, fill);
        painter.fillRect(QRectF(x + w - 8.0, y, 8.0, h), gfx::mix(fill, QColor(Qt::black), 0.28));
        limit = 72.0;
        // Centred in the part left of the 8 wide stripe: 40 for a chip of 88.
        textX = x + w / 2.0 - 4.0;
        break;
    case BarStyle::Underline:
        leftText(x);
        painter.fillRect(QRectF(x, cy + 12.0, advance, 3.0), mark);
        return;
    case BarStyle::TwoDeck:
        painter.fillRect(chip, fill);
        painter.fillRect(QRectF(x, y, w, 4.0), strip);
        break;
    case BarStyle::Frame:
        if (breaking) {
            painter.fillRect(chip, fill);
        } else {
            outline(0.55, 1.5, 0.75, 0.0);
            // The corners lie on the bare band, so the accent is matched to the band's fill and
            // not to the chip's.
            const QColor corner = withContrast(palette.accent, palette.tickerFill, 3.0);
            painter.fillRect(QRectF(x, y, 12.0, 3.0), corner);
            painter.fillRect(QRectF(x, y, 3.0, 12.0), corner);
            painter.fillRect(QRectF(x + w - 12.0, y + h - 3.0, 12.0, 3.0), corner);
            painter.fillRect(QRectF(x + w - 3.0, y + h - 12.0, 3.0, 12.0), corner);
            textInk = palette.tickerText;
        }
        limit = 78.0;
        break;
    case BarStyle::Wedge:
        fillPolygon(painter, {{x, y}, {x + w - 12, y}, {x + w, y + h}, {x + 12, y + h}}, fill);
        limit = 74.0;
        break;
    case BarStyle::Flag:
        fillPolygon(painter, {{x, y}, {x + w, y}, {x + w - 14, cy}, {x + w, y + h}, {x, y + h}}, fill);
        limit = 88.0;
        // Left of the true middle at 62, away from the notch cut into the right edge.
        textX = x + 54.0;
        break;
    case BarStyle::Column:
        painter.fillRect(chip, fill);
        painter.fillRect(QRectF(x, y, 6.0, h), strip);
        limit = 74.0;
        // Centred in the part right of the 6 wide strip: 47 for a chip of 88.
        textX = x + w / 2.0 + 3.0;
        break;
    case BarStyle::Edge:
        fillRounded(painter, chip, 4.0, gfx::withAlpha(fill, 0.92));
        painter.fillRect(QRectF(x + 4.0, y + h - 2.0, w - 8.0, 2.0), breaking ? white : palette.accent);
        break;
    default:
        fillRounded(painter, chip, 4.0, fill);
        break;
    }
    // Long tags are narrowed and short ones never widened: with a limit of 80, an advance of 100
    // gives 0.8 and one of 60 gives 1.
    drawText(painter, tag, QPointF(textX, cy + 7.0), kTickerTagSize, kTickerTagWeight, textInk, 0.0,
             std::min(limit / d, 1.0), Qt::AlignHCenter);
}

// A negative line means the breaking word and must not be used as an index. A line without a
// section gives an empty layer, which drawFlip passes on like any other.
gfx::Layer NewsBarRenderer::makeTickerTag(int line, const Compose& frame, const Band& geometry)
{
    const bool breaking = line < 0;
    const QString tag = breaking ? breakingWord(language_) : lines_.at(line).section;
    if (tag.isEmpty())
        return gfx::Layer();
    const double advance = measurer_.advance(tag, kTickerTagSize, kTickerTagWeight, 0.0);
    // The chip and the painting below must use the same style. A plain bar takes Classic for both,
    // at 232 with the default width of 88.
    const QRectF chip = frame.styled
        ? tickerChipRect(frame.style, tickerTagX(frame.style), advance, geometry.settled, geometry.cy)
        : tickerChipRect(BarStyle::Classic, 232.0, advance, geometry.settled, geometry.cy);
    const BarStyle style = frame.styled ? frame.style : BarStyle::Classic;
    // The painting function holds the local values by reference, so it can be used only while this
    // call is running.
    return gfx::bake(
        transform_, chip,
        [&](QPainter& painter) {
            paintTickerTag(painter, style, chip, tag, palette_, theme_, breaking, measurer_, geometry.cy);
        },
        2);
}

// Bakes one line behind its tag, or from the left edge of the text when it has none, and notes
// whether it fitted.
gfx::Layer NewsBarRenderer::makeTickerText(int line, const Compose& frame, const Band& geometry)
{
    const ResolvedTickerLine& entry = lines_.at(line);
    const QString text = lineText(line);
    const bool breaking = settings_->breaking;
    double c = geometry.textLeft;
    if (breaking || !entry.section.isEmpty()) {
        if (frame.styled) {
            const QString tag = breaking ? breakingWord(language_) : entry.section;
            const double w = measurer_.advance(tag, kTickerTagSize, kTickerTagWeight, 0.0);
            // For a Kicker tag 60 wide this is 232 + 95 = 327. The plain 336 below is built the
            // same way, 232 + 104.
            c = tickerTagX(frame.style) + tickerTextOffset(frame.style, w);
        } else {
            c = 336.0;
        }
    }
    TypeStyle type;
    type.size = kLineSize;
    type.weight = kLineWeight;
    type.tracking = 0.0;
    type.lineHeight = 0;
    type.minSize = kLineMinSize;
    // The room up to the weather gap, 1464 for a text from 336 to 1800. At least 60 is offered,
    // even if the weather column reaches far to the left.
    const FitResult fitted = fit(text, FitSpec::singleLine(std::max(geometry.textRight - c, 60.0), type), measurer_);
    // Kept under the key of the layer, where drawFlip looks it up. It is written only on baking,
    // so it must not be cleared while the cached layer lives on.
    overflow_.insert(kTickerTextKey + line, fitted.overflow);
    // The drawn width plus 8 to spare; the minimum of 10 gives an empty text a real rectangle.
    const QRectF rect(c, geometry.settled.y(), std::max(fitted.widest() * fitted.scale + 8.0, 10.0),
                      geometry.settled.height());
    const QColor ink = palette_.tickerText;
    return gfx::bake(
        transform_, rect,
        [&](QPainter& painter) {
            drawText(painter, text, QPointF(c, geometry.cy + 10.0), fitted.size, kLineWeight, ink, 0.0, fitted.scale,
                     Qt::AlignLeft);
        },
        2);
}

// Built from the right edge, so cities of any length end at 1824. The 36 before the text holds the
// icon: its centre is 21 from the text, which leaves 8 between them at an icon size of 26. A text
// 200 wide starts its layer at 1588.
gfx::Layer NewsBarRenderer::makeWeatherCity(int city, const Band& geometry) const
{
    const WeatherCity& entry = weather_.at(city);
    const QString text = weatherLine(entry, language_);
    const double a = measurer_.advance(text, kWeatherSize, kWeatherWeight, 0.0);
    const QRectF rect(kWeatherRight - a - 36.0, geometry.settled.y(), a + 36.0, geometry.settled.height());
    const QColor ink = palette_.tickerText;
    return gfx::bake(
        transform_, rect,
        [&](QPainter& painter) {
            paintWeatherIcon(painter, entry.icon, kWeatherRight - a - 21.0, geometry.cy, ink);
            drawText(painter, text, QPointF(kWeatherRight, geometry.cy + 9.0), kWeatherSize, kWeatherWeight, ink, 0.0,
                     1.0, Qt::AlignRight);
        },
        2);
}

// Takes the longest city of all, so the end of the ticker text does not jump when the weather
// turns a page: widths of 200 and 260 give 1588 and 1528, and 1528 counts. The 36 is the icon
// space of makeWeatherCity and has to stay equal to it.
double NewsBarRenderer::measureWeatherLeft()
{
    // A negative value means not yet measured. New cities or another language show up in the
    // result only after it has been made negative again.
    if (weatherLeft_ < 0.0) {
        weatherLeft_ = kWeatherRight;
        for (const WeatherCity& city : weather_) {
            const double a = measurer_.advance(weatherLine(city, language_), kWeatherSize, kWeatherWeight, 0.0);
            weatherLeft_ = std::min(weatherLeft_, kWeatherRight - a - 36.0);
        }
    }
    return weatherLeft_;
}

// Goes over the lines twice, first to measure the full width and then to paint. Both passes must
// step by the same amounts, or the last lines run past the baked rectangle. Unlike a flipping
// line, the text is not fitted and keeps its full size.
gfx::Layer NewsBarRenderer::makeTickerStrip(const Compose& frame, const Band& geometry) const
{
    struct Item {
        QString tag;
        double tagAdvance = 0.0; // f
        QString text;
        double advance = 0.0; // e
    };
    QList<Item> items;
    items.reserve(lines_.size());
    double x = 0.0;
    for (int k = 0; k < int(lines_.size()); ++k) {
        Item item{lines_.at(k).section, 0.0, lineText(k), 0.0};
        double c = 0.0;
        if (!item.tag.isEmpty()) {
            item.tagAdvance = measurer_.advance(item.tag, kTickerTagSize, kTickerTagWeight, 0.0);
            c = frame.styled ? tickerTextOffset(frame.style, item.tagAdvance) : 104.0;
        }
        item.advance = measurer_.advance(item.text, kLineSize, kLineWeight, 0.0);
        // A line of 500 without a tag takes 572, and a plain one of 300 with a tag takes 104 + 300
        // + 72 = 476, together 1048. The gap after the last line parts it from the first when the
        // strip repeats.
        x += c + item.advance + kStripGap;
        items.append(item);
    }
    // Starts at 0 and not at the text edge, as drawScroll finds the place on the screen itself.
    const QRectF rect(0.0, geometry.settled.y(), std::max(x, 10.0), geometry.settled.height());
    const double cy = geometry.cy;
    return gfx::bake(
        transform_, rect,
        [&](QPainter& painter) {
            double a = 0.0;
            for (const Item& item : items) {
                if (!item.tag.isEmpty()) {
                    if (frame.styled) {
                        const QRectF chip = tickerChipRect(frame.style, a, item.tagAdvance, geometry.settled, cy);
                        // Never as breaking, because drawTickerBand sends breaking news to
                        // drawFlip.
                        paintTickerTag(painter, frame.style, chip, item.tag, palette_, theme_, false, measurer_, cy);
                        a += tickerTextOffset(frame.style, item.tagAdvance);
                    } else {
                        fillRounded(painter, QRectF(a, cy - 15.0, 88.0, 30.0), 4.0, palette_.tickerChipFill);
                        drawText(painter, item.tag, QPointF(a + 44.0, cy + 7.0), kTickerTagSize, kTickerTagWeight,
                                 palette_.tickerChipText, 0.0, 1.0, Qt::AlignHCenter);
                        // The same 104 as in the measuring pass.
                        a += 104.0;
                    }
                }
                drawText(painter, item.text, QPointF(a, cy + 10.0), kLineSize, kLineWeight, palette_.tickerText, 0.0,
                         1.0, Qt::AlignLeft);
                a += item.advance + kStripGap;
            }
        },
        0);
}

// Bakes the text held in clockText_, which the caller has to set first.
gfx::Layer NewsBarRenderer::makeClock(double cx, double maxWidth, const Band& geometry) const
{
    // A text 145 wide with 116 allowed is narrowed to 0.8; a shorter one keeps its width. The
    // inner minimum of 1 avoids dividing by zero for an empty text.
    const double squeeze = std::min(maxWidth / std::max(measurer_.advance(clockText_, 30, 800, 0.0), 1.0), 1.0);
    // 120 wide around the centre, enough for the widest text any style allows, 116.
    const QRectF rect(cx - 60.0, geometry.settled.y(), 120.0, geometry.settled.height());
    const QString text = clockText_;
    const QColor ink = palette_.clockText;
    return gfx::bake(
        transform_, rect,
        [&](QPainter& painter) {
            drawText(painter, text, QPointF(cx, geometry.cy + 11.0), 30, 800, ink, 0.0, squeeze, Qt::AlignHCenter);
        },
        2);
}

} // namespace tolv::news
