#pragma once
// tolv::ui::titleui: the title windows' support in the main window. install
// sets up the data source fetcher, the global data source store and the
// title picture fetcher (titlesupport.h). In its least form until the title
// windows are built: the title submenu holds only "더 보기..." and no title
// editor opens after an input was added; grab saves no picture; no input
// gets a title menu. The data sources window is datasourcesdialog.h.
//
// Threads: GUI thread only.

#include "ui/theme/windowservices.h"
#include "ui/titles/datasourcesdialog.h"

#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

class PanelContext;

namespace titleui {
// Installs the title support in the main window (titlesupport.h), its
// objects children of window.
void install(QWidget* window, PanelContext& context);
// Adds the submenu "타이틀" with the templates and "더 보기...", which calls
// more.
void addTitleMenu(QMenu* menu, PanelContext& context, QWidget* parent, std::function<void()> more);
// Opens the title editor when the value made a title input ("Title|").
void afterInputAdded(PanelContext& context, const QString& value, QWidget* parent);
// Saves pictures of the title windows into folder.
void grab(const QString& folder, PanelContext& context, QWidget* parent);
// For the inputs the title windows serve (titles, lists, photos,
// presentations, streams, delays, browsers, virtual sets, comments, live
// pen and OMT inputs) builds the whole context menu into menu and answers
// true; false for any other input.
bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& menu);
// inputMenu as the kit's TitleInputMenu, for the window's context.
TitleInputMenu& inputMenus();
} // namespace titleui

} // namespace ui
} // namespace tolv
