#pragma once
// The audio choices of the outputs that carry sound: the choice texts each
// kind of output offers ("Master", "BusA" to "BusG", layouts of several
// stereo pairs such as "MAB", "None", and "Input" for the multi-recorder),
// how a stored or typed choice is matched against a list, the limits on an
// output's audio delay and on a recording's channel count, and the edit of
// the output configuration's audio fields by one "<target>,<property>,<value>"
// text, which the function SetOutputAudioProperty runs.
//
// Threads: pure functions; any thread. The lists are built anew on each call.

#include "engine/model/functioncall.h"
#include "engine/settings/outputconfig.h"

#include <QString>
#include <QStringList>

namespace tolv {

// Output and route audio delays are limited to -2000 to 2000 ms.
constexpr int kAudioDelayLimitMs = 2000;

// "Master", "BusA" to "BusG", "MA", "MAB", "MABC", "MABCDEFG", "AB", "CD",
// "ABCD", "DE", "FG", "DEFG".
QStringList recordingAudioChoices();
// The recording list without "MABC" and "MABCDEFG".
QStringList streamingAudioChoices();
// The recording list; offered by the external and network outputs.
QStringList outputAudioChoices();
// "Input", "Master", "None", then the recording list without "Master".
QStringList razuzOvurovAudioChoices();

// The entry of the list, as the list writes it, that equals the trimmed text
// without regard to case; empty when none does.
QString matchAudioChoice(const QStringList& list, const QString& text);

// The value limited to -2000 to 2000.
int clampAudioDelayMs(int ms);

// Channels a recording of that format carries: 16 for "AVI" and "HQAVI"
// (exactly so written), 2 for every other format.
int recordingChannelLimit(const QString& format);

// Applies one "<target>,<property>,<value>" text to the audio fields of an
// output configuration. Targets: "Recording" (or "Recording1"),
// "Recording2", "Stream1" to "Stream5", "External1" to "External4",
// "Output1" to "Output4", "RazuzOvurov", without regard to case; properties
// "Channels", "Enabled", "Delay", "WavRecord" as each target takes them. On
// success *config holds the edit; on failure it is left as it was and the
// result carries the message.
FunctionResult editOutputAudio(const QString& value, OutputConfig* config);

} // namespace tolv
