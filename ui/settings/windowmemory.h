#pragma once
// What the settings windows keep of the windows, in least forms until the
// settings windows are built:
// - tolv::ui::windowmemory: the window geometry memory (an application
//   event filter that saves and restores the geometry of marked windows
//   under "windows/<key>"): install and track do nothing yet, so no
//   window's place is remembered. The other window folders mark their
//   windows through the kit's WindowMemory (service()).
// - tolv::ui::shellsettings::applyProcessPriority: applies the process
//   priority setting; it applies none yet and answers false, so the main
//   window tries again the next time the display options are applied.
//
// Threads: GUI thread only.

#include <QString>

class QWidget;

namespace tolv::ui {

class WindowMemory;

namespace windowmemory {
void install();
// Marks a top-level window with its key; nothing for a null widget.
void track(QWidget* window, const QString& key);
// track as the kit's WindowMemory, for the window's context.
WindowMemory& service();
} // namespace windowmemory

namespace shellsettings {
// True when the priority ("Normal", "AboveNormal", "High", ...) was applied.
bool applyProcessPriority(const QString& priority);
} // namespace shellsettings

} // namespace tolv::ui
