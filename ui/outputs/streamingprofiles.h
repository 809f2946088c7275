#pragma once
// The named streaming profiles in the settings store: under
// "outputs/streamingProfiles/<lower-case hexadecimal of the name's UTF-8
// bytes>", the text of OutputConfig::toJson of a default configuration whose
// streaming part is the profile. A profile's stream keys, passwords and
// address credentials go to the secret store under names of its own
// ("profile-<id>-stream-<n>-key" ..., the id being the hexadecimal name, or
// "x" and a digest of it when that would make the secret name too long), so
// that writing, reading or deleting a profile never touches the secrets of
// the slots in force.
//
// Threads: GUI thread only (the settings store and the secret store).

#include "engine/settings/outputconfig.h"

#include <QString>
#include <QStringList>

namespace tolv::ui::streamingprofiles {

// The settings key of a profile name.
QString keyOf(const QString& name);
// The stored names, in the settings store's order.
QStringList names();
// Writes the profile (its secrets included, but none a caller on the
// network gave: operatorsKeeper), replacing one of the same name.
void write(const QString& name, const StreamingConfig& streaming);
// Whether a text is stored under the name; *streaming takes it (with its
// secrets) when it is. A stored text that cannot be read gives the defaults.
bool read(const QString& name, StreamingConfig* streaming);
// Removes the profile and its secrets.
void remove(const QString& name);
// The secret store name of a profile's secret from the name in force.
QString secretName(const QString& name, const QString& liveName);

} // namespace tolv::ui::streamingprofiles
