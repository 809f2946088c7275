// The bars and timeline data cards: poll bars scaled to the largest value,
// and dated steps along a line, vertical on a narrow frame and horizontal
// otherwise. Both shrink their type in fixed steps until the rows fit.

#include "news/core/text/textfit.h"
#include "news/core/text/textmeasure.h"
#include "news/quotes/quotecards.h"
#include "news/quotes/quotedataparts.h"
#include "news/quotes/quotemodel.h"

#include <algorithm>
#include <cmath>

namespace tolv::news::quotelayout {

// Lays out two kinds of data card, value bars and dated steps, as shapes and text runs added to
// the shared layout. Both card methods open the card with openContent, take their rows from
// shownItems, place them in the band between the top and bottom they get back, and hand the page
// to closeCard. The bars get their row height by direct division, while the timeline lowers one
// size factor until its content fits. Shapes and runs carry the index of their item in the shown
// list, or -1 for the line that joins the steps.
QString barValueText(const QuoteItem& item)
{
    const QString value = item.value.trimmed();
    if (value.isEmpty())
        return value;
    // A unit already typed at the end of the value is not doubled: "42" and "42명" with unit "명"
    // both give "42명".
    const QString unit = item.unit.trimmed();
    if (!unit.isEmpty())
        return value.endsWith(unit) ? value : value + unit;
    // Without a unit a plain number counts as a percentage, so "42" becomes "42%". Text that
    // quoteItemNumber rejects stays as typed.
    double number = 0.0;
    if (value.endsWith(QLatin1Char('%')) || !quoteItemNumber(value, &number))
        return value;
    return value + QLatin1Char('%');
}

void Builder::bars(const Frame& f)
{
    const auto [s, m, L, R, W, T, B] = Edges(*this, f);
    const auto [top, bottom] = openContent(*this, f, false, QString(), QStringLiteral("출처"), settings.note);
    layout->slowItems = true;
    const double avail = bottom - top;
    const QList<QuoteItem> items = shownItems();

    // Bars are scaled against the largest positive value, not against 100. Values that are not
    // numbers, or are zero or less, have no part in it.
    double scaleMax = 0.0;
    for (const QuoteItem& item : items) {
        double v = 0.0;
        if (quoteItemNumber(item.value, &v) && v > 0.0)
            scaleMax = std::max(scaleMax, v);
    }
    // Keeps the later division by scaleMax valid when no item has a positive value; each bar then
    // has a fill of 0.
    if (scaleMax <= 0.0)
        scaleMax = 1.0;

    // Compact rows put the label above the bar, so they are allowed more height than rows with a
    // label column.
    const bool compact = f.narrow || W < 900.0 * s;
    const double rowMax = std::round(s * (compact ? 150.0 : 118.0));
    const int n = std::max(int(items.size()), 1);
    // Rows share the height evenly up to rowMax, and the type follows. With s = 1, a wide card,
    // 400 of height and 5 items, pitch is 80, k is 80 / 118 = 0.68, and the sizes are 22 and 26.
    // Below 0.55 the type stops shrinking while pitch goes on falling.
    const double pitch = std::min(rowMax, avail / n);
    const double k = std::clamp(pitch / rowMax, 0.55, 1.0);
    const int labelSize = rpx(32.0 * s * k, 15, 1000);
    const int valueSize = rpx(38.0 * s * k, 16, 1000);

    // Measured at the final sizes and weights, because the widest label sets the label column and
    // the widest value sets how much room all tracks leave on the right.
    double labelWidth = 0.0;
    double valueWidth = 0.0;
    for (const QuoteItem& item : items) {
        labelWidth = std::max(labelWidth, measurer.advance(item.label.trimmed(), labelSize, 700, 0.0));
        valueWidth = std::max(valueWidth, measurer.advance(barValueText(item), valueSize, 800, 0.0));
    }
    labelWidth += 4.0;
    const double barHeight = std::round(std::min((compact ? 0.34 : 0.46) * pitch, 54.0 * s));
    // The label column is at least 120 * s and at most 0.3 of the width. A card that is not
    // compact is at least 900 * s wide, so the upper limit stays above the lower one.
    const double labelColumn = compact ? 0.0 : labelWidth < 120.0 * s ? 120.0 * s : std::min(labelWidth, 0.3 * W);

    QuotePage page;
    if (!items.isEmpty()) {
        const double blockTop = top + std::max((avail - n * pitch) / 2.0, 0.0);
        const double g = std::round(24.0 * s);
        const double barX = compact ? L : L + g + labelColumn;
        // The longest bar fills the track, and its value text follows 14 * s later. Reserving the
        // widest value plus 24 * s therefore keeps that text inside R, unless the minimum of 40
        // takes over.
        const double trackWidth = std::max(R - barX - valueWidth - g, 40.0);
        const double radius = 0.18 * barHeight;
        // Twice the corner radius, so the shortest bar still has room for both rounded ends.
        const double minBar = 0.36 * barHeight;
        const double valueGap = std::round(14.0 * s);
        for (int i = 0; i < items.size(); ++i) {
            const QuoteItem& item = items.at(i);
            const double rowTop = blockTop + i * pitch;
            double barTop = 0.0;
            if (compact) {
                put(i, item.label.trimmed(), QPointF(L, rowTop + labelSize), labelSize, 700, QuoteRole::CardInk,
                    Qt::AlignLeft, W, 12, "label");
                barTop = rowTop + 1.45 * labelSize;
            } else {
                // The bar is centred in its row, and the label's baseline sits 0.36 of its size
                // below the bar's middle so that the text looks centred on it.
                barTop = rowTop + (pitch - barHeight) / 2.0;
                put(i, item.label.trimmed(), QPointF(L, barTop + barHeight / 2.0 + 0.36 * labelSize), labelSize, 700,
                    QuoteRole::CardInk, Qt::AlignLeft, labelColumn, 12, "label");
            }
            shapeAt(i, QRectF(barX, barTop, trackWidth, barHeight), QuoteRole::CardTint, radius, QuoteShapeKind::Rect);
            // Stays 0 for a value without a number and for a negative one, which leaves the bare
            // track. With a largest value of 50 and a track of 600, a value of 20 fills 240.
            double fill = 0.0;
            double v = 0.0;
            if (quoteItemNumber(item.value, &v))
                fill = trackWidth * std::clamp(v / scaleMax, 0.0, 1.0);
            if (fill > 0.5)
                shapeAt(i, QRectF(barX, barTop, std::max(minBar, fill), barHeight), QuoteRole::Accent, radius,
                        QuoteShapeKind::Rect);
            // Starts after minBar even when no bar was drawn, so the values of empty rows line up
            // with those of the shortest bars.
            put(i, barValueText(item),
                QPointF(barX + std::max(minBar, fill) + valueGap, barTop + barHeight / 2.0 + 0.36 * valueSize),
                valueSize, 800, QuoteRole::CardInk, Qt::AlignLeft, R - (barX + fill + 14.0 * s), 12, "value");
            page.items.append(i);
            page.chars += int(item.label.size() + item.value.size());
        }
    }
    closeCard(*layout, page, QRectF(L, top, W, avail));
}

void Builder::timeline(const Frame& f)
{
    const auto [s, m, L, R, W, T, B] = Edges(*this, f);
    const auto [top, bottom] = openContent(*this, f, false, QString(), QStringLiteral("출처"), QString());
    const double avail = bottom - top;
    const QList<QuoteItem> items = shownItems();
    QuotePage page;

    if (f.narrow) {
        // Vertical: the whole column laid out per factor, undone when it
        // runs past the bottom.
        const double axisX = L + std::round(16.0 * s);
        // The text column starts to the right of the dots and keeps its place at every factor;
        // only type, dots and gaps shrink.
        const double textX = axisX + std::round(34.0 * s);
        const double textWidth = R - textX;
        double factor = 1.4;
        double end = 0.0;
        double first = 0.0;
        double last = 0.0;
        for (;;) {
            // Taken before this try adds anything, so that undo can remove its rows. The page is
            // separate from the layout and has to be reset by hand, or its items and character
            // count would pile up over the tries.
            const LayoutAttempt attempt(*layout);
            page = QuotePage();
            const int dateSize = rpx(30.0 * s * factor, 14, 1000);
            const int eventSize = rpx(28.0 * s * factor, 13, 1000);
            const double r = std::round(11.0 * s * factor);
            const double gap = std::round(24.0 * s * factor);
            double cursor = top;
            for (int i = 0; i < items.size(); ++i) {
                const QuoteItem& item = items.at(i);
                const double centre = cursor + 0.6 * dateSize;
                shapeAt(i, QRectF(axisX - r, centre - r, 2 * r, 2 * r), QuoteRole::Accent, 0,
                        QuoteShapeKind::Ellipse);
                put(i, item.label.trimmed(), QPointF(textX, cursor + 0.95 * dateSize), dateSize, 800,
                    QuoteRole::CardAccentText, Qt::AlignLeft, textWidth, 12, "date");
                // The minimum size equals the size, so an event text cannot shrink alone; all rows
                // keep one size, ruled by factor. An empty text returns height 0 and leaves a row
                // with just its date.
                const double h = block(i, item.text.trimmed(), textX, cursor + 1.4 * dateSize, textWidth, eventSize,
                                       eventSize, 500, 1.36, 3, QuoteRole::CardInk, Qt::AlignLeft, "event");
                page.items.append(i);
                page.chars += int(item.label.size() + item.text.size());
                // With s and factor at 1, a row with a one-line event moves the cursor by 24 + 42
                // + 33.04 = 99.04.
                cursor += gap + 1.4 * dateSize + h;
                if (i == 0)
                    first = centre;
                last = centre;
            }
            // Takes off the gap after the last row, which needs no room.
            end = cursor - 24.0 * s * factor;
            // This test comes before the undo, so the try that ends the loop stays in the layout
            // even when it still runs past the bottom.
            if (factor <= 0.6 || end <= bottom + 0.5)
                break;
            attempt.undo(*layout);
            factor -= 0.08;
        }
        if (end > bottom + 0.5)
            flag("items");
        // Added after the loop, once the first and last dot centres are final. A single item needs
        // no joining line.
        if (items.size() > 1)
            shapeAt(-1, QRectF(axisX - 2.0 * s, first, std::max(4.0 * s, 2.0), last - first), QuoteRole::CardTint,
                    2.0 * s, QuoteShapeKind::Rect);
    } else {
        // Horizontal: one column per item; fitting only measures.
        const int n = std::max(int(items.size()), 1);
        const double colW = W / n;
        const double eventWidth = colW - 20.0 * s;
        const double dateWidth = colW - 16.0 * s;
        const double below = std::round(36.0 * s);
        double factor = 1.3;
        int dateSize = 0;
        int eventSize = 0;
        double q = 1.0;
        double R1 = 0.0;
        double need = 0.0;
        for (;;) {
            dateSize = rpx(34.0 * s * factor, 15, 1000);
            eventSize = rpx(32.0 * s * factor, 14, 1000);
            // The type may grow to 1.3 times its normal size, but the dots stop at 1.
            q = std::min(factor, 1.0);
            R1 = std::round(19.0 * s * q);
            const bool lastTry = factor <= 0.62;
            bool fitted = true;
            // Width comes first: each event must fit in four lines and each date on one line at
            // exactly these sizes. The last try goes on to the height regardless, so the loop
            // ends.
            for (const QuoteItem& item : items) {
                if (fitBlock(item.text.trimmed(), eventWidth, eventSize, eventSize, 500, 4, measurer).overflow
                    || measurer.advance(item.label.trimmed(), dateSize, 800, 0.0) > dateWidth) {
                    fitted = false;
                    break;
                }
            }
            if (!fitted && !lastTry) {
                factor -= 0.08;
                continue;
            }
            double tallest = 0.0;
            for (const QuoteItem& item : items)
                tallest = std::max(tallest,
                                   blockHeight(item.text.trimmed(), eventWidth, eventSize, eventSize, 500, 1.38, 4));
            // Room for the date, the largest dot, the gap below it and the tallest event. With s
            // and factor at 1 and a two-line event this is 54.4 + 38 + 36 + 81.76 = 210.16.
            need = below + 1.6 * dateSize + 2 * R1 + tallest;
            if (need <= avail || lastTry)
                break;
            factor -= 0.08;
        }
        if (need > avail + 0.5)
            flag("items");
        // Centres the whole group in the band. When it is too tall it starts at top and runs over
        // at the bottom only.
        const double axisY = top + std::max((avail - need) / 2.0, 0.0) + 1.6 * dateSize + R1;
        if (items.size() > 1)
            shapeAt(-1, QRectF(L + colW / 2.0, axisY - 3.0 * s, colW * (n - 1), std::max(6.0 * s, 3.0)),
                    QuoteRole::CardTint, 3.0 * s, QuoteShapeKind::Rect);
        const double r2 = std::round(13.0 * s * q);
        for (int i = 0; i < items.size(); ++i) {
            const QuoteItem& item = items.at(i);
            const double cx = L + colW * (i + 0.5);
            double r = r2;
            // The last step stands out with a larger dot and a ring around it.
            if (i == items.size() - 1) {
                const double ring = R1 + 6.0 * s;
                shapeAt(i, QRectF(cx - ring, axisY - ring, 2 * ring, 2 * ring), QuoteRole::Accent, 0,
                        QuoteShapeKind::Ellipse)
                    .stroke = std::max(3.0 * s, 1.5);
                r = R1;
            }
            shapeAt(i, QRectF(cx - r, axisY - r, 2 * r, 2 * r), QuoteRole::Accent, 0, QuoteShapeKind::Ellipse);
            put(i, item.label.trimmed(), QPointF(cx, axisY - R1 - std::round(18.0 * s)), dateSize, 800,
                QuoteRole::CardAccentText, Qt::AlignHCenter, dateWidth, 11, "date");
            // Unlike the measuring above, this may go up to 6 below eventSize (or down to 12 for
            // small type), which gives a text that failed the last try another chance to fit.
            block(i, item.text.trimmed(), cx - colW / 2.0 + 10.0 * s, axisY + R1 + std::round(36.0 * s), eventWidth,
                  eventSize, eventSize <= 18 ? 12 : eventSize - 6, 500, 1.38, 4, QuoteRole::CardInk,
                  Qt::AlignHCenter, "event");
            page.items.append(i);
            page.chars += int(item.label.size() + item.text.size());
        }
    }
    closeCard(*layout, page, QRectF(L, top, W, avail));
}

} // namespace tolv::news::quotelayout
