#pragma once
// tolv::ui::NewsGraphicsWindow, the production's news look window, in its
// least form until it is built: open opens nothing (see the README's
// stand-ins).
//
// Threads: GUI thread only.

class QWidget;

namespace tolv {
class Engine;
}

namespace tolv::ui {

class NewsGraphicsWindow {
public:
    // The one news graphics window over parent, shown and raised; null
    // while it is not built.
    static QWidget* open(Engine& engine, QWidget* parent);
};

} // namespace tolv::ui
