#pragma once
// The news set-up's hooks in windows it does not own (tolv::ui::newsui):
// - install, called once by the main window: a status-bar warning when a
//   video file without a news source goes to Program (in a production that
//   uses news features and has the warning on), and the people merge, which
//   copies people added to the production into the shared people library;
// - addToolsMenuItems: a separator, "뉴스 그래픽..." and "인물 목록..." at the
//   end of the Tools menu;
// - installTypography: the production's typography tidying on a news text
//   field, when the operator finishes typing in it;
// - library: the one people library of this computer for the whole run,
//   built on tolv::news::PeopleLibrary::defaultFolder() and loaded on first
//   use (a missing or unreadable file gives an empty library; one that
//   could not be read is then never overwritten).
// - context: the main window's context, remembered by install until the
//   main window goes, from which the news editors take the services
//   start-up provides (the graphic style picker, the input pictures);
//   null before install and in tests that set none (setContext).
// None of them owns a window or keeps state beyond its connections. Two
// small helpers the news windows share: production (the production's news
// settings of an engine) and greyNote (their grey explanatory notes).
//
// tolv::ui::newsgfxui::setInputSettingsOpener holds the one process-wide
// opener of the general input settings (installed by the main window;
// replacing it destroys the previous one); newsgfxui::openInputSettings
// calls it.
//
// Threads: GUI thread only.

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QUuid;
class QWidget;

namespace tolv {
class Engine;
namespace news {
class PeopleLibrary;
struct ProductionNews;
}
}

namespace tolv::ui {

class PanelContext;

namespace newsui {

// Both connections end with mainWindow; warnings go to context.showStatus.
void install(QWidget* mainWindow, PanelContext& context);
void addToolsMenuItems(QMenu* menu, PanelContext& context, QWidget* parent);
const PanelContext* context();
void setContext(const PanelContext* context);
void installTypography(QLineEdit* edit, Engine& engine);
news::PeopleLibrary& library();
// The production's news settings; the defaults when the engine has no news
// area.
const news::ProductionNews& production(const Engine& engine);
// A grey, word-wrapped explanatory note of the news set-up windows.
QLabel* greyNote(const QString& text, QWidget* parent);

// The no-source check of one state change: the warning text when the
// programme input changed from *lastProgramme to a video file without a
// source in a production that uses news features with the warning on,
// else empty. *lastProgramme becomes the current programme input first.
QString noSourceWarning(const Engine& engine, QUuid* lastProgramme);
// Adds the production's people the library lacks (by id) and saves it when
// someone was added; the number added. A failed save is not reported.
int mergePeople(const Engine& engine, news::PeopleLibrary& library);

} // namespace newsui

namespace newsgfxui {
using InputSettingsOpener = std::function<void(const QUuid& input, QWidget* widget)>;
void setInputSettingsOpener(InputSettingsOpener opener);
const InputSettingsOpener& inputSettingsOpener();
} // namespace newsgfxui

} // namespace tolv::ui
