#pragma once
// tolv::ui::titleui: the title windows' support in the main window: install
// sets up the data source fetcher, the global data source store and the
// title picture fetcher (titlesupport.h); the Add Input menu's title
// submenu, the title editor after the add-input dialog added a title, the
// small tools menu (titlemenus.cpp). Still in their least form: grab saves
// no picture; no input gets a title menu. The data sources window is
// datasourcesdialog.h.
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
// Adds the submenu "타이틀" at the end of menu: a submenu per template
// family (in families() order, none for a family without a built-in
// template) with its built-in templates, then a separator and "더 보기...",
// which calls more. A template entry sends AddInput "Title|<id>" and, when
// it succeeds, opens the title editor on the new input over parent (the
// context object of every entry).
void addTitleMenu(QMenu* menu, PanelContext& context, QWidget* parent, std::function<void()> more);
// After the add-input dialog's AddInput with that value succeeded: opens the
// title editor on the engine's last added input for a value beginning with
// "Title|" (any case), else hands the value to the news windows'
// NewsInputAdded service when one is provided.
void afterInputAdded(PanelContext& context, const QString& value, QWidget* parent);
// Pops up the tools menu with its bottom edge on anchor's top-left corner
// and returns when it closes; only "데이터 소스 관리자" can be chosen.
void showToolsMenu(QWidget* anchor, PanelContext& context, QWidget* parent);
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
