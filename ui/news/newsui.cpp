#include "ui/news/newsui.h"

namespace tolv::ui {

void newsui::install(QWidget*, PanelContext&) {}

void newsui::addToolsMenuItems(QMenu*, PanelContext&, QWidget*) {}

void materialui::attachMonitor(QWidget*, PanelContext&) {}

namespace {

newsgfxui::InputSettingsOpener& opener()
{
    static newsgfxui::InputSettingsOpener open;
    return open;
}

} // namespace

void newsgfxui::setInputSettingsOpener(InputSettingsOpener open)
{
    opener() = std::move(open);
}

const newsgfxui::InputSettingsOpener& newsgfxui::inputSettingsOpener()
{
    return opener();
}

NewsSourceTab::NewsSourceTab(Engine&, const QUuid&, QWidget*, QWidget* parent)
    : QWidget(parent)
{
}

} // namespace tolv::ui
