#pragma once
// tolv::ui::Dialog: the base of every dialog and tool window. It keeps the
// window's context (ui/kit/panelcontext.h), through which alone it
// reaches the engine and the services, and deletes itself when closed, so
// a window that exists once is opened by raising the one that is there.
// showOnce does that for a window kept behind a guard.
//
// okCancelButtons gives any dialog its OK ("확인") and Cancel ("취소")
// buttons.
//
// Threads: GUI thread only.

#include <QDialog>
#include <QPointer>

#include <functional>

class QDialogButtonBox;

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

// The window the guard holds, else a new one from make (marked to delete
// itself when closed, and kept in the guard); shown and raised. Null when
// make gives none.
QWidget* showOnce(QPointer<QWidget>& guard, const std::function<QWidget*()>& make);
// A button box under dialog with OK and Cancel, wired to its accept() and
// reject(). OK is the default button; Cancel never takes Return, so Return
// does nothing while OK is disabled.
QDialogButtonBox* okCancelButtons(QDialog* dialog);

} // namespace tolv::ui
