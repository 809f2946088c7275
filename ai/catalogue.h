#pragma once
// The lookups of the AI service catalogue (engine/settings/aicatalogue.h):
// a service's record, a row by id, the rows of a purpose, the translated
// titles, names and notes, and where each service's API key lives (one key
// per service in the secret store, edited on the service's first row).
// Threads: pure functions over constant tables; any thread may call them.

#include "engine/settings/aicatalogue.h"

namespace tolv::ai {

// The record of the service; a value outside the table gives Local's.
const ServiceInfo& serviceInfo(Service service);
// The row whose id is exactly `id` (case-sensitive), or null.
const Row* findRow(const QString& id);
// The rows of the purpose in catalogue order; empty outside 0..4.
QList<const Row*> rowsIn(Section section);
// Text, Video, Image, Music, Speech.
QList<Section> sections();

// Translated in the context "tolv::ai::Catalogue"; empty for an unknown
// section or a row without a note.
QString sectionTitle(Section section);
QString rowName(const Row& row);
QString rowNote(const Row& row);

// Every service but Local takes an API key (Suno included).
bool hasKey(Service service);
// "ai-" and the service id, the key's name in the secret store; empty for Local.
QString secretName(Service service);
// The service id; "local" for Local.
QString serviceId(Service service);
// The first row of the service in catalogue order (where its key is edited),
// or null.
const Row* keyOwner(Service service);

} // namespace tolv::ai
