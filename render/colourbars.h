#pragma once
// The colour bars picture of a ColourBars input: the high-definition bar
// layout (side panels, seven bars, four rows) in fixed 8-bit colours.
//
// Threads: a pure function of the size; any thread.

#include <QImage>
#include <QSize>

namespace tolv {

// A picture of `size` in premultiplied ARGB, every pixel opaque; a size with
// a side below 1 gives an image filled black without the bars.
QImage colourBarsImage(QSize size);

} // namespace tolv
