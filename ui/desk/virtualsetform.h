#pragma once
// The operator's side of virtual set inputs:
// - tolv::ui::createVirtualSetForm: the virtual set page of the add-input
//   picker, a grid of the built-in sets with their preview pictures; its
//   value is "VirtualSet|" and the chosen set's id, empty until a set is
//   chosen (no set is chosen when the page opens).
// - tolv::ui::virtualSetMenu: the menu of a virtual set input: one entry per
//   camera shot, the move speeds, and per layer of the set the input it
//   shows (dynamic layers) and whether it is visible. Each entry sends a
//   named function for the input with what it captured when the menu was
//   built; results are not shown (the main window reports failures).
//
// Threads: GUI thread only.

class QMenu;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

class InputForm;

// The add-input form of a virtual set input, parented to parent.
InputForm* createVirtualSetForm(QWidget* parent);

// A new menu on parent (the caller owns it) for a virtual set input; empty
// when the input's set id names no built-in set.
QMenu* virtualSetMenu(QWidget* parent, Engine& engine, const InputItem& input);

} // namespace ui
} // namespace tolv
