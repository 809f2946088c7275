#pragma once
// The output folder's pages of the settings window:
// tolv::ui::OutputsSettingsPage ("출력 / NDI / OMT / SRT") and
// tolv::ui::ExternalSettingsPage ("외부 출력"), each built with the engine
// and the settings window, which they apply themselves to when it is
// accepted; they take no part in the window's load or result. The window
// reaches them through the kit's settings parts (installed by start-up).
// In their least forms until they are built: titled pages with nothing to
// apply, so acceptance changes no output.
//
// Threads: GUI thread only.

#include <QWidget>

class QDialog;

namespace tolv {

class Engine;

namespace ui {

class OutputsSettingsPage : public QWidget {
public:
    OutputsSettingsPage(Engine& engine, QDialog* window);
};

class ExternalSettingsPage : public QWidget {
public:
    ExternalSettingsPage(Engine& engine, QDialog* window);
};

} // namespace ui
} // namespace tolv
