#pragma once
// tolv::ui::titleui: the title windows' support in the main window. In its
// least form until the title windows are built: install adds nothing.
//
// Threads: GUI thread only.

class QWidget;

namespace tolv::ui {

class PanelContext;

namespace titleui {
// Installs the title support in the main window: nothing yet.
void install(QWidget* window, PanelContext& context);
} // namespace titleui

} // namespace tolv::ui
