#pragma once
// The settings folder's tool windows, in their least forms until they are
// built: tolv::ui::StatisticsDialog (the production's figures; the render
// engine, audio engine and recorder come through its context, the output
// manager through setOutputs), tolv::ui::ShortcutPadDialog (the shortcuts
// as a pad of keys; editRequested asks for the shortcuts page),
// tolv::ui::DiagnosticsDialog (shows the text it is given),
// tolv::ui::ShortcutDialog (one shortcut) and tolv::ui::FunctionPickerDialog
// (a function name). Each is an empty titled window apart from the
// diagnostics text; none sends a function.
//
// Threads: GUI thread only.

#include "engine/settings/shortcut.h"
#include "ui/theme/dialog.h"

#include <QString>

namespace tolv {

class Engine;

namespace media {
class OutputManager;
}

namespace ui {

class StatisticsDialog : public Dialog {
    Q_OBJECT

public:
    explicit StatisticsDialog(PanelContext& context, QWidget* parent = nullptr);
    void setOutputs(media::OutputManager* outputs) { outputs_ = outputs; }
    media::OutputManager* outputs() const { return outputs_; }

private:
    media::OutputManager* outputs_ = nullptr;
};

class ShortcutPadDialog : public Dialog {
    Q_OBJECT

public:
    explicit ShortcutPadDialog(PanelContext& context, QWidget* parent = nullptr);

signals:
    void editRequested();
};

class DiagnosticsDialog : public QDialog {
    Q_OBJECT

public:
    explicit DiagnosticsDialog(const QString& text, QWidget* parent = nullptr);
    QString text() const { return text_; }

private:
    QString text_;
};

class ShortcutDialog : public QDialog {
    Q_OBJECT

public:
    ShortcutDialog(const Shortcut& shortcut, Engine& engine, QWidget* parent = nullptr);
    Shortcut shortcut() const { return shortcut_; }

private:
    Shortcut shortcut_;
};

class FunctionPickerDialog : public QDialog {
    Q_OBJECT

public:
    explicit FunctionPickerDialog(const QString& function, QWidget* parent = nullptr);
    QString function() const { return function_; }

private:
    QString function_;
};

} // namespace ui
} // namespace tolv
