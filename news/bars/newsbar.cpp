/*
 * Converts a bar's composition and headline placement to and from words, and works out the
 * horizontal room a headline has. The id functions give one fixed word per value, and the parsers
 * accept those words along with several aliases. The span starts from the box or, for an attached
 * bar, from the style's text edge, and is then narrowed around obstacles.
 */
#include "news/bars/newsbar.h"

#include "news/bars/barstyles.h"
#include "news/core/aliases.h"

#include <algorithm>

namespace tolv::news {

QString compositionId(BarComposition composition)
{
    switch (composition) {
    case BarComposition::Headline:
        return QStringLiteral("headline");
    case BarComposition::Ticker:
        return QStringLiteral("ticker");
    // Any value not named above is written as "both", a word the parser below accepts.
    default:
        return QStringLiteral("both");
    }
}

bool parseComposition(const QString& text, BarComposition* out)
{
    QString word = text;
    // Blanks inside the word go as well, so "headline + ticker" matches the alias
    // "headline+ticker".
    word.removeIf([](QChar c) { return c.isSpace(); });
    return parseAlias<BarComposition>(word,
                                      {{"both", BarComposition::Both},
                                       {"all", BarComposition::Both},
                                       {"headline+ticker", BarComposition::Both},
                                       {"headline", BarComposition::Headline},
                                       {"headlineonly", BarComposition::Headline},
                                       {"ticker", BarComposition::Ticker},
                                       {"tickeronly", BarComposition::Ticker}},
                                      out);
}

QString placementId(HeadlinePlacement placement)
{
    switch (placement) {
    case HeadlinePlacement::Tag:
        return QStringLiteral("tag");
    case HeadlinePlacement::Attached:
        return QStringLiteral("attached");
    default:
        return QStringLiteral("bottom");
    }
}

bool parsePlacement(const QString& text, HeadlinePlacement* out)
{
    return parseAlias<HeadlinePlacement>(text,
                                         {{"bottom", HeadlinePlacement::Bottom},
                                          {"box", HeadlinePlacement::Bottom},
                                          {"bottombox", HeadlinePlacement::Bottom},
                                          {"tag", HeadlinePlacement::Tag},
                                          {"topleft", HeadlinePlacement::Tag},
                                          {"toplefttag", HeadlinePlacement::Tag},
                                          {"attached", HeadlinePlacement::Attached},
                                          {"attach", HeadlinePlacement::Attached},
                                          {"full", HeadlinePlacement::Attached},
                                          {"fullwidth", HeadlinePlacement::Attached}},
                                         out);
}

// A chosen style counts only for an attached bar; the other placements use Classic whatever the
// settings hold.
BarStyle effectiveStyle(const NewsBarSettings& settings)
{
    return settings.placement == HeadlinePlacement::Attached ? settings.style : BarStyle::Classic;
}

std::pair<double, double> headlineSpan(HeadlinePlacement placement, const QRectF& box, bool kicker,
                                       const QList<QRectF>& obstacles, BarStyle style)
{
    double left = 0.0;
    double right = 0.0;
    // An attached bar takes nothing horizontal from the box; only its top and height still matter,
    // in the obstacle test below.
    if (placement == HeadlinePlacement::Attached) {
        left = styledTextLeft(style, kicker);
        right = 1800.0;
    } else {
        // A box at 100 with width 1000 gives 124 to 1076, or 284 to 1076 with a kicker.
        left = box.x() + (kicker ? 184.0 : 24.0);
        right = box.x() + box.width() - 24.0;
    }
    for (const QRectF& rect : obstacles) {
        if (rect.width() <= 0.0 || rect.height() <= 0.0)
            continue;
        // The comparisons are strict, so a rectangle that merely touches an edge takes no room.
        const bool vertical = rect.y() + rect.height() > box.y() && rect.y() < box.y() + box.height();
        // This tests the span as narrowed so far, so the order of the obstacles can change the
        // result.
        const bool horizontal = rect.x() + rect.width() > left && rect.x() < right;
        if (!vertical || !horizontal)
            continue;
        // The half in which the obstacle's centre lies decides the side that gives way. In a span
        // of 100 to 1100, one from 200 to 300 moves left to 324, and one from 900 to 1000 moves
        // right to 876. A centre exactly in the middle trims the right.
        if (rect.x() + rect.width() / 2.0 < (left + right) / 2.0)
            left = std::max(left, rect.x() + rect.width() + 24.0);
        else
            right = std::min(right, rect.x() - 24.0);
    }
    // The span is at least 60 wide even when obstacles leave less: 1000 to 1020 becomes 1000 to
    // 1060. The right end may then reach into an obstacle or past the box.
    right = std::max(right, left + 60.0);
    return {left, right};
}

} // namespace tolv::news
