/*
 * Placeholder bodies for the preset control elements: both writers emit nothing and the reader
 * takes nothing.
 */
#include "control/preset_control.h"

namespace tolv::preset {

void writeInputControl(QXmlStreamWriter&, const InputItem&) {}

void writePresetControl(QXmlStreamWriter&, const PresetData&) {}

bool readControlElement(const QString&, const QXmlStreamAttributes&, InputItem*, PresetData*)
{
    // False tells the caller that the element was not taken, whatever its name.
    return false;
}

} // namespace tolv::preset
