/*
 * Passes on an input's own title; the call element's writer and reader do nothing.
 */
#include "call/preset_call.h"

#include "engine/inputitem.h"

namespace tolv::preset {

QString presetInputTitle(const InputItem& item)
{
    return item.title;
}

void writeInputCall(QXmlStreamWriter&, const InputItem&) {}

void readInputCall(const QXmlStreamAttributes&, InputItem&) {}

} // namespace tolv::preset
