// The main window's wiring: the panels' signals, the side panel between
// the audio mixer and the instant replay panel, the engine's replay
// signals, the failure message of every call and the shortcut keys.
#include "ui/shell/mainwindow.h"

#include "engine/engine.h"
#include "outputs/recorder.h"
#include "replay/replaymanager.h"
#include "ui/audio/audiomixerpanel.h"
#include "ui/control/triggersmanager.h"
#include "ui/desk/mixerwindow.h"
#include "ui/inputs/categorybar.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputtile.h"
#include "ui/inputtabs/inputsettingsdialog.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/categories.h"
#include "ui/kit/panelcontext.h"
#include "ui/news/newsui.h"
#include "ui/outputs/outputui.h"
#include "ui/outputs/streamalerts.h"
#include "ui/replay/replaypanel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTextEdit>

#include <algorithm>

namespace tolv::ui {

void MainWindow::connectPanels()
{
    Engine& engine = context_.engine();
    if (alertBand_) {
        connect(alertBand_, &StreamAlertBand::detailsClicked, this, &MainWindow::openStreamWindow);
        connect(alertBand_, &StreamAlertBand::recordingDetailsClicked, this, &MainWindow::openRecordingInfo);
        connect(alertBand_, &StreamAlertBand::lowerBitrateClicked, this, [this](int slot) {
            if (outputUi_)
                outputUi_->openStreamingSettings(slot);
            else
                showStatusMessage(tr("송출 설정을 열 수 없습니다 (송출 기능 없음)"), 4000);
        });
        connect(alertBand_, &StreamAlertBand::stopClicked, this, [this](int slot) {
            if (outputUi_)
                outputUi_->stopStream(slot);
        });
    }
    if (inputBar_) {
        connect(inputBar_, &InputBar::statusMessage, this, [this](const QString& text) { showStatusMessage(text, 6000); });
        connect(inputBar_, &InputBar::inputSettingsRequested, this,
                [this](const QUuid& key) { InputSettingsDialog::openFor(context_, key, this); });
    }
    if (categoryBar_) {
        connect(categoryBar_, &CategoryBar::categoryNamesChanged, this, [this](const QList<QString>& names) {
            settings_.ui.categoryNames = names;
            Categories::setCustomNames(names);
            settings_.saveCategoryNames();
            for (InputSettingsDialog* window : InputSettingsDialog::openWindows())
                window->refreshCategoryNames();
            if (inputBar_) {
                for (InputTile* tile : inputBar_->tiles())
                    tile->update();
            }
        });
        connect(categoryBar_, &CategoryBar::inputDroppedOnCategory, this, [this](const QUuid& key, int category) {
            const FunctionResult result =
                callFunction(context_.engine(), QStringLiteral("SetInputProperty"), key.toString(QUuid::WithoutBraces),
                             QStringLiteral("Category,%1").arg(category));
            if (!result.ok)
                showStatusMessage(result.message, 6000);
        });
        if (inputBar_)
            connect(categoryBar_, &CategoryBar::categorySelected, inputBar_, &InputBar::setCategoryFilter);
        if (mixerPanel_)
            connect(categoryBar_, &CategoryBar::categorySelected, mixerPanel_, &AudioMixerPanel::setCategoryFilter);
        connect(categoryBar_, &CategoryBar::replayTabClicked, this, &MainWindow::toggleReplay);
    }
    connect(&engine, &Engine::audioMixerToggleRequested, this, &MainWindow::toggleMixer);
    if (replayPanel_)
        connect(replayPanel_, &replay::ReplayPanel::message, this, [this](const QString& text) { showStatusMessage(text, 6000); });
    connect(&engine, &Engine::replayShowHideRequested, this, &MainWindow::toggleReplay);
    connect(&engine, &Engine::inputsChanged, this, &MainWindow::updateReplayTab);
    connect(&engine, &Engine::replayMessage, this, [this](const QString& text) { showStatusMessage(text, 8000); });
    // Whatever sent the call (a window, a shortcut, a script, an API). A
    // caller on the network may repeat a call that fails without end (a
    // loop refused for its pace): its failures show as the others do, but
    // reach the log without their flood.
    // A call whose work ends later (a snapshot) is told once it has.
    connect(&engine, &Engine::functionExecuted, this, [this, &engine](const FunctionCall& call, const FunctionResult& result) {
        const auto show = [this, &engine, function = call.function, fromNetwork = !call.peer.isEmpty()](
                              const FunctionResult& done) {
            if (done.ok)
                return;
            const QString text = tr("%1 실패: %2").arg(function, done.message);
            showStatusMessage(text, 6000, !fromNetwork);
            if (fromNetwork)
                logNetworkFailures(networkFailures_.take(text, engine.clock()->now()));
        };
        if (result.pending)
            result.pending->whenDone(this, show);
        else
            show(result);
    });
    networkFailuresDue_.setSingleShot(true);
    connect(&networkFailuresDue_, &QTimer::timeout, this,
            [this, &engine] { logNetworkFailures(networkFailures_.flush(engine.clock()->now())); });
    if (media::Recorder* recorder = context_.service<media::Recorder>())
        connect(recorder, &media::Recorder::message, this, [this](const QString& text) { showStatusMessage(text, 8000); });

    // What other windows open through the main window; they hold only a
    // guard of it.
    const QPointer<MainWindow> self(this);
    newsgfxui::setInputSettingsOpener([self](const QUuid& key, QWidget*) {
        if (self)
            InputSettingsDialog::openFor(self->context_, key, self);
    });
    TriggersManagerDialog::setGoToHandler([self](const QUuid& key) {
        if (self)
            InputSettingsDialog::openOnTab(self->context_, key, 7, self);
    });
}

void MainWindow::toggleMixer()
{
    if (replayShown_) {
        replayShown_ = false;
        sidePanelShown_ = true;
        if (categoryBar_)
            categoryBar_->setReplayTab(hasReplaySetUp(), false);
        relayout();
        if (mixerDetached_ && mixerWindow_) {
            mixerWindow_->showNormal();
            mixerWindow_->raise();
        }
        return;
    }
    if (mixerDetached_ && mixerWindow_) {
        mixerWindow_->showNormal();
        mixerWindow_->raise();
        mixerWindow_->activateWindow();
        return;
    }
    sidePanelShown_ = !sidePanelShown_;
    relayout();
}

void MainWindow::toggleReplay()
{
    if (!hasReplaySetUp())
        return;
    replayShown_ = replayShown_ ? !sidePanelShown_ : true;
    sidePanelShown_ = true;
    if (categoryBar_)
        categoryBar_->setReplayTab(true, replayShown_);
    relayout();
}

void MainWindow::updateReplayTab()
{
    const bool setUp = hasReplaySetUp();
    if (!setUp && replayShown_) {
        replayShown_ = false;
        relayout();
    }
    if (categoryBar_)
        categoryBar_->setReplayTab(setUp, replayShown_ && sidePanelShown_);
}

void MainWindow::setReplay(replay::ReplayManager* replay)
{
    context_.provide(replay);
    if (replayPanel_)
        replayPanel_->manager = replay;
    if (replay)
        connect(replay, &replay::ReplayManager::message, this, [this](const QString& text) { showStatusMessage(text, 8000); });
}

bool MainWindow::handleShortcutKey(QKeyEvent* event, bool run)
{
    if (event->isAutoRepeat() || QApplication::activeWindow() != this)
        return false;
    Engine& engine = context_.engine();
    if (engine.shortcuts().isEmpty())
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus))
        return false;
    const int key = event->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt
        || key == Qt::Key_unknown)
        return false;
    const QString text = QKeySequence(event->keyCombination()).toString(QKeySequence::PortableText);
    if (run)
        return engine.runShortcut(text) > 0;
    const QList<Shortcut>& shortcuts = engine.shortcuts();
    return std::any_of(shortcuts.cbegin(), shortcuts.cend(), [&](const Shortcut& s) { return s.key == text; });
}

} // namespace tolv::ui
