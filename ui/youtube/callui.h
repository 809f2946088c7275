#pragma once
// tolv::ui::callui: the video-call hooks of the main window and the
// add-input form of a video call. In their least form until the call
// windows are built: install adds nothing, grab saves no picture, and the
// form only names its kind (no value).
//
// Threads: GUI thread only.

class QString;
class QWidget;

namespace tolv::ui {

class InputForm;
class PanelContext;

namespace callui {
void install(QWidget* window, PanelContext& context);
// Saves pictures of the call windows into folder.
void grab(const QString& folder, PanelContext& context, QWidget* parent);
// The add-input form of a video call, parented to parent.
InputForm* createForm(QWidget* parent);
} // namespace callui

} // namespace tolv::ui
