#pragma once
// The backdrops of quote cards (engine/model/news/quotebackdrop.h): the text ids
// of their enumerations, the 47 built-in samples the backdrop picker offers
// with their names and groups, the colours a backdrop gives against the news
// theme (the two planes, a reference colour with its luminance, darkness and
// text ink), the graphic settings of a painted backdrop, backdrop pictures
// (JPEG of quality 88, at most 2560 pixels) and the JSON form. Translated
// texts use the context "NewsBackdrop".
//
// Threads: pure functions, any thread; the samples list is built once under
// the one-time guard of a function-local static and never written after.

#include "engine/model/graphicsettings.h"
#include "engine/model/news/quotebackdrop.h"
#include "news/core/library/pictures.h"
#include "news/core/newslook.h"

#include <QJsonObject>
#include <QList>

namespace tolv::news {

// Parsers trim and lower-case the text and take the ids and their aliases;
// any other text answers false and leaves *out alone. An id function given a
// value out of range answers the id of value 0.
QString backdropKindId(BackdropKind kind);
bool parseBackdropKind(const QString& text, BackdropKind* out);
QString backdropPatternId(BackdropPattern pattern);
bool parseBackdropPattern(const QString& text, BackdropPattern* out);
QString textToneId(TextTone tone);
bool parseTextTone(const QString& text, TextTone* out);

// The groups of the picker's choices.
enum class BackdropGroup : qint32 { Basic = 0, ThemeColours = 1, SolidColours = 2, Patterns = 3, Textures = 4 };

struct BackdropSample {
    QString id;
    const char* name; // Korean source text (context "NewsBackdrop"); null for the palette rows
    Backdrop backdrop;
};

// The built-in samples in picker order: the theme, one per graphics palette,
// the solid colours and patterns, transparent.
const QList<BackdropSample>& backdropSamples();
// Copies the sample's backdrop (id trimmed and lower-cased); false for none.
bool backdropSample(const QString& id, Backdrop* out);
// The id of the first sample the backdrop shows; empty when none does.
QString backdropSampleId(const Backdrop& backdrop);
// The translated name; "테마 · %1" with the palette's name for the palette rows.
QString backdropSampleName(const BackdropSample& sample);
BackdropGroup backdropGroupOf(const QString& id);
// Translated; empty for a value that is no group.
QString backdropGroupName(BackdropGroup group);
// The notice shown where an article photo becomes a backdrop.
QString backdropRightsNotice();

// The dark field and the slanted plane of a theme backdrop in the palette's
// hue; false (colours untouched) for a palette the catalogue lacks.
bool themeColours(const QString& palette, QColor* first, QColor* second);
// The two planes of a theme backdrop: the palette's colours when it has
// them, else the theme's "backdropA" and "backdropB".
QColor backdropPlaneA(const Backdrop& backdrop, const Theme& theme);
QColor backdropPlaneB(const Backdrop& backdrop, const Theme& theme);
// The relative luminance of the colour that stands for the backdrop.
double backdropLuminance(const Backdrop& backdrop, const Theme& theme);
// Whether light text reads better over it (always for photo, transparent
// and input).
bool backdropIsDark(const Backdrop& backdrop, const Theme& theme);
// The text ink over the backdrop, and the same at alpha 0.78.
QColor backdropInk(const Backdrop& backdrop, const Theme& theme);
QColor backdropInk2(const Backdrop& backdrop, const Theme& theme);
// The look of a graphic backdrop: the catalogue's default with the
// backdrop's style and colours, the palette the colours match.
graphics::GraphicSettings backdropGraphic(const Backdrop& backdrop);

// A backdrop picture as stored: JPEG of quality 88 on black, at most 2560
// pixels on the longer side; empty when the bytes are no picture.
QByteArray normalizeBackdropImage(const QByteArray& bytes);
// The same for a picture file (regular files of at most 64 MiB, turned as
// their orientation tag says); empty when it cannot be read as a picture.
QByteArray normalizeBackdropImageFile(const QString& path);

// The JSON object; "imageData" only with withPicture.
QJsonObject backdropToJson(const Backdrop& backdrop, bool withPicture);
// Reads the object over base; false with the first problem in *error (when
// given) and *out untouched. "imageFile" names a picture file that is read
// only with files Read; with Keep its text is taken and nothing is read.
bool backdropFromJson(const QJsonObject& json, Backdrop* out, const Backdrop& base, QString* error,
                      NamedFiles files = NamedFiles::Keep);

} // namespace tolv::news
