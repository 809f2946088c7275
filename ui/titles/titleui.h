#pragma once
// tolv::ui::titleui: the title windows' support in the main window: install
// sets up the data source fetcher, the global data source store and the
// title picture fetcher (titlesupport.h); the Add Input menu's title
// submenu, the title editor after the add-input dialog added a title, the
// small tools menu (titlemenus.cpp); the context menus of the inputs the
// title windows serve (inputmenus.cpp) with the list editor and the
// slideshow settings (listdialogs.cpp); the title windows' pictures of the
// screenshot run (titlegrabs.cpp). The data sources window is
// datasourcesdialog.h.
//
// Threads: GUI thread only.

#include "news/core/newswindows.h"
#include "titles/titlewindows.h"
#include "ui/kit/windowservices.h"
#include "ui/titles/datasourcesdialog.h"

#include <QString>

#include <functional>

class QDialog;
class QMenu;
class QUuid;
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
// Saves pictures of the title windows into folder: the title editor, the
// field mapping dialog, the data sources window and a title's context menu
// over a short-lived demonstration title and data source, which it removes
// again (the add-input dialog's pages are the shell's).
void grab(const QString& folder, PanelContext& context, QWidget* parent);
// The context menu of an input the title windows serve, built from the
// input as it is now: titles, lists, photos, presentations, streams, video
// delays, browsers and OMT inputs get their menu built here; virtual sets
// and news graphics inputs the menu their own windows build (through the
// context's services; none without the service). Answers true with the menu
// in menu (the one held before deleted); true leaving menu alone for colour
// bars, image sequences and desktop captures; false leaving menu alone for
// every other input (graphic, NDI, comment and live pen inputs among them:
// the input tile builds their menus itself, the last two through the same
// services).
bool inputMenu(QWidget* parent, PanelContext& context, const InputItem& input, MenuSlot& menu);
// inputMenu as the kit's TitleInputMenu.
TitleInputMenu& inputMenus();
// Opens a new list editor for a list input over parent (not modal, deleted
// on close, closed once the input is gone) and answers it.
QDialog* openListEditor(Engine& engine, const QUuid& key, QWidget* parent);
// A new slideshow settings dialog of a photos or presentation input over
// parent, for the caller to run and delete.
QDialog* createSlideshowDialog(Engine& engine, const QUuid& key, QWidget* parent);
} // namespace titleui

} // namespace ui
} // namespace tolv
