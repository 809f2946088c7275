#pragma once
// The geometry and the tag chip of a news bar's ticker lines, shared by the
// flip layers (one tag and one text layer per line) and the scroll strip
// (every line side by side): where a style puts its tag chip, how far the
// line's text starts after it, and the chip itself in the shape of the bar
// style. Reference units of the 1920x1080 frame.
//
// Threads: pure functions; painting on any thread that may paint with fonts.

#include "engine/model/news/newsbarsettings.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace tolv::news {

class TextMeasurer;
struct BarPalette;
struct Theme;

// The tag chip's text: 21 px, weight 700.
inline constexpr int kTickerTagSize = 21;
inline constexpr int kTickerTagWeight = 700;

// The left edge of a styled bar's tag chip (232 for most styles).
double tickerTagX(BarStyle style);
// The chip rect of a tag at x whose text advance is tagAdvance: 30 units
// high about cy, full band height for the block styles (5, 16), sized to
// the text for styles 2, 7 and 12.
QRectF tickerChipRect(BarStyle style, double x, double tagAdvance, const QRectF& band, double cy);
// How far after the chip's left edge the line's text starts (104 for the
// classic 88-wide chip).
double tickerTextOffset(BarStyle style, double tagAdvance);
// The tag chip into chip: the style's shape in the ticker chip colour (the
// theme's live colour while breaking) and the tag squeezed to the style's
// limit, or, for styles 2, 7 and 12, a mark beside or under the plain text.
void paintTickerTag(QPainter& painter, BarStyle style, const QRectF& chip, const QString& tag,
                    const BarPalette& palette, const Theme& theme, bool breaking, const TextMeasurer& measurer,
                    double cy);

} // namespace tolv::news
