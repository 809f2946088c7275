#pragma once
// tolv::ui::remoteui: the remote camera and screen sources' windows. In
// their least form until those windows are built: the add-input form only
// names its kind (no value).
//
// Threads: GUI thread only.

class QWidget;

namespace tolv::ui {

class InputForm;

namespace remoteui {
// The add-input form of a remote source, parented to parent: kind 0 a
// phone camera, 1 a computer screen, 2 a phone screen.
InputForm* createForm(QWidget* parent, int kind);
} // namespace remoteui

} // namespace tolv::ui
