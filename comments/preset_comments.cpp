/*
 * Empty bodies behind the preset hooks of YouTube and comment inputs: writing adds no element and
 * reading leaves the input unchanged.
 */
#include "comments/preset_comments.h"

namespace tolv {

void youtube::writePreset(QXmlStreamWriter&, const InputItem&) {}

void youtube::readPreset(const QXmlStreamAttributes&, InputItem&) {}

void youtube::readPresetEntry(const QXmlStreamAttributes&, InputItem&) {}

void preset::writeInputComments(QXmlStreamWriter&, const InputItem&) {}

void preset::readInputComments(const QXmlStreamAttributes&, InputItem&) {}

} // namespace tolv
