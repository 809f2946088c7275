#pragma once
// The "dataSources" element of preset files, written after the control
// elements and before the production's news element:
//
//   <dataSources global="False">
//     <dataSource name type url firstRowHeaders rowsToColumns xpath apiKeyRef
//                 refreshMs autoNext autoNextSeconds loop paused currentTable>
//       <dsTable name="Sheet1" selectedRow="1"/>   one per table
//     </dataSource>
//   </dataSources>
//
// Nothing is written for a production without sources whose set is not
// global. A source's parsed content is not kept, only each table's name and
// selected row (the next load takes the rows over by name). A key is never
// written: it goes to the secret store under the source's reference
// ("datasource-" and 32 hexadecimal digits), kept for the source's address,
// and only the reference is written; when the store refuses it, neither is
// (engine/preset/presetsecrets.h: a key a caller on the network gave is
// kept for the run only, and a file fills a stored key only into a source
// of the address it was kept for). Reading takes a reference
// only when it has that form (anything else is dropped, so a shared preset
// can neither read nor overwrite another secret); the key of an older preset
// written in clear ("apiKey") is read and gets a new reference. Unusable
// attributes read as their defaults; a dsTable before any dataSource is
// ignored. Reading keeps the first DataSourcesArea::kMaxSources sources and
// counts the others in the set's leftOut (their tables are not read), and
// reads at most 1,000 tables a source.
//
// The set rides in PresetData::areaParts under the data sources area's name.
//
// Threads: the section keeps no state but its secrets folder, set before
// use; its functions may run on any thread.

#include "datasources/datasource.h"
#include "engine/preset/presetsection.h"

#include <QtCore/QString>

namespace tolv::datasources {

// The key of the set in PresetData::areaParts.
QString presetPartKey();
// The set of the data; an empty one when absent.
DataSourceSet presetSources(const PresetData& data);
void setPresetSources(PresetData& data, const DataSourceSet& set);

// "datasource-" followed by 32 lower-case hexadecimal digits of a new UUID.
QString newKeyReference();
// The form above exactly.
bool isKeyReference(const QString& name);

class PresetSection final : public preset::Section {
public:
    void writeProduction(QXmlStreamWriter& writer, const PresetData& data) const override;
    bool readElement(QXmlStreamReader& reader, InputItem* item, PresetData& data) const override;

    void setSecretsFolder(const QString& folder) { secretsFolder_ = folder; }
    QString secretsFolder() const { return secretsFolder_; }

private:
    QString secretsFolder_;
};

} // namespace tolv::datasources
