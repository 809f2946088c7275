#pragma once
// The graphic input windows (ui/inputtabs: graphicui) give the input tile a
// graphic input's menu through this.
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
