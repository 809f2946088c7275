#pragma once
// tolv::ui::callui: the video-call hooks of the main window. In their least
// form until the call windows are built: install adds nothing.
//
// Threads: GUI thread only.

class QWidget;

namespace tolv::ui {

class PanelContext;

namespace callui {
void install(QWidget* window, PanelContext& context);
} // namespace callui

} // namespace tolv::ui
