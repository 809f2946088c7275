#pragma once
// The title field functions: texts and number steps (SetText), text and
// field colours, visibility of texts and pictures, pictures (SetImage),
// ticker speed, the seven countdown functions and SetTitleProperty; with the
// colour reading and the rule by which a text goes into a field, which the
// title presets and guests use too (titlepresets.h).
//
// Functions that take a colour, a ticker speed, a picture or a time check
// their Value before they look for the input; the others find the input and
// the field first.
//
// Threads: GUI thread only, inside the engine's dispatch.

#include "engine/model/titles/titledata.h"

#include <QColor>
#include <QString>

#include <optional>

namespace tolv {

class FunctionTable;

namespace titles {

class TitlesArea;

// A colour value: 6 or 8 hexadecimal digits (a "#" is put in front), "#"
// with 3, 6, 8 (alpha first), 9 or 12 digits, an SVG colour name or
// "transparent". False for anything else, *colour untouched.
bool parseTitleColour(const QString& value, QColor* colour);

// A whole decimal number, optionally signed, that fits 32 bits, blanks
// around it allowed; nullopt for anything else.
std::optional<int> wholeNumber(const QString& text);

// Puts a text into a field: a colour field takes it as a colour (ignored
// when it is none); any other field takes a different text, and a field
// whose ticker replaces its text notes nowMs as the moment it changed.
void putFieldText(TitleField& field, const QString& text, qint64 nowMs);

// What a caller on the network without the API password hears for a
// picture it names for a picture field, by SetImage's rule for local files:
// "Image file not found: %1" for one that is not a regular file or is one
// of the program's own (platform::files::isProgramFile); empty for a web
// address (held where it is fetched) and for a file it may name.
QString heldPictureRefusal(const QString& picture);

// SetText to ChangeCountdown, in their order.
void addFieldFunctions(TitlesArea& area, FunctionTable& table);
// SetTitleProperty, the last title function.
void addTitlePropertyFunction(TitlesArea& area, FunctionTable& table);

} // namespace titles
} // namespace tolv
