/*
 * Carries a production's data sources between the preset's XML and the set stored in the preset
 * data under one key. Writing takes a copy of the set and puts out each source with its tables
 * nested inside it. Reading gets one start element per call and keeps its progress in the data
 * alone: a table joins the source read last, so elements have to arrive in file order. API keys
 * take a side path both ways: the XML carries a reference, while the key itself passes through the
 * secret store.
 */
#include "datasources/presetdatasources.h"

#include "datasources/datasourcesarea.h"
#include "engine/preset/presetdata.h"
#include "engine/preset/presetsecrets.h"
#include "engine/preset/presetvalues.h"
#include "platform/secrets.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace tolv::datasources {

QString presetPartKey()
{
    return QStringLiteral("datasources");
}

// Returns a copy, so changing the result leaves the data as it was; setPresetSources puts a
// changed set back.
DataSourceSet presetSources(const PresetData& data)
{
    const auto found = data.areaParts.constFind(presetPartKey());
    // A part of another type counts as absent, which keeps value() from trying a conversion.
    if (found == data.areaParts.cend() || found->metaType() != QMetaType::fromType<DataSourceSet>())
        return DataSourceSet();
    return found->value<DataSourceSet>();
}

void setPresetSources(PresetData& data, const DataSourceSet& set)
{
    data.areaParts.insert(presetPartKey(), QVariant::fromValue(set));
}

namespace {

// The most tables of one source a preset's dsTable elements give.
constexpr qsizetype kMaxPresetTables = 1000;

// The set of the data, to change in place (a reader adds to it element by
// element without copying it each time).
DataSourceSet& setToFill(PresetData& data)
{
    // The subscript inserts an invalid variant when the key is absent, and the type check then
    // turns it into an empty set. The non-const data() detaches the variant, so filling the set
    // does not reach other copies of it. The reference points into the data: use it before the
    // part is replaced.
    QVariant& part = data.areaParts[presetPartKey()];
    if (part.metaType() != QMetaType::fromType<DataSourceSet>())
        part = QVariant::fromValue(DataSourceSet());
    return *static_cast<DataSourceSet*>(part.data());
}

} // namespace

QString newKeyReference()
{
    // Id128 prints the UUID without braces or dashes, which is the form isKeyReference accepts;
    // another format would make the writer drop the reference.
    return QStringLiteral("datasource-") + QUuid::createUuid().toString(QUuid::Id128);
}

bool isKeyReference(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^datasource-[0-9a-f]{32}$"));
    return pattern.match(name).hasMatch();
}

void PresetSection::writeProduction(QXmlStreamWriter& w, const PresetData& data) const
{
    using namespace preset;
    const DataSourceSet set = presetSources(data);
    if (set.sources.isEmpty() && !set.global)
        return;
    // Created after the early return, so a production with nothing to write does not touch the
    // secret store.
    platform::secrets::SecretStore secrets(secretsFolder_);
    w.writeStartElement(QStringLiteral("dataSources"));
    truth(w, "global", set.global);
    for (const DataSource& s : set.sources) {
        w.writeStartElement(QStringLiteral("dataSource"));
        attr(w, "name", s.name);
        attr(w, "type", s.type);
        attr(w, "url", s.url);
        truth(w, "firstRowHeaders", s.firstRowHeaders);
        truth(w, "rowsToColumns", s.rowsToColumns);
        attr(w, "xpath", s.xpath);
        // Left out when false, which is also what the reader assumes when the attribute is
        // missing.
        if (s.elsewhereOnly)
            truth(w, "elsewhereOnly", true);
        if (!s.apiKey.isEmpty() && isKeyReference(s.apiKeyRef)) {
            // Kept for the source's address; one a caller on the network
            // gave is kept for the run only (presetsecrets.h).
            if (keepSecret(secrets, s.apiKeyRef, s.apiKey, s.url, s.elsewhereOnly))
                attr(w, "apiKeyRef", s.apiKeyRef);
            // Only when the write compares: a changed key changes the production.
            const QString mark = secretMark(s.apiKey);
            if (!mark.isEmpty())
                attr(w, "apiKeyMark", mark);
        }
        attr(w, "refreshMs", s.refreshMs);
        truth(w, "autoNext", s.autoNext);
        attr(w, "autoNextSeconds", s.autoNextSeconds);
        truth(w, "loop", s.loop);
        truth(w, "paused", s.paused);
        attr(w, "currentTable", s.currentTable);
        // Nested inside the source's element and in list order, because the reader hands a dsTable
        // to the source it read last.
        for (const DataTable& t : s.tables) {
            w.writeEmptyElement(QStringLiteral("dsTable"));
            attr(w, "name", t.name);
            attr(w, "selectedRow", t.selectedRow);
        }
        w.writeEndElement();
    }
    w.writeEndElement();
}

bool PresetSection::readElement(QXmlStreamReader& reader, InputItem* item, PresetData& data) const
{
    using namespace preset;
    // An element inside an input item is not the production's; false tells the caller that it was
    // not taken.
    if (item)
        return false;
    const QStringView name = reader.name();
    const QXmlStreamAttributes a = reader.attributes();
    if (name == QLatin1String("dataSources")) {
        // A second dataSources element starts over: the new set replaces the sources read so far
        // and resets leftOut.
        DataSourceSet set;
        set.global = readTruth(a, "global", false);
        setPresetSources(data, set);
        return true;
    }
    if (name == QLatin1String("dataSource")) {
        DataSourceSet& set = setToFill(data);
        // Beyond what a production holds: counted, not read (nor its tables).
        if (set.sources.size() >= DataSourcesArea::kMaxSources || set.leftOut > 0) {
            ++set.leftOut;
            return true;
        }
        DataSource s;
        s.name = readText(a, "name");
        s.type = readText(a, "type");
        s.url = readText(a, "url");
        s.firstRowHeaders = readTruth(a, "firstRowHeaders", false);
        s.rowsToColumns = readTruth(a, "rowsToColumns", false);
        s.xpath = readText(a, "xpath");
        s.elsewhereOnly = readTruth(a, "elsewhereOnly", false);
        const QString reference = readText(a, "apiKeyRef");
        const QString clear = readText(a, "apiKey");
        const platform::secrets::SecretStore secrets(secretsFolder_);
        // The cases go by rank: a reference the store knows wins over a clear key, and a clear key
        // wins over a reference the store lacks.
        if (isKeyReference(reference) && secrets.contains(reference)) {
            // Only into the address it was kept for.
            s.apiKey = keptSecret(secrets, reference, s.url, s.elsewhereOnly,
                                  QStringLiteral("data source \"%1\"").arg(s.name), QStringLiteral("API key"));
            s.apiKeyRef = reference;
        } else if (!clear.isEmpty()) {
            // Moved into the secret store by the next save.
            s.apiKey = clear;
            s.apiKeyRef = newKeyReference();
        } else if (isKeyReference(reference)) {
            // The store has no such key: the source keeps its reference but has an empty key.
            s.apiKeyRef = reference;
        }
        s.refreshMs = readInt(a, "refreshMs", 1000);
        s.autoNext = readTruth(a, "autoNext", false);
        s.autoNextSeconds = readInt(a, "autoNextSeconds", 5);
        s.loop = readTruth(a, "loop", true);
        s.paused = readTruth(a, "paused", false);
        s.currentTable = readInt(a, "currentTable", 0);
        set.sources.append(s);
        return true;
    }
    if (name == QLatin1String("dsTable")) {
        // Guards last() below. It asks through presetSources because setToFill would leave an
        // empty set in the data for a stray table.
        if (presetSources(data).sources.isEmpty())
            return false;
        DataSourceSet& set = setToFill(data);
        // Once a source has been left out, last() is an earlier source than the one this table
        // belongs to, so the table is taken and dropped.
        if (set.leftOut > 0 || set.sources.last().tables.size() >= kMaxPresetTables)
            return true;
        DataTable t;
        t.name = readText(a, "name");
        t.selectedRow = readInt(a, "selectedRow", 0);
        set.sources.last().tables.append(t);
        return true;
    }
    return false;
}

} // namespace tolv::datasources
