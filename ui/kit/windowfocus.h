#pragma once
// The keyboard follows the windows: every window or dialog of the program
// that opens is raised and made the active window, so the keys typed next
// (Escape among them) reach it; when the active one closes or hides, the
// window used before it that is still open (the one a modal dialog leaves
// open first) becomes active again, so a shortcut typed after a question
// is answered reaches the main window. A window manager does this on most
// desktops; with none (a bare X server) and on the offscreen platform
// nothing else does, and the keys land nowhere until the operator clicks.
//
// Windows that must not take the keyboard say so and are left alone:
// Qt::WA_ShowWithoutActivating, Qt::WindowDoesNotAcceptFocus (the
// full-screen outputs), windows not shown on the screen (the development
// pictures), pop-ups, tool tips and the splash screen. A window that a
// modal dialog blocks is not made active while it is blocked.
//
// Threads: GUI thread only.

namespace tolv::ui {

// Installs it on the application, once (later calls do nothing). The main
// window installs it when it is made.
void keepKeyboardWithWindows();

} // namespace tolv::ui
