#pragma once
// Picture placement: where a picture lands in its frame under a
// tolv::VideoPosition (crop, source quarter turn, zoom and pan, 3D rotation
// about a movable origin through a fixed perspective camera), and the box a
// forced 4:3 or 16:9 picture fills. The CPU and GPU picture stages and the
// layer template previews share these two functions, so every path places a
// picture the same way.
//
// Threads: pure functions; any thread.

#include "engine/model/inputvideo.h"

#include <QRectF>
#include <QVector3D>
#include <array>

namespace tolv::video {

struct PlacedQuad {
    // Homogeneous corners (x, y, w); the point on the frame is (x / w, y / w).
    // Order: top left, top right, bottom right, bottom left of the cropped
    // source, wherever the rotations take them.
    std::array<QVector3D, 4> corners{};
    // The part of the source picture the corners show, normalised.
    QRectF source;
};

// The box, in normalised frame units, of a picture of the aspect chosen by
// `mode` (1: 4:3, 2 and above: 16:9; 0 or below: the whole frame) fitted
// centred into a frame of width / height `aspect`.
QRectF aspectBox(int mode, double aspect);

// Places the picture. `aspect` is the frame's width / height; `rotateSource`
// applies the position's sourceRotation (an input's own picture only);
// `source` is the part of the texture to use before the crop; `frame` is the
// part of the box that the source fills.
PlacedQuad place(const VideoPosition& position, double aspect, bool rotateSource,
                 const QRectF& source, const QRectF& frame);

} // namespace tolv::video
