// The main window's buttons: the top bar, the monitor headers and the
// footer's tools, the operator's lock, the lit colours, and the tool
// windows that exist once (statistics, shortcut pad, recording
// information, audio engine) or anew each time (diagnostics).
#include "ui/shell/mainwindow.h"

#include "engine/engine.h"
#include "render/compositor.h"
#include "render/renderengine.h"
#include "ui/audio/audiodialogs.h"
#include "ui/audio/audiomixerpanel.h"
#include "ui/desk/monitorview.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputtabs/inputsettingsdialog.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"
#include "ui/kit/padlock.h"
#include "ui/kit/panelcontext.h"
#include "ui/news/newsui.h"
#include "ui/outputs/recordingdialogs.h"
#include "ui/settings/diagnosticsdialog.h"
#include "ui/settings/settingsdialog.h"
#include "ui/settings/shortcutpad.h"
#include "ui/settings/statisticsdialog.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/toolsmenu.h"
#include "ui/shell/topbar.h"
#include "ui/titles/titleui.h"

#include <QActionGroup>
#include <QCursor>
#include <QMenu>

namespace tolv::ui {

namespace {

// Passed to setLitColor() while the state is on; when it is off the callers pass a default,
// invalid QColor() instead.
const QColor kDisplayLit(46, 196, 182);
const QColor kPlayListLit(192, 32, 32);
const QColor kLockLit(238, 136, 14);

} // namespace

// The display and play list buttons take their colour from the engine's stateChanged, not from the
// click, so they also follow a change made elsewhere. Nothing is coloured here at once: that waits
// for the first stateChanged after this call.
void MainWindow::connectButtons()
{
    Engine& engine = context_.engine();
    connect(topBar_->undoButton, &QAbstractButton::clicked, this,
            [this] { callFunction(context_.engine(), QStringLiteral("Undo")); });
    connect(topBar_->displayButton, &QAbstractButton::clicked, this,
            [this] { callFunction(context_.engine(), QStringLiteral("Fullscreen")); });
    connect(topBar_->displayButton, &PanelButton::arrowClicked, this,
            [this] { showFullscreenMenu(topBar_->displayButton); });
    connect(topBar_->pauseButton, &QAbstractButton::clicked, this, &MainWindow::pauseAll);
    connect(topBar_->modeButton, &QAbstractButton::clicked, this, [this] { setBasicMode(!basicMode_); });
    connect(topBar_->settingsButton, &QAbstractButton::clicked, this, [this] { openSettings(-1); });
    connect(topBar_->settingsButton, &PanelButton::arrowClicked, this, &MainWindow::showSettingsMenu);
    connect(topBar_->helpButton, &QAbstractButton::clicked, this, [this] { openSettings(SettingsDialog::aboutTab()); });
    for (MonitorView* monitor : {previewMonitor_, programMonitor_}) {
        connect(monitor, &MonitorView::headerIconClicked, this,
                [this, monitor](const QString& id) { headerIconClicked(monitor, id); });
    }

    connect(footerBar_->playListButton, &QAbstractButton::clicked, this, &MainWindow::togglePlayList);
    connect(footerBar_->toolsButton, &QAbstractButton::clicked, this, &MainWindow::showToolsMenu);
    connect(footerBar_->statisticsButton, &QAbstractButton::clicked, this, &MainWindow::openStatistics);
    connect(footerBar_->shortcutsButton, &QAbstractButton::clicked, this, &MainWindow::openShortcutPad);
    connect(footerBar_->snapshotButton, &QAbstractButton::clicked, this, &MainWindow::takeSnapshot);
    // Must be taken before the first toggleLock, which puts this text back on unlocking.
    unlockedToolTip_ = footerBar_->lockButton->toolTip();
    connect(footerBar_->lockButton, &QAbstractButton::clicked, this, &MainWindow::toggleLock);
    if (mixerPanel_)
        connect(mixerPanel_, &AudioMixerPanel::audioEngineRequested, this, &MainWindow::openAudioEngine);

    connect(&engine, &Engine::stateChanged, this, [this] {
        footerBar_->playListButton->setLitColor(context_.engine().state().playListRunning ? kPlayListLit : QColor());
    });
    connect(&engine, &Engine::stateChanged, this, [this] {
        const Engine& engine = context_.engine();
        topBar_->setUndoVisible(!engine.undoListEmpty());
        topBar_->displayButton->setLitColor(engine.state().fullscreen ? kDisplayLit : QColor());
    });
}

// padlock() returns a reference, so the flip through locked changes the shared flag itself; a
// plain bool would flip a copy and leave the lock as it was. Colour, tip and message are then
// chosen from the new value.
void MainWindow::toggleLock()
{
    bool& locked = padlock();
    locked = !locked;
    PanelButton* button = footerBar_->lockButton;
    button->setLitColor(locked ? kLockLit : QColor());
    button->setToolTip(locked ? tr("잠금 해제") : unlockedToolTip_);
    showStatusMessage(locked ? tr("잠금: 닫기·입력 닫기·프리셋 열기·녹화 정지를 막습니다") : tr("잠금을 풀었습니다"), 4000);
}

// Gathers the keys first and calls afterwards, so no Pause runs while the loop still walks the
// inputs. Keys, not positions, are passed, so a call names its input even if an earlier one moved
// the others. With nothing playing, no call is made.
void MainWindow::pauseAll()
{
    QStringList playing;
    for (const InputItem& item : context_.engine().state().inputs) {
        if (item.playing)
            playing << item.key.toString(QUuid::WithoutBraces);
    }
    for (const QString& key : playing)
        callFunction(context_.engine(), QStringLiteral("Pause"), key);
}

// The function is picked from the state at the click. Success shows no message, as the button's
// colour follows with stateChanged.
void MainWindow::togglePlayList()
{
    Engine& engine = context_.engine();
    const FunctionResult result =
        callFunction(engine, engine.state().playListRunning ? QStringLiteral("StopPlayList") : QStringLiteral("StartPlayList"));
    if (!result.ok)
        showStatusMessage(result.message, 4000);
}

void MainWindow::takeSnapshot()
{
    // The file is written off the GUI thread: the text follows once it is.
    // A refused or failed snapshot is told by the failure message alone.
    const FunctionResult result = callFunction(context_.engine(), QStringLiteral("Snapshot"));
    const auto saved = [this](const FunctionResult& done) {
        if (done.ok)
            showStatusMessage(tr("스냅샷을 문서/ZEVO/Snapshots 폴더에 저장했습니다"), 4000);
    };
    // A result with pending is not final, so its ok is judged in whenDone; one without goes
    // through the same lambda at once.
    if (result.pending)
        result.pending->whenDone(this, saved);
    else
        saved(result);
}

void MainWindow::openStatistics()
{
    // The lambda builds the dialog only when showOnce asks for one, and sets the outputs before
    // handing it over to be shown.
    showOnce(statistics_, [this] {
        auto* dialog = new StatisticsDialog(context_, this);
        dialog->setOutputs(context_.service<media::OutputManager>());
        return dialog;
    });
}

void MainWindow::openShortcutPad()
{
    showOnce(shortcutPad_, [this] {
        auto* pad = new ShortcutPadDialog(context_.engine(), this);
        // The number is a position in SettingsDialog::tabNames(), as in showSettingsMenu, so a tab
        // added ahead of it would make this open another one.
        connect(pad, &ShortcutPadDialog::editRequested, this, [this] { openSettings(11); });
        return pad;
    });
}

void MainWindow::openRecordingInfo()
{
    media::Recorder* recorder = context_.service<media::Recorder>();
    // The dialog takes a reference to the recorder, so without that service no window opens.
    if (!recorder)
        return;
    showOnce(recordingInfo_,
             [this, recorder] { return new RecordingInfoDialog(*recorder, context_.service<media::OutputManager>(), this); });
}

void MainWindow::openAudioEngine()
{
    media::AudioEngine* audio = context_.service<media::AudioEngine>();
    if (!audio)
        return;
    showOnce(audioEngine_, [this, audio] { return new AudioEngineDialog(*audio, this); });
}

// The dialog gets the graphics device's name, or the compositor's own name when the device's is
// empty, or an empty text without a render engine. No member keeps the dialog, hence
// WA_DeleteOnClose: otherwise closed ones would pile up until the main window goes.
void MainWindow::openDiagnostics()
{
    QString text;
    if (RenderEngine* render = context_.service<RenderEngine>()) {
        text = render->compositor().gpuStats().deviceName;
        if (text.isEmpty())
            text = render->compositor().name();
    }
    auto* dialog = new DiagnosticsDialog(text, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    showActive(dialog);
}

void MainWindow::showSettingsMenu()
{
    // A menu on the stack works because exec() blocks until a choice or a dismissal; popup() would
    // return at once and the menu would be destroyed.
    QMenu menu(this);
    const QStringList names = SettingsDialog::tabNames();
    for (int i = 0; i < names.size(); ++i)
        connect(menu.addAction(names.at(i)), &QAction::triggered, this, [this, i] { openSettings(i); });
    PanelButton* button = topBar_->settingsButton;
    menu.exec(button->mapToGlobal(QPoint(0, button->height())));
}

void MainWindow::showSafeAreaMenu()
{
    QMenu menu(this);
    // An action group is exclusive by default, so at most one kind is checked. As the menu's child
    // it goes with it.
    auto* group = new QActionGroup(&menu);
    for (const QString& kind : MonitorView::safeAreaKinds()) {
        QAction* action = menu.addAction(kind);
        action->setCheckable(true);
        action->setChecked(previewMonitor_->safeArea() == kind);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, kind] { previewMonitor_->setSafeArea(kind); });
    }
    menu.exec(QCursor::pos());
}

// An id that matches none of the three is ignored. For the settings, the preview monitor opens the
// input in state.preview and the other monitor the one in state.program, both read at the click.
void MainWindow::headerIconClicked(MonitorView* monitor, const QString& id)
{
    if (id == QLatin1String("waveform")) {
        notImplemented(tr("파형/벡터스코프 모니터"));
    } else if (id == QLatin1String("safeArea")) {
        showSafeAreaMenu();
    } else if (id == QLatin1String("settings")) {
        const SwitcherState& state = context_.engine().state();
        InputSettingsDialog::openFor(context_, monitor == previewMonitor_ ? state.preview : state.program, this);
    }
}

void MainWindow::showToolsMenu()
{
    QMenu* menu = createToolsMenu(context_, this);
    newsui::addToolsMenuItems(menu, context_, this);
    for (QAction* action : menu->actions()) {
        // Entries are found by their translated text, so the two strings must equal those in
        // createToolsMenu exactly; a differing one would leave its entry disabled without an
        // error.
        if (action->text() == toolsMenuText("데이터 소스 관리자")) {
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, [this] { DataSourcesDialog::open(context_, this); });
        } else if (action->text() == toolsMenuText("진단")) {
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, &MainWindow::openDiagnostics);
        }
    }
    // It opens upwards from the button's top-left corner.
    const QPoint corner = footerBar_->toolsButton->mapToGlobal(QPoint(0, 0));
    // The height is asked for after all entries are in, as they determine it. With the button's
    // top at y 1000 and a hint of 300, the menu starts at 700 and ends at the button.
    menu->exec(corner - QPoint(0, menu->sizeHint().height()));
    // The main window is the parent, so without this a menu would stay behind from each opening.
    delete menu;
}

} // namespace tolv::ui
