#pragma once
// Where the nine mixer outputs are heard (0 the master, 1 to 7 the buses A to
// G, 8 the headphones): the output routing read from the audio settings (one
// device text and one channel text per mixer output), the plans that group
// the routed outputs by physical device (several outputs may share one
// device on different channels), the interleaved device block of a plan, and
// the audio layout texts ("Master", "BusC", "MAB", "DEFG", ...) with which
// recorders, streams, network and external outputs and the replay recorder
// name the mixer outputs they take.
//
// Channel texts: a pair "a + b" (a odd, b = a + 1, b at most 32; spaces
// optional) is stereo on device channels a and b; a single number 1 to 32 is
// a mono mix on that channel; the empty text is "1 + 2".
//
// Threads: pure, re-entrant functions. The routing is built on the GUI thread
// and handed to the audio engine; planOutputs and interleaveDeviceBlock run
// on the audio thread (interleaveDeviceBlock allocates nothing).

#include "audio/mixer/audiomixer.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace tolv {

struct Settings;

namespace audio {

struct OutputRoutingEntry {
    QString device; // empty: not sent to a device; "default": the system's default output
    QString channels; // a channel text

    bool operator==(const OutputRoutingEntry&) const = default;
};

// One entry per mixer output number.
using OutputRouting = std::array<OutputRoutingEntry, kMixerOutputs>;

struct DeviceMapping {
    qint32 output = 0; // mixer output number 0..8
    qint32 channel = 0; // first device channel, 0-based
    bool mono = false; // mixed down to `channel` alone; else `channel` and `channel` + 1

    bool operator==(const DeviceMapping&) const = default;
};

// One physical device and the mixer outputs it receives.
struct DevicePlan {
    QString device; // the resolved device id
    qint32 channels = 2; // interleaved channels of the device block
    QList<DeviceMapping> outputs;

    bool operator==(const DevicePlan&) const = default;
};

// Maps a configured device text to a device id; an empty answer means the
// device is not available.
using DeviceResolver = std::function<QString(const QString&)>;

// The routing of the audio settings: the master on "audio/outputDevice" (an
// empty text is the default device), the headphones on
// "audio/headphonesDevice" by the same rule, each bus on its bus device (an
// empty text is no device); "none" and "enabled" (any case) mean no device.
OutputRouting routingFromSettings(const Settings& settings);

// The device text a configured output device text stands for: trimmed, empty
// for "none" and "enabled" (any case), and for the empty text unless
// emptyIsDefault, which makes it "default".
QString routedDevice(const QString& configured, bool emptyIsDefault);

// Reads a channel text: true with the first device channel (0-based) and the
// mono flag written, or false with nothing written.
bool parseOutputChannels(const QString& text, int* first, bool* mono);

// One plan per device, in the order the devices are first met visiting the
// headphones, the master, then buses A to G (so on a shared device the
// headphones win a contested channel over the master, the master over the
// buses). An output without a device, or whose device the resolver does not
// find, is left out; an invalid channel text falls back to "1 + 2". Without a
// resolver the configured text is the id.
QList<DevicePlan> planOutputs(const OutputRouting& routing, const DeviceResolver& resolve = {});

// Writes `frames` interleaved frames of plan.channels channels into `block`
// from the mixer outputs (each `frames` stereo frames, or null for silence).
// Channels no mapping fills are silent; a mapping that does not fit the block
// or whose channels an earlier mapping holds is left out.
void interleaveDeviceBlock(const DevicePlan& plan, const std::array<const float*, kMixerOutputs>& outputs,
                           int frames, float* block);

// The mixer outputs an audio layout text names, in order; empty for a text
// that names none. Every layout names its outputs in ascending order.
QList<int> audioLayoutOutputs(const QString& layout);
// The same as a bit mask (bit n = mixer output n); for callers on a frame
// tick, which ask many layouts whether they take one bus.
quint32 audioLayoutMask(const QString& layout);

} // namespace audio
} // namespace tolv
