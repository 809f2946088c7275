/*
 * Turns data sources into a JSON list and adds a source from such an entry by calling the engine's
 * named functions. toJson() writes the keys that addListedSource() reads, so a key has to change
 * in both. The entries carry no API key; it is passed separately.
 */
#include "ui/titles/datasourcelist.h"

#include "datasources/datasourcesarea.h"
#include "engine/engine.h"
#include "ui/kit/callfunction.h"

namespace tolv::ui::datasourcelist {

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QJsonArray toJson(const DataSourceSet& set)
{
    QJsonArray array;
    for (const DataSource& source : set.sources) {
        QJsonObject object;
        object.insert(QLatin1String("name"), source.name);
        object.insert(QLatin1String("type"), source.type);
        object.insert(QLatin1String("url"), source.url);
        object.insert(QLatin1String("firstRowHeaders"), source.firstRowHeaders);
        object.insert(QLatin1String("rowsToColumns"), source.rowsToColumns);
        object.insert(QLatin1String("xpath"), source.xpath);
        object.insert(QLatin1String("loop"), source.loop);
        object.insert(QLatin1String("autoNextSeconds"), source.autoNextSeconds);
        object.insert(QLatin1String("refreshMs"), source.refreshMs);
        array.append(object);
    }
    return array;
}

QJsonArray toJson(const Engine& engine)
{
    const auto* area = engine.area<datasources::DataSourcesArea>();
    // An engine without the data sources area gives an empty list.
    return area ? toJson(area->sources()) : QJsonArray();
}

QString addedName(const QString& message)
{
    // Cuts at the first ": " only, so a name containing one survives: "Added: a: b" gives "a: b".
    const qsizetype colon = message.indexOf(QLatin1String(": "));
    return colon < 0 ? QString() : message.mid(colon + 2);
}

QString addListedSource(Engine& engine, const QJsonObject& entry, const std::optional<QString>& apiKey)
{
    const auto text = [&](const char* key) { return entry.value(QLatin1String(key)).toString(); };
    // The three texts go in with one arg() call, so a "%2" inside a URL is not taken for a
    // placeholder.
    const FunctionResult added = callFunction(engine, QStringLiteral("DataSourceAdd"), QString(),
                                              QStringLiteral("%1|%2|%3").arg(text("type"), text("name"), text("url")));
    if (!added.ok)
        return QString();
    // Later calls address the source by the name in the reply, not the one in the entry.
    const QString name = addedName(added.message);
    const auto set = [&](const QString& property, const QString& value) {
        callFunction(engine, QStringLiteral("DataSourceSet"), QString(),
                     QStringLiteral("%1|%2|%3").arg(name, property, value));
    };
    set(QStringLiteral("FirstRowHeaders"), flag(entry.value(QLatin1String("firstRowHeaders")).toBool(false)));
    set(QStringLiteral("RowsToColumns"), flag(entry.value(QLatin1String("rowsToColumns")).toBool(false)));
    set(QStringLiteral("XPath"), text("xpath"));
    // No value leaves the key untouched, while an empty string is sent as one.
    if (apiKey)
        set(QStringLiteral("ApiKey"), *apiKey);
    set(QStringLiteral("RefreshMs"), QString::number(entry.value(QLatin1String("refreshMs")).toInt(1000)));
    set(QStringLiteral("AutoNextSeconds"), QString::number(entry.value(QLatin1String("autoNextSeconds")).toInt(5)));
    set(QStringLiteral("Loop"), flag(entry.value(QLatin1String("loop")).toBool(true)));
    return name;
}

} // namespace tolv::ui::datasourcelist
