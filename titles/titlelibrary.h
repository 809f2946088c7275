#pragma once
// The title templates a reference can name: the built-in set, compiled in as
// ":/titles/builtin.json" (one JSON array of templates, some with colour
// "variants"), loaded once and translated in the catalogue context
// "BuiltinTitles"; and template files, read once per run into a
// process-wide cache under their absolute path and under every reference
// text that reached them. Beside them the small vocabularies of templates:
// category words, the eight style families and the guest-field roles.
//
// Threads: every function may be called from any thread. The built-in set
// is made once (the first caller makes it, others wait) and is read-only
// afterwards; the file cache is guarded by one mutex, held from the cache
// look-up to the end of a file's reading, so a file is never parsed twice
// at once. Templates handed out never change and live for the whole run.

#include "titles/titletemplate.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace tolv {
struct InputItem;
}

namespace tolv::titles {

// The largest template file read: a template holds at most 100 elements
// (titletemplate.h), and a file this size is read and parsed in a few
// milliseconds, on the thread that asks for it.
constexpr qint64 kMaxTemplateFileBytes = 128 * 1024;

// Loads a built-in set file: each entry through parseTemplate, followed by
// its variants (its untranslated copy with another id and name and its
// colours swapped through the variant's colour map); names, element texts
// and placeholders passed through `translate` when it is set. Logs "ZEVO:
// built-in title templates missing" when the file cannot be opened and
// "ZEVO: built-in title template skipped: %s" for an entry that does not
// parse.
QList<TitleTemplate> loadBuiltInTemplates(const std::function<QString(const QString&)>& translate,
                                          const QString& path);
// The built-in set of ":/titles/builtin.json", translated in the language
// active at the first call.
const QList<TitleTemplate>& builtInTemplates();

// The template a reference names: after trimming, a built-in id in any
// letter case, else a template file (a relative path lies in the documents
// folder). Null with a message in *error (when given): "Title template not
// found: %1" for anything that is not a regular readable file of at most
// kMaxTemplateFileBytes, or the parser's message (nothing cached then).
const TitleTemplate* findTemplate(const QString& reference, QString* error);
// The template of a held reference (a title of a caller on the network
// without the API password): a built-in id only, as findTemplate finds it.
// Any other reference, the path of a file absolute or relative, is null
// with "Title template not found: %1" whether there is such a file or not,
// and nothing is read.
const TitleTemplate* findBuiltInTemplate(const QString& reference, QString* error);
// The template of a title input: findBuiltInTemplate of its reference for a
// held input (InputItem::elsewhereOnly), else findTemplate.
const TitleTemplate* templateOf(const InputItem& item, QString* error);

// "title", "ticker", "scoreboard", "social", "text", "clock", "vertical".
QStringList categories();
// "news", "talk", "event", "church", "sports", "live", "music", "basic".
QStringList families();
// The template's family when it is one of families() (exactly), else "basic".
QString familyOf(const TitleTemplate& tpl);
// The display text of a family in the context "TitleFamilies"; any other id
// gives that of "basic".
QString familyName(const QString& id);
// The name-title fields a guest fills, with their roles: (Name.Text,
// "name"), then (Affiliation.Text, "affiliation") and (Title.Text, "title"),
// or (Title.Text, "role") without an affiliation; empty without a text
// element bound to Name.Text.
QList<QPair<QString, QString>> guestFields(const TitleTemplate& tpl);
// The picture field a guest's photo fills: "Photo.Source" when an image
// element is bound to it and the template has guest fields, else empty.
QString guestPhotoField(const TitleTemplate& tpl);

} // namespace tolv::titles
