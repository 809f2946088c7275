#pragma once
// The audio bus entries of the settings value: one output device text per bus
// A to G in "audio/busDevices" (entries joined by "|"), whether a bus is
// enabled, and the bus new inputs are sent to ("audio/defaultBus").
//
// A device text is empty or "none" (any case) for a bus that is off,
// "enabled" for a bus that is on without an output device of its own,
// "default" for the system's default output, else an output device's id.
//
// Threads: functions without state on a settings value owned by the caller.

#include <QtCore/QString>

namespace tolv {

struct Settings;

// Entry slot (1 to 7, buses A to G) of "audio/busDevices", trimmed; an empty
// text for any other slot or a missing entry.
QString audioBusDevice(const Settings& settings, int slot);
// Sets entry slot (1 to 7) of "audio/busDevices", keeping seven entries
// joined by "|"; other slots change nothing.
void setAudioBusDevice(Settings& settings, int slot, const QString& device);
// True when the bus's device text is neither empty nor "none" (any case);
// false for slot 0 and slots outside 1 to 7.
bool audioBusEnabled(const Settings& settings, int slot);
// The slot "audio/defaultBus" names (tolv::audioBusSlot); 0 when it names no bus.
int defaultAudioBusSlot(const Settings& settings);

} // namespace tolv
