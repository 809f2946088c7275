/*
 * Stores nothing and restores nothing, leaving the input item untouched.
 */
#include "livepen/preset_livepen.h"

#include <QtCore/QXmlStreamReader>

namespace tolv::livepen {

void writePreset(QXmlStreamWriter&, const InputItem&) {}

void readPreset(QXmlStreamReader& reader, InputItem&)
{
    // Passes over nested elements too, stopping at this element's own end.
    reader.skipCurrentElement();
}

} // namespace tolv::livepen
