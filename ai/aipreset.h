#pragma once
// The AI camera's element of an input in preset files: one empty "aiCamera"
// element with the sixteen settings as attributes, left out while the
// settings are all at their defaults. Reading passes every value through the
// same checks as SetAICamera; a bad or missing value keeps its default, and
// the input's AI camera run state starts afresh.
//
// Threads: pure functions, and a section without state; any thread.

#include "engine/preset/presetsection.h"

#include <QtCore/QStringView>

class QXmlStreamAttributes;

namespace tolv {

namespace preset {

void writeInputAi(QXmlStreamWriter& writer, const InputItem& item);
// True when the element is "aiCamera" (read into item when it is not null).
bool readAiElement(QStringView elementName, const QXmlStreamAttributes& attributes, InputItem* item);

} // namespace preset

namespace ai {

// The AI camera area's part of preset files: the "aiCamera" element.
class PresetSection final : public preset::Section {
public:
    void writeInput(QXmlStreamWriter& writer, const InputItem& item) const override;
    bool readElement(QXmlStreamReader& reader, InputItem* item, PresetData& data) const override;
};

} // namespace ai
} // namespace tolv
