#pragma once
// A YouTube input in preset files and in the state document.
// Presets: one "youtube" element inside the input element, followed for a
// list input by one "youtubeEntry" element per entry, in list order. Every
// value is text; flags are "True" or "False". Reading checks what it takes
// (ids, times, volume, height, captions) and falls back to the defaults of a
// new YouTube record.
// State document: extra attributes of the input element (video id, list id,
// player state, live, buffering, captions, error; for a list input its count,
// the shown entry and the automatic advance) and, for a list input, a
// "<list>" child with one "item" per entry.
//
// Threads: pure functions; any thread.

#include <QtCore/QString>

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
// usable video id is passed over. Until the saved entry ("entry" of the
// "youtube" element) has been read, the entry read last is shown; the saved
// one takes over once it is read.
bool readPresetEntry(const QXmlStreamAttributes& attributes, InputItem& item);

// The state document's attributes of a YouTube input, each with its leading
// blank; empty for other inputs.
QString xmlAttributes(const InputItem& item);
// The "<list>" child of a YouTube list input; empty for other inputs.
QString xmlChildren(const InputItem& item);
// The text without the characters XML does not allow, with '"', '&', '<'
// and '>' escaped (the apostrophe is kept).
QString escapeXml(const QString& text);

} // namespace youtube
} // namespace tolv
