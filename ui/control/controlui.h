#pragma once
// tolv::ui::applyControlSettings: hands the control pages of the settings
// window (tally, activators, scripts, controllers) to the engine. In its
// least form until those pages are built: there is nothing to hand over.
//
// Threads: GUI thread only.

namespace tolv {

class Engine;
struct Settings;

namespace ui {

class SettingsDialog;

void applyControlSettings(Engine& engine, const SettingsDialog& dialog, const Settings& settings);

} // namespace ui
} // namespace tolv
