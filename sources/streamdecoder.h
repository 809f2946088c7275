#pragma once
// tolv::media::createLibavStreamSource: the source of a Stream input. It
// opens the input's planned address (planStream) with FFmpeg, decodes video
// and sound on a decoder thread of its own and hands each picture to the
// media cache and each block of sound to the input's audio ring on a second,
// presenting thread, at the time its timestamp asks for, the plan's buffer
// after arrival. It reconnects after every failure, end or stall (no packet
// for 5 s), reports its state as the input's message and logs to
// "tolv.stream.in" with addresses masked. Without FFmpeg it plays the address
// through the fall-back the factory makes (pictures only), except for SRT.
//
// Threads: the source is made, applied, updated and destroyed on the GUI
// thread. Its two threads share one worker state with it; stopping never
// waits for them: a background reaper joins them (warning when they take
// longer than 3 s), and after the stop they touch neither the media cache,
// the ring nor the engine.

#include "media/extrasource.h"

#include <functional>

namespace tolv::media {

// Makes the fall-back source under the given parent.
using StreamFallbackFactory = std::function<ExtraSource*(QObject* parent)>;

ExtraSource* createLibavStreamSource(const InputItem& item, const MediaContext& context, QObject* parent,
                                     StreamFallbackFactory fallback);

// Worker states of stream sources whose threads have not yet been joined,
// stopped ones included (tests and shutdown wait for 0). Any thread.
int streamWorkerCount();

} // namespace tolv::media
