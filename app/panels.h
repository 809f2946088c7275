#pragma once
// What the window folders hand the shell and one another: the panels of the
// kit's registry, in their order, the parts other folders give the
// add-input picker (ui/kit/parts/addinputparts.h), and the objects behind the
// kit's window service interfaces (ui/kit/windowservices.h) that start-up
// provides to the window's context, and the settings window's pages of the
// other folders (ui/kit/parts/settingspages.h). A window folder with a panel or
// a service for the others gets a line here, as a feature area gets one in
// app/areas.cpp.
//
// Threads: GUI thread, before the main window is made.

#include "ui/kit/panels.h"

#include <QtCore/QList>

namespace tolv {

namespace ui {
class PanelContext;
struct AddInputParts;
struct InputSettingsParts;
struct SettingsPageParts;
}

namespace app {

// Every built panel kind, in panel order.
QList<ui::PanelKind> standardPanels();
// Installs standardPanels() for every main window made from now on; the
// answer names an id listed twice.
QStringList installStandardPanels();
// The add-input picker's parts from the replay, YouTube and news windows.
ui::AddInputParts standardAddInputParts();
// Installs standardAddInputParts() for every picker made from now on.
void installStandardAddInputParts();
ui::InputSettingsParts standardInputSettingsParts();
void installStandardInputSettingsParts();
// The settings window's pages of the other window folders.
ui::SettingsPageParts standardSettingsPageParts();
void installStandardSettingsPageParts();
// Provides the window folders' services to the context and registers the
// window services of the feature windows (ui/kit/serviceregistry.h).
void provideWindowServices(ui::PanelContext& context);

} // namespace app
} // namespace tolv
