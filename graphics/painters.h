#pragma once
// The style painters, one per catalogue key: paint<Key in camel case>. Each
// paints the whole canvas in canvas units with the toolkit and keeps nothing
// between calls.
//
// Threads: any thread; each call paints only its own canvas.

#include "graphics/toolkit.h"

namespace tolv::graphics {

// Stage lights and the fallback of every key without a painter.
void paintStudioBeams(Canvas& canvas, const StylePalette& palette);
void paintNewsGlass(Canvas& canvas, const StylePalette& palette);
void paintSpotlight(Canvas& canvas, const StylePalette& palette);

} // namespace tolv::graphics
