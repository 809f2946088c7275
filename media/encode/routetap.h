#pragma once
// The one way recorders and outputs take the sound of an audio route: a
// route (a list of mixer outputs taken as stereo pairs, or one input's sound
// at a point of its strip) becomes one tap on the audio engine whose
// callback always has the same shape, whatever the route's kind. The route's
// delay is not applied here: each consumer applies it in its own way.
//
// Threads: addRouteTap is called on the GUI thread. The callback runs on the
// audio thread with blocks of 480 frames; it must not block, and the samples
// are valid only during the call.

#include "audio/audioroutes.h"

#include <QtGlobal>

#include <functional>

namespace tolv::media {

class AudioEngine;

// Interleaved 32-bit float samples, the channels of a frame (2 per stereo
// pair), the frames of the block and the audio engine's 48 kHz sample
// position of the block's first frame.
using RouteTapCallback = std::function<void(const float* samples, int channels, int frames, qint64 position)>;

// Installs the tap that `route` asks for: an input tap on the route's input
// (2 channels), else an output tap on its one output (2 channels), else a
// layout tap on its outputs (2 channels per output, the pairs interleaved
// frame by frame in list order). Answers the tap's id, which the caller
// removes with AudioEngine::removeTap, or 0 when nothing was installed (an
// empty callback, or a route with neither outputs nor input).
int addRouteTap(AudioEngine& engine, const audio::AudioRoute& route, RouteTapCallback callback);

} // namespace tolv::media
