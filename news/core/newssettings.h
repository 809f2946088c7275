#pragma once
// The news settings of a production (tolv::news::ProductionNews: theme and
// accent, safe-area profile, sign-language window, typography and source
// warning switches, the people and outlet libraries, the preview guides)
// with their JSON form; the JSON form of an input's news settings
// (tolv::news::InputNews, engine/model/news/newsinput.h); the process-wide news
// production defaults with their file "newsgraphics.json"; and the preset
// elements "newsGraphics" of the production and of each input.
//
// The defaults file never holds people or outlets, and never a sign window
// that is on or names an input. People read from a preset or from the
// defaults file keep only the photos they carry: a "photoFile" there (a path
// on this machine) is not opened, so a shared preset cannot pull the
// operator's pictures into the production.
//
// Threads: plain values and functions of their arguments, any thread; the
// process-wide defaults are guarded by a mutex of their own. The engine side
// calls everything on the GUI thread.

#include "engine/model/news/newsinput.h"
#include "news/core/library/outlets.h"
#include "news/core/library/people.h"
#include "news/core/newsgrid.h"
#include "news/core/newslook.h"
#include "news/core/signwindow.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace tolv {

struct InputItem;
struct PresetData;

namespace news {

struct ProductionNews {
    QString themeId = QStringLiteral("zevo.navy"); // a built-in theme's full id
    QColor accent; // invalid: the theme's own accent
    SafeProfile safeProfile = SafeProfile::Online;
    SignSettings sign;
    QList<Person> people; // ids unique
    bool typography = true; // typed news texts are cleaned up
    bool warnNoSource = true; // warn when a video without a source kind goes on air
    bool guides = false; // the news guides on the preview; never stored
    QStringList guidePlaceholders; // names of placeholderNames(); never stored
    QList<Outlet> outlets; // ids unique

    // The built-in theme (the first one when the id names none) with the accent.
    Theme theme() const;
    // The first person or outlet with that id exactly; null for an empty id or none.
    const Person* person(const QString& id) const;
    const Outlet* outlet(const QString& id) const;

    bool operator==(const ProductionNews&) const = default;
};

// "theme" {"id", "accent"}, "safeProfile", "sign", "typography",
// "warnNoSource"; with the libraries also "people" (photos included, always
// present) and "outlets" (only when there are some).
QJsonObject productionToJson(const ProductionNews& news, bool withLibraries);
// Reads the keys present over *news; all or nothing, the first problem in
// *error (when given). Invalid or repeated people and outlets are dropped.
bool productionFromJson(const QJsonObject& json, ProductionNews* news, QString* error);

// "person", "source" and "layout", each only when it is not the default.
QJsonObject inputNewsToJson(const InputNews& news);
// A new value from the keys present (a missing key gives that part's
// default); written only on success.
bool inputNewsFromJson(const QJsonObject& json, InputNews* news, QString* error);

// A copy of the process-wide news production defaults.
ProductionNews productionDefaults();
// Stores a copy without people, with the sign window off and without its
// input, and with the guides off and without placeholders.
void setProductionDefaults(const ProductionNews& news);

// PeopleLibrary::defaultFolder() + "/newsgraphics.json".
QString defaultsPath();
// *out becomes the built-in defaults, then the file's settings over them
// (without people and with the sign window off). True without a file; false
// with the reason when the file cannot be read, is not a JSON object or
// holds a value the settings refuse (*out stays at the built-in defaults).
bool loadDefaults(ProductionNews* out, QString* error);
// Writes the settings without people and outlets and with the sign window
// off, atomically, making the folder when needed; false with the reason.
bool saveDefaults(const ProductionNews& news, QString* error);

// The preset data's production news; nullptr when it carries none.
const ProductionNews* presetNews(const PresetData& data);
// Marks the preset data as carrying production news and stores it.
void setPresetNews(PresetData& data, const ProductionNews& news);

} // namespace news

namespace preset {

// <newsGraphics version="1"> with the CDATA children "theme", "settings",
// "sign", "people" and (when there are some) "outlets"; nothing when the data
// carries no production news.
void writeProductionNews(QXmlStreamWriter& writer, const PresetData& data);
// On the production's <newsGraphics>: the built-in defaults with every child
// the version understands applied (a child that fails changes nothing);
// a version of 2 or more keeps the built-in defaults. Consumes the element.
void readProductionNews(QXmlStreamReader& reader, PresetData* data);
// <newsGraphics> with an input's news JSON (inputNewsToJson and what the
// news graphics areas add to it) as CDATA; nothing when that JSON is empty.
void writeInputNews(QXmlStreamWriter& writer, const QJsonObject& json);
// On an input's <newsGraphics>: replaces person, source and layout when the
// JSON reads. Consumes the element and answers its JSON object, from which
// the news graphics areas read their parts; an empty one when the element
// holds no object.
QJsonObject readInputNews(QXmlStreamReader& reader, InputItem* input);

} // namespace preset
} // namespace tolv

Q_DECLARE_METATYPE(tolv::news::ProductionNews)
