/*
 * Writing emits no markup, reading declines each element without touching the item, and picture
 * settings come back as a copy.
 */
#include "ai/preset_ai.h"

#include "engine/inputitem.h"

namespace tolv::preset {

void writeInputAi(QXmlStreamWriter&, const InputItem&) {}

bool readAiElement(const QString&, const QXmlStreamAttributes&, InputItem*)
{
    return false;
}

InputVideo videoForPreset(const InputItem& item)
{
    return item.video;
}

} // namespace tolv::preset
