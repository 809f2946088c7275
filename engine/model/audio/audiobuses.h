#pragma once
// The audio bus entries of the settings value: one output device text and one
// output channel text per bus A to G in "audio/busDevices" and
// "audio/busChannels" (seven entries each, joined by "|"), whether a bus is
// enabled, the bus new inputs are sent to ("audio/defaultBus") and the output
// channel texts the audio output settings offer.
//
// A device text is empty or "none" (any case) for a bus that is off,
// "enabled" for a bus that is on without an output device of its own,
// "default" for the system's default output, else an output device's id.
// A channel text is a pair "%1 + %2" or one channel number; an empty entry
// reads as "1 + 2".
//
// Threads: functions without state on a settings value owned by the caller.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tolv {

struct Settings;

// Entry slot (1 to 7, buses A to G) of "audio/busDevices", trimmed; an empty
// text for any other slot or a missing entry.
QString audioBusDevice(const Settings& settings, int slot);
// Sets entry slot (1 to 7) of "audio/busDevices" to the trimmed text, keeping
// seven entries joined by "|"; other slots change nothing.
void setAudioBusDevice(Settings& settings, int slot, const QString& device);
// Entry slot (1 to 7) of "audio/busChannels", trimmed; "1 + 2" when the entry
// is empty or missing and for any other slot.
QString audioBusChannels(const Settings& settings, int slot);
// Sets entry slot (1 to 7) of "audio/busChannels" to the trimmed text,
// keeping seven entries joined by "|" and writing "1 + 2" into every other
// entry that is empty; other slots change nothing.
void setAudioBusChannels(Settings& settings, int slot, const QString& channels);
// True when the bus's device text is neither empty nor "none" (any case);
// false for slot 0 and slots outside 1 to 7.
bool audioBusEnabled(const Settings& settings, int slot);
// The slot "audio/defaultBus" names (tolv::audioBusSlot); 0 when it names no bus.
int defaultAudioBusSlot(const Settings& settings);
// The 48 output channel texts: the pairs "1 + 2" to "31 + 32", then the
// single channels "1" to "32".
QStringList audioOutputChannelChoices();

} // namespace tolv
