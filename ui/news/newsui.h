#pragma once
// The news set-up windows' hooks in the main window, in their least forms
// until those windows are built: tolv::ui::newsui::install adds nothing to
// the main window and tolv::ui::materialui::attachMonitor attaches no
// material drops to a monitor.
//
// Threads: GUI thread only.

class QWidget;

namespace tolv::ui {

class PanelContext;

namespace newsui {
void install(QWidget* mainWindow, PanelContext& context);
} // namespace newsui

namespace materialui {
void attachMonitor(QWidget* monitor, PanelContext& context);
} // namespace materialui

} // namespace tolv::ui
