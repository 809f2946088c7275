#pragma once
// The preset file: a tolv::PresetData as one XML document and back.
//
// The document is UTF-8 XML indented by one space, root "zevoPreset" with
// version 1 (the older root "tolvPreset" is read too). The frame of the
// document is written and read here; the sections of the feature areas are
// written and read by their own functions, called at fixed places.
//
// Threads: functions without shared state; any thread.

#include "engine/preset/presetdata.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tolv::preset {

// The whole document for a production. Cannot fail.
QByteArray write(const PresetData& data);

// Reads a document. On success replaces *out with the production read and
// answers true. On failure leaves *out as it was, puts the reason into *error
// (when not null) and answers false: "Not an ZEVO preset file.",
// "Unsupported preset version %1.", "Unknown input type: %1" or
// "Preset file is damaged: %1 (line %2)".
bool read(const QByteArray& bytes, PresetData* out, QString* error);

} // namespace tolv::preset
