#pragma once
// The "call" element of preset files: an empty child of a video call
// input's "input" element that carries its call settings as attributes
// (never its live state). The reader checks every value and falls back to
// a sound one: a host input always gets a valid password or token, a remote
// input is always a host input without a return feed.
//
// Threads: pure functions; any thread.

class QXmlStreamAttributes;
class QXmlStreamWriter;

namespace tolv {

struct InputItem;

namespace preset {

// Writes the "call" element of a VideoCall input; nothing for other types.
void writeInputCall(QXmlStreamWriter& writer, const InputItem& item);
// Reads a "call" element into the item being read (its type and title
// already read); nothing when the item is not a VideoCall input.
void readInputCall(const QXmlStreamAttributes& attributes, InputItem& item);

} // namespace preset
} // namespace tolv
