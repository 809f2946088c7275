#pragma once
// The state word of an input, as the XML state document and scripts show it:
// "Running", "Paused" or "Completed", by the input's kind and playback.
//
// Threads: a pure function; any thread that may read the item.

#include <QtCore/QLatin1StringView>

namespace tolv {

struct InputItem;

QLatin1StringView inputStateWord(const InputItem& item);

} // namespace tolv
