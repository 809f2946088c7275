#include "engine/model/aicamera.h"

#include "engine/model/inputitem.h"
#include "engine/model/inputvideo.h"

#include <algorithm>

namespace tolv::aicam {

namespace {

constexpr int kAiTrackCategory = 7;

} // namespace

bool canFrame(const InputItem& input)
{
    switch (input.type) {
    case InputType::Image:
    case InputType::Video:
    case InputType::Camera:
    case InputType::VideoList:
    case InputType::Photos:
    case InputType::ImageSequence:
    case InputType::DesktopCapture:
    case InputType::Stream:
    case InputType::VideoDelay:
    case InputType::Browser:
    case InputType::Replay:
    case InputType::ReplayPreview:
    case InputType::VideoCall:
    case InputType::OMT:
    case InputType::NDI:
        return true;
    default:
        return false;
    }
}

bool active(const InputItem& input)
{
    if (!canFrame(input) || !input.ptzVirtualOf.isNull())
        return false;
    if (input.aiCamera.enabled)
        return true;
    if (input.category != kAiTrackCategory)
        return false;
    switch (input.type) {
    case InputType::Camera:
    case InputType::Stream:
    case InputType::VideoDelay:
    case InputType::OMT:
    case InputType::NDI:
        return true;
    case InputType::VideoCall:
        return input.call.remote.isEmpty() || input.call.remote == QLatin1String("Camera");
    default:
        return false;
    }
}

int lookSideOf(const VideoPosition& position)
{
    const QRectF box = position.box();
    const QRectF crop = position.cropRect();
    const double x = box.x() + (crop.x() + crop.width() / 2.0) * box.width();
    if (x < 0.45)
        return 1;
    if (x > 0.55)
        return -1;
    return 0;
}

SizeTarget targetForOutput(const VideoPosition& position, QSizeF outputSize, double eyeY, double headHeight,
                           double faceX, double lookRoom)
{
    const double w = std::max(outputSize.width(), 1.0);
    const double h = std::max(outputSize.height(), 1.0);
    const QRectF b = position.box();
    const double bw = std::max(b.width(), 0.000001);
    const double bh = std::max(b.height(), 0.000001);
    SizeTarget t;
    t.head = std::clamp((headHeight / h) / bh, 0.02, 0.9);
    t.eyeLine = std::clamp((eyeY / h - b.y()) / bh, 0.0, 0.95);
    t.centreX = std::clamp((faceX / w - b.x()) / bw, 0.05, 0.95);
    t.lookRoom = std::clamp((lookRoom / w) / bw, 0.0, 0.3);
    t.lookSide = 0;
    if (t.lookRoom > 0.0) {
        t.lookSide = lookSideOf(position);
        if (t.lookSide == 0)
            t.lookRoom = 0.0;
    }
    return t;
}

} // namespace tolv::aicam
