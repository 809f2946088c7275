#pragma once
// tolv::ui::callui: the video-call windows. The add-input form of a video
// call (host a call with password, guest link and return feeds, or connect
// to a call hosted on another computer; callform.cpp); the call manager
// window with one card per call input, the guest server's state and the
// chat with all guests (callmanager.cpp); the context menu of a call input
// with its advanced dialog, and the documentation pictures (callmenu.cpp).
//
// install keeps a process-wide, non-owning reference to the engine, which
// the form reads (it is made without one), and the context's remote
// sources' menu (the kit's RemoteInputMenu), to which the menu hands remote
// camera and screen inputs; the call service is reached through
// tolv::call::CallService::instance() and may be missing.
//
// Threads: GUI thread only.

#include "call/callwindows.h"
#include "ui/kit/windowservices.h"

#include <QStringList>

class QDialog;
class QString;
class QUuid;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

class InputForm;
class PanelContext;

namespace callui {
// Keeps the engine and the context's RemoteInputMenu (none when it has
// none) and opens or closes the call manager on the engine's
// callManagerToggleRequested.
void install(QWidget* window, PanelContext& context);
// The engine install kept; null before install.
Engine* installedEngine();
// Closes the call manager when it is visible, shows it when hidden, makes
// it under parent when there is none.
void toggleCallManager(QWidget* parent, Engine& engine);
// A new call manager window under parent (not yet shown), and the one the
// toggle opened (null when none is open).
QDialog* makeCallManager(Engine& engine, QWidget* parent);
QDialog* openCallManager();
// Saves pictures of the call windows into folder (the remote sources'
// pictures are remoteui::grab's).
void grab(const QString& folder, PanelContext& context, QWidget* parent);
// The add-input form of a video call, parented to parent.
InputForm* createForm(QWidget* parent);
// Builds the whole context menu of a video-call input into menu and
// answers true; false for any other input. A remote camera or screen
// input gets the remote sources' menu kept at install.
bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& menu);
// Runs the advanced dialog of that input modally.
void openAdvanced(QWidget* parent, Engine& engine, const QUuid& key);
// inputMenu as the kit's CallInputMenu, for the window's context.
CallInputMenu& inputMenus();
// The remote sources' menu inputMenu hands remote camera and screen inputs
// to (install sets the context's; null: none).
void setRemoteMenu(RemoteInputMenu* menu);

// The return sources a call sends back: the video source values
// "Output1" .. "Output4" (and "None" with allowNone), the audio source
// values "Master", "Headphones" and "Bus<letter>" for each enabled bus of
// engine (none without one), and their labels.
QStringList returnVideoSources(bool allowNone);
QString returnVideoLabel(const QString& value);
QStringList returnAudioSources(const Engine* engine);
QString returnAudioLabel(const QString& value);
} // namespace callui

} // namespace ui
} // namespace tolv
