#pragma once
// The drag format of one input key, shared by every window that starts or
// takes input drags (the input tiles, the news layout editor's input list,
// its box map, the layers tab): the key as text without braces in Latin-1
// under "application/x-tolv-input-key".
//
// Threads: any thread (plain values).

#include <QUuid>

class QMimeData;

namespace tolv::ui {

inline constexpr char kInputKeyMime[] = "application/x-tolv-input-key";

// The key a drag carries: null for null data, data without the format or
// text that does not parse.
QUuid inputKeyOf(const QMimeData* data);
// New data carrying the key in the format.
QMimeData* inputKeyData(const QUuid& key);

} // namespace tolv::ui
