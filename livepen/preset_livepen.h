#pragma once
// The preset element "livePen" of live pen inputs.
//
// For now the writer writes nothing and the reader skips the element: a
// preset keeps a live pen input's kind and common attributes only until the
// live pen area stores its settings and drawing.
//
// Threads: functions without shared state; any thread.

class QXmlStreamReader;
class QXmlStreamWriter;

namespace tolv {

struct InputItem;

namespace livepen {

// Writes "livePen" for a live pen input.
void writePreset(QXmlStreamWriter& writer, const InputItem& item);
// Called with the reader on the start of "livePen"; returns after its end.
void readPreset(QXmlStreamReader& reader, InputItem& item);

} // namespace livepen
} // namespace tolv
