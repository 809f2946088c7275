#pragma once
// tolv::ui::ShortcutDialog ("단축키"): edits one shortcut: a keyboard key
// (one key combination) or a MIDI or game pad control captured through the
// control hub ("찾기..."), the function picked from the function catalogue,
// its duration, input, value and the input-by-number and preset-only
// flags. The caller runs it modally and, when accepted, takes result().
//
// A learn request the dialog made that has not fired when the dialog goes
// is withdrawn, so the next control the operator presses runs its
// shortcuts as usual.
//
// Threads: GUI thread only; the hub calls the learn callback there.

#include "engine/settings/shortcut.h"

#include <QDialog>
#include <QString>

#include "ui/settings/learnrequest.h"

class QCheckBox;
class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace tolv {

class Engine;

namespace ui {

class ShortcutDialog : public QDialog {
    Q_OBJECT

public:
    ShortcutDialog(const Shortcut& shortcut, Engine& engine, QWidget* parent = nullptr);
    ~ShortcutDialog() override;

    Shortcut result() const;
    // Runs the function picker with the current function.
    void pickFunction();

private:
    void learn();
    void confirm();
    void refreshControl();

    Engine& engine_;
    Shortcut shortcut_;
    QString function_;
    QString deviceKey_;
    QKeySequenceEdit* keyEdit_ = nullptr;
    QLabel* control_ = nullptr;
    QWidget* midiRow_ = nullptr;
    QSpinBox* midiValue_ = nullptr;
    QComboBox* midiType_ = nullptr;
    QPushButton* functionButton_ = nullptr;
    QLabel* summary_ = nullptr;
    QSpinBox* duration_ = nullptr;
    QComboBox* input_ = nullptr;
    QCheckBox* byNumber_ = nullptr;
    QLineEdit* value_ = nullptr;
    QCheckBox* presetOnly_ = nullptr;
    LearnRequest learning_;
};

} // namespace ui
} // namespace tolv
