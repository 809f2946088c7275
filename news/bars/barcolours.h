#pragma once
// The colours of a news bar: the sixteen element ids of its overrides
// (tolv::news::NewsBarColours, engine/model/news/newsbarsettings.h) with the text
// form of an override value ("default", "none", "#rrggbb"), the seventeen
// named palettes that set many overrides at once, the twenty colours a
// renderer paints a bar with (the theme's where nothing overrides them, a
// readable ink on an overridden fill) and the contrast warnings the news bar
// editor shows for hard-to-read overrides.
//
// Threads: pure functions; any thread.

#include "engine/model/news/newsbarsettings.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace tolv::news {

struct Theme;

// What a renderer paints a bar with.
struct BarPalette {
    QColor headlineFill;
    QColor headlineText;
    QColor nameText; // the speaker's name and other accent text on the headline fill
    QColor accent;
    QColor chipFill;
    QColor chipText;
    QColor tickerFill;
    QColor tickerText;
    QColor tickerChipFill;
    QColor tickerChipText;
    QColor clockFill;
    QColor clockText;
    QColor programBugFill;
    QColor programBugText;
    QColor topicFill;
    QColor topicText;
    QColor channelBugText;
    QColor channelBugOutline;
    QColor liveChipFill;
    QColor liveChipText;

    bool operator==(const BarPalette&) const = default;
};

// The sixteen element ids in member order; the top band's eight close it.
QStringList newsBarColourIds();
QStringList newsBarTopBandColourIds();
// The member of an id (compared with case), or null / the invalid colour.
QColor* newsBarColour(NewsBarColours& colours, const QString& id);
QColor newsBarColour(const NewsBarColours& colours, const QString& id);

// "default" or blank: no override (the invalid colour); "none" or "off"
// (any case) for channelBugOutline only: fully transparent; else a colour
// of QColor::fromString made opaque. False with "Colour %1 must be
// #RRGGBB or default." (or "..., none or default." for channelBugOutline)
// in *error (when given) and *out untouched.
bool parseNewsBarColourValue(const QString& id, const QString& text, QColor* out, QString* error);
// "default", "none" (alpha 0) or "#rrggbb".
QString newsBarColourValue(const QColor& colour);

// The overridden colours as {id: value}, in the order of newsBarColourIds.
QJsonObject newsBarColoursToJson(const NewsBarColours& colours);
// Sixteen defaults, then each key of object read as an element id (with
// case) and its value (a string, else blank) with parseNewsBarColourValue;
// false with "Unknown colour %1 (%2)." or the value's message in *error
// (when given) and *out untouched.
bool newsBarColoursFromJson(const QJsonObject& object, NewsBarColours* out, QString* error);

// The seventeen palette ids in table order.
QStringList barPaletteIds();
// "theme" or "default" clears every override; a palette id (trimmed, any
// case) sets its twelve over sixteen defaults. *out is written only on success.
bool barPaletteColours(const QString& id, NewsBarColours* out);
// The translated name of "theme" or a palette id (compared exactly); any
// other text comes back unchanged.
QString barPaletteName(const QString& id);
// "theme" without overrides, the first palette the overrides equal, else
// empty (custom colours).
QString barPaletteOf(const NewsBarColours& colours);

// The painted colours: each override where valid, else the theme's.
BarPalette barPalette(const Theme& theme, const NewsBarColours& overrides);
// The (element, ratio) pairs whose contrast is below minimum, of the pairs
// that an override touches, in a fixed order.
QList<std::pair<QString, double>> contrastWarnings(const BarPalette& palette, const NewsBarColours& overrides,
                                                   double minimum);

} // namespace tolv::news
