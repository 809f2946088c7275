#pragma once
// The control folder's pages of the input settings window, in their least
// forms until they are built: tolv::ui::TriggersTab, TallyTab and PtzTab,
// each an empty page made for one input. The input settings window reaches
// them through the kit's input settings parts (installed by start-up).
//
// Threads: GUI thread only.

#include <QUuid>
#include <QWidget>

namespace tolv {

class Engine;

namespace ui {

// An empty page for one input.
class ControlInputPage : public QWidget {
public:
    ControlInputPage(Engine&, const QUuid&, QWidget* parent)
        : QWidget(parent)
    {
    }
};

class TriggersTab : public ControlInputPage {
public:
    using ControlInputPage::ControlInputPage;
};

class TallyTab : public ControlInputPage {
public:
    using ControlInputPage::ControlInputPage;
};

class PtzTab : public ControlInputPage {
public:
    using ControlInputPage::ControlInputPage;
};

} // namespace ui
} // namespace tolv
