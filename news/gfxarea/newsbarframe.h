#pragma once
// The frame every news bar function runs in. withNewsBar finds the news bar
// a call means (the Input, else the first news bar on the overlay channels
// 16 down to 1 that are not off, the preview, the programme, then the input
// list) and runs one edit on it. routeNewsBarEdit keeps half-finished edits
// off air: an edit from the operator's windows (origin 0) to a bar on the
// programme goes to the bar's staged copy, which the preview shows (made
// from the live settings when there is none, removed when the edit makes it
// equal to the live settings again); any other edit changes the live bar
// and is repeated on a staged copy that exists. commitNewsBarEdit records a
// finished edit, and keeps a staged copy's current headline, headline in
// and breaking with the live ones. stepHeadline moves the current headline.
//
// Threads: GUI thread only, inside the engine's dispatch.

#include "engine/model/functioncall.h"

#include <QString>

#include <functional>
#include <span>

namespace tolv {

class FunctionTable;
struct InputItem;

namespace news {

class NewsGfxArea;

// One edit of a news bar input; its result is the call's answer.
using NewsBarEdit = std::function<FunctionResult(InputItem&)>;

// A news bar function's edit of the bar a call means, and its table row:
// routed rows go through routeNewsBarEdit, the others act on the live bar.
using NewsBarHandler = FunctionResult (*)(NewsGfxArea&, const FunctionCall&, InputItem&);
struct NewsBarFunction {
    const char* name;
    NewsBarHandler handler;
    bool routed;
    quint8 value = 0; // what its Value carries (engine/model/functioncall.h)
};

// Registers the rows in the news graphics group, in their order, each run
// through withNewsBar.
void addNewsBarFunctions(NewsGfxArea& area, FunctionTable& table, std::span<const NewsBarFunction> rows);

// The edit's result on the bar found, or why none was found: the input
// resolution's message, "Input %1 is not a News Bar input." or "There is no
// News Bar input.".
FunctionResult withNewsBar(NewsGfxArea& area, const FunctionCall& call, const NewsBarEdit& edit);

// The edit, applied to the live settings or the staged copy by the call's
// origin and the bar's place. A failing edit stores nothing.
NewsBarEdit routeNewsBarEdit(NewsGfxArea& area, const FunctionCall& call, NewsBarEdit edit);

// Raises the bar's revision, measures it again, brings the staged copy's
// headline state in step when item is the live input, marks the engine
// changed.
void commitNewsBarEdit(NewsGfxArea& area, InputItem& item);

// The current headline moved to target (wrapping around the list) in
// direction 1 or -1 and committed; nothing changes when it is shown already.
// Fails with "The news bar has no headlines." for an empty list.
FunctionResult stepHeadline(NewsGfxArea& area, InputItem& item, int target, int direction);

// "1", "on", "true" / "0", "off", "false" / "toggle" or empty (the negation
// of current), trimmed and in any case: true with *out set; false with *out
// untouched for any other text.
bool parseToggleValue(const QString& text, bool current, bool* out);

} // namespace news
} // namespace tolv
