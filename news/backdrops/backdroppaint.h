#pragma once
// Painting the backdrops of quote cards (engine/model/news/quotebackdrop.h): any
// backdrop into a rectangle (the theme's two planes, a solid colour, the
// twelve patterns and gradients, a photo, a graphic style; nothing for
// transparent and input backdrops, which the caller composes), backdrop
// photos prepared once at device resolution, and the picker's thumbnails.
// Texture patterns, photos and graphics are computed at the device size
// the painter's transform gives, never at 40,000,000 pixels or more.
//
// Threads: free functions over their arguments; any thread, several at once
// (graphic backdrop jobs call drawBackdrop on pool threads). The painter and
// images passed in belong to the caller's thread.

#include "engine/model/news/quotebackdrop.h"
#include "news/core/newslook.h"

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace tolv::news {

// The backdrop's photo decoded from its bytes, cropped centred to the
// target's aspect, scaled to exactly size and blurred by its blur in
// reference pixels of a 1080-line frame (heightScale: the device pixels of
// 1080 reference lines); premultiplied ARGB32. Null without bytes, for bytes
// that are no picture, and for an empty or too large size.
QImage prepareBackdropPhoto(const Backdrop& backdrop, QSize size, double heightScale);

// The backdrop in rect (the painter's units). prepared, when given and not
// null, is the photo or graphic picture to draw (so that a renderer
// prepares it once); otherwise it is made here at the device size.
void drawBackdrop(QPainter& painter, const Backdrop& backdrop, const Theme& theme, const QRectF& rect,
                  const QImage* prepared);

// The backdrop over black at size (transparent and input backdrops show
// black); null for an empty size.
QImage backdropThumbnail(const Backdrop& backdrop, const Theme& theme, QSize size);

} // namespace tolv::news
