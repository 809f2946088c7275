#pragma once
// The small operations the layout functions share: box numbers, on and off
// words, a box's source, the layout an input shows now, rebuilding a layout
// for another preset, style or gap, a box's list without stale entries, the
// automatic title of a layout input and the Duration parameter.
//
// Threads: pure functions over the engine's state; GUI thread with the engine.

#include "engine/model/functioncall.h"
#include "engine/model/news/newsinput.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace tolv {

class AreaContext;
struct InputItem;

namespace news {

// The trimmed text as a decimal box number within 1..min(boxCount, 10); 0
// when it is not one.
int parseBoxNumber(const QString& text, int boxCount);
// parseBoxNumber of the first comma-separated field of the call's Value.
int boxNumberOfValue(const FunctionCall& call, const LayoutSettings& settings);
// "1", "on", "true" and "0", "off", "false" in any case; "toggle" and the
// empty text negate current. False for anything else, *out untouched.
bool parseOnOff(const QString& text, bool current, bool* out);
// Makes key the source of the 0-based box: entry "place" of material or
// people, the list filled with null keys up to it.
void setBoxSource(LayoutSettings& settings, int box, const QUuid& key);
// The input's layout with every box's source read back from its layer: a
// null layer empties the box, an existing input becomes its source, a
// deleted one leaves the stored source.
LayoutSettings effectiveLayout(const AreaContext& context, const InputItem& input);
// The layout for another preset (any case; it must exist), style and gap:
// new boxes, the new preset's default background when the old default was
// kept; every source list and other field stays.
LayoutSettings rebuildLayout(const LayoutSettings& source, const QString& presetId, BoxStyle style, int gap);
// The box's prepared list without the keys of deleted inputs.
QList<QUuid> liveBoxList(const AreaContext& context, const LayoutSettings& settings, int box);
// "화면 구성 (<preset name>)", translated.
QString layoutTitle(const QString& presetId);
// A decimal number of milliseconds from 0 to 10000.
std::optional<int> parseDurationMs(const QString& text);
// The call's Duration, or the layout's duration when it is empty; nullopt
// when it is no number of 0 to 10000 (fail with kDurationMessage).
std::optional<int> layoutDuration(const FunctionCall& call, const LayoutSettings& settings);
inline constexpr const char* kDurationMessage = "Duration must be 0-10000 ms.";

} // namespace news
} // namespace tolv
