#pragma once
// A camera position stored in a PTZ virtual input, in the camera's own units.
//
// Threads: a plain value; any thread.

#include <QtGlobal>

namespace tolv {

struct PtzPosition {
    bool valid = false;
    qint32 pan = 0;
    qint32 tilt = 0;
    qint32 zoom = 0;
    bool operator==(const PtzPosition&) const = default;
};

} // namespace tolv
