#pragma once
// tolv::graphics::render: the one way a graphic picture is made. Paints a
// look (style and two colours) at a pixel size through the style's painter
// and finishes with a fixed per-pixel dither: the same look and size give the
// same picture, bit for bit, so callers cache pictures by signature and size.
//
// Threads: any thread, several calls at once (the media cache paints on
// pool threads, the pickers on the GUI thread). The only state kept is the
// dither's pixel positions for the last few picture sizes, behind a mutex.

#include "engine/model/graphicsettings.h"
#include "graphics/toolkit.h"

#include <QImage>
#include <QSize>

namespace tolv::graphics {

// An opaque premultiplied ARGB32 picture; a null picture for an empty size.
// A style key that names no painter paints studio.beams; invalid colours
// paint in the default palette's colours.
QImage render(const GraphicSettings& settings, QSize size);

// The six painting colours of a look.
StylePalette stylePalette(const GraphicSettings& settings);
// The painter of a style key (case-insensitive); studio.beams' for any key
// without one.
StylePainter painterFor(const QString& key);
// The keys that have a painter of their own, in no particular order.
QStringList paintedStyles();
// The renderer's dither over a finished picture: -1, 0 or +1 on red, green
// and blue of each pixel from the pixel's position; alpha becomes 255.
void dither(QImage& picture);

} // namespace tolv::graphics
