#pragma once
// The control folder's part of the settings window, in its least form until
// the control pages are built:
// - tolv::ui::ControlSettingsPages: the object, a child of the settings
//   window, that owns the tally ("탈리 조명"), activators ("액티베이터") and
//   scripting ("스크립팅") pages, makes the web controller page's list of
//   the pages allowed without login ("api/noLoginPages") and opens the MIDI
//   settings; its load and apply cover them all. Now titled pages and a
//   note, with one load and apply that leave every field as it is, and no
//   MIDI settings to open.
// - tolv::ui::applyControlSettings: hands the control pages of an accepted
//   settings window (tally, activators, scripts, controllers) to the
//   engine; the window's control pages object is its child. Now there is
//   nothing to hand over.
// The settings window reaches the pages through the kit's settings parts
// (installed by start-up).
//
// Threads: GUI thread only.

#include <QObject>

class QDialog;
class QWidget;

namespace tolv {

class Engine;
struct Settings;

namespace ui {

class ControlSettingsPages : public QObject {
    Q_OBJECT

public:
    ControlSettingsPages(Engine& engine, QObject* parent);
    ~ControlSettingsPages() override;

    // The three pages, made at construction; the settings window stacks
    // them, which makes them its own.
    QWidget* tallyPage() const { return tally_; }
    QWidget* activatorsPage() const { return activators_; }
    QWidget* scriptingPage() const { return scripting_; }
    // A new widget under parent that edits the pages allowed without login.
    QWidget* noLoginList(QWidget* parent) const;
    // Opens the MIDI device and game controller settings over parent.
    void openMidiSettings(QWidget* parent) const;

    void load(const Settings&) { }
    void apply(Settings&) const { }

private:
    QWidget* tally_;
    QWidget* activators_;
    QWidget* scripting_;
};

void applyControlSettings(Engine& engine, const QDialog& window, const Settings& settings);

} // namespace ui
} // namespace tolv
