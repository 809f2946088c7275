#pragma once
// The preset element "call" of video call inputs, and the title a preset
// stores for an input.
//
// For now the writer writes nothing and the reader takes nothing: a preset
// keeps a call input's kind and common attributes only until the call area
// stores its settings.
//
// Threads: functions without shared state; any thread.

#include <QtCore/QString>
#include <QtCore/QXmlStreamAttributes>

class QXmlStreamWriter;

namespace tolv {

struct InputItem;

namespace preset {

// The title a preset stores for an input: the input's own title.
QString presetInputTitle(const InputItem& item);
// Writes the element "call" of a VideoCall input; nothing for other types.
void writeInputCall(QXmlStreamWriter& writer, const InputItem& item);
// Takes the attributes of an input's "call" element into the input.
void readInputCall(const QXmlStreamAttributes& attributes, InputItem& item);

} // namespace preset
} // namespace tolv
