#pragma once
// The quote card builders and their one entry: layoutQuote turns a quote
// input's settings, its resolved people and the card's geometry into a
// QuoteLayout by running the builder of its template at its resolved size
// (basic on the 1920x1080 frame, full filling the card's area), then the
// rules the speech cards share and the reveal steps.
//
// Threads: pure functions; any thread (the measurer's own rule aside). The
// system lays cards out on the GUI thread.

#include "news/quotes/quotelayout.h"

namespace tolv::news {

struct FitResult;

// The layout of one card; every template and size gives at least one step.
QuoteLayout layoutQuote(const QuoteSettings& settings, const QuotePeople& people, const QuoteGeometry& geometry,
                        const TextMeasurer& measurer);

// The article card's date and time: "2024. 5. 3. 14:00", with withPrefix
// after "입력 "; empty without either.
QString articleTime(const QuoteSettings& settings, bool withPrefix);

namespace quotelayout {

// round(value) (half away from zero) clamped to [low, high]; low when low >
// high and the rounded value is below low, else high.
int rpx(double value, int low, int high);
// A data card frame's inner margin: 0.045 x width within [24, 56].
double innerMargin(double width);
// A data card text fitted into at most maxLines lines of width (at least
// 10), the size down to minSize in steps of 2, without letter spacing.
FitResult fitBlock(const QString& text, double width, int size, int minSize, int weight, int maxLines,
                   const TextMeasurer& measurer);

} // namespace quotelayout

} // namespace tolv::news
