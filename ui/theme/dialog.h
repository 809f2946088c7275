#pragma once
// tolv::ui::Dialog: the base of every dialog and tool window. It keeps the
// window's context (ui/theme/panelcontext.h), through which alone it
// reaches the engine and the services, and deletes itself when closed, so
// a window that exists once is opened by raising the one that is there.
//
// Threads: GUI thread only.

#include <QDialog>

namespace tolv::ui {

class PanelContext;

class Dialog : public QDialog {
    Q_OBJECT

public:
    Dialog(PanelContext& context, QWidget* parent = nullptr);

    PanelContext& context() const { return context_; }

private:
    PanelContext& context_;
};

} // namespace tolv::ui
