/*
 * Compares, stores and loads the AI choices by walking the catalogue's rows, so the catalogue and
 * not the map decides which entries count. Each walk goes through effective(), which turns a
 * missing entry into defaults, and put and get both build their keys with rowKey, so what one
 * writes the other finds.
 */
#include "engine/settings/aisettings.h"

#include "engine/settings/aicatalogue.h"

#include <QtCore/QSettings>

namespace tolv::ai {

namespace {

QString rowKey(const char* group, const QString& rowId, const char* field)
{
    return QStringLiteral("%1/%2/%3").arg(QLatin1String(group), rowId, QLatin1String(field));
}

} // namespace

RowSettings AiSettings::effective(const QString& rowId) const
{
    return entries.value(rowId);
}

bool AiSettings::operator==(const AiSettings& other) const
{
    for (const Row& row : rows()) {
        const QString& id = row.id;
        // An empty map therefore equals one filled with default entries, which is what get leaves
        // after reading an empty store.
        if (!(effective(id) == other.effective(id)))
            return false;
    }
    return true;
}

void put(QSettings& store, const char* group, const AiSettings& settings)
{
    for (const Row& row : rows()) {
        const RowSettings current = settings.effective(row.id);
        store.setValue(rowKey(group, row.id, "enabled"), current.enabled);
        store.setValue(rowKey(group, row.id, "model"), current.model);
        if (row.service == Service::Local) {
            store.setValue(rowKey(group, row.id, "runtime"), current.runtime);
            store.setValue(rowKey(group, row.id, "folder"), current.folder);
        }
    }
}

void get(QSettings& store, const char* group, AiSettings& settings)
{
    for (const Row& row : rows()) {
        const QString& id = row.id;
        // Starting from the current choice keeps the runtime and folder of a row that is not
        // local, which are not read below.
        RowSettings read = settings.effective(id);
        read.enabled = store.value(rowKey(group, row.id, "enabled"), read.enabled).toBool();
        read.model = store.value(rowKey(group, row.id, "model"), read.model).toString().trimmed();
        if (row.service == Service::Local) {
            read.runtime =
                store.value(rowKey(group, row.id, "runtime"), read.runtime).toString().trimmed();
            read.folder =
                store.value(rowKey(group, row.id, "folder"), read.folder).toString().trimmed();
        }
        settings.entries.insert(id, read);
    }
}

} // namespace tolv::ai
