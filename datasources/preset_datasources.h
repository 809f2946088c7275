#pragma once
// The production's data sources as presets hold them, and the preset element
// "dataSources".
//
// For now a data source holds its name only and the writer writes nothing: a
// preset keeps no data sources until the data source area stores them.
//
// Threads: plain values and functions without state; any thread on its own
// copies.

#include <QtCore/QList>
#include <QtCore/QString>

class QXmlStreamWriter;

namespace tolv {

// One data source of the production.
struct DataSource {
    QString name;

    bool operator==(const DataSource&) const = default;
};

// The production's data sources and the flag that keeps them across
// productions.
struct DataSourceSet {
    QList<DataSource> sources;
    bool global = false;

    bool operator==(const DataSourceSet&) const = default;
};

namespace preset {

// Writes the element "dataSources"; nothing when there are no sources and the
// global flag is off.
void writeDataSources(QXmlStreamWriter& writer, const DataSourceSet& set);

} // namespace preset
} // namespace tolv
