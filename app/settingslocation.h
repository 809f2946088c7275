#pragma once
// Where the settings live, and the one-time copy from the store of the
// program's earlier internal name ("TOLV").
//
// Threads: GUI thread, before any settings store is opened.

#include <QString>

namespace tolv::app {

// A non-empty folder makes INI the default settings format, with the INI
// path of the user and the system scope in that folder; an empty one leaves
// the platform's native store.
void useSettingsFolder(const QString& folder);

// When the default store holds no key at all, copies every key of the
// earlier native store (organisation and application "TOLV") into it and
// syncs it. Returns the number of keys copied.
int migrateEarlierStore();

// The autosaved last preset of the earlier name: the application-local data
// folder with "/ZEVO/ZEVO" replaced by "/TOLV/TOLV", then "/LastPreset.tolv".
QString earlierLastPresetPath();
// Copies oldPath to newPath (making its folder) when the paths differ, the
// old file exists and the new one does not. True when a copy was made;
// failures are ignored.
bool migrateLastPreset(const QString& oldPath, const QString& newPath);

} // namespace tolv::app
