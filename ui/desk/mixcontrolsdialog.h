#pragma once
// tolv::ui::MixControlsDialog ("믹스 제어"): the small non-modal dialog that
// drives one Mix input's own switcher from the desk: its preview and output
// inputs, Cut and Transition, and its effect and duration. Every control
// sends a named function whose Mix field is this mix's number among the Mix
// inputs of the list, so the engine applies it to this Mix input rather than
// to the main programme. The dialog shows the mix as the engine holds it,
// refreshes on every engine change (never sending while it refreshes) and
// closes itself when its input leaves the list.
//
// A refused call's message becomes the dialog's tool tip until the next
// accepted call clears it.
//
// At most one dialog per Mix input: openFor raises the open one. Closing
// deletes it.
//
// Threads: GUI thread only.

#include <QDialog>
#include <QString>
#include <QUuid>

class QComboBox;
class QSpinBox;

namespace tolv {

class Engine;

namespace ui {

class MixControls;

class MixControlsDialog : public QDialog {
    Q_OBJECT

public:
    // Opens, or brings forward, the dialog of a Mix input; nothing for a
    // key that names no input or an input of another type.
    static void openFor(Engine& engine, const QUuid& key, QWidget* parent);
    // openFor as the kit's MixControls, for the window's context.
    static MixControls& opener();

    MixControlsDialog(Engine& engine, const QUuid& key, QWidget* parent);

    // Fills every control from the engine's state of the input.
    void refresh();
    // The 1-based position of the input among the list's Mix inputs, as
    // text; empty once the input has left the list.
    QString mixNumber() const;
    // Sends a function to this mix as the operator; nothing without a mix
    // number (an empty Mix field would aim at the main programme).
    void call(const QString& function, const QString& input, const QString& value, const QString& duration);

private:
    void fillInputBox(QComboBox* box, const QUuid& selected);
    void followEngine();

    Engine& engine_;
    QUuid key_;
    bool refreshing_ = false;
    QComboBox* preview_ = nullptr;
    QComboBox* output_ = nullptr;
    QComboBox* effect_ = nullptr;
    QSpinBox* duration_ = nullptr;
};

} // namespace ui
} // namespace tolv
