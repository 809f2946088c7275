#pragma once
// The readability of one colour on another, for the tally colours of the
// settings wherever they are shown: the windows' monitors and chips and the
// web controller's pages.
//
// Threads: pure functions; any thread.

class QColor;

namespace tolv {

// The relative luminance, 0 to 1: linearised sRGB weighted 0.2126, 0.7152
// and 0.0722.
double relativeLuminance(const QColor& colour);
// The WCAG 2 contrast ratio, 1 to 21: (lighter + 0.05) / (darker + 0.05).
double contrastRatio(const QColor& a, const QColor& b);

} // namespace tolv
