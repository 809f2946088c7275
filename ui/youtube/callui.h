#pragma once
// tolv::ui::callui: the video-call hooks of the main window and the
// add-input form of a video call. In their least form until the call
// windows are built: install adds nothing, grab saves no picture, the form
// only names its kind (no value) and no input gets a call menu.
//
// Threads: GUI thread only.

#include "ui/theme/windowservices.h"

class QString;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

class InputForm;
class PanelContext;

namespace callui {
void install(QWidget* window, PanelContext& context);
// Saves pictures of the call windows into folder.
void grab(const QString& folder, PanelContext& context, QWidget* parent);
// The add-input form of a video call, parented to parent.
InputForm* createForm(QWidget* parent);
// Builds the whole context menu of a video-call input into menu and
// answers true; false for any other input.
bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& menu);
// inputMenu as the kit's CallInputMenu, for the window's context.
CallInputMenu& inputMenus();
} // namespace callui

} // namespace ui
} // namespace tolv
