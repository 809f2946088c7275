#pragma once
// The multi-box layout's JSON form (an input's news settings keep it under
// "layout"), the pairing of an old layout's boxes with a new one's, the
// fitted name tag of a box and the screen claims of a layout input for the
// on-air coordinator.
//
// Threads: pure functions; any thread.

#include "news/core/coordinator.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace tolv {

struct InputItem;
struct VideoPosition;

namespace news {

class TextMeasurer;

// A box's name tag as fitted: sizes in reference pixels.
struct NameTagLayout {
    QString name;
    QString title; // the full or the short title
    int nameSize = 34;
    int titleSize = 24;
    bool stacked = false; // the title on a second line
    bool shortTitle = false;
    double nameWidth = 0.0;
    double titleWidth = 0.0; // 0 without a title
    double width = 0.0;
    double height = 60.0; // 60 for one line, 88 for two
    double scale = 1.0; // horizontal squeeze of the content, 0.92 to 1
    bool squeezed = false; // does not fit even at the smallest scale

    bool operator==(const NameTagLayout&) const = default;
};

// The layout object: every field under its own key, enumerations by id, input
// keys without braces (a null key as an empty text); "marginsProfile",
// "materialFade" and empty source lists only when they differ from the
// defaults.
QJsonObject layoutToJson(const LayoutSettings& layout);
// Reads a layout over the defaults, with the preset's default background
// when none is named; ranges are limited, unknown enumeration texts of enter,
// exit, fit and focus fall back to their defaults. On failure returns false
// with one English message in *error (when given) and leaves *out alone; on
// success *out is replaced, its box states emptied.
bool layoutFromJson(const QJsonObject& json, LayoutSettings* out, QString* error);

// For each box of `to`, the index of the box of `from` it continues (same
// input, else same person, else a blank box takes a blank one), or -1.
QList<int> pairBoxes(const QList<PairKey>& from, const QList<PairKey>& to);

// Fits a name and title into maxWidth: the first of the type sizes and
// arrangements (one line, two lines, then with the short title) that fits;
// else the last one squeezed, no narrower than 0.92.
NameTagLayout layoutNameTag(const QString& name, const QString& title, const QString& shortTitle, double maxWidth,
                            const TextMeasurer& measurer);

// The visible box of a position in reference pixels.
QRectF positionRect(const VideoPosition& position);

// One claim per layer that is switched on and lies within the layout's boxes
// or shows an input, in layer order; none without a layout.
QList<Claim> layoutClaims(const InputItem& input);

} // namespace news
} // namespace tolv
