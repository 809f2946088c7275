#pragma once
// The data source list as JSON, shared by the data sources window's import
// and export files and the global data source store: one object per source
// with "name", "type", "url", "firstRowHeaders", "rowsToColumns", "xpath",
// "loop", "autoNextSeconds" and "refreshMs". No API key is ever written;
// autoNext, paused, tables and rows are not part of a list.
//
// Threads: GUI thread only (addListedSource runs engine functions).

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tolv {
class Engine;
struct DataSourceSet;
} // namespace tolv

namespace tolv::ui::datasourcelist {

// The sources in the set's order.
QJsonArray toJson(const DataSourceSet& set);
// The engine's sources (an empty array without the data sources area).
QJsonArray toJson(const Engine& engine);

// Adds one listed source as the operator: DataSourceAdd "type|name|url",
// then DataSourceSet of FirstRowHeaders, RowsToColumns, XPath, ApiKey (only
// when apiKey is given), RefreshMs, AutoNextSeconds and Loop, absent keys
// taking their defaults (false, false, empty, 1000, 5, true). The name the
// engine gave, or an empty text when it refused the source.
QString addListedSource(Engine& engine, const QJsonObject& entry, const std::optional<QString>& apiKey = std::nullopt);

// The name in DataSourceAdd's answer "Data source added: <name>".
QString addedName(const QString& message);

} // namespace tolv::ui::datasourcelist
