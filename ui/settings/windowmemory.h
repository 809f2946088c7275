#pragma once
// What the settings windows keep of the windows:
// - tolv::ui::windowmemory: the window geometry memory. One application
//   event filter (install) restores a window's saved geometry the first
//   time it is shown and saves it whenever it is hidden, under
//   "windows/<key>" in the settings store; a changed geometry is written
//   off the GUI thread (the write syncs the store's file to the disk), and
//   a show meanwhile restores the geometry waiting to be written. A window's key is the one given
//   with track, else, for a non-modal dialog of a class in the "tolv::"
//   namespace, the last part of its class name; other windows are left
//   alone. The other window folders mark their windows through the kit's
//   WindowMemory (service()).
// - tolv::ui::shellsettings::applyProcessPriority: hands the process
//   priority setting to the platform layer; false when the platform
//   refuses the name or the change, so the main window tries again the
//   next time the display options are applied.
//
// Threads: GUI thread only; the store is written on the picture pool
// (ui/kit/picturejobs.h), and what waits is written when the application
// object goes.

#include <QString>

class QWidget;

namespace tolv::ui {

class WindowMemory;

namespace windowmemory {
// "windows/" + key.
QString settingsKey(const QString& key);
// Installs the filter on the application once; nothing without one.
void install();
// Marks a top-level window with its key, before it is first shown;
// nothing for a null widget.
void track(QWidget* window, const QString& key);
// The window's key, empty when it has none.
QString keyFor(const QWidget* window);
// track as the kit's WindowMemory, for the window's context.
WindowMemory& service();
} // namespace windowmemory

namespace shellsettings {
// True when the priority ("Normal", "AboveNormal", "High", ...) was applied.
bool applyProcessPriority(const QString& priority);
} // namespace shellsettings

} // namespace tolv::ui
