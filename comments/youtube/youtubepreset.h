#pragma once
// A YouTube input in preset files: one "youtube" element inside the input
// element, followed for a list input by one "youtubeEntry" element per entry,
// in list order. Every value is text; flags are "True" or "False". Reading
// checks what it takes (ids, times, volume, height, captions) and falls back
// to the defaults of a new YouTube record.
//
// Threads: pure functions; any thread.

class QXmlStreamAttributes;
class QXmlStreamWriter;

namespace tolv {

struct InputItem;

namespace youtube {

// Writes the elements of a YouTube input; nothing for other inputs.
void writePreset(QXmlStreamWriter& writer, const InputItem& item);
// Reads a "youtube" element into the input: its YouTube record anew (entries
// emptied), its loop flag, page size, page switches and sound. Always true.
bool readPreset(const QXmlStreamAttributes& attributes, InputItem& item);
// Appends the entry of a "youtubeEntry" element to a YouTube input's list;
// false (nothing read) for an input of another type. An element without a
// usable video id is passed over. The first entry read is shown until the
// saved one ("entry" of the "youtube" element) has been read.
bool readPresetEntry(const QXmlStreamAttributes& attributes, InputItem& item);

} // namespace youtube
} // namespace tolv
