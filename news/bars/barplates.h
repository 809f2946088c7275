#pragma once
// The plates of a styled news bar: the backgrounds that a bar style other
// than classic draws behind its ticker band (with the clock cell and the
// weather column's separator), behind its headline and as the kicker chip
// at the headline's left. The news bar renderer bakes each once per look,
// size and region change and only draws it afterwards. Reference units of
// the 1920x1080 frame; the shapes are placed for a headline band 156 units
// high, so a lower band cuts what reaches below its bottom.
//
// Threads: pure functions; painting on any thread that may paint.

#include "engine/model/news/newsbarsettings.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace tolv::news {

struct BarPalette;

// The band rect a with its bottom edge moved down to the next whole device
// pixel at sy device pixels per reference unit, so that no gap shows between
// the headline plate and the band below it.
QRectF plateBand(const QRectF& a, double sy);

// The ticker plate over the band t: the style's band fill, the clock cell
// when the clock is on, and the weather separator left of weatherLeft when
// at least one city is shown. Nothing for a style outside the table.
void paintTickerPlate(QPainter& painter, BarStyle style, const BarPalette& palette, const QRectF& t, bool clock,
                      double weatherLeft, int cities);
// The headline plate over the band b: its fill and the style's decorations,
// some only with or only without a kicker, the rule of style 4 at the
// bottom only without the ticker below.
void paintHeadlinePlate(QPainter& painter, BarStyle style, const BarPalette& palette, const QRectF& b, bool kicker,
                        bool ticker);
// The kicker chip's shape in kicker over the band b (nothing for styles 2
// and 12, whose kicker is text only).
void paintKickerPlate(QPainter& painter, BarStyle style, const QRectF& b, const QColor& kicker);
// The width of the kicker plate's layer: the full frame for style 13, whose
// kicker is an upper deck, else 320.
double kickerPlateWidth(BarStyle style);

} // namespace tolv::news
