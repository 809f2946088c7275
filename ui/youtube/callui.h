#pragma once
// tolv::ui::callui: the video-call hooks of the main window. In their least
// form until the call windows are built: install adds nothing and grab
// saves no picture.
//
// Threads: GUI thread only.

class QString;
class QWidget;

namespace tolv::ui {

class PanelContext;

namespace callui {
void install(QWidget* window, PanelContext& context);
// Saves pictures of the call windows into folder.
void grab(const QString& folder, PanelContext& context, QWidget* parent);
} // namespace callui

} // namespace tolv::ui
