#pragma once
// Bar designs: a saved look of a news bar (its bar style, headline
// placement, colour overrides and, when it fixes one, the attach row) that
// the news bar editors offer as built-in and user looks, with its JSON form,
// and whether a bar's settings use a design.
//
// Threads: pure functions; any thread.

#include "engine/model/news/newsbarsettings.h"

#include <QJsonObject>

namespace tolv::news {

struct BarDesign {
    BarStyle style = BarStyle::Classic;
    HeadlinePlacement placement = HeadlinePlacement::Attached;
    NewsBarColours colours;
    bool hasRow = false; // whether the design fixes the row
    AttachRow row = AttachRow::A;

    bool operator==(const BarDesign&) const = default;
};

// Classic, attached, no overrides, row A.
BarDesign factoryBarDesign();
// The settings' style, placement, colours and row; hasRow as asked.
BarDesign barDesignOf(const NewsBarSettings& settings, bool withRow);
// "template", "placement", "colours" (the overridden ones) and, with a row, "row".
QJsonObject barDesignToJson(const BarDesign& design);
// Over classic, attached, no overrides and no row; false (and *out
// untouched) for a style, placement, row, colour id or colour value that
// does not read.
bool barDesignFromJson(const QJsonObject& object, BarDesign* out);
// Same placement and colours; for an attached design also the same style
// and, when the design fixes a row, the same row.
bool barUsesDesign(const NewsBarSettings& settings, const BarDesign& design);

} // namespace tolv::news
