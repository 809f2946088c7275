#pragma once
// tolv opaque pictures: the cache keys of pictures whose maker knows every
// pixel is opaque (a file decoder's picture converted from 4:2:0 without
// alpha), so that the CPU compositor can take such a picture as the
// programme without reading it through to check. QImage::cacheKey changes
// whenever a picture's pixels are written and is never given out twice, so
// a key stays true for as long as anyone sees it; only the latest keys are
// kept, and a key not found is checked as before.
//
// Threads: any thread.

#include <QtGlobal>

namespace tolv {

// Notes that the picture with cache key key is opaque in every pixel.
void markOpaque(qint64 key);
// True when the picture with that cache key was marked opaque lately.
bool knownOpaque(qint64 key);

} // namespace tolv
