/*
 * Carries the news settings of a production, and the news data of each input, between memory,
 * JSON, the defaults file and preset XML. Production settings go through productionToJson and
 * productionFromJson on each of these ways, so a new field belongs in both; the XML writer and
 * reader also split the settings into elements of their own. Reading is a partial update: parts
 * that the JSON does not name stay as they were. The process-wide defaults sit behind a mutex and
 * are exchanged as copies, while loadDefaults and saveDefaults touch only the file.
 */
#include "news/core/newssettings.h"

#include "engine/model/inputitem.h"
#include "engine/preset/presetdata.h"
#include "news/core/layout/layoutmodel.h"
#include "news/core/library/libraryfiles.h"
#include "news/core/sourcelabel.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tolv {

namespace news {

namespace {

// The key of the news part in a preset's area parts (the news area's name).
const QString kPresetPart = QStringLiteral("news");
// The defaults file holds no libraries: a few kilobytes at most.
constexpr qint64 kMaxDefaultsBytes = 1 << 20;

// Lets a caller report and leave in one statement; error may be null.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// The people and outlets that read and validate, each id once, first wins.
template <class T, class Read, class Validate>
QList<T> readLibrary(const QJsonArray& array, Read read, Validate validate)
{
    QList<T> list;
    for (const QJsonValue& value : array) {
        T entry;
        // A bad entry is dropped alone and without an error, so one broken person does not cost
        // the rest of the library.
        if (!read(value.toObject(), &entry) || !validate(entry).isEmpty())
            continue;
        const bool repeated
            = std::any_of(list.cbegin(), list.cend(), [&entry](const T& other) { return other.id == entry.id; });
        if (!repeated)
            list.append(std::move(entry));
    }
    return list;
}

// Without people and a sign window that is on or names an input.
ProductionNews withoutPeopleOrSign(ProductionNews news)
{
    news.people.clear();
    // Only the switch and the input are cleared; the other sign settings are kept.
    news.sign.on = false;
    news.sign.input = QUuid();
    return news;
}

// Each access to value must hold the mutex, and only copies may leave it.
struct Defaults {
    QMutex mutex;
    ProductionNews value;
};

Defaults& defaults()
{
    static Defaults d;
    return d;
}

} // namespace

Theme ProductionNews::theme() const
{
    // An id that matches no built-in theme falls back to the first one, zevo.navy, so callers get
    // a complete theme. An unset accent leaves that theme unchanged.
    Theme found = builtinTheme(themeId);
    if (found.id.isEmpty())
        found = builtinThemes().constFirst();
    return withAccent(found, accent);
}

// The pointer leads into people and holds only until that list changes. A blank id means no person
// and is not searched for.
const Person* ProductionNews::person(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    const auto found = std::find_if(people.cbegin(), people.cend(), [&id](const Person& p) { return p.id == id; });
    return found == people.cend() ? nullptr : &*found;
}

const Outlet* ProductionNews::outlet(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    const auto found = std::find_if(outlets.cbegin(), outlets.cend(), [&id](const Outlet& o) { return o.id == id; });
    return found == outlets.cend() ? nullptr : &*found;
}

QJsonObject productionToJson(const ProductionNews& news, bool withLibraries)
{
    QJsonObject json;
    json.insert(QStringLiteral("theme"),
                QJsonObject{{QStringLiteral("id"), news.themeId}, {QStringLiteral("accent"), colourText(news.accent)}});
    json.insert(QStringLiteral("safeProfile"), safeProfileName(news.safeProfile));
    json.insert(QStringLiteral("sign"), signToJson(news.sign));
    json.insert(QStringLiteral("typography"), news.typography);
    json.insert(QStringLiteral("warnNoSource"), news.warnNoSource);
    if (withLibraries) {
        QJsonArray people;
        for (const Person& person : news.people)
            people.append(personToJson(person, true));
        json.insert(QStringLiteral("people"), people);
        // people is written even when empty, so reading it back clears the list; empty outlets are
        // left out, and a reader then keeps the outlets it already has.
        if (!news.outlets.isEmpty()) {
            QJsonArray outlets;
            for (const Outlet& outlet : news.outlets)
                outlets.append(outletToJson(outlet, true));
            json.insert(QStringLiteral("outlets"), outlets);
        }
    }
    return json;
}

// All changes go to a copy that replaces news at the very end, so a failure part-way leaves news
// untouched. Libraries are the exception to strictness: their bad entries are skipped, not
// reported.
bool productionFromJson(const QJsonObject& json, ProductionNews* news, QString* error)
{
    ProductionNews copy = *news;
    const QJsonValue theme = json.value(QLatin1String("theme"));
    if (theme.isObject()) {
        const QJsonObject object = theme.toObject();
        const QString id = object.value(QLatin1String("id")).toString();
        if (!id.isEmpty()) {
            const Theme found = builtinTheme(id);
            if (found.id.isEmpty())
                return fail(error, QStringLiteral("Unknown theme: %1").arg(id));
            // Stores the full id, so "Navy" in the JSON is kept as "zevo.navy".
            copy.themeId = found.id;
        }
        const QString accent = object.value(QLatin1String("accent")).toString();
        // Within a theme object a missing or blank accent clears the custom accent, and text that
        // does not parse has the same effect. To keep an accent while changing the id, it must be
        // sent again.
        copy.accent = accent.isEmpty() ? QColor() : QColor::fromString(accent);
    }
    if (json.contains(QLatin1String("safeProfile"))
        && !parseSafeProfile(json.value(QLatin1String("safeProfile")).toString(), &copy.safeProfile))
        return fail(error, QStringLiteral("safeProfile must be online or broadcast."));
    const QJsonValue sign = json.value(QLatin1String("sign"));
    if (sign.isObject() && !signFromJson(sign.toObject(), &copy.sign, error))
        return false;
    // A key that is present without a boolean value switches the setting on: 0 and null both give
    // true. Only an absent key keeps the current value.
    for (auto [key, field] : {std::pair{"typography", &copy.typography}, std::pair{"warnNoSource", &copy.warnNoSource}}) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (!value.isUndefined())
            *field = value.isBool() ? value.toBool() : true;
    }
    const QJsonValue people = json.value(QLatin1String("people"));
    if (people.isArray()) {
        // Only the photos a person carries: a file named in settings that
        // came from elsewhere is never opened.
        auto read = [](QJsonObject object, Person* out) {
            object.remove(QStringLiteral("photoFile"));
            return personFromJson(object, out, Person(), nullptr);
        };
        copy.people = readLibrary<Person>(people.toArray(), read, validatePerson);
    }
    const QJsonValue outlets = json.value(QLatin1String("outlets"));
    if (outlets.isArray()) {
        auto read = [](const QJsonObject& object, Outlet* out) { return outletFromJson(object, out, Outlet(), nullptr); };
        copy.outlets = readLibrary<Outlet>(outlets.toArray(), read, validateOutlet);
    }
    *news = std::move(copy);
    return true;
}

// Writes only what is set, so an input without news gives an empty object, for which
// writeInputNews writes no element.
QJsonObject inputNewsToJson(const InputNews& news)
{
    QJsonObject json;
    if (!news.person.isEmpty())
        json.insert(QStringLiteral("person"), news.person);
    if (news.source != SourceInfo())
        json.insert(QStringLiteral("source"), sourceToJson(news.source));
    if (!news.layout.preset.isEmpty())
        json.insert(QStringLiteral("layout"), layoutToJson(news.layout));
    return json;
}

// Starts from an empty InputNews, unlike productionFromJson: a part missing from the JSON is
// reset, not kept. On failure news is left as it was.
bool inputNewsFromJson(const QJsonObject& json, InputNews* news, QString* error)
{
    InputNews fresh;
    fresh.person = json.value(QLatin1String("person")).toString();
    const QJsonValue source = json.value(QLatin1String("source"));
    if (source.isObject() && !sourceFromJson(source.toObject(), &fresh.source, SourceInfo(), error))
        return false;
    const QJsonValue layout = json.value(QLatin1String("layout"));
    if (layout.isObject() && !layoutFromJson(layout.toObject(), &fresh.layout, error))
        return false;
    *news = std::move(fresh);
    return true;
}

ProductionNews productionDefaults()
{
    Defaults& d = defaults();
    QMutexLocker lock(&d.mutex);
    return d.value;
}

void setProductionDefaults(const ProductionNews& news)
{
    // The stripped copy is made before locking, so the mutex is held only for the move. Guides and
    // their placeholders are cleared as well, so new productions do not start with them.
    ProductionNews stored = withoutPeopleOrSign(news);
    stored.guides = false;
    stored.guidePlaceholders.clear();
    Defaults& d = defaults();
    QMutexLocker lock(&d.mutex);
    d.value = std::move(stored);
}

QString defaultsPath()
{
    return PeopleLibrary::defaultFolder() + QStringLiteral("/newsgraphics.json");
}

// out gets fresh settings first, so a missing file counts as success, and after any failure out
// still holds usable values. The shared defaults are not touched; that takes
// setProductionDefaults.
bool loadDefaults(ProductionNews* out, QString* error)
{
    *out = ProductionNews();
    const QString path = defaultsPath();
    if (!QFileInfo::exists(path))
        return true;
    QByteArray bytes;
    QString reason;
    if (!platform::files::readRegular(path, kMaxDefaultsBytes, &bytes, &reason))
        return fail(error, reason);
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return fail(error, QStringLiteral("newsgraphics.json is not a JSON object"));
    // Read into a local first, then stripped of people and sign, because the file may still
    // contain them, for instance after editing by hand.
    ProductionNews read;
    if (!productionFromJson(document.object(), &read, error))
        return false;
    *out = withoutPeopleOrSign(std::move(read));
    return true;
}

bool saveDefaults(const ProductionNews& news, QString* error)
{
    const ProductionNews copy = withoutPeopleOrSign(news);
    if (!QDir().mkpath(PeopleLibrary::defaultFolder()))
        return fail(error, QStringLiteral("cannot make the folder %1").arg(PeopleLibrary::defaultFolder()));
    // Without libraries, so the outlets stay out of the file too.
    const QByteArray bytes = QJsonDocument(productionToJson(copy, false)).toJson(QJsonDocument::Indented);
    return platform::files::writeAtomic(defaultsPath(), bytes, error);
}

const ProductionNews* presetNews(const PresetData& data)
{
    // The type must match exactly before the cast below, since constData gives an untyped pointer.
    // The result points into the preset and ends when that part is replaced or removed.
    const auto found = data.areaParts.constFind(kPresetPart);
    if (found == data.areaParts.cend() || found->metaType() != QMetaType::fromType<ProductionNews>())
        return nullptr;
    return static_cast<const ProductionNews*>(found->constData());
}

void setPresetNews(PresetData& data, const ProductionNews& news)
{
    data.areaParts.insert(kPresetPart, QVariant::fromValue(news));
}

} // namespace news

namespace preset {

namespace {

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString compact(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void writeCdataElement(QXmlStreamWriter& writer, const QString& name, const QString& text)
{
    writer.writeStartElement(name);
    // QXmlStreamWriter splits a "]]>" in the text over two CDATA sections, so a name that contains
    // it cannot end the element's data early.
    writer.writeCDATA(text);
    writer.writeEndElement();
}

// The element's text, skipping any child elements; the reader ends on its end.
QString elementText(QXmlStreamReader& reader)
{
    return reader.readElementText(QXmlStreamReader::SkipChildElements);
}

} // namespace

void writeProductionNews(QXmlStreamWriter& writer, const PresetData& data)
{
    const news::ProductionNews* news = news::presetNews(data);
    if (!news)
        return;
    const QJsonObject json = news::productionToJson(*news, false);
    writer.writeStartElement(QStringLiteral("newsGraphics"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    writeCdataElement(writer, QStringLiteral("theme"), compact(json.value(QLatin1String("theme")).toObject()));
    QJsonObject settings;
    // These keys stay flat in one object, which readProductionNews passes on whole.
    for (const char* key : {"safeProfile", "typography", "warnNoSource"})
        settings.insert(QLatin1String(key), json.value(QLatin1String(key)));
    writeCdataElement(writer, QStringLiteral("settings"), compact(settings));
    writeCdataElement(writer, QStringLiteral("sign"), compact(json.value(QLatin1String("sign")).toObject()));
    QJsonArray people;
    for (const news::Person& person : news->people)
        people.append(news::personToJson(person, true));
    // Each person's keys in the order of the person form.
    writeCdataElement(writer, QStringLiteral("people"),
                      QString::fromUtf8(news::library::jsonText(people, news::personKeys(), false)));
    if (!news->outlets.isEmpty()) {
        QJsonArray outlets;
        for (const news::Outlet& outlet : news->outlets)
            outlets.append(news::outletToJson(outlet, true));
        writeCdataElement(writer, QStringLiteral("outlets"), compact(outlets));
    }
    writer.writeEndElement();
}

void readProductionNews(QXmlStreamReader& reader, PresetData* data)
{
    news::ProductionNews news;
    bool ok = false;
    // A missing or unreadable version is read like version 1. From version 2 on the contents are
    // skipped, and the preset gets default news settings.
    const int version = reader.attributes().value(QLatin1String("version")).toInt(&ok);
    const bool understood = !ok || version < 2;
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        // Must run before any continue: it moves the reader to the child's end. Otherwise the next
        // readNextStartElement would stop at that end, return false and finish the loop early.
        const QString text = elementText(reader);
        if (!understood)
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        // Elements other than settings are wrapped under their own name, so a theme element
        // holding {"id":"zevo.dark"} becomes {"theme":{"id":"zevo.dark"}}.
        QJsonObject apply;
        if (name == QLatin1String("settings") && document.isObject())
            apply = document.object();
        else if ((name == QLatin1String("theme") || name == QLatin1String("sign")) && document.isObject())
            apply.insert(name, document.object());
        else if ((name == QLatin1String("people") || name == QLatin1String("outlets")) && document.isArray())
            apply.insert(name, document.array());
        else
            continue;
        // Applied one element at a time with the result ignored: an unknown theme changes nothing,
        // and the elements after it still count.
        news::productionFromJson(apply, &news, nullptr);
    }
    news::setPresetNews(*data, news);
}

void writeInputNews(QXmlStreamWriter& writer, const QJsonObject& json)
{
    if (json.isEmpty())
        return;
    writer.writeStartElement(QStringLiteral("newsGraphics"));
    writer.writeCDATA(compact(json));
    writer.writeEndElement();
}

// Returns the stored JSON even when it could not be applied, and the input keeps its news in that
// case. The element is read to its end first, whatever its text holds.
QJsonObject readInputNews(QXmlStreamReader& reader, InputItem* input)
{
    const QJsonDocument document = QJsonDocument::fromJson(elementText(reader).toUtf8());
    if (!document.isObject())
        return QJsonObject();
    const QJsonObject json = document.object();
    news::InputNews news;
    if (news::inputNewsFromJson(json, &news, nullptr)) {
        input->news.person = news.person;
        input->news.source = news.source;
        input->news.layout = news.layout;
    }
    return json;
}

} // namespace preset
} // namespace tolv
