#pragma once
// What sound a recorder, a stream output, the shared-memory output or the
// replay recorder takes: an AudioRoute is either a list of mixer outputs, one
// per stereo pair of the destination's channels, or one input's sound at a
// point of its strip, plus a delay. The route builders read the audio layout
// texts that the output configuration stores ("Master", "BusC", "MAB",
// "None", ...).
//
// Threads: pure, re-entrant functions; any thread.

#include "audio/mixer/audiomixer.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <array>

namespace tolv::audio {

struct AudioRoute {
    // Mixer outputs (0 the master, 1 to 7 buses A to G, 8 the headphones),
    // one per stereo pair of the destination, in channel order.
    QList<int> outputs;
    // The input of an input route; null otherwise.
    QUuid input;
    // Where an input route reads the input's strip.
    InputTapPoint point = InputTapPoint::PreFader;
    // The route's delay in milliseconds; the builders leave it 0 and the
    // output configuration sets it.
    int delayMs = 0;

    // A route with no outputs and no input carries no sound.
    bool isEmpty() const { return outputs.isEmpty() && input.isNull(); }

    bool operator==(const AudioRoute&) const = default;
};

// The route of an audio layout text for a destination of `channels`
// channels: empty for "None" (trimmed, any case); otherwise the outputs the
// layout names, the master when it names none, and no more stereo pairs than
// max(1, channels / 2), dropped from the end.
AudioRoute audioRouteFor(const QString& layout, int channels);

// A route that takes one input's sound at a tap point, with no delay.
AudioRoute inputRoute(const QUuid& input, InputTapPoint point);

// The letters of the buses a layout takes whose flag in `enabled` (indexed by
// mixer output number, 1 to 7 for buses A to G) is false, in layout order and
// joined with ", " ("B, C"); empty when every bus of the layout is enabled.
QString disabledBusesOf(const QString& layout, const std::array<bool, 8>& enabled);

} // namespace tolv::audio
