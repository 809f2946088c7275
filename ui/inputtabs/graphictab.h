#pragma once
// The graphic input's windows: its context menu (style, palette, colours),
// the "그래픽" submenu of the Add Input menu and the graphic tab of the
// input settings window, a graphic picker bound to the input. Everything
// ends in the graphic functions (SetGraphic, SetGraphicPalette,
// SetGraphicColour, AddInput "Graphic|style|palette"), naming the input by
// its key without braces.
//
// Texts are translated in the context "tolv::ui::GraphicTab".
//
// Threads: GUI thread only.

#include <QUuid>
#include <QWidget>

#include <functional>

class QMenu;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

class GraphicInputMenu;
class GraphicPicker;

namespace graphicui {
// A new context menu for a graphic input, built from the item as it is now;
// the caller owns it.
QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input);
// Adds the submenu "그래픽" (one submenu per catalogue group, one item per
// style, then "그래픽 고르기..." which calls more) and returns it. The
// actions live with parent.
QMenu* addGraphicMenu(QMenu* menu, Engine& engine, QWidget* parent, std::function<void()> more);
// inputMenu as the kit's GraphicInputMenu, for the window's context.
GraphicInputMenu& inputMenus();
} // namespace graphicui

class GraphicTab : public QWidget {
    Q_OBJECT

public:
    GraphicTab(Engine& engine, const QUuid& key, QWidget* parent);
    GraphicPicker* picker() const { return picker_; }

public slots:
    // Shows the input's look, leaving the picker alone when it shows that
    // look already with a style selected.
    void refresh();

private:
    Engine& engine_;
    QUuid key_;
    GraphicPicker* picker_ = nullptr;
};

} // namespace ui
} // namespace tolv
