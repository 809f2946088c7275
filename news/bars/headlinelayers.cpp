// The layers of NewsBarRenderer's headline block and top band: the plates
// of the styled bars, the headline text (with a quote's speaker as a
// differently coloured prefix) and the folded headline, the headline panel
// with the kicker's text, the topic tag, the draft and stale value chips,
// the programme bug, and the channel bug with its live chip. Each is baked
// once per look, size and region change through the layer cache.
#include "news/bars/newsbarrenderer.h"

#include "news/bars/barplates.h"
#include "news/bars/barstyles.h"
#include "news/bars/headlines.h"
#include "news/bars/newsbar.h"
#include "news/bars/weather.h"
#include "news/core/newsgrid.h"
#include "news/core/text/newstext.h"
#include "news/core/text/textfit.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tolv::news {

namespace {

// The warning chips only the operator sees.
const QColor kWarningFill(0xFF, 0xB0, 0x20);
const QColor kWarningText(0x16, 0x18, 0x1D);
const QColor kWhite(Qt::white);

// The mode set for the whole bar outranks the item's chip. drawHeadlineBlock makes the same test
// for the kicker's colour and the panel's key, so the two must stay in agreement.
bool breakingItem(const NewsBarSettings& settings, const HeadlineItem& item)
{
    return settings.breaking || item.chip == HeadlineChip::Breaking;
}

// One fitted line whose first prefix characters (from the whole text's
// start) name a quote's speaker: those at weight 700 in the prefix colour,
// the rest at weight 800 after them; a line past the prefix is plain.
void drawPrefixLine(QPainter& painter, const QString& line, int start, int prefix, int size, const QColor& main,
                    const QColor& prefixColour, double x, double baseline, double tracking, double scale,
                    const TextMeasurer& measurer)
{
    // How many of the speaker's characters fall on this line. With a prefix of 10, a line starting
    // at character 8 has 2 of them; one starting at 12 gives -2, clamped to 0, and is drawn in one
    // piece.
    const int n = std::clamp(prefix - start, 0, int(line.size()));
    if (n < 1) {
        drawText(painter, line, QPointF(x, baseline), size, 800, main, tracking, scale, Qt::AlignLeft);
        return;
    }
    const QString head = line.left(n);
    drawText(painter, head, QPointF(x, baseline), size, 700, prefixColour, tracking, scale, Qt::AlignLeft);
    // Measured at weight 700, as the head is drawn, because the 800 of the rest would give another
    // width. The fitted squeeze applies to the advance too, or a gap would open between the two
    // pieces.
    const double advance = measurer.advance(head, size, 700, tracking);
    drawText(painter, line.mid(n), QPointF(x + scale * advance, baseline), size, 800, main, tracking, scale,
             Qt::AlignLeft);
}

// The baseline nudge of an attached bar's headline by style.
double baselineNudge(BarStyle style)
{
    // Positive values move the text down, negative ones up. Only headlines placed about the middle
    // of the region use this; a deck takes its baselines from deckBaseline.
    switch (style) {
    case BarStyle::Rule:
        return 7.0;
    case BarStyle::Band:
        return -4.0;
    case BarStyle::Glass:
    case BarStyle::Flag:
        return 2.0;
    case BarStyle::Split:
        return -15.0;
    case BarStyle::Underline:
        return -9.0;
    case BarStyle::Edge:
        return -2.0;
    default:
        return 0.0;
    }
}

// The words around the number of a rank in a bar's language: "" and "위"
// for Korean ("%1위"), "#" and "" in English ("#%1").
struct RankWords {
    QString before;
    QString after;
};

// Splits the format at its placeholder and skips the two characters of "%1" itself, so the format
// has to contain it. The number can then be drawn in a size of its own between the two words.
RankWords rankWords(const QString& language)
{
    const QString format = rankFormat(language);
    const qsizetype at = format.indexOf(QLatin1String("%1"));
    return {format.left(at).trimmed(), format.mid(at + 2).trimmed()};
}

// A rank: the number with the words of the bar's language before and
// after it in a smaller size ("2" "위", "#" "2"), side by side about cx at
// baseline, all shrunk together when they are wider than limit (0: no limit).
void drawRank(QPainter& painter, int rank, const QString& language, double cx, double baseline, double k, double limit,
              const QColor& ink, const TextMeasurer& measurer)
{
    const QString number = QString::number(rank);
    const RankWords words = rankWords(language);
    // The basic sizes are 64 for the number and 26 for the words. At k = 1.25 they become 80 and
    // 33 (32.5 rounded up).
    int n = int(std::lround(64.0 * k));
    int u = int(std::lround(26.0 * k));
    double dn = 0.0;
    double db = 0.0;
    double da = 0.0;
    // Reads n and u by reference, so calling it again after they shrink refreshes the three widths
    // that total and the drawing below rely on.
    const auto measure = [&] {
        dn = measurer.advance(number, n, 900, 0.0);
        db = words.before.isEmpty() ? 0.0 : measurer.advance(words.before, u, 700, 0.0) + 3.0;
        da = words.after.isEmpty() ? 0.0 : measurer.advance(words.after, u, 700, 0.0);
    };
    // The number, then a 3 px gap and the word after it, then the word before.
    const auto total = [&] { return db + (words.after.isEmpty() ? dn : dn + 3.0 + da); };
    measure();
    if (limit > 0.0 && total() > limit) {
        // Both sizes shrink by one factor, so their proportion holds. A total of 140 against a
        // limit of 112 gives 0.8: 80 becomes 64, and 33 becomes 26 after rounding down. The 3-unit
        // gaps are not scaled.
        const double f = limit / total();
        n = int(std::floor(f * n));
        u = int(std::floor(f * u));
        measure();
    }
    // The starting x that puts the middle of the whole group, words included, at cx. The number
    // alone is therefore off centre when a word stands on one side.
    const double x = cx - total() / 2.0;
    drawText(painter, words.before, QPointF(x, baseline), u, 700, ink, 0.0, 1.0, Qt::AlignLeft);
    drawText(painter, number, QPointF(x + db, baseline), n, 900, ink, 0.0, 1.0, Qt::AlignLeft);
    drawText(painter, words.after, QPointF(x + db + dn + 3.0, baseline), u, 700, ink, 0.0, 1.0, Qt::AlignLeft);
}

// Centre x, width limit, size factor and base line offset of the styled
// kicker texts of the styles without a layout of their own.
struct PanelGeometry {
    double h = 156.0;
    double g = 112.0;
    double f = 1.25;
    double base = 0.0;
};

// Reached only by the styles that fall through the switch in makeHeadlinePanel; Kicker, Underline,
// TwoDeck and Column return before it. A positive last value moves the text down.
PanelGeometry panelGeometry(BarStyle style)
{
    switch (style) {
    case BarStyle::Slant:
        return {130.0, 104.0, 1.2, 0.0};
    case BarStyle::Rule:
        return {156.0, 112.0, 1.2, 8.0};
    case BarStyle::Pill:
        return {156.0, 100.0, 0.95, 0.0};
    case BarStyle::Band:
        return {156.0, 112.0, 1.25, -4.0};
    case BarStyle::Ribbon:
        return {148.0, 112.0, 1.25, 0.0};
    case BarStyle::Inline:
        return {204.0, 148.0, 0.8, 0.0};
    case BarStyle::Split:
        return {176.0, 150.0, 1.4, 0.0};
    case BarStyle::Frame:
        return {156.0, 100.0, 1.0, 0.0};
    case BarStyle::Wedge:
    case BarStyle::Flag:
        return {150.0, 100.0, 1.25, 0.0};
    default:
        // The member defaults: centre 156, limit 112 and factor 1.25, the same figures
        // makeHeadlinePanel uses for an attached bar without a style.
        return {};
    }
}

} // namespace

// Besides the settled rect, the clock setting, the left edge of the weather and the number of
// weather entries go into the picture, so a baked plate holds only for those values.
gfx::Layer NewsBarRenderer::makeTickerPlate(const Compose& frame, const Band& geometry) const
{
    const QRectF t = geometry.settled;
    return gfx::bake(
        transform_, t,
        [&](QPainter& painter) {
            paintTickerPlate(painter, frame.style, palette_, t, settings_->clock, weatherLeft_, int(weather_.size()));
        },
        0);
}

gfx::Layer NewsBarRenderer::makeHeadlinePlate(const Compose& frame, const QRectF& settled, bool kicker,
                                              bool ticker) const
{
    // The plate is baked and painted for the band derived from the region, not for the region
    // itself. makeKickerPlate derives the same band, which keeps the two plates aligned
    // vertically.
    const QRectF b = plateBand(settled, frame.sy);
    return gfx::bake(
        transform_, b, [&](QPainter& painter) { paintHeadlinePlate(painter, frame.style, palette_, b, kicker, ticker); },
        0);
}

gfx::Layer NewsBarRenderer::makeKickerPlate(const Compose& frame, const QRectF& settled, const QColor& kicker) const
{
    const QRectF b = plateBand(settled, frame.sy);
    // Starts at x = 0 rather than at the region's left edge, and its width depends on the style
    // alone. The painter is still given the full band b, while only this part of it is baked.
    const QRectF p(0.0, b.y(), kickerPlateWidth(frame.style), b.height());
    return gfx::bake(
        transform_, p, [&](QPainter& painter) { paintKickerPlate(painter, frame.style, b, kicker); }, 0);
}

// Fits an item's text and bakes it, either as the folded one-line box or as the open headline. Not
// const: it records in overflow_, under the layer's own key, whether the text failed to fit, and
// the drawing methods read that after requesting the layer.
gfx::Layer NewsBarRenderer::headlineText(int item, const QRectF& rect, const QList<QRectF>& parts, bool folded)
{
    const NewsBarSettings& settings = *settings_;
    const HeadlineItem& entry = settings.items.at(item);
    // Spelled with its namespace because the member function of the same name would otherwise hide
    // the free one. The result carries the length of the speaker's name, which drawPrefixLine
    // needs to colour it.
    const HeadlineText text = tolv::news::headlineText(entry, *people_);
    const QColor main = palette_.headlineText;
    const QColor prefixColour = palette_.nameText;
    const double radius = theme_.radius;

    if (folded) {
        TypeStyle type;
        type.size = 28;
        type.weight = 700;
        type.tracking = 0.0;
        type.lineHeight = 0;
        type.minSize = 24;
        // The 44 are the margins of the box below, 20 on the left and 24 on the right. The floor
        // of 60 keeps the fit from getting a zero or negative width when the region is very
        // narrow.
        FitSpec spec = FitSpec::singleLine(std::max(rect.width() - 44.0, 60.0), type);
        spec.keepTogether = text.keepTogether;
        const FitResult fitted = fit(text.text, spec, measurer_);
        overflow_.insert(kFoldedHeadlineKey + item, fitted.overflow);
        const QRectF box(rect.x(), rect.y(), std::min(fitted.widest() * fitted.scale + 20.0 + 24.0, rect.width()),
                         rect.height());
        // If the fitting returns no line, the whole text is drawn from its first character.
        const QString line = fitted.lines.isEmpty() ? text.text : fitted.lines.front();
        const int start = fitted.ranges.isEmpty() ? 0 : fitted.ranges.front().first;
        const QColor plate = gfx::withAlpha(palette_.headlineFill, 0.94);
        return gfx::bake(
            transform_, box,
            [&](QPainter& painter) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(plate);
                painter.drawRoundedRect(box, radius, radius);
                // The baseline lies 0.35 of the size below the box's middle, 9.8 units at size 28,
                // which centres the letters standing on it.
                drawPrefixLine(painter, line, start, text.speakerLength, fitted.size, main, prefixColour,
                               box.x() + 20.0, box.y() + box.height() / 2.0 + 0.35 * fitted.size, 0.0, fitted.scale,
                               measurer_);
            },
            2);
    }

    const bool attached = settings.placement == HeadlinePlacement::Attached;
    const bool tag = settings.placement == HeadlinePlacement::Tag;
    // The same condition drawHeadlineBlock uses for the plate and the kicker. If the two differed,
    // the text would start at the wrong edge, over the kicker or too far from it.
    const bool kicker = !tag && (entry.chip != HeadlineChip::None || settings.breaking);
    const BarStyle style = effectiveStyle(settings);
    const bool deck = deckHeadline(style, kicker);

    // The margins of a tag: 28 on the left, where the 8-unit stripe leaves 20 free, and 24 on the
    // right. The other placements replace both values with headlineSpan's, which takes the
    // region's cutouts into account.
    double x0 = rect.x() + 28.0;
    double width = std::max(rect.x() + rect.width() - 24.0 - x0, 60.0);
    if (!tag) {
        const auto [left, right] = headlineSpan(settings.placement, rect, kicker, parts, style);
        x0 = left;
        width = std::max(right - left, 60.0);
    }

    FitResult fitted;
    if (tag) {
        FitSpec spec = FitSpec::headline(width, false);
        spec.tracking = 0.0;
        spec.tiers = {FitTier{1, 40, 34, 0}};
        // A second line needs an item not held to one line and a region taller than 80 units. The
        // 46 is also the distance between the tag's baselines below, so the two belong together.
        if (entry.lines != 1 && rect.height() > 80.0)
            spec.tiers.append(FitTier{2, 34, 30, 46});
        spec.keepTogether = text.keepTogether;
        fitted = fit(text.text, spec, measurer_);
    } else if (attached && style != BarStyle::Classic) {
        // Classic is left to the attached fitting in the next branch; the other styles come here
        // because a deck among them is fitted at sizes of its own.
        fitted = fitStyledHeadline(style, text, width, entry.lines, kicker, measurer_);
    } else if (attached) {
        fitted = fitAttachedHeadline(text, width, entry.lines, measurer_);
    } else {
        fitted = fitHeadline(text, width, entry.lines, rect.height() > 130.0, measurer_);
    }
    // Stored when the layer is baked, not each time it is drawn. While the layer stays cached, the
    // flag from this moment goes on being used.
    overflow_.insert(kHeadlineTextKey + item, fitted.overflow);

    // A tag shrinks to its text plus the 28 and 24 unit margins, up to the region's width. The
    // other placements keep the full region, as their plate is painted elsewhere.
    const double w = tag ? std::min(fitted.widest() * fitted.scale + 28.0 + 24.0, rect.width()) : rect.width();
    const QRectF box(rect.x(), rect.y(), w, rect.height());
    const QColor fill = palette_.headlineFill;
    const QColor mark = breakingItem(settings, entry) ? theme_.live : palette_.accent;
    const QColor underline = withContrast(palette_.accent, palette_.headlineFill, 3.0);
    return gfx::bake(
        transform_, box,
        [&](QPainter& painter) {
            // A tag carries its plate and its coloured stripe in the text layer, so they slide and
            // fade together with the text when the item changes.
            if (tag) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(fill);
                painter.drawRoundedRect(box, radius, radius);
                painter.fillRect(QRectF(box.x(), box.y(), 8.0, box.height()), mark);
            }
            const double nudge = attached ? baselineNudge(style) : 0.0;
            // With no fitted lines there is nothing more to draw; a tag has its empty plate by
            // now, the other placements stay blank.
            const int n = int(fitted.lines.size());
            if (n < 1)
                return;
            const double cy = rect.y() + rect.height() / 2.0 + nudge;
            double last = 0.0;
            for (int i = 0; i < n; ++i) {
                // One line is centred on the region unless it belongs to a deck. Two lines of an
                // attached bar lie symmetrically about the middle: at size 50 and line height 60
                // their baselines are 12.75 above and 47.25 below it. The remaining placements use
                // fixed steps from the region's top, 46 apart for a tag and 64 otherwise.
                double baseline = 0.0;
                if (n == 1)
                    baseline = deck ? rect.y() + deckBaseline(style, 1, 0) : cy + 0.345 * fitted.size;
                else if (deck)
                    baseline = rect.y() + deckBaseline(style, n, i);
                else if (tag)
                    baseline = rect.y() + 42.0 + 46.0 * i;
                else if (attached)
                    baseline = cy - fitted.lineHeight / 2.0 + 0.345 * fitted.size + i * fitted.lineHeight;
                else
                    baseline = rect.y() + 66.0 + 64.0 * i;
                // Where this line begins in the whole text, so that a speaker's name broken over
                // two lines keeps its colour on both.
                const int start = i < fitted.ranges.size() ? fitted.ranges.at(i).first : 0;
                drawPrefixLine(painter, fitted.lines.at(i), start, text.speakerLength, fitted.size, main, prefixColour,
                               x0, baseline, fitted.tracking, fitted.scale, measurer_);
                last = baseline;
            }
            // Drawn after the loop because it hangs 20 units under the last baseline, whichever
            // line that is. Its length follows the widest line and stops at the width the text was
            // fitted to.
            if (attached && style == BarStyle::Underline)
                painter.fillRect(QRectF(x0, last + 20.0, std::min(fitted.widest() * fitted.scale, width), 6.0),
                                 underline);
        },
        0);
}

// Paints the text that belongs on the kicker; the Kicker style adds a chip behind it, and
// Underline does so for breaking news. Breaking is tested before topic and rank, so it wins
// whatever chip the item has.
gfx::Layer NewsBarRenderer::makeHeadlinePanel(int item, const Compose& frame, const QRectF& a) const
{
    const NewsBarSettings& settings = *settings_;
    const HeadlineItem& entry = settings.items.at(item);
    const bool breaking = breakingItem(settings, entry);
    const QColor ink = breaking ? kWhite : palette_.chipText;
    const TextMeasurer& m = measurer_;
    const QString& language = language_;
    const QString breakingText = breakingWord(language);
    const auto text = [&](QPainter& painter, const QString& s, double x, double baseline, int size, int weight,
                          const QColor& colour, double limit, Qt::Alignment align) {
        // Text wider than its limit is squeezed sideways: 160 units into 112 gives 0.7. Narrower
        // text is never stretched, and a limit of 0 turns the squeeze off. Dividing by at least 1
        // covers an empty string, whose advance is 0.
        const double scale = limit > 0.0 ? std::min(limit / std::max(m.advance(s, size, weight, 0.0), 1.0), 1.0) : 1.0;
        drawText(painter, s, QPointF(x, baseline), size, weight, colour, 0.0, scale, align);
    };

    if (!frame.styled) {
        // As wide as the kicker drawHeadlineBlock fills for the same placement.
        const double limit = frame.attached ? 216.0 : 160.0;
        const QRectF rect(a.x(), a.y(), limit, a.height());
        // An attached bar centres its text at a fixed x of 156, wherever the region begins;
        // otherwise it is the middle of the 160-unit kicker.
        const double cx = frame.attached ? 156.0 : a.x() + 80.0;
        const double cy = a.y() + a.height() / 2.0;
        const double k = frame.attached ? 1.25 : 1.0;
        return gfx::bake(
            transform_, rect,
            [&](QPainter& painter) {
                if (breaking) {
                    // For an attached bar the size is 36 × 1.25 = 45 and the baseline lies 16.25
                    // units below the middle.
                    text(painter, breakingText, cx, cy + 13.0 * k, int(std::lround(36.0 * k)), 900, kWhite,
                         frame.attached ? 112.0 : 144.0, Qt::AlignHCenter);
                } else if (entry.chip == HeadlineChip::Topic) {
                    const int size = int(std::lround(26.0 * k));
                    // Two short lines, one on each side of the middle and 32 units apart before
                    // scaling. The limit of 0 leaves them at their natural width.
                    text(painter, entry.topic[0], cx, cy - 7.0 * k, size, 800, ink, 0.0, Qt::AlignHCenter);
                    text(painter, entry.topic[1], cx, cy + 25.0 * k, size, 800, ink, 0.0, Qt::AlignHCenter);
                } else if (entry.chip == HeadlineChip::Rank) {
                    // Only the attached kicker limits a rank's width; there a number of several
                    // digits makes the whole group smaller instead of squeezing it.
                    drawRank(painter, entry.rank, language, cx, cy + 22.0 * k, k, frame.attached ? 112.0 : 0.0, ink, m);
                }
            },
            2);
    }

    const BarStyle style = frame.style;
    // The two styles with a one-line label need more room: the Kicker chip can reach x = 120 + 420
    // + 32 = 572, and the TwoDeck label 120 + 460 = 580.
    const double width = style == BarStyle::Kicker || style == BarStyle::TwoDeck ? 600.0 : 320.0;
    const QRectF rect(0.0, a.y(), width, a.height());
    // The line most styled texts are placed from, a fixed 78 units below the region's top. Unlike
    // in the unstyled panel, it does not move with the region's height.
    const double w = a.y() + 78.0;
    const QColor accentText = palette_.nameText;
    const QColor chip = breaking ? theme_.live : palette_.chipFill;
    return gfx::bake(
        transform_, rect,
        [&](QPainter& painter) {
            switch (style) {
            case BarStyle::Kicker: {
                const QString label = kickerLabel(entry, breaking, language);
                if (label.isEmpty())
                    return;
                // The label's limit of 420 is applied to the chip as well, so the chip fits a
                // squeezed label. The 32 extra units are 16 on each side, which is why the text
                // starts at 136 in a chip starting at 120.
                const double advance = m.advance(label, 28, 800, 0.0);
                painter.setPen(Qt::NoPen);
                painter.setBrush(chip);
                painter.drawRoundedRect(QRectF(120.0, a.y() + 14.0, std::min(advance, 420.0) + 32.0, 40.0), 3.0, 3.0);
                text(painter, label, 136.0, a.y() + 44.0, 28, 800, ink, 420.0, Qt::AlignLeft);
                return;
            }
            case BarStyle::Underline:
                if (breaking) {
                    // Breaking news gets a filled box of its own here, starting 8 units before the
                    // text.
                    const double advance = m.advance(breakingText, 40, 900, 0.0);
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(theme_.live);
                    painter.drawRoundedRect(QRectF(112.0, w - 30.0, std::min(advance, 150.0) + 16.0, 60.0), 4.0, 4.0);
                    text(painter, breakingText, 120.0, w + 14.0, 40, 900, kWhite, 134.0, Qt::AlignLeft);
                } else if (entry.chip == HeadlineChip::Topic) {
                    text(painter, entry.topic[0], 120.0, w - 6.0, 30, 800, accentText, 150.0, Qt::AlignLeft);
                    text(painter, entry.topic[1], 120.0, w + 32.0, 30, 800, accentText, 150.0, Qt::AlignLeft);
                } else {
                    // Also reached by an item without a chip; its label is then empty and nothing
                    // appears.
                    text(painter, kickerLabel(entry, false, language), 120.0, w + 18.0, 52, 900, accentText, 150.0,
                         Qt::AlignLeft);
                }
                return;
            case BarStyle::TwoDeck: {
                const QString label = kickerLabel(entry, breaking, language);
                // Text only, with no chip behind it, unlike the Kicker style.
                if (!label.isEmpty())
                    text(painter, label, 120.0, a.y() + 32.0, 28, 800, ink, 460.0, Qt::AlignLeft);
                return;
            }
            case BarStyle::Column:
                // A word of two characters ("속보", "速報") stands one over
                // the other; a longer one is one line fitted to the column.
                if (breaking && breakingText.size() == 2) {
                    // One character above the other, each centred on 136 and squeezed separately
                    // if it is wider than 66.
                    text(painter, breakingText.left(1), 136.0, w - 6.0, 34, 900, ink, 66.0, Qt::AlignHCenter);
                    text(painter, breakingText.mid(1), 136.0, w + 34.0, 34, 900, ink, 66.0, Qt::AlignHCenter);
                } else if (breaking) {
                    text(painter, breakingText, 136.0, w + 22.0, 24, 900, ink, 66.0, Qt::AlignHCenter);
                } else if (entry.chip == HeadlineChip::Topic) {
                    text(painter, entry.topic[0], 136.0, w - 6.0, 26, 800, ink, 66.0, Qt::AlignHCenter);
                    text(painter, entry.topic[1], 136.0, w + 28.0, 26, 800, ink, 66.0, Qt::AlignHCenter);
                } else if (entry.chip == HeadlineChip::Rank) {
                    // The number over the word after it ("2" over "위"); a
                    // rank with a word before the number is one line.
                    const RankWords words = rankWords(language);
                    // Depends on the language's format: "%1위" has no word in front and is split
                    // into number and word, while "#%1" takes the other branch and is drawn as a
                    // single "#3".
                    if (words.before.isEmpty()) {
                        text(painter, QString::number(entry.rank), 136.0, w + 4.0, 54, 900, ink, 66.0,
                             Qt::AlignHCenter);
                        text(painter, words.after, 136.0, w + 40.0, 24, 700, ink, 66.0, Qt::AlignHCenter);
                    } else {
                        text(painter, kickerLabel(entry, false, language), 136.0, w + 26.0, 44, 900, ink, 66.0,
                             Qt::AlignHCenter);
                    }
                }
                return;
            default:
                break;
            }
            const PanelGeometry g = panelGeometry(style);
            // The style's offset shifts every text below alike: for Rule the line lies 86 units
            // under the region's top, for Band 74.
            const double b = w + g.base;
            if (breaking) {
                text(painter, breakingText, g.h, b + 13.0 * g.f, int(std::lround(36.0 * g.f)), 900, kWhite, g.g,
                     Qt::AlignHCenter);
            } else if (entry.chip == HeadlineChip::Topic && style == BarStyle::Inline) {
                // Inline has room for one line only, so the two topic texts are joined into the
                // label and squeezed to its limit of 148 instead of being stacked.
                text(painter, kickerLabel(entry, false, language), g.h, b + 9.0, 26, 800, ink, g.g, Qt::AlignHCenter);
            } else if (entry.chip == HeadlineChip::Topic) {
                // At Slant's factor of 1.2 this is 31 (31.2 rounded), and the two baselines are
                // 38.4 units apart.
                const int size = int(std::lround(26.0 * g.f));
                text(painter, entry.topic[0], g.h, b - 7.0 * g.f, size, 800, ink, 0.0, Qt::AlignHCenter);
                text(painter, entry.topic[1], g.h, b + 25.0 * g.f, size, 800, ink, 0.0, Qt::AlignHCenter);
            } else if (entry.chip == HeadlineChip::Rank) {
                drawRank(painter, entry.rank, language, g.h, b + 22.0 * g.f, g.f, g.g, ink, m);
            }
        },
        2);
}

// The key is needed only for the overflow flag. The current and the previous topic are baked
// through this one method, and separate keys keep one result from overwriting the other.
gfx::Layer NewsBarRenderer::makeTopicTag(const QString& text, int key, const QRectF& t)
{
    const TypeStyle type = typeStyle(TextRole::Topic);
    // Of the 64 units taken off, 40 are on the left, where drawTopBand paints the dot, and 24 on
    // the right. The box below adds the same two margins.
    const FitResult fitted = fit(text, FitSpec::singleLine(std::max(t.width() - 64.0, 40.0), type), measurer_);
    overflow_.insert(key, fitted.overflow);
    // The vertical place is fixed at 58 to 106, whatever the region's rect says; only x and the
    // greatest width come from it. The dot in drawTopBand relies on the same middle, 82.
    const QRectF rect(t.x(), 58.0, std::min(fitted.widest() * fitted.scale + 40.0 + 24.0, t.width()), 48.0);
    const QColor fill = palette_.topicFill;
    const QColor ink = palette_.topicText;
    const double radius = theme_.radius;
    return gfx::bake(
        transform_, rect,
        [&](QPainter& painter) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(rect, radius, radius);
            drawText(painter, text, QPointF(rect.x() + 40.0, 82.0 + 0.35 * fitted.size), fitted.size, 700, ink, 0.0,
                     fitted.scale, Qt::AlignLeft);
        },
        2);
}

gfx::Layer NewsBarRenderer::makeDraftChip(const Compose& frame, const QRectF& h, bool kicker,
                                          const QList<QRectF>& parts) const
{
    const QString text = QCoreApplication::translate("NewsBarRender", "초안");
    const double a = measurer_.advance(text, 20, 700, 0.0);
    // The chip ends where the headline's text span ends on an attached bar, and 12 units inside
    // the region's edge otherwise.
    const double right = frame.attached ? headlineSpan(settings_->placement, h, kicker, parts, frame.style).second
                                        : h.x() + h.width() - 12.0;
    // It stands above the region: 30 high with its top 34 units up, which leaves a gap of 4. The
    // 28 added to the text's width are 14 on each side.
    return makeWarningChip(text, 20, QRectF(right - (a + 28.0), h.y() - 34.0, a + 28.0, 30.0), 22.0);
}

gfx::Layer NewsBarRenderer::makeStaleChip(const QRectF& ticker) const
{
    const QString text = QCoreApplication::translate("NewsBarRender", "지난 값");
    const double a = measurer_.advance(text, 18, 700, 0.0);
    // Right-aligned at x = 1824, the edge the channel bug also ends at, and 4 units above the
    // ticker. The width is worked out from the measured text, so a longer translation grows to the
    // left.
    return makeWarningChip(text, 18, QRectF(1824.0 - (a + 20.0), ticker.y() - 30.0, a + 20.0, 26.0), 19.0);
}

// The baseline is counted from the chip's top, not from the region, so callers can move the chip
// without adjusting it.
gfx::Layer NewsBarRenderer::makeWarningChip(const QString& text, int size, const QRectF& chip, double baseline) const
{
    return gfx::bake(
        transform_, chip,
        [&](QPainter& painter) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kWarningFill);
            painter.drawRoundedRect(chip, 4.0, 4.0);
            drawText(painter, text, QPointF(chip.center().x(), chip.y() + baseline), size, 700, kWarningText, 0.0,
                     1.0, Qt::AlignHCenter);
        },
        2);
}

gfx::Layer NewsBarRenderer::makeProgramBug(const QRectF& p) const
{
    const QString text = settings_->programBug.trimmed();
    // A box narrower than the two 12-unit margins leaves no room: the
    // squeeze stops at 0 (no text) instead of turning the name around.
    const double squeeze
        = std::clamp((p.width() - 24.0) / std::max(measurer_.advance(text, 26, 900, 0.0), 1.0), 0.0, 1.0);
    const QColor fill = palette_.programBugFill;
    const QColor ink = palette_.programBugText;
    const double radius = theme_.radius;
    return gfx::bake(
        transform_, p,
        [&](QPainter& painter) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(p, radius, radius);
            // At 0 the box is still painted, only without its name.
            if (squeeze > 0.0)
                drawText(painter, text, QPointF(p.x() + p.width() / 2.0, p.y() + 38.0), 26, 900, ink, 0.0, squeeze,
                         Qt::AlignHCenter);
        },
        2);
}

gfx::Layer NewsBarRenderer::makeLiveChip(const QRectF& g) const
{
    const QString text = settings_->channelBug.trimmed();
    const bool live = settings_->liveChip;
    const BarPalette& palette = palette_;
    // The baked area begins 8 units left of the region, which gives the name's outline room on
    // that side.
    return gfx::bake(
        transform_, QRectF(g.x() - 8.0, g.y(), g.width() + 8.0, g.height()),
        [&](QPainter& painter) {
            if (!text.isEmpty()) {
                const QFont font = newsFont(36, 900, 3.0);
                // Measured with the very font the path is built from, so that the name ends at x =
                // 1824 and grows to the left as it gets longer.
                const double advance = QFontMetricsF(font).horizontalAdvance(text);
                QPainterPath path;
                // A path rather than plain text, because the same shape is both stroked for the
                // outline and filled.
                path.addText(QPointF(1824.0 - advance, 90.0), font, text);
                if (palette.channelBugOutline.alpha() >= 1) {
                    // Stroked before the fill. The pen is centred on the contour, so of its 4
                    // units the inner 2 are covered by the fill and 2 remain visible around the
                    // letters. A fully transparent outline skips this step.
                    painter.setPen(
                        QPen(palette.channelBugOutline, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawPath(path);
                }
                painter.setPen(Qt::NoPen);
                painter.setBrush(palette.channelBugText);
                painter.drawPath(path);
            }
            if (live) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(palette.liveChipFill);
                // Ends at 1752 + 72 = 1824, flush with the name above it; the text is centred at
                // 1788, the chip's middle. These places are fixed, so the region's rect moves
                // neither the chip nor the name, only the baked area around them.
                painter.drawRoundedRect(QRectF(1752.0, 100.0, 72.0, 24.0), 3.0, 3.0);
                drawText(painter, QStringLiteral("LIVE"), QPointF(1788.0, 118.0), 17, 800, palette.liveChipText, 6.0,
                         1.0, Qt::AlignHCenter);
            }
        },
        6);
}

} // namespace tolv::news
