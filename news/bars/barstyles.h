#pragma once
// The nineteen bar styles of an attached news bar (tolv::news::BarStyle,
// engine/model/news/newsbarsettings.h): their ids with the aliases operators and
// API calls may use, the translated display names and hints the editors
// list, and what the style decides of the headline's layout: where its text
// starts, whether it is set as a deck under its kicker (and the baselines of
// the deck's lines), the sizes it is fitted at, and the kicker label.
// Painting the styles is the news renderer's.
//
// Threads: pure functions; any thread (the measurer given decides where a
// fit may run).

#include "engine/model/news/newsbarsettings.h"
#include "news/core/text/textfit.h"

#include <QList>
#include <QString>

namespace tolv::news {

class TextMeasurer;
struct HeadlineText;

// All nineteen, in value order.
QList<BarStyle> barStyles();
// The id ("classic", "twodeck" ...); a value outside the table is classic.
QString barStyleId(BarStyle style);
// An id or alias ("a", "b", "default", "standard", "double", "doublerule",
// "deck", "two-deck", "doubledeck"), trimmed, any case; *out is written only
// on success.
bool parseBarStyle(const QString& text, BarStyle* out);
// The translated display name and hint (context "NewsBar").
QString barStyleName(BarStyle style);
QString barStyleHint(BarStyle style);

// The left edge of an attached bar's headline text, reference pixels.
double styledTextLeft(BarStyle style, bool kicker);
// Whether the headline is set as a deck: the kicker above, the headline below.
bool deckHeadline(BarStyle style, bool kicker);
// The baseline of deck line index (from 0) of lines, from the top of the
// headline rectangle.
double deckBaseline(BarStyle style, int lines, int index);
// The headline fitted for the style: the attached fitting, but for a deck
// (twodeck, or kicker with a kicker label), which has sizes of its own.
FitResult fitStyledHeadline(BarStyle style, const HeadlineText& text, double width, int lines, bool kicker,
                            const TextMeasurer& measurer);
// The label in front of or above the headline: "속보" in breaking mode,
// else what the item's chip says ("3위", the topic texts); empty for none.
// Breaking and rank are in the bar's language (NewsBarSettings::language:
// "Breaking", "#3" in English); the topic texts are the operator's.
QString kickerLabel(const HeadlineItem& item, bool breaking, const QString& language = QString());

} // namespace tolv::news
