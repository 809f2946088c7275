/*
 * Decides whether an input has a layer to draw, stopping at the first.
 */
#include "video/inputvideo.h"

#include <algorithm>

namespace tolv {

bool InputVideo::hasLayers() const
{
    return std::any_of(layers.begin(), layers.end(),
                       [](const VideoLayer& l) { return l.visible && !l.input.isNull(); });
}

} // namespace tolv
