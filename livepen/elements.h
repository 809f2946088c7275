#pragma once
// The live pen element of an input: "livePen" in preset files (its
// attributes and, when the input saves its drawing, the drawing text as its
// character content) and in the XML state document (attributes only, with
// the drawing's state). All three do nothing for inputs that are not live
// pen inputs.
//
// Threads: writePreset and readPreset are pure (any thread); stateXml reads
// the engine's live pen runtime and runs on the GUI thread.

#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace tolv {

class Engine;
struct InputItem;

namespace livepen {

void writePreset(QXmlStreamWriter& writer, const InputItem& item);
// With the reader on the element's start tag: reads it up to and including
// its end tag into the item's settings; unreadable values take defaults.
void readPreset(QXmlStreamReader& reader, InputItem& item);
// The self-closing "<livePen ... />" element of the state document.
QString stateXml(const Engine& engine, const InputItem& item);

} // namespace livepen
} // namespace tolv
