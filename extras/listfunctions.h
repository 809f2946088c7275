#pragma once
// The functions that work the file list of video list, photos and
// presentation inputs: stepping (NextItem, PreviousItem, NextPicture,
// PreviousPicture), SelectIndex, adding, removing, emptying, shuffling,
// moving and exporting items, switching them on and off, the highlight
// (an operator's cursor that does not change what is shown), ListPlayOut,
// the list switches and the slide-show timing and effect. Values number
// the items from 1; inside the item every index is 0-based.
//
// withList finds the list input a call aims at: a non-empty Input resolved
// as every function does; an empty Input means the first video list of the
// input list, else the preview input. An input of another kind answers
// "Input %1 is not a List, Photos or PowerPoint input.". The action runs on
// the item, and its success marks the inputs changed; a failed action
// changes nothing. The three picture functions check their Value, and
// SelectIndex its own Input, before withList runs, so a bad Value wins over
// a bad Input.
//
// Threads: GUI thread only, like the engine.

#include "engine/model/functioncall.h"

#include <QStringList>

#include <functional>

namespace tolv {

class AreaContext;
class FunctionTable;
struct InputItem;

namespace platform {
class CallerWrites;
}

namespace extras {

FunctionResult withList(AreaContext& context, const FunctionCall& call,
                        const std::function<FunctionResult(InputItem&)>& action);

// The one rule by which an item becomes current: an index inside the list
// other than the current one becomes current, selected at nowMs (a video
// list also forgets the old file's end, position and length); any other
// index only restarts the selection time. Switched-off items are selected
// like any other. Raises no change itself.
void selectListItem(InputItem& item, int index, qint64 nowMs);

// The media of a list input's current item ended. A video list goes on to
// the next item that is on (from the first again when it loops) and keeps
// playing, or stops completed at the end or when it does not go on by
// itself; it answers true either way, so the engine's own end handling does
// not run. Every other input answers false and is left as it is (YouTube
// lists, which would answer for themselves, are not built). The caller
// marks the change.
bool listMediaEnded(InputItem& item, qint64 nowMs);

// Writes the items as an M3U playlist: "#EXTM3U", then one path a line in
// native separators, UTF-8 without a byte-order mark, line feeds. The file
// keeps to its kind: a name that does not end in ".m3u" or ".m3u8" (any
// case) gets ".m3u" appended; a relative path is taken in the documents
// folder. The write is atomic. *named gets the trimmed text with any added
// suffix; false when the text names no file (empty, a control character) or
// the file cannot be written. With caller, the file of a caller on the
// network, written through it (callers/callerwrites.h: never over a file
// that caller did not write); *refused then gets why it was refused.
bool exportM3u(const QString& text, const QStringList& items, QString* named,
               platform::CallerWrites* caller = nullptr, QString* refused = nullptr);

void registerListFunctions(FunctionTable& table, AreaContext& context);

} // namespace extras
} // namespace tolv
