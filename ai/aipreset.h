#pragma once
// The AI camera's element of an input in preset files: one empty "aiCamera"
// element with the sixteen settings as attributes, left out while the
// settings are all at their defaults. Reading passes every value through the
// same checks as SetAICamera; a bad or missing value keeps its default, and
// the input's AI camera run state starts afresh.
//
// Threads: pure functions; any thread.

#include <QtCore/QStringView>

class QXmlStreamAttributes;
class QXmlStreamWriter;

namespace tolv {

struct InputItem;

namespace preset {

void writeInputAi(QXmlStreamWriter& writer, const InputItem& item);
// True when the element is "aiCamera" (read into item when it is not null).
bool readAiElement(QStringView elementName, const QXmlStreamAttributes& attributes, InputItem* item);

} // namespace preset
} // namespace tolv
