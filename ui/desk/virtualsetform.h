#pragma once
// tolv::ui::createVirtualSetForm: the add-input form of a virtual set
// input. In its least form until the virtual set gallery is built: it only
// names its kind and answers no value.
//
// Threads: GUI thread only.

class QWidget;

namespace tolv::ui {

class InputForm;

// The add-input form of a virtual set input, parented to parent.
InputForm* createVirtualSetForm(QWidget* parent);

} // namespace tolv::ui
