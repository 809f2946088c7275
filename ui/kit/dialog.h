#pragma once
// tolv::ui::Dialog: the base of every dialog and tool window. It keeps the
// window's context (ui/kit/panelcontext.h), through which alone it
// reaches the engine and the services, and deletes itself when closed, so
// a window that exists once is opened by raising the one that is there.
// showOnce does that for a window kept behind a guard; showActive opens
// any window so that it takes the keys.
//
// okCancelButtons gives any dialog its OK ("확인") and Cancel ("취소")
// buttons.
//
// The development pictures of the windows (--grab-settings) wait for what
// they show only a bounded time, with the event loop running (waitUntil,
// grabToFile), and stop once the run is ending (markRunEnding, runEnding):
// a window that waits for something that never comes, or a signal that
// ends the run while a picture waits, never keeps the program from ending.
//
// Threads: GUI thread only; markRunEnding and runEnding from any thread.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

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

// Shows the window, raises it and makes it the active window: the keys
// typed next reach it (Escape closes it), also on a display without a
// window manager, where a window shown alone leaves them with the window
// that had them.
void showActive(QWidget* window);
// The window the guard holds, else a new one from make (marked to delete
// itself when closed, and kept in the guard), through showActive. Null when
// make gives none.
QWidget* showOnce(QPointer<QWidget>& guard, const std::function<QWidget*()>& make);
// A button box under dialog with OK and Cancel, wired to its accept() and
// reject(). OK is the default button; Cancel never takes Return, so Return
// does nothing while OK is disabled.
QDialogButtonBox* okCancelButtons(QDialog* dialog);

// The file a save dialog's choice names once its suffix is added: `chosen`
// when its name ends in one of `suffixes` (".json"; any case), else
// `chosen` followed by the first of them. The dialog itself asked before a
// file of the name it returned is replaced; a name that takes its suffix
// only here names another file, and when a file of that name exists (not a
// folder, whose write fails with its own reason) this asks
// ("%1 파일이 이미 있습니다. 바꿀까요?", under `title`, No the default) before
// it may be replaced. Empty when `chosen` is empty or the answer is No.
QString withSaveSuffix(QWidget* parent, const QString& title, const QString& chosen, const QStringList& suffixes);

// The run is ending (a termination signal, the end of a timed run, the
// event loop no longer running): long waits of the windows stop.
void markRunEnding();
bool runEnding();
// Runs the event loop until ready() holds or ms have passed, without
// spinning; true when ready (without ready: when the time passed). Returns
// false at once once the run is ending.
bool waitUntil(int ms, const std::function<bool()>& ready = {});
// A development picture: the widget shown without reaching the screen,
// given up to waitMs for ready() (without ready: the events its showing
// caused), grabbed as it is then, saved as the PNG file name in folder and
// hidden again; when ready did not come it logs that the picture was taken
// without what (`waitingFor`). The pictures the window asked for off the
// GUI thread (ui/kit/picturejobs.h) are waited for too, up to 5 s. False, with nothing saved, once the run is
// ending: the caller stops taking pictures.
bool grabToFile(QWidget* widget, const QString& folder, const QString& name, int waitMs = 0,
                const std::function<bool()>& ready = {}, const char* waitingFor = nullptr);

} // namespace tolv::ui
