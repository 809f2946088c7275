#pragma once
// The graphic input windows (ui/inputtabs: graphicui) give the input tile a
// graphic input's menu through this. Header only (zevo_window_services): a
// window folder links it without the feature's code, and takes the owner's
// object from its context (app/panels.cpp provides it).
//
// Threads: GUI thread only.

class QMenu;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

// The context menu of a graphic input (ui/inputtabs: graphicui::
// inputMenu): a new menu under parent, which the caller takes over.
class GraphicInputMenu {
public:
    virtual ~GraphicInputMenu() = default;
    virtual QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input) = 0;
};

} // namespace ui
} // namespace tolv
