/*
 * Finds title templates by reference and answers questions about them. The built-in set is parsed
 * from a JSON resource on first use, each entry followed by its recoloured variants; templates
 * from files are parsed when first asked for and kept in a cache behind a mutex. A lookup tries
 * the built-in ids first, then the files. Neither store drops an entry, so the pointers handed out
 * stay valid while the program runs. The rest maps families to display names and works out from a
 * template's elements which guest fields it has.
 */
#include "titles/titlelibrary.h"

#include "engine/model/inputitem.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <memory>

// The built-in set is a resource bundle of this library; registering it
// again is harmless.
static void registerBuiltInSet()
{
    // Q_INIT_RESOURCE declares a function by name and does not work inside a namespace, which is
    // why this helper stands outside tolv::titles.
    Q_INIT_RESOURCE(zevo_titles_builtin);
}

namespace tolv::titles {

namespace {

// The display texts of the families, in families() order.
constexpr const char* kFamilyNames[][2] = {
    {"news", QT_TRANSLATE_NOOP("TitleFamilies", "뉴스")},
    {"talk", QT_TRANSLATE_NOOP("TitleFamilies", "토크·예능")},
    {"event", QT_TRANSLATE_NOOP("TitleFamilies", "행사")},
    {"church", QT_TRANSLATE_NOOP("TitleFamilies", "예배")},
    {"sports", QT_TRANSLATE_NOOP("TitleFamilies", "스포츠")},
    {"live", QT_TRANSLATE_NOOP("TitleFamilies", "라이브·커머스")},
    {"music", QT_TRANSLATE_NOOP("TitleFamilies", "음악")},
    {"basic", QT_TRANSLATE_NOOP("TitleFamilies", "기본")},
};

void translateTemplate(TitleTemplate& tpl, const std::function<QString(const QString&)>& translate)
{
    if (!translate)
        return;
    const auto apply = [&translate](QString& text) {
        if (!text.isEmpty())
            text = translate(text);
    };
    apply(tpl.name);
    for (TitleElement& element : tpl.elements) {
        apply(element.text);
        apply(element.placeholder);
    }
}

// The colour the map gives `colour` (same red, green, blue and alpha as a
// key), or `colour` itself.
QColor mapped(const QColor& colour, const QList<QPair<QColor, QColor>>& map)
{
    // An invalid QColor reads as black, so without this check a colour that was never set could be
    // replaced by the entry for black.
    if (!colour.isValid())
        return colour;
    for (const auto& [from, to] : map) {
        // Compared by components because QColor's own == also compares the colour model, and would
        // tell an HSV red from an RGB one.
        if (from.rgba64() == colour.rgba64())
            return to;
    }
    return colour;
}

TitleTemplate variantOf(const TitleTemplate& base, const QJsonObject& variant)
{
    TitleTemplate copy = base;
    copy.id = variant.value(QLatin1String("id")).toString();
    const QJsonValue name = variant.value(QLatin1String("name"));
    // A variant without a name of its own shows its id, not the name of its base.
    copy.name = name.isString() ? name.toString() : copy.id;
    QList<QPair<QColor, QColor>> map;
    const QJsonObject colours = variant.value(QLatin1String("colors")).toObject();
    // In the object's key order (QJsonObject keeps its keys sorted; only
    // two keys naming one colour would tell the difference).
    for (auto it = colours.begin(); it != colours.end(); ++it) {
        const QColor from = QColor::fromString(it.key());
        const QColor to = it.value().isString() ? QColor::fromString(it.value().toString()) : QColor();
        // A pair with an unreadable colour on either side is passed over; the other pairs still
        // apply.
        if (from.isValid() && to.isValid())
            map.append({from, to});
    }
    for (TitleElement& e : copy.elements) {
        // Each colour is looked up once and not mapped again, so a map of red to blue and blue to
        // red swaps the two.
        for (QColor* colour : {&e.fill, &e.fill2, &e.color, &e.outlineColor, &e.barColor, &e.shadowColor})
            *colour = mapped(*colour, map);
    }
    return copy;
}

// The text itself is the key for the translation, and translate returns it unchanged when there is
// none.
QString translateBuiltIn(const QString& text)
{
    return QCoreApplication::translate("BuiltinTitles", text.toUtf8().constData());
}

// One template may stand under several keys, the reference as written and the resolved path. The
// shared pointers let them share it and keep its address when the hash grows.
struct FileCache {
    QMutex mutex;
    QHash<QString, std::shared_ptr<const TitleTemplate>> templates; // guarded by mutex
};

FileCache& fileCache()
{
    static FileCache cache;
    return cache;
}

bool hasField(const TitleTemplate& tpl, TitleElementType type, QLatin1String name)
{
    for (const TitleElement& e : tpl.elements) {
        // The type must match as well as the name: an image element called "Name.Text" is not a
        // text field.
        if (e.type == type && e.field.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool hasTextField(const TitleTemplate& tpl, QLatin1String name)
{
    return hasField(tpl, TitleElementType::Text, name);
}

} // namespace

QList<TitleTemplate> loadBuiltInTemplates(const std::function<QString(const QString&)>& translate,
                                          const QString& path)
{
    registerBuiltInSet();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("ZEVO: built-in title templates missing");
        return {};
    }
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).array();
    QList<TitleTemplate> loaded;
    for (const QJsonValue& entry : entries) {
        TitleTemplate base;
        QString error;
        const QJsonObject object = entry.toObject();
        // Each entry is turned back into JSON text so that built-in templates pass through the
        // same parser as files. One that fails is left out together with its variants.
        if (!parseTemplate(QJsonDocument(object).toJson(QJsonDocument::Compact), &base, &error)) {
            qWarning("ZEVO: built-in title template skipped: %s", qUtf8Printable(error));
            continue;
        }
        // Only the copy is translated. Variants are made from the untranslated base, since the
        // original texts are the keys by which translations are found.
        TitleTemplate translated = base;
        translateTemplate(translated, translate);
        loaded.append(std::move(translated));
        for (const QJsonValue& value : object.value(QLatin1String("variants")).toArray()) {
            const QJsonObject variant = value.toObject();
            const QJsonValue id = variant.value(QLatin1String("id"));
            // Templates are looked up by id, so a variant without one could never be found.
            if (!id.isString() || id.toString().isEmpty())
                continue;
            TitleTemplate copy = variantOf(base, variant);
            translateTemplate(copy, translate);
            loaded.append(std::move(copy));
        }
    }
    return loaded;
}

const QList<TitleTemplate>& builtInTemplates()
{
    // Loaded once, on the first call, with the translations in force at that moment; a translator
    // installed later does not change these texts.
    static const QList<TitleTemplate> set = loadBuiltInTemplates(translateBuiltIn, QStringLiteral(":/titles/builtin.json"));
    return set;
}

const TitleTemplate* findBuiltInTemplate(const QString& reference, QString* error)
{
    const QString key = reference.trimmed();
    for (const TitleTemplate& tpl : builtInTemplates()) {
        if (tpl.id.compare(key, Qt::CaseInsensitive) == 0)
            return &tpl;
    }
    if (error)
        *error = QStringLiteral("Title template not found: %1").arg(key);
    return nullptr;
}

// An item marked elsewhereOnly gets built-in templates only, so its template id never leads to a
// file being read.
const TitleTemplate* templateOf(const InputItem& item, QString* error)
{
    return item.elsewhereOnly ? findBuiltInTemplate(item.titleData.templateId, error)
                              : findTemplate(item.titleData.templateId, error);
}

const TitleTemplate* findTemplate(const QString& reference, QString* error)
{
    // No error is asked for here, because a miss among the built-in ones is not yet a failure.
    if (const TitleTemplate* builtIn = findBuiltInTemplate(reference, nullptr))
        return builtIn;
    const QString key = reference.trimmed();
    const auto notFound = [&] {
        if (error)
            *error = QStringLiteral("Title template not found: %1").arg(key);
        return nullptr;
    };

    FileCache& cache = fileCache();
    // Held through reading and parsing too, so two threads asking for the same file do not both
    // load it.
    QMutexLocker lock(&cache.mutex);
    if (const auto it = cache.templates.constFind(key); it != cache.templates.constEnd())
        return it->get();
    const QString path = platform::files::userFilePath(key, platform::files::documentsFolder());
    if (path.isEmpty())
        return notFound();
    if (const auto it = cache.templates.constFind(path); it != cache.templates.constEnd()) {
        // Copied out before the insert, which may rearrange the hash and leave the iterator
        // invalid. From now on this spelling is found without resolving the path.
        std::shared_ptr<const TitleTemplate> found = *it;
        cache.templates.insert(key, found);
        return found.get();
    }
    // Missing, not a regular file, too large or unreadable: all "not found",
    // so the answer does not tell which paths exist.
    QByteArray bytes;
    if (!platform::files::readRegular(path, kMaxTemplateFileBytes, &bytes))
        return notFound();
    auto tpl = std::make_shared<TitleTemplate>();
    // A failed parse is not cached, so a corrected file is read at the next call. A success is
    // kept, and later changes to the file go unnoticed until a restart.
    if (!parseTemplate(bytes, tpl.get(), error))
        return nullptr;
    tpl->sourcePath = path;
    std::shared_ptr<const TitleTemplate> stored = std::move(tpl);
    cache.templates.insert(path, stored);
    cache.templates.insert(key, stored);
    return stored.get();
}

QStringList categories()
{
    return {QStringLiteral("title"),  QStringLiteral("ticker"), QStringLiteral("scoreboard"), QStringLiteral("social"),
            QStringLiteral("text"),   QStringLiteral("clock"),  QStringLiteral("vertical")};
}

QStringList families()
{
    QStringList ids;
    for (const auto& family : kFamilyNames)
        ids.append(QLatin1String(family[0]));
    return ids;
}

QString familyOf(const TitleTemplate& tpl)
{
    // The match is exact, case included; an empty or unknown family counts as "basic".
    for (const auto& family : kFamilyNames) {
        if (tpl.family == QLatin1String(family[0]))
            return tpl.family;
    }
    return QStringLiteral("basic");
}

QString familyName(const QString& id)
{
    // An unknown id gets the text of the last row, so "basic" must stay last in the table to agree
    // with familyOf.
    const char* text = kFamilyNames[std::size(kFamilyNames) - 1][1];
    for (const auto& family : kFamilyNames) {
        if (id == QLatin1String(family[0]))
            text = family[1];
    }
    return QCoreApplication::translate("TitleFamilies", text);
}

QList<QPair<QString, QString>> guestFields(const TitleTemplate& tpl)
{
    // Without a name field a template has no guest fields at all, whatever else it contains.
    if (!hasTextField(tpl, QLatin1String("Name.Text")))
        return {};
    QList<QPair<QString, QString>> fields{{QStringLiteral("Name.Text"), QStringLiteral("name")}};
    const bool affiliation = hasTextField(tpl, QLatin1String("Affiliation.Text"));
    if (affiliation)
        fields.append({QStringLiteral("Affiliation.Text"), QStringLiteral("affiliation")});
    // The second string depends on the affiliation: beside one, Title.Text goes with "title"; with
    // only Name.Text and Title.Text it goes with "role".
    if (hasTextField(tpl, QLatin1String("Title.Text")))
        fields.append({QStringLiteral("Title.Text"), affiliation ? QStringLiteral("title") : QStringLiteral("role")});
    return fields;
}

QString guestPhotoField(const TitleTemplate& tpl)
{
    const QLatin1String photo("Photo.Source");
    // A photo counts only next to a name, the same condition guestFields sets.
    if (!hasTextField(tpl, QLatin1String("Name.Text")) || !hasField(tpl, TitleElementType::Image, photo))
        return QString();
    return photo;
}

} // namespace tolv::titles
