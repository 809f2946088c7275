#pragma once
// tolv::ui::commentui: the live comment inputs' windows. In their least
// form until those windows are built: the add-input form only names its
// kind (no value).
//
// Threads: GUI thread only.

class QWidget;

namespace tolv::ui {

class InputForm;

namespace commentui {
// The add-input form of a live comments input, parented to parent.
InputForm* createForm(QWidget* parent);
} // namespace commentui

} // namespace tolv::ui
