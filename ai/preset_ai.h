#pragma once
// The preset element "aiCamera" and the picture settings a preset stores for
// an input.
//
// For now the writer writes nothing, the reader takes nothing, and an input's
// picture settings are stored as they are: the AI camera area replaces these
// once it frames inputs.
//
// Threads: functions without shared state; any thread.

#include "video/inputvideo.h"

#include <QtCore/QString>
#include <QtCore/QXmlStreamAttributes>

class QXmlStreamWriter;

namespace tolv {

struct InputItem;

namespace preset {

// Writes "aiCamera" when the input's AI camera settings differ from the
// defaults.
void writeInputAi(QXmlStreamWriter& writer, const InputItem& item);
// Takes "aiCamera" into the current input (none: not taken); true when taken.
bool readAiElement(const QString& name, const QXmlStreamAttributes& attributes, InputItem* item);
// The picture settings a preset stores for an input.
InputVideo videoForPreset(const InputItem& item);

} // namespace preset
} // namespace tolv
