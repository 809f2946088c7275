#pragma once
// tolv::ui::NewsPeopleDialog, the people library window, in its least form
// until it is built: open opens nothing (see the README's stand-ins). The
// shared library it will edit is tolv::ui::newsui::library() (newsui.h).
//
// Threads: GUI thread only.

class QWidget;

namespace tolv {
class Engine;
}

namespace tolv::ui {

class NewsPeopleDialog {
public:
    // The one people window over parent, shown and raised; null while it is
    // not built.
    static QWidget* open(Engine& engine, QWidget* parent);
};

} // namespace tolv::ui
