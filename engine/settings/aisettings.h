#pragma once
// The operator's choice for every row of the AI service catalogue: enabled,
// model, and for local rows the runtime and a model folder. API keys never
// live here; they are kept in the secret store.
// Threads: a plain value; put and get run on the thread that owns the
// settings store object (the GUI thread in practice).

#include <QtCore/QMap>
#include <QtCore/QString>

class QSettings;

namespace tolv::ai {

// The stored choice for one catalogue row.
struct RowSettings {
    bool enabled = false;
    QString model;
    QString runtime; // stored only for rows of the local service
    QString folder;  // stored only for rows of the local service

    friend bool operator==(const RowSettings&, const RowSettings&) = default;
};

struct AiSettings {
    // Row id ("text/anthropic") to its settings; a row without an entry has
    // the defaults, so the default value is an empty map.
    QMap<QString, RowSettings> entries;

    // The row's entry, or the defaults when it has none.
    RowSettings effective(const QString& rowId) const;

    // Compares the effective settings of every catalogue row; entries whose
    // id is no catalogue row are ignored.
    bool operator==(const AiSettings& other) const;
};

// Writes every catalogue row under "<group>/<row id>/": "enabled" and
// "model", and for local rows also "runtime" and "folder".
void put(QSettings& store, const char* group, const AiSettings& settings);

// Reads the same keys, keeping the value's current contents for absent keys
// and trimming the texts; afterwards every catalogue row has an entry.
void get(QSettings& store, const char* group, AiSettings& settings);

} // namespace tolv::ai
