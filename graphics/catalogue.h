#pragma once
// The graphic catalogue: 47 painted background styles in seven groups, 11
// palettes of two colours, and the text forms of a graphic's look: the spec
// text the API and the add-input dialogs use ("studio.beams|navy",
// "rings|Primary=#1B3F8B|Secondary=#FFC247"), the spec text written back for
// a look, the default title and the cache signature.
//
// Rows keep their display texts as Korean source texts of the translation
// context "Graphics"; the name functions translate them.
//
// Threads: the tables are built once, on first use, under thread-safe
// one-time initialisation and never change; every function may run on any
// thread (the graphic painters run on pool threads). Pointers the find
// functions return stay valid for the whole run.

#include "engine/model/graphicsettings.h"

#include <QList>
#include <QString>

namespace tolv::graphics {

enum class Group : int { News = 0, Talk = 1, Events = 2, Worship = 3, Sports = 4, Commerce = 5, Basic = 6 };

// One catalogue row.
struct Style {
    QString key;       // canonical: lower case with a point, "studio.beams"
    const char* name;  // display name (source text, context "Graphics")
    const char* use;   // one-line use hint (source text, context "Graphics")
    Group group;
};

// One palette row; both colours opaque.
struct Palette {
    QString key;
    const char* name;  // display name (source text, context "Graphics")
    QColor primary;
    QColor secondary;
};

// The seven groups, News to Basic.
QList<Group> groups();
// "news", "talk", ... "basic"; any value above Commerce gives "basic".
QString groupId(Group group);
QString groupName(Group group);

// The 47 styles in catalogue order.
const QList<Style>& styles();
// The styles of one group, in catalogue order.
QList<const Style*> stylesIn(Group group);
// The style whose key equals the trimmed text, ignoring case; null for none.
const Style* findStyle(const QString& text);
QString styleName(const QString& key);  // translated; empty when no style
QString styleUse(const QString& key);   // translated; empty when no style

// The 11 palettes in table order.
const QList<Palette>& palettes();
// The palette whose key equals the trimmed text, ignoring case; null for
// none ("custom" names none).
const Palette* findPalette(const QString& text);
// Translated; "직접 고른 색" for "custom" and any key of no palette.
QString paletteName(const QString& key);
// The key of the first palette with these two colours (red, green and blue
// compared, not alpha); "custom" when none has them.
QString paletteFor(const QColor& primary, const QColor& secondary);

// The first style in the first palette with that palette's colours.
GraphicSettings defaults();

// Reads a spec text on top of base. On success writes the look to out and,
// when title is given, the "Name"/"Title" option (empty without one), and
// answers true. On failure leaves out and title alone, writes the message to
// error when given, and answers false.
bool parseSpec(const QString& text, GraphicSettings& out, QString* title, QString* error, const GraphicSettings& base);
// The spec text of a look: "style|palette" when the palette follows from
// the colours, else "style|#rrggbb|#rrggbb".
QString specOf(const GraphicSettings& settings);
// The title a new Graphic input gets: the style's translated name, else "그래픽".
QString defaultTitle(const GraphicSettings& settings);
// "style|#rrggbb|#rrggbb": equal signatures paint equal pictures.
QString signature(const GraphicSettings& settings);

} // namespace tolv::graphics
