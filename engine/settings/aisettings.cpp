#include "engine/settings/aisettings.h"

#include <QtCore/QSettings>

#include <array>

namespace tolv::ai {

namespace {

struct CatalogueRow {
    const char* id;
    bool local; // a row of the local service stores runtime and folder too
};

// The rows of the AI service catalogue, in catalogue order.
constexpr std::array<CatalogueRow, 23> catalogueRows{{
    {"text/local", true},
    {"text/anthropic", false},
    {"text/openai", false},
    {"text/gemini", false},
    {"video/local", true},
    {"video/higgsfield", false},
    {"video/runway", false},
    {"video/luma", false},
    {"video/gemini", false},
    {"image/local", true},
    {"image/flux", false},
    {"image/openai", false},
    {"image/gemini", false},
    {"image/stability", false},
    {"music/local", true},
    {"music/suno", false},
    {"music/elevenlabs", false},
    {"music/stability", false},
    {"speech/local", true},
    {"speech/openai", false},
    {"speech/gemini", false},
    {"speech/rtzr", false},
    {"speech/deepgram", false},
}};

QString rowKey(const char* group, const char* rowId, const char* field)
{
    return QStringLiteral("%1/%2/%3")
        .arg(QLatin1String(group), QLatin1String(rowId), QLatin1String(field));
}

} // namespace

RowSettings AiSettings::effective(const QString& rowId) const
{
    return entries.value(rowId);
}

bool AiSettings::operator==(const AiSettings& other) const
{
    for (const CatalogueRow& row : catalogueRows) {
        const QString id = QLatin1String(row.id);
        if (!(effective(id) == other.effective(id)))
            return false;
    }
    return true;
}

void put(QSettings& store, const char* group, const AiSettings& settings)
{
    for (const CatalogueRow& row : catalogueRows) {
        const RowSettings current = settings.effective(QLatin1String(row.id));
        store.setValue(rowKey(group, row.id, "enabled"), current.enabled);
        store.setValue(rowKey(group, row.id, "model"), current.model);
        if (row.local) {
            store.setValue(rowKey(group, row.id, "runtime"), current.runtime);
            store.setValue(rowKey(group, row.id, "folder"), current.folder);
        }
    }
}

void get(QSettings& store, const char* group, AiSettings& settings)
{
    for (const CatalogueRow& row : catalogueRows) {
        const QString id = QLatin1String(row.id);
        RowSettings read = settings.effective(id);
        read.enabled = store.value(rowKey(group, row.id, "enabled"), read.enabled).toBool();
        read.model = store.value(rowKey(group, row.id, "model"), read.model).toString().trimmed();
        if (row.local) {
            read.runtime =
                store.value(rowKey(group, row.id, "runtime"), read.runtime).toString().trimmed();
            read.folder =
                store.value(rowKey(group, row.id, "folder"), read.folder).toString().trimmed();
        }
        settings.entries.insert(id, read);
    }
}

} // namespace tolv::ai
