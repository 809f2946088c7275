#pragma once
// The control folder's part of the settings window:
// - tolv::ui::ControlSettingsPages: the object, a child of the settings
//   window, behind the tally ("탈리 조명", controlui.cpp), activators
//   ("액티베이터", activatordialog.cpp) and scripting ("스크립팅",
//   scripteditdialog.cpp) pages, the web controller page's list of the pages
//   allowed without login ("api/noLoginPages") and the MIDI device dialog of
//   the shortcuts page. It holds the working copies the pages edit: the pin
//   pairs, the activator and script lists (copied from the engine at
//   construction, local entries included, never replaced by load), the MIDI
//   input and activator device texts and the game pad flag. load fills them
//   from settings, apply writes them back; nothing reaches the engine before
//   the window is accepted, except starting and stopping a script.
// - tolv::ui::applyControlSettings: after the settings window was accepted,
//   hands the window's script and activator lists to the engine and the new
//   settings to the control hub.
// - tolv::ui::pickDevices: the device picker of the MIDI device dialog and
//   of "장치 사용".
// The settings window reaches the pages through the kit's settings parts
// (installed by start-up, app/panels.cpp).
//
// The pages' dialogs and message boxes open over the settings window, not
// over a page: a page's light style sheet would otherwise reach them and draw
// its dark texts on the dialogs' dark ground.
//
// Threads: GUI thread only (the runner's signals and the hub's learn
// callbacks arrive there).

#include "control/devices/tally.h"
#include "engine/model/activatordef.h"
#include "engine/model/scriptdef.h"
#include "engine/settings/settings.h"
#include "ui/control/controlfileask.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QDialog;
class QHostAddress;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class QWidget;

namespace tolv {

class Engine;

namespace control {
class ScriptRunnerImpl;
}

namespace ui {

class ControlSettingsPages : public QObject {
    Q_OBJECT

public:
    ControlSettingsPages(Engine& engine, QObject* parent);
    ~ControlSettingsPages() override;

    // Each builds its page on the first call; the settings window stacks
    // them, which makes them its own. The tally page's address has the port
    // of this run's HTTP API (the engine's settings), not the loaded one.
    QWidget* tallyPage();
    QWidget* activatorsPage();
    QWidget* scriptingPage();
    // A new list under parent of the pages allowed without login.
    QListWidget* noLoginList(QWidget* parent);
    // The MIDI input devices and the game controller flag, over parent.
    void openMidiSettings(QWidget* parent);

    // The file dialogs of the activator and script import and export.
    void setFileAsk(ControlFileAsk ask) { fileAsk_ = std::move(ask); }

    void load(const Settings& settings);
    void apply(Settings& settings) const;

    void refreshPins();
    void refreshActivators();
    // A negative row makes a new entry; a row past the end does nothing.
    void editActivator(int row);
    void refreshScripts();
    void editScript(int row);

    const QList<control::tally::PinPair>& pins() const { return pins_; }
    const QList<ActivatorDef>& activators() const { return activators_; }
    const QList<ScriptDef>& scripts() const { return scripts_; }

    // "Running hh:mm:ss" for a running time in milliseconds, "Stopped" below 0.
    static QString stateText(qint64 runningMs);
    // "Script%1" with the smallest number no script of the list bears.
    static QString newScriptName(const QList<ScriptDef>& scripts);

private:
    control::ScriptRunnerImpl* runner() const;
    void pinEdited(QTableWidgetItem* item);
    void findActivator();
    void moveActivator(int by);
    void exportActivators();
    void importActivators();
    void startStopScript();
    void removeScript();
    void updateScriptButton();

    Engine& engine_;
    Settings settings_;
    QList<control::tally::PinPair> pins_;
    QList<ActivatorDef> activators_;
    QList<ScriptDef> scripts_;
    QString midiInputs_;
    QString activatorDevices_;

    QPointer<QWidget> tally_;
    QPointer<QWidget> activatorsPage_;
    QPointer<QWidget> scripting_;
    QPointer<QListWidget> noLogin_;
    QTableWidget* pinTable_ = nullptr;
    QCheckBox* radioFar_ = nullptr;
    QLabel* address_ = nullptr;
    QTableWidget* activatorTable_ = nullptr;
    QPushButton* findButton_ = nullptr;
    QTableWidget* scriptTable_ = nullptr;
    QPushButton* startStop_ = nullptr;
    QPlainTextEdit* console_ = nullptr;
    QTimer* timer_;
    ControlFileAsk fileAsk_ = ControlFileAsk::dialogs();
};

struct PickedDevices {
    QStringList ticked;
    bool accepted = false;
    bool flag = false; // the check box, on OK only; else the flag given
};

// A modal list of the present devices, ticked as given, followed by the
// ticked ones that are not present; with a check box when checkText is not
// empty.
PickedDevices pickDevices(QWidget* parent, const QString& title, const QStringList& present, const QStringList& ticked,
                          const QString& checkText = QString(), bool flag = false);

// "http://%1:%2/tally" with the first IPv4 address of the list that is
// neither loopback nor link-local (else 127.0.0.1) and the port; the
// machine's addresses when none are given.
QString webTallyAddress(const QList<QHostAddress>& addresses, int port);
QString webTallyAddress(int port);

void applyControlSettings(Engine& engine, const QDialog& window, const Settings& settings);

} // namespace ui
} // namespace tolv
