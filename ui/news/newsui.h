#pragma once
// The news set-up windows' hooks in the main window, in their least forms
// until those windows are built: tolv::ui::newsui::install adds nothing to
// the main window and tolv::ui::materialui::attachMonitor attaches no
// material drops to a monitor; newsui::addToolsMenuItems adds no entry to
// the Tools menu; tolv::ui::newsgfxui::setInputSettingsOpener keeps the
// opener the news graphics windows will call (inputSettingsOpener);
// tolv::ui::NewsSourceTab, the input settings window's source and mask
// page, is an empty page.
//
// Threads: GUI thread only.

#include <QWidget>

#include <functional>

class QMenu;
class QUuid;
class QWidget;

namespace tolv {
class Engine;
}

namespace tolv::ui {

class PanelContext;

namespace newsui {
void install(QWidget* mainWindow, PanelContext& context);
void addToolsMenuItems(QMenu* menu, PanelContext& context, QWidget* parent);
} // namespace newsui

namespace newsgfxui {
using InputSettingsOpener = std::function<void(const QUuid& input, QWidget* widget)>;
void setInputSettingsOpener(InputSettingsOpener opener);
const InputSettingsOpener& inputSettingsOpener();
} // namespace newsgfxui

// The source label and mask page of an input.
class NewsSourceTab : public QWidget {
public:
    NewsSourceTab(Engine& engine, const QUuid& key, QWidget* pictureView, QWidget* parent);
};

namespace materialui {
void attachMonitor(QWidget* monitor, PanelContext& context);
} // namespace materialui

} // namespace tolv::ui
