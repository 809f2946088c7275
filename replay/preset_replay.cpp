/*
 * Keeps the preset stream in step: reading consumes the whole element, nested children included.
 */
#include "replay/preset_replay.h"

#include <QtCore/QXmlStreamReader>

namespace tolv::preset {

void writeReplay(QXmlStreamWriter&, const PresetData&) {}

void readReplay(QXmlStreamReader& reader, PresetData*)
{
    reader.skipCurrentElement();
}

} // namespace tolv::preset
