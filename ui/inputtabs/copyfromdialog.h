#pragma once
// tolv::ui::CopyFromDialog: the small modal dialog of the input settings
// window that copies the layers, the colour settings (adjustments, key and
// correction) or the effects of another input onto this one. It only
// collects the choice: OK sends one CopyInputSettings for this input with
// "<source key>,<groups>" (groups joined by "|" in the order Layers, Colour,
// Effects) when a source and at least one group are chosen; the result is
// not shown. The input list is read once, when the dialog is built.
//
// Threads: GUI thread only; run() spins a nested event loop.

#include <QDialog>
#include <QUuid>

class QCheckBox;
class QComboBox;

namespace tolv {

class Engine;

namespace ui {

class CopyFromDialog : public QDialog {
    Q_OBJECT

public:
    CopyFromDialog(Engine& engine, const QUuid& target, QWidget* parent);

    // Builds the dialog, runs it modally and discards it.
    static void run(Engine& engine, const QUuid& target, QWidget* parent);

    void accept() override;

private:
    Engine& engine_;
    QUuid target_;
    QComboBox* source_ = nullptr;
    QCheckBox* layers_ = nullptr;
    QCheckBox* colour_ = nullptr;
    QCheckBox* effects_ = nullptr;
};

} // namespace ui
} // namespace tolv
