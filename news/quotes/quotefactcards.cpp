// The fact check, versus and notice data cards: a quoted claim with its
// verdict pill and five-step scale, two sides' positions around a "VS"
// badge, and an event's particulars as rows with icons chosen from their
// labels.

#include "news/core/text/textfit.h"
#include "news/core/text/textmeasure.h"
#include "news/quotes/quotecards.h"
#include "news/quotes/quotedataparts.h"
#include "news/quotes/quotemodel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tolv::news::quotelayout {

namespace {

// Both degrees of true share the check and both degrees of false share the cross; a verdict
// without a case of its own gets the question mark.
QuoteIcon verdictIcon(QuoteVerdict verdict)
{
    switch (verdict) {
    case QuoteVerdict::True:
    case QuoteVerdict::MostlyTrue:
        return QuoteIcon::Check;
    case QuoteVerdict::Half:
        return QuoteIcon::Half;
    case QuoteVerdict::MostlyFalse:
    case QuoteVerdict::False:
        return QuoteIcon::Cross;
    default:
        return QuoteIcon::Question;
    }
}

} // namespace

// Markers are stripped one at a time, so mixed ones go too: "- * Jobs" becomes "* Jobs" and then
// "Jobs". A line made of markers alone, such as "-*", ends up empty and is not added.
QStringList bulletLines(const QString& text)
{
    static const QString bullets = QStringLiteral("\u2022\u00B7-*");
    QStringList points;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        QString line = raw.trimmed();
        // The empty test has to come first, because front() may not be called on an empty string.
        while (!line.isEmpty() && bullets.contains(line.front()))
            line = line.mid(1).trimmed();
        if (!line.isEmpty())
            points.append(line);
    }
    return points;
}

// Matches words anywhere inside the label, row by row, so the order of the table settles labels
// with several keywords. "신청 기간" contains a person word and a calendar word and gets the calendar,
// whose row comes earlier.
QuoteIcon noticeIcon(const QString& label)
{
    struct Keywords {
        QuoteIcon icon;
        std::initializer_list<const char16_t*> words;
    };
    static const std::array<Keywords, 5> table{{
        {QuoteIcon::Clock, {u"시간", u"시각"}},
        {QuoteIcon::Calendar, {u"일시", u"날짜", u"일정", u"기간", u"마감", u"언제"}},
        {QuoteIcon::Pin, {u"장소", u"위치", u"주소", u"곳"}},
        {QuoteIcon::Person, {u"대상", u"참가", u"인원", u"자격", u"신청"}},
        {QuoteIcon::Phone, {u"문의", u"연락", u"전화"}},
    }};
    for (const Keywords& row : table) {
        for (const char16_t* word : row.words) {
            if (label.contains(QStringView(word)))
                return row.icon;
        }
    }
    return QuoteIcon::Info;
}

// Places the chip and speaker at the top and reserves the footer, note, pill and scale at the
// bottom, then centres the claim in what is left. The claim is paged first because the verdict is
// added to the last of its pages.
void Builder::factCheck(const Frame& f)
{
    // The names are bound to the fields of Edges by position, here and in versus and notice, so
    // their order must follow the struct.
    const auto [s, m, L, R, W, T, B] = Edges(*this, f);
    openCard(f);
    layout->itemsAtStart = 0;

    // The chip, and the speaker right-aligned on its row.
    const QString chip = QStringLiteral("팩트체크");
    const int chipSize = rpx(24.0 * s, 15, 1000);
    const double chipW = measurer.advance(chip, chipSize, 800, 0.0) + 1.3 * chipSize;
    const double chipH = std::round(1.62 * chipSize);
    shapeAt(-1, QRectF(L, T, chipW, chipH), QuoteRole::Accent, 0.2 * chipH, QuoteShapeKind::Rect);
    put(-1, chip, QPointF(L + 0.65 * chipSize, T + chipH / 2.0 + 0.36 * chipSize), chipSize, 800,
        QuoteRole::AccentInk, Qt::AlignLeft, chipW, 12, "chip");
    double headerH = chipH;
    const bool speaker = !people.name.isEmpty();
    if (speaker) {
        const int nameSize = rpx(28.0 * s, 15, 1000);
        const int titleSize = rpx(22.0 * s, 13, 1000);
        const double photoR = std::round(30.0 * s);
        // The room for name and title once the chip, the photo and 40 * s of gaps are taken off.
        // With s 1, a width of 1000, a chip of 140 and a photo radius of 30 it is 760.
        const double limit = W - chipW - 2.0 * photoR - 40.0 * s;
        const double total = measurer.advance(people.title, titleSize, 500, 0.0) + 12.0 * s
            + measurer.advance(people.name, nameSize, 800, 0.0);
        // Starting at R minus the total width makes the group end at the right edge. If the texts
        // are wider than limit, the start is held there, so the photo to its left stays clear of
        // the chip.
        const double nameX = R - std::min(total, limit);
        const double rowY = T + chipH / 2.0;
        picture(0, QuotePictureKind::Photo, QPointF(nameX - 14.0 * s - photoR, rowY), photoR, 0, false);
        const double nw = put(-1, people.name, QPointF(nameX, rowY + 0.36 * nameSize), nameSize, 800,
                              QuoteRole::CardInk, Qt::AlignLeft, 0.6 * limit, 13, "name");
        put(-1, people.title, QPointF(nameX + nw + 12.0 * s, rowY + 0.36 * nameSize), titleSize, 500,
            QuoteRole::CardInk2, Qt::AlignLeft, std::max(limit - nw - 12.0 * s, 30.0), 12, "name");
        headerH = std::max(chipH, 2.0 * photoR);
    }

    const double bottom = footer(f, sourceLine(settings, QStringLiteral("근거")), QString(), QuoteRole::CardInk2);
    const int verdictSize = rpx(40.0 * s, 18, 1000);
    const int noteSize = rpx(28.0 * s, 15, 1000);
    const int noteMin = rpx(22.0 * s, 13, 1000);
    const int scaleSize = rpx(18.0 * s, 11, 1000);
    const double pillH = std::round(1.75 * verdictSize);
    const double scaleH = 3.4 * scaleSize;
    const QString note = settings.note.trimmed();
    const double noteH = blockHeight(note, W, noteSize, noteMin, 500, 1.36, 2);

    // The claim, centred in the area above the verdict.
    const double claimTop = T + headerH + std::round(26.0 * s);
    // Subtracts from the bottom up everything drawn under the claim. With s 1, bottom 1000, a note
    // of 76 and a pill of 70 on a wide card this gives 1000 - 94 - 20 - 70 = 816; the pill then
    // spans 836 to 906 and the note 924 to 1000. The offsets used for drawing below must stay
    // equal to these.
    const double areaBottom = bottom - (noteH > 0 ? std::round(18.0 * s) + noteH : 0.0) - std::round(20.0 * s)
        - pillH - (f.narrow ? scaleH : 0.0);
    const double claimH = areaBottom - std::round(24.0 * s) - claimTop;
    const int claimSize = rpx(58.0 * s, 22, 1000);
    const int lineH = rpx(1.36 * claimSize, 1, 1000);
    // Counts the lines after the first, which itself needs 1.18 of the text size. A height of 300
    // with size 58 and a step of 79 gives (300 - 68.44) / 79 = 2.93, so 2 further lines and 3 in
    // all. The next line keeps the result between 1 and 5.
    const double k = std::floor((claimH - 1.18 * claimSize) / lineH);
    const int lines = k < 0 ? 1 : k < 4 ? int(k) + 1 : 5;
    const PageSpec spec{.width = W,
                        .px = claimSize,
                        .weight = 700,
                        .spacing = 0.0,
                        .lineStep = lineH,
                        .paragraphGap = 28,
                        .ellipsis = settings.continuation,
                        .openMark = openMark(settings.text),
                        .closeMark = closeMark(settings.text),
                        .balance = true};
    const QList<PageText> pages =
        speakerPages(settings.text, spec, std::max(rpx(40.0 * s, 1, 1000), 20), lines, measurer);
    // The size speakerPages settled on may differ from claimSize, and the first baseline has to
    // follow the size really used.
    const int firstSize = !pages.isEmpty() && !pages.first().lines.isEmpty() ? pages.first().lines.first().px
                                                                              : claimSize;
    // Remembers where the claim's pages begin, so that the loop below moves only the pages
    // textPages adds.
    const qsizetype pagesBefore = layout->pages.size();
    textPages(pages, L, claimTop + 0.95 * firstSize, QuoteRole::CardInk, settings.highlights, 0);
    for (qsizetype p = pagesBefore; p < layout->pages.size(); ++p) {
        QList<QuoteLine>& shown = layout->pages[p].lines;
        if (shown.isEmpty())
            continue;
        const double height = shown.last().y - shown.first().y + 1.18 * shown.first().px;
        const double down = std::max((claimH - height) / 2.0, 0.0);
        for (QuoteLine& line : shown)
            line.y += down;
    }
    layout->textArea = QRectF(L - 8, claimTop - 8, W + 16, claimH + 16);
    layout->regions.append(layout->textArea);

    // The verdict block: item 0, revealed after the claim.
    const QuoteVerdict verdict = settings.verdict;
    const QColor colour = quoteVerdictColour(verdict);
    const QColor ink = quoteVerdictInk(verdict);
    shapeAt(0, QRectF(L, areaBottom, W, 2), QuoteRole::CardRule, 0, QuoteShapeKind::Rect);
    const double pillTop = areaBottom + std::round(20.0 * s);
    const double iconSize = std::round(0.9 * verdictSize);
    const QString word = quoteVerdictWord(verdict);
    // The 1.5 verdictSize of space is 0.5 before the icon, 0.3 between icon and word and 0.7 after
    // it. On a wide card the pill stops at half the width, because the scale stands to its right.
    const double pillW = std::min(measurer.advance(word, verdictSize, 800, 0.0) + iconSize + 1.5 * verdictSize,
                                  f.narrow ? W : W / 2.0);
    // The colour is not one of the card's roles, so it is set on the shape that shapeAt returns.
    shapeAt(0, QRectF(L, pillTop, pillW, pillH), QuoteRole::Custom, 0.16 * pillH, QuoteShapeKind::Rect).colour =
        colour;
    icon(0, verdictIcon(verdict), QRectF(L + 0.5 * verdictSize, pillTop + (pillH - iconSize) / 2.0, iconSize, iconSize),
         QuoteRole::Custom, ink);
    put(0, word, QPointF(L + 0.8 * verdictSize + iconSize, pillTop + pillH / 2.0 + 0.36 * verdictSize), verdictSize,
        800, QuoteRole::Custom, Qt::AlignLeft, pillW - iconSize - verdictSize, 14, "verdict", ink);

    const double segGap = std::round(6.0 * s);
    double scaleX = L + pillW + std::round(40.0 * s);
    const double scaleW = f.narrow ? W : R - scaleX;
    // Five segments and the four gaps between them fill the scale: a width of 500 with gaps of 6
    // gives (500 - 24) / 5 = 95.2 for each.
    const double segW = (scaleW - 4.0 * segGap) / 5.0;
    // With segments of 12 or less the whole scale is left out, labels included, and the pill alone
    // carries the verdict.
    if (segW > 12.0) {
        double segTop = pillTop + 0.22 * pillH;
        // On narrow cards the scale goes under the pill and starts at the left edge. Its height is
        // the scaleH already taken off the claim's area and added again above the note.
        if (f.narrow) {
            scaleX = L;
            segTop = pillTop + pillH + std::round(18.0 * s);
        }
        const double segH = std::round(std::max(16.0 * s, 8.0));
        const int marked = quoteVerdictScale(verdict);
        for (int j = 0; j < 5; ++j) {
            const double sx = scaleX + j * (segW + segGap);
            // The marked segment is 1.5 times as high and starts a quarter of segH earlier, so it
            // stays centred on the others. If quoteVerdictScale gives a value outside 0 to 4, no
            // segment is marked.
            if (j == marked)
                shapeAt(0, QRectF(sx, segTop - segH / 4.0, segW, 1.5 * segH), QuoteRole::Custom, 0.3 * segH,
                        QuoteShapeKind::Rect)
                    .colour = colour;
            else
                shapeAt(0, QRectF(sx, segTop, segW, segH), QuoteRole::CardTint, 0.3 * segH, QuoteShapeKind::Rect);
        }
        // The marked segment reaches 1.25 segH below segTop, so beginning the labels at 1.4 keeps
        // them clear of it.
        const double labelY = segTop + 1.4 * segH + 0.95 * scaleSize;
        put(0, QStringLiteral("사실"), QPointF(scaleX, labelY), scaleSize, 600, QuoteRole::CardInk2, Qt::AlignLeft,
            2.0 * segW, 10, "scale");
        put(0, QStringLiteral("거짓"), QPointF(scaleX + scaleW, labelY), scaleSize, 600, QuoteRole::CardInk2,
            Qt::AlignRight, 2.0 * segW, 10, "scale");
    }
    if (noteH > 0)
        block(0, note, L, pillTop + pillH + std::round(18.0 * s) + (f.narrow ? scaleH : 0.0), W, noteSize, noteMin, 500,
              1.36, 2, QuoteRole::CardInk, Qt::AlignLeft, "note");
    // The verdict belongs to the last page of the claim. last() needs a page to be there, so this
    // must come after textPages.
    layout->pages.last().items.append(0);

    // The page counter on the chip row, below the speaker's photo when shown.
    layout->counterPx = rpx(20.0 * s, 13, 1000);
    layout->counterAt = QPointF(R, T + chipH / 2.0 + 0.36 * layout->counterPx
                                       + (speaker ? 2.0 * std::round(30.0 * s) : 0.0));
}

// Goes in two passes: the first only measures, to find a text size that both sides can share, and
// the second draws, shrinking one side further if the drawn result still runs over. The sides are
// columns on wide cards and one above the other on narrow ones.
void Builder::versus(const Frame& f)
{
    const auto [s, m, L, R, W, T, B] = Edges(*this, f);
    const auto [top, bottom] = openContent(*this, f, true, QString(), QStringLiteral("출처"), QString());
    const double avail = bottom - top;
    const double badgeR = std::round(44.0 * s);
    const bool stacked = f.narrow;
    const double columnW = stacked ? W : (W - 2.0 * badgeR - std::round(48.0 * s)) / 2.0;
    const double columnH = stacked ? (avail - 2.0 * badgeR - std::round(20.0 * s)) / 2.0 : avail;

    // value() gives an empty speaker when the list is shorter, so a missing side has no points
    // instead of reading past the end.
    const std::array<QStringList, 2> points{bulletLines(settings.speakers.value(0).text),
                                            bulletLines(settings.speakers.value(1).text)};
    struct Sizes {
        int name;
        int title;
        int point;
        double photoR;
    };
    // s is copied in: not every compiler lets a lambda capture a binding.
    const auto sizesAt = [&, s = s](double factor) {
        return Sizes{rpx(38.0 * s * factor, 18, 1000), rpx(24.0 * s * factor, 13, 1000),
                     rpx(30.0 * s * factor, 15, 1000), std::round(s * factor * (stacked ? 50.0 : 62.0))};
    };

    // One factor for both sides: measured only, the second side going on
    // from where the first stopped.
    double shared = 1.2;
    for (const QStringList& side : points) {
        // The factor falls from 1.2 in steps of 0.06 until the side fits. If nothing fits, it
        // passes 0.66 and ends near 0.60, which the drawing pass raises to 0.62.
        while (shared > 0.62) {
            const Sizes z = sizesAt(shared);
            // Adds up the heights that the drawing loop advances by: photo, name and title, the
            // gap around the rule, then the points. In the stacked form name and title stand
            // beside the photo and add nothing. Both places must change together.
            double need = (stacked ? 2.0 * z.photoR + std::round(16.0 * s)
                                   : 2.0 * z.photoR + std::round(22.0 * s) + 1.3 * z.name + 1.5 * z.title)
                + std::round(24.0 * s * shared);
            // The column less the dot and its gap, the same width the drawing loop gets from aw -
            // indent.
            const double pointW =
                columnW - 2.0 * std::max(std::round(7.0 * s * shared), 4.0) - std::round(14.0 * s);
            bool fitted = true;
            for (qsizetype i = 0; i < std::min<qsizetype>(side.size(), 4); ++i) {
                // A point that needs more than three lines at this size rejects the factor even if
                // the column would have the height for it.
                if (fitBlock(side.at(i), pointW, z.point, z.point, 500, 3, measurer).overflow) {
                    fitted = false;
                    break;
                }
                need += blockHeight(side.at(i), pointW, z.point, z.point, 500, 1.36, 3)
                    + std::round(16.0 * s * shared);
            }
            if (fitted && need <= columnH)
                break;
            shared -= 0.06;
        }
    }

    // The divider, the badge and the two side areas.
    QPointF badge;
    std::array<QRectF, 2> areas;
    if (stacked) {
        const double band = 2.0 * badgeR + std::round(20.0 * s);
        // Comes to the same value as columnH, so each area has the height that the first pass
        // measured against.
        const double half = (avail - band) / 2.0;
        const double midY = top + half + band / 2.0;
        shapeAt(-1, QRectF(L, midY - 1, W, 2), QuoteRole::CardRule, 0, QuoteShapeKind::Rect);
        badge = QPointF(f.rect.center().x(), midY);
        areas = {QRectF(L, top, W, half), QRectF(L, bottom - half, W, half)};
    } else {
        const double cx = f.rect.center().x();
        shapeAt(-1, QRectF(cx - 1, top, 2, avail), QuoteRole::CardRule, 0, QuoteShapeKind::Rect);
        badge = QPointF(cx, top + 0.3 * avail);
        areas = {QRectF(L, top, columnW, avail), QRectF(R - columnW, top, columnW, avail)};
    }
    shapeAt(-1, QRectF(badge.x() - badgeR, badge.y() - badgeR, 2.0 * badgeR, 2.0 * badgeR), QuoteRole::Accent, 0,
            QuoteShapeKind::Ellipse);
    const int vsSize = rpx(34.0 * s, 14, 1000);
    put(-1, QStringLiteral("VS"), QPointF(badge.x(), badge.y() + 0.36 * vsSize), vsSize, 800, QuoteRole::AccentInk,
        Qt::AlignHCenter, 2.0 * badgeR, 10, "vs");

    QuotePage page;
    for (int side = 0; side < 2; ++side) {
        const QRectF& area = areas.at(side);
        const double ax = area.x();
        const double ay = area.y();
        const double aw = area.width();
        const QString& name = side == 0 ? people.name : people.name2;
        const QString& title = side == 0 ? people.title : people.title2;
        // Each side starts from the shared factor and is lowered on its own, so the two differ
        // only where one of them did not fit.
        double factor = std::max(shared, 0.62);
        for (;;) {
            // Taken before anything of this side is drawn. If the try is rejected, undo removes
            // just this side's entries and leaves the header, the badge and a finished first side
            // in place.
            const LayoutAttempt attempt(*layout);
            const Sizes z = sizesAt(factor);
            double cursor = 0.0;
            if (stacked) {
                picture(0, QuotePictureKind::Photo, QPointF(ax + z.photoR, ay + z.photoR), z.photoR, side, false);
                const double textX = ax + 2.0 * z.photoR + std::round(24.0 * s);
                put(side, name, QPointF(textX, ay + z.photoR - 0.1 * z.name), z.name, 800, QuoteRole::CardInk,
                    Qt::AlignLeft, ax + aw - textX, 15, "name");
                put(side, title, QPointF(textX, ay + z.photoR + 1.2 * z.title), z.title, 500, QuoteRole::CardInk2,
                    Qt::AlignLeft, ax + aw - textX, 12, "name");
                cursor = ay + 2.0 * z.photoR + std::round(16.0 * s);
            } else {
                picture(0, QuotePictureKind::Photo, QPointF(ax + aw / 2.0, ay + z.photoR), z.photoR, side, false);
                layout->pictures.last().item = side;
                const double nameTop = ay + 2.0 * z.photoR + std::round(22.0 * s);
                put(side, name, QPointF(ax + aw / 2.0, nameTop + 0.9 * z.name), z.name, 800, QuoteRole::CardInk,
                    Qt::AlignHCenter, aw, 15, "name");
                const double titleTop = nameTop + 1.3 * z.name;
                put(side, title, QPointF(ax + aw / 2.0, titleTop + 0.9 * z.title), z.title, 500, QuoteRole::CardInk2,
                    Qt::AlignHCenter, aw, 12, "name");
                cursor = titleTop + 1.5 * z.title;
            }
            shapeAt(side, QRectF(ax, cursor + 6.0 * s, aw, 2), QuoteRole::CardRule, 0, QuoteShapeKind::Rect);
            cursor += std::round(24.0 * s * factor);
            const double dotR = std::max(std::round(7.0 * s * factor), 4.0);
            const double indent = 2.0 * dotR + std::round(14.0 * s);
            const QStringList& list = points.at(side);
            for (qsizetype i = 0; i < std::min<qsizetype>(list.size(), 4); ++i) {
                // The dot is centred half a text size below the top of the point, which puts it
                // beside the first line however many lines follow.
                shapeAt(side, QRectF(ax, cursor + z.point / 2.0 - dotR, 2.0 * dotR, 2.0 * dotR), QuoteRole::Accent, 0,
                        QuoteShapeKind::Ellipse);
                cursor += block(side, list.at(i), ax + indent, cursor, aw - indent, z.point, z.point, 500, 1.36, 3,
                                QuoteRole::CardInk, Qt::AlignLeft, "point")
                    + std::round(16.0 * s * factor);
            }
            // At most four points are drawn, so a longer list is flagged even when those four fit.
            // This stands inside the try, and undo restores the flags, so a rejected try leaves no
            // second entry.
            if (list.size() > 4)
                flag("point");
            const bool fits = cursor <= area.bottom() + 0.5;
            // At 0.6 or below the result is kept whether it fits or not, which ends the loop. From
            // 0.62 that means one more try at 0.54, flagged if it still runs over.
            if (factor <= 0.6 || fits) {
                if (!fits)
                    flag("point");
                break;
            }
            attempt.undo(*layout);
            factor -= 0.08;
        }
        page.items.append(side);
        page.chars += int(settings.speakers.value(side).text.size());
    }
    // In the stacked form the photos get no item while drawing. Their index is the side they were
    // drawn for, so it serves as the item and ties each photo to its side's texts.
    for (QuotePicture& photo : layout->pictures) {
        if (photo.kind == QuotePictureKind::Photo && photo.item < 0)
            photo.item = photo.index;
    }
    closeCard(*layout, page, QRectF(L, top, W, avail));
}

// Draws all the rows at one size and, if they run past the footer, takes them back and tries again
// smaller. The rows stay on a single page.
void Builder::notice(const Frame& f)
{
    const auto [s, m, L, R, W, T, B] = Edges(*this, f);
    const auto [top, bottom] = openContent(*this, f, false, settings.section, QStringLiteral("주최"), settings.note);
    const QList<QuoteItem> items = shownItems();

    QuotePage page;
    // Fewer than five rows start larger. From 1.2 in steps of 0.08 the tries go down to 0.64 and
    // then 0.56, which is accepted in any case.
    double factor = items.size() < 5 ? 1.2 : 1.0;
    for (;;) {
        const LayoutAttempt attempt(*layout);
        // The page is not part of what LayoutAttempt restores, so it is begun anew; otherwise rows
        // and character counts of rejected tries would add up.
        page = QuotePage();
        const int labelSize = rpx(30.0 * s * factor, 14, 1000);
        const int textSize = rpx(32.0 * s * factor, 15, 1000);
        double labelW = 0.0;
        // The widest label sets one column for all rows, which lines up their texts. It is then
        // held between 60 * s and 0.3 of the width, so that one long label cannot squeeze the
        // texts out.
        for (const QuoteItem& item : items)
            labelW = std::max(labelW, measurer.advance(item.label.trimmed(), labelSize, 800, 0.0));
        double labelCol = labelW + 8.0 * s;
        if (labelCol < 60.0 * s)
            labelCol = 60.0 * s;
        else if (labelCol > 0.3 * W)
            labelCol = 0.3 * W;
        double cursor = top;
        if (!items.isEmpty()) {
            const double iconR = std::round(24.0 * s * factor);
            const double labelX = L + 2.0 * iconR + std::round(20.0 * s);
            const double textX = labelX + labelCol + std::round(24.0 * s);
            const double textW = R - textX;
            const double pad = std::round(14.0 * s * factor);
            for (int i = 0; i < items.size(); ++i) {
                const QuoteItem& item = items.at(i);
                const QString text = item.text.trimmed();
                const double textTop = cursor + pad;
                const double h = blockHeight(text, textW, textSize, textSize, 500, 1.36, 3);
                const double baseline = textTop + 0.92 * textSize;
                const double mid = baseline - 0.34 * textSize;
                // The icon circle may not rise above textTop. With textSize 32 and iconR 24 the
                // middle of the first line lies 18.56 below textTop, less than the radius, so the
                // centre moves to 24 and label and text are shifted down by 5.44 to stay level
                // with it.
                const double centre = std::max(mid, textTop + iconR);
                const double shift = centre - mid;
                if (i > 0)
                    shapeAt(i, QRectF(L, cursor - 1, W, 2), QuoteRole::CardRule, 0, QuoteShapeKind::Rect);
                shapeAt(i, QRectF(L, centre - iconR, 2.0 * iconR, 2.0 * iconR), QuoteRole::Accent, 0,
                        QuoteShapeKind::Ellipse);
                icon(i, noticeIcon(item.label),
                     QRectF(L + 0.45 * iconR, centre - 0.55 * iconR, 1.1 * iconR, 1.1 * iconR), QuoteRole::AccentInk,
                     QColor());
                put(i, item.label.trimmed(), QPointF(labelX, baseline + shift), labelSize, 800,
                    QuoteRole::CardAccentText, Qt::AlignLeft, labelCol, 12, "label");
                block(i, text, textX, textTop + shift, textW, textSize, textSize, 500, 1.36, 3, QuoteRole::CardInk,
                      Qt::AlignLeft, "row");
                page.items.append(i);
                page.chars += int(item.text.size() + item.label.size());
                // A row is as high as its shifted text or its icon, whichever is more, plus the
                // padding on both sides. With a shift of 5.44, a text height of 44 and pad 14 that
                // is 28 + max(49.44, 48) = 77.44.
                cursor += 2.0 * pad + std::max(shift + h, 2.0 * iconR);
            }
        }
        const bool fits = cursor <= bottom + 0.5;
        // Half a unit of overrun is tolerated, and the last size is kept even if it does not fit,
        // with a flag. Without rows the cursor stays at top and nothing has to shrink.
        if (factor <= 0.6 || fits) {
            if (!fits)
                flag("items");
            break;
        }
        attempt.undo(*layout);
        factor -= 0.08;
    }
    closeCard(*layout, page, QRectF(L, top, W, bottom - top));
}

} // namespace tolv::news::quotelayout
