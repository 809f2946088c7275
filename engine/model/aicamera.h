#pragma once
// Pure questions about an input's AI camera record: which inputs can be
// framed, when the AI camera works on an input, the side a placed picture's
// person should look to, and the conversion of a target given in output
// pixels (a layout box's size target) into fractions of the picture.
//
// Threads: pure functions; any thread.

#include <QSizeF>

namespace tolv {

struct InputItem;
struct VideoPosition;

namespace aicam {

// A custom framing target in fractions of the camera picture.
struct SizeTarget {
    double head = 0.3;      // head height, 0.02..0.9
    double eyeLine = 0.36;  // eye line from the top, 0..0.95
    double centreX = 0.5;   // face centre, 0.05..0.95
    double lookRoom = 0.0;  // 0..0.3
    int lookSide = 0;       // -1 look left, 0 either, 1 look right
    bool operator==(const SizeTarget&) const = default;
};

// The input's kind has a picture the AI camera can frame.
bool canFrame(const InputItem& input);
// The AI camera works on this input now: a frameable input that is no PTZ
// virtual input, switched on, or a live camera-like input filed in the AI
// Track category (7).
bool active(const InputItem& input);
// 1 when the visible picture's centre stands left of 0.45 of the frame, -1
// right of 0.55, else 0.
int lookSideOf(const VideoPosition& position);
// A target in pixels of the output frame (eye line y, head height, face
// centre x, look room) as fractions of the picture placed with position.
SizeTarget targetForOutput(const VideoPosition& position, QSizeF outputSize, double eyeY, double headHeight,
                           double faceX, double lookRoom);

} // namespace aicam
} // namespace tolv
