#pragma once
// tolv::news::blurImage: the one blur of the news and graphics painters. Three
// passes of a box filter (rows, then columns, each pass) with edge clamping,
// each 8-bit channel of a pixel on its own, so premultiplied pixels stay
// valid. The cost per pixel does not depend on the radius.
//
// Threads: works only on its argument; any thread, several at once.

#include <QImage>

namespace tolv::news {

// Blurs image in place. The box radius is round(radius / 1.7); below 1 (and
// for a null image) nothing changes. An image that is neither premultiplied
// ARGB32 nor RGB32 comes back as premultiplied ARGB32.
void blurImage(QImage& image, double radius);

} // namespace tolv::news
