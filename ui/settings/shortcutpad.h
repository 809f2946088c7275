#pragma once
// tolv::ui::ShortcutPadDialog ("단축키"): one button per shortcut of the
// engine, in rows of five, that runs the shortcut's call when pressed
// (through Engine::runShortcutEntry; the result is not shown). It rebuilds
// on every shortcutsChanged; "웹 컨트롤러" opens the web controller page on
// the loopback address (enabled when the HTTP API was on as the pad was
// built) and "편집" emits editRequested, for which the owner opens the
// shortcuts page of the settings window.
//
// Threads: GUI thread only.

#include <QDialog>

class QGridLayout;
class QLabel;
class QWidget;

namespace tolv {

class Engine;

namespace ui {

class ShortcutPadDialog : public QDialog {
    Q_OBJECT

public:
    ShortcutPadDialog(Engine& engine, QWidget* parent = nullptr);

    // The buttons anew from the engine's shortcut list.
    void rebuild();

    // The text a shortcut's key shows: a device key as stored, a keyboard
    // key in the platform's native form.
    static QString keyLabel(const QString& key);

signals:
    void editRequested();

private:
    Engine& engine_;
    QWidget* grid_ = nullptr;
    QGridLayout* layout_ = nullptr;
    QLabel* empty_ = nullptr;
};

} // namespace ui
} // namespace tolv
