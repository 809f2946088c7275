#pragma once
// The audio elements of preset files: the further attributes of an input's
// "audio" element (its mixer strip), the processing attributes of "master"
// and the seven "bus" elements.
//
// Nothing here makes a read fail: a missing or unreadable value takes its
// default, a value outside its range is clamped, unknown attributes are
// ignored.
//
// Threads: functions without shared state; any thread.

#include "engine/model/audio/audiotypes.h"

#include <QtCore/QString>
#include <QtCore/QXmlStreamAttributes>

class QXmlStreamWriter;

namespace tolv {

struct InputItem;

namespace preset {

// "M" when the input feeds the master, then the letters of its buses A to G,
// joined by ","; empty for an input that feeds nothing.
QString inputBussesText(const InputItem& item);

// Writes the attributes from "gainDb" to "deviceChannels" onto the "audio"
// element just opened.
void writeInputAudio(QXmlStreamWriter& writer, const InputItem& item);
// Reads the bus set of "busses" and the attributes from "gainDb" to
// "deviceChannels" into the input.
void readInputAudio(const QXmlStreamAttributes& attributes, InputItem& item);

// Writes the master attributes from "headphonesPostMaster" to
// "gateThresholdDb" onto the open "master" element, closes it, then writes
// the seven "bus" elements.
void writeAudioMix(QXmlStreamWriter& writer, const AudioMixState& mix);
// Reads the attributes writeAudioMix puts on "master".
void readAudioMaster(const QXmlStreamAttributes& attributes, AudioMixState& mix);
// Reads one "bus" element; a letter that names no bus A to G changes nothing.
void readAudioBus(const QXmlStreamAttributes& attributes, AudioMixState& mix);

} // namespace preset
} // namespace tolv
