#include "media/encode/routetap.h"

#include "audio/audioengine.h"

namespace tolv::media {

namespace {

// The engine hands the stereo blocks of an input or of one output to a
// callback without a channel count; this adds it.
AudioEngine::BlockCallback stereo(RouteTapCallback callback)
{
    return [callback = std::move(callback)](const float* samples, int frames, qint64 position) {
        callback(samples, 2, frames, position);
    };
}

} // namespace

int addRouteTap(AudioEngine& engine, const audio::AudioRoute& route, RouteTapCallback callback)
{
    if (!callback)
        return 0;
    if (!route.input.isNull())
        return engine.addInputTap(route.input, stereo(std::move(callback)), route.point);
    if (route.outputs.isEmpty())
        return 0;
    if (route.outputs.size() == 1)
        return engine.addTap(stereo(std::move(callback)), route.outputs.constFirst());
    return engine.addLayoutTap(route.outputs, std::move(callback));
}

} // namespace tolv::media
