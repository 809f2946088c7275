#pragma once
// What a news bar's settings (tolv::news::NewsBarSettings,
// engine/model/news/newsbarsettings.h) say beyond their fields: the ids and
// accepted words of the headline placement and the bar composition, the
// style a bar is drawn in, and the span its headline text may take.
//
// Threads: pure functions; any thread.

#include "engine/model/news/newsbarsettings.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <utility>

namespace tolv::news {

// "both", "headline", "ticker"; a value outside them is "both".
QString compositionId(BarComposition composition);
// An id, "all", "headline+ticker", "headlineonly" or "tickeronly", trimmed,
// any case, every space removed ("Headline Only" passes); *out is written
// only on success.
bool parseComposition(const QString& text, BarComposition* out);
// "bottom", "tag", "attached"; a value outside them is "bottom".
QString placementId(HeadlinePlacement placement);
// An id, "box", "bottombox", "topleft", "toplefttag", "attach", "full" or
// "fullwidth", trimmed, any case; inner spaces count ("full width" fails).
// *out is written only on success.
bool parsePlacement(const QString& text, HeadlinePlacement* out);

// The settings' style with the attached placement; classic otherwise.
BarStyle effectiveStyle(const NewsBarSettings& settings);

// The horizontal extent (left, right), in reference pixels, the headline
// text may take: for the attached placement from the style's text edge to
// 1800, else inside box; narrowed 24 pixels clear of every obstacle that
// overlaps the box and the span, from the side its centre lies on; right is
// at least left + 60.
std::pair<double, double> headlineSpan(HeadlinePlacement placement, const QRectF& box, bool kicker,
                                       const QList<QRectF>& obstacles, BarStyle style);

} // namespace tolv::news
